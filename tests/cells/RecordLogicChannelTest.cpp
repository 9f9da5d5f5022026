// The channel cells as the dispatcher runs them: numbering, the blank row that adds a
// channel, frequencies with their coupling and marks, the warning and error rules, the
// applicability by channel type and bank type, marks, scan lists, unit identities, the ID
// list references and the bank cells.
#include "RecordLogicFixture.h"

#include "cells/datMemoryMap.h"
#include "cells/datTables.h"
#include "image/cmcBigEndian.h"

namespace {

using L = clLogic;
// Every test here runs cells of the channel sheet category, except the bank name test, which uses
// the bank operation category.
constexpr auto Mch = ctCategory::CT_Mch;

// An empty subclass, so the fixture alone sets up the host, the record service and the scripted
// message boxes.
class RecordLogicChannelTest : public RecordLogicTest {};

TEST_F(RecordLogicChannelTest, NumberShowsBankAndPositionAndTheNewRowTitle)
{
    // AddChannels(2) programs slots 0 and 1 of bank 0. Slot 2 is then the blank row that draws
    // "New" in the number cell and nothing in the frequency cells.
    AddChannels(2);
    // The number is the bank and the position, both counted from 1, so slot 0 of bank 0 reads "1-
    // 1".
    EXPECT_EQ(Draw(Mch, L::CL_Mch_No, 0), "1-  1");
    EXPECT_EQ(Draw(Mch, L::CL_Mch_No, 1), "1-  2");
    EXPECT_EQ(Draw(Mch, L::CL_Mch_No, 2), "New");
    EXPECT_EQ(Draw(Mch, L::CL_Mch_FreqR, 2), "");
}

TEST_F(RecordLogicChannelTest, AKeyOnTheBlankRowAddsAChannelThroughTheServiceAndStartsTheEditor)
{
    AddChannels(1);
    // With one channel in use, row 1 is the blank row.
    FakeCell cell(Mch, L::CL_Mch_FreqR, 1);
    cell.Key('1');
    // The key both adds the channel and opens the editor, seeded with the typed character as its
    // text.
    EXPECT_EQ(Run(cell), cmcRunResult::StartEditor);
    EXPECT_EQ(cell.capsule.output, "1");
    EXPECT_EQ(datChannelCount(Image(), 0), 2);
    EXPECT_TRUE(lastFlags & cmcRepaint::All);
    // No message box may appear on a successful add.
    EXPECT_TRUE(boxes.Boxes().empty());

    // AddChannels gave the new slot no frequency, so receive and transmit start out equal. Typing
    // 146.52 therefore moves the transmit frequency along with the receive frequency, both to
    // 146'520'000 Hz.
    Type(Mch, L::CL_Mch_FreqR, 1, "146.52");
    EXPECT_EQ(Record(datKindChannel, 1).Get(datField::ChRxFreq), 146'520'000u);
    EXPECT_EQ(Record(datKindChannel, 1).Get(datField::ChTxFreq), 146'520'000u);
    EXPECT_EQ(Draw(Mch, L::CL_Mch_FreqR, 1), "146.520000");
    // "<-" is how the transmit cell shows a frequency equal to the receive one.
    EXPECT_EQ(Draw(Mch, L::CL_Mch_FreqT, 1), "<-");
    EXPECT_EQ(Draw(Mch, L::CL_Mch_No, 1), "1-  2");
}

TEST_F(RecordLogicChannelTest, OnlyAddingKeysAddAChannel)
{
    AddChannels(1);
    const auto before = Bytes();
    // A letter on the blank row is not an adding key: the run ends without a new channel and with
    // not one byte of the image changed.
    EXPECT_EQ(Press(Mch, L::CL_Mch_FreqR, 1, 'x'), cmcRunResult::Done);
    EXPECT_EQ(datChannelCount(Image(), 0), 1);
    EXPECT_EQ(FirstDifference(before, Bytes()), -1);
    // Each of these keys is pressed on the blank row at the current count, so every press adds one
    // channel: 1 plus 4 gives 5.
    for (int key : {int{'.'}, cmcKey::Space, cmcKey::Backspace, cmcKey::Enter}) {
        Press(Mch, L::CL_Mch_FreqR, datChannelCount(Image(), 0), key);
    }
    EXPECT_EQ(datChannelCount(Image(), 0), 5);
}

TEST_F(RecordLogicChannelTest, AFullMemoryRefusesTheNewChannelWithTheOverflowMessage)
{
    AddChannels(3);
    // Setting the used end to the dynamic end leaves no room for another record.
    SetBE16(Image().Bytes() + datUsedEndPlace, datDynamicEnd);
    const auto before = Bytes();
    // The refused add still returns Done, not StartEditor, and the image stays byte for byte as it
    // was.
    EXPECT_EQ(Press(Mch, L::CL_Mch_FreqR, 3, '1'), cmcRunResult::Done);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("memory is full"), std::string::npos);
    EXPECT_EQ(datChannelCount(Image(), 0), 3);
    EXPECT_EQ(FirstDifference(before, Bytes()), -1);
}

