/*
 * Translates a row's value codec into a call to the matching cell editor, building that editor's
 * form from the row's parameters and the range offered now. clEditValue dispatches on the codec:
 * the int value goes in by reference, comes back as edited, and the return says whether it
 * changed. Text codecs ignore the int and move bytes through the place instead. Bit codecs
 * reinterpret the int as unsigned, and an empty padded-number range only draws the value.
 */
#include "cells/clValueEditors.h"

#include "base/cmcText.h"
#include "cells/clIdEntryCodec.h"
#include "cells/datTone.h"

#include <string>

namespace {

using V = datValueCodec;

// Runs a codec on a copy of the capsule without its event: the cell only shows its value.
template <class Draw> void showOnly(clRun& run, Draw draw)
{
    // The copy keeps any edit away from the real capsule: only its drawn text and colour are
    // copied back, and the codec's result is dropped.
    cmcCellCapsule view = run.capsule;
    view.eventSource = nullptr;
    view.op = cmcCellCapsule::OpKeyOrDraw;
    view.key = 0;
    view.input.clear();
    int result = 0;
    draw(cmcCodecContext{view, run.host, result});
    run.capsule.output = view.output;
    run.capsule.fontColour = view.fontColour;
    run.capsule.selStart = 0;
    run.capsule.selLength = static_cast<int>(view.output.size());
}

int power10(int a)
{
    // Multiplies by ten once per step, so a of 2 gives 100, and zero or a negative count gives 1.
    int p = 1;
    for (int i = 0; i < a; ++i)
        p *= 10;
    return p;
}

const char* listOf(const clValueEdit& e)
{
    return e.row.ListOf(static_cast<clLogic>(e.run.Cell().logic));
}

bool choice(const clValueEdit& e, V codec, int& value)
{
    // Only the marked and plain choices receive the place's foreign-source rule; the typed choice
    // is opened without one.
    const cmcCodecContext c = e.run.Codec();
    switch (codec) {
    case V::MarkedChoice:
        return editMarkedChoice(c, value, listOf(e), e.place.Foreign());
    case V::TypedChoice:
        return editTypedChoice(c, value, listOf(e));
    default:
        return editChoice(c, value, listOf(e), e.place.Foreign());
    }
}

bool number(const clValueEdit& e, int& value)
{
    const datBoundValue& row = e.row;
    return editNumber(
        e.run.Codec(), value,
        cmcNumberForm{e.range.lo, e.range.hi, row.offset, row.step, nullptr, row.clampFirst, false});
}

bool paddedNumber(const clValueEdit& e, int& value)
{
    const int digits = e.row.digits;
    // With lo above hi the value is drawn against the full 0 to 0xFFFF span, so the stored number
    // still shows, and false is returned.
    if (e.range.lo > e.range.hi) { // the other limit leaves no value: shown, not edited
        showOnly(e.run, [&](const cmcCodecContext& v) {
            editPaddedNumber(v, value, digits, 0, 0xFFFF, digits == 0);
        });
        return false;
    }
    return editPaddedNumber(e.run.Codec(), value, digits, e.range.lo, e.range.hi, digits == 0);
}

bool fixed(const clValueEdit& e, int& value)
{
    // The range is held in stored units while the form works in shown units: with 2 decimals and
    // lo 150, the unit is 100 and the lowest becomes 1.5.
    const double unit = power10(e.row.decimals);
    cmcFixedForm form;
    form.scale = e.row.decimals;
    form.decimals = e.row.shown;
    form.lowest = e.range.lo / unit;
    form.highest = e.range.hi / unit;
    form.step = e.row.step;
    return editFixed(e.run.Codec(), value, form);
}

bool seconds(const clValueEdit& e, int& value)
{
    cmcSecondsForm form;
    form.unitsPerSecond = e.row.unit;
    form.lowest = e.range.lo;
    form.highest = e.range.hi;
    form.zeroIsOff = e.row.zeroIsOff;
    return editSeconds(e.run.Codec(), value, form);
}

bool minSec(const clValueEdit& e, int& value)
{
    const int unit = static_cast<int>(e.row.unit);
    // The range is counted in units of the row, so with unit 10 and a range of 1 to 6 the editor
    // receives 10 to 60.
    return editMinSec(e.run.Codec(), value, unit, e.range.lo * unit, e.range.hi * unit, e.row.zeroIsOff);
}

// The text fields: the bytes edited as the codec takes them, padded with blanks (with NULs
// for the lower-case form) and written back when they changed.
bool text(const clValueEdit& e, V codec)
{
    const cmcCodecContext c = e.run.Codec();
    std::string bytes = e.place.ReadText();
    // The codec is held to the width already stored, so an edit can't grow the field past its
    // bytes.
    const int n = static_cast<int>(bytes.size());
    char pad = ' ';
    bool changed = false;
    if (codec == V::Text) {
        changed = editText(c, bytes, n);
    } else if (codec == V::AsciiLower) {
        pad = '\0';
        changed = editAscii(c, bytes, n, cmcAsciiForm::NulPaddedLowerCase);
    } else {
        changed =
            editAscii(c, bytes, n, codec == V::CwText ? cmcAsciiForm::CallSign : cmcAsciiForm::BlankPadded);
    }
    if (changed)
        e.place.WriteText(bytes, pad);
    return changed;
}

// Runs a codec that edits the value as unsigned bits (a nibble code, a flag string).
template <class Edit> bool asBits(int& value, Edit edit)
{
    auto bits = static_cast<std::uint32_t>(value);
    const bool changed = edit(bits);
    value = static_cast<int>(bits);
    return changed;
}

bool digits(const clValueEdit& e, V codec, int& value)
{
    return asBits(value, [&](std::uint32_t& code) {
        return editNibbleCode(e.run.Codec(), code, e.row.digits, codec == V::HexDigits);
    });
}

bool flagString(const clValueEdit& e, int& value)
{
    return asBits(value, [&](std::uint32_t& bits) {
        return editFlagString(e.run.Codec(), bits, e.row.lo, e.row.hi, e.row.digits);
    });
}

bool tone(const clValueEdit& e, int& value)
{
    // Only the low 16 bits are decoded. The encoder also receives the original raw word alongside
    // the edited tone.
    const auto raw = static_cast<std::uint16_t>(value);
    datTone t = datDecodeTone(raw);
    const bool changed = editTone(e.run.Codec(), t);
    value = datEncodeTone(raw, t);
    return changed;
}

} // namespace

