// The dispatcher's run: what it does before and around a logic (no behaviour, Flex items,
// double click, result flags, the re-check turn) and the blank rows and redirects of the
// channel, ID-list and repeater tables; the evaluation helpers.
#include "DispatcherTestHost.h"

#include "base/cmcGTex.h"
#include "base/cmcText.h"
#include "base/cmcTextTables.h"
#include "cells/clDispatchTable.h"
#include "cells/datMemoryMap.h"
#include "image/cmcBigEndian.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Adds raw access to the working image and a builder for expected redirects on top of the
// dispatcher bed.
class DispatcherTest : public testing::Test, protected DispatcherBed {
protected:
    // The working copy of the host document is the image the dispatcher reads and edits.
    cmcEeprom& image() { return host.Document().Working(); }
    void programChannels(int n) { ProgramChannels(n); }

    // Bank 0's second flag: the bank is a trunked bank.
    void setTrunked(bool on)
    {
        // Bit 7 of this byte is the trunked flag; the other bits are kept as they are.
        std::uint8_t& flags = image().Bytes()[datBankFlags2Place];
        flags = static_cast<std::uint8_t>(on ? (flags | 0x80) : (flags & 0x7F));
    }

    // A leading 1 marks an active redirect, as in the popup delete test; the cells that do not
    // redirect show 0 there.
    static std::array<int, 5> redirect(ctCategory category, clLogic logic, int arg, int key)
    {
        return {1, static_cast<int>(category), clIndex(logic), arg, key};
    }
};

// An unbound logic shows its index followed by "*Yet*", and so does an index past clLogicCount.
// The coverage test relies on this marker to find logics left without a behaviour.
TEST_F(DispatcherTest, LogicsWithoutBehaviourShowTheirIndex)
{
    FakeCell unbound(ctCategory::CT_Null, clLogic::CL_EeDebugWin_Adr);
    EXPECT_EQ(Dispatch(unbound), cmcRunResult::Done);
    EXPECT_EQ(unbound.capsule.output, Format("%d *Yet*", clIndex(clLogic::CL_EeDebugWin_Adr)));

    FakeCell beyond(ctNoCategory, clLogicCount + 3);
    Dispatch(beyond);
    EXPECT_EQ(beyond.capsule.output, Format("%d *Yet*", clLogicCount + 3));

    // No logic and the logics that do nothing draw nothing.
    for (int logic : {clNoLogic, clIndex(clLogic::CL_Null), clIndex(clLogic::CL_Maker_TxcDelayTimer),
                      clIndex(clLogic::CL_Mdc_Alias3_Text), clIndex(clLogic::CL_Adjust_BPF_H_T2_Bar)}) {
        FakeCell quiet(ctNoCategory, logic);
        // The stale text proves the dispatcher clears the output, not merely leaves it alone.
        quiet.capsule.output = "stale";
        Dispatch(quiet);
        EXPECT_EQ(quiet.capsule.output, "") << logic;
    }
}

TEST_F(DispatcherTest, ListItemsShowTheirDisplayText)
{
    // Flex items echo the cell's own text, but Flex_Language_ChNo shows nothing.
    for (clLogic flex : {clLogic::Flex0, clLogic::Flex2, clLogic::FlexMark, clLogic::FlexCHSel}) {
        FakeCell item(ctNoCategory, clIndex(flex));
        item.cell.text = "Wide";
        Dispatch(item);
        EXPECT_EQ(item.capsule.output, "Wide") << clLogicName(clIndex(flex));
    }
    FakeCell language(ctNoCategory, clIndex(clLogic::Flex_Language_ChNo));
    language.cell.text = "English";
    Dispatch(language);
    EXPECT_EQ(language.capsule.output, "");
}