TEST_F(RecordLogicChannelTest, TransmitFrequencyFollowsMarksEqualityAndShowsDashesWhenTransmitIsOff)
{
    AddChannels(1);
    // Typing 147.0 into the transmit cell stores 147'000'000 Hz, splitting it from the 146'000'000
    // Hz receive frequency that AddChannels gave slot 0.
    Type(Mch, L::CL_Mch_FreqT, 0, "147.0");
    EXPECT_EQ(Record(datKindChannel, 0).Get(datField::ChTxFreq), 147'000'000u);
    EXPECT_EQ(Draw(Mch, L::CL_Mch_FreqT, 0), "147.000000");
    // Receive and transmit differ now: a new receive frequency leaves the transmit alone.
    Type(Mch, L::CL_Mch_FreqR, 0, "146.5");
    EXPECT_EQ(Record(datKindChannel, 0).Get(datField::ChTxFreq), 147'000'000u);

    // Value 1 of the transmit inhibit turns transmit off. The transmit cell then draws silver
    // dashes with horizontal alignment 1 instead of the frequency.
    Choose(Mch, L::CL_Mch_TxInh, 0, L::Flex0, 1);
    FakeCell t(Mch, L::CL_Mch_FreqT, 0);
    Run(t);
    EXPECT_EQ(t.capsule.output, "----");
    EXPECT_EQ(t.capsule.fontColour, clSilverColour);
    EXPECT_EQ(t.cell.HorizontalAlignment(), 1);
}

TEST_F(RecordLogicChannelTest, AReceiveFrequencyInARefusedRangeIsAnError)
{
    AddChannels(2);
    // The 200 MHz frequency is written straight into the record, past the cell's own input checks,
    // so that only the draw-time error rule is tested.
    datCh ch = Record(datKindChannel, 1);
    ch.Set(datField::ChRxFreq, 200'000'000u);
    ch.encode(datKindChannel, 1);
    std::uint8_t state = 0;
    Draw(Mch, L::CL_Mch_FreqR, 1, &state);
    EXPECT_TRUE(state & cmcCellCapsule::Error);
    // Row 0 keeps the 146 MHz frequency from AddChannels and must not be flagged.
    Draw(Mch, L::CL_Mch_FreqR, 0, &state);
    EXPECT_FALSE(state & cmcCellCapsule::Error);
}

