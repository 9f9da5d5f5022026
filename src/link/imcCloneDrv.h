#pragma once
// The model's clone driver: the plain driver with this model's words in its frames, and
// the adjustment exchanges (sub-commands of the 0xE8 service frame):
//
//   kind 4  one set frame, with or without the radio's answer          first step 23
//   kind 5  a list of reads and stores, one after the other            first step 21
//   kind 7  sweep: set a value, wait, measure, keep the best, next     first step 20
//   kind 8  search: store a value, wait, measure, halve the interval   first step 27
//
// The steps:
//   20 sweep: alternately the set frame(s) of the current value and a measurement (3, 2)
//   21 list: the next request, or the end of the list (code 0)
//   23 send what was prepared; with an answer wanted go to 24, else a sweep waits the
//      first or later set wait and a search 100 ms (25), a list goes on (21), a kind 4
//      ends (code 0)
//   24 the answer: its value goes where the request said (code 6 for a malformed one)
//   25 the wait; then 20 (sweep) or 27 (search)
//   26 sweep bookkeeping, 27 search: alternately the store of the value tried and a
//      measurement (3, 6), 28 search bookkeeping.
// The driver writes no image: each value a sweep or search tries goes to the pass
// listener, which keeps the document in step.
#include "link/cmcCloneDrv.h"

#include <cstdint>
#include <functional>
#include <vector>

// One exchange of a kind 4 or kind 5 operation: a set or read frame, or a three-frame
// store of value into item.
struct imcAdjustRequest {
    bool store = false;
    std::uint8_t sub = 0;      // set or read: sub-command
    std::uint8_t argument = 0; // set or read: argument
    std::uint16_t item = 0;    // store: item number
    std::uint8_t value = 0;    // store: value
    bool answer = false;       // the radio answers with a value

    static imcAdjustRequest Set(std::uint8_t sub, std::uint8_t argument, bool answer = false);
    static imcAdjustRequest Store(std::uint16_t item, std::uint8_t value);
};

// A sweep: the item, its item mode (0 stores each value with the three-frame store, 2
// sets it with 0x14, 1 and 7 or more with 0x13, 3 to 6 with 0x40/0x41 and the high-byte
// frame of the last store), the bounds (clamped to 0..255 at the start, step at least 1)
// and the waits after a value is set.
struct imcSweepPlan {
    std::uint16_t item = 0;
    int itemMode = 8;
    int min = 0;
    int max = 255;
    int step = 1;
    int firstWaitMs = 0;
    int waitMs = 0;
};

// What a sweep found: the first value of the highest measurement (best), the last value
// measuring at least as much (last good), and the middle of the two, the value to store.
struct imcSweepOutcome {
    int best = 0;
    int bestMeasurement = 0;
    int lastGood = 0;
    int lastValue = 0;
    int lastMeasurement = 0;
    [[nodiscard]] int Middle() const { return (best + lastGood) / 2; }
};

// A search for the value whose measurement meets target within tolerance; fallback is
// the result kept when no value meets it (the item's value before the search).
struct imcSearchPlan {
    std::uint16_t item = 0;
    int target = 0;
    int tolerance = 0;
    int fallback = 0;
};

struct imcSearchOutcome {
    int result = 0;
    bool met = false; // a value met the target within the tolerance
    int passes = 0;
};

class imcCloneDrv : public cmcCloneDrv {
public:
    // Steps of the adjustment exchanges.
    enum AdjustStep : int {
        SweepPrepare = 20,
        ListNext = 21,
        AdjustSend = 23,
        AdjustAnswer = 24,
        AdjustWait = 25,
        SweepBook = 26,
        SearchPrepare = 27,
        SearchBook = 28,
    };
    static constexpr int SetPeriodMs = 4;
    static constexpr int EnterPeriodMs = 250;
    static constexpr int ListPeriodMs = 10;
    static constexpr int SearchWaitMs = 100;
    // A search ends once the same difference to the target has repeated this often.
    static constexpr int StableRepeats = 4;

    // Told of every value a sweep or search has tried: write it into the images (a
    // search always, a sweep in item mode 0) and refresh the views.
    using PassListener = std::function<void(int item, int value, bool writeImages)>;

    explicit imcCloneDrv(cmcLinkFactory& links);

    // Each refused (false) while busy. The answers, sweep and search outcomes stay
    // readable from the completion callback until the next start.
    // Kind 4: one request; entering runs the task at 250 ms, else at 4 ms.
    bool StartSet(const imcAdjustRequest& request, bool entering, Callback callback);
    // Kind 5: the requests in order.
    bool StartList(std::vector<imcAdjustRequest> requests, Callback callback);
    // Kind 7 and kind 8.
    bool StartSweep(const imcSweepPlan& plan, Callback callback);
    bool StartSearch(const imcSearchPlan& plan, Callback callback);
    void SetPassListener(PassListener listener) { passListener_ = std::move(listener); }

    // One value per request (-1 where no answer was wanted or none came).
    [[nodiscard]] const std::vector<int>& Answers() const { return answers_; }
    [[nodiscard]] const imcSweepOutcome& Sweep() const { return sweep_; }
    [[nodiscard]] const imcSearchOutcome& Search() const { return search_; }

protected:
    int modelFirstStep(cmcCloneKind kind) override;
    void runModelStep(int step, int& next, bool& active) override;
    int modelTimeout(int step) const override;

private:
    void prepare(const imcAdjustRequest& request);
    void prepareSweepSet();
    void stepSend(int& next);
    void stepAnswer(int& next, bool& active);
    void stepSweepBook(int& next);
    void stepSearchBook(int& next);
    void tried(int value, bool writeImages);

    cmcBuff prepared_;
    bool answerWanted_ = false;
    std::vector<imcAdjustRequest> requests_;
    std::size_t requestIndex_ = 0;
    std::vector<int> answers_;
    PassListener passListener_;
    int waitMs_ = 0;
    cmcTick wait_;
    bool measurePhase_ = false;
    bool firstWait_ = true;
    // The high-byte frame of the last three-frame store (item modes 3 to 6 repeat it).
    std::uint8_t lastHighArgument_ = 0;

    imcSweepPlan sweepPlan_;
    imcSweepOutcome sweep_;
    int current_ = 0;

    imcSearchPlan searchPlan_;
    imcSearchOutcome search_;
    int low_ = 0;
    int high_ = 255;
    int lowEnd_ = 0; // the measurement at 0
    int lastDifference_ = 0;
    bool haveDifference_ = false;
    int stable_ = 0;
    int closest_ = -1; // the value whose measurement came nearest the target so far
    int closestDistance_ = 0;
};
