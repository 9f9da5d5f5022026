// The model driver: its model words and the steps of the adjustment exchanges.
#include "link/imcCloneDrv.h"

#include "cells/indModelData.h"
#include "link/cmcCloneFrames.h"
#include "link/imcAdjustFrames.h"
#include "link/imcAdjustItems.h"

#include <algorithm>
#include <cstdlib>

namespace {
// The top of the byte value range: the search's second probe and its initial high bound.
constexpr int topValue = 255;
} // namespace

imcAdjustRequest imcAdjustRequest::Set(std::uint8_t sub, std::uint8_t argument, bool answer)
{
    imcAdjustRequest r;
    r.sub = sub;
    r.argument = argument;
    r.answer = answer;
    return r;
}

// answer stays false, so a store never waits for a reply and goes straight to the kind's wait or
// next request.
imcAdjustRequest imcAdjustRequest::Store(std::uint16_t item, std::uint8_t value)
{
    imcAdjustRequest r;
    r.store = true;
    r.item = item;
    r.value = value;
    return r;
}

imcCloneDrv::imcCloneDrv(cmcLinkFactory& links) : cmcCloneDrv(links)
{
    SetModelWords(static_cast<std::uint16_t>(indModelWord1), static_cast<std::uint16_t>(indModelWord2));
}

bool imcCloneDrv::StartSet(const imcAdjustRequest& request, bool entering, Callback callback)
{
    if (IsBusy())
        return false;
    // The single request is prepared here because kind 4 starts at the send step; requestIndex_ is
    // left at 1 as if ListNext had consumed it.
    requests_ = {request};
    answers_.assign(1, -1);
    requestIndex_ = 1;
    prepare(request);
    return startOperation(cmcCloneKind::AdjustSet, std::move(callback), entering ? EnterPeriodMs : SetPeriodMs);
}

bool imcCloneDrv::StartList(std::vector<imcAdjustRequest> requests, Callback callback)
{
    if (IsBusy())
        return false;
    requests_ = std::move(requests);
    // Every slot starts at −1, so requests without an answer, or not reached when the operation
    // ends early, read −1.
    answers_.assign(requests_.size(), -1);
    requestIndex_ = 0;
    return startOperation(cmcCloneKind::AdjustList, std::move(callback), ListPeriodMs);
}

bool imcCloneDrv::StartSweep(const imcSweepPlan& plan, Callback callback)
{
    if (IsBusy())
        return false;
    sweepPlan_ = plan;
    const imcSweepBounds bounds = imcClampSweepBounds(plan.min, plan.max, plan.step);
    sweepPlan_.min = bounds.min;
    sweepPlan_.max = bounds.max;
    sweepPlan_.step = bounds.step;
    current_ = bounds.min;
    // In field order: best and lastGood at min, bestMeasurement 0, lastValue min and
    // lastMeasurement 0; a first reading of 0 thus still passes the at-least test.
    sweep_ = {bounds.min, 0, bounds.min, bounds.min, 0};
    measurePhase_ = false;
    firstWait_ = true;
    answers_.clear();
    return startOperation(cmcCloneKind::AdjustSweep, std::move(callback), ListPeriodMs);
}

bool imcCloneDrv::StartSearch(const imcSearchPlan& plan, Callback callback)
{
    if (IsBusy())
        return false;
    searchPlan_ = plan;
    // The result starts as the fallback so an out-of-reach target leaves the item's old value;
    // current_ 0 makes the first probe the bottom of the range.
    search_ = {plan.fallback, false, 0};
    current_ = 0;
    low_ = 0;
    high_ = topValue;
    lowEnd_ = 0;
    haveDifference_ = false;
    stable_ = 0;
    closest_ = -1;
    closestDistance_ = 0;
    measurePhase_ = false;
    answers_.clear();
    return startOperation(cmcCloneKind::AdjustSearch, std::move(callback), ListPeriodMs);
}

int imcCloneDrv::modelFirstStep(cmcCloneKind kind)
{
    switch (kind) {
    case cmcCloneKind::AdjustSet:
        return AdjustSend;
    case cmcCloneKind::AdjustList:
        return ListNext;
    case cmcCloneKind::AdjustSweep:
        return SweepPrepare;
    case cmcCloneKind::AdjustSearch:
        return SearchPrepare;
    default:
        return Finish;
    }
}

int imcCloneDrv::modelTimeout(int step) const
{
    // The wait runs on its own clock; the step's deadline only catches a wait that never ends.
    if (step == AdjustWait)
        return waitMs_ + generalTimeout();
    return generalTimeout();
}

// A store remembers the high byte of its item (item 0x01C8 gives 0x01) for the three-frame set of
// item modes 3 to 6; set and read requests leave it unchanged.
void imcCloneDrv::prepare(const imcAdjustRequest& request)
{
    prepared_.Clear();
    if (request.store) {
        imcAppendAdjustStore(prepared_, ModelWord1(), ModelWord2(), request.item, request.value);
        lastHighArgument_ = static_cast<std::uint8_t>(request.item >> 8);
    } else {
        imcAppendAdjustFrame(prepared_, ModelWord1(), ModelWord2(), request.sub, request.argument);
    }
    answerWanted_ = request.answer;
}

