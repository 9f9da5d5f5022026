#pragma once
// Which adjustment items this model has and where their values live in the memory image.
//
// Items are numbered as the radio numbers them (0 to 255 travel in the store's low byte).
// Their values are kept in the calibration area of the radio memory, below the clone
// write's normal start (0x02A0), so an ordinary write never overwrites an alignment:
//
//   items   0 to 127   image address 0x0100 + item         (0x0100 to 0x017F)
//   items 190 to 243   image address 0x0240 + item - 190   (0x0240 to 0x0275)
//
// Other items have no place in the image. Of them the program uses:
//   - the 16 items read on entering and by the Update button (imcAdjustReadItems);
//   - the band-pass filter sweeps, items 122 to 127 (centre, low and high edge for the two
//     filter sections), whose bounds are GI_Sys_Adjust_BPF_Ind_* entries item - 122;
//   - the transmit power search table: rows 0 to 2 (high, low 2, low 1 power), columns 0
//     to 6 (bands 0 to 6), item 190 + 18 x row + column, each with two reference readings
//     whose middle is the target and whose half distance the tolerance.
#include <array>
#include <cstdint>
#include <optional>

inline constexpr int imcAdjustItemCount = 256;
inline constexpr int imcAdjustReadCount = 16;
[[nodiscard]] const std::array<std::uint8_t, imcAdjustReadCount>& imcAdjustReadItems();

inline constexpr int imcAdjustFirstSweepItem = 122;
inline constexpr int imcAdjustLastSweepItem = 127;

inline constexpr int imcAdjustSearchRows = 3;
inline constexpr int imcAdjustSearchColumns = 7;
inline constexpr int imcAdjustSearchFirstItem = 190;
inline constexpr int imcAdjustSearchRowStride = 18;

// The image address of an item's value; none for an item without a place.
[[nodiscard]] std::optional<int> imcAdjustItemAddress(int item);

// The item a search adjusts: 190 + 18 x row + column.
[[nodiscard]] constexpr int imcAdjustSearchItem(int row, int column)
{
    return imcAdjustSearchFirstItem + imcAdjustSearchRowStride * row + column;
}

// Target and tolerance of a search: the middle of the two reference readings, and half
// their distance; none for a row or column outside the table.
struct imcAdjustTarget {
    int target = 0;
    int tolerance = 0;
};
[[nodiscard]] std::optional<imcAdjustTarget> imcAdjustSearchTarget(int row, int column);

// Sweep bounds from the overlay: the all-bands entries (item 0 of GI_Sys_Adjust_BPF_All_*)
// or the item's own (entry item - 122 of GI_Sys_Adjust_BPF_Ind_*); each clamped to 0..255,
// the step at least 1. None for an item that is not a sweep item (without all-bands).
struct imcSweepBounds {
    int min = 0;
    int max = 255;
    int step = 1;
};
[[nodiscard]] imcSweepBounds imcClampSweepBounds(int min, int max, int step);
[[nodiscard]] std::optional<imcSweepBounds> imcAdjustSweepBounds(int item, bool allBands);
// The waits after a sweep value is set: the first time, and later (ms).
[[nodiscard]] int imcAdjustSweepFirstWait();
[[nodiscard]] int imcAdjustSweepWait();