TEST_F(DispatcherTest, DoubleClickActsAsEnter)
{
    FakeCell sheet(ctCategory::CT_Null, clLogic::CallSheet);
    sheet.cell.argText = "GI_Sheet_Common";
    Dispatch(sheet);
    // Drawing and Space run no command.
    sheet.Key(cmcKey::Space);
    Dispatch(sheet);
    EXPECT_TRUE(host.commands.empty()) << "drawing and other keys run no command";

    sheet.Key(cmcKey::DoubleClick);
    Dispatch(sheet);
    // DoubleClick is rewritten to Enter in the capsule and runs the command. The later Enter
    // therefore adds a second identical command.
    EXPECT_EQ(sheet.capsule.key, cmcKey::Enter);
    sheet.Key(cmcKey::Enter);
    Dispatch(sheet);
    const DispatchCommand expected{clIndex(clLogic::CallSheet), 0, "GI_Sheet_Common"};
    EXPECT_EQ(host.commands, (std::vector<DispatchCommand>{expected, expected}));
}

TEST_F(DispatcherTest, EveryRunWithAnEventTurnsTheRecheckOnceAndReportsItsFlags)
{
    programChannels(2);
    FakeCell name(ctCategory::CT_Mch, clLogic::CL_Mch_Text, 0);
    FakeCell setting(ctCategory::CT_Null, clLogic::CL_EeDebugWin_0);
    std::vector<int> reported;
    const auto record = [&](cmcCellCapsule&, int flags) { reported.push_back(flags); };

    name.Draw().notify = record;
    Dispatch(name, true);
    setting.Draw().notify = record;
    Dispatch(setting, true);
    Dispatch(setting, false);
    EXPECT_EQ(host.afterEventRuns, 0);
    // A record cell reports SameCell|SameRecord and a setting reports SameCell. The third run,
    // with false, reports nothing, and none of the three counts as a recheck turn.
    EXPECT_EQ(reported,
              (std::vector<int>{cmcRepaint::SameCell | cmcRepaint::SameRecord, cmcRepaint::SameCell}));

    setting.Key('x');
    Dispatch(setting);
    setting.Input("1");
    Dispatch(setting);
    setting.Choice(clLogic::Flex0, 1);
    Dispatch(setting);
    setting.Key(0).command = clIndex(clLogic::CL_PMenu_NoItem);
    Dispatch(setting);
    // Each run carrying an event (a key, input, a choice or a command) adds exactly one recheck
    // turn, giving 4.
    EXPECT_EQ(host.afterEventRuns, 4);
}

TEST_F(DispatcherTest, ABlankChannelRowIsEmptyAndSendsTypedCharactersToTheFrequency)
{
    // With three channels, row 3 is the first blank row, so its name cell shows nothing.
    programChannels(3);
    FakeCell name(ctCategory::CT_Mch, clLogic::CL_Mch_Text, 3);
    Dispatch(name);
    EXPECT_EQ(name.capsule.output, "");

    cmcEeprom before;
    before.CopyFrom(image());
    // Every key, including Enter and Backspace, is sent on to the frequency cell of the same row
    // with the key attached, and the image does not change.
    for (int key : {int{'a'}, int{'7'}, cmcKey::Enter, cmcKey::Backspace}) {
        name.Key(key);
        EXPECT_EQ(Dispatch(name), cmcRunResult::Done);
        EXPECT_EQ(name.capsule.redirect, redirect(ctCategory::CT_Mch, clLogic::CL_Mch_FreqR, 3, key));
    }
    EXPECT_TRUE(image().Equals(before));
    EXPECT_TRUE(host.Popups().empty());

    // A row in use keeps its cells; no redirect.
    FakeCell used(ctCategory::CT_Mch, clLogic::CL_Mch_Text, 2);
    used.Key('a');
    Dispatch(used);
    // A used row does not redirect, and the cell's own logic stays in the array.
    EXPECT_EQ(used.capsule.redirect[0], 0);
    EXPECT_EQ(used.capsule.redirect[2], clIndex(clLogic::CL_Mch_Text));
}

