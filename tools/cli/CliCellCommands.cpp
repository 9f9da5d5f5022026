// The cell commands: the text a cell draws (get), what a user's Enter and answer do to it
// (set), and every kind-0 setting of the settings map as a list that can be applied to
// another file (settings), each with the page and label under which the program shows it.
//
// A cell is written as in the overlays, without braces: [CT_Name.]CL_Name[[arg]]. Texts on
// the command line, in the output and in a settings list escape a backslash as "\\", a line
// break as "\n" and a tab as "\t"; any other backslash stands for itself.
#include "base/cmcGTex.h"
#include "base/cmcScriptedResponder.h"
#include "base/cmcText.h"
#include "base/cmcTextTables.h"
#include "cells/clLogic.h"
#include "cells/ctCategory.h"
#include "cells/datRecordLayout.h"
#include "cells/datSettingsMap.h"
#include "cli/CliCellDesk.h"
#include "cli/CliCommands.h"
#include "cli/CliPageIndex.h"
#include "cli/CliScreen.h"
#include "cli/CliSession.h"
#include "cli/CliText.h"
#include "image/cmcEeprom.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>

namespace {

void complain(const std::string& text)
{
    std::fprintf(stderr, "torvane-cli: %s\n", text.c_str());
}

std::string markedText(const CliCellDesk::Drawn& drawn)
{
    std::string line = CliEscapeText(drawn.text);
    if (drawn.error)
        line += "\t!error";
    else if (drawn.warning)
        line += "\t!warning";
    return line;
}

// A settings line: the cell, its text, and where the program shows it, the page (its tree
// caption) and the label on the cell's row; both empty when no page holds the cell.
std::string settingsLine(const CliCellRef& cell, const std::string& text, const CliPageIndex& pages)
{
    const datSettingDef* row = datFindSetting(cell.logic);
    const bool oneElement = row == nullptr || datSettingElements(*row) == 1;
    const CliPageIndex::Place* place = pages.Find(cell.logic, cell.arg, oneElement);
    std::string line = cell.spec;
    for (const std::string& field :
         {text, place ? place->page : std::string(), place ? place->label : std::string()}) {
        line += '\t';
        line += CliEscapeText(field);
    }
    return line;
}

int openFile(CliSession& session, const std::string& path)
{
    return static_cast<int>(session.Document().Open(path));
}

// Runs the assignments; when every one was taken, saves to out and prints the new texts
// (as settings lines when listed is set).
int applyAll(CliSession& session, const std::vector<CliAssignment>& assignments, const std::string& out,
             bool listed)
{
    CliCellDesk desk(session.Document());
    std::vector<const CliAssignment*> pending;
    for (const CliAssignment& a : assignments)
        pending.push_back(&a);
    // A settings list may hold a setting whose range depends on one listed after it (a
    // lower limit above the old upper one): the refused lines get further passes, quietly,
    // as long as each pass takes at least one more.
    if (listed) {
        while (!pending.empty()) {
            cmcScriptedResponder quiet;
            std::vector<const CliAssignment*> refusedNow;
            for (const CliAssignment* a : pending)
                if (desk.assign(*a))
                    refusedNow.push_back(a);
            if (refusedNow.size() == pending.size())
                break;
            pending = std::move(refusedNow);
        }
    }
    bool refused = false;
    for (const CliAssignment* a : pending) {
        if (const std::optional<std::string> refusal = desk.assign(*a)) {
            complain(a->cell.spec + "=" + CliEscapeText(a->text) + ": " + CliEscapeText(*refusal));
            refused = true;
        }
    }
    if (refused)
        return cliRefused;
    if (const cmcIcfResult saved = session.Document().Save(out); saved != cmcIcfResult::Ok)
        return static_cast<int>(saved);
    // Settings lines name the pages, which are laid out on the image as it now is.
    std::unique_ptr<CliScreen> screen;
    std::unique_ptr<CliPageIndex> pages;
    if (listed) {
        screen = std::make_unique<CliScreen>();
        pages = std::make_unique<CliPageIndex>(session.Document(), MainText());
    }
    for (const CliAssignment& a : assignments) {
        const CliCellDesk::Drawn drawn = desk.draw(a.cell);
        if (listed)
            std::printf("%s\n", settingsLine(a.cell, drawn.text, *pages).c_str());
        else
            std::printf("%s\n", markedText(drawn).c_str());
    }
    return cliOk;
}

// Takes "-o OUT" out of the arguments; out is the file itself without it.
bool takeOutput(std::vector<std::string>& arguments, std::string& out)
{
    out = arguments[0];
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i] != "-o")
            continue;
        if (i + 1 >= arguments.size())
            return false;
        out = arguments[i + 1];
        arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i),
                        arguments.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        return true;
    }
    return true;
}