TEST_F(RecordLogicChannelTest, RepeaterOperationWithoutASplitIsAWarning)
{
    AddChannels(1);
    // Slot 0 receives on 146'000'000 Hz. Modes 0 and 1 with an equal transmit frequency warn, mode
    // 2 does not, and a 600 kHz split (146.6 MHz) clears the warning in mode 0.
    struct Case {
        int mode;
        std::uint32_t tx;
        bool warning;
    } cases[] = {
        {0, 146'000'000, true}, {1, 146'000'000, true}, {2, 146'000'000, false}, {0, 146'600'000, false}};
    for (const Case& c : cases) {
        datCh ch = Record(datKindChannel, 0);
        ch.Set(datField::ChTxFreq, c.tx);
        ch.encode(datKindChannel, 0);
        // The operation mode is a marked choice, so it is chosen through FlexMark, and the value
        // chosen is stored unchanged in ChOperationMode.
        Choose(Mch, L::CL_Mch_OperationMode, 0, L::FlexMark, c.mode);
        EXPECT_TRUE(lastFlags & cmcRepaint::All);
        std::uint8_t state = 0;
        Draw(Mch, L::CL_Mch_OperationMode, 0, &state);
        EXPECT_EQ((state & cmcCellCapsule::Warning) != 0, c.warning) << "mode " << c.mode << " tx " << c.tx;
        EXPECT_EQ(Record(datKindChannel, 0).Get(datField::ChOperationMode),
                  static_cast<std::uint32_t>(c.mode));
    }
}

TEST_F(RecordLogicChannelTest, DigitalLockoutsNeedTheDigitalFunctions)
{
    AddChannels(1);
    // Values 12 and 16 need the digital functions, and 4 needs nothing. With the bit set, an
    // analog channel (type 0) gets a warning and a digital one (type 3) gets nothing. With the bit
    // cleared, either type gets an error.
    struct Case {
        int value;
        bool digitalOn;
        int type;
        bool warning;
        bool error;
    } cases[] = {
        {12, true, 0, true, false},  {16, true, 0, true, false},  {12, true, 3, false, false},
        {12, false, 3, false, true}, {16, false, 0, false, true}, {4, false, 0, false, false},
    };
    // Both lockout cells are expected to apply the same rule table.
    for (clLogic logic : {L::CL_Mch_Lockout, L::CL_Mch_Lockout_Local}) {
        for (const Case& c : cases) {
            SetChannelType(0, c.type);
            // The test sets or clears bit 0x10 of this byte according to the case's digitalOn,
            // keeping the other bits of the byte.
            const std::uint8_t b = Image().GetByte(0x10B4F);
            Image().SetByte(0x10B4F, static_cast<std::uint8_t>(c.digitalOn ? (b | 0x10) : (b & ~0x10)));
            Choose(Mch, logic, 0, L::FlexMark, c.value);
            EXPECT_TRUE(lastFlags & cmcRepaint::All);
            std::uint8_t state = 0;
            Draw(Mch, logic, 0, &state);
            EXPECT_EQ((state & cmcCellCapsule::Warning) != 0, c.warning) << c.value;
            EXPECT_EQ((state & cmcCellCapsule::Error) != 0, c.error) << c.value;
        }
    }
    // The two lockouts are separate fields.
    Choose(Mch, L::CL_Mch_Lockout, 0, L::FlexMark, 8);
    Choose(Mch, L::CL_Mch_Lockout_Local, 0, L::FlexMark, 2);
    // The general lockout goes to ChLockout, while the local lockout lands in ChExtOptions17.
    EXPECT_EQ(Record(datKindChannel, 0).Get(datField::ChLockout), 8u);
    EXPECT_EQ(Record(datKindChannel, 0).Get(datField::ChExtOptions17), 2u);
}

TEST_F(RecordLogicChannelTest, ScanListMembershipTogglesByLabelKey)
{
    AddChannels(1);
    // Key labels count from 1, so '3' toggles scan list index 2 and leaves index 3 alone.
    EXPECT_EQ(Press(Mch, L::CL_Mch_Scan, 0, '3'), cmcRunResult::Done);
    EXPECT_TRUE(Record(datKindChannel, 0).InScanList(2));
    EXPECT_FALSE(Record(datKindChannel, 0).InScanList(3));
    Press(Mch, L::CL_Mch_Scan, 0, 'A'); // position 10: scan list 10 (index 9)
    EXPECT_TRUE(Record(datKindChannel, 0).InScanList(9));
    // A second press of the same label toggles the membership back off.
    Press(Mch, L::CL_Mch_Scan, 0, '3');
    EXPECT_FALSE(Record(datKindChannel, 0).InScanList(2));
    // Enter opens a bit-field popup covering lists 1 to 16 instead of toggling anything.
    EXPECT_EQ(Press(Mch, L::CL_Mch_Scan, 0, cmcKey::Enter), cmcRunResult::PopupOpened);
    EXPECT_EQ(bed.host.LastPopup().kind, indDeskPopup::Kind::BitField);
    EXPECT_EQ(bed.host.LastPopup().first, 1);
    EXPECT_EQ(bed.host.LastPopup().last, 16);
}

