// cuiMain: the spreadsheet lists of the File menu. Export writes the list's page as a CSV file
// (durably, as clone files are saved); import takes a CSV file through the page's own cells on
// a scratch copy of the document and keeps the result only when every line was taken, as one
// step of the edit history, the views rebuilt as after an undo.
#include "app/cuiMain.h"

#include "base/cmcCsv.h"
#include "base/cmcDurableFile.h"
#include "base/cmcEvMan.h"
#include "base/cmcFileDialog.h"
#include "base/cmcGTex.h"
#include "base/cmcMessageBox.h"
#include "base/cmcText.h"
#include "base/cmcTextTables.h"
#include "ui/iuiListCsv.h"

#include <QFileInfo>

namespace {

const iuiListCsv::List* listAt(int n)
{
    const auto lists = iuiListCsv::Lists();
    return n >= 0 && static_cast<std::size_t>(n) < lists.size() ? &lists[static_cast<std::size_t>(n)]
                                                                : nullptr;
}

// The file for the list (a save dialog proposes the list's name), after the open edit is
// committed; none for no list or a cancelled dialog.
std::optional<std::string> chooseFile(const iuiListCsv::List* list, bool save, const std::string& folder)
{
    if (list == nullptr)
        return std::nullopt;
    cmcEvents().Send(cmcEvCode::CommitEdits);
    const std::string name = save ? std::string(list->word) + ".csv" : std::string();
    return cmcFileDialog(cmcFileDialogFor("GI_Csv_Dialog", save, folder, name));
}

void showError(const std::string& text)
{
    (void)cmcMessageBox(text, MainText().GetText("GI_Sys_AppTitle"), cmcMbButtons::Ok, cmcMbIcon::Error);
}

std::string fileNameOf(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).fileName().toStdString();
}

} // namespace

void cuiMain::ExportList(int n)
{
    const iuiListCsv::List* list = listAt(n);
    const std::optional<std::string> path = chooseFile(list, true, dialogFolder_);
    if (!path)
        return;
    if (cmcSaveFileDurably(*path, iuiListCsv::Export(document_, *list)) != cmcDurableStep::None)
        showError(FormatTextArgs(MainText().GetText("GI_Csv_Mess_CannotWrite"), {*path}));
}

void cuiMain::ImportList(int n)
{
    const iuiListCsv::List* list = listAt(n);
    const std::optional<std::string> path = chooseFile(list, false, dialogFolder_);
    if (!path)
        return;
    const std::optional<std::string> csv = cmcReadCsvFile(*path);
    if (!csv) {
        showError(FormatTextArgs(MainText().GetText("GI_Csv_Mess_CannotRead"), {*path}));
        return;
    }
    // The edits before the import are a step of their own; the import is the next one.
    (void)document_.Checkpoint();
    if (const std::optional<iuiListCsv::Refusal> refused = iuiListCsv::Import(document_, *list, *csv)) {
        showError(FormatTextArgs(MainText().GetMultiLineText("GI_Csv_Mess_Refused"),
                                 {std::to_string(refused->line), fileNameOf(*path), refused->reason}));
        return;
    }
    (void)document_.Checkpoint();
    refreshAfterHistoryStep();
    RefreshTitle();
}
