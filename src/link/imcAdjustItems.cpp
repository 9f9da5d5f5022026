/*
 * Maps adjustment item numbers to addresses in the memory image, turns the power search table's
 * reference readings into a target and tolerance, and fetches sweep bounds and set waits from the
 * overlay. The address lookup and the search table are plain calculations on the constants here.
 * The sweep functions read indOverlayInteger and pass the results through clamping, so callers get
 * usable ranges and non-negative waits.
 */
#include "link/imcAdjustItems.h"

#include "cells/indModelData.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int lowAreaStart = 0x0100;
constexpr int lowAreaItems = 128;
constexpr int searchAreaStart = 0x0240;
// 18 × 2 + 7 = 43, so the search area holds items 190 to 232 at 0x0240 to 0x026A; the range is
// contiguous, so items between one row's last column and the next row's first also get an address.
constexpr int searchAreaItems = imcAdjustSearchRowStride * (imcAdjustSearchRows - 1) + imcAdjustSearchColumns;

// Two reference readings of the power meter per row (high, low 2, low 1) and band.
struct Reference {
    std::uint8_t low;
    std::uint8_t high;
};
constexpr Reference references[imcAdjustSearchRows][imcAdjustSearchColumns] = {
    {{196, 204}, {196, 204}, {194, 202}, {194, 202}, {192, 200}, {190, 198}, {188, 196}},
    {{96, 104}, {96, 104}, {95, 103}, {95, 103}, {94, 102}, {93, 101}, {92, 100}},
    {{46, 52}, {46, 52}, {45, 51}, {45, 51}, {44, 50}, {44, 50}, {43, 49}},
};

} // namespace

const std::array<std::uint8_t, imcAdjustReadCount>& imcAdjustReadItems()
{
    static constexpr std::array<std::uint8_t, imcAdjustReadCount> items{0,  1,  2,  4,  6,  12, 32, 33,
                                                                        34, 37, 39, 40, 41, 43, 47, 48};
    return items;
}

std::optional<int> imcAdjustItemAddress(int item)
{
    if (item >= 0 && item < lowAreaItems)
        return lowAreaStart + item;
    if (item >= imcAdjustSearchFirstItem && item < imcAdjustSearchFirstItem + searchAreaItems)
        return searchAreaStart + item - imcAdjustSearchFirstItem;
    return std::nullopt;
}

std::optional<imcAdjustTarget> imcAdjustSearchTarget(int row, int column)
{
    if (row < 0 || row >= imcAdjustSearchRows || column < 0 || column >= imcAdjustSearchColumns)
        return std::nullopt;
    const Reference r = references[row][column];
    // Row 0, column 0: (196 + 204) / 2 = 200 and |204 − 196| / 2 = 4, so readings 196 to 204 meet
    // it; the absolute value keeps the tolerance positive whichever field is larger.
    return imcAdjustTarget{(r.low + r.high) / 2, std::abs(r.high - r.low) / 2};
}

imcSweepBounds imcClampSweepBounds(int min, int max, int step)
{
    // The step is kept at least 1 so a sweep always advances; min is not forced below max.
    return {std::clamp(min, 0, 255), std::clamp(max, 0, 255), std::clamp(step, 1, 255)};
}

std::optional<imcSweepBounds> imcAdjustSweepBounds(int item, bool allBands)
{
    if (allBands)
        return imcClampSweepBounds(indOverlayInteger("GI_Sys_Adjust_BPF_All_Min", 0, 0),
                                   indOverlayInteger("GI_Sys_Adjust_BPF_All_Max", 0, 255),
                                   indOverlayInteger("GI_Sys_Adjust_BPF_All_Step", 0, 1));
    if (item < imcAdjustFirstSweepItem || item > imcAdjustLastSweepItem)
        return std::nullopt;
    // Item 125, for example, reads entry 3 of each GI_Sys_Adjust_BPF_Ind_* list.
    const int entry = item - imcAdjustFirstSweepItem;
    return imcClampSweepBounds(indOverlayInteger("GI_Sys_Adjust_BPF_Ind_Min", entry, 0),
                               indOverlayInteger("GI_Sys_Adjust_BPF_Ind_Max", entry, 255),
                               indOverlayInteger("GI_Sys_Adjust_BPF_Ind_Step", entry, 1));
}

int imcAdjustSweepFirstWait()
{
    return std::max(0, indOverlayInteger("GI_Sys_Adjust_BPF_Set_First_Wait", 500));
}

int imcAdjustSweepWait()
{
    return std::max(0, indOverlayInteger("GI_Sys_Adjust_BPF_Set_Wait", 100));
}
