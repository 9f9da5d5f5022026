/*
 * Unit tests for the clone protocol's frame helpers. They cover hex templates turned into bytes
 * and frames built from a direction, a command and a body. They also cover data records encoded as
 * hex text with a checksum and decoded back into a check result, the end frame text with its frame
 * count, and scripts split into line-settings and template segments. Each test feeds fixed inputs
 * and compares the produced bytes or text with literal expectations, so the helpers are checked
 * only through their outputs.
 */
#include "image/cmcBuff.h"
#include "link/cmcCloneFrames.h"

#include "base/cmcText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
using Bytes = std::vector<std::uint8_t>;

// Copies the buffer's bytes into a string so an encoded record can be compared with a string
// literal.
std::string Text(const cmcBuff& b)
{
    return {reinterpret_cast<const char*>(b.Data()), static_cast<std::size_t>(b.Size())};
}

// Lets tests decode a string. The decoder fills record, and the returned check tells whether the
// text kept the record rules.
cmcRecordCheck Decode(const std::string& text, cmcDataRecord& record)
{
    return cmcDecodeRecordText(reinterpret_cast<const std::uint8_t*>(text.data()),
                               static_cast<int>(text.size()), record);
}
} // namespace

TEST(HexTemplateTest, FormatsFirstThenTakesEveryHexDigitAsANibble)
{
    // Formatting happens before conversion: %04X turns 0x8826 into the digits 8826, which then
    // become the bytes 0x88, 0x26, giving ten bytes in all.
    EXPECT_EQ(cmcHexTemplateBytes(Format("FEFE EE EF E0 %04X %04X FD", 0x8826, 0x0000)),
              (Bytes{0xFE, 0xFE, 0xEE, 0xEF, 0xE0, 0x88, 0x26, 0x00, 0x00, 0xFD}));
    struct Case {
        const char* text;
        Bytes bytes;
    };
    const Case cases[] = {
        {"", {}},
        {"fe Fd", {0xFE, 0xFD}},              // either case, blanks ignored
        {"F-E;x1 2", {0xFE, 0x12}},           // every other character ignored, 'x' included
        {"ABC", {0xAB, 0xC0}},                // an odd last nibble gets a low nibble of 0
        {"(9600,N,8,1)", {0x96, 0x00, 0x81}}, // what a settings segment would be as a template
    };
    for (const Case& c : cases)
        EXPECT_EQ(cmcHexTemplateBytes(c.text), c.bytes) << c.text;
}

