/*
 * Runs adjustment operations on the model driver through the clone manager and carries their
 * results into indAdjustState and the document's images. Each start checks mayStart, sets the
 * model words, and hands man_.StartAdjust a lambda that starts the driver operation plus a
 * completion that reads the driver's Answers, Sweep or Search outcome before calling done with the
 * result code. A sweep or search completion, on success, starts a list store of the found value
 * from inside that completion. WriteItem puts a value into both the Working and LastRead images
 * when the item has an address, then refreshes.
 */
#include "link/indAdjust.h"

#include "cells/indDocument.h"
#include "cells/indModelData.h"
#include "link/imcAdjustFrames.h"
#include "link/imcCloneDrv.h"
#include "link/indCloneMan.h"

#include <vector>

namespace {
int codeOf(const dst_CDrv_Result& r)
{
    return static_cast<int>(r.code);
}
} // namespace

indAdjust::indAdjust(indCloneMan& manager, indDocument& document, indAdjustState& state)
    : man_(manager), document_(document), state_(state)
{
}

// An unset enabled_ hook allows the start; a set one can veto it.
bool indAdjust::mayStart() const
{
    return !man_.IsBusy() && (!enabled_ || enabled_());
}

void indAdjust::setModelWords()
{
    // Only the first model word is given; the second is 0.
    man_.SetModelWords(static_cast<std::uint16_t>(indModelWord1), 0);
}

void indAdjust::finish(const Done& done, int code)
{
    if (done)
        done(code);
}

// Writing both images keeps them equal at that address; an item without an address only refreshes.
void indAdjust::WriteItem(int item, int value)
{
    if (const std::optional<int> address = imcAdjustItemAddress(item)) {
        const auto byte = static_cast<std::uint8_t>(value);
        document_.Working().SetByte(*address, byte);
        document_.LastRead().SetByte(*address, byte);
    }
    if (refresh_)
        refresh_();
}

// place receives the answer byte after an Ok completion when wait is set, or argument right after
// a successful start when it is not.
bool indAdjust::SetAdjustItem(std::uint8_t sub, std::uint8_t argument, std::uint8_t* place, bool wait, Done done)
{
    if (!mayStart())
        return false;
    setModelWords();
    // Entering state selects the driver's 250 ms period; any item mode other than usual is passed
    // as the manager's first flag.
    const bool entering = state_.marker == indAdjustState::Entering;
    const bool highSpeed = state_.itemMode != indAdjustState::UsualItemMode;
    const bool started = man_.StartAdjust(
        highSpeed,
        [&](imcCloneDrv& d, cmcCloneDrv::Callback completion) {
            return d.StartSet(imcAdjustRequest::Set(sub, argument, wait), entering, std::move(completion));
        },
        [this, place, wait, done](dst_CDrv_Result& r) {
            const std::vector<int>& answers = man_.ModelDriver().Answers();
            if (wait && place && r.code == cmcCloneCode::Ok && !answers.empty() && answers.front() >= 0)
                *place = static_cast<std::uint8_t>(answers.front());
            if (refresh_)
                refresh_();
            finish(done, codeOf(r));
        });
    if (started && !wait && place)
        *place = argument;
    return started;
}

bool indAdjust::StartMeasurement(Done done)
{
    if (!mayStart())
        return false;
    // Clears the sweep record and switches to measurement item mode with all-bands bounds before
    // sending the store-low sub-command with argument 0.
    state_.sweep = {};
    state_.itemMode = indAdjustState::MeasurementItemMode;
    state_.allBands = true;
    return SetAdjustItem(imcSubStoreLow, 0, nullptr, false, std::move(done));
}

bool indAdjust::ReadAdjustItems(Done done)
{
    const auto& listed = imcAdjustReadItems();
    return ReadItems(std::vector<int>(listed.begin(), listed.end()), std::move(done));
}

bool indAdjust::ReadItems(const std::vector<int>& items, Done done)
{
    // One bad item refuses the whole list before anything is sent.
    for (const int item : items)
        if (item < 0 || item >= imcAdjustItemCount)
            return false;
    if (items.empty() || !mayStart())
        return false;
    setModelWords();
    std::vector<imcAdjustRequest> reads;
    for (const int item : items)
        reads.push_back(imcAdjustRequest::Set(imcSubRead, static_cast<std::uint8_t>(item), true));
    return man_.StartAdjust(
        true, [&](imcCloneDrv& d, cmcCloneDrv::Callback completion) { return d.StartList(reads, std::move(completion)); },
        [this, items, done](dst_CDrv_Result& r) {
            const std::vector<int>& answers = man_.ModelDriver().Answers();
            // Answers line up with items by index; a −1 answer leaves that item's state unchanged.
            for (std::size_t i = 0; i < items.size() && i < answers.size(); ++i)
                if (answers[i] >= 0)
                    state_.items[static_cast<std::size_t>(items[i])] = static_cast<std::uint8_t>(answers[i]);
            if (refresh_)
                refresh_();
            finish(done, codeOf(r));
        });
}

bool indAdjust::StoreAdjustItem(int item, int value, Done done)
{
    return StoreAdjustItems({{item, value}}, std::move(done));
}

