#include "cli/CliPrintList.h"

#include "base/cmcGTex.h"
#include "base/cmcText.h"
#include "cells/cmcCellObj.h"
#include "cells/indModelData.h"
#include "ui/cuiImageList.h"
#include "ui/cuiPrinter.h"
#include "ui/cuiSheetRef.h"
#include "ui/iuiTree.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {
constexpr char treeName[] = "GI_Tree_Main";
// The main window hangs the bank branch under the node of this sheet.
constexpr char memoryChannelsSheet[] = "GI_Sheet_Memory_CH_Top";

// The nodes the main window keeps in the dealer's view: flagged nodes go with their children.
void pruneFlagged(iuiTree& tree)
{
    std::vector<QTreeWidgetItem*> doomed;
    for (QTreeWidgetItemIterator it(tree.View()); *it; ++it) {
        const cmcCellObj* cell = tree.CellOf(*it);
        if (cell != nullptr && (cell->extra & cmcCellObj::ExtraFlag) != 0)
            doomed.push_back(*it);
    }
    // A doomed node below another doomed node goes with it.
    std::erase_if(doomed, [&doomed](QTreeWidgetItem* node) {
        for (QTreeWidgetItem* up = node->parent(); up != nullptr; up = up->parent())
            if (std::find(doomed.begin(), doomed.end(), up) != doomed.end())
                return true;
        return false;
    });
    for (QTreeWidgetItem* node : doomed)
        tree.RemoveNode(node);
}

// This family has one bank: bank 0 of the model's channel-bank sheet.
void addBankBranch(iuiTree& tree, cmcGTex& overlay)
{
    for (QTreeWidgetItemIterator it(tree.View()); *it; ++it) {
        const cmcCellObj* cell = tree.CellOf(*it);
        if (cell == nullptr || !cell->argText ||
            cuiSheetRef::Parse(*cell->argText).name != memoryChannelsSheet)
            continue;
        tree.ClearChildren(*it);
        tree.AddNode(*it,
                     FormatTextArgs(overlay.GetText("GI_Tree_Branch_Mch_Bank"), {indModelSheetSuffix, "0"}));
        return;
    }
}
} // namespace

CliPrintList::List CliPrintList::All(CellHost& host, cmcGTex& overlay)
{
    QWidget pane; // never shown; owns the tree's view
    const cuiImageList images;
    iuiTree tree(&pane, host, overlay, treeName, images);
    tree.Build();
    pruneFlagged(tree);
    addBankBranch(tree, overlay);
    List list;
    list.references = cuiPrinter::ListFromTree(tree, overlay, list.multiTables);
    return list;
}