TEST_F(RecordLogicChannelTest, TonesFollowTheReceiveToneAndAreGreyOnADigitalOnlyChannel)
{
    AddChannels(1);
    // "023i" is a DTCS code with the inverted flag. Because the transmit tone follows the receive
    // tone, both fields end up holding the same tone.
    Type(Mch, L::CL_Mch_CTone_R, 0, "023i");
    datCh ch = Record(datKindChannel, 0);
    EXPECT_TRUE(ch.Tone(datField::ChRxTone).dtcs);
    EXPECT_TRUE(ch.Tone(datField::ChRxTone).inverted);
    // 023 is a C++ octal literal, so the expected code is 19 in decimal.
    EXPECT_EQ(ch.Tone(datField::ChRxTone).dtcsCode, 023);
    EXPECT_EQ(ch.Tone(datField::ChTxTone), ch.Tone(datField::ChRxTone));
    EXPECT_EQ(Draw(Mch, L::CL_Mch_CTone_R, 0), "023i");

    // On an analog channel the tone cell has no font colour of its own.
    FakeCell grey(Mch, L::CL_Mch_CTone_R, 0);
    Run(grey);
    EXPECT_FALSE(grey.capsule.fontColour.has_value());
    // Type 3 makes the channel digital only. The tone is then drawn in silver but still shows its
    // text rather than dashes.
    SetChannelType(0, 3);
    Run(grey);
    EXPECT_EQ(grey.capsule.fontColour, clSilverColour);
    EXPECT_EQ(grey.capsule.output, "023i");
}

TEST_F(RecordLogicChannelTest, UnitIdentitiesApplyToDigitalChannelsWithinTheOverlayLimits)
{
    AddChannels(1);
    // Slot 0 is analog (type 0) here, so the unit cell does not apply and draws silver dashes.
    FakeCell analog(Mch, L::CL_Mch_Unit_Dec, 0);
    Run(analog);
    EXPECT_EQ(analog.capsule.output, "----");
    EXPECT_EQ(analog.capsule.fontColour, clSilverColour);

    SetChannelType(0, 3);
    // Hex 1234 is stored as 0x1234, which the decimal cell draws as 4660.
    Type(Mch, L::CL_Mch_Unit_Hex, 0, "1234");
    EXPECT_EQ(Record(datKindChannel, 0).Get(datField::ChSetting27), 0x1234u);
    EXPECT_EQ(Draw(Mch, L::CL_Mch_Unit_Dec, 0), "4660");
    EXPECT_EQ(Draw(Mch, L::CL_Mch_Unit_Hex, 0), "1234");
    // 70000 lies beyond the limit, and the stored value ends at 65519.
    Type(Mch, L::CL_Mch_Unit_Dec, 0, "70000");
    EXPECT_EQ(Record(datKindChannel, 0).Get(datField::ChSetting27), 65519u);
    // The talkgroup lives in ChSetting29, so setting it leaves the unit identity in ChSetting27 at
    // 65519.
    Type(Mch, L::CL_Mch_VADOR_TalkgroupId, 0, "1001");
    EXPECT_EQ(Record(datKindChannel, 0).Get(datField::ChSetting29), 1001u);
    EXPECT_EQ(Record(datKindChannel, 0).Get(datField::ChSetting27), 65519u);
}

