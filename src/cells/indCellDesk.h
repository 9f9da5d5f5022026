#pragma once
// Cells named as in the overlays, without braces: "[CT_Name.]CL_Name[[arg]]", and the desk
// that draws the cells of a document and gives them a text as a user would: Enter on the
// cell, then the answer to whatever opened. The desk works without windows (indDeskHost):
// the command-line tool and the list import use it.
#include "cells/indDeskHost.h"

#include "cells/clLogic.h"
#include "cells/cmcCellCapsule.h"
#include "cells/ctCategory.h"

#include <optional>
#include <string>
#include <string_view>

class indDocument;

struct indCellRef {
    std::string spec; // as written
    int category = ctNoCategory;
    int logic = clNoLogic;
    int arg = 0;
};

struct indCellAssignment {
    indCellRef cell;
    std::string text;
};

// The cell spec names, checked against the tables and the places the cell can address;
// none, with the reason in error, when it names no such cell.
[[nodiscard]] std::optional<indCellRef> indParseCell(std::string_view spec, std::string& error);

// The cells of one document and what a user does to them.
class indCellDesk {
public:
    explicit indCellDesk(indDocument& document) : host_(document) {}

    struct Drawn {
        std::string text;
        bool error = false;
        bool warning = false;
    };

    [[nodiscard]] Drawn draw(const indCellRef& ref);
    // Enter on the cell (following the sheet's redirects), then the answer to whatever
    // opened. The refusal (the texts of the message boxes the cell showed, joined by " / ",
    // or the reason the text found no way in), or none when the cell now shows the value.
    [[nodiscard]] std::optional<std::string> assign(const indCellAssignment& a);
    // Whether a text that leaves the cell as it was, without a message, counts as taken: the
    // same value written another way ("450" for "450.000000", as spreadsheet programs write
    // numbers). Off: such a text is refused with "the cell kept its value".
    void TakeUnchangedTexts(bool on) { unchangedIsTaken_ = on; }
    // A command of the record's popup menu (CL_PMenu_Delete and the others) chosen on the
    // cell with the records first to last selected, as a user selects rows and chooses it:
    // the refusal (the texts of the message boxes it showed), or none.
    [[nodiscard]] std::optional<std::string> command(const indCellRef& owner, int command, int first,
                                                     int last);

    [[nodiscard]] indDeskHost& Host() { return host_; }

private:
    static cmcCellObj cellOf(const indCellRef& ref);
    cmcCellCapsule eventCapsule(cmcCellObj& cell);
    std::optional<std::string> typeText(cmcCellObj& cell, const std::string& text);
    std::optional<std::string> choose(cmcCellObj& cell, int flex, int value, const std::string& input);
    std::optional<std::string> answerPopup(cmcCellObj& cell, const indCellRef& shown,
                                           const std::string& text);
    std::optional<int> chooseByDrawing(cmcCellObj& cell, const indCellRef& shown, const indDeskPopup& popup,
                                       const std::string& text);
    std::optional<std::string> takeRefusals();
    static std::optional<int> itemOf(const indDeskPopup& popup, const std::string& text);
    static std::optional<unsigned> bitSetOf(const indDeskPopup& popup, const std::string& text);

    indDeskHost host_;
    int eventTag_ = 0;                          // any address marks a run as an interactive event
    std::optional<std::string> fallbackReason_; // why the value was typed instead of chosen
    bool choseCurrent_ = false;                 // the answer was the popup's current value
    bool unchangedIsTaken_ = false;
};