bool clEditValue(const clValueEdit& e, datValueCodec codec, int& value)
{
    switch (codec) {
    case V::Choice:
    case V::MarkedChoice:
    case V::TypedChoice:
        return choice(e, codec, value);
    case V::Number:
        return number(e, value);
    case V::PaddedNumber:
        return paddedNumber(e, value);
    case V::HexNumber:
        return editHexNumber(e.run.Codec(), value, e.range.lo, e.range.hi, e.row.digits);
    case V::Fixed:
        return fixed(e, value);
    case V::Seconds:
        return seconds(e, value);
    case V::MinSec:
        return minSec(e, value);
    case V::Text:
    case V::Ascii:
    case V::AsciiLower:
    case V::CwText:
        return text(e, codec);
    case V::Digits:
    case V::HexDigits:
        return digits(e, codec, value);
    case V::FlagString:
        return flagString(e, value);
    case V::HexDigit:
        // The editor's flag is set only when the row's upper limit is exactly 15.
        return editHexDigit(e.run.Codec(), value, e.row.hi == 15);
    case V::Tone:
        return tone(e, value);
    case V::IdEntry:
        return clEditIdEntry(e.run, value);
    case V::Show:
        // This value is shown with the row's offset added and is never edited. For example, value
        // 4 with offset 1 shows 5.
        e.run.capsule.output = Format("%d", value + e.row.offset);
        return false;
    }
    // A codec that no case handles leaves the value unchanged and reports no change.
    return false;
}
