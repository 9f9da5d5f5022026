// Menu items through the dispatcher: the display rules (check marks, disabled and hidden
// items, captions) and the commands and events a chosen item starts.
#include "DispatcherTestHost.h"

#include "base/cmcGTex.h"
#include "base/cmcTextTables.h"

#include <gtest/gtest.h>

namespace {

// Fixture for menu items: it runs each item through the dispatcher bed and reads back the flag
// bits the item's logic leaves in marks. show() is the turn a menu gives an item before opening,
// and choose() is the turn it gives when the item is picked.
class DispatcherMenuTest : public testing::Test, protected DispatcherBed {
protected:
    // Shows the item as a menu does before it opens: flags cleared, then the logic runs
    // without a key. Answers the flag bits.
    std::uint8_t show(FakeCell& item)
    {
        // Clearing only the flag bits first means any flag left set after the run was set by this
        // run. A second show on the same cell then reflects the new host state, not the old flags,
        // as the recent-files test relies on.
        item.cell.marks &= static_cast<std::uint8_t>(~cmcCellObj::FlagMask);
        item.Draw();
        // Without an event source the run is a plain display turn. choose() instead sets Enter,
        // which takes the logic down its command path.
        item.capsule.eventSource = nullptr;
        Dispatch(item);
        // Masked so that bits of marks outside the flags cannot disturb comparisons with the named
        // flag constants below.
        return item.cell.marks & cmcCellObj::FlagMask;
    }
    // Chooses the item: the menu runs it with Enter.
    void choose(FakeCell& item)
    {
        // Enter is the only key a menu gives an item. Nothing is drawn first, so the run acts on
        // the cell's current marks and argument.
        item.Key(cmcKey::Enter);
        Dispatch(item);
    }
    // Names for the flag bits. A show answering checked alone means the item is visible, enabled
    // and marked.
    static constexpr std::uint8_t checked = cmcCellObj::Flag0;
    static constexpr std::uint8_t hidden = cmcCellObj::Flag1;
    static constexpr std::uint8_t disabled = cmcCellObj::Flag2;
    static constexpr std::uint8_t caption = cmcCellObj::Flag3;
};

// Each row says whether the item should be checked under the serial link and under the network
// link. For example, font size 125 matches zoomPercent 125 in both modes, while COM port 3 is
// checked only while the link is serial.
TEST_F(DispatcherMenuTest, CheckMarksFollowTheSettings)
{
    host.menu.zoomPercent = 125;
    host.menu.comPort = 3;
    host.menu.comSpeedHigh = 1;
    host.menu.toolBarShown = false;
    const struct {
        clLogic logic;
        int arg;
        bool serial;  // checked with the serial link
        bool network; // checked with the network link
    } items[] = {
        {clLogic::CL_Menu_View_FontSize, 125, true, true},
        {clLogic::CL_Menu_View_FontSize, 100, false, false},
        {clLogic::CL_Menu_View_ToolBar, 0, false, false},
        {clLogic::CL_Menu_Port_Com, 3, true, false},
        {clLogic::CL_Menu_Port_Com, 1, false, false},
        {clLogic::CL_Menu_Port_Usb, 0, false, false},
        {clLogic::CL_Menu_Port_SpeedHigh, 1, true, false},
        {clLogic::CL_Menu_Port_SpeedHigh, 0, false, false},
        {clLogic::CL_Menu_Tcpip_Address, 0, false, true},
        {clLogic::CL_Model_Conv_Lmr_VADOR_Rep, 0, true, true},
        {clLogic::CL_Menu_View_Ad, 0, false, false},
    };
    // The same table runs twice, once per link mode, because the port and address items change
    // their checks with the link while the view items do not.
    for (bool network : {false, true}) {
        host.menu.networkLink = network;
        for (const auto& item : items) {
            FakeCell cell(ctCategory::CT_Null, item.logic, item.arg);
            // The expected value is either checked or 0, so none of these items may come back
            // hidden, disabled or captioned with these settings.
            EXPECT_EQ(show(cell), (network ? item.network : item.serial) ? checked : 0)
                << clLogicName(clIndex(item.logic)) << "[" << item.arg << "] network " << network;
        }
    }
    // Second round: with comPort 7, which no COM row above names, the USB item becomes the checked
    // one. The toolbar and adjustment items follow their flags, and modelVariant 1 takes the check
    // off the model item that was checked in both link modes above.
    host.menu.networkLink = false;
    host.menu.comPort = 7;
    host.menu.toolBarShown = true;
    host.menu.adjustView = true;
    host.menu.modelVariant = 1;
    for (auto [logic, expected] :
         {std::pair{clLogic::CL_Menu_Port_Usb, checked}, std::pair{clLogic::CL_Menu_View_ToolBar, checked},
          std::pair{clLogic::CL_Menu_View_Ad, checked},
          std::pair{clLogic::CL_Model_Conv_Lmr_VADOR_Rep, std::uint8_t{0}}}) {
        // No argument is given, so the cell uses FakeCell's default argument.
        FakeCell cell(ctCategory::CT_Null, logic);
        EXPECT_EQ(show(cell), expected) << clLogicName(clIndex(logic));
    }
}

TEST_F(DispatcherMenuTest, RecentFilesShowTheirNameOrHideTheEmptyEntries)
{
    // The caption doubles the & in the file name so it shows as a literal ampersand, while "&1"
    // gives entry 0 the accelerator 1.
    host.recent[0] = "R&D.icf";
    FakeCell first(ctCategory::CT_Null, clLogic::CL_Menu_File_Recent, 0);
    EXPECT_EQ(show(first), caption);
    EXPECT_EQ(first.cell.DisplayText(), "&1 R&&D.icf");

    FakeCell second(ctCategory::CT_Null, clLogic::CL_Menu_File_Recent, 1);
    // Only one recent file is stored, so entry 1 has no name and comes back both disabled and
    // hidden.
    EXPECT_EQ(show(second), disabled | hidden);
    host.recent.clear();
    // With the list empty, entry 0 is disabled but not hidden, so the menu still shows one entry.
    EXPECT_EQ(show(first), disabled) << "entry 0 stays visible";

    // Choosing entry 1 still sends its command with argument 1, even though show() reported it
    // hidden and disabled.
    choose(second);
    EXPECT_EQ(host.commands, (std::vector<DispatchCommand>{{clIndex(clLogic::CL_Menu_File_Recent), 1, ""}}));
}

TEST_F(DispatcherMenuTest, PrintCurrentIsDisabledWithNothingToPrint)
{
    FakeCell print(ctCategory::CT_Null, clLogic::CL_Menu_File_Print_Current);
    // With nothing the host can print, the item is disabled. Once canPrintCurrent is set, it shows
    // with no flags at all.
    EXPECT_EQ(show(print), disabled);
    host.menu.canPrintCurrent = true;
    EXPECT_EQ(show(print), 0);
}

// Each row gives whether choosing sends the command (logic, argument, empty text) to the host, and
// the exact events raised, in order.
TEST_F(DispatcherMenuTest, ChosenItemsRunTheirCommandAndRaiseTheirEvents)
{
    const struct {
        clLogic logic;
        int arg;
        bool command;
        std::vector<cmcEvCode> events;
    } items[] = {
        {clLogic::CL_Menu_File_Save, 0, true, {}},
        {clLogic::CL_Menu_Port_Com, 2, true, {cmcEvCode::RefreshCommands}},
        {clLogic::CL_Menu_Port_SpeedHigh, 1, true, {cmcEvCode::RefreshCommands}},
        {clLogic::CL_Menu_Clone_Read, 0, true, {}},
        {clLogic::CL_Help_About, 0, false, {cmcEvCode::ShowAbout}},
        {clLogic::CL_Menu_Tcpip_Top, 0, false, {}},
        {clLogic::CL_Menu_Debug_Window, 0, false, {}},
    };
    for (const auto& item : items) {
        // Both the commands and any pending events are cleared so each row sees only what its own
        // show and choose produce.
        host.commands.clear();
        (void)bed.TakeEvents();
        FakeCell cell(ctCategory::CT_Null, item.logic, item.arg);
        show(cell);
        // Showing never issues the command; only choose() does.
        EXPECT_TRUE(host.commands.empty());
        choose(cell);
        const std::vector<DispatchCommand> expected{{clIndex(item.logic), item.arg, ""}};
        EXPECT_EQ(host.commands, item.command ? expected : std::vector<DispatchCommand>{})
            << clLogicName(clIndex(item.logic));
        std::vector<cmcEvCode> raised;
        for (const FakeRaisedEvent& e : bed.TakeEvents())
            raised.push_back(e.code);
        EXPECT_EQ(raised, item.events) << clLogicName(clIndex(item.logic));
    }

    FakeCell contents(ctCategory::CT_Null, clLogic::CL_Help_Contents);
    choose(contents);
    // Help contents records exactly one help topic, and its name is empty.
    EXPECT_EQ(host.HelpTopics(), std::vector<std::string>{""});
}

// While the adjustment view is off, Update raises RefreshCommands and then ToggleAdjustWindow, and
// it sends the View_Ad command rather than its own. Once the view is on, it raises nothing and
// sends its own command.
TEST_F(DispatcherMenuTest, TheAdjustmentViewSwitchesOrUpdates)
{
    FakeCell update(ctCategory::CT_Null, clLogic::CL_Menu_View_Ad_Update);
    choose(update);
    const std::vector<FakeRaisedEvent> raised = bed.TakeEvents();
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[0].code, cmcEvCode::RefreshCommands);
    EXPECT_EQ(raised[1].code, cmcEvCode::ToggleAdjustWindow);
    EXPECT_EQ(host.commands, (std::vector<DispatchCommand>{{clIndex(clLogic::CL_Menu_View_Ad), 0, ""}}));

