// Selection codecs and their variants, flag strings, channel marks, bit matrices, key
// assignments and scan-list channel references.
#include "CellTestBed.h"

#include "base/cmcScriptedResponder.h"
#include "cells/cmcCodecs.h"
#include "cells/datCh.h"
#include "cells/datCounts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

// The priority list has items at values 0, 1 and 5 but none at 3. The tone list has more than one
// column, so its order of items matters.
const std::string Prio1List = "GI_Sheet_Sel_ScanPrio1CH";
const std::string ToneList = "GI_Sheet_Sel_Mch_CTone";

class CodecChoiceTest : public testing::Test {
protected:
    CellTestBed bed;
    cmcScriptedResponder boxes;
    // One scan cell is shared by each test, which refills its capsule with a Key, Draw, Input or
    // Choice before every codec call.
    FakeCell cell{ctCategory::CT_Scan, clLogic::CL_ScanList_Prio1_CH};
};

TEST_F(CodecChoiceTest, LabelsErrorAndSteppingInColumnOrder)
{
    struct Case {
        int from;
        int key;
        int to;
        const char* shown;
    };
    // Space steps forward and Backspace back, each wrapping at the ends. A value with no item goes
    // to the first item, whichever key is used.
    const Case cases[] = {
        {0, cmcKey::Space, 1, "Selected channel"},
        {5, cmcKey::Space, 0, "Off"}, // wraps past the last item
        {0, cmcKey::Backspace, 5, "Fixed channel"},
        {3, cmcKey::Space, 0, "Off"}, // a value no item has steps to the first item
        {3, cmcKey::Backspace, 0, "Off"},
    };
    for (const Case& c : cases) {
        int value = c.from;
        cell.Key(c.key);
        // A handled key returns true and leaves the new item's label in the output.
        EXPECT_TRUE(editChoice(cell.Context(bed.host), value, Prio1List));
        EXPECT_EQ(value, c.to) << c.from;
        EXPECT_EQ(cell.capsule.output, c.shown) << c.from;
    }
    int unknown = 3;
    cell.Draw();
    // Drawing a value that matches no item returns false and shows "error".
    EXPECT_FALSE(editChoice(cell.Context(bed.host), unknown, Prio1List));
    EXPECT_EQ(cell.capsule.output, "error");

    // Column order: the tone list's second column follows its first.
    int tone = 11; // 97.4, the last of the first column
    cell.Key(cmcKey::Space);
    // The tone list has its value 11 as the last item of the first column, so Space must reach 12,
    // the top of the second.
    editChoice(cell.Context(bed.host), tone, ToneList);
    EXPECT_EQ(tone, 12);
}

TEST_F(CodecChoiceTest, EnterOpensThePopupAndItsResultIsTaken)
{
    int value = 1;
    // Opening the popup is not an edit, so it returns false. The result is PopupOpened, and the
    // popup carries the list, Flex0 and the current value.
    cell.Key(cmcKey::DoubleClick);
    EXPECT_FALSE(editChoice(cell.Context(bed.host), value, Prio1List));
    EXPECT_EQ(cell.result, cmcRunResult::PopupOpened);
    const indDeskPopup& popup = bed.host.LastPopup();
    EXPECT_EQ(popup.kind, indDeskPopup::Kind::Selection);
    EXPECT_EQ(popup.list, Prio1List);
    EXPECT_EQ(popup.flex, clIndex(clLogic::Flex0));
    EXPECT_EQ(popup.current, 1);

    // The popup's answer arrives as a Choice from Flex0 with the chosen value, and it is taken as
    // an edit.
    cell.Choice(clLogic::Flex0, 5);
    EXPECT_TRUE(editChoice(cell.Context(bed.host), value, Prio1List));
    EXPECT_EQ(value, 5);
    EXPECT_EQ(cell.capsule.output, "Fixed channel");

    // Another popup's result is foreign: the plain form draws nothing, the other form ignores it.
    cell.Choice(clLogic::FlexMark, 0);
    EXPECT_FALSE(editChoice(cell.Context(bed.host), value, Prio1List));
    EXPECT_EQ(cell.capsule.output, "");
    cell.Choice(clLogic::FlexMark, 0);
    EXPECT_FALSE(editChoice(cell.Context(bed.host), value, Prio1List, cmcForeignSource::Absent));
    EXPECT_EQ(value, 5);
    EXPECT_EQ(cell.capsule.output, "Fixed channel");

    // Other keys are ignored.
    cell.Key('q');
    EXPECT_FALSE(editChoice(cell.Context(bed.host), value, Prio1List));
    // A key with no meaning leaves the result Done.
    EXPECT_EQ(cell.result, cmcRunResult::Done);
}

