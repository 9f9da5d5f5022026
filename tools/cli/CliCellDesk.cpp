/*
 * Turns the command line's CELL=TEXT and a settings list's CELL<TAB>TEXT lines into cell
 * assignments: each splits at its first separator, checks the cell part with CliParseCell and
 * unescapes the text part, leaving the reason in error when either step fails.
 */
#include "cli/CliCellDesk.h"

#include "base/cmcText.h"
#include "cli/CliText.h"

std::optional<CliAssignment> CliParseAssignment(std::string_view text, std::string& error)
{
    // Only the first '=' splits, so the text itself may hold '='.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        error = Format("'%s' is not CELL=TEXT", std::string(text).c_str());
        return std::nullopt;
    }
    std::optional<CliCellRef> cell = CliParseCell(text.substr(0, equals), error);
    if (!cell)
        return std::nullopt;
    return CliAssignment{*cell, CliUnescapeText(text.substr(equals + 1))};
}

std::optional<CliAssignment> CliParseSettingsLine(std::string_view line, std::string& error)
{
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) {
        error = "not CELL<TAB>TEXT";
        return std::nullopt;
    }
    std::optional<CliCellRef> cell = CliParseCell(line.substr(0, tab), error);
    if (!cell)
        return std::nullopt;
    const std::string_view fields = line.substr(tab + 1);
    // Only the field up to the next tab is the text; without a second tab, the whole rest is
    // taken.
    return CliAssignment{*cell, CliUnescapeText(fields.substr(0, fields.find('\t')))};
}
