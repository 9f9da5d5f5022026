// The simulated radio in its adjustment state: it keeps an item table, answers reads of
// items and measurements, takes the sweep value and the three-frame store. Items that have
// a place in the memory image (imcAdjustItemAddress) live there, so a stored alignment
// shows in a read of the radio and in the simulator's saved file; the others start at 0x80.
//
// Reads of 2 and 6 capture the measurements of RadioSimAdjustModel instead of an item.
// The faults count answers as they count data frames: stall@N and drop@N stop after the
// Nth answer, bad-checksum@N sends the Nth with a character that is no hex digit.
#include "radiosim/RadioSim.h"

#include "image/cmcBuff.h"
#include "link/cmcCloneFrames.h"
#include "link/imcAdjustFrames.h"
#include "link/imcAdjustItems.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr std::uint8_t unsetItem = 0x80;
constexpr int plateauTop = 200;
constexpr int fallPerStep = 4;
} // namespace

void RadioSim::loadAdjustItems()
{
    for (int item = 0; item < static_cast<int>(adjustItems_.size()); ++item) {
        const std::optional<int> address = imcAdjustItemAddress(item);
        adjustItems_[static_cast<std::size_t>(item)] = address ? memory_.GetByte(*address) : unsetItem;
    }
}

int RadioSim::AdjustItem(int item) const
{
    if (item < 0 || item >= static_cast<int>(adjustItems_.size()))
        return -1;
    return adjustItems_[static_cast<std::size_t>(item)];
}

int RadioSim::adjustMeasurement(int which) const
{
    const RadioSimAdjustModel& m = config_.adjust;
    if (which == imcMeasureSweep) {
        const int distance = std::abs(adjustValue_ - m.peak) - m.plateau / 2;
        return distance <= 0 ? plateauTop : std::max(0, plateauTop - fallPerStep * distance);
    }
    const int value = adjustItems_[static_cast<std::size_t>(lastStoredItem_ & 0xFF)];
    return std::clamp(m.offset + value * m.gainPercent / 100, 0, 255);
}

void RadioSim::storeAdjustItem(int item, std::uint8_t value)
{
    adjustValue_ = value;
    if (item < 0 || item >= static_cast<int>(adjustItems_.size()))
        return; // no such item in this radio
    lastStoredItem_ = item;
    adjustItems_[static_cast<std::size_t>(item)] = value;
    ++adjustStores_;
    if (const std::optional<int> address = imcAdjustItemAddress(item)) {
        memory_.SetByte(*address, value);
        adjustUnsaved_ = true;
    }
}

void RadioSim::handleAdjust(std::uint8_t sub, const std::uint8_t* args, int count)
{
    // Every adjustment frame carries one argument byte as two hex digit characters.
    if (count != 2 || cmcUpperHexValue(args[0]) < 0 || cmcUpperHexValue(args[1]) < 0)
        return;
    const auto argument = static_cast<std::uint8_t>(cmcUpperHexValue(args[0]) << 4 | cmcUpperHexValue(args[1]));
    switch (sub) {
    case imcSubSelectChannel:
        adjustChannel_ = argument;
        break;
    case imcSubEnter:
        adjustEntered_ = argument == 1;
        break;
    case imcSubSweepSet:
    case imcSubSweepSetMode2:
        adjustValue_ = argument;
        break;
    case imcSubStoreHigh:
        storeHigh_ = argument;
        break;
    case imcSubStoreLow:
        storeLow_ = argument;
        break;
    case imcSubStoreValue:
        storeAdjustItem(storeHigh_ << 8 | storeLow_, argument);
        break;
    case imcSubRead: {
        const int value = argument == imcMeasureSweep || argument == imcMeasureSearch
                              ? adjustMeasurement(argument)
                              : adjustItems_[argument];
        ++adjustAnswers_;
        if (stopAfterFrames(adjustAnswers_))
            return;
        cmcBuff answer;
        imcAppendAdjustAnswer(answer, config_.modelWord1, config_.modelWord2, sub, static_cast<std::uint8_t>(value));
        std::vector<std::uint8_t> bytes(answer.Data(), answer.Data() + answer.Size());
        if (adjustAnswers_ == config_.faults.badChecksumRecord)
            bytes[bytes.size() - 2] = 'G';
        queue(bytes);
        break;
    }
    default:
        break; // the cells' direct settings (0x04, 0x05, 0xA0, 0xB1): taken, nothing to answer
    }
}
