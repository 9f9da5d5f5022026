#pragma once
// What the model main object keeps for the adjustment mode. The operations of indAdjust
// fill it; the adjustment window and cells read it.
#include "link/imcAdjustItems.h"

#include <array>
#include <cstdint>

struct indAdjustState {
    static constexpr int UsualItemMode = 8;
    static constexpr int MeasurementItemMode = 5;
    // The adjustment marker: the read before entering runs, the radio is being put into
    // its adjustment state, or neither.
    enum Marker : int { Idle = 0, Reading = 14, Entering = 15 };

    int marker = Idle;
    // The adjustment password was accepted during this run of the program.
    bool passwordAccepted = false;
    // The values read by ReadAdjustItems, by item number.
    std::array<std::uint8_t, imcAdjustItemCount> items{};
    // How a sweep sets its value (see imcSweepPlan); 8 outside a measurement.
    int itemMode = UsualItemMode;
    int currentItem = 0;
    // A sweep takes the all-bands bounds instead of the item's own.
    bool allBands = false;
    // The last measurement captured by a set with an answer.
    std::uint8_t measurement = 0;

    // The six bytes of sweep results: the bounds in force and what was found.
    struct Sweep {
        std::uint8_t min = 0;
        std::uint8_t max = 0;
        std::uint8_t step = 0;
        std::uint8_t best = 0;
        std::uint8_t lastGood = 0;
        std::uint8_t bestMeasurement = 0;
    } sweep;

    // The search in progress or last made.
    int target = 0;
    int tolerance = 0;
    int searchResult = 0;
};
