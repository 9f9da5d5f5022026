// The screen's commands: the navigation tree (tree) and one page laid out on a clone file as
// the program draws it (sheet). Pages are made by the program's own sheet classes; the tool
// only reads back what their paint runs draw.
#include "base/cmcText.h"
#include "base/cmcTextTables.h"
#include "cells/cmcCellObj.h"
#include "cells/indActiveCell.h"
#include "cli/CliCellHost.h"
#include "cli/CliCommands.h"
#include "cli/CliPageIndex.h"
#include "cli/CliScreen.h"
#include "cli/CliSession.h"
#include "cli/CliText.h"
#include "cli/CliTree.h"
#include "ui/cuiGrid.h"
#include "ui/cuiSheet.h"
#include "ui/cuiSheetFactory.h"

#include <array>
#include <cstdio>
#include <memory>

namespace {

void complain(const std::string& text)
{
    std::fprintf(stderr, "torvane-cli: %s\n", text.c_str());
}

// Takes the named options out of the arguments; false on an argument that is not one of
// them and not a plain word.
bool takeOptions(std::vector<std::string>& arguments,
                 std::initializer_list<std::pair<const char*, bool*>> options)
{
    std::vector<std::string> words;
    for (const std::string& argument : arguments) {
        bool taken = false;
        for (const auto& [name, flag] : options) {
            if (argument == name) {
                *flag = true;
                taken = true;
            }
        }
        if (taken)
            continue;
        if (argument.starts_with("--"))
            return false;
        words.push_back(argument);
    }
    arguments = std::move(words);
    return true;
}

int tree(CliSession&, const std::vector<std::string>& given)
{
    std::vector<std::string> arguments = given;
    bool maker = false;
    if (!takeOptions(arguments, {{"--maker", &maker}}) || !arguments.empty()) {
        complain("tree [--maker]");
        return cliUsage;
    }
    for (const CliTree::Node& node : CliTree::Read(MainText(), maker)) {
        std::string line(static_cast<std::size_t>(2 * node.depth), ' ');
        line += CliEscapeText(node.caption);
        if (!node.reference.empty()) {
            line += '\t';
            line += CliEscapeText(node.reference);
        }
        std::printf("%s\n", line.c_str());
    }
    return cliOk;
}

// One line per row, one field per column of non-zero width; rows of zero height show nothing.
void printRows(cuiSheet& sheet, bool logic)
{
    const cuiGrid& grid = sheet.Grid();
    for (int row = 0; row < sheet.RowCount(); ++row) {
        if (grid.RowHeight(row) < 1)
            continue;
        std::string line;
        bool first = true;
        for (int col = 0; col < sheet.ColCount(); ++col) {
            if (grid.ColWidth(col) < 1)
                continue;
            if (!first)
                line += '\t';
            first = false;
            const cmcCellObj& cell = sheet.CellAt(col, row).cell;
            // A cell joined to the run on its left draws nothing of its own.
            const bool drawsOwnText = col == 0 || (cell.layout & cmcCellObj::Joined) == 0;
            if (logic && drawsOwnText && cell.HasLogic())
                line += std::string(indActiveCell::logicName(cell.logic)) + "=";
            line += CliEscapeText(sheet.DrawnText(col, row));
        }
        std::printf("%s\n", line.c_str());
    }
}

int sheet(CliSession& session, const std::vector<std::string>& given)
{
    std::vector<std::string> arguments = given;
    bool logic = false;
    bool maker = false;
    if (!takeOptions(arguments, {{"--logic", &logic}, {"--maker", &maker}}) || arguments.size() != 2) {
        complain("sheet FILE REF [--logic] [--maker]");
        return cliUsage;
    }
    const std::string& reference = arguments[1];
    if (!CliPageIndex::HasPage(MainText(), reference)) {
        complain(Format("the overlay has no page '%s'", reference.c_str()));
        return cliRefused;
    }
    if (const cmcIcfResult opened = session.Document().Open(arguments[0]); opened != cmcIcfResult::Ok)
        return static_cast<int>(opened);

    CliScreen screen;
    CliCellHost host(session.Document());
    host.SetMakerMode(maker);
    const std::unique_ptr<cuiSheet> page(cuiCreateSheet(nullptr, host, MainText(), reference, nullptr));
    page->Build();
    printRows(*page, logic);
    return cliOk;
}

constexpr std::array kCommands{
    CliCommand{"tree", "[--maker]", 0, 1, tree},
    CliCommand{"sheet", "FILE REF [--logic] [--maker]", 2, 4, sheet},
};

} // namespace

std::span<const CliCommand> CliSheetCommands()
{
    return kCommands;
}
