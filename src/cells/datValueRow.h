#pragma once
// A value bound to a place of the image, as one row of data: where the value lies, which
// value codec shows and edits it (with the list, range and unit the codec takes), and the
// rules around it (when it applies, when it is drawn grey, what a change repaints, what
// makes it suspicious). The settings map (datSettingsMap.h) and the record field rows
// (clFieldRow.h) are tables of these rows; one runner (clValueRow.h) runs every row.
//
// The row's base says how its address is found:
//   Image   the place is an image address; the cell's argument picks an element of an array
//           of such places (datSetArray).
//   Record  the place is a field of the record the cell's argument selects (datRecordLayout.h);
//           for a field of uninterpreted bytes, part 0's place is the byte within the field.
//
// A value is made of up to three parts, each `bytes` bytes from its place read as one
// big-endian number and bits lo..lo+width-1 of it: value = sum of part x weight, divided by
// `divisor`. Writing splits the value again (largest weight first) and replaces only each
// part's own bits, so values that share a byte stay independent. A record row has at most
// one part (its bits of the field's value); without a part it is the whole field.
//
// Each table names its codecs with an enumeration of its own (datSetCodec, clFieldCodec),
// a subset of datValueCodec whose enumerators carry the values of the full vocabulary.
#include "cells/clLogic.h"
#include "cells/cmcCellCapsule.h"
#include "cells/datRecordLayout.h"

#include <array>
#include <cstdint>

struct clRun;

// Every value codec a row can name.
enum class datValueCodec : std::uint8_t {
    Choice,       // editChoice on list
    MarkedChoice, // editMarkedChoice on list
    TypedChoice,  // editTypedChoice on list (a typed number picks the nearest label)
    Number,       // the clamping editNumber over lo..hi, step `step`, shown as stored + offset
    PaddedNumber, // the padded editNumber over lo..hi, `digits` wide (0: not padded); refuses
                  // a number outside the range
    HexNumber,    // editHexNumber over lo..hi with `digits` digits
    Fixed,        // editFixed: the value counts 10^-decimals of the unit, `shown` decimals
    Seconds,      // editSeconds: `unit` stored units per second
    MinSec,       // editMinSec: `unit` seconds per stored unit, lo..hi in stored units
    Text,         // editText on the bytes, blank padded
    Ascii,        // editAscii on `length` bytes, blank padded, non-printable bytes as blanks
    AsciiLower,   // editAscii on `length` bytes, NUL padded, letters lower-cased
    CwText,       // Ascii, then upper-cased and kept to the characters Morse code sends
    Digits,       // editNibbleCode with `digits` decimal digits
    HexDigits,    // editNibbleCode with `digits` hexadecimal digits
    FlagString,   // editFlagString over positions lo..hi, label style `digits`
    HexDigit,     // editHexDigit, 0..hi (hi 15 admits F)
    Tone,         // editTone on a two-byte tone field
    IdEntry,      // an entry of the individual-ID list (from 0), chosen in the model popup
    Show,         // the number as stored plus offset, not editable
};

// The value of a codec as an enumerator of a table's own codec enumeration.
constexpr std::uint8_t datCodecId(datValueCodec codec)
{
    return static_cast<std::uint8_t>(codec);
}

[[nodiscard]] constexpr bool datIsListCodec(datValueCodec c)
{
    return c == datValueCodec::Choice || c == datValueCodec::MarkedChoice || c == datValueCodec::TypedChoice;
}
[[nodiscard]] constexpr bool datIsTextCodec(datValueCodec c)
{
    return c == datValueCodec::Text || c == datValueCodec::Ascii || c == datValueCodec::AsciiLower ||
           c == datValueCodec::CwText;
}

enum class datRowBase : std::uint8_t {
    Image,  // an image address
    Record, // a field of the record the cell's argument selects
};