    host.commands.clear();
    host.menu.adjustView = true;
    choose(update);
    EXPECT_TRUE(bed.TakeEvents().empty());
    EXPECT_EQ(host.commands,
              (std::vector<DispatchCommand>{{clIndex(clLogic::CL_Menu_View_Ad_Update), 0, ""}}));
}

TEST_F(DispatcherMenuTest, AnEmptyEditMenuIsFilledWithTheNoItemMenu)
{
    FakeCell edit(ctCategory::CT_Null, clLogic::CL_Menu_Edit_Top);
    show(edit);
    // Without a main menu the Edit item raises nothing.
    EXPECT_TRUE(bed.TakeEvents().empty()) << "no main menu";

    int mainMenu = 0;
    // The address of a local gives mainMenu a non-zero value, which the event must carry back
    // unchanged as arg1.
    host.menu.mainMenu = reinterpret_cast<std::intptr_t>(&mainMenu);
    show(edit);
    EXPECT_TRUE(bed.TakeEvents().empty()) << "the Edit menu has items";
    // Only when a main menu exists and the Edit menu is empty does the item raise a single
    // BuildSubItems event.
    host.menu.editMenuEmpty = true;
    show(edit);
    const std::vector<FakeRaisedEvent> raised = bed.TakeEvents();
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].code, cmcEvCode::BuildSubItems);
    EXPECT_EQ(raised[0].arg1, host.menu.mainMenu);
    EXPECT_EQ(raised[0].arg2, 25);
}

