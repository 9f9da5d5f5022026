#pragma once
// The help page of a cell, found in the maps of the help text table (entries
// "item<TAB>page", ended by an entry "#"). A cell holding a programmable function (a key or
// dial function, a digital status or call alert action, a DTMF decode action) goes by the
// label of the function it holds, in the map of that kind of function; every other cell
// goes by its logic name in GI_AppItem_CellName_to_HtmlHelpName.
#include <optional>
#include <span>
#include <string>

class cmcEeprom;

// What a cell is looked up by: the map and the item name in it.
struct clHelpItem {
    std::string map;
    std::string name;
};

// A kind of programmable function: its help map and the selection list whose items
// (of logic itemLogic) name its values.
struct clFunctionKind {
    const char* map;
    const char* list;
    int itemLogic;
    // Values 26-37 are the auxiliary outputs, named "AUX OFF", "AUX ON" and "AUX Momentary"
    // whatever the list calls them.
    bool auxNames;
};
[[nodiscard]] std::span<const clFunctionKind> clFunctionKinds();
// The name a value of the function kind goes by in its help map: the list's label ("error"
// when the list has no such value).
[[nodiscard]] std::string clFunctionItemName(const clFunctionKind& kind, int value);

// The item of the cell of logic and argument, reading a function's value from image.
[[nodiscard]] clHelpItem clHelpItemOf(int logic, int arg, const cmcEeprom& image);
// The page of item: the second field of the first entry of its map whose first field is
// the name exactly, with ".htm" appended when it has none; none without such an entry (an
// entry without a TAB never matches). A map lacking its closing "#" ends at the next key.
[[nodiscard]] std::optional<std::string> clFindHelpPage(const clHelpItem& item);
