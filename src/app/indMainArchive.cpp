// indMain: the archive of every image read from a radio (indReadArchive.h).
#include "app/indMain.h"

#include "app/indReadArchive.h"
#include "app/iuiCloneCommands.h"
#include "base/cmcGTex.h"
#include "base/cmcMessageBox.h"
#include "base/cmcText.h"
#include "base/cmcTextTables.h"
#include "cells/clPopupMenu.h"

std::string indMain::ArchiveFolder()
{
    return indArchiveFolder();
}

void indMain::archiveRead()
{
    // The serial number as the information window shows it; a radio that gave none is kept
    // under "unknown".
    const std::string serial = clSerialNumberText(Clone().Manager().Info().SerialNumber()).value_or("unknown");
    const std::string path = indArchiveNewPath(serial);
    if (Document().SaveLastRead(path) == cmcIcfResult::Ok)
        return;
    cmcMessageBox(FormatTextArgs(MainText().GetMultiLineText("GI_AppMess_ArchiveFailed"), {path}),
                  MainText().GetText("GI_Sys_AppTitle"), cmcMbButtons::Ok, cmcMbIcon::Exclamation);
}