TEST_F(RecordLogicChannelTest, CellsApplyByBankType)
{
    AddChannels(1);
    // In a bank without the datStBank2 status the group receive ID does not apply, while the
    // frequency does.
    EXPECT_EQ(Draw(Mch, L::CL_Grp_RxId, 0), "----");
    EXPECT_EQ(Draw(Mch, L::CL_Mch_FreqR, 0), "146.000000");

    // Choosing LTR value 1 sets datStBank2 on bank 0. The conventional cells then draw dashes and
    // the group ID becomes editable.
    Choose(Mch, L::CL_Mch_LTR, 0, L::Flex0, 1);
    EXPECT_EQ(Record(datKindBank, 0).status & datStBank2, datStBank2);
    EXPECT_EQ(Draw(Mch, L::CL_Mch_FreqR, 0), "----");
    EXPECT_EQ(Draw(Mch, L::CL_Mch_Lockout, 0), "----");
    EXPECT_EQ(Draw(Mch, L::CL_Grp_RxId, 0), "0");
    Type(Mch, L::CL_Grp_RxId, 0, "17");
    // The group receive ID is stored in ChDigitalMarker.
    EXPECT_EQ(Record(datKindChannel, 0).Get(datField::ChDigitalMarker), 17u);
    // The name belongs to both kinds of bank.
    EXPECT_NE(Draw(Mch, L::CL_Mch_Text, 0), "----");
}

TEST_F(RecordLogicChannelTest, TheBankTypeChangeTellsTheTreeAndTheTitles)
{
    AddChannels(1);
    Choose(Mch, L::CL_Mch_LTR, 0, L::Flex0, 1);
    // TakeEvents drains the events raised so far, so only those from the bank type change are
    // searched.
    const auto events = bed.TakeEvents();
    const auto raised = [&](cmcEvCode code) {
        return std::any_of(events.begin(), events.end(),
                           [code](const FakeRaisedEvent& e) { return e.code == code; });
    };
    EXPECT_TRUE(raised(cmcEvCode::RefreshBankImages));
    EXPECT_TRUE(raised(cmcEvCode::RefreshSheetTitle));
    // SmarTrunk sets datStBank1 while leaving datStBank2 from the LTR choice in place.
    Choose(Mch, L::CL_Bank_SmarTrunk, 0, L::Flex0, 1);
    EXPECT_EQ(Record(datKindBank, 0).status & (datStBank1 | datStBank2), datStBank1 | datStBank2);
}

TEST_F(RecordLogicChannelTest, ChannelTypeDecidesWhichCellsApply)
{
    AddChannels(1);
    // Each row says whether the cell applies on an analog, a mixed and a digital channel. A cell
    // that does not apply draws "----".
    struct Case {
        clLogic logic;
        bool analog;
        bool mixed;
        bool digital;
    } cases[] = {
        {L::CL_Mch_Compander, true, true, false},   {L::CL_Mch_RxCNo, true, true, false},
        {L::CL_Mch_VADOR_TxRan, false, true, true}, {L::CL_Mch_Encryption_No, false, true, true},
        {L::CL_Mch_RX_Type, false, true, false},    {L::CL_Mch_Ind_List, false, true, true},
        {L::CL_Mch_Text, true, true, true},
    };
    for (const Case& c : cases) {
        for (int type : {0, 1, 3}) {
            SetChannelType(0, type);
            // Type 0 is analog, 3 is digital and 1 is mixed.
            const bool applies = type == 0 ? c.analog : type == 3 ? c.digital : c.mixed;
            EXPECT_EQ(Draw(Mch, c.logic, 0) != "----", applies)
                << clLogicName(clIndex(c.logic)) << " type " << type;
        }
    }
    // A cell that does not apply takes no key.
    SetChannelType(0, 0);
    const auto before = Bytes();
    // VADOR_TxRan is digital or mixed only, so on an analog channel the Space key must leave the
    // whole image unchanged.
    Press(Mch, L::CL_Mch_VADOR_TxRan, 0, cmcKey::Space);
    EXPECT_EQ(FirstDifference(before, Bytes()), -1);
}

