#pragma once
// Cells and their texts as the command line and a settings list write them; the desk that
// draws cells and gives them texts is the windowless desk of the cells layer.
#include "cells/indCellDesk.h"

#include <optional>
#include <string>
#include <string_view>

using CliCellRef = indCellRef;
using CliAssignment = indCellAssignment;
using CliCellDesk = indCellDesk;

// The cell spec names, checked against the tables and the places the cell can address;
// none, with the reason in error, when it names no such cell.
[[nodiscard]] inline std::optional<CliCellRef> CliParseCell(std::string_view spec, std::string& error)
{
    return indParseCell(spec, error);
}
// "CELL=TEXT", the text escaped as on the command line.
[[nodiscard]] std::optional<CliAssignment> CliParseAssignment(std::string_view text, std::string& error);
// One line of a settings list (its line end taken off): "CELL<TAB>TEXT", optionally followed
// by more tab-separated fields (the page and label of the tool's own listing), which are not
// read. None, with the reason in error, for a line of another shape.
[[nodiscard]] std::optional<CliAssignment> CliParseSettingsLine(std::string_view line, std::string& error);