TEST_F(CodecChoiceTest, LargeListsUseTheModelSelectionPopup)
{
    int value = 2;
    cell.Key(cmcKey::Enter);
    // Enter opens the ModelSelection popup under the given title; the last argument is the text
    // drawn as the current value.
    editLargeChoice(cell.Context(bed.host), value, "GI_Sheet_Sel_DIG_INDList",
                    clIndex(clLogic::Flex_InvIDList_ChNo), "Individual ID", std::string("Dispatcher"));
    EXPECT_EQ(bed.host.LastPopup().kind, indDeskPopup::Kind::ModelSelection);
    EXPECT_EQ(bed.host.LastPopup().title, "Individual ID");
    EXPECT_EQ(cell.capsule.output, "Dispatcher");
    // The answer counts only when it comes from the flex logic passed to the codec.
    cell.Choice(clLogic::Flex_InvIDList_ChNo, 7);
    EXPECT_TRUE(editLargeChoice(cell.Context(bed.host), value, "GI_Sheet_Sel_DIG_INDList",
                                clIndex(clLogic::Flex_InvIDList_ChNo), "Individual ID"));
    EXPECT_EQ(value, 7);
}

TEST_F(CodecChoiceTest, TypedNumberAndLabelVariants)
{
    struct Case {
        const char* typed;
        int value; // -1: refused, stays 30
    };
    const Case typedNumbers[] = {
        {"67", 0},
        {"70", 1}, // 69.3 and 71.9 read as 69 and 71: the first of the tie
        {"255", 49},
        {"off", cmcToneOffValue},
        {"OF", cmcToneOffValue},
        {"o", -1},
        {"x", -1},
    };
    // A typed number picks the item with that integer part, and "255" lands on item 49. "off" or
    // its two-letter prefix picks the off value. A single "o" and non-numbers are refused, and
    // value keeps 30.
    for (const Case& c : typedNumbers) {
        int value = 30;
        cell.Input(c.typed);
        EXPECT_EQ(editTypedChoice(cell.Context(bed.host), value, ToneList), c.value >= 0) << c.typed;
        EXPECT_EQ(value, c.value >= 0 ? c.value : 30) << c.typed;
    }
    int value = 30;
    // A printable key does not step; it starts the editor with that character already typed.
    cell.Key('O');
    editTypedChoice(cell.Context(bed.host), value, ToneList);
    EXPECT_EQ(cell.result, cmcRunResult::StartEditor);
    EXPECT_EQ(cell.capsule.output, "O");

    // Labels match by prefix with case ignored: "fix" picks Fixed channel, "S" Selected channel
    // and "o" Off.
    const Case labels[] = {{"fix", 5}, {"S", 1}, {"o", 0}, {"zz", -1}};
    for (const Case& c : labels) {
        int choice = 30;
        cell.Input(c.typed);
        EXPECT_EQ(editLabelChoice(cell.Context(bed.host), choice, Prio1List), c.value >= 0) << c.typed;
        EXPECT_EQ(choice, c.value >= 0 ? c.value : 30) << c.typed;
    }
    cell.Key(' ');
    value = 0;
    editLabelChoice(cell.Context(bed.host), value, Prio1List);
    EXPECT_EQ(value, 1); // the blank steps, it does not open the editor
}