void imcCloneDrv::prepareSweepSet()
{
    const auto value = static_cast<std::uint8_t>(current_);
    const int mode = sweepPlan_.itemMode;
    if (mode == 0) {
        prepare(imcAdjustRequest::Store(sweepPlan_.item, value));
        return;
    }
    // Every mode but 0 expects no answer, so stepSend moves on to the wait.
    prepared_.Clear();
    answerWanted_ = false;
    const std::uint16_t w1 = ModelWord1();
    const std::uint16_t w2 = ModelWord2();
    if (mode == 2) {
        imcAppendAdjustFrame(prepared_, w1, w2, imcSubSweepSetMode2, value);
    } else if (mode == 1 || mode > 6) {
        imcAppendAdjustFrame(prepared_, w1, w2, imcSubSweepSet, value);
    } else {
        // Modes 3 to 6: the value as a store of item 0 within the high byte of the last store.
        imcAppendAdjustFrame(prepared_, w1, w2, imcSubStoreLow, 0);
        imcAppendAdjustFrame(prepared_, w1, w2, imcSubStoreValue, value);
        imcAppendAdjustFrame(prepared_, w1, w2, imcSubStoreHigh, lastHighArgument_);
    }
}

void imcCloneDrv::runModelStep(int step, int& next, bool& active)
{
    switch (step) {
    case SweepPrepare:
        if (measurePhase_)
            prepare(imcAdjustRequest::Set(imcSubRead, imcMeasureSweep, true));
        else
            prepareSweepSet();
        // Flipping after each prepare gives the cycle set, wait, measure, answer, book, set; the
        // measurement's answerWanted_ routes it through AdjustAnswer to SweepBook.
        measurePhase_ = !measurePhase_;
        next = AdjustSend;
        break;
    case ListNext:
        // Reached once every request has been sent; an empty list ends at once with code Ok.
        if (requestIndex_ >= requests_.size()) {
            endWith(cmcCloneCode::Ok, next);
            break;
        }
        // After the post-increment requestIndex_ points one past the request just prepared, which
        // stepAnswer undoes with requestIndex_ − 1.
        prepare(requests_[requestIndex_++]);
        next = AdjustSend;
        break;
    case AdjustSend:
        // One text at a time: a link takes no more while it still carries the last one.
        if (activeLink().OutputPending() > 0) {
            next = step;
            active = false;
        } else {
            stepSend(next);
        }
        break;
    case AdjustAnswer:
        stepAnswer(next, active);
        break;
    case AdjustWait:
        if (wait_.Remaining() > 0) {
            next = step;
            active = false;
        } else {
            // The prepare step has already flipped its phase, so after a set's wait it now
            // prepares the measurement.
            next = Kind() == cmcCloneKind::AdjustSweep ? SweepPrepare : SearchPrepare;
        }
        break;
    case SweepBook:
        stepSweepBook(next);
        break;
    case SearchPrepare:
        if (measurePhase_)
            prepare(imcAdjustRequest::Set(imcSubRead, imcMeasureSearch, true));
        else
            prepare(imcAdjustRequest::Store(searchPlan_.item, static_cast<std::uint8_t>(current_)));
        measurePhase_ = !measurePhase_;
        next = AdjustSend;
        break;
    case SearchBook:
        stepSearchBook(next);
        break;
    default:
        next = Finish; // no such step
        break;
    }
}

void imcCloneDrv::stepSend(int& next)
{
    sendWithPreamble(prepared_, preamble());
    if (answerWanted_) {
        next = AdjustAnswer;
        return;
    }
    switch (Kind()) {
    case cmcCloneKind::AdjustSweep:
        // firstWait_ is cleared after the first set, so with 500 and 100 ms the first value waits
        // 500 ms and every later one 100 ms.
        waitMs_ = firstWait_ ? sweepPlan_.firstWaitMs : sweepPlan_.waitMs;
        firstWait_ = false;
        wait_.Start(static_cast<std::uint32_t>(waitMs_));
        next = AdjustWait;
        break;
    case cmcCloneKind::AdjustSearch:
        waitMs_ = SearchWaitMs;
        wait_.Start(static_cast<std::uint32_t>(waitMs_));
        next = AdjustWait;
        break;
    case cmcCloneKind::AdjustList:
        next = ListNext;
        break;
    default:
        endWith(cmcCloneCode::Ok, next);
        break;
    }
}

