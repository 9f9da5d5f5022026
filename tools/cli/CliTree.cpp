/*
 * Builds the navigation tree from the overlay's tree entries as a flat, depth-first list of depth,
 * caption and sheet reference. Builder parses each item line into a cell whose parent is the
 * tree's basic cell, and hangs the item under its parent item or at top level. Read then drops
 * flagged branches unless maker mode is on. It replaces the children of the memory-channel node
 * with a single bank line, and finally flattens the whole tree.
 */
#include "cli/CliTree.h"

#include "base/cmcGTex.h"
#include "base/cmcText.h"
#include "cells/clLogic.h"
#include "cells/cmcCellObj.h"
#include "cells/cmcCellParser.h"
#include "cells/indModelData.h"
#include "ui/cuiItemLines.h"
#include "ui/cuiSheetRef.h"

#include <memory>
#include <optional>

namespace {
constexpr char treeName[] = "GI_Tree_Main";
// The main window hangs the bank branch under the node of this sheet.
constexpr char memoryChannelsSheet[] = "GI_Sheet_Memory_CH_Top";

struct Item {
    std::optional<cmcCellObj> cell; // none for a line without "+"
    std::vector<std::unique_ptr<Item>> children;
};

class Builder {
public:
    // Parsed once; each node's cell is parsed against it as parent, so fields the line leaves out
    // come from this cell.
    explicit Builder(cmcGTex& overlay)
    {
        (void)cmcParseCell(basicCell_, overlay.GetEntry(std::string(treeName) + "_BasicCell", 0), nullptr,
                           nullptr);
    }

    Item* Make(Item* parent, const cuiItemLine& line)
    {
        auto item = std::make_unique<Item>();
        if (line.cellText) {
            item->cell.emplace();
            (void)cmcParseCell(*item->cell, *line.cellText, nullptr, &basicCell_);
        }
        // A null parent places the item at top level. The returned pointer stays valid while the
        // sibling vector grows, because each item lives in its own unique_ptr.
        std::vector<std::unique_ptr<Item>>& siblings = parent != nullptr ? parent->children : top;
        siblings.push_back(std::move(item));
        return siblings.back().get();
    }

    std::vector<std::unique_ptr<Item>> top;

private:
    cmcCellObj basicCell_; // the parent of every node's cell
};

bool flagged(const Item& item)
{
    return item.cell && (item.cell->extra & cmcCellObj::ExtraFlag) != 0;
}

// Flagged nodes go with everything below them.
void prune(std::vector<std::unique_ptr<Item>>& items)
{
    // Erasing before recursing means a flagged node's whole subtree is dropped without being
    // walked.
    std::erase_if(items, [](const std::unique_ptr<Item>& item) { return flagged(*item); });
    for (const std::unique_ptr<Item>& item : items)
        prune(item->children);
}

std::string referenceOf(const Item& item)
{
    // Only CallSheet nodes with an argument carry a reference; every other node is listed with an
    // empty one.
    if (!item.cell || item.cell->logic != clIndex(clLogic::CallSheet) || !item.cell->argText)
        return {};
    return *item.cell->argText;
}

Item* find(const std::vector<std::unique_ptr<Item>>& items, const std::string& sheetName)
{
    // Pre-order search where the first match wins. Only the parsed sheet name is compared, so a
    // reference with further parts still matches.
    for (const std::unique_ptr<Item>& item : items) {
        if (item->cell && item->cell->argText && cuiSheetRef::Parse(*item->cell->argText).name == sheetName)
            return item.get();
        if (Item* below = find(item->children, sheetName))
            return below;
    }
    return nullptr;
}

void flatten(const std::vector<std::unique_ptr<Item>>& items, int depth, std::vector<CliTree::Node>& out)
{
    for (const std::unique_ptr<Item>& item : items) {
        // A node without a cell still appears, with an empty caption, so its children keep their
        // depth.
        out.push_back({depth, item->cell ? item->cell->DisplayText() : std::string(), referenceOf(*item)});
        flatten(item->children, depth + 1, out);
    }
}
} // namespace

std::vector<CliTree::Node> CliTree::Read(cmcGTex& overlay, bool maker)
{
    Builder builder(overlay);
    auto make = [&builder](Item* parent, const cuiItemLine& line) { return builder.Make(parent, line); };
    cuiBuildItemLines<Item*>(overlay, std::string(treeName) + "_Body", 0, nullptr, make);
    // Pruning runs before the memory node is searched for. Outside maker mode, a flagged memory
    // branch therefore gets no bank line.
    if (!maker)
        prune(builder.top);
    // This family has one bank: bank 0 of the model's channel-bank sheet.
    if (Item* memory = find(builder.top, memoryChannelsSheet)) {
        // The overlay's own children are removed, so the branch ends with exactly one bank line.
        memory->children.clear();
        // The branch text is filled in with the model's sheet suffix and bank number "0", then
        // split like any other item line.
        const std::string line =
            FormatTextArgs(overlay.GetText("GI_Tree_Branch_Mch_Bank"), {indModelSheetSuffix, "0"});
        builder.Make(memory, cuiSplitItemLine(line));
    }
    std::vector<Node> nodes;
    flatten(builder.top, 0, nodes);
    return nodes;
}