TEST_F(CodecChoiceTest, FlagStrings)
{
    // A digit or letter toggles its position: '1' is 1, 'a' or 'A' is 10 and 'Z' is 17 in style 3.
    // Backspace inverts every position.
    std::uint32_t bits = 0;
    struct Case {
        int key;
        const char* shown; // positions 1..17, label style 3
    };
    const Case cases[] = {
        {'1', "1________________"},           {'a', "1________A_______"},
        {'Z', "1________A______Z"},           {cmcKey::Backspace, "_23456789_BCDEFG_"},
        {cmcKey::Space, "_________________"}, // some set: all cleared
        {cmcKey::Space, "123456789ABCDEFGZ"}, // none set: all set
        {'9', "12345678_ABCDEFGZ"},
    };
    for (const Case& c : cases) {
        cell.Key(c.key);
        EXPECT_TRUE(editFlagString(cell.Context(bed.host), bits, 1, 17, 3)) << c.key;
        EXPECT_EQ(cell.capsule.output, c.shown) << c.key;
    }
    // Position 1 is the most significant of the set.
    EXPECT_EQ(bits, 0x1FEFFu);

    // The other label style shows 10 as "0".
    std::uint32_t ten = 0x1;
    // With ten positions, bit 0 is position 10, drawn as "0" in style 0; key '0' toggles it off.
    cell.Draw();
    editFlagString(cell.Context(bed.host), ten, 1, 10, 0);
    EXPECT_EQ(cell.capsule.output, "_________0");
    cell.Key('0');
    editFlagString(cell.Context(bed.host), ten, 1, 10, 0);
    EXPECT_EQ(ten, 0u);

    // Enter opens the BitField popup with the current bits and the last position, and returns
    // false. The answer comes as a number in input: 3 sets bits 1 and 0, which are positions 15
    // and 16, drawn F and G.
    cell.Key(cmcKey::Enter);
    std::uint32_t scan = 0x8001;
    EXPECT_FALSE(editFlagString(cell.Context(bed.host), scan, 1, 16, 3));
    EXPECT_EQ(bed.host.LastPopup().kind, indDeskPopup::Kind::BitField);
    EXPECT_EQ(bed.host.LastPopup().current, 0x8001);
    EXPECT_EQ(bed.host.LastPopup().last, 16);
    cell.Choice(clLogic::Flex0, 0, {}, "3");
    EXPECT_TRUE(editFlagString(cell.Context(bed.host), scan, 1, 16, 3));
    EXPECT_EQ(cell.capsule.output, "______________FG");
}

TEST_F(CodecChoiceTest, ChannelMarksResultsAndEvents)
{
    struct Case {
        int item;
        std::uint8_t from;
        std::uint8_t to;
        const char* shown;
    };
    // Item 1 sets PrioA and 2 adds PrioB. Item 3 turns datStThirdOff into datStThird and 4 does
    // the reverse. Item 5 adds Bank1, and 6 takes datStBank2 to 0. Only the priorities and an
    // in-force third mark show letters.
    const Case cases[] = {
        {1, 0, datStPrioA, "A"},
        {2, datStPrioA, datStPrioA | datStPrioB, "AB"},
        {3, datStThirdOff, datStThird, "E"},
        {4, datStThird, datStThirdOff, ""},
        {5, datStBank2, datStBank1 | datStBank2, ""},
        {6, datStBank2, 0, ""},
    };
    // Drains the events left from setup, so each case sees only the two its change raises.
    bed.TakeEvents();
    for (const Case& c : cases) {
        std::uint8_t status = c.from;
        cell.Choice(clLogic::Flex0, c.item);
        EXPECT_TRUE(editChannelMarks(cell.Context(bed.host), status, "GI_Sheet_Sel_Mch_Atr"));
        EXPECT_EQ(status, c.to) << c.item;
        EXPECT_EQ(cell.capsule.output, c.shown) << c.item;
        const std::vector<FakeRaisedEvent> events = bed.TakeEvents();
        // Each change raises a bank image refresh and then a sheet title refresh, in that order.
        ASSERT_EQ(events.size(), 2u) << c.item;
        EXPECT_EQ(events[0].code, cmcEvCode::RefreshBankImages);
        EXPECT_EQ(events[1].code, cmcEvCode::RefreshSheetTitle);
    }
    std::uint8_t third = datStThird | datStThirdOff; // a reference out of force shows no E
    cell.Draw();
    editChannelMarks(cell.Context(bed.host), third, "GI_Sheet_Sel_Mch_Atr");
    EXPECT_EQ(cell.capsule.output, "");
    // Enter only opens the list popup; no refresh event is raised.
    cell.Key(cmcKey::Enter);
    editChannelMarks(cell.Context(bed.host), third, "GI_Sheet_Sel_Mch_Atr");
    EXPECT_EQ(bed.host.LastPopup().list, "GI_Sheet_Sel_Mch_Atr");
    EXPECT_TRUE(bed.TakeEvents().empty());
}