TEST_F(DispatcherTest, ATypedDigitOnTheBlankRowAddsAChannelOnlyWhileOneFits)
{
    const auto typeDigitAtRow = [&](int row) {
        FakeCell freq(ctCategory::CT_Mch, clLogic::CL_Mch_FreqR, row);
        freq.Key('1');
        return Dispatch(freq);
    };
    const std::string overflow = MainText().GetMultiLineText("GI_AppMess_ChErr_Overflow");

    // A full bank: the row below its last channel refuses.
    programChannels(32);
    cmcEeprom before;
    before.CopyFrom(image());
    // Row 32 sits below the last of 32 channels, so the bank is full and the digit is refused with
    // the overflow message.
    EXPECT_EQ(typeDigitAtRow(32), cmcRunResult::Done);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, overflow);
    EXPECT_TRUE(image().Equals(before));

    // Room in the bank but not in the radio's memory.
    boxes.ClearBoxes();
    programChannels(5);
    // This leaves 64 bytes of the dynamic area, one short of the 65 a channel needs.
    SetBE16(image().Bytes() + datUsedEndPlace, 0xFF80 - 64);
    before.CopyFrom(image());
    typeDigitAtRow(5);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, overflow);
    EXPECT_TRUE(image().Equals(before));

    // Room for it: the channel is added and the editor starts with the digit.
    boxes.ClearBoxes();
    programChannels(2);
    // With two channels, row 2 is the first blank row. A new channel is added there and the editor
    // starts with the typed digit.
    EXPECT_EQ(typeDigitAtRow(2), cmcRunResult::StartEditor);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(datChannelCount(image(), 0), 3);
}

TEST_F(DispatcherTest, TheBankTypeDecidesTheRowsFirstCellAndWhichCellsAreGrey)
{
    programChannels(2);
    FakeCell freq(ctCategory::CT_Mch, clLogic::CL_Mch_FreqR, 1);
    FakeCell group(ctCategory::CT_Mch, clLogic::CL_Grp_RxId, 1);
    FakeCell name(ctCategory::CT_Mch, clLogic::CL_Mch_Text, 1);

    // Conventional bank: the group cells do not apply.
    Dispatch(group);
    // In a conventional bank, group cells are drawn in silver and typed keys are sent to the
    // frequency cell.
    EXPECT_EQ(group.capsule.fontColour, clSilverColour);
    group.Key('5');
    Dispatch(group);
    EXPECT_EQ(group.capsule.redirect, redirect(ctCategory::CT_Mch, clLogic::CL_Mch_FreqR, 1, '5'));
    Dispatch(name);
    EXPECT_NE(name.capsule.fontColour, clSilverColour);

    // Trunked bank: the frequency, tone and lockout cells do not apply.
    setTrunked(true);
    Dispatch(freq);
    // In a trunked bank, the frequency is silver and typed keys go to RxId. A blank row also
    // starts at RxId instead of the frequency.
    EXPECT_EQ(freq.capsule.fontColour, clSilverColour);
    freq.Key('5');
    Dispatch(freq);
    EXPECT_EQ(freq.capsule.redirect, redirect(ctCategory::CT_Mch, clLogic::CL_Grp_RxId, 1, '5'));
    FakeCell blankName(ctCategory::CT_Mch, clLogic::CL_Mch_Text, 2);
    blankName.Key('q');
    Dispatch(blankName);
    EXPECT_EQ(blankName.capsule.redirect, redirect(ctCategory::CT_Mch, clLogic::CL_Grp_RxId, 2, 'q'));
}

