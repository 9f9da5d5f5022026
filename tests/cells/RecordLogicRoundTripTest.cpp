// Every record-bound logic round-trips through decode and encode: a value set through the
// dispatcher lands in the field, every other bit of the image stays as it was, and the cell
// reads the same text back. The rows of data are walked value by value; the logics with
// handlers of their own are cases of a table.
#include "RecordLogicFixture.h"

#include "base/cmcText.h"
#include "cells/cmcCodecs.h"
#include "cells/cmcFCache.h"
#include "cells/indModelData.h"

#include <functional>

namespace {

using L = clLogic;
using F = datField;

// Returns the first category whose recordKind matches the kind, or ctNoCategory when no category
// has it, so that a cell can be built for any record.
int categoryOfKind(int kind)
{
    for (int c = 0; c < ctCategoryCount; ++c)
        if (ctCategories[static_cast<std::size_t>(c)].recordKind == kind)
            return c;
    return ctNoCategory;
}

// Marked choices are chosen through FlexMark and every other choice through Flex0, matching how
// the tests pick cell values.
int flexOf(const clFieldRow& row)
{
    return clIndex(row.codec == clFieldCodec::MarkedChoice ? L::FlexMark : L::Flex0);
}

// The bits of the image a row's field occupies in record index (with the bits the encoder
// derives from it): the bytes that differ between writing two opposite values.
void addFieldMask(std::vector<std::uint8_t>& mask, const cmcEeprom& image, const clFieldRow& row, int kind,
                  int index, std::uint32_t a, std::uint32_t b)
{
    // Each value is written into a copy of the image of its own, so the test's working image is
    // never touched.
    cmcEeprom first;
    first.CopyFrom(image);
    cmcEeprom second;
    second.CopyFrom(image);
    datCh x(first);
    x.decode(kind, index);
    datCh y(second);
    y.decode(kind, index);
    // A text field is filled with 64 copies of one character, so that every character position the
    // field holds gets written.
    if (row.codec == clFieldCodec::Text) {
        x.SetText(row.field, std::string(64, static_cast<char>(a)));
        y.SetText(row.field, std::string(64, static_cast<char>(b)));
    } else {
        clWriteField(x, row, a);
        clWriteField(y, row, b);
    }
    x.encode(kind, index);
    y.encode(kind, index);
    // XOR of the two encoded copies leaves exactly the bits that differ between the two values,
    // including any bits the encoder derives from the field. OR-ing them keeps the bits found by
    // earlier calls.
    for (std::size_t i = 0; i < mask.size(); ++i)
        mask[i] |= static_cast<std::uint8_t>(first.Bytes()[i] ^ second.Bytes()[i]);
}

std::vector<std::uint8_t> fieldMask(const cmcEeprom& image, const clFieldRow& row, int kind, int index)
{
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(image.GetSize()), 0);
    // All ones against all zeros flips every bit a numeric field can hold. For text, the cast
    // turns 0xFFFFFFFF into the character with all bits set.
    addFieldMask(mask, image, row, kind, index, 0xFFFFFFFFu, 0);
    // For text, a second pair of printable characters adds any bits the text encoding changes for
    // characters like these.
    if (row.codec == clFieldCodec::Text)
        addFieldMask(mask, image, row, kind, index, ' ', 'A');
    return mask;
}

class RecordLogicRoundTripTest : public RecordLogicTest {
public:
    // A record of the row's kind that is in use and to which the row applies.
    int prepare(const clFieldRow& row, int kind)
    {
        if (kind == datKindChannel) {
            AddChannels(1);
            SetChannelType(0, row.when == clWhen::Digital ? 3 : row.when == clWhen::Mixed ? 1 : 0);
            SetTrunkedBank(row.bank == clBankUse::Trunked);
        }
        if (kind == datKindRepeater)
            AddRepeaters(1);
        // The checked record is the lowest index of its kind. For kinds other than channels and
        // repeaters it is used as it is in the shipped image.
        return datKindOf(kind).lowest;
    }

    std::vector<int> valuesOf(const clFieldRow& row)
    {
        switch (row.codec) {
        case clFieldCodec::Choice:
        case clFieldCodec::MarkedChoice:
        case clFieldCodec::TypedChoice: {
            // Choices walk every value the row's selection list offers under the row's flex.
            std::vector<int> values;
            for (const cmcFCacheItem& item : SelectionLabels().Build(row.list, flexOf(row)).byValue)
                values.push_back(item.value);
            return values;
        }
        case clFieldCodec::Number:
        case clFieldCodec::PaddedNumber:
        case clFieldCodec::HexNumber:
            // Numbers are checked at the top, the bottom and the midpoint. For example, lo 0 and
            // hi 255 give 255, 0 and 127.
            return {row.hi, row.lo, (row.lo + row.hi) / 2};
        case clFieldCodec::FlagString: {
            // A flag string spans hi - lo + 1 bits. With lo 0 and hi 3, all is 15, and the
            // alternating pattern is 0x5555 & 15 = 5.
            const int all = (1 << (row.hi - row.lo + 1)) - 1;
            return {all, 0, 0x5555 & all};
        }
        case clFieldCodec::Text:
            // Text needs one pass only, because set always types the same string and ignores the
            // value.
            return {0};
        case clFieldCodec::Show:
            // A display-only row yields no values, so nothing is set or checked for it.
            return {};
        }
        return {};
    }