TEST_F(RecordLogicChannelTest, MarksSetTheReferences)
{
    AddChannels(3);
    // Marking slot 2 with A writes the slot number, 2, as a big-endian 16-bit value at the A
    // priority place.
    Choose(Mch, L::CL_Mch_Atr, 2, L::Flex0, 1);
    EXPECT_TRUE(lastFlags & cmcRepaint::All);
    EXPECT_EQ(GetBE16(Image().Bytes() + datPrioAPlace), 2);
    EXPECT_EQ(Draw(Mch, L::CL_Mch_Atr, 2), "A");
    Choose(Mch, L::CL_Mch_Atr, 1, L::Flex0, 2);
    // Marking slot 1 with B fills the B place only, so slot 2 keeps its A.
    EXPECT_EQ(GetBE16(Image().Bytes() + datPrioBPlace), 1);
    EXPECT_EQ(Draw(Mch, L::CL_Mch_Atr, 1), "B");
    EXPECT_EQ(Draw(Mch, L::CL_Mch_Atr, 2), "A");
}

TEST_F(RecordLogicChannelTest, IdListReferencesShowTheEntryAndMarkOnesPastTheList)
{
    AddChannels(1);
    SetChannelType(0, 3);
    // On a fresh digital channel the individual ID list reference draws as "1: 1".
    EXPECT_EQ(Draw(Mch, L::CL_Mch_Ind_List, 0), "1: 1");
    // Enter on the talkgroup list cell opens a model selection of the talkgroup ID list, passing
    // the Flex_TgIDList_ChNo flex.
    EXPECT_EQ(Press(Mch, L::CL_Mch_TG_List, 0, cmcKey::Enter), cmcRunResult::PopupOpened);
    EXPECT_EQ(bed.host.LastPopup().kind, indDeskPopup::Kind::ModelSelection);
    EXPECT_EQ(bed.host.LastPopup().list, "GI_Sheet_Sel_DIG_TGList");
    EXPECT_EQ(bed.host.LastPopup().flex, clIndex(L::Flex_TgIDList_ChNo));

    datCh ch = Record(datKindChannel, 0);
    // Reference 5 points past the entries of the list, which the draw flags as an error.
    ch.Set(datField::ChIndList, 5);
    ch.encode(datKindChannel, 0);
    std::uint8_t state = 0;
    Draw(Mch, L::CL_Mch_Ind_List, 0, &state);
    EXPECT_TRUE(state & cmcCellCapsule::Error);
    // Choosing entry 0 through the individual ID list flex clears the reference and the error.
    Choose(Mch, L::CL_Mch_Ind_List, 0, L::Flex_InvIDList_ChNo, 0);
    EXPECT_EQ(Record(datKindChannel, 0).Get(datField::ChIndList), 0u);
    Draw(Mch, L::CL_Mch_Ind_List, 0, &state);
    EXPECT_FALSE(state & cmcCellCapsule::Error);
}

TEST_F(RecordLogicChannelTest, BandwidthOfADigitalChannelShouldBeNarrow)
{
    AddChannels(1);
    // On a type 2 channel, bandwidth choice 0 gets a warning that choice 1 through the Nar cell
    // removes.
    SetChannelType(0, 2);
    Choose(Mch, L::CL_Mch_WNM, 0, L::Flex0, 0);
    std::uint8_t state = 0;
    Draw(Mch, L::CL_Mch_WNM, 0, &state);
    EXPECT_TRUE(state & cmcCellCapsule::Warning);
    Choose(Mch, L::CL_Mch_Nar, 0, L::Flex0, 1);
    EXPECT_EQ(Record(datKindChannel, 0).Get(datField::ChBandwidth), 1u);
    Draw(Mch, L::CL_Mch_WNM, 0, &state);
    EXPECT_FALSE(state & cmcCellCapsule::Warning);
    // Back on an analog channel, bandwidth 2 draws no warning, and the Nar cell draws it as
    // "Wide".
    SetChannelType(0, 0);
    Choose(Mch, L::CL_Mch_WNM, 0, L::Flex0, 2);
    Draw(Mch, L::CL_Mch_WNM, 0, &state);
    EXPECT_FALSE(state & cmcCellCapsule::Warning);
    EXPECT_EQ(Draw(Mch, L::CL_Mch_Nar, 0), "Wide");
}

