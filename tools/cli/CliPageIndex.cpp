/*
 * Maps a cell's logic (and argument) to the page caption and row label where it first appears. The
 * constructor walks the navigation tree twice, the dealer's view and then the maker's, building
 * each page's sheet on the document. Entries are only ever inserted for keys not yet present, so a
 * cell seen in the dealer's view keeps that place. Find answers from two maps: one keyed by
 * (logic, arg), one by logic alone as a fallback.
 */
#include "cli/CliPageIndex.h"

#include "base/cmcGTex.h"
#include "cells/cmcCellObj.h"
#include "cli/CliCellHost.h"
#include "cli/CliTree.h"
#include "ui/cuiSheet.h"
#include "ui/cuiSheetFactory.h"
#include "ui/cuiSheetRef.h"

#include <memory>

CliPageIndex::CliPageIndex(indDocument& document, cmcGTex& overlay)
{
    readPages(document, overlay, false);
    readPages(document, overlay, true);
}

bool CliPageIndex::HasPage(cmcGTex& overlay, const std::string& reference)
{
    const std::string name = cuiSheetRef::Parse(reference).name;
    // All three records must exist; an empty name fails at once.
    for (const char* part : {"_Style", "_BasicCell", "_Cells"})
        if (name.empty() || !overlay.HasKey(name + part))
            return false;
    return true;
}

const CliPageIndex::Place* CliPageIndex::Find(int logic, int arg, bool anyArg) const
{
    if (const auto it = byCell_.find({logic, arg}); it != byCell_.end())
        return &it->second;
    // The logic-only map answers only with anyArg and only when no exact (logic, arg) entry
    // exists.
    if (const auto it = byLogic_.find(logic); anyArg && it != byLogic_.end())
        return &it->second;
    return nullptr;
}

// Pages in tree order, cells by rows from the top and columns from the left: the first
// place found is kept.
void CliPageIndex::readPages(indDocument& document, cmcGTex& overlay, bool maker)
{
    CliCellHost host(document);
    host.SetMakerMode(maker);
    for (const CliTree::Node& node : CliTree::Read(overlay, maker)) {
        if (node.reference.empty() || !HasPage(overlay, node.reference))
            continue;
        const std::unique_ptr<cuiSheet> sheet(
            cuiCreateSheet(nullptr, host, overlay, node.reference, nullptr));
        sheet->Build();
        for (int row = 0; row < sheet->RowCount(); ++row) {
            for (int col = 0; col < sheet->ColCount(); ++col) {
                const cmcCellObj& cell = sheet->CellAt(col, row).cell;
                if (!cell.HasLogic())
                    continue;
                const bool newCell = !byCell_.contains({cell.logic, cell.arg});
                const bool newLogic = !byLogic_.contains(cell.logic);
                // A cell new by (logic, arg) whose logic was already seen fills byCell_ alone.
                if (!newCell && !newLogic)
                    continue;
                const Place place{node.caption, labelOf(*sheet, col, row)};
                if (newCell)
                    byCell_.emplace(std::pair{cell.logic, cell.arg}, place);
                if (newLogic)
                    byLogic_.emplace(cell.logic, place);
            }
        }
    }
}

// A cell joined to the run on its left carries no text of its own: the run's first cell
// draws it, so the walk goes on to that one.
std::string CliPageIndex::labelOf(cuiSheet& sheet, int col, int row)
{
    for (int c = col - 1; c >= 0; --c) {
        const cmcCellObj& cell = sheet.CellAt(c, row).cell;
        // Cells with a logic and joined cells are skipped, except column 0, which is taken even
        // when joined.
        if (cell.HasLogic() || (c > 0 && (cell.layout & cmcCellObj::Joined) != 0))
            continue;
        return sheet.DrawnText(c, row);
    }
    return {};
}
