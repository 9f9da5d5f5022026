// The help page of a cell: a cell holding a programmable function goes by the label of the
// function it holds (the auxiliary outputs of the actions by their fixed names), in the map
// of its kind of function; every other cell by its logic name.
#include "DispatcherTestHost.h"

#include "cells/clHelpPage.h"
#include "cells/cmcCodecs.h"
#include "cells/datSettingsMap.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using L = clLogic;

class HelpPageTest : public testing::Test, protected DispatcherBed {
protected:
    void SetRecordField(int kind, int index, datField field, int value)
    {
        datCh record(Image());
        record.decode(kind, index);
        record.Set(field, static_cast<std::uint32_t>(value));
        record.encode(kind, index);
    }
    void SetCallAlertAction(int value)
    {
        datWriteSetting(Image(), *datFindSetting(clIndex(L::CL_Digi_CallAlert_Action)), 0, value);
    }
};

TEST_F(HelpPageTest, FunctionCellsGoByTheFunctionTheyHold)
{
    const std::string keys = "GI_AppItem_KeyName_to_HtmlHelpName";
    const std::string dials = "GI_AppItem_DialName_to_HtmlHelpName";
    const std::string status = "GI_AppItem_StatusActionName_to_HtmlHelpName";
    const std::string alert = "GI_AppItem_CallAlertActionName_to_HtmlHelpName";
    const std::string dtmf = "GI_AppItem_DtmfActionName_to_HtmlHelpName";
    const std::string cells = "GI_AppItem_CellName_to_HtmlHelpName";
    struct Case {
        L logic;
        int arg;
        std::function<void()> set;
        std::string map;
        std::string name;
        std::string page; // empty: no page
    };
    const std::vector<Case> cases{
        {L::CL_KDisp_Key_Conv_P1, 0, [this] { Image().SetByte(cmcKeyNormalPlace + 3, 'A'); }, keys, "Monitor",
         "1700.htm"},
        {L::CL_KDisp_Key_Shift_Pio2, 0, [this] { Image().SetByte(cmcKeyShiftedPlace + 13, '1'); }, keys,
         "Output 2", "1700.htm"},
        {L::CL_KDisp_Key_Conv_Common, 4, [this] { Image().SetByte(cmcKeyNormalPlace + 4, 'c'); }, keys,
         "Function", "1700.htm"},
        {L::CL_KDisp_Key_Conv_DialCw, 0, [this] { Image().SetByte(cmcKeyNormalPlace + cmcDialSlot, 86); },
         dials, "Volume", "1700.htm"},
        // A code no list item stands for.
        {L::CL_KDisp_Key_Conv_P2, 0, [this] { Image().SetByte(cmcKeyNormalPlace + 4, 0x7F); }, keys, "error",
         ""},
        {L::CL_Digi_CallAlert_Action, 0, [this] { SetCallAlertAction(1); }, alert, "Horn alert", "1710.htm"},
        // The list names the outputs "AUX 1 on" and so on; the help goes by the fixed names.
        {L::CL_Digi_CallAlert_Action, 0, [this] { SetCallAlertAction(27); }, alert, "AUX ON", "1710.htm"},
        {L::CL_Digi_CallAlert_Action, 0, [this] { SetCallAlertAction(37); }, alert, "AUX Momentary",
         "1710.htm"},
        {L::CL_Digi_Msg_Status_Action, 3,
         [this] { SetRecordField(datKindDigitalStatus, 3, datField::DstAction, 2); }, status, "Alert",
         "1710.htm"},
        {L::CL_Dtmf_Decode_Action, 1, [this] { SetRecordField(datKindDtmfRx, 1, datField::DrxAction, 4); },
         dtmf, "Stun", "1710.htm"},
        // A key without a slot, and cells that hold no function, go by their logic name.
        {L::CL_KDisp_Key_Conv_LeftUp, 0, [] {}, cells, "CL_KDisp_Key_Conv_LeftUp", ""},
        {L::CL_Comm_Tot_Timer, 0, [] {}, cells, "CL_Comm_Tot_Timer", "1100.htm"},
        {L::CL_Comm_RS232C_Mode, 0, [] {}, cells, "CL_Comm_RS232C_Mode", "1140.htm"},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(clLogicName(clIndex(c.logic))) + " " + c.name;
        c.set();
        const clHelpItem item = clHelpItemOf(clIndex(c.logic), c.arg, Image());
        EXPECT_EQ(item.map, c.map) << what;
        EXPECT_EQ(item.name, c.name) << what;
        EXPECT_EQ(clFindHelpPage(item).value_or(""), c.page) << what;
    }
}

TEST_F(HelpPageTest, TheCellsHelpCommandOpensThePageOfItsFunction)
{
    Image().SetByte(cmcKeyNormalPlace + 12, 'I'); // PIO 1: Talk around
    FakeCell pio(ctCategory::CT_Null, L::CL_KDisp_Key_Conv_Pio1);
    pio.Key(0).command = clIndex(L::CL_PMenu_Help);
    Dispatch(pio, true);
    Image().SetByte(cmcKeyNormalPlace + 12, 0x7F); // no function of the list: no page
    Dispatch(pio, true);
    EXPECT_EQ(host.helpPopups, std::vector<int>{1700});
}

} // namespace
