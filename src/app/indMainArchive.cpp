// indMain: the archive of every image read from a radio. A dealer who writes the wrong data
// into a customer's radio can always put back what was in it.
#include "app/indMain.h"

#include "app/iuiCloneCommands.h"
#include "base/cmcGTex.h"
#include "base/cmcMessageBox.h"
#include "base/cmcText.h"
#include "base/cmcTextTables.h"
#include "cells/clPopupMenu.h"
#include "platform/cmcDataFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

std::string indMain::ArchiveFolder()
{
    const QString folder = QString::fromStdString(cmcUserDataFolder()) + "archive";
    QDir().mkpath(folder);
    return QDir::toNativeSeparators(folder + "/").toStdString();
}

void indMain::archiveRead()
{
    // The serial number as the information window shows it; a radio that gave none is kept
    // under "unknown".
    const std::string serial = clSerialNumberText(Clone().Manager().Info().SerialNumber()).value_or("unknown");
    const QString stem = QString::fromStdString(ArchiveFolder() + serial + "_") +
                         QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
    // An archived file is never replaced: two reads in one second get a number.
    QString path = stem + ".icf";
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + QString("-%1.icf").arg(n);
    if (Document().SaveLastRead(path.toStdString()) == cmcIcfResult::Ok)
        return;
    cmcMessageBox(FormatTextArgs(MainText().GetMultiLineText("GI_AppMess_ArchiveFailed"), {path.toStdString()}),
                  MainText().GetText("GI_Sys_AppTitle"), cmcMbButtons::Ok, cmcMbIcon::Exclamation);
}
