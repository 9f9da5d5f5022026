/*
 * Turns a cell into the help map and item name it is looked up by, then finds that item's page in
 * the help text. A cell holding a programmable function reads its stored value from the EEPROM
 * image, as a key byte, a record field or a setting. It is then named by that value's label in the
 * function kind's selection list. All other cells go by their logic name. The table of function
 * kinds is built once, and clHelpItemOf indexes it by FunctionKind, so both must keep the same
 * order.
 */
#include "cells/clHelpPage.h"

#include "base/cmcFatal.h"
#include "base/cmcHelpGTex.h"
#include "base/cmcTextTables.h"
#include "cells/clFieldRow.h"
#include "cells/clLogic.h"
#include "cells/cmcCodecs.h"
#include "cells/cmcFCache.h"
#include "cells/datCh.h"
#include "cells/datRecordLayout.h"
#include "cells/datSettingsMap.h"
#include "image/cmcEeprom.h"

#include <array>

namespace {

constexpr const char* cellMap = "GI_AppItem_CellName_to_HtmlHelpName";

// Positions in clFunctionKinds().
enum FunctionKind : std::size_t { KeyKind, DialKind, StatusActionKind, CallAlertActionKind, DtmfActionKind };

constexpr int firstAux = 26;
constexpr int lastAux = 37;
const std::array<const char*, 3> auxNames{"AUX OFF", "AUX ON", "AUX Momentary"};

int itemLogic(bool marked)
{
    return clIndex(marked ? clLogic::FlexMark : clLogic::Flex0);
}

// The row of a function cell (a record field or a setting) with the list naming its values;
// a row without one is a definition error.
template <class Row> const Row& rowWithList(const Row* row, clLogic logic)
{
    // Without a list, a row could not name its values, so this is fatal here rather than producing
    // a wrong label later.
    if (row == nullptr || row->list == nullptr)
        cmcFatalStop("No row with a list for the function cell.\n'" +
                     std::string(clLogicName(clIndex(logic))) + "'");
    return *row;
}

const clFieldRow& fieldRow(clLogic logic)
{
    return rowWithList(clFieldRowOf(clIndex(logic)), logic);
}

const datSettingDef& settingRow(clLogic logic)
{
    return rowWithList(datFindSetting(clIndex(logic)), logic);
}

clFunctionKind recordKind(const char* map, clLogic logic)
{
    const clFieldRow& row = fieldRow(logic);
    // Marked-choice rows label their items with the FlexMark logic, others with Flex0; record
    // kinds use the AUX names.
    return {map, row.list, itemLogic(row.codec == clFieldCodec::MarkedChoice), true};
}

// The value a record's function cell holds; false when the argument is no record.
bool recordValue(clLogic logic, int arg, const cmcEeprom& image, int& value)
{
    const clFieldRow& row = fieldRow(logic);
    const int kind = datFieldOf(row.field).kind;
    // A slot outside the field's record kind is no record and leaves value untouched.
    if (arg < 0 || arg >= datSlotsOf(kind))
        return false;
    // A fresh record decoded from the image, separate from any cell's run.
    datCh record(image);
    record.decode(kind, arg);
    value = static_cast<int>(clReadField(record, row));
    return true;
}

} // namespace

std::span<const clFunctionKind> clFunctionKinds()
{
    // The order must match FunctionKind: key, dial, status action, call alert action, DTMF action.
    // Key and dial kinds use the key lists and no AUX names.
    static const std::array kinds = [] {
        const datSettingDef& alert = settingRow(clLogic::CL_Digi_CallAlert_Action);
        const int keyItems = itemLogic(true);
        return std::array{
            clFunctionKind{"GI_AppItem_KeyName_to_HtmlHelpName", cmcKeyListOf(0).c_str(), keyItems, false},
            clFunctionKind{"GI_AppItem_DialName_to_HtmlHelpName", cmcKeyListOf(cmcDialSlot).c_str(), keyItems,
                           false},
            recordKind("GI_AppItem_StatusActionName_to_HtmlHelpName", clLogic::CL_Digi_Msg_Status_Action),
            clFunctionKind{"GI_AppItem_CallAlertActionName_to_HtmlHelpName", alert.list,
                           itemLogic(alert.codec == datSetCodec::MarkedChoice), true},
            recordKind("GI_AppItem_DtmfActionName_to_HtmlHelpName", clLogic::CL_Dtmf_Decode_Action),
        };
    }();
    return kinds;
}

std::string clFunctionItemName(const clFunctionKind& kind, int value)
{
    if (kind.auxNames && value >= firstAux && value <= lastAux)
        return auxNames[static_cast<std::size_t>((value - firstAux) % 3)];
    return SelectionLabels().GetLabel(kind.list, kind.itemLogic, value);
}

clHelpItem clHelpItemOf(int logic, int arg, const cmcEeprom& image)
{
    const std::span<const clFunctionKind> kinds = clFunctionKinds();
    const auto item = [&](FunctionKind kind, int value) {
        return clHelpItem{kinds[kind].map, clFunctionItemName(kinds[kind], value)};
    };
    // Key cells are tried first. A non-negative slot selects the byte at the normal or shifted
    // base plus the slot, and the dial slot uses the dial kind instead of the key kind.
    const int slot = cmcKeySlotOf(logic, arg);
    if (slot >= 0) {
        const int place = (cmcKeyIsShifted(logic) ? cmcKeyShiftedPlace : cmcKeyNormalPlace) + slot;
        return item(slot == cmcDialSlot ? DialKind : KeyKind, image.GetByte(place));
    }
    int value = 0;
    // A status or DTMF action cell whose argument names no record falls through to its logic name.
    if (logic == clIndex(clLogic::CL_Digi_Msg_Status_Action) &&
        recordValue(clLogic::CL_Digi_Msg_Status_Action, arg, image, value))
        return item(StatusActionKind, value);
    if (logic == clIndex(clLogic::CL_Dtmf_Decode_Action) &&
        recordValue(clLogic::CL_Dtmf_Decode_Action, arg, image, value))
        return item(DtmfActionKind, value);
    if (logic == clIndex(clLogic::CL_Digi_CallAlert_Action))
        return item(CallAlertActionKind, static_cast<int>(datReadSetting(
                                             image, settingRow(clLogic::CL_Digi_CallAlert_Action), 0)));
    // Any other cell goes by its logic name in the cell-name map.
    return {cellMap, std::string(clLogicName(logic))};
}

std::optional<std::string> clFindHelpPage(const clHelpItem& item)
{
    cmcGTex& help = HelpText();
    // An empty name, or a map missing from the help text, finds no page.
    if (item.name.empty() || !help.HasKey(item.map))
        return std::nullopt;
    for (int i = 0;; ++i) {
        const std::string entry = help.GetEntry(item.map, i);
        // An entry starting with '#' ends the map without a match.
        if (!entry.empty() && entry[0] == '#')
            return std::nullopt;
        const std::size_t tab = entry.find('\t');
        // The first field must equal the name exactly: for "Scan", the entry "Scanner\tx" is
        // skipped, while "Scan\tscan_page" gives "scan_page.htm".
        if (tab == std::string::npos || entry.compare(0, tab, item.name) != 0 || tab != item.name.size())
            continue;
        std::string page = entry.substr(tab + 1);
        // A page that already contains ".htm" anywhere is kept as it is.
        if (page.find(".htm") == std::string::npos)
            page += ".htm";
        return page;
    }
}
