#include "cells/indCellDesk.h"

#include "base/cmcGTex.h"
#include "base/cmcText.h"
#include "base/cmcTextTables.h"
#include "cells/clDispatchTable.h"
#include "cells/cmcFCache.h"
#include "cells/datRecordLayout.h"
#include "cells/datSettingsMap.h"
#include "cells/indActiveCell.h"
#include "cells/indDocument.h"
#include "image/cmcEeprom.h"

#include <cctype>
#include <cstdlib>

namespace {
std::optional<int> parseInt(std::string_view text)
{
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size())
        return std::nullopt;
    for (std::size_t k = i; k < text.size(); ++k) {
        if (!std::isdigit(static_cast<unsigned char>(text[k])))
            return std::nullopt;
    }
    return std::atoi(std::string(text).c_str());
}
} // namespace

// "[CT_Name.]CL_Name[[arg]]", checked against the tables and the places the cell can address.
std::optional<indCellRef> indParseCell(std::string_view spec, std::string& error)
{
    indCellRef cell;
    cell.spec = spec;
    std::string_view rest = spec;
    const std::size_t bracket = rest.find('[');
    const std::size_t dot = rest.find('.');
    if (dot != std::string_view::npos && dot < bracket) {
        const std::string_view category = rest.substr(0, dot);
        cell.category = ctCategoryIndex(category);
        if (cell.category < 0) {
            error = Format("unknown category '%s'", std::string(category).c_str());
            return std::nullopt;
        }
        rest.remove_prefix(dot + 1);
    }
    const std::size_t open = rest.find('[');
    const std::string_view name = rest.substr(0, open);
    cell.logic = clLogicIndex(name);
    if (cell.logic < 0) {
        error = Format("unknown cell '%s'", std::string(name).c_str());
        return std::nullopt;
    }
    if (open != std::string_view::npos) {
        const std::size_t close = rest.find(']', open);
        const std::optional<int> arg =
            close == rest.size() - 1 ? parseInt(rest.substr(open + 1, close - open - 1)) : std::nullopt;
        if (!arg) {
            error = Format("the argument of '%s' is not a number in brackets", std::string(spec).c_str());
            return std::nullopt;
        }
        cell.arg = *arg;
    }
    // The record or the setting element the argument selects must exist.
    const int kind = ctRecordKind(cell.category);
    int elements = 1;
    if (kind != 0)
        elements = datSlotsOf(kind);
    else if (const datSettingDef* row = datFindSetting(cell.logic))
        elements = datSettingElements(*row);
    else
        elements = cell.arg + 1; // cells without a record or a place take any argument
    if (cell.arg < 0 || cell.arg >= elements) {
        error =
            Format("'%s' addresses no record or element (0 to %d)", std::string(spec).c_str(), elements - 1);
        return std::nullopt;
    }
    return cell;
}

indCellDesk::Drawn indCellDesk::draw(const indCellRef& ref)
{
    cmcCellObj cell = cellOf(ref);
    cmcCellCapsule capsule;
    capsule.cell = &cell;
    capsule.drawing = true;
    indActiveCell(host_).run(capsule);
    return {capsule.output, capsule.IsError(), capsule.IsWarning()};
}

