// The compare command (diff): two clone files laid out page by page as the program shows
// them (cuiPageCompare over the print-all list of each), and every cell whose text differs,
// with the page, the row's label, the column's heading and both texts. Exit 0 when the pages
// are alike, 1 when they are not and 2 when a file cannot be compared (the convention of the
// usual compare tools).
#include "base/cmcTextTables.h"
#include "cli/CliCellHost.h"
#include "cli/CliCommands.h"
#include "cli/CliPrintList.h"
#include "cli/CliScreen.h"
#include "cli/CliSession.h"
#include "cli/CliText.h"
#include "ui/cuiPageCompare.h"

#include <array>
#include <cstdio>

namespace {

constexpr int differ = 1;
constexpr int trouble = 2;

int diff(CliSession& session, const std::vector<std::string>& arguments)
{
    CliScreen screen;
    // The second file is read into a copy of the session's document, as a second open of the
    // same document would read it.
    indDocument& first = session.Document();
    if (first.Open(arguments[0]) != cmcIcfResult::Ok)
        return trouble; // the clone file's reader has said why
    indDocument second;
    second.CopyFrom(first);
    if (second.Open(arguments[1]) != cmcIcfResult::Ok)
        return trouble;
    CliCellHost firstHost(first);
    CliCellHost secondHost(second);
    const std::vector<cuiCellDifference> found =
        cuiPageCompare::Compare(firstHost, CliPrintList::All(firstHost, MainText()).references, secondHost,
                                CliPrintList::All(secondHost, MainText()).references, MainText());
    for (const cuiCellDifference& cell : found)
        std::printf("%s\t%s\t%s\t%s\t%s\n", CliEscapeText(cell.title).c_str(),
                    CliEscapeText(cell.label).c_str(), CliEscapeText(cell.heading).c_str(),
                    CliEscapeText(cell.first).c_str(), CliEscapeText(cell.second).c_str());
    return found.empty() ? cliOk : differ;
}

constexpr std::array kCommands{
    CliCommand{"diff", "A B", 2, 2, diff},
};

} // namespace

std::span<const CliCommand> CliDiffCommands()
{
    return kCommands;
}