TEST(FrameBuilderTest, EveryDirectionAndCommandFramedByItsAddressesAndEnd)
{
    using Dir = cmcFrameDirection;
    const std::uint8_t record[] = {0x01, 0x02};
    const std::uint8_t info[] = {0x12, 0x34};
    struct Case {
        const char* name;
        cmcFrameBuilder frame;
        const char* wire; // as a hex template
    };
    // Each direction has its own address pair: frames to the radio carry EE EF and frames to the
    // program carry EF EE. The record body is ASCII text, so each character appears as its code,
    // for example 0x30 for '0'.
    const Case cases[] = {
        {"info request", cmcFrameBuilder(Dir::ToRadio, cmcCmdInfoRequest).Word(0x8826).Word(0x0001),
         "FEFE EEEF E0 8826 0001 FD"},
        {"read request", cmcFrameBuilder(Dir::ToRadio, cmcCmdRead).Word(0x8826).Word(0),
         "FEFE EEEF E2 8826 0000 FD"},
        {"write request", cmcFrameBuilder(Dir::ToRadio, cmcCmdWrite).Word(0xABCD).Word(0x00EF),
         "FEFE EEEF E3 ABCD 00EF FD"},
        {"data record", cmcFrameBuilder(Dir::ToRadio, cmcCmdData).Record(0x0010, record, 2),
         "FEFE EEEF E4 30303130 3032 30313032 4542 FD"},
        {"end frame", cmcFrameBuilder(Dir::ToRadio, cmcCmdEnd).Text("Zelk Inc.03"),
         "FEFE EEEF E5 5A656C6B20496E632E 3033 FD"},
        {"accessory item",
         cmcFrameBuilder(Dir::ToRadio, cmcCmdService).Word(0x8827).Word(0x0100).Byte(0xC0).AsciiHex(0),
         "FEFE EEEF E8 8827 0100 C0 3030 FD"},
        {"information answer",
         cmcFrameBuilder(Dir::ToProgram, cmcCmdInfoAnswer).Word(0x8826).Word(0).Raw(info, 2),
         "FEFE EFEE E1 8826 0000 1234 FD"},
        {"data from the radio", cmcFrameBuilder(Dir::ToProgram, cmcCmdData).Record(0xFF70, record, 1),
         "FEFE EFEE E4 46463730 3031 3031 3846 FD"},
        {"write done", cmcFrameBuilder(Dir::ToProgram, cmcCmdWriteDone).Byte(0x01), "FEFE EFEE E6 01 FD"},
        {"adjust answer",
         cmcFrameBuilder(Dir::ToProgram, cmcCmdService).Word(0x8826).Word(0).Byte(0x03).AsciiHex(0x3C),
         "FEFE EFEE E8 8826 0000 03 3343 FD"},
        {"empty body", cmcFrameBuilder(Dir::ToProgram, cmcCmdEnd), "FEFE EFEE E5 FD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes expected = cmcHexTemplateBytes(c.wire);
        // Wire gives the whole frame on its own; AppendTo is then checked to keep the two start
        // bytes already in the buffer.
        EXPECT_EQ(c.frame.Wire(), expected);
        // Appending keeps what was there (a preamble) and adds the whole frame after it.
        cmcBuff out;
        out.AppendFill(cmcFrameStart, 2);
        c.frame.AppendTo(out);
        Bytes withPreamble{cmcFrameStart, cmcFrameStart};
        withPreamble.insert(withPreamble.end(), expected.begin(), expected.end());
        EXPECT_EQ(Bytes(out.Data(), out.Data() + out.Size()), withPreamble);
    }
}

TEST(DataRecordTest, TextAndChecksumOfTheRecordThatEveryByteSumsToZero)
{
    const std::uint8_t data[] = {0x01, 0x02};
    cmcBuff text;
    cmcAppendRecordText(text, 0x0010, data, 2);
    // Worked checksum: 0x00 + 0x10 + 0x02 + 0x01 + 0x02 = 0x15, and 0x100 - 0x15 = 0xEB, so every
    // byte including the checksum sums to 0 modulo 256.
    EXPECT_EQ(Text(text), "0010020102EB");
    EXPECT_EQ(cmcRecordChecksum(0x0010, data, 2), 0xEB);

    cmcDataRecord record;
    ASSERT_EQ(Decode("0010020102EB", record), cmcRecordCheck::Ok);
    EXPECT_EQ(record.address, 0x0010);
    EXPECT_EQ(record.data, (Bytes{0x01, 0x02}));

    // Bytes that delimit frames travel as text; 16 of them round-trip.
    Bytes all(16, 0xFE);
    // A 0xFD among the 0xFE bytes, with the high address 0xFF70, must still decode back to the
    // same address and all 16 data bytes.
    all[3] = 0xFD;
    cmcBuff full;
    cmcAppendRecordText(full, 0xFF70, all.data(), 16);
    ASSERT_EQ(Decode(Text(full), record), cmcRecordCheck::Ok);
    EXPECT_EQ(record.address, 0xFF70);
    EXPECT_EQ(record.data, all);
}

TEST(DataRecordTest, RefusesRecordsThatBreakTheRules)
{
    struct Case {
        const char* text;
        cmcRecordCheck check;
    };
    // The Count case also fails the checksum (0x10 + 0x03 + 0x01 + 0x02 + 0xE9 = 0xFF), so the
    // count is checked before the sum. The accepted texts have 12 or 13 characters, showing the
    // length rule allows only an even number of data bytes.
    const Case cases[] = {
        {"0010020102eb", cmcRecordCheck::Character}, // lower case
        {"00100101EE", cmcRecordCheck::Length},      // odd number of data bytes: 10 characters
        {"0010020102EC", cmcRecordCheck::Checksum},  // the sum is not 0
        {"001003010203E7", cmcRecordCheck::Length},  // 14 characters
        {"0010030102E9", cmcRecordCheck::Count},     // says 3 bytes, carries 2
        {"0010020102EB5", cmcRecordCheck::Ok},       // one stray last character is ignored
        {"0010 20102EB", cmcRecordCheck::Character},
    };
    for (const Case& c : cases) {
        cmcDataRecord record;
        EXPECT_EQ(Decode(c.text, record), c.check) << c.text;
    }
}

TEST(EndFrameTest, NameAndFrameCountModulo256)
{
    // The count is printed as two hex digits of its low byte only, so 0x10A gives 0A. Passing
    // false leaves the count out entirely.
    EXPECT_EQ(cmcEndText(3, true), "Zelk Inc.03");
    EXPECT_EQ(cmcEndText(0x10A, true), "Zelk Inc.0A");
    EXPECT_EQ(cmcEndText(3, false), "Zelk Inc.");
    // The program's end frame as the radio gets it.
    cmcBuff frame;
    cmcAppendHexTemplate(frame, "FEFE EE EF E5");
    // The end text is appended as raw characters, not as a template, so the expected template
    // lists each character's code followed by the two count digits.
    cmcAppendEndText(frame, 3, true);
    EXPECT_EQ(cmcHexTemplateBytes("FEFE EE EF E5 5A 65 6C 6B 20 49 6E 63 2E 3033"),
              Bytes(frame.Data(), frame.Data() + frame.Size()));
}

TEST(ScriptSegmentTest, LineSettingsAndTemplatesTakenOneByOne)
{
    // Each call removes the segment it returns from script, so the loop ends once every segment is
    // taken. Blanks around templates stay in their text, as in " FD".
    std::string script = "(38400,N,8,1)FEFE EEEF E8 (9600,N,8,1) FD";
    std::vector<std::pair<bool, std::string>> taken;
    while (!script.empty()) {
        const cmcScriptSegment s = cmcTakeScriptSegment(script);
        taken.emplace_back(s.lineSettings, s.text);
    }
    const std::vector<std::pair<bool, std::string>> expected = {
        {true, "38400,N,8,1"}, {false, "FEFE EEEF E8 "}, {true, "9600,N,8,1"}, {false, " FD"}};
    EXPECT_EQ(taken, expected);

    // An unclosed settings segment takes the rest of the script.
    script = "(9600,N,8,1";
    // With no closing parenthesis, the segment still counts as line settings and the script is
    // left empty.
    const cmcScriptSegment open = cmcTakeScriptSegment(script);
    EXPECT_TRUE(open.lineSettings);
    EXPECT_EQ(open.text, "9600,N,8,1");
    EXPECT_TRUE(script.empty());
}
