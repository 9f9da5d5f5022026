// cuiMain: the print commands. The printing engine is made on first use, over the main
// window, the screen's cell host, the tree's images (the sheets' marks) and the print font
// size setting.
#include "app/cuiMain.h"

#include "app/cuiMainForm.h"
#include "app/iuiMainCellHost.h"
#include "base/cmcEvMan.h"
#include "base/cmcTextTables.h"
#include "ui/cuiPrintState.h"
#include "ui/cuiPrinter.h"
#include "ui/cuiSheet.h"
#include "ui/iuiTree.h"

#include <QTreeWidget>

void cuiMain::PrinterDeleter::operator()(cuiPrinter* printer) const
{
    delete printer;
}

cuiPrinter& cuiMain::printer()
{
    if (!printer_) {
        printer_ = std::unique_ptr<cuiPrinter, PrinterDeleter>(new cuiPrinter(
            form_.data(), *host_, MainText(), &treeImages_, toolBarImages_, env_.printerFontSize));
    }
    return *printer_;
}

void cuiMain::PrintCurrent()
{
    cmcEvents().Send(cmcEvCode::CommitEdits);
    cuiPrinter::Job job;
    job.current = sheet_.data();
    job.currentReference = sheetReference_;
    job.documentTitle = CurrentFileName();
    job.folder = dialogFolder_;
    printer().Print(job);
}

void cuiMain::PrintAll()
{
    cmcEvents().Send(cmcEvCode::CommitEdits);
    cuiPrinter& engine = printer();
    if (engine.Running())
        return;
    engine.List().clear();
    if (tree_) {
        bool multiTables = false;
        engine.List() = cuiPrinter::ListFromTree(*tree_, MainText(), multiTables);
        // The memory-channel sheets show their print-only blocks in this run.
        if (multiTables)
            cuiPrintState::SetPrinting(true);
    }
    cuiPrinter::Job job;
    job.all = true;
    job.current = sheet_.data();
    job.currentReference = sheetReference_;
    job.documentTitle = CurrentFileName();
    job.folder = dialogFolder_;
    engine.Print(job);
}
