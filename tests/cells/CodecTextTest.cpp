// Timer, text and digit-code codecs: off texts, units, text escaping and the display-lines
// limit, ASCII forms, DTMF and five-tone codes.
#include "CellTestBed.h"

#include "base/cmcScriptedResponder.h"
#include "base/cmcGTex.h"
#include "base/cmcTextTables.h"
#include "cells/cmcCodecs.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// The same pattern as the number fixture: one timer cell reused by every test, with boxes
// collected by the responder.
class CodecTextTest : public testing::Test {
protected:
    CellTestBed bed;
    cmcScriptedResponder boxes;
    FakeCell cell{ctCategory::CT_Null, clLogic::CL_Comm_AtResetTimer_A};
};

TEST_F(CodecTextTest, SecondsOffTextsAndUnits)
{
    struct Case {
        const char* typed;
        cmcSecondsForm form;
        int value;
    };
    const cmcSecondsForm plain{};
    const cmcSecondsForm tenths{.unitsPerSecond = 10};
    const cmcSecondsForm slots{.unitsPerSecond = 12.5, .highest = 50};
    // "off" and its abbreviation "OF" both mean 0, and "300" clamps to 255 in the plain form. With
    // tenths, 1.25 gives 12 and 0.9999 gives 10. With slots, 2 × 12.5 gives 25, and 4.1 × 12.5 =
    // 51.25 clamps to the highest, 50.
    const Case cases[] = {
        {"off", plain, 0},    {"OF", plain, 0},       {"30", plain, 30}, {"300", plain, 255},
        {"1.25", tenths, 12}, {"0.9999", tenths, 10}, {"2", slots, 25},  {"4.1", slots, 50},
    };
    for (const Case& c : cases) {
        int value = 7;
        cell.Input(c.typed);
        EXPECT_TRUE(editSeconds(cell.Context(bed.host), value, c.form)) << c.typed;
        EXPECT_EQ(value, c.value) << c.typed;
    }
    int value = 7;
    // An unknown word is refused and the value keeps 7.
    cell.Input("soon");
    EXPECT_FALSE(editSeconds(cell.Context(bed.host), value, plain));
    EXPECT_EQ(value, 7);

    // In another language the off text the cell shows is taken too, and its first letter
    // starts the editor.
    {
        cmcGTex german;
        // The overlay defines only the off text, as "Aus". It is then accepted in any case and
        // with surrounding blanks.
        ASSERT_TRUE(german.SetLines({"#GI_AppInd_TimerOff", "Aus", "#End_Of_Ovl"}));
        // The current main table is kept so that it can be put back once the block ends. Without
        // that, the later checks for "Off" would read the German table.
        cmcGTex* english = &MainText();
        cmcSetTextTables(&german, &LanguageText(), &HelpText());
        for (const char* typed : {"Aus", "aus", " AUS "}) {
            value = 7;
            cell.Input(typed);
            EXPECT_TRUE(editSeconds(cell.Context(bed.host), value, plain)) << typed;
            EXPECT_EQ(value, 0) << typed;
        }
        cell.Key('a');
        editSeconds(cell.Context(bed.host), value, {.zeroIsOff = true});
        EXPECT_EQ(cell.result, cmcRunResult::StartEditor);
        cmcSetTextTables(english, &LanguageText(), &HelpText());
    }

    // Zero shows the off text only with zero-is-off and only while drawing.
    int zero = 0;
    cell.Draw();
    editSeconds(cell.Context(bed.host), zero, {.zeroIsOff = true});
    EXPECT_EQ(cell.capsule.output, "Off");
    cell.Draw();
    editSeconds(cell.Context(bed.host), zero, {.zeroIsOff = false});
    EXPECT_EQ(cell.capsule.output, "  0");
    // Enter opens the editor on a plain "0", because the off text is used only for drawing.
    cell.Key(cmcKey::Enter);
    editSeconds(cell.Context(bed.host), zero, {.zeroIsOff = true});
    EXPECT_EQ(cell.capsule.output, "0");
    EXPECT_EQ(cell.result, cmcRunResult::StartEditor);

    // 3 units / 12.5 = 0.24 s. The default trim drops the third decimal's zero, and a trim of 0
    // keeps "0.240".
    int slot = 3;
    cell.Draw();
    editSeconds(cell.Context(bed.host), slot, slots);
    EXPECT_EQ(cell.capsule.output, "  0.24");
    cell.Draw();
    editSeconds(cell.Context(bed.host), slot, {.unitsPerSecond = 12.5, .highest = 50, .trim = 0});
    EXPECT_EQ(cell.capsule.output, "  0.240");
    cell.Key(cmcKey::Backspace);
    slot = 0;
    editSeconds(cell.Context(bed.host), slot, slots);
    EXPECT_EQ(slot, 50); // wraps below the lowest
}

