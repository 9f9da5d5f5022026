#pragma once
// The settings map: every setting at a fixed place of the working image (cells of record kind
// 0), one value row each (datValueRow.h: the bits that hold its value, how the value is
// composed, and the value codec with its list, range and unit). The value-row runner
// (clValueRow.h) runs every row; the start-up self check, the default image and the
// round-trip tests walk the same rows. The functions below read and write the rows whose
// base is an image address.
#include "cells/clLogic.h"
#include "cells/datValueRow.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class cmcEeprom;

// The codecs a setting can name (datValueCodec says what each does).
enum class datSetCodec : std::uint8_t {
    Choice = datCodecId(datValueCodec::Choice),
    MarkedChoice = datCodecId(datValueCodec::MarkedChoice),
    TypedChoice = datCodecId(datValueCodec::TypedChoice),
    Number = datCodecId(datValueCodec::Number),
    PaddedNumber = datCodecId(datValueCodec::PaddedNumber),
    Fixed = datCodecId(datValueCodec::Fixed),
    Seconds = datCodecId(datValueCodec::Seconds),
    MinSec = datCodecId(datValueCodec::MinSec),
    Text = datCodecId(datValueCodec::Text),
    Ascii = datCodecId(datValueCodec::Ascii),
    AsciiLower = datCodecId(datValueCodec::AsciiLower),
    CwText = datCodecId(datValueCodec::CwText),
    Digits = datCodecId(datValueCodec::Digits),
    HexDigits = datCodecId(datValueCodec::HexDigits),
    FlagString = datCodecId(datValueCodec::FlagString),
    HexDigit = datCodecId(datValueCodec::HexDigit),
    Tone = datCodecId(datValueCodec::Tone),
    IdEntry = datCodecId(datValueCodec::IdEntry),
};

// One row of the map: a value at an image address (datValueRow.h has the builders).
using datSettingDef = datValueRow<datSetCodec>;

// A row's start: the logic and the place of its first byte.
[[nodiscard]] constexpr datSettingDef datSet(clLogic logic, int place)
{
    return datImageRow(logic, place, datSetCodec::Number);
}

// The map, in its order: the rows of the settings pages, then the kind-0 logics whose
// places the program chose.
[[nodiscard]] std::span<const datSettingDef> datSettingsMap();
// The row that binds a logic, or null.
[[nodiscard]] const datSettingDef* datFindSetting(int logic);
// The row of a logic the map must bind (a setting other code reads too); a definition
// error stops the program when the map lacks it.
[[nodiscard]] const datSettingDef& datSettingOf(clLogic logic);

// The number of elements the cell argument may select: 1 for a single place, 5 for the
// five-record MDC tables, 80 for the MDC flag bytes (5 records of 16 entries).
[[nodiscard]] int datSettingElements(const datBoundValue& row);
// The image address of part p for argument n.
[[nodiscard]] int datSettingPlace(const datBoundValue& row, int part, int n);
// The value of a composed setting as the codec sees it (texts: not a value, 0).
[[nodiscard]] std::int64_t datReadSetting(const cmcEeprom& image, const datBoundValue& row, int n);
// Writes a value back: each part's own bits, every other bit kept.
void datWriteSetting(cmcEeprom& image, const datBoundValue& row, int n, std::int64_t value);
// The range the codec offers now (the block-decode limits follow each other).
struct datSetRange {
    int lo = 0;
    int hi = 0;
};
[[nodiscard]] datSetRange datSettingRange(const cmcEeprom& image, const datBoundValue& row);
// Whether the cell is drawn grey now.
[[nodiscard]] bool datSettingGrey(const cmcEeprom& image, const datBoundValue& row);

// The bytes a setting occupies for argument n, each with the mask of its bits (text and
// digit fields: every bit of their bytes).
struct datSetByte {
    int address = 0;
    std::uint8_t mask = 0;
};
[[nodiscard]] std::vector<datSetByte> datSettingBytes(const datBoundValue& row, int n);

// Whether other cells are drawn from the row's bits (grey conditions, dependent ranges) or
// share them with another setting of the map: a change of it repaints every cell.
[[nodiscard]] bool datOthersDependOn(const datBoundValue& row);

// Problems of a map, one text each; empty when sound: a logic bound twice, fields of one
// row that overlap, a place outside the image or outside every table the memory map saves,
// a choice without a list, an empty range.
[[nodiscard]] std::vector<std::string> datSettingsMapProblems(std::span<const datSettingDef> rows);
// The start-up self check of the program's map: the first problem is a fatal stop.
void datSelfCheckSettingsMap();

// The family tables the map is joined from (datSettingsRows*.cpp), in map order.
std::span<const datSettingDef> datSettingRowsRadio();
std::span<const datSettingDef> datSettingRowsCommon();
std::span<const datSettingDef> datSettingRowsMaker();
