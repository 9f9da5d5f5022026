#pragma once
// Cells as the command-line tool names them, "[CT_Name.]CL_Name[[arg]]" (as in the overlays,
// without braces), and the desk that draws the cells of a document and gives them a text as
// a user would: Enter on the cell, then the answer to whatever opened.
#include "cli/CliCellHost.h"

#include "cells/clLogic.h"
#include "cells/cmcCellCapsule.h"
#include "cells/ctCategory.h"

#include <optional>
#include <string>
#include <string_view>

class indDocument;

struct CliCellRef {
    std::string spec; // as written
    int category = ctNoCategory;
    int logic = clNoLogic;
    int arg = 0;
};

struct CliAssignment {
    CliCellRef cell;
    std::string text;
};

// The cell spec names, checked against the tables and the places the cell can address;
// none, with the reason in error, when it names no such cell.
[[nodiscard]] std::optional<CliCellRef> CliParseCell(std::string_view spec, std::string& error);
// "CELL=TEXT", the text escaped as on the command line.
[[nodiscard]] std::optional<CliAssignment> CliParseAssignment(std::string_view text, std::string& error);
// One line of a settings list (its line end taken off): "CELL<TAB>TEXT", optionally followed
// by more tab-separated fields (the page and label of the tool's own listing), which are not
// read. None, with the reason in error, for a line of another shape.
[[nodiscard]] std::optional<CliAssignment> CliParseSettingsLine(std::string_view line, std::string& error);

// The cells of one document and what a user does to them.
class CliCellDesk {
public:
    explicit CliCellDesk(indDocument& document) : host_(document) {}

    struct Drawn {
        std::string text;
        bool error = false;
        bool warning = false;
    };

    [[nodiscard]] Drawn draw(const CliCellRef& ref);
    // Enter on the cell (following the sheet's redirects), then the answer to whatever
    // opened. The refusal, or none when the cell now shows the value.
    [[nodiscard]] std::optional<std::string> assign(const CliAssignment& a);

private:
    static cmcCellObj cellOf(const CliCellRef& ref);
    cmcCellCapsule eventCapsule(cmcCellObj& cell);
    std::optional<std::string> typeText(cmcCellObj& cell, const std::string& text);
    std::optional<std::string> choose(cmcCellObj& cell, int flex, int value, const std::string& input);
    std::optional<std::string> answerPopup(cmcCellObj& cell, const std::string& text);
    static std::optional<int> itemOf(const CliPopup& popup, const std::string& text);
    static std::optional<unsigned> bitSetOf(const CliPopup& popup, const std::string& text);

    CliCellHost host_;
    int eventTag_ = 0;                          // any address marks a run as an interactive event
    std::optional<std::string> fallbackReason_; // why the value was typed instead of chosen
    bool choseCurrent_ = false;                 // the answer was the popup's current value
};
