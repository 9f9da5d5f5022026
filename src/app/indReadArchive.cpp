/*
 * Locates the read archive under the user data folder, creating it on every call, and names its
 * files. A radio counts as archived when any .icf file begins with its serial and an underscore.
 */
#include "app/indReadArchive.h"

#include "platform/cmcDataFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

std::string indArchiveFolder()
{
    const QString folder = QString::fromStdString(cmcUserDataFolder()) + "archive";
    QDir().mkpath(folder);
    return QDir::toNativeSeparators(folder + "/").toStdString();
}

bool indArchiveHolds(const std::string& serial)
{
    const QDir folder(QString::fromStdString(indArchiveFolder()));
    const QString prefix = QString::fromStdString(serial + "_");
    for (const QString& name : folder.entryList({"*.icf"}, QDir::Files))
        if (name.startsWith(prefix))
            return true;
    return false;
}

std::string indArchiveNewPath(const std::string& serial)
{
    const QString stem = QString::fromStdString(indArchiveFolder() + serial + "_") +
                         QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
    QString path = stem + ".icf";
    // Numbering starts at 2, the unnumbered name being the first, and stops at the first name that
    // has no file.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + QString("-%1.icf").arg(n);
    return path.toStdString();
}