// Enter on the cell (following the sheet's redirects), then the answer to whatever
// opened. The refusal, or none when the cell now shows the value.
std::optional<std::string> indCellDesk::assign(const indCellAssignment& a)
{
    (void)host_.TakePopup();
    (void)host_.TakeRefusals();
    if (clHandlerOf(a.cell.logic) == nullptr)
        return std::string("the cell has no behaviour");
    const std::string before = draw(a.cell).text;
    // A cell that already shows the value has nothing to change.
    if (TrimBlanks(before) == TrimBlanks(a.text))
        return std::nullopt;
    fallbackReason_.reset();
    choseCurrent_ = false;

    cmcCellObj cell = cellOf(a.cell);
    int key = cmcKey::Enter;
    int result = cmcRunResult::Done;
    for (int hop = 0; hop < 4; ++hop) {
        cmcCellCapsule capsule = eventCapsule(cell);
        capsule.key = key;
        result = indActiveCell(host_).run(capsule);
        const auto& r = capsule.redirect;
        if (r[0] == 0 || r[4] == 0)
            break;
        cell.category = r[1];
        cell.logic = r[2];
        cell.arg = r[3];
        key = r[4];
    }
    std::optional<std::string> refused;
    if (result == cmcRunResult::StartEditor)
        refused = typeText(cell, a.text);
    else if (result == cmcRunResult::PopupOpened)
        refused = answerPopup(cell, a.cell, a.text);
    else
        refused = "the cell opens nothing to type into or choose from";

    if (std::optional<std::string> boxes = takeRefusals())
        return boxes;
    if (refused)
        return refused;
    const std::string after = draw(a.cell).text;
    if (after == before && TrimBlanks(after) != TrimBlanks(a.text) && !choseCurrent_) {
        if (fallbackReason_)
            return fallbackReason_;
        if (!unchangedIsTaken_)
            return std::string("the cell kept its value");
    }
    return std::nullopt;
}

std::optional<std::string> indCellDesk::command(const indCellRef& owner, int command, int first, int last)
{
    (void)host_.TakePopup();
    (void)host_.TakeRefusals();
    cmcCellObj cell = cellOf(owner);
    cmcCellCapsule capsule = eventCapsule(cell);
    capsule.command = command;
    capsule.multiSel = true;
    capsule.selFirst = first;
    capsule.selLast = last;
    indActiveCell(host_).run(capsule);
    return takeRefusals();
}

// The texts of the message boxes shown since the last call, joined by " / "; none when none.
std::optional<std::string> indCellDesk::takeRefusals()
{
    const std::vector<std::string> boxes = host_.TakeRefusals();
    if (boxes.empty())
        return std::nullopt;
    std::string text;
    for (const std::string& box : boxes)
        text += (text.empty() ? "" : " / ") + box;
    return text;
}

cmcCellObj indCellDesk::cellOf(const indCellRef& ref)
{
    cmcCellObj cell;
    cell.category = ref.category;
    cell.logic = ref.logic;
    cell.arg = ref.arg;
    return cell;
}

cmcCellCapsule indCellDesk::eventCapsule(cmcCellObj& cell)
{
    cmcCellCapsule capsule;
    capsule.cell = &cell;
    capsule.eventSource = &eventTag_;
    return capsule;
}

std::optional<std::string> indCellDesk::typeText(cmcCellObj& cell, const std::string& text)
{
    cmcCellCapsule capsule = eventCapsule(cell);
    capsule.op = cmcCellCapsule::OpSetInput;
    capsule.input = text;
    indActiveCell(host_).run(capsule);
    return std::nullopt;
}

// A popup's result comes back as a run with op 2 and a source cell carrying the
// popup's Flex code and the chosen value (the bit field, text and character editors
// hand their result over in input).
std::optional<std::string> indCellDesk::choose(cmcCellObj& cell, int flex, int value,
                                               const std::string& input)
{
    cmcCellObj chosen;
    chosen.logic = flex;
    chosen.arg = value;
    cmcCellCapsule source;
    source.cell = &chosen;
    cmcCellCapsule capsule = eventCapsule(cell);
    capsule.op = cmcCellCapsule::OpPopupChoice;
    capsule.source = &source;
    capsule.input = input;
    indActiveCell(host_).run(capsule);
    return std::nullopt;
}