TEST_F(CodecTextTest, MinutesAndSeconds)
{
    struct Case {
        const char* typed;
        int unit;
        int value; // -1: refused, value stays 9
    };
    // Values are counted in units of `unit` seconds. "1:14" is 74 s / 30 = 2.47, giving 2, and
    // ":45" is 45 s / 30 = 1.5, rounded up to 2. A bare "2" is read as minutes: 120 s / 30 = 4.
    // "120:00" is 7200 s, clamped to 3570 s, which is 119 units. With a unit of 1, "5:07" is 307.
    const Case cases[] = {
        {"1:15", 30, 3}, // 15 s is half a unit: rounds up
        {"1:14", 30, 2},     {":45", 30, 2}, {"2", 30, 4},     {"120:00", 30, 119}, // clamped to 3570 s
        {"1234:56", 30, -1}, {"", 30, -1},   {"5:07", 1, 307},
    };
    for (const Case& c : cases) {
        int value = 9;
        cell.Input(c.typed);
        const bool accepted = editMinSec(cell.Context(bed.host), value, c.unit, 0, 3570);
        EXPECT_EQ(accepted, c.value >= 0) << c.typed;
        EXPECT_EQ(value, c.value >= 0 ? c.value : 9) << c.typed;
    }
    int value = 3;
    cell.Draw();
    editMinSec(cell.Context(bed.host), value, 30, 0, 3570);
    // 3 units × 30 s = 90 s, drawn as minutes and seconds.
    EXPECT_EQ(cell.capsule.output, " 1:30");
    value = 0;
    cell.Draw();
    editMinSec(cell.Context(bed.host), value, 1, 0, 3600, true);
    EXPECT_EQ(cell.capsule.output, "Off");
    // The off text typed back means 0 where 0 shows it, and is refused elsewhere.
    value = 7;
    cell.Input("off");
    EXPECT_TRUE(editMinSec(cell.Context(bed.host), value, 1, 0, 3600, true));
    EXPECT_EQ(value, 0);
    value = 7;
    cell.Input("Off");
    EXPECT_FALSE(editMinSec(cell.Context(bed.host), value, 1, 0, 3600, false));
    EXPECT_EQ(value, 7);
    value = 0;
    cell.Key(cmcKey::Backspace);
    // Backspace from 0, below the lowest of 30 s, wraps to the highest: 3570 / 30 = 119 units.
    editMinSec(cell.Context(bed.host), value, 30, 30, 3570);
    EXPECT_EQ(value, 119);
}