TEST_F(CodecChoiceTest, BitMatrixGoesToTheCharacterEditorAndBack)
{
    // Columns three bytes apart from byte 6, row y in bit y % 8 of the column's byte y / 8.
    std::array<std::uint8_t, 24> dots{};
    dots[0] = 0xFF;  // before the glyph's columns: not part of the matrix
    dots[6] = 0x01;  // column 0, row 0
    dots[10] = 0x40; // column 1, row 14
    dots[11] = 0x01; // column 1, row 16: below the short font's matrix
    cell.Key(cmcKey::Enter);
    // The editor text lists rows top to bottom and each row's columns left to right, with '1' for
    // a set dot. Row 14 of column 1 is therefore at 14 × 6 + 1.
    editBits(cell.Context(bed.host), dots, 6, 15);
    const indDeskPopup& editor = bed.host.LastPopup();
    ASSERT_EQ(editor.kind, indDeskPopup::Kind::CharacterEditor);
    EXPECT_EQ(editor.width, 6);
    EXPECT_EQ(editor.height, 15);
    std::string shown(6 * 15, '0');
    shown[0] = '1';
    shown[14 * 6 + 1] = '1';
    EXPECT_EQ(editor.text, shown);

    // The result sets and clears the dots of the 6 x 15 area and nothing else.
    std::string result(6 * 15, '0');
    result[8 * 6 + 5] = '1'; // row 8, column 5
    cell.Choice(clLogic::Flex0, 0, {}, result);
    EXPECT_TRUE(editBits(cell.Context(bed.host), dots, 6, 15));
    // Only the bits of the 6 × 15 area change: byte 0 outside it and row 16 in byte 11 survive.
    // The old dots are cleared, and row 8 of column 5 lands in bit 0 of byte 6 + 3 × 5 + 1 = 22.
    std::array<std::uint8_t, 24> expected{};
    expected[0] = 0xFF;
    expected[11] = 0x01;
    expected[6 + 3 * 5 + 1] = 0x01;
    EXPECT_EQ(dots, expected);
    // cmcDotsText reads the same layout back, so it reproduces the result string.
    EXPECT_EQ(cmcDotsText(dots, 6, 15), result);
    // The tall font reaches row 16.
    EXPECT_EQ(cmcDotsText(dots, 6, 17)[16 * 6 + 1], '1');

    // A result containing a character other than '0' or '1' is refused, and the dots stay
    // unchanged.
    for (const char* bad : {"01x", "2"}) {
        cell.Choice(clLogic::Flex0, 0, {}, bad);
        EXPECT_FALSE(editBits(cell.Context(bed.host), dots, 6, 15)) << bad;
        EXPECT_EQ(dots, expected) << bad;
    }
}

