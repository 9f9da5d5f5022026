/*
 * Lays out each named page of two cell hosts as a sheet with no window, keeps only the cells whose
 * column and row have a size of at least 1, and reports every cell whose drawn text differs. Pages
 * are paired by sheet reference; a page on one side only is compared with an empty page of the
 * same title and fixed rows. Cells pair by position among the shown cells, not by sheet
 * coordinates. All laying out finishes under QuietEvents before any comparing starts.
 */
#include "ui/cuiPageCompare.h"

#include "base/cmcEvMan.h"
#include "ui/cuiGrid.h"
#include "ui/cuiSheet.h"
#include "ui/cuiSheetFactory.h"

#include <algorithm>
#include <map>
#include <memory>

namespace {

// A shown cell: its text and where it sits in the sheet.
struct ShownCell {
    std::string text;
    int col = -1;
    int row = -1;
    cmcCellObj::Identity identity;
};

// One page as drawn: its title and its shown rows and columns.
struct Page {
    std::string title;
    std::vector<std::vector<ShownCell>> rows;
    int fixedRows = 0;
};

// The sheet lives only for this call; the page keeps copies of the texts, sheet positions and
// identities, so nothing refers to the sheet afterwards.
Page layOut(CellHost& host, cmcGTex& overlay, const std::string& reference)
{
    const std::unique_ptr<cuiSheet> sheet(cuiCreateSheet(nullptr, host, overlay, reference, nullptr));
    sheet->Build();
    const cuiGrid& grid = sheet->Grid();
    Page page{sheet->GetTitle(), {}, grid.FixedRows()};
    for (int row = 0; row < sheet->RowCount(); ++row) {
        // A hidden row leaves no entry, so later rows move up one place in page.rows; a hidden
        // column likewise shifts the cells right of it.
        if (grid.RowHeight(row) < 1)
            continue;
        std::vector<ShownCell>& cells = page.rows.emplace_back();
        for (int col = 0; col < sheet->ColCount(); ++col)
            if (grid.ColWidth(col) >= 1)
                cells.push_back(
                    {sheet->DrawnText(col, row), col, row, sheet->CellAt(col, row).cell.GetIdentity()});
    }
    return page;
}

std::vector<std::pair<std::string, Page>> layOutAll(CellHost& host, cmcGTex& overlay,
                                                    const std::vector<std::string>& references)
{
    std::vector<std::pair<std::string, Page>> pages;
    pages.reserve(references.size());
    for (const std::string& reference : references)
        pages.emplace_back(reference, layOut(host, overlay, reference));
    return pages;
}

const ShownCell* cellAt(const Page& page, std::size_t row, std::size_t col)
{
    return row < page.rows.size() && col < page.rows[row].size() ? &page.rows[row][col] : nullptr;
}

std::string textAt(const Page& page, std::size_t row, std::size_t col)
{
    const ShownCell* cell = cellAt(page, row, col);
    return cell ? cell->text : std::string();
}

std::size_t columnsOf(const Page& page, std::size_t row)
{
    return row < page.rows.size() ? page.rows[row].size() : 0;
}

// Appends the cells of b that differ from a.
void comparePages(const std::string& reference, const Page& a, const Page& b,
                  std::vector<cuiCellDifference>& found)
{
    const Page& shape = a.rows.empty() ? b : a; // where labels and headings are read
    const std::size_t rowCount = std::max(a.rows.size(), b.rows.size());
    for (std::size_t row = 0; row < rowCount; ++row) {
        // A row the second image fills (a channel added on the blank row) goes by its new label.
        const std::string label = textAt(row < b.rows.size() ? b : a, row, 0);
        const std::size_t colCount = std::max(columnsOf(a, row), columnsOf(b, row));
        // Column 0 holds the row label and is never compared itself.
        for (std::size_t col = 1; col < colCount; ++col) {
            const ShownCell* before = cellAt(a, row, col);
            const ShownCell* after = cellAt(b, row, col);
            const std::string first = before ? before->text : std::string();
            const std::string second = after ? after->text : std::string();
            // A missing cell counts as empty text, so a cell shown empty on one side and absent on
            // the other is no difference.
            if (first == second)
                continue;
            cuiCellDifference& difference = found.emplace_back();
            difference.reference = reference;
            difference.title = shape.title;
            if (before) {
                difference.col = before->col;
                difference.row = before->row;
            }
            // One of before and after exists here: with both missing, both texts would be empty
            // and the loop would have continued.
            const cmcCellObj::Identity identity = before ? before->identity : after->identity;
            difference.category = identity.category;
            difference.logic = identity.logic;
            difference.arg = identity.arg;
            difference.label = label;
            // The heading of a table's column; a settings page has none.
            difference.heading = shape.fixedRows > 0 ? textAt(shape, 0, col) : std::string();
            difference.first = first;
            difference.second = second;
        }
    }
}

// The sheets' events go to a manager of their own while they are laid out.
class QuietEvents {
public:
    // The swap lasts exactly as long as one object: installed on construction, the previous
    // manager put back on destruction.
    QuietEvents() : previous_(cmcSetEvMan(&events_)) {}
    ~QuietEvents() { cmcSetEvMan(previous_); }
    QuietEvents(const QuietEvents&) = delete;
    QuietEvents& operator=(const QuietEvents&) = delete;

private:
    cmcEvMan events_;
    cmcEvMan* previous_;
};

} // namespace

std::vector<cuiCellDifference>
cuiPageCompare::Compare(CellHost& first, const std::vector<std::string>& firstPages, CellHost& second,
                        const std::vector<std::string>& secondPages, cmcGTex& overlay)
{
    std::vector<std::pair<std::string, Page>> firstLaidOut;
    std::vector<std::pair<std::string, Page>> secondLaidOut;
    {
        // The block closes before the comparing, so the previous manager is back as soon as the
        // sheets are laid out.
        const QuietEvents quiet;
        firstLaidOut = layOutAll(first, overlay, firstPages);
        secondLaidOut = layOutAll(second, overlay, secondPages);
    }
    std::vector<cuiCellDifference> found;
    // The pointers point into secondLaidOut, which stays unchanged until return; each first page
    // erases its match, and what is left exists only in the second list.
    std::map<std::string, const Page*> unmatched;
    for (const auto& [reference, page] : secondLaidOut)
        unmatched.emplace(reference, &page);
    for (const auto& [reference, page] : firstLaidOut) {
        const auto other = unmatched.find(reference);
        comparePages(reference, page,
                     other == unmatched.end() ? Page{page.title, {}, page.fixedRows} : *other->second, found);
        if (other != unmatched.end())
            unmatched.erase(other);
    }
    // Pages only the second image has.
    for (const auto& [reference, page] : secondLaidOut)
        if (unmatched.contains(reference))
            comparePages(reference, Page{page.title, {}, page.fixedRows}, page, found);
    return found;
}