TEST_F(RecordLogicChannelTest, TheBankCountAddsAndRemovesChannelsAtTheEnd)
{
    AddChannels(2);
    // Typing 5 into the bank count adds three blank channels after the two programmed ones.
    Type(Mch, L::CL_Mch_Bank, 0, "5");
    EXPECT_EQ(datChannelCount(Image(), 0), 5);
    EXPECT_EQ(Draw(Mch, L::CL_Mch_Bank, 0), "5");
    EXPECT_EQ(Draw(Mch, L::CL_Mch_UsedCHs, 0), "5");
    EXPECT_EQ(Draw(Mch, L::CL_Bank_UsedTotal, 0), "5");
    // 5 channels in use and 27 left sum to 32.
    EXPECT_EQ(Draw(Mch, L::CL_Bank_UsedLeft, 0), "27");
    // Only the blank channels at the end go: the count stops at the programmed ones.
    Type(Mch, L::CL_Mch_Bank, 0, "0");
    EXPECT_EQ(datChannelCount(Image(), 0), 2);
}

TEST_F(RecordLogicChannelTest, TheBankNameIsTheTreeCaption)
{
    // No channel is needed: the bank record exists without AddChannels.
    Type(ctCategory::CT_BankOp, L::CL_Mch_BankText, 0, "ZONE A");
    // The stored name is padded with spaces to 12 characters ("ZONE A" plus six spaces), and the
    // drawn text drops the padding.
    EXPECT_EQ(Record(datKindBank, 0).Text(datField::BankName), "ZONE A      ");
    EXPECT_EQ(Draw(ctCategory::CT_BankOp, L::CL_Mch_BankText, 0), "ZONE A");
    EXPECT_TRUE(bed.Raised(cmcEvCode::BankNameToCaption));
}

TEST_F(RecordLogicChannelTest, CwIdentificationOffsetOutsideTheCoverageIsAnError)
{
    AddChannels(1);
    Type(Mch, L::CL_Mch_FreqT, 0, "170");
    Type(Mch, L::CL_Mch_CWID_Offset, 0, "1000");
    // The offset is typed in kHz and stored in Hz: 1000 kHz becomes 1'000'000 Hz.
    EXPECT_EQ(Record(datKindChannel, 0).Get(datField::ChExtSetting12), 1'000'000u);
    std::uint8_t state = 0;
    Draw(Mch, L::CL_Mch_CWID_Offset, 0, &state);
    EXPECT_FALSE(state & cmcCellCapsule::Error); // the identification is off
    Choose(Mch, L::CL_Mch_CWID_ONOFF, 0, L::Flex0, 1);
    Draw(Mch, L::CL_Mch_CWID_Offset, 0, &state);
    EXPECT_FALSE(state & cmcCellCapsule::Error); // 171 MHz is covered
    // 20000 kHz is stored as 20 MHz, which moves the identification to 170 + 20 MHz.
    Type(Mch, L::CL_Mch_CWID_Offset, 0, "20000");
    Draw(Mch, L::CL_Mch_CWID_Offset, 0, &state);
    EXPECT_TRUE(state & cmcCellCapsule::Error); // 190 MHz is not
}

} // namespace