int get(CliSession& session, const std::vector<std::string>& arguments)
{
    std::vector<CliCellRef> cells;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::string error;
        std::optional<CliCellRef> cell = CliParseCell(arguments[i], error);
        if (!cell) {
            complain(error);
            return cliUsage;
        }
        cells.push_back(*cell);
    }
    if (const int opened = openFile(session, arguments[0]); opened != 0)
        return opened;
    CliCellDesk desk(session.Document());
    for (const CliCellRef& cell : cells)
        std::printf("%s\n", markedText(desk.draw(cell)).c_str());
    return cliOk;
}

int set(CliSession& session, const std::vector<std::string>& given)
{
    std::vector<std::string> arguments = given;
    std::string out;
    if (!takeOutput(arguments, out) || arguments.size() < 2) {
        complain("set FILE CELL=TEXT... [-o OUT]");
        return cliUsage;
    }
    std::vector<CliAssignment> assignments;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::string error;
        std::optional<CliAssignment> a = CliParseAssignment(arguments[i], error);
        if (!a) {
            complain(error);
            return cliUsage;
        }
        assignments.push_back(*a);
    }
    if (const int opened = openFile(session, arguments[0]); opened != 0)
        return opened;
    return applyAll(session, assignments, out, false);
}

// Every kind-0 setting of the map, in map order; array logics once per element.
std::vector<CliCellRef> settingCells()
{
    std::vector<CliCellRef> cells;
    for (const datSettingDef& row : datSettingsMap()) {
        const int elements = datSettingElements(row);
        for (clLogic logic : {row.logic, row.logic2}) {
            if (logic == clLogic::Count_)
                continue;
            for (int n = 0; n < elements; ++n) {
                CliCellRef cell;
                cell.logic = clIndex(logic);
                cell.arg = n;
                cell.spec = std::string(clLogicName(cell.logic)) + (elements > 1 ? Format("[%d]", n) : "");
                cells.push_back(cell);
            }
        }
    }
    return cells;
}

// A settings list: "CELL<TAB>TEXT" lines, optionally followed by more tab-separated fields
// (the page and label of the tool's own listing), which are not read; empty lines are
// skipped.
std::optional<std::vector<CliAssignment>> readSettingsList(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        complain(Format("cannot read '%s'", path.c_str()));
        return std::nullopt;
    }
    std::vector<CliAssignment> assignments;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        std::string error;
        std::optional<CliAssignment> assignment = CliParseSettingsLine(line, error);
        if (!assignment) {
            complain(Format("%s:%d: ", path.c_str(), number) + error);
            return std::nullopt;
        }
        assignments.push_back(std::move(*assignment));
    }
    return assignments;
}

int settings(CliSession& session, const std::vector<std::string>& given)
{
    std::vector<std::string> arguments = given;
    std::string out;
    if (!takeOutput(arguments, out)) {
        complain("settings FILE [--apply LISTFILE [-o OUT]]");
        return cliUsage;
    }
    if (arguments.size() == 1) {
        if (const int opened = openFile(session, arguments[0]); opened != 0)
            return opened;
        const CliScreen screen;
        const CliPageIndex pages(session.Document(), MainText());
        CliCellDesk desk(session.Document());
        for (const CliCellRef& cell : settingCells())
            std::printf("%s\n", settingsLine(cell, desk.draw(cell).text, pages).c_str());
        return cliOk;
    }
    if (arguments.size() != 3 || arguments[1] != "--apply") {
        complain("settings FILE [--apply LISTFILE [-o OUT]]");
        return cliUsage;
    }
    const std::optional<std::vector<CliAssignment>> assignments = readSettingsList(arguments[2]);
    if (!assignments)
        return cliUsage;
    if (const int opened = openFile(session, arguments[0]); opened != 0)
        return opened;
    return applyAll(session, *assignments, out, true);
}

constexpr std::array kCommands{
    CliCommand{"get", "FILE CELL...", 2, -1, get},
    CliCommand{"set", "FILE CELL=TEXT... [-o OUT]", 2, -1, set},
    CliCommand{"settings", "FILE [--apply LISTFILE [-o OUT]]", 1, 5, settings},
};

} // namespace

std::span<const CliCommand> CliCellCommands()
{
    return kCommands;
}