// How the cell's argument n moves an image place.
enum class datSetArray : std::uint8_t {
    None,    // the place itself
    Stride,  // place + stride x n: one element of an array of records
    MdcFlag, // place + 208 x (n div 16) + (n mod 16): the flag byte of entry n mod 16 of record
             // n div 16 (the last 16 bytes of each 208-byte MDC status or message record)
};

// When the cell is drawn grey (the value stays editable).
enum class datSetGrey : std::uint8_t {
    Never,
    BitClear,  // while bit `greyBit` of the byte at greyPlace is clear
    TextBlank, // while the greyBit bytes from greyPlace are all blanks or NULs
};

// What a channel must be for a channel field to apply to it (other kinds: Always).
enum class clWhen : std::uint8_t {
    Always,
    Analog,  // the channel has an analog part (its type is not digital only)
    Digital, // the channel has a digital part (its type is not analog)
    Mixed,   // mixed channels only (types 1 and 2)
};

// The bank type a channel field belongs to.
enum class clBankUse : std::uint8_t {
    Any,
    Conventional, // the bank's second flag is clear (frequencies, tones, lockout, ...)
    Trunked,      // the bank's second flag is set (the trunked-group fields)
};

struct datSetPart {
    int place = 0; // Image: address of the first byte (before the array step); Record: byte
    std::uint8_t bytes = 0;
    std::uint8_t lo = 0;
    std::uint8_t width = 0;
    int weight = 1;

    [[nodiscard]] constexpr std::uint32_t Mask() const
    {
        return width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1u);
    }
};

inline constexpr int datSetMaxParts = 3;

// A rule the value obeys beyond its codec: marks the cell (warning, error) from the value as
// edited and the rest of the record or image.
using datValueCheck = void (*)(clRun& run, int value);

// The row without its codec: the place, the codec's parameters and the rules.
struct datBoundValue {
    clLogic logic{};
    clLogic logic2 = clLogic::Count_; // a second logic sharing the row, Count_ for none
    const char* list = nullptr;
    const char* list2 = nullptr; // the list the second logic shows, when it differs
    // --- the place ---
    datRowBase base = datRowBase::Image;
    datField field{}; // Record: the field
    datSetArray array = datSetArray::None;
    int stride = 0;
    std::array<datSetPart, datSetMaxParts> parts{};
    int nParts = 0;
    int length = 0;        // text and digit fields: bytes from the place on
    bool isSigned = false; // the single part is two's complement
    int divisor = 1;       // value = parts / divisor; stored = value x divisor
    int zeroReadsAs = 0;   // a stored 0 reads as this value (0: no such rule)
    // A second copy of a one-part field that the save step folds back over this place: every
    // write goes to both, so an edit is not undone by the older copy at the next save.
    int mirrorPlace = 0;
    // --- the codec's parameters ---
    int lo = 0; // range of the value as the codec sees it
    int hi = 0;
    int step = 1;
    int offset = 0;   // Number, Show: shown = stored + offset
    int decimals = 0; // Fixed: the value counts 10^-decimals of the unit
    int shown = 0;    // Fixed: decimals shown
    int digits = 0;   // PaddedNumber, HexNumber, Digits, HexDigits; FlagString: label style
    double unit = 1;  // Seconds: stored units per second; MinSec: seconds per unit
    bool zeroIsOff = false;
    bool clampFirst = false; // Number: a stored value outside the range is clamped first
    // --- the rules ---
    clWhen when = clWhen::Always;    // Record: the channels it applies to
    clBankUse bank = clBankUse::Any; // Record: the banks it applies to
    datSetGrey grey = datSetGrey::Never;
    int greyPlace = 0;
    int greyBit = 0;             // BitClear: the bit; TextBlank: the number of bytes
    int loAbovePlace = 0;        // lo is at least the be16 at this place plus one (0: fixed lo)
    int hiBelowPlace = 0;        // hi is at most the be16 at this place minus one (0: fixed hi)
    bool hiBelowIdCount = false; // hi is at most the used count of the individual-ID list - 1
    int repaint = 0;             // result flags a change adds
    // A change the codec reports is written and repainted even when it keeps the value.
    bool commitSameValue = false;
    bool warnOutsideRange = false; // a ranged codec's value outside its range is a warning
    bool listErrorIsError = false; // a value no list item stands for is an error
    bool repaintAll = false;       // every run repaints every cell (others are drawn from this one)
    bool affectsOthers = false;    // a change repaints every cell
    datValueCheck check = nullptr;

