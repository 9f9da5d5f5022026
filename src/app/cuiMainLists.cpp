// cuiMain: the spreadsheet lists of the File menu. Export writes the list's page as a CSV file
// (durably, as clone files are saved); import takes a CSV file through the page's own cells on
// a scratch copy of the document and keeps the result only when every line was taken, as one
// step of the edit history, the views rebuilt as after an undo.
#include "app/cuiMain.h"

#include "base/cmcDurableFile.h"
#include "base/cmcEvMan.h"
#include "base/cmcFileDialog.h"
#include "base/cmcGTex.h"
#include "base/cmcMessageBox.h"
#include "base/cmcText.h"
#include "base/cmcTextTables.h"
#include "ui/iuiListCsv.h"

#include <QFileInfo>

#include <fstream>
#include <sstream>

namespace {

const iuiListCsv::List* listAt(int n)
{
    const auto lists = iuiListCsv::Lists();
    return n >= 0 && static_cast<std::size_t>(n) < lists.size() ? &lists[static_cast<std::size_t>(n)]
                                                                : nullptr;
}

constexpr char csvFileTypes[] = "GI_Csv_Dialog";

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
    if (list == nullptr)
        return;
    cmcEvents().Send(cmcEvCode::CommitEdits);
    const std::optional<std::string> path =
        cmcFileDialog(cmcFileDialogFor(csvFileTypes, true, dialogFolder_, std::string(list->word) + ".csv"));
    if (!path)
        return;
    if (cmcSaveFileDurably(*path, iuiListCsv::Export(document_, *list)) != cmcDurableStep::None)
        showError(FormatTextArgs(MainText().GetText("GI_Csv_Mess_CannotWrite"), {*path}));
}

void cuiMain::ImportList(int n)
{
    const iuiListCsv::List* list = listAt(n);
    if (list == nullptr)
        return;
    cmcEvents().Send(cmcEvCode::CommitEdits);
    const std::optional<std::string> path =
        cmcFileDialog(cmcFileDialogFor(csvFileTypes, false, dialogFolder_));
    if (!path)
        return;
    std::ifstream in(*path, std::ios::binary);
    std::ostringstream csv;
    if (in)
        csv << in.rdbuf();
    if (!in || in.bad()) {
        showError(FormatTextArgs(MainText().GetText("GI_Csv_Mess_CannotRead"), {*path}));
        return;
    }
    // The edits before the import are a step of their own; the import is the next one.
    (void)document_.Checkpoint();
    if (const std::optional<iuiListCsv::Refusal> refused = iuiListCsv::Import(document_, *list, csv.str())) {
        showError(FormatTextArgs(MainText().GetMultiLineText("GI_Csv_Mess_Refused"),
                                 {std::to_string(refused->line), fileNameOf(*path), refused->reason}));
        return;
    }
    (void)document_.Checkpoint();
    refreshAfterHistoryStep();
    RefreshTitle();
}
