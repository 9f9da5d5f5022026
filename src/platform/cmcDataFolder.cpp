/*
 * Finds the program's read-only data folder and the user's writable folder; each is returned as an
 * absolute path with native separators and a trailing separator.
 */
#include "platform/cmcDataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

std::string cmcDataFolder()
{
    // Overlay authors and tests may point the program at another data folder.
    const QString chosen = qEnvironmentVariable("TORVANE_DATA_DIR");
    if (!chosen.isEmpty())
        return QDir::toNativeSeparators(QDir(chosen).absolutePath() + "/").toStdString();
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString installed = programFolder.absoluteFilePath("../share/torvane");
    const bool besideProgram = QFileInfo::exists(programFolder.absoluteFilePath("RB8826T.OVL"));
    // The installed share folder is used only when RB8826T.OVL is not beside the program and
    // ../share/torvane exists; otherwise the program's own folder is used.
    const QString folder = besideProgram || !QFileInfo::exists(installed) ? programFolder.absolutePath()
                                                                           : QDir::cleanPath(installed);
    return QDir::toNativeSeparators(folder + "/").toStdString();
}

std::string cmcUserDataFolder()
{
    QString folder = qEnvironmentVariable("TORVANE_USER_DATA_DIR");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/torvane";
    // Creates the folder, including any missing parents, so that callers can write into it
    // directly.
    QDir().mkpath(folder);
    return QDir::toNativeSeparators(QDir(folder).absolutePath() + "/").toStdString();
}