    // Sets value through the cell; returns the text the setting run showed.
    std::string set(const clFieldRow& row, ctCategory category, int arg, int value, std::string& expected)
    {
        FakeCell cell(category, row.logic, arg);
        switch (row.codec) {
        case clFieldCodec::Choice:
        case clFieldCodec::MarkedChoice:
        case clFieldCodec::TypedChoice:
            cell.Choice(static_cast<clLogic>(flexOf(row)), value);
            expected = SelectionLabels().GetLabel(row.list, flexOf(row), value);
            break;
        case clFieldCodec::Number:
            // The typed and expected text add the row's display offset, while the stored value
            // stays the raw one.
            cell.Input(Format("%d", value + row.offset));
            expected = Format("%d", value + row.offset);
            break;
        case clFieldCodec::PaddedNumber:
            cell.Input(Format("%d", value));
            // The read-back is zero-padded to the row's digit count. For example, 42 with 4 digits
            // reads "0042".
            expected = Format("%0*d", row.digits, value);
            break;
        case clFieldCodec::HexNumber:
            // Hex is typed in upper case and read back zero-padded, so 0x1A with 4 digits reads
            // "001A".
            cell.Input(Format("%X", value));
            expected = Format("%0*X", row.digits, value);
            break;
        case clFieldCodec::FlagString:
            // A flag string is entered as a decimal number through the input of a Flex0 choice.
            cell.Choice(L::Flex0, 0, {}, Format("%d", value));
            break;
        case clFieldCodec::Text:
            cell.Input("AB12 x");
            expected = "AB12 x";
            break;
        case clFieldCodec::Show:
            break;
        }
        Run(cell);
        // A flag string has no expected text worked out ahead. The text the setting run shows
        // becomes the text the later draw must reproduce.
        if (row.codec == clFieldCodec::FlagString)
            expected = cell.capsule.output;
        return cell.capsule.output;
    }
};

TEST_F(RecordLogicRoundTripTest, EveryFieldRowSetsItsBitsOnlyAndReadsBack)
{
    // The rows of the channel table and of the record table are checked together.
    std::vector<const clFieldRow*> rows;
    for (const auto part : {clChannelFieldRows(), clRecordFieldRows()})
        for (const clFieldRow& row : part)
            rows.push_back(&row);
    // These lower bounds make sure the tables were not found empty or nearly so, in which case the
    // loops would check nothing.
    ASSERT_GT(rows.size(), 100u);
    int checked = 0;
    for (const clFieldRow* row : rows) {
        const std::string name(clLogicName(clIndex(row->logic)));
        SCOPED_TRACE(name);
        const int kind = datFieldOf(row->field).kind;
        const auto category = static_cast<ctCategory>(categoryOfKind(kind));
        const int index = prepare(*row, kind);
        // The mask is taken once per row, from the image as prepare left it.
        const std::vector<std::uint8_t> mask = fieldMask(Image(), *row, kind, index);
        for (const int value : valuesOf(*row)) {
            SCOPED_TRACE(value);
            cmcEeprom expectedImage;
            expectedImage.CopyFrom(Image());
            const std::vector<std::uint8_t> before = Bytes();
            datCh expectedRecord(expectedImage);
            expectedRecord.decode(kind, index);
            // The expected image gets the same change applied through the codec. A value already
            // stored is not rewritten, so the dispatcher must then leave the record unchanged.
            if (row->codec == clFieldCodec::Text)
                expectedRecord.SetText(row->field, "AB12 x");
            else if (clReadField(expectedRecord, *row) != static_cast<std::uint32_t>(value))
                clWriteField(expectedRecord, *row, static_cast<std::uint32_t>(value));
            expectedRecord.encode(kind, index);

            std::string expectedText;
            const std::string shown = set(*row, category, index, value, expectedText);
            EXPECT_EQ(shown, expectedText);
            if (row->codec != clFieldCodec::Text) {
                // The field must read back the raw value, with no display offset or padding added.
                EXPECT_EQ(clReadField(Record(kind, index), *row), static_cast<std::uint32_t>(value));
            }
            const std::vector<std::uint8_t> after = Bytes();
            // The dispatcher's image must equal the codec-built one byte for byte, including every
            // bit the encoder derives.
            EXPECT_EQ(FirstDifference(
                          after, {expectedImage.Bytes(), expectedImage.Bytes() + expectedImage.GetSize()}),
                      -1);
            // Any bit that changed outside the row's own mask is reported with its address in hex.
            for (std::size_t i = 0; i < after.size(); ++i)
                if (((before[i] ^ after[i]) & ~mask[i]) != 0)
                    ADD_FAILURE() << "a bit outside the field changed at " << Format("0x%05zX", i);
            // A fresh draw, not the text of the setting run, must show the expected text.
            EXPECT_EQ(Draw(category, row->logic, index), expectedText);
            ++checked;
        }
    }
    EXPECT_GT(checked, 400);
    // None of the checked values may raise a message box.
    EXPECT_TRUE(boxes.Boxes().empty());
}

