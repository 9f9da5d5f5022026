// cuiMain: the comparison with a file. Both the working image and the file are laid out
// from scratch copies of the document, with the main window's view of the pages (the tree's
// list of pages, the maker mode, the clone information), so the working image is never
// touched and every difference sits where the screen shows it. The differing cells are
// marked on their pages as long as the working image is the one compared; an edit, New,
// Open, a read, another comparison or "Clear comparison" ends it.
#include "app/cuiMain.h"

#include "app/cuiBusyCursor.h"
#include "app/cuiMainForm.h"
#include "app/iuiMainCellHost.h"
#include "base/cmcEvMan.h"
#include "base/cmcGTex.h"
#include "base/cmcMessageBox.h"
#include "base/cmcText.h"
#include "base/cmcTextTables.h"
#include "ui/cuiCompareHost.h"
#include "ui/cuiCompareWindow.h"
#include "ui/cuiGrid.h"
#include "ui/cuiPrinter.h"
#include "ui/cuiSheet.h"
#include "ui/iuiTree.h"

#include <QFileInfo>
#include <QTreeWidget>

#include <algorithm>

int cuiMain::CompareWithPath(const std::string& path)
{
    cmcEvents().Send(cmcEvCode::CommitEdits); // an open edit belongs to the image compared
    indDocument file;
    if (!readFileBeside(path, file))
        return 1; // the clone file's reader has said why; the comparison so far stays
    ClearComparison();
    std::vector<cuiCellDifference> found;
    {
        cuiBusyCursor busy;
        indDocument working;
        working.CopyFrom(document_);
        cuiCompareHost workingHost(working, *host_);
        cuiCompareHost fileHost(file, *host_);
        bool multiTables = false;
        const std::vector<std::string> pages =
            tree_ ? cuiPrinter::ListFromTree(*tree_, MainText(), multiTables) : std::vector<std::string>();
        found = cuiPageCompare::Compare(workingHost, pages, fileHost, pages, MainText());
    }
    const std::string fileName = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
    if (found.empty()) {
        cmcMessageBox(FormatTextArgs(MainText().GetMultiLineText("GI_AppMess_CompareAlike"), {fileName}),
                      MainText().GetText("GI_Sys_AppTitle"), cmcMbButtons::Ok, cmcMbIcon::Information);
        return 0;
    }
    differences_ = std::move(found);
    comparedImage_ = std::make_unique<cmcEeprom>();
    comparedImage_->CopyFrom(document_.Working());
    if (!sheet_.isNull())
        markDifferences(*sheet_);
    compareWindow_ = new cuiCompareWindow(form_.data(), MainText(), fileName, differences_,
                                          [this](const cuiCellDifference& cell) { showDifference(cell); });
    compareWindow_->show();
    cmcEvents().Send(cmcEvCode::RefreshCommands);
    return 0;
}

std::vector<std::string> cuiMain::PagesShowingDifferences(const cmcEeprom& first, const cmcEeprom& second)
{
    indDocument firstDocument;
    firstDocument.CopyFrom(document_);
    firstDocument.TakeReadImage(first);
    indDocument secondDocument;
    secondDocument.CopyFrom(document_);
    secondDocument.TakeReadImage(second);
    cuiCompareHost firstHost(firstDocument, *host_);
    cuiCompareHost secondHost(secondDocument, *host_);
    bool multiTables = false;
    const std::vector<std::string> pages =
        tree_ ? cuiPrinter::ListFromTree(*tree_, MainText(), multiTables) : std::vector<std::string>();
    std::vector<std::string> titles;
    for (const cuiCellDifference& cell :
         cuiPageCompare::Compare(firstHost, pages, secondHost, pages, MainText()))
        if (std::find(titles.begin(), titles.end(), cell.title) == titles.end())
            titles.push_back(cell.title);
    return titles;
}

void cuiMain::ClearComparison()
{
    if (!compareWindow_.isNull())
        compareWindow_->close(); // it frees itself
    if (differences_.empty())
        return;
    differences_.clear();
    comparedImage_.reset();
    if (!sheet_.isNull())
        sheet_->ClearDifferingMarks();
    cmcEvents().Send(cmcEvCode::RefreshCommands);
}

cuiCompareWindow* cuiMain::CompareWindow() const
{
    return compareWindow_.data();
}

// A cell is marked only where the page still holds the cell that was compared.
void cuiMain::markDifferences(cuiSheet& sheet) const
{
    for (const cuiCellDifference& cell : differences_) {
        if (cell.reference != sheetReference_ || cell.col < 0 || cell.col >= sheet.ColCount() ||
            cell.row >= sheet.RowCount())
            continue;
        if (sheet.CellAt(cell.col, cell.row).cell.GetIdentity() ==
            cmcCellObj::Identity{cell.category, cell.logic, cell.arg})
            sheet.MarkDiffering(cell.col, cell.row);
    }
}

// The page of the difference, its tree node selected, and the cell made current.
void cuiMain::showDifference(const cuiCellDifference& difference)
{
    if (tree_)
        if (QTreeWidgetItem* node = tree_->FindNodeByReference(difference.reference))
            tree_->View()->setCurrentItem(node);
    if (sheet_.isNull() || sheetReference_ != difference.reference)
        ShowSheet(difference.reference);
    cuiSheet* sheet = sheet_.data();
    if (sheet == nullptr || sheetReference_ != difference.reference || difference.col < 0 ||
        difference.col >= sheet->ColCount() || difference.row >= sheet->RowCount())
        return;
    sheet->MoveTo(difference.col, difference.row);
}

void cuiMain::endComparisonOnChange()
{
    if (comparedImage_ && document_.Working().Differs(*comparedImage_))
        ClearComparison();
}