std::optional<std::string> indCellDesk::answerPopup(cmcCellObj& cell, const indCellRef& shown,
                                                    const std::string& text)
{
    const indDeskPopup popup = host_.TakePopup();
    switch (popup.kind) {
    case indDeskPopup::Kind::Selection:
    case indDeskPopup::Kind::ModelSelection: {
        if (const std::optional<int> value = itemOf(popup, text)) {
            choseCurrent_ = *value == popup.current;
            return choose(cell, popup.flex, *value, {});
        }
        if (const std::optional<int> value = chooseByDrawing(cell, shown, popup, text)) {
            choseCurrent_ = *value == popup.current;
            return std::nullopt;
        }
        // No item has that label: the user types the value into the cell instead (the
        // cells whose popup lists entries by another text take their value typed).
        fallbackReason_ = Format("no item '%s' in %s", text.c_str(), popup.list.c_str());
        return typeText(cell, text);
    }
    case indDeskPopup::Kind::BitField: {
        const std::optional<unsigned> bits = bitSetOf(popup, text);
        if (!bits)
            return Format("'%s' is not a bit set", text.c_str());
        choseCurrent_ = static_cast<int>(*bits) == popup.current;
        return choose(cell, clIndex(clLogic::Flex0), 0, std::to_string(*bits));
    }
    case indDeskPopup::Kind::Text:
        return choose(cell, clIndex(clLogic::Flex0), 0, text);
    case indDeskPopup::Kind::CharacterEditor:
        if (text.find_first_not_of("01") != std::string::npos)
            return "a character is written as '0' and '1', row by row";
        return choose(cell, clIndex(clLogic::Flex0), 0, text);
    case indDeskPopup::Kind::None:
        break;
    }
    return "the cell opened nothing";
}

// The item whose choice makes the cell draw text, for the cells that show an item by another
// text than its label (the home repeater's "H"): each item is chosen in turn and the image
// is put back when the cell then draws something else. The item stays chosen when found.
std::optional<int> indCellDesk::chooseByDrawing(cmcCellObj& cell, const indCellRef& shown,
                                                const indDeskPopup& popup, const std::string& text)
{
    if (!MainText().HasKey(popup.list + "_Cells"))
        return std::nullopt;
    const cmcFCacheRecord& list = SelectionLabels().Build(popup.list, popup.flex);
    cmcEeprom& image = host_.Document().Working();
    cmcEeprom before;
    before.CopyFrom(image);
    const std::string wanted = TrimBlanks(text);
    for (const cmcFCacheItem& item : list.byValue) {
        (void)choose(cell, popup.flex, item.value, {});
        (void)host_.TakePopup();
        const bool refused = !host_.TakeRefusals().empty();
        if (!refused && TrimBlanks(draw(shown).text) == wanted)
            return item.value;
        image.CopyFrom(before);
    }
    return std::nullopt;
}

// The item whose label is text, or "#N": the item of value N.
std::optional<int> indCellDesk::itemOf(const indDeskPopup& popup, const std::string& text)
{
    const bool hasList = MainText().HasKey(popup.list + "_Cells");
    const cmcFCacheRecord* list = hasList ? &SelectionLabels().Build(popup.list, popup.flex) : nullptr;
    if (text.size() > 1 && text[0] == '#') {
        const std::optional<int> value = parseInt(std::string_view(text).substr(1));
        if (!value)
            return std::nullopt;
        if (list == nullptr)
            return popup.kind == indDeskPopup::Kind::ModelSelection ? value : std::nullopt;
        for (const cmcFCacheItem& item : list->byValue) {
            if (item.value == *value)
                return value;
        }
        return std::nullopt;
    }
    if (list == nullptr)
        return std::nullopt;
    for (const auto& same :
         {+[](const std::string&a, const std::string&b) { return a == b; },
          +[](const std::string&a, const std::string&b) { return TrimBlanks(a) == TrimBlanks(b); }}) {
        for (const cmcFCacheItem& item : list->byValue) {
            if (same(item.label, text))
                return item.value;
        }
    }
    return std::nullopt;
}

// A decimal bit set, or the cell's own display: one character per position, '_' clear.
std::optional<unsigned> indCellDesk::bitSetOf(const indDeskPopup& popup, const std::string& text)
{
    const std::string typed = TrimBlanks(text);
    if (!typed.empty() && typed.find_first_not_of("0123456789") == std::string::npos && typed.size() <= 9)
        return static_cast<unsigned>(std::strtoul(typed.c_str(), nullptr, 10));
    const int count = popup.last - popup.first + 1;
    if (count <= 0 || static_cast<int>(typed.size()) != count)
        return std::nullopt;
    unsigned bits = 0;
    for (int i = 0; i < count; ++i) {
        if (typed[static_cast<std::size_t>(i)] != '_')
            bits |= 1u << (count - 1 - i);
    }
    return bits;
}