TEST_F(DispatcherMenuTest, SheetsLanguagesAndPopupHelpers)
{
    FakeCell sheet(ctCategory::CT_Null, clLogic::CallSheet);
    choose(sheet);
    // CallSheet with no argText opens nothing.
    EXPECT_TRUE(host.commands.empty()) << "a node without a sheet opens nothing";

    FakeCell language(ctCategory::CT_Null, clLogic::CL_Language_Text, 0);
    // Language 0 shows its name with the caption flag. Index 5, where no language is expected,
    // shows nothing and sets no flag.
    EXPECT_EQ(show(language), caption);
    EXPECT_EQ(language.capsule.output, "English");
    FakeCell missing(ctCategory::CT_Null, clLogic::CL_Language_Text, 5);
    EXPECT_EQ(show(missing), 0);
    EXPECT_EQ(missing.capsule.output, "");

    FakeCell from0(ctCategory::CT_Null, clLogic::CL_Misc_ChNo_0Base, 4);
    FakeCell from1(ctCategory::CT_Null, clLogic::CL_Misc_ChNo_1Base, 4);
    // These cells are dispatched without Draw() or Key(). The 0-based helper prints argument 4 as
    // "4", and the 1-based one prints it plus one, giving "5".
    Dispatch(from0);
    Dispatch(from1);
    EXPECT_EQ(from0.capsule.output, "4");
    EXPECT_EQ(from1.capsule.output, "5");
    // FBits and QuarterPillar draw nothing for argument 3.
    for (clLogic quiet : {clLogic::CL_FBits, clLogic::CL_Misc_QuarterPillar}) {
        FakeCell cell(ctCategory::CT_Null, quiet, 3);
        Dispatch(cell);
        EXPECT_EQ(cell.capsule.output, "");
    }
}

} // namespace