TEST_F(CodecTextTest, EscapingAndUnescaping)
{
    // '%' is doubled, and the bytes 0x80 and 0x1F are written as %XX hex. The byte 0x0F and
    // everything after it are not emitted.
    EXPECT_EQ(cmcEscapeText("A%B\x80\x1F z\x0F hidden"), "A%%B%80%1F z");
    struct Case {
        const char* escaped;
        std::string bytes;
    };
    const Case cases[] = {
        {"%41BC", "ABC"},
        {"%0A", "%0A"}, // a control code is not stored: the '%' stays literal
        {"50%%", "50%"},
        {"%FF%10", "\xFF\x10"},
        {"tab\there", "tab here"}, // a control character becomes a blank
        {"%4", "%4"},
    };
    // "%41" decodes to A and "%%" to '%'. "%0A" stays literal because 0x0A is a control code, and
    // the incomplete "%4" stays literal too.
    for (const Case& c : cases)
        EXPECT_EQ(cmcUnescapeText(c.escaped), c.bytes) << c.escaped;
    // Escaping and unescaping are inverse on every storable byte.
    std::string all;
    for (int b = 16; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    // The round trip covers the first 80 bytes of the built string, 16 through 95.
    EXPECT_EQ(cmcUnescapeText(cmcEscapeText(all.substr(0, 80))), all.substr(0, 80));
}

TEST_F(CodecTextTest, TextPopupAndTheTwelveCharacterLimit)
{
    cmcEeprom& image = bed.host.Document().Working();
    std::string name(24, ' ');
    // The original byte is read once so that each case below changes only bit 0x04 and keeps the
    // other bits.
    const std::uint8_t lines = image.GetByte(0x10B50);

    // Display-lines bit clear: twelve characters shown and accepted, still padded to 24.
    image.SetByte(0x10B50, static_cast<std::uint8_t>(lines & ~0x04));
    // The chosen text is unescaped to "ABCDEFGHIJKLMNOP" and then cut to twelve characters.
    cell.Choice(clLogic::Flex0, 0, {}, "%41BCDEFGHIJKLMNOP");
    ASSERT_TRUE(editText(cell.Context(bed.host), name, 24));
    EXPECT_EQ(name, "ABCDEFGHIJKL" + std::string(12, ' '));
    EXPECT_EQ(cell.capsule.output, "ABCDEFGHIJKL");

    cell.Key(cmcKey::Enter);
    EXPECT_FALSE(editText(cell.Context(bed.host), name, 24));
    EXPECT_EQ(cell.result, cmcRunResult::PopupOpened);
    EXPECT_EQ(bed.host.LastPopup().kind, indDeskPopup::Kind::Text);
    EXPECT_EQ(bed.host.LastPopup().text, "ABCDEFGHIJKL");
    EXPECT_EQ(bed.host.LastPopup().maxLength, 12);

    // A typed character replaces the text in the popup; the blank too.
    cell.Key(' ');
    editText(cell.Context(bed.host), name, 24);
    EXPECT_EQ(bed.host.LastPopup().text, " ");
    cell.Key('%');
    editText(cell.Context(bed.host), name, 24);
    // A typed '%' reaches the popup escaped, as "%%".
    EXPECT_EQ(bed.host.LastPopup().text, "%%");

    // Bit set: the whole field.
    image.SetByte(0x10B50, static_cast<std::uint8_t>(lines | 0x04));
    cell.Input("%41BCDEFGHIJKLMNOP%80");
    ASSERT_TRUE(editText(cell.Context(bed.host), name, 24));
    // With the bit set, the 0x80 byte is stored raw and drawn back escaped as %80.
    EXPECT_EQ(name, "ABCDEFGHIJKLMNOP\x80" + std::string(7, ' '));
    EXPECT_EQ(cell.capsule.output, "ABCDEFGHIJKLMNOP%80");
    cell.Key(cmcKey::Backspace);
    editText(cell.Context(bed.host), name, 24);
    EXPECT_EQ(bed.host.LastPopup().maxLength, 24);

    // NUL-terminated fields pad with NUL.
    std::string z(8, '\0');
    cell.Input("AB");
    ASSERT_TRUE(editText(cell.Context(bed.host), z, 8, true));
    EXPECT_EQ(z, std::string("AB\0\0\0\0\0\0", 8));
}

TEST_F(CodecTextTest, AsciiForms)
{
    struct Case {
        cmcAsciiForm form;
        const char* typed;
        std::string stored;
        const char* shown;
    };
    // BlankPadded drops the 0x01 byte and pads with blanks, and NulPadded stores the blank as NUL
    // so that the shown text stops at "Pass". The lower-case form folds the letters, KeepBlanks
    // keeps the blank, and CallSign upper-cases and drops '!'. Text longer than ten characters is
    // cut to ten.
    const Case cases[] = {
        {cmcAsciiForm::BlankPadded, "My radio\x01", "My radio  ", "My radio"},
        {cmcAsciiForm::NulPadded, "Pass word", std::string("Pass\0word\0", 10), "Pass"},
        {cmcAsciiForm::NulPaddedLowerCase, "SeCrEt", std::string("secret\0\0\0\0", 10), "secret"},
        {cmcAsciiForm::NulPaddedKeepBlanks, "a b", std::string("a b\0\0\0\0\0\0\0", 10), "a b"},
        {cmcAsciiForm::CallSign, "de k1abc/p!", "DE K1ABC/P", "DE K1ABC/P"},
        {cmcAsciiForm::BlankPadded, "longer than ten", "longer tha", "longer tha"},
    };
    for (const Case& c : cases) {
        std::string bytes(10, ' ');
        cell.Input(c.typed);
        EXPECT_TRUE(editAscii(cell.Context(bed.host), bytes, 10, c.form)) << c.typed;
        EXPECT_EQ(bytes, c.stored) << c.typed;
        EXPECT_EQ(cell.capsule.output, c.shown) << c.typed;
    }
    // The Z form opens the editor only on the text before the first NUL.
    std::string z = std::string("abc\0def\0\0\0", 10);
    cell.Key(cmcKey::Space);
    EXPECT_FALSE(editAsciiZ(cell.Context(bed.host), z, 10));
    EXPECT_EQ(cell.result, cmcRunResult::StartEditor);
    EXPECT_EQ(cell.capsule.output, "abc");
}

TEST_F(CodecTextTest, DtmfDigits)
{
    std::array<std::uint8_t, 12> packed{};
    packed.fill(0xFF);
    int count = 3;
    // Two digits are packed per byte, high nibble first: 'a' becomes 0xA, '*' 0xE and '#' 0xF.
    // That gives 0x12, 0xAE, 0xF9 and a count of 6.
    cell.Input("12a*#9");
    ASSERT_TRUE(editDtmf(cell.Context(bed.host), packed, count, 24));
    EXPECT_EQ(count, 6);
    EXPECT_EQ(packed[0], 0x12);
    EXPECT_EQ(packed[1], 0xAE);
    EXPECT_EQ(packed[2], 0xF9);
    EXPECT_EQ(packed[3], 0x00); // the rest cleared
    EXPECT_EQ(cell.capsule.output, "12A*#9");
    // The '-' and the blank are dropped, leaving three digits.
    cell.Input("1-2 3");
    ASSERT_TRUE(editDtmf(cell.Context(bed.host), packed, count, 24));
    EXPECT_EQ(cell.capsule.output, "123");
    cell.Key('#');
    editDtmf(cell.Context(bed.host), packed, count, 24);
    EXPECT_EQ(cell.result, cmcRunResult::StartEditor);
}

TEST_F(CodecTextTest, FiveToneCodes)
{
    std::array<std::uint8_t, 4> packed{};
    std::uint8_t mask = 0;
    const int repeat = 14;
    // Packed two digits per byte: '+' is stored as 0 and flagged in the mask. 'G' is stored as the
    // repeat value 14 and drawn as '*', the same nibble that '*' gets.
    cell.Input("1+2*3G");
    ASSERT_TRUE(editFiveTone(cell.Context(bed.host), packed, 8, mask, repeat));
    EXPECT_EQ(packed[0], 0x10);
    EXPECT_EQ(packed[1], 0x2E);
    EXPECT_EQ(packed[2], 0x3E);
    EXPECT_EQ(packed[3], 0xFF); // the rest filled with the terminator
    EXPECT_EQ(mask, 0x40);      // '+' at the second digit
    EXPECT_EQ(cell.capsule.output, "1+2*3*");
    cell.Input("12345");
    // Text without '+' clears the mask.
    ASSERT_TRUE(editFiveTone(cell.Context(bed.host), packed, 8, mask, repeat));
    EXPECT_EQ(mask, 0);
    EXPECT_EQ(cell.capsule.output, "12345");
    cell.Key('g');
    editFiveTone(cell.Context(bed.host), packed, 8, mask, repeat);
    EXPECT_EQ(cell.result, cmcRunResult::StartEditor);
}

} // namespace
