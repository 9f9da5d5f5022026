// The compare command (diff): two clone files laid out page by page as the program shows
// them, and every cell whose text differs, with the page, the row's label, the column's
// heading and both texts. Exit 0 when the pages are alike, 1 when they are not and 2 when a
// file cannot be compared (the convention of the usual compare tools).
#include "base/cmcText.h"
#include "base/cmcTextTables.h"
#include "cli/CliCellHost.h"
#include "cli/CliCommands.h"
#include "cli/CliPrintList.h"
#include "cli/CliScreen.h"
#include "cli/CliSession.h"
#include "cli/CliText.h"
#include "ui/cuiGrid.h"
#include "ui/cuiSheet.h"
#include "ui/cuiSheetFactory.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int differ = 1;
constexpr int trouble = 2;

// One page as drawn: its title and the texts of its shown rows and columns.
struct Page {
    std::string title;
    std::vector<std::vector<std::string>> rows;
    int fixedRows = 0;
};

Page layOut(CellHost& host, const std::string& reference)
{
    const std::unique_ptr<cuiSheet> sheet(cuiCreateSheet(nullptr, host, MainText(), reference, nullptr));
    sheet->Build();
    const cuiGrid& grid = sheet->Grid();
    Page page{sheet->GetTitle(), {}, grid.FixedRows()};
    for (int row = 0; row < sheet->RowCount(); ++row) {
        if (grid.RowHeight(row) < 1)
            continue;
        std::vector<std::string>& texts = page.rows.emplace_back();
        for (int col = 0; col < sheet->ColCount(); ++col)
            if (grid.ColWidth(col) >= 1)
                texts.push_back(sheet->DrawnText(col, row));
    }
    return page;
}

// Every page of the file's print-all list, by sheet reference, in list order.
std::vector<std::pair<std::string, Page>> layOutFile(indDocument& document)
{
    CliCellHost host(document);
    std::vector<std::pair<std::string, Page>> pages;
    for (const std::string& reference : CliPrintList::All(host, MainText()).references)
        pages.emplace_back(reference, layOut(host, reference));
    return pages;
}

std::string textAt(const std::vector<std::vector<std::string>>& rows, std::size_t row, std::size_t col)
{
    return row < rows.size() && col < rows[row].size() ? rows[row][col] : std::string();
}

// Prints the cells of b that differ from a; true when there was one.
bool comparePages(const Page& a, const Page& b)
{
    bool found = false;
    const Page& shape = a.rows.empty() ? b : a; // where labels and headings are read
    const std::size_t rowCount = std::max(a.rows.size(), b.rows.size());
    for (std::size_t row = 0; row < rowCount; ++row) {
        // A row the second file fills (a channel added on the blank row) goes by its new label.
        const std::string label = textAt(row < b.rows.size() ? b.rows : a.rows, row, 0);
        const std::size_t colCount = std::max(row < a.rows.size() ? a.rows[row].size() : 0,
                                              row < b.rows.size() ? b.rows[row].size() : 0);
        for (std::size_t col = 1; col < colCount; ++col) {
            const std::string before = textAt(a.rows, row, col);
            const std::string after = textAt(b.rows, row, col);
            if (before == after)
                continue;
            // The heading of a table's column; a settings page has none.
            const std::string heading = shape.fixedRows > 0 ? textAt(shape.rows, 0, col) : std::string();
            std::printf("%s\t%s\t%s\t%s\t%s\n", CliEscapeText(shape.title).c_str(), CliEscapeText(label).c_str(),
                        CliEscapeText(heading).c_str(), CliEscapeText(before).c_str(),
                        CliEscapeText(after).c_str());
            found = true;
        }
    }
    return found;
}

int diff(CliSession& session, const std::vector<std::string>& arguments)
{
    CliScreen screen;
    std::array<std::vector<std::pair<std::string, Page>>, 2> files;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (session.Document().Open(arguments[i]) != cmcIcfResult::Ok)
            return trouble; // the clone file's reader has said why
        files[i] = layOutFile(session.Document());
    }
    bool found = false;
    std::map<std::string, const Page*> second;
    for (const auto& [reference, page] : files[1])
        second.emplace(reference, &page);
    for (const auto& [reference, page] : files[0]) {
        const auto other = second.find(reference);
        found = comparePages(page, other == second.end() ? Page{page.title, {}, page.fixedRows} : *other->second) ||
                found;
        if (other != second.end())
            second.erase(other);
    }
    // Pages only the second file has (a bank it has and the first has not).
    for (const auto& [reference, page] : files[1])
        if (second.contains(reference))
            found = comparePages(Page{page.title, {}, page.fixedRows}, page) || found;
    return found ? differ : cliOk;
}

constexpr std::array kCommands{
    CliCommand{"diff", "A B", 2, 2, diff},
};

} // namespace

std::span<const CliCommand> CliDiffCommands()
{
    return kCommands;
}