TEST_F(CodecChoiceTest, KeyFunctions)
{
    // The key codecs read and write the document's working image directly.
    cmcEeprom& image = bed.host.Document().Working();
    // cmcKeySlotOf maps a key cell's logic to a slot: P0 is slot 2 and shifted P9 is 20. The dial
    // has its own slot, LeftUp has none (-1), and the Common logics use the argument as the slot.
    EXPECT_EQ(cmcKeySlotOf(clIndex(clLogic::CL_KDisp_Key_Conv_P0), 0), 2);
    EXPECT_EQ(cmcKeySlotOf(clIndex(clLogic::CL_KDisp_Key_Shift_Pio9), 0), 20);
    EXPECT_EQ(cmcKeySlotOf(clIndex(clLogic::CL_KDisp_Key_Conv_DialCw), 0), cmcDialSlot);
    EXPECT_EQ(cmcKeySlotOf(clIndex(clLogic::CL_KDisp_Key_Conv_LeftUp), 0), -1);
    EXPECT_EQ(cmcKeySlotOf(clIndex(clLogic::CL_KDisp_Key_Shift_Common), 11), 11);
    EXPECT_TRUE(cmcKeyIsShifted(clIndex(clLogic::CL_KDisp_Key_Shift_RightUp)));
    EXPECT_FALSE(cmcKeyIsShifted(clIndex(clLogic::CL_KDisp_Key_Conv_Common)));

    FakeCell normal(ctCategory::CT_Null, clLogic::CL_KDisp_Key_Conv_P1);
    FakeCell shifted(ctCategory::CT_Null, clLogic::CL_KDisp_Key_Shift_P1);
    // repaint collects the cmcRepaint flags the codec raises across calls.
    int repaint = 0;
    const int slot = 3;

    // A level function: chosen, then its level asked in a second popup.
    normal.Choice(clLogic::FlexMark, '4');
    ASSERT_TRUE(editKeyFunction(normal.Context(bed.host), image, slot, false, repaint));
    EXPECT_EQ(image.GetByte(cmcKeyNormalPlace + slot), '4');
    EXPECT_EQ(bed.host.LastPopup().list, "GI_Sheet_Sel_KDisp_KeyOpt_HL");
    EXPECT_EQ(bed.host.LastPopup().flex, clIndex(clLogic::FlexKeyOpt));
    EXPECT_EQ(normal.result, cmcRunResult::PopupOpened);
    // The level byte is saved so the check below can show that only bit 6 was added.
    const std::uint8_t levels = image.GetByte(cmcKeyLevelPlace);
    normal.Choice(clLogic::FlexKeyOpt, 1);
    ASSERT_TRUE(editKeyFunction(normal.Context(bed.host), image, slot, false, repaint));
    EXPECT_EQ(image.GetByte(cmcKeyLevelPlace), levels | 0x40); // '4' is group 2: bit 6
    EXPECT_EQ(repaint & cmcRepaint::All, cmcRepaint::All);
    EXPECT_EQ(normal.capsule.output, "Output 2 (momentary) /H");

    // 'S' needs the digital functions.
    image.SetByte(cmcDigitalFunctionPlace,
                  static_cast<std::uint8_t>(image.GetByte(cmcDigitalFunctionPlace) & ~0x10));
    // With bit 0x10 of the digital function byte cleared, choosing 'S' marks the capsule as error.
    // After the bit is set again, a plain draw carries no error.
    normal.Choice(clLogic::FlexMark, 'S');
    editKeyFunction(normal.Context(bed.host), image, slot, false, repaint);
    EXPECT_TRUE(normal.capsule.IsError());
    image.SetByte(cmcDigitalFunctionPlace,
                  static_cast<std::uint8_t>(image.GetByte(cmcDigitalFunctionPlace) | 0x10));
    normal.Draw();
    editKeyFunction(normal.Context(bed.host), image, slot, false, repaint);
    EXPECT_FALSE(normal.capsule.IsError());
    // Drains events, so the Raised check below sees only those from the 'c' choice.
    bed.TakeEvents();

    // 'c' (function) on the normal key takes the shifted assignment along and redraws all.
    normal.Choice(clLogic::FlexMark, 'c');
    // Choosing 'c' on the normal key also writes 'c' into the shifted slot and raises RedrawAll.
    ASSERT_TRUE(editKeyFunction(normal.Context(bed.host), image, slot, false, repaint));
    EXPECT_EQ(image.GetByte(cmcKeyShiftedPlace + slot), 'c');
    EXPECT_TRUE(bed.Raised(cmcEvCode::RedrawAll));
    shifted.Key(cmcKey::Space);
    // The shifted key now follows the normal one: a Space step is refused, and the key shows
    // "Function" in olive.
    EXPECT_FALSE(editKeyFunction(shifted.Context(bed.host), image, slot, true, repaint));
    EXPECT_EQ(shifted.capsule.fontColour, clOliveColour);
    EXPECT_EQ(shifted.capsule.output, "Function");
    normal.Key(cmcKey::Backspace); // stepping away from 'c' redraws again
    ASSERT_TRUE(editKeyFunction(normal.Context(bed.host), image, slot, false, repaint));
    EXPECT_NE(image.GetByte(cmcKeyNormalPlace + slot), 'c');
    EXPECT_TRUE(bed.Raised(cmcEvCode::RedrawAll));

    // The dial has its own list.
    FakeCell dial(ctCategory::CT_Null, clLogic::CL_KDisp_Key_Conv_DialCw);
    // Enter on the dial opens the dial's own list under FlexMark instead of the key list.
    dial.Key(cmcKey::Enter);
    editKeyFunction(dial.Context(bed.host), image, cmcDialSlot, false, repaint);
    EXPECT_EQ(bed.host.LastPopup().list, "GI_Sheet_Sel_Dials_Lmr_VADOR");
    EXPECT_EQ(bed.host.LastPopup().flex, clIndex(clLogic::FlexMark));
}