namespace {

// A second empty subclass of the same fixture, for cells of the channel view.
class RecordLogicChannelViewTest : public RecordLogicTest {};

TEST_F(RecordLogicChannelViewTest, TheTwoToneAndDtmfCellsShowTheSelectiveCallDecodeOfTheirKind)
{
    AddChannels(1);
    // Choice 4 of the two-tone cell is stored as 20 in ChSetting14. The receive code cell and the
    // two-tone cell both draw it as "2-Tone 4", while the DTMF cell shows Off.
    Choose(Mch, L::CL_Mch_2Tone, 0, L::Flex0, 4);
    EXPECT_EQ(Record(datKindChannel, 0).Get(datField::ChSetting14), 20u);
    EXPECT_EQ(Draw(Mch, L::CL_Mch_RxCNo, 0), "2-Tone 4");
    EXPECT_EQ(Draw(Mch, L::CL_Mch_2Tone, 0), "2-Tone 4");
    EXPECT_EQ(Draw(Mch, L::CL_Mch_RxCNoDtmf, 0), "Off");
    // Off in the DTMF cell leaves the two-tone decode alone; in the two-tone cell it ends it.
    Choose(Mch, L::CL_Mch_RxCNoDtmf, 0, L::Flex0, 0);
    EXPECT_EQ(Record(datKindChannel, 0).Get(datField::ChSetting14), 20u);
    // DTMF choice 10 replaces the two-tone decode in the shared field with 42, so the two-tone
    // cell then reads Off.
    Choose(Mch, L::CL_Mch_RxCNoDtmf, 0, L::Flex0, 10);
    EXPECT_EQ(Record(datKindChannel, 0).Get(datField::ChSetting14), 42u);
    EXPECT_EQ(Draw(Mch, L::CL_Mch_2Tone, 0), "Off");
    // With a DTMF decode stored, Off in the DTMF cell clears the field to 0.
    Choose(Mch, L::CL_Mch_RxCNoDtmf, 0, L::Flex0, 0);
    EXPECT_EQ(Record(datKindChannel, 0).Get(datField::ChSetting14), 0u);
}

TEST_F(RecordLogicChannelViewTest, CellsOfFeaturesThisFamilyLacksShowDashesAndTakeNoKey)
{
    AddChannels(1);
    // For each of these cells the draw is silver dashes, and Enter returns Done with the image
    // unchanged.
    for (clLogic logic : {L::CL_Mch_RxNac, L::CL_Mch_Msk_Sig, L::CL_Ltr_PriTgId, L::CL_Grp_BlockIdStart}) {
        FakeCell cell(Mch, logic, 0);
        Run(cell);
        EXPECT_EQ(cell.capsule.output, "----");
        EXPECT_EQ(cell.capsule.fontColour, clSilverColour);
        const auto before = Bytes();
        cell.Key(cmcKey::Enter);
        EXPECT_EQ(Run(cell), cmcRunResult::Done);
        EXPECT_EQ(FirstDifference(before, Bytes()), -1);
    }
    // No popup was opened by any of the Enter presses.
    EXPECT_TRUE(bed.host.Popups().empty());
}

TEST_F(RecordLogicChannelViewTest, TheCwOffsetAndTheMultiTableShareTheirSettingWithoutTouchingEachOther)
{
    AddChannels(1);
    // Table 16 goes to bits 24 and up of ChExtSetting12. The 16000 kHz offset fills the low bits,
    // since 16'000'000 is below 2^24 = 16'777'216.
    Choose(Mch, L::CL_Mch_RX_MultiTableNo, 0, L::Flex0, 16);
    Type(Mch, L::CL_Mch_CWID_Offset, 0, "16000");
    EXPECT_EQ(Record(datKindChannel, 0).Get(datField::ChExtSetting12), (16u << 24) | 16'000'000u);
    EXPECT_EQ(Draw(Mch, L::CL_Mch_RX_MultiTableNo, 0), "Table 16");
    // The highest offset is the 16'000'000 Hz already stored, so the field keeps its value and the
    // table number stays untouched.
    Type(Mch, L::CL_Mch_CWID_Offset, 0, "99999"); // clamped to the highest offset
    EXPECT_EQ(Record(datKindChannel, 0).Get(datField::ChExtSetting12), (16u << 24) | 16'000'000u);
}

} // namespace