bool indAdjust::StoreAdjustItems(const std::vector<std::pair<int, int>>& items, Done done)
{
    // Items are checked against the store's 16-bit item number and values against a byte;
    // beforeStore_ can still veto after mayStart.
    for (const auto& [item, value] : items)
        if (item < 0 || item > 0xFFFF || value < 0 || value > 255)
            return false;
    if (items.empty() || !mayStart())
        return false;
    if (beforeStore_ && !beforeStore_())
        return false;
    return startStore(items, std::move(done));
}

// Skips the checks and the beforeStore_ hook: it serves the public stores and the completions of
// sweep and search, which have passed them already.
bool indAdjust::startStore(const std::vector<std::pair<int, int>>& items, Done done)
{
    setModelWords();
    std::vector<imcAdjustRequest> store;
    for (const auto& [item, value] : items)
        store.push_back(
            imcAdjustRequest::Store(static_cast<std::uint16_t>(item), static_cast<std::uint8_t>(value)));
    return man_.StartAdjust(
        true, [&](imcCloneDrv& d, cmcCloneDrv::Callback completion) { return d.StartList(store, std::move(completion)); },
        [this, done](dst_CDrv_Result& r) { finish(done, codeOf(r)); });
}

bool indAdjust::SweepAdjustItem(int item, Done done)
{
    // Without allBands only items 122 to 127 have bounds, so any other item is refused.
    const std::optional<imcSweepBounds> bounds = imcAdjustSweepBounds(item, state_.allBands);
    if (!bounds || !mayStart())
        return false;
    if (beforeStore_ && !beforeStore_())
        return false;
    setModelWords();
    imcSweepPlan plan;
    plan.item = static_cast<std::uint16_t>(item);
    plan.itemMode = state_.itemMode;
    plan.min = bounds->min;
    plan.max = bounds->max;
    plan.step = bounds->step;
    plan.firstWaitMs = imcAdjustSweepFirstWait();
    plan.waitMs = imcAdjustSweepWait();
    state_.currentItem = item;
    state_.sweep.min = static_cast<std::uint8_t>(bounds->min);
    state_.sweep.max = static_cast<std::uint8_t>(bounds->max);
    state_.sweep.step = static_cast<std::uint8_t>(bounds->step);
    // A sweep writes images only in item mode 0; in other modes a tried value just refreshes the
    // views.
    man_.ModelDriver().SetPassListener([this](int tried, int value, bool writeImages) {
        if (writeImages)
            WriteItem(tried, value);
        else if (refresh_)
            refresh_();
    });
    return man_.StartAdjust(
        false,
        [&](imcCloneDrv& d, cmcCloneDrv::Callback completion) { return d.StartSweep(plan, std::move(completion)); },
        [this, item, done](dst_CDrv_Result& r) {
            const imcSweepOutcome& found = man_.ModelDriver().Sweep();
            state_.sweep.best = static_cast<std::uint8_t>(found.best);
            state_.sweep.lastGood = static_cast<std::uint8_t>(found.lastGood);
            state_.sweep.bestMeasurement = static_cast<std::uint8_t>(found.bestMeasurement);
            // The item mode returns to usual after every sweep, whatever its outcome.
            state_.itemMode = indAdjustState::UsualItemMode;
            if (r.code != cmcCloneCode::Ok) {
                finish(done, codeOf(r));
                return;
            }
            // The stored value is the middle of best and lastGood, e.g. best 6 and lastGood 7 give
            // 6.
            const int middle = found.Middle();
            WriteItem(item, middle);
            // The completion runs inside the driver's callback: the store follows from there.
            if (!startStore({{item, middle}}, done))
                finish(done, static_cast<int>(cmcCloneCode::LinkOpen));
        });
}

bool indAdjust::MatchAdjustItem(int row, int column, Done done)
{
    const std::optional<imcAdjustTarget> target = imcAdjustSearchTarget(row, column);
    if (!target || !mayStart())
        return false;
    if (beforeStore_ && !beforeStore_())
        return false;
    setModelWords();
    const int item = imcAdjustSearchItem(row, column);
    imcSearchPlan plan;
    plan.item = static_cast<std::uint16_t>(item);
    plan.target = target->target;
    plan.tolerance = target->tolerance;
    const std::optional<int> address = imcAdjustItemAddress(item);
    // The fallback is the item's byte in the Working image, or 0 for an item without an address.
    plan.fallback = address ? document_.Working().GetByte(*address) : 0;
    state_.currentItem = item;
    state_.target = target->target;
    state_.tolerance = target->tolerance;
    man_.ModelDriver().SetPassListener([this](int tried, int value, bool) { WriteItem(tried, value); });
    return man_.StartAdjust(
        false,
        [&](imcCloneDrv& d, cmcCloneDrv::Callback completion) { return d.StartSearch(plan, std::move(completion)); },
        [this, item, done](dst_CDrv_Result& r) {
            // The result is recorded even when the search failed; on success it, or the fallback
            // when the target was out of reach, is stored.
            state_.searchResult = man_.ModelDriver().Search().result;
            if (r.code != cmcCloneCode::Ok) {
                finish(done, codeOf(r));
                return;
            }
            if (!startStore({{item, state_.searchResult}}, done))
                finish(done, static_cast<int>(cmcCloneCode::LinkOpen));
        });
}
