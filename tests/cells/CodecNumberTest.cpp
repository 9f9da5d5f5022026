// The number codecs: clamping and padded decimal forms, stepping with wrap, hexadecimal,
// packed digits and fixed point.
#include "CellTestBed.h"

#include "base/cmcScriptedResponder.h"
#include "cells/cmcCodecs.h"

#include <gtest/gtest.h>

namespace {

// One fixture serves every test below. The bed supplies the host context and the responder
// collects the message boxes that refused input raises. The single cell is re-armed with Input,
// Key or Draw before each codec call, so each call sees only the last action set on it.
class CodecNumberTest : public testing::Test {
protected:
    CellTestBed bed;
    cmcScriptedResponder boxes;
    FakeCell cell{ctCategory::CT_Null, clLogic::CL_Comm_Tot_Timer};
};

// Worked cases: "12" clamps to 8 and "0" and "-3" clamp to 1 in the clamping form, while the
// padded form refuses them and keeps 5. "6.5" rounds up to 7 and "6.4" down to 6. "x" leaves 5 in
// both forms, and the blanks around "3" are ignored.
TEST_F(CodecNumberTest, ClampingFormStoresTheNearestBoundPaddedFormRefuses)
{
    struct Case {
        const char* typed;
        int clamped; // clamping form 1..8, from 5
        int padded;  // padded form 1..8 width 3, from 5
    };
    const Case cases[] = {
        {"7", 7, 7},   {"12", 8, 5},  {"0", 1, 5}, {"-3", 1, 5},
        {"6.5", 7, 7}, {"6.4", 6, 6}, {"x", 5, 5}, {"  3 ", 3, 3},
    };
    // Each text goes through both forms from the same start value of 5, so the two columns compare
    // how the forms answer the same input.
    for (const Case& c : cases) {
        int clamped = 5;
        cell.Input(c.typed);
        editNumber(cell.Context(bed.host), clamped, {.lowest = 1, .highest = 8});
        EXPECT_EQ(clamped, c.clamped) << c.typed;
        int padded = 5;
        cell.Input(c.typed);
        editPaddedNumber(cell.Context(bed.host), padded, 3, 1, 8);
        EXPECT_EQ(padded, c.padded) << c.typed;
    }
    // Refusals of the padded form say why; the clamping form only complains about "x".
    ASSERT_FALSE(boxes.Boxes().empty());
    // The first box comes from "12" in the padded form, whose range is written at the padded width
    // of 3, as 001 to 008.
    EXPECT_NE(boxes.Boxes()[0].text.find("outside the range 001 to 008"), std::string::npos);
}

// Width 4 pads 7 to "0007", and the trailing true drops the padding. An offset of 1 shows the
// stored 7 as 8, and fixedText replaces the number with "Auto".
TEST_F(CodecNumberTest, DisplayForms)
{
    int value = 7;
    cell.Draw();
    editPaddedNumber(cell.Context(bed.host), value, 4, 0, 4095);
    EXPECT_EQ(cell.capsule.output, "0007");
    cell.Draw();
    editPaddedNumber(cell.Context(bed.host), value, 4, 0, 4095, true);
    EXPECT_EQ(cell.capsule.output, "7");
    cell.Draw();
    editNumber(cell.Context(bed.host), value, {.lowest = 0, .highest = 9, .offset = 1});
    EXPECT_EQ(cell.capsule.output, "8");
    cell.Draw();
    editNumber(cell.Context(bed.host), value, {.lowest = 0, .highest = 9, .fixedText = "Auto"});
    EXPECT_EQ(cell.capsule.output, "Auto");

    // With clamp-before-display a stored value outside the range is brought in, as a change.
    int outside = 40;
    cell.Draw();
    // Drawing reports a change here because the stored 40 is rewritten to the highest bound, 15,
    // before it is shown.
    EXPECT_TRUE(editNumber(cell.Context(bed.host), outside,
                           {.lowest = 1, .highest = 15, .clampBeforeDisplay = true}));
    EXPECT_EQ(outside, 15);
    EXPECT_EQ(cell.capsule.output, "15");
}

// Space steps up and Backspace steps down. Without saturate they wrap from 8 to 1 and from 1 to 8;
// with saturate they stop at the bound. With step 5, 13 is rounded down to 10 before stepping to
// 15, and 100 wraps to 0.
TEST_F(CodecNumberTest, SteppingWrapsOrSaturates)
{
    struct Case {
        int from;
        int key;
        cmcNumberForm form;
        int to;
    };
    const Case cases[] = {
        {8, cmcKey::Space, {.lowest = 1, .highest = 8}, 1},
        {1, cmcKey::Backspace, {.lowest = 1, .highest = 8}, 8},
        {4, cmcKey::Space, {.lowest = 1, .highest = 8}, 5},
        {8, cmcKey::Space, {.lowest = 1, .highest = 8, .saturate = true}, 8},
        {1, cmcKey::Backspace, {.lowest = 1, .highest = 8, .saturate = true}, 1},
        {10, cmcKey::Space, {.lowest = 0, .highest = 100, .step = 5}, 15},
        {13, cmcKey::Space, {.lowest = 0, .highest = 100, .step = 5}, 15}, // rounded down to the step
        {100, cmcKey::Space, {.lowest = 0, .highest = 100, .step = 5}, 0},
    };
    for (const Case& c : cases) {
        int value = c.from;
        cell.Key(c.key);
        EXPECT_TRUE(editNumber(cell.Context(bed.host), value, c.form));
        EXPECT_EQ(value, c.to) << c.from << " key " << c.key;
    }
    // The padded form wraps the same way across 0..4095, in both directions.
    int padded = 4095;
    cell.Key(cmcKey::Space);
    editPaddedNumber(cell.Context(bed.host), padded, 4, 0, 4095);
    EXPECT_EQ(padded, 0);
    cell.Key(cmcKey::Backspace);
    editPaddedNumber(cell.Context(bed.host), padded, 4, 0, 4095);
    EXPECT_EQ(padded, 4095);
}

TEST_F(CodecNumberTest, TypedStepAndOffset)
{
    int value = 0;
    cell.Input("-100");
    ASSERT_TRUE(editNumber(cell.Context(bed.host), value, {.lowest = -128, .highest = 127}));
    EXPECT_EQ(value, -100);
    cell.Input("23");
    // With step 5 the typed 23 is stored as 25, a multiple of the step.
    ASSERT_TRUE(editNumber(cell.Context(bed.host), value, {.lowest = 0, .highest = 100, .step = 5}));
    EXPECT_EQ(value, 25);
    cell.Input("10");
    // The offset is taken back off typed input: typed 10 is stored as 9, which draws as 10 again.
    ASSERT_TRUE(editNumber(cell.Context(bed.host), value, {.lowest = 0, .highest = 100, .offset = 1}));
    EXPECT_EQ(value, 9);
    // '-' starts the editor only where negative numbers exist.
    cell.Key('-');
    editNumber(cell.Context(bed.host), value, {.lowest = -128, .highest = 127});
    EXPECT_EQ(cell.result, cmcRunResult::StartEditor);
    EXPECT_EQ(cell.capsule.output, "-");
    // With a lowest bound of 0 the same key opens no editor and the result stays Done.
    cell.Key('-');
    editNumber(cell.Context(bed.host), value, {.lowest = 0, .highest = 127});
    EXPECT_EQ(cell.result, cmcRunResult::Done);
}

// The value is drawn as four hex digits. Typed text is read without case and without surrounding
// blanks. "0" lies below the lowest bound of 1, so it is clamped to 1 and still counts as
// accepted. "12G4" is refused and leaves the value alone. Space opens the editor on the
// zero-padded "0001".
TEST_F(CodecNumberTest, HexadecimalForms)
{
    int id = 0x1234;
    cell.Draw();
    editHexNumber(cell.Context(bed.host), id, 1, 0xFFFF, 4);
    EXPECT_EQ(cell.capsule.output, "1234");
    cell.Input(" beef ");
    EXPECT_TRUE(editHexNumber(cell.Context(bed.host), id, 1, 0xFFFF, 4));
    EXPECT_EQ(id, 0xBEEF);
    cell.Input("0");
    EXPECT_TRUE(editHexNumber(cell.Context(bed.host), id, 1, 0xFFFF, 4));
    EXPECT_EQ(id, 1); // clamped
    cell.Input("12G4");
    EXPECT_FALSE(editHexNumber(cell.Context(bed.host), id, 1, 0xFFFF, 4));
    EXPECT_EQ(id, 1);
    cell.Key(cmcKey::Space); // acts as Enter
    editHexNumber(cell.Context(bed.host), id, 1, 0xFFFF, 4);
    EXPECT_EQ(cell.result, cmcRunResult::StartEditor);
    EXPECT_EQ(cell.capsule.output, "0001");

    // With false as the third argument, 'e' is taken as 14, but 'F' is refused both as typed text
    // and as a key. With true, 'F' is accepted, stored as 15 and shown as "F".
    int digit = 3;
    cell.Input("e");
    EXPECT_TRUE(editHexDigit(cell.Context(bed.host), digit, false));
    EXPECT_EQ(digit, 14);
    cell.Input("F");
    EXPECT_FALSE(editHexDigit(cell.Context(bed.host), digit, false));
    cell.Key('F');
    editHexDigit(cell.Context(bed.host), digit, false);
    EXPECT_EQ(cell.result, cmcRunResult::Done);
    cell.Input("F");
    EXPECT_TRUE(editHexDigit(cell.Context(bed.host), digit, true));
    EXPECT_EQ(digit, 15);
    EXPECT_EQ(cell.capsule.output, "F");
}

// Each digit fills one nibble, so "123456" becomes 0x123456. Short text is left-padded with zeros
// and long text is cut to the digit count. Non-digits such as '-' are dropped, and letters survive
// only with hex set: "a1f" without hex keeps only 1, giving 0x0001.
TEST_F(CodecNumberTest, NibbleCodes)
{
    struct Case {
        const char* typed;
        int digits;
        bool hex;
        std::uint32_t value;
        const char* shown;
    };
    const Case cases[] = {
        {"123456", 6, false, 0x123456, "123456"},  {"42", 6, false, 0x000042, "000042"}, // left-padded
        {"1234567", 6, false, 0x123456, "123456"}, // cut to the digit count
        {"12-34", 4, false, 0x1234, "1234"},       {"a1f", 4, true, 0x0A1F, "0A1F"},
        {"a1f", 4, false, 0x0001, "0001"}, // letters dropped without hexadecimal
    };
    for (const Case& c : cases) {
        std::uint32_t value = 0;
        cell.Input(c.typed);
        EXPECT_TRUE(editNibbleCode(cell.Context(bed.host), value, c.digits, c.hex)) << c.typed;
        EXPECT_EQ(value, c.value) << c.typed;
        EXPECT_EQ(cell.capsule.output, c.shown) << c.typed;
    }
}

TEST_F(CodecNumberTest, FixedPoint)
{
    struct Case {
        int value;
        cmcFixedForm form;
        const char* shown;
    };
    // The stored integer is the shown number times ten to the power of scale, so 255 with scale 2
    // is 2.55. The trim field drops that many trailing zeros: 500 at scale 3 is 0.500, which shows
    // as "0.5" with a trim of 2.
    const Case shownCases[] = {
        {255, {.scale = 2, .decimals = 2, .lowest = 0, .highest = 2.55}, "  2.55"},
        {5, {.scale = 2, .decimals = 2, .lowest = 0, .highest = 2.55}, "  0.05"},
        {60, {.scale = 0, .decimals = 3, .lowest = 0, .highest = 60, .trim = 3}, " 60"},
        {500, {.scale = 3, .decimals = 3, .lowest = 0.5, .highest = 10, .trim = 2}, "  0.5"},
        {99'975'000, {.scale = 6, .decimals = 4, .lowest = -99.975, .highest = 99.975}, " 99.9750"},
        {-25'000, {.scale = 6, .decimals = 4, .lowest = -99.975, .highest = 99.975}, " -0.0250"},
    };
    for (const Case& c : shownCases) {
        int value = c.value;
        cell.Draw();
        editFixed(cell.Context(bed.host), value, c.form);
        EXPECT_EQ(cell.capsule.output, c.shown) << c.value;
    }

    const cmcFixedForm tac{.scale = 2, .decimals = 2, .lowest = 0.01, .highest = 2.55};
    const cmcFixedForm ifShift{
        .scale = 6, .decimals = 4, .lowest = -99.975, .highest = 99.975, .step = 25000};
    struct Typed {
        const char* typed;
        const cmcFixedForm* form;
        int value;
    };
    // With tac, "1.234" gives 123 and "1.235" rounds up to 124. "9" clamps to 255 and "0" clamps
    // to the lowest, 1. With ifShift, -1.26 is -1'260'000, rounded down to the step multiple
    // -1'275'000. 12.3456 gives 12'345'600, which becomes 12'325'000.
    const Typed typedCases[] = {
        {"1.234", &tac, 123},
        {"1.235", &tac, 124},
        {"9", &tac, 255},
        {"0", &tac, 1},
        {"-1.26", &ifShift, -1'275'000}, // rounded down to a multiple of the step
        {"12.3456", &ifShift, 12'325'000},
    };
    for (const Typed& t : typedCases) {
        int value = 0;
        cell.Input(t.typed);
        EXPECT_TRUE(editFixed(cell.Context(bed.host), value, *t.form)) << t.typed;
        EXPECT_EQ(value, t.value) << t.typed;
    }

    // Stepping by the step with wrap; '.' opens the editor after the point.
    int value = 255;
    cell.Key(cmcKey::Space);
    EXPECT_TRUE(editFixed(cell.Context(bed.host), value, tac));
    EXPECT_EQ(value, 1);
    cell.Key('.');
    editFixed(cell.Context(bed.host), value, tac);
    EXPECT_EQ(cell.capsule.output, "0.01");
    EXPECT_EQ(cell.capsule.selStart, 2);
    cmcFixedForm noStep = tac;
    noStep.stepping = false;
    noStep.clearOnEnter = true;
    // With stepping off, Space acts as Enter, and clearOnEnter makes the editor open empty. The
    // call returns false because nothing is stored.
    cell.Key(cmcKey::Space);
    EXPECT_FALSE(editFixed(cell.Context(bed.host), value, noStep));
    EXPECT_EQ(cell.result, cmcRunResult::StartEditor);
    EXPECT_EQ(cell.capsule.output, "");
}

} // namespace