TEST_F(DispatcherTest, IdListAndRepeaterRowsPastTheUsedCountAreBlank)
{
    // The default image holds one individual ID, one talk group and no repeater.
    const struct {
        ctCategory category;
        clLogic cell;
        clLogic first;
        int row;
    } rows[] = {
        {ctCategory::CT_DIG_Inv, clLogic::CL_Digi_Ind_Id_Name, clLogic::CL_Digi_Ind_Id_Dec, 1},
        {ctCategory::CT_DIG_Tg, clLogic::CL_Digi_Grp_Id_Hex, clLogic::CL_Digi_Grp_Id_Dec, 7},
        {ctCategory::CT_Rpt, clLogic::CL_Rpt_RxDat, clLogic::CL_Rpt_FreqR, 0},
    };
    // Each blank row shows nothing and sends typed keys to that table's first cell on the same
    // row.
    for (const auto& r : rows) {
        FakeCell cell(r.category, r.cell, r.row);
        Dispatch(cell);
        EXPECT_EQ(cell.capsule.output, "") << clLogicName(clIndex(r.cell));
        cell.Key('3');
        Dispatch(cell);
        EXPECT_EQ(cell.capsule.redirect, redirect(r.category, r.first, r.row, '3'));
    }
    // The site's own cells are not part of a repeater row.
    FakeCell siteText(ctCategory::CT_Rpt, clLogic::CL_Rpt_Text, 0);
    siteText.Key('3');
    Dispatch(siteText);
    // The repeater's own text cell keeps its key; no redirect.
    EXPECT_EQ(siteText.capsule.redirect[0], 0);
}

TEST_F(DispatcherTest, HelpersReportTheBankAndTheRoomLeft)
{
    programChannels(3);
    indActiveCell cells = Cells();
    // The expected ranges are for three channels in bank 0. A current bank of -1 gives an empty
    // RangeInfo.
    EXPECT_EQ(cells.bankInfo(), (indActiveCell::RangeInfo{0, 0, 2, 3}));
    EXPECT_EQ(cells.siteInfo(), (indActiveCell::RangeInfo{0, 0, 0, 0}));
    host.SetCurrentBank(-1);
    EXPECT_EQ(cells.bankInfo(), indActiveCell::RangeInfo{});
    host.SetCurrentBank(0);

    const int mch = static_cast<int>(ctCategory::CT_Mch);
    // With the default free space all five fit. With 130 bytes left, only two of the 65-byte
    // channels fit.
    EXPECT_EQ(cells.maxFitting(mch, 5, 0), 5);
    // Leave room for two more channels (a channel needs 65 bytes of the dynamic area).
    SetBE16(image().Bytes() + datUsedEndPlace, 0xFF80 - 2 * 65);
    EXPECT_EQ(cells.maxFitting(mch, 5, 0), 2);

    // A null cell gives empty text.
    EXPECT_EQ(cells.textOf(nullptr), "");
    cmcCellObj flex;
    flex.logic = clIndex(clLogic::Flex0);
    flex.text = "label";
    EXPECT_EQ(cells.textOf(&flex), "label");
    EXPECT_EQ(indActiveCell::logicName(clIndex(clLogic::CallSheet)), "CallSheet");
    EXPECT_EQ(indActiveCell::recordKindOf(static_cast<int>(ctCategory::CT_Rpt)), 22);
}

TEST(DispatchTable, ALogicBoundTwiceIsADefinitionError)
{
    // The same logic is bound in two families. Joining one family sets its entry, but joining both
    // is a definition error, expected as FatalStop while the catcher is alive.
    static const clBinding first[] = {{clLogic::CL_Menu_File_New, [](clRun&) {}}};
    static const clBinding second[] = {{clLogic::CL_Menu_File_New, [](clRun&) {}}};
    const std::array<std::span<const clBinding>, 1> one{first};
    EXPECT_NE(clJoinFamilies(one)[static_cast<std::size_t>(clIndex(clLogic::CL_Menu_File_New))], nullptr);
    const std::array<std::span<const clBinding>, 2> both{first, second};
    FatalCatcher catcher;
    EXPECT_THROW((void)clJoinFamilies(both), FatalStop);
}

} // namespace