TEST_F(CodecChoiceTest, ScanChannelReferences)
{
    cmcEeprom& image = bed.host.Document().Working();
    // Zone 0 gets four channels, so the channel selector has something to choose.
    datSetChannelCount(image, 0, 4);
    cmcScanChannelRef ref{1, 0, false};

    // Choosing the fixed channel opens the channel selector.
    cell.Choice(clLogic::Flex0, cmcScanFixedChannelMode);
    // Choosing the fixed channel mode also sets prio2InUse for priority channel 2, and it opens
    // the channel selector.
    ASSERT_TRUE(editScanChannel(cell.Context(bed.host), ref, cmcScanChannel::Priority2, image));
    EXPECT_EQ(ref.mode, cmcScanFixedChannelMode);
    EXPECT_TRUE(ref.prio2InUse);
    EXPECT_EQ(bed.host.LastPopup().kind, indDeskPopup::Kind::ModelSelection);
    EXPECT_EQ(bed.host.LastPopup().list, "GI_Sheet_Sel_ScanCHSel");
    EXPECT_EQ(bed.host.LastPopup().flex, clIndex(clLogic::FlexCHSel));

    // Index 2 from the selector is stored as is and drawn one-based as "3 ch".
    cell.Choice(clLogic::FlexCHSel, 2);
    ASSERT_TRUE(editScanChannel(cell.Context(bed.host), ref, cmcScanChannel::Priority2, image));
    EXPECT_EQ(ref.channel, 2);
    EXPECT_EQ(cell.capsule.output, "3 ch");

    // A zone without channels opens the zone selector again.
    datSetChannelCount(image, 0, 0);
    // Answering the zone selector with a zone that has no channels reopens the zone selector and
    // returns false.
    cell.Choice(clLogic::FlexZoneSel, 0);
    EXPECT_FALSE(editScanChannel(cell.Context(bed.host), ref, cmcScanChannel::Priority2, image));
    EXPECT_EQ(bed.host.LastPopup().list, "GI_Sheet_Sel_ScanZoneSel");
    EXPECT_EQ(bed.host.LastPopup().flex, clIndex(clLogic::FlexZoneSel));

    // Mode 0 of priority channel 2 clears its in-use bit; modes step like a list.
    cell.Choice(clLogic::Flex0, 0);
    ASSERT_TRUE(editScanChannel(cell.Context(bed.host), ref, cmcScanChannel::Priority2, image));
    EXPECT_FALSE(ref.prio2InUse);
    EXPECT_EQ(cell.capsule.output, "Off");
    // Space steps mode 0 to 1 under Transmit, which leaves prio2InUse unchanged.
    cell.Key(cmcKey::Space);
    ASSERT_TRUE(editScanChannel(cell.Context(bed.host), ref, cmcScanChannel::Transmit, image));
    EXPECT_EQ(ref.mode, 1);
    EXPECT_FALSE(ref.prio2InUse); // only priority channel 2 has the bit
}

} // namespace