    [[nodiscard]] constexpr bool Binds(clLogic l) const { return l == logic || l == logic2; }
    // The list the logic shows (the second logic may have its own).
    [[nodiscard]] constexpr const char* ListOf(clLogic l) const
    {
        return (l == logic2 && list2 != nullptr) ? list2 : list;
    }
};

// One row, its codec named in the table's own enumeration. Built with the constexpr helpers
// below, so a row reads like the map:
//   datSet(clLogic::CL_SetM_BeepOn, 0x107AE).Bit(7).Choice("GI_Sheet_Sel_Misc_OnOff")
//   clRow(clLogic::CL_Mch_Log, datField::ChExtOptions18).Bit(1).Choice("...")
template <class Codec> struct datValueRow : datBoundValue {
    Codec codec{};

    [[nodiscard]] constexpr datValueCodec Editor() const { return static_cast<datValueCodec>(codec); }
    [[nodiscard]] constexpr bool IsList() const { return datIsListCodec(Editor()); }
    [[nodiscard]] constexpr bool IsText() const { return datIsTextCodec(Editor()); }

    // --- builders: the place ---
    constexpr datValueRow And(clLogic second, const char* secondList = nullptr) const
    {
        return with(&datBoundValue::logic2, second).with(&datBoundValue::list2, secondList);
    }
    constexpr datValueRow Array(int n) const
    {
        return with(&datBoundValue::array, datSetArray::Stride).with(&datBoundValue::stride, n);
    }
    constexpr datValueRow MdcFlags() const { return with(&datBoundValue::array, datSetArray::MdcFlag); }
    // Another image address for the first part; on the record base, byte b of a field of
    // uninterpreted bytes.
    constexpr datValueRow At(int place) const
    {
        datValueRow d = *this;
        d.parts[0].place = place;
        return d;
    }
    constexpr datValueRow InByte(int b) const { return At(b); }
    // --- builders: the bits of the first part ---
    constexpr datValueRow Field(int nBytes, int firstBit, int nBits) const
    {
        datValueRow d = *this;
        d.parts[0].bytes = static_cast<std::uint8_t>(nBytes);
        d.parts[0].lo = static_cast<std::uint8_t>(firstBit);
        d.parts[0].width = static_cast<std::uint8_t>(nBits);
        d.nParts = 1;
        return d;
    }
    constexpr datValueRow Bit(int k) const { return Field(1, k, 1); }
    constexpr datValueRow Bits(int k, int l) const { return Field(1, k, l - k + 1); }
    constexpr datValueRow Byte() const { return Field(1, 0, 8); }
    constexpr datValueRow SignedByte() const { return Field(1, 0, 8).with(&datBoundValue::isSigned, true); }
    constexpr datValueRow Be16() const { return Field(2, 0, 16); }
    constexpr datValueRow Be32() const { return Field(4, 0, 32); }
    constexpr datValueRow SignedBe32() const { return Field(4, 0, 32).with(&datBoundValue::isSigned, true); }
    // n bytes of a text or digit field (digit fields are read as one number of n bytes).
    constexpr datValueRow Bytes(int n) const
    {
        return (n <= 4 ? Field(n, 0, 8 * n) : *this).with(&datBoundValue::length, n);
    }
    // --- builders: composition ---
    constexpr datValueRow Weight(int w) const
    {
        datValueRow d = *this;
        d.parts[0].weight = w;
        return d;
    }
    // A further part of the value: bits lo..lo+width-1 of the byte at place, times weight.
    constexpr datValueRow Plus(int place, int firstBit, int nBits, int weight) const
    {
        datValueRow d = *this;
        d.parts[static_cast<std::size_t>(d.nParts)] = {place, 1, static_cast<std::uint8_t>(firstBit),
                                                       static_cast<std::uint8_t>(nBits), weight};
        ++d.nParts;
        return d;
    }
    constexpr datValueRow Divisor(int n) const { return with(&datBoundValue::divisor, n); }
    constexpr datValueRow ZeroReadsAs(int v) const { return with(&datBoundValue::zeroReadsAs, v); }
    // --- builders: the codec ---
    constexpr datValueRow Choice(const char* l) const { return withList(Codec::Choice, l); }
    constexpr datValueRow Marked(const char* l) const { return withList(Codec::MarkedChoice, l); }
    constexpr datValueRow Typed(const char* l) const { return withList(Codec::TypedChoice, l); }
    constexpr datValueRow UserBit(int k) const
    {
        return At(0x10B3E + k / 8).Bit(7 - k % 8).Choice("GI_Sheet_Sel_UserSetEnable");
    }
    constexpr datValueRow Number(int l, int h, int s = 1) const
    {
        return withRange(Codec::Number, l, h).with(&datBoundValue::step, s);
    }
    // Number, Show: the cell shows the stored value plus n.
    constexpr datValueRow Offset(int n) const { return with(&datBoundValue::offset, n); }
    constexpr datValueRow Padded(int l, int h, int w) const
    {
        return withRange(Codec::PaddedNumber, l, h).with(&datBoundValue::digits, w);
    }
    constexpr datValueRow Hex(int l, int h, int n) const
    {
        return withRange(Codec::HexNumber, l, h).with(&datBoundValue::digits, n);
    }
    // fixed a/b lo..hi (lo, hi in shown units), step in stored units
    constexpr datValueRow Fixed(int a, int b, double l, double h, int s = 1) const
    {
        return withRange(Codec::Fixed, scaled(l, a), scaled(h, a))
            .with(&datBoundValue::decimals, a)
            .with(&datBoundValue::shown, b)
            .with(&datBoundValue::step, s);
    }
    constexpr datValueRow Seconds(double u, int l = 0, int h = 255) const
    {
        return withRange(Codec::Seconds, l, h).with(&datBoundValue::unit, u);
    }
    // min:sec over lo..hi seconds in units of c seconds
    constexpr datValueRow MinSec(int l, int h, int c) const
    {
        return withRange(Codec::MinSec, l / c, h / c).with(&datBoundValue::unit, static_cast<double>(c));
    }
    constexpr datValueRow Off() const { return with(&datBoundValue::zeroIsOff, true); }
    constexpr datValueRow ClampFirst() const { return with(&datBoundValue::clampFirst, true); }
    constexpr datValueRow Text() const { return withList(Codec::Text, nullptr); }
    constexpr datValueRow Ascii() const { return with(&datValueRow::codec, Codec::Ascii); }
    constexpr datValueRow AsciiLower() const { return with(&datValueRow::codec, Codec::AsciiLower); }
    constexpr datValueRow CwText() const { return with(&datValueRow::codec, Codec::CwText); }
    constexpr datValueRow Digits(int n) const
    {
        return with(&datValueRow::codec, Codec::Digits).with(&datBoundValue::digits, n);
    }
    constexpr datValueRow HexDigits(int n) const
    {
        return with(&datValueRow::codec, Codec::HexDigits).with(&datBoundValue::digits, n);
    }
    // The positions first..last, labelled in the codec's label style.
    constexpr datValueRow FlagString(int first, int last, int labelStyle = 2) const
    {
        return withRange(Codec::FlagString, first, last).with(&datBoundValue::digits, labelStyle);
    }
    constexpr datValueRow HexDigit(bool allowF = false) const
    {
        return withRange(Codec::HexDigit, 0, allowF ? 15 : 14);
    }
    constexpr datValueRow Tone() const { return with(&datValueRow::codec, Codec::Tone); }
    constexpr datValueRow IdEntry() const
    {
        return withRange(Codec::IdEntry, 0, 499).with(&datBoundValue::hiBelowIdCount, true);
    }
    constexpr datValueRow Show(int shownOffset = 0) const
    {
        return withList(Codec::Show, nullptr).with(&datBoundValue::offset, shownOffset);
    }
    // --- builders: applicability, grey condition, dependent ranges, repainting, checks ---
    constexpr datValueRow When(clWhen w) const { return with(&datBoundValue::when, w); }
    constexpr datValueRow Bank(clBankUse b) const { return with(&datBoundValue::bank, b); }
    constexpr datValueRow GreyUnless(int place, int bit) const
    {
        return greyWhile(datSetGrey::BitClear, place, bit);
    }
    constexpr datValueRow GreyWhileBlank(int place, int n) const
    {
        return greyWhile(datSetGrey::TextBlank, place, n);
    }
    constexpr datValueRow LoAbove(int place) const { return with(&datBoundValue::loAbovePlace, place); }
    constexpr datValueRow HiBelow(int place) const { return with(&datBoundValue::hiBelowPlace, place); }
    constexpr datValueRow AlsoAt(int place) const { return with(&datBoundValue::mirrorPlace, place); }
    constexpr datValueRow Repaint(int flags) const { return with(&datBoundValue::repaint, flags); }
    constexpr datValueRow RepaintAll() const { return with(&datBoundValue::repaintAll, true); }
    constexpr datValueRow AffectsOthers() const { return with(&datBoundValue::affectsOthers, true); }
    constexpr datValueRow CommitSameValue() const { return with(&datBoundValue::commitSameValue, true); }
    constexpr datValueRow Check(datValueCheck rule) const { return with(&datBoundValue::check, rule); }

private:
    // A copy with one member set: every builder is one of these.
    template <class Owner, class T, class V> constexpr datValueRow with(T Owner::*member, V v) const
    {
        datValueRow d = *this;
        d.*member = v;
        return d;
    }
    constexpr datValueRow withList(Codec c, const char* l) const
    {
        return with(&datValueRow::codec, c).with(&datBoundValue::list, l);
    }
    constexpr datValueRow withRange(Codec c, int l, int h) const
    {
        return with(&datValueRow::codec, c).with(&datBoundValue::lo, l).with(&datBoundValue::hi, h);
    }
    constexpr datValueRow greyWhile(datSetGrey g, int place, int n) const
    {
        return with(&datBoundValue::grey, g)
            .with(&datBoundValue::greyPlace, place)
            .with(&datBoundValue::greyBit, n);
    }
    static constexpr int scaled(double v, int a)
    {
        double p = 1;
        for (int i = 0; i < a; ++i)
            p *= 10;
        const double x = v * p;
        return static_cast<int>(x < 0 ? x - 0.5 : x + 0.5);
    }
};

// A row's start on an image address, and on a field of the cell's record. A setting writes
// every change the codec reports, repaints the cells of its logic (its other elements) and
// warns of a number outside its range; a record field
// writes only a new value and takes a value its list does not have for an error of the record
// (the warning and error check lists collect them).
template <class Codec>
[[nodiscard]] constexpr datValueRow<Codec> datImageRow(clLogic logic, int place, Codec codec)
{
    datValueRow<Codec> d;
    d.logic = logic;
    d.parts[0].place = place;
    d.codec = codec;
    d.commitSameValue = true;
    d.warnOutsideRange = true;
    d.repaint = cmcRepaint::SameLogic;
    return d;
}
template <class Codec>
[[nodiscard]] constexpr datValueRow<Codec> datRecordRow(clLogic logic, datField field, Codec codec)
{
    datValueRow<Codec> d;
    d.logic = logic;
    d.base = datRowBase::Record;
    d.field = field;
    d.codec = codec;
    d.listErrorIsError = true;
    return d;
}