// --- the logics with handlers of their own ---

struct SpecialCase {
    const char* name;
    ctCategory category;
    clLogic logic;
    int arg;
    // The record kind is given per case, because some cells, such as the bank type and the area
    // bit, change records of another kind than the sheet they sit on.
    int kind; // the record that changes
    int index;
    // prepare brings the image into a state where the cell applies, before the expected image is
    // copied.
    std::function<void(RecordLogicTest&)> prepare;
    std::function<void(FakeCell&)> event;
    // The expected change is applied to a decoded copy of the prepared record and then encoded
    // into the expected image.
    std::function<void(datCh&)> expect; // the change, applied to the record as it was
    // An empty text is left for cases whose read-back only needs to match what the setting run
    // showed.
    std::string text;                   // read back; empty: the text the setting run showed
};

// Makes slot 0 a programmed type 3 channel, on which the digital-only cells apply.
void digital(RecordLogicTest& t)
{
    t.AddChannels(1);
    t.SetChannelType(0, 3);
}

std::vector<SpecialCase> specialCases()
{
    const auto channel = [](RecordLogicTest& t) { t.AddChannels(1); };
    const auto repeater = [](RecordLogicTest& t) { t.AddRepeaters(1); };
    const auto none = [](RecordLogicTest&) {};
    // Builds an event that types the given text into the cell.
    const auto type = [](std::string s) { return [s](FakeCell& c) { c.Input(s); }; };
    const auto choose = [](clLogic flex, int v, std::string input = {}) {
        return [flex, v, input](FakeCell& c) { c.Choice(flex, v, {}, input); };
    };
    // Sets scan list 0's scan mode and transmit mode, so that the scan list cells of a case apply.
    const auto scanMode = [](int mode, int txMode) {
        return [mode, txMode](RecordLogicTest& t) {
            datCh s = t.Record(datKindScanList, 0);
            s.Set(F::ScanMode, static_cast<std::uint32_t>(mode));
            s.Set(F::ScanTxMode, static_cast<std::uint32_t>(txMode));
            s.encode(datKindScanList, 0);
        };
    };
    using C = ctCategory;
    constexpr int Ch = datKindChannel;
    // Each case pairs one cell event with the record change it must cause and nothing else.
    std::vector<SpecialCase> cases{
        {"FreqR", C::CT_Mch, L::CL_Mch_FreqR, 0, Ch, 0, channel, type("146.52"),
         [](datCh& r) {
             r.Set(F::ChRxFreq, 146'520'000);
             r.Set(F::ChTxFreq, 146'520'000);
         },
         "146.520000"},
        {"FreqT", C::CT_Mch, L::CL_Mch_FreqT, 0, Ch, 0, channel, type("147.5"),
         [](datCh& r) { r.Set(F::ChTxFreq, 147'500'000); }, "147.500000"},
        {"CTone_R", C::CT_Mch, L::CL_Mch_CTone_R, 0, Ch, 0, channel, type("67"),
         [](datCh& r) {
             // Only the on flag is set in the expected tone, with every other member left as a
             // default-constructed datTone has it.
             datTone t;
             t.on = true;
             r.SetTone(F::ChRxTone, t);
             r.SetTone(F::ChTxTone, t);
         },
         "67.0"},
        {"CTone_T", C::CT_Mch, L::CL_Mch_CTone_T, 0, Ch, 0, channel, type("023N"),
         [](datCh& r) {
             datTone t;
             t.on = true;
             t.dtcs = true;
             // 023 is octal in C++, and the cell is typed and read back with the same digits plus
             // the N suffix.
             t.dtcsCode = 023;
             r.SetTone(F::ChTxTone, t);
         },
         "023N"},
        {"Atr", C::CT_Mch, L::CL_Mch_Atr, 0, Ch, 0, channel, choose(L::Flex0, 1),
         [](datCh& r) { r.status |= datStPrioA; }, "A"},
        {"OperationMode", C::CT_Mch, L::CL_Mch_OperationMode, 0, Ch, 0, channel, choose(L::FlexMark, 2),
         [](datCh& r) { r.Set(F::ChOperationMode, 2); }, "Simplex"},
        {"Lockout", C::CT_Mch, L::CL_Mch_Lockout, 0, Ch, 0, channel, choose(L::FlexMark, 8),
         [](datCh& r) { r.Set(F::ChLockout, 8); }, "Tone"},
        {"Lockout_Pmr", C::CT_Mch, L::CL_Mch_Lockout_Pmr, 0, Ch, 0, channel, choose(L::FlexMark, 16),
         [](datCh& r) { r.Set(F::ChLockout, 16); }, "Digital busy"},
        {"Lockout_Local", C::CT_Mch, L::CL_Mch_Lockout_Local, 0, Ch, 0, channel, choose(L::FlexMark, 4),
         [](datCh& r) { r.Set(F::ChExtOptions17, 4); }, "Carrier"},
        {"Scan", C::CT_Mch, L::CL_Mch_Scan, 0, Ch, 0, channel, choose(L::Flex0, 0, "32769"),
         [](datCh& r) { r.SetScanMembership(0x8001); }, ""},
        {"Scan_Vuda", C::CT_Mch, L::CL_Mch_Scan_Vuda, 0, Ch, 0, channel, choose(L::Flex0, 0, "2"),
         [](datCh& r) { r.SetScanMembership(2); }, ""},
        {"WNM", C::CT_Mch, L::CL_Mch_WNM, 0, Ch, 0, channel, choose(L::Flex0, 2),
         [](datCh& r) { r.Set(F::ChBandwidth, 2); }, "Middle (20 kHz)"},
        {"WNM_Pmr", C::CT_Mch, L::CL_Mch_WNM_Pmr, 0, Ch, 0, channel, choose(L::Flex0, 3),
         [](datCh& r) { r.Set(F::ChBandwidth, 3); }, "Very narrow (6.25 kHz)"},
        {"Unit_Hex", C::CT_Mch, L::CL_Mch_Unit_Hex, 0, Ch, 0, digital, type("ABCD"),
         [](datCh& r) { r.Set(F::ChSetting27, 0xABCD); }, "ABCD"},
        {"Unit_Dec", C::CT_Mch, L::CL_Mch_Unit_Dec, 0, Ch, 0, digital, type("4660"),
         [](datCh& r) { r.Set(F::ChSetting27, 4660); }, "4660"},
        {"OwnUnitId", C::CT_Mch, L::CL_Mch_VADOR_OwnUnitId, 0, Ch, 0, digital, type("100"),
         [](datCh& r) { r.Set(F::ChSetting27, 100); }, "100"},
        {"TalkgroupId", C::CT_Mch, L::CL_Mch_VADOR_TalkgroupId, 0, Ch, 0, digital, type("200"),
         [](datCh& r) { r.Set(F::ChSetting29, 200); }, "200"},
        {"Ind_List", C::CT_Mch, L::CL_Mch_Ind_List, 0, Ch, 0,
         [](RecordLogicTest& t) {
             // Entry 0 already exists, so the entry added with ID 77 becomes index 1. The cell
             // draws it counted from 1 as "2: 77".
             digital(t);
             t.AddListEntry(datKindIndividualId, 77);
         },
         choose(L::Flex_InvIDList_ChNo, 1), [](datCh& r) { r.Set(F::ChIndList, 1); }, "2: 77"},
        {"TG_List", C::CT_Mch, L::CL_Mch_TG_List, 0, Ch, 0,
         [](RecordLogicTest& t) {
             digital(t);
             t.AddListEntry(datKindTalkGroup, 300);
         },
         choose(L::Flex_TgIDList_ChNo, 1), [](datCh& r) { r.Set(F::ChTgList, 1); }, "2: 300"},
        {"CWID_Offset", C::CT_Mch, L::CL_Mch_CWID_Offset, 0, Ch, 0, channel, type("12.5"),
         [](datCh& r) { r.Set(F::ChExtSetting12, 12'500); }, ""},
        {"Grp_RxId", C::CT_Mch, L::CL_Grp_RxId, 0, Ch, 0,
         [](RecordLogicTest& t) {
             t.AddChannels(1);
             t.SetTrunkedBank(true);
         },
         type("42"), [](datCh& r) { r.Set(F::ChDigitalMarker, 42); }, "42"},
        {"Ind_Id_Dec", C::CT_DIG_Inv, L::CL_Digi_Ind_Id_Dec, 0, datKindIndividualId, 0, none, type("1234"),
         [](datCh& r) { r.Set(F::IndId, 1234); }, "1234"},
        {"Ind_Id_Hex", C::CT_DIG_Inv, L::CL_Digi_Ind_Id_Hex, 0, datKindIndividualId, 0, none, type("BEEF"),
         [](datCh& r) { r.Set(F::IndId, 0xBEEF); }, "BEEF"},
        {"Grp_Id_Dec", C::CT_DIG_Tg, L::CL_Digi_Grp_Id_Dec, 0, datKindTalkGroup, 0, none, type("65519"),
         [](datCh& r) { r.Set(F::TgId, 65519); }, "65519"},
        {"Grp_Id_Hex", C::CT_DIG_Tg, L::CL_Digi_Grp_Id_Hex, 0, datKindTalkGroup, 0, none, type("12"),
         [](datCh& r) { r.Set(F::TgId, 0x12); }, "0012"},
        {"NacCh_RxNac", C::CT_DIG_NacCh, L::CL_Digi_NacCh_RxNac, 3, datKindNacChannel, 3, none, type("2A"),
         [](datCh& r) {
             // As with frequencies, setting the receive NAC also sets the transmit NAC to match.
             r.Set(F::NacRx, 0x2A);
             r.Set(F::NacTx, 0x2A);
         },
         "2A"},
        {"NacCh_TxNac", C::CT_DIG_NacCh, L::CL_Digi_NacCh_TxNac, 3, datKindNacChannel, 3, none, type("3F"),
         [](datCh& r) { r.Set(F::NacTx, 0x3F); }, "3F"},
        {"Rpt_FreqR", C::CT_Rpt, L::CL_Rpt_FreqR, 0, datKindRepeater, 0, repeater, type("451"),
         [](datCh& r) { r.Set(F::RptRxFreq, 451'000'000); }, "451.000000"},
        {"Rpt_FreqT", C::CT_Rpt, L::CL_Rpt_FreqT, 0, datKindRepeater, 0, repeater, type("456"),
         [](datCh& r) { r.Set(F::RptTxFreq, 456'000'000); }, "456.000000"},
        {"Rpt_Atr", C::CT_Rpt, L::CL_Rpt_Atr, 0, datKindRepeater, 0, repeater, choose(L::Flex0, 1),
         [](datCh& r) { r.status |= datStHome; }, "H"},
        {"Rpt_Text", C::CT_Rpt, L::CL_Rpt_Text, 0, datKindRepeater, 0, repeater, type("SITE 1"),
         [](datCh& r) { r.SetText(F::RptSiteText, "SITE 1"); }, "SITE 1"},
        {"ScanList_TalkBack", C::CT_Scan, L::CL_ScanList_TalkBack, 0, datKindScanList, 0, scanMode(1, 1),
         choose(L::Flex0, 1), [](datCh& r) { r.Set(F::ScanTalkBack, 1); }, "On"},
        {"ScanList_TX_Action", C::CT_Scan, L::CL_ScanList_TX_Action, 0, datKindScanList, 0, scanMode(1, 0),
         choose(L::Flex0, 1), [](datCh& r) { r.Set(F::ScanTxAction, 1); }, "Continue scan"},
        {"ScanList_Cancel_CH", C::CT_Scan, L::CL_ScanList_Cancel_CH, 0, datKindScanList, 0, scanMode(2, 0),
         choose(L::Flex0, 3), [](datCh& r) { r.Set(F::ScanCancelCh, 3); }, "Priority channel 2"},
        {"ScanList_DispText", C::CT_Scan, L::CL_ScanList_DispText, 0, datKindScanList, 0, scanMode(17, 0),
         choose(L::Flex0, 2), [](datCh& r) { r.Set(F::ScanDispText, 2); }, "Frequency"},
        {"ScanList_Prio1_CH", C::CT_Scan, L::CL_ScanList_Prio1_CH, 0, datKindScanList, 0, scanMode(2, 0),
         choose(L::Flex0, 1), [](datCh& r) { r.Set(F::ScanPrio1Mode, 1); }, "Selected channel"},
        {"ScanList_Prio2_CH", C::CT_Scan, L::CL_ScanList_Prio2_CH, 0, datKindScanList, 0, scanMode(2, 0),
         choose(L::Flex0, 1),
         [](datCh& r) {
             r.Set(F::ScanPrio2Mode, 1);
             r.Set(F::ScanPrio2InUse, 1);
         },
         "Selected channel"},
        {"ScanList_TX_CH", C::CT_Scan, L::CL_ScanList_TX_CH, 0, datKindScanList, 0, scanMode(1, 0),
         choose(L::Flex0, 1), [](datCh& r) { r.Set(F::ScanTxMode, 1); }, "Selected channel"},
        {"Dtmf_Code", C::CT_DTMF, L::CL_Dtmf_Code, 2, datKindDtmf, 2, none, type("123*#"),
         [](datCh& r) {
             // '*' and '#' are stored as digits 14 and 15. All 24 digit places are rewritten, with
             // zeros after the five entered, and the count is 5.
             const int d[] = {1, 2, 3, 14, 15};
             for (int i = 0; i < 24; ++i)
                 r.SetDigit(F::DtmfDigits, i, i < 5 ? d[i] : 0);
             r.Set(F::DtmfCount, 5);
         },
         "123*#"},
        {"Dtmf_Decode_Code", C::CT_DTMF_Rx, L::CL_Dtmf_Decode_Code, 1, datKindDtmfRx, 1, none, type("9A"),
         [](datCh& r) {
             // 'A' is stored as 10. The 16 places after the code are cleared and the count is 2.
             for (int i = 0; i < 16; ++i)
                 r.SetDigit(F::DrxDigits, i, i == 0 ? 9 : i == 1 ? 10 : 0);
             r.Set(F::DrxCount, 2);
         },
         "9A"},
        {"Msk_IdGroup_Adr", C::CT_MSK_IdGroup, L::CL_Msk_IdGroup_Adr, 1, datKindMskIdGroup, 1, none,
         type("100"), [](datCh& r) { r.Set(F::MskGrpAddress, 100); }, "0100"},
        {"Msk_CallList_Adr", C::CT_MSK_CallList, L::CL_Msk_CallList_Adr, 1, datKindMskCallList, 1, none,
         type("42"), [](datCh& r) { r.Set(F::MskCallAddress, 42); }, "0042"},
        {"CTone_RX", C::CT_CTone, L::CL_CTone_RX, 4, datKindToneEntry, 4, none, type("100.0"),
         [](datCh& r) {
             datTone t;
             t.on = true;
             // The expected tone is entry 12 of the tone table, which the cell draws as "100.0".
             // Like the channel tone, the receive tone is copied to transmit.
             t.toneIndex = 12;
             r.SetTone(F::ToneRx, t);
             r.SetTone(F::ToneTx, t);
         },
         "100.0"},
        {"CTone_TX", C::CT_CTone, L::CL_CTone_TX, 4, datKindToneEntry, 4, none, type("754i"),
         [](datCh& r) {
             datTone t;
             t.on = true;
             t.dtcs = true;
             t.inverted = true;
             // 0754 is octal, and 'i' sets the inverted flag.
             t.dtcsCode = 0754;
             r.SetTone(F::ToneTx, t);
         },
         "754i"},
        {"5TRx_RxCode", C::CT_RX_Code, L::CL_5TRx_RxCode, 1, datKindRxCode, 1, none, type("12345"),
         [](datCh& r) {
             // Code digits 1 to 5 fill the first places, and every place after the code holds 15.
             for (int i = 0; i < 16; ++i)
                 r.SetDigit(F::RxcCode, i, i < 5 ? i + 1 : 15);
         },
         "12345"},
        {"10TRx_RxCode", C::CT_RX_Code, L::CL_10TRx_RxCode, 2, datKindRxCode, 2, none, type("9876543210"),
         [](datCh& r) {
             const char* digits = "9876543210";
             for (int i = 0; i < 16; ++i)
                 r.SetDigit(F::RxcCode, i, i < 10 ? digits[i] - '0' : 15);
         },
         "9876543210"},
        {"5TTx_TxCode", C::CT_TX_Code, L::CL_5TTx_TxCode, 0, datKindTxCode, 0, none, type("7A1"),
         [](datCh& r) {
             for (int i = 0; i < 16; ++i)
                 r.SetDigit(F::TxcCode, i, i == 0 ? 7 : i == 1 ? 10 : i == 2 ? 1 : 15);
         },
         "7A1"},
        {"UTone_Dec_Low", C::CT_UserTone, L::CL_UTone_Dec_Low, 2, datKindUserTone, 2, none, type("900"),
         [](datCh& r) { r.Set(F::UtDecLow, 900); }, "900"},
        {"UTone_Dec_High", C::CT_UserTone, L::CL_UTone_Dec_High, 2, datKindUserTone, 2, none, type("1100"),
         [](datCh& r) { r.Set(F::UtDecHigh, 1100); }, "1100"},
        {"2T_RxFreq_1st", C::CT_2Tone_Code, L::CL_2T_RxFreq_1st, 1, datKindTwoTone, 1, none, type("1000"),
         [](datCh& r) {
             // The band around the typed edge is 20 Hz on either side of 1000 Hz.
             r.Set(F::TtEdge1, 1000);
             r.Set(F::TtLow1, 980);
             r.Set(F::TtHigh1, 1020);
         },
         "1000"},
        {"2T_RxFreq_2nd", C::CT_2Tone_Code, L::CL_2T_RxFreq_2nd, 1, datKindTwoTone, 1, none, type("2000"),
         [](datCh& r) {
             // For 2000 Hz the band is 40 Hz on either side, again 2% of the edge as for 1000 Hz.
             r.Set(F::TtEdge2, 2000);
             r.Set(F::TtLow2, 1960);
             r.Set(F::TtHigh2, 2040);
         },
         "2000"},
        {"2TTx_Freq_1st", C::CT_2ToneTX_Common, L::CL_2TTx_Freq_1st, 0, datKindTwoToneTx, 0, none,
         type("1234.5"), [](datCh& r) { r.Set(F::TtxFreq1, 12345); }, ""},
        {"2TTx_Freq_2nd", C::CT_2ToneTX_Common, L::CL_2TTx_Freq_2nd, 0, datKindTwoToneTx, 0, none,
         type("800"), [](datCh& r) { r.Set(F::TtxFreq2, 8000); }, ""},
        {"2T_1st_Period", C::CT_2ToneTX_Common, L::CL_2T_1st_Period, 0, datKindTwoToneTx, 0, none,
         type("0.5"), [](datCh& r) { r.Set(F::TtxPeriod1, 50); }, ""},
        {"2T_2nd_Period", C::CT_2ToneTX_Common, L::CL_2T_2nd_Period, 0, datKindTwoToneTx, 0, none,
         type("2.55"), [](datCh& r) { r.Set(F::TtxPeriod2, 255); }, ""},
        {"MultiTable_BlockNo", C::CT_MultiTable, L::CL_MultiTable_BlockNo, 3, datKindMultiTable, 0, none,
         type("7"), [](datCh& r) { r.Set(F::MtBlockNo, 7, 3); }, "7"},
        {"MultiTable_Type", C::CT_MultiTable, L::CL_MultiTable_Type, 3, datKindMultiTable, 0, none,
         choose(L::Flex0, 2), [](datCh& r) { r.Set(F::MtType, 2, 3); }, "DTCS"},
        {"MultiTable_Decode", C::CT_MultiTable, L::CL_MultiTable_Decode, 3, datKindMultiTable, 0,
         [](RecordLogicTest& t) {
             // The decode value is only checked after slot 3's type has been set to 1 in the
             // shipped image.
             datCh m = t.Record(datKindMultiTable, 0);
             m.Set(F::MtType, 1, 3);
             m.encode(datKindMultiTable, 0);
         },
         type("71.9"), [](datCh& r) { r.Set(F::MtDecode, 2, 3); }, "71.9"},
        {"MultiTable_Encode", C::CT_MultiTable, L::CL_MultiTable_Encode, 5, datKindMultiTable, 0,
         [](RecordLogicTest& t) {
             datCh m = t.Record(datKindMultiTable, 0);
             m.Set(F::MtType, 2, 5);
             m.encode(datKindMultiTable, 0);
         },
         type("025"), [](datCh& r) { r.Set(F::MtEncode, 025, 5); }, "025N"},
        {"BankText", C::CT_BankOp, L::CL_Mch_BankText, 0, datKindBank, 0, none, type("ZONE 1"),
         [](datCh& r) { r.SetText(F::BankName, "ZONE 1"); }, "ZONE 1"},
        {"Bank_SmarTrunk", C::CT_BankOp, L::CL_Bank_SmarTrunk, 0, datKindBank, 0, none, choose(L::Flex0, 1),
         [](datCh& r) { r.status |= datStBank1; }, "On"},
        {"Mch_SmarTrunk", C::CT_BankOp, L::CL_Mch_SmarTrunk, 0, datKindBank, 0, none, choose(L::Flex0, 1),
         [](datCh& r) { r.status |= datStBank1; }, "On"},
        {"Mch_LTR", C::CT_BankOp, L::CL_Mch_LTR, 0, datKindBank, 0, none, choose(L::Flex0, 1),
         [](datCh& r) { r.status |= datStBank2; }, "Trunked"},
        {"Rpt_AreaBit", C::CT_Rpt, L::CL_Rpt_AreaBit, 0, datKindRepeater, 0, repeater,
         [](FakeCell& c) { c.Key(cmcKey::Space); }, [](datCh& r) { r.Set(F::RptSiteArea, 1); },
         "Area bit: 1"},
        {"Mch_AreaBit", C::CT_Null, L::CL_Mch_AreaBit, 0, datKindRepeater, 0, none,
         [](FakeCell& c) { c.Key(cmcKey::Enter); }, [](datCh& r) { r.Set(F::RptSiteArea, 1); },
         "Area bit: 1"},
    };
    return cases;
}

TEST_F(RecordLogicRoundTripTest, EveryLogicWithItsOwnHandlerSetsItsFieldOnlyAndReadsBack)
{
    for (const SpecialCase& c : specialCases()) {
        SCOPED_TRACE(c.name);
        // Preparation runs before the expected image is copied, so the prepared state counts as
        // the unchanged part.
        c.prepare(*this);
        cmcEeprom expectedImage;
        expectedImage.CopyFrom(Image());
        datCh expected(expectedImage);
        expected.decode(c.kind, c.index);
        c.expect(expected);
        expected.encode(c.kind, c.index);

        FakeCell cell(c.category, c.logic, c.arg);
        c.event(cell);
        Run(cell);
        // The image must match the expected one, which differs only by the case's change, byte for
        // byte.
        EXPECT_EQ(FirstDifference(Bytes(),
                                  {expectedImage.Bytes(), expectedImage.Bytes() + expectedImage.GetSize()}),
                  -1);
        const std::string text = c.text.empty() ? cell.capsule.output : c.text;
        // An empty read-back would let the final draw match trivially, so it is refused.
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(Draw(c.category, c.logic, c.arg), text);
        // Every case starts from the shipped image again.
        bed.host.Document().New();
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(RecordLogicRoundTripTest, TheUserCharacterIsEditedAtTheGlyphSizeOfTheLcdFont)
{
    struct Case {
        int lcdFontSize;
        int height;
    };
    // LCD font size 1 edits 17 rows and size 2 edits 15, both 6 dots wide. The editor text holds
    // one character per dot.
    for (const Case c : {Case{1, 17}, Case{2, 15}}) {
        bed.host.Document().SetLcdFontSize(c.lcdFontSize);
        EXPECT_EQ(Press(ctCategory::CT_CEdit, L::CL_CEdit, 5, cmcKey::Enter), cmcRunResult::PopupOpened);
        const indDeskPopup& editor = bed.host.LastPopup();
        EXPECT_EQ(editor.kind, indDeskPopup::Kind::CharacterEditor);
        EXPECT_EQ(editor.width, 6) << c.lcdFontSize;
        EXPECT_EQ(editor.height, c.height) << c.lcdFontSize;
        EXPECT_EQ(editor.text.size(), static_cast<std::size_t>(6 * c.height)) << c.lcdFontSize;
    }

    // Drawn in the tall font: the top row, the dot at the bottom right, and every ink row of
    // column 2.
    bed.host.Document().SetLcdFontSize(1);
    std::string dots(6 * 17, '0');
    // The dots string is row-major with 6 dots per row, so dot (x, y) sits at y * 6 + x.
    for (int x = 0; x < 6; ++x)
        dots[static_cast<std::size_t>(x)] = '1';
    // The last character is dot (5, 16), the bottom right of the 17-row glyph.
    dots.back() = '1';
    for (int y = 2; y <= 13; ++y)
        dots[static_cast<std::size_t>(y * 6 + 2)] = '1';
    Choose(ctCategory::CT_CEdit, L::CL_CEdit, 5, L::Flex0, 0, dots);
    const std::string stored = Record(datKindUserChar, 5).Text(F::UcDots);
    ASSERT_EQ(stored.size(), 24u);
    for (int x = 0; x < 6; ++x) {
        // Each column takes three bytes from byte 6 on, with the lowest bit holding the top row
        // and 8 rows per byte. Column 2 carries rows 0 and 2 to 13, so its first byte is 0xFD,
        // with only row 1 clear, and its second byte is 0x3F for rows 8 to 13.
        const auto column = static_cast<std::size_t>(6 + 3 * x);
        EXPECT_EQ(static_cast<std::uint8_t>(stored[column]), x == 2 ? 0xFD : 0x01) << x;
        EXPECT_EQ(static_cast<std::uint8_t>(stored[column + 1]), x == 2 ? 0x3F : 0x00) << x;
        // Row 16 falls on bit 0 of a column's third byte, which is set only for column 5.
        EXPECT_EQ(static_cast<std::uint8_t>(stored[column + 2]), x == 5 ? 0x01 : 0x00) << x;
    }

    // Written with the short font, the bits below its 15 rows are cleared and the ink stays.
    indRecomputeSummaryFields(bed.host.Document().Working(), bed.host.Document().Default(), 2);
    const std::string after = Record(datKindUserChar, 5).Text(F::UcDots);
    const std::vector<std::uint8_t> bytes(after.begin(), after.end());
    const std::string shortFont = dots.substr(0, 6 * 15);
    EXPECT_EQ(cmcDotsText(bytes, 6, 15), shortFont);
    // Read at 17 rows, the glyph shows the 15 short-font rows followed by two empty rows of 6 dots
    // each: 12 zeros.
    EXPECT_EQ(cmcDotsText(bytes, 6, 17), shortFont + std::string(12, '0'));
}

} // namespace