void imcCloneDrv::stepAnswer(int& next, bool& active)
{
    cmcBuff frame;
    const Assembly got = awaitFrame(frame, next, active);
    if (got == Assembly::Nothing)
        return;
    // Any assembly other than a complete frame, or a frame whose value decodes negative, ends the
    // operation with the Frame code.
    const int value = got == Assembly::Frame ? imcAdjustAnswerValue(frame.Data(), frame.Size(), ModelWord1()) : -1;
    if (value < 0) {
        endWith(cmcCloneCode::Frame, next);
        return;
    }
    switch (Kind()) {
    case cmcCloneKind::AdjustSweep:
        sweep_.lastMeasurement = value;
        next = SweepBook;
        break;
    case cmcCloneKind::AdjustSearch:
        next = SearchBook;
        answers_.assign(1, value);
        break;
    case cmcCloneKind::AdjustList:
        answers_[requestIndex_ - 1] = value;
        next = ListNext;
        break;
    default:
        answers_[0] = value;
        endWith(cmcCloneCode::Ok, next);
        break;
    }
}

void imcCloneDrv::tried(int value, bool writeImages)
{
    const int item = Kind() == cmcCloneKind::AdjustSweep ? sweepPlan_.item : searchPlan_.item;
    if (passListener_)
        passListener_(item, value, writeImages);
}

void imcCloneDrv::stepSweepBook(int& next)
{
    // Equal readings move only lastGood; a higher one moves best too. Readings 10, 12, 12, 11 at
    // values 5 to 8 give best 6, lastGood 7, and Middle 6.
    const int m = sweep_.lastMeasurement;
    if (m >= sweep_.bestMeasurement) {
        sweep_.lastGood = current_;
        if (m > sweep_.bestMeasurement) {
            sweep_.best = current_;
            sweep_.bestMeasurement = m;
        }
    }
    sweep_.lastValue = current_;
    tried(current_, sweepPlan_.itemMode == 0);
    // With min 0, max 10 and step 4 the values 0, 4 and 8 are tried, then 12 exceeds 10 and the
    // sweep ends; a min above max still tries the single value min.
    current_ += sweepPlan_.step;
    if (current_ > std::min(sweepPlan_.max, topValue))
        endWith(cmcCloneCode::Ok, next);
    else
        next = SweepPrepare;
}

// Pass 1 measures value 0 and pass 2 value 255; if the target lies between those two readings the
// search bisects from 127. low_ and high_ name the ends whose readings lie below and above the
// target, so they swap when readings fall as the value rises. Every pass also tracks the value
// read nearest the target.
void imcCloneDrv::stepSearchBook(int& next)
{
    const int x = current_;
    const int m = answers_.empty() ? 0 : answers_.front();
    const int target = searchPlan_.target;
    const int tolerance = searchPlan_.tolerance;
    ++search_.passes;
    if (closest_ < 0 || std::abs(target - m) < closestDistance_) {
        closest_ = x;
        closestDistance_ = std::abs(target - m);
    }
    bool more = true;
    if (search_.passes == 1) {
        lowEnd_ = m; // the measurement at 0
        low_ = 0;
        high_ = topValue;
        current_ = topValue;
    } else if (search_.passes == 2) {
        // The bound of the lower measurement is the low bound.
        if (m < lowEnd_) {
            // Readings fall with the value, so the low-reading end is 255.
            low_ = topValue;
            high_ = 0;
        }
        if (target < std::min(lowEnd_, m) || target > std::max(lowEnd_, m)) {
            // No value can meet the target: the item keeps the value it had.
            tried(search_.result, true);
            endWith(cmcCloneCode::Ok, next);
            return;
        }
        current_ = topValue / 2;
    } else if (m > target + tolerance) {
        // Example, target 200, tolerance 4, readings rising: 127 reads 210, so high_ becomes 127
        // and 63 is tried next; if 63 reads 190, low_ becomes 63 and (63 + 127 + 1) / 2 = 95
        // follows.
        high_ = x;
        current_ = (x + low_) / 2;
        // The search stops once the bounds are adjacent or equal.
        more = std::abs(high_ - low_) > 1;
    } else if (m < target - tolerance) {
        low_ = x;
        current_ = (x + high_ + 1) / 2;
        more = std::abs(high_ - low_) > 1;
    } else {
        // Inside the tolerance current_ is unchanged, so the same value is stored and measured
        // again until the difference is 0, the bounds meet, or the difference has repeated
        // StableRepeats more times.
        search_.result = x;
        search_.met = true;
        const int difference = target - m;
        stable_ = haveDifference_ && difference == lastDifference_ ? stable_ + 1 : 0;
        lastDifference_ = difference;
        haveDifference_ = true;
        more = difference != 0 && low_ != high_ && stable_ < StableRepeats;
    }
    if (!more && !search_.met) {
        // The bounds met without a value inside the tolerance: the nearest value tried.
        search_.result = closest_;
    }
    // The listener hears the next value to try, or the final result when the search ends.
    tried(more ? current_ : search_.result, true);
    if (more)
        next = SearchPrepare;
    else
        endWith(cmcCloneCode::Ok, next);
}
