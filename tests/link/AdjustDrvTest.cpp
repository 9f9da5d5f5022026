// The model driver's adjustment exchanges against the simulated radio (and, for malformed
// answers, a scripted one) over the in-memory link on virtual time: the frames and task
// periods of each kind, the waits of sweeps and searches, the sweep bounds and the search's
// early end.
#include "CloneBench.h"

#include "link/cmcCloneFrames.h"
#include "link/imcAdjustFrames.h"
#include "link/imcCloneDrv.h"

#include <gtest/gtest.h>

using namespace bench;

namespace {
using AdjustBench = BasicBench<imcCloneDrv>;
// The line setup passed to Configure by every test that runs through RunAdjust.
const LineSetup network{true, true, {}, {}};

// The service frames the radio got, as (sub-command, argument) pairs, with their times.
struct Sent {
    std::uint8_t sub;
    int argument;
    std::uint32_t ms;
};
std::vector<Sent> ServiceFrames(const AdjustBench& b)
{
    std::vector<Sent> sent;
    for (const RadioSimFrame& f : b.FramesFromProgram(cmcCmdService)) {
        // Only 13-byte frames are decoded; others are skipped. The argument is two upper-case hex
        // characters, so bytes 33 43 ("3C") give 0x3C.
        const Bytes& w = f.bytes; // FE FE EE EF E8 w1 w1 w2 w2 sub d d FD
        if (w.size() != 13)
            continue;
        sent.push_back({w[9], cmcUpperHexValue(w[10]) << 4 | cmcUpperHexValue(w[11]), f.ms});
    }
    return sent;
}

// Keeps the order in which the frames were sent.
std::vector<int> ArgumentsOf(const std::vector<Sent>& sent, std::uint8_t sub)
{
    std::vector<int> found;
    for (const Sent& s : sent)
        if (s.sub == sub)
            found.push_back(s.argument);
    return found;
}

// Configures the bench, starts the exchange with the collecting done callback and runs it to the
// end. It returns the collected code, and an exchange that refuses to start or does not finish
// fails the test.
template <class Start>
cmcCloneCode RunAdjust(AdjustBench& b, Start start)
{
    b.Configure(network);
    EXPECT_TRUE(start(b.Collect()));
    EXPECT_TRUE(b.Run());
    return b.outcome.code;
}
} // namespace

TEST(AdjustDrvTest, SetFrameCarriesTheArgumentAsTwoCharactersAndRunsAtItsPeriod)
{
    for (const bool entering : {false, true}) {
        SCOPED_TRACE(entering ? "entering" : "set");
        AdjustBench b;
        const std::uint32_t started = b.timers.NowMs();
        ASSERT_EQ(RunAdjust(b,
                            [&](auto done) {
                                return b.drv.StartSet(imcAdjustRequest::Set(imcSubSweepSet, 0x3C), entering, done);
                            }),
                  cmcCloneCode::Ok);
        const auto frames = b.FramesFromProgram(cmcCmdService);
        ASSERT_EQ(frames.size(), 1u);
        // The argument 0x3C travels as the characters '3' and 'C' (0x33 0x43), after the
        // sub-command byte 13.
        EXPECT_EQ(frames[0].bytes, cmcHexTemplateBytes("FEFE EE EF E8 8826 0000 13 33 43 FD"));
        EXPECT_EQ(b.outcome.kind, cmcCloneKind::AdjustSet);
        // A set takes no answer, so its place in the answers is -1.
        EXPECT_EQ(b.drv.Answers(), std::vector<int>{-1});
        // Begin, connect, script, dispatch and send take five ticks of the period.
        if (entering)
            EXPECT_GE(frames[0].ms - started, 4u * imcCloneDrv::EnterPeriodMs);
        else
            EXPECT_LT(frames[0].ms - started, 100u);
    }
}

TEST(AdjustDrvTest, ListReadsAnswersAndSendsTheThreeFrameStore)
{
    AdjustBench b;
    ASSERT_EQ(RunAdjust(b,
                        [&](auto done) {
                            // A store of item 0x0107 is sent as three frames: the high byte 0x01,
                            // the low byte 0x07, then the value 0x5A.
                            return b.drv.StartList({imcAdjustRequest::Store(0x0107, 0x5A),
                                                    imcAdjustRequest::Set(imcSubRead, 7, true),
                                                    imcAdjustRequest::Set(imcSubRead, 8, true)},
                                                   done);
                        }),
              cmcCloneCode::Ok);
    EXPECT_EQ(b.outcome.kind, cmcCloneKind::AdjustList);
    // Item 0x107 is not one of this radio's; item 7 keeps its value, item 8 reads back.
    EXPECT_EQ(b.drv.Answers(), (std::vector<int>{-1, b.sim.AdjustItem(7), b.sim.AdjustItem(8)}));
    const auto sent = ServiceFrames(b);
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0].sub, imcSubStoreHigh);
    EXPECT_EQ(sent[0].argument, 0x01);
    EXPECT_EQ(sent[1].sub, imcSubStoreLow);
    EXPECT_EQ(sent[1].argument, 0x07);
    EXPECT_EQ(sent[2].sub, imcSubStoreValue);
    EXPECT_EQ(sent[2].argument, 0x5A);
    // The three frames travel as one text.
    EXPECT_EQ(sent[0].ms, sent[2].ms);

    // A second bench checks that a store really reaches the radio, and that it is counted as one
    // store.
    AdjustBench s;
    ASSERT_EQ(RunAdjust(s, [&](auto done) { return s.drv.StartList({imcAdjustRequest::Store(9, 0x21)}, done); }),
              cmcCloneCode::Ok);
    EXPECT_EQ(s.sim.AdjustItem(9), 0x21);
    EXPECT_EQ(s.sim.AdjustStores(), 1);
}

TEST(AdjustDrvTest, SweepTriesEveryValueBetweenItsClampedBoundsAndWaits)
{
    struct Case {
        const char* name;
        int min, max, step;
        std::vector<int> tried;
    };
    // A step of 0 is taken as 1, a maximum above 255 is clamped to 255, and a negative minimum
    // starts at 0. With a step of 100 the values are 0, 100 and 200, because 300 is past 255.
    const Case cases[] = {
        {"minimum 10, maximum 12, step 0", 10, 12, 0, {10, 11, 12}},
        {"maximum above 255", 252, 400, 1, {252, 253, 254, 255}},
        {"negative minimum, step 100", -5, 255, 100, {0, 100, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdjustBench b;
        // Item 123 in item mode 8; the last two fields are the waits the later checks expect: 500
        // ms after the first set, 100 ms after the others.
        imcSweepPlan plan{123, 8, c.min, c.max, c.step, 500, 100};
        std::vector<int> passes;
        b.drv.SetPassListener([&](int item, int value, bool write) {
            EXPECT_EQ(item, 123);
            EXPECT_FALSE(write); // only item mode 0 writes the images
            passes.push_back(value);
        });
        ASSERT_EQ(RunAdjust(b, [&](auto done) { return b.drv.StartSweep(plan, done); }), cmcCloneCode::Ok);
        const auto sent = ServiceFrames(b);
        EXPECT_EQ(ArgumentsOf(sent, imcSubSweepSet), c.tried);
        // Each value tried is followed by one read of the sweep measurement.
        EXPECT_EQ(ArgumentsOf(sent, imcSubRead), std::vector<int>(c.tried.size(), imcMeasureSweep));
        EXPECT_EQ(passes, c.tried);
        // Set, wait (first 500 ms, later 100 ms), measure.
        ASSERT_GE(sent.size(), 4u);
        // sent[0] and sent[2] are sets and sent[1] and sent[3] are measurements, so these are the
        // first wait and the second wait.
        EXPECT_GE(sent[1].ms - sent[0].ms, 500u);
        EXPECT_LT(sent[1].ms - sent[0].ms, 600u);
        EXPECT_GE(sent[3].ms - sent[2].ms, 100u);
        EXPECT_LT(sent[3].ms - sent[2].ms, 200u);
    }
}

TEST(AdjustDrvTest, SweepFindsThePlateauAndSetsByItemMode)
{
    RadioSimConfig config;
    config.adjust.peak = 60;
    config.adjust.plateau = 6; // 57 to 63 measure highest
    struct Case {
        int mode;
        std::uint8_t sub;
    };
    // Item mode 8 sets with imcSubSweepSet, mode 2 with imcSubSweepSetMode2, and mode 0 stores
    // each value.
    for (const Case c : {Case{8, imcSubSweepSet}, Case{2, imcSubSweepSetMode2}, Case{0, imcSubStoreValue}}) {
        SCOPED_TRACE(c.mode);
        AdjustBench b(config);
        int written = 0;
        b.drv.SetPassListener([&](int, int, bool write) { written += write ? 1 : 0; });
        imcSweepPlan plan{124, c.mode, 50, 70, 1, 10, 10};
        ASSERT_EQ(RunAdjust(b, [&](auto done) { return b.drv.StartSweep(plan, done); }), cmcCloneCode::Ok);
        // Values 50 to 70 in steps of 1 are 21 values.
        EXPECT_EQ(ArgumentsOf(ServiceFrames(b), c.sub).size(), 21u);
        // best is the first value on the plateau (57), lastGood the last (63), and Middle() is (57
        // + 63) / 2 = 60.
        EXPECT_EQ(b.drv.Sweep().best, 57);
        EXPECT_EQ(b.drv.Sweep().lastGood, 63);
        EXPECT_EQ(b.drv.Sweep().Middle(), 60);
        EXPECT_EQ(b.drv.Sweep().bestMeasurement, 200);
        EXPECT_EQ(written, c.mode == 0 ? 21 : 0);
        if (c.mode == 0) {
            // In mode 0 every value is stored, so the item ends at the sweep's last value, 70.
            EXPECT_EQ(b.sim.AdjustItem(124), 70); // each value was stored on its way
        }
    }
}

TEST(AdjustDrvTest, SearchMeetsTheTargetOrStopsAfterTheTwoEnds)
{
    // The simulated measurement is 10 + 80 % of the value: 10 at 0, 214 at 255.
    struct Case {
        const char* name;
        int target, tolerance;
        bool met;
    };
    // With measurements from 10 to 214, a target of 230 or 5 cannot be met at either end.
    const Case cases[] = {
        {"target 150 within 4", 150, 4, true},
        {"target exactly reachable", 90, 0, true},
        {"target above the measurement at 255", 230, 3, false},
        {"target below the measurement at 0", 5, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdjustBench b;
        std::vector<int> passes;
        b.drv.SetPassListener([&](int item, int value, bool write) {
            EXPECT_EQ(item, 191);
            EXPECT_TRUE(write);
            passes.push_back(value);
        });
        const imcSearchPlan plan{191, c.target, c.tolerance, 77};
        ASSERT_EQ(RunAdjust(b, [&](auto done) { return b.drv.StartSearch(plan, done); }), cmcCloneCode::Ok);
        const auto sent = ServiceFrames(b);
        const std::vector<int> stored = ArgumentsOf(sent, imcSubStoreValue);
        const imcSearchOutcome& found = b.drv.Search();
        EXPECT_EQ(found.met, c.met);
        // Every search first stores the two ends, 0 and then 255.
        ASSERT_GE(stored.size(), 2u);
        EXPECT_EQ(stored[0], 0);
        EXPECT_EQ(stored[1], 255);
        if (!c.met) {
            // When the target lies outside both ends, the search stops after those two passes and
            // writes the plan's kept value, 77, back.
            EXPECT_EQ(found.passes, 2);
            EXPECT_EQ(stored.size(), 2u);
            EXPECT_EQ(found.result, 77); // the item keeps its value
            EXPECT_EQ(passes.back(), 77);
            continue;
        }
        // The model measurement, for example value 175 gives 10 + 140 = 150.
        const int m = 10 + found.result * 80 / 100;
        EXPECT_LE(std::abs(m - c.target), c.tolerance);
        EXPECT_EQ(passes.back(), found.result);
        // Store, wait 100 ms, measure.
        EXPECT_GE(sent[3].ms - sent[2].ms, 100u);
    }
}

TEST(AdjustDrvTest, SearchWithoutAValueInsideTheToleranceEnds)
{
    // At 300 % the measurements go 0, 3, 6 ...: 100 lies between 99 (33) and 102 (34). With
    // a tolerance of 0 the search ends on the nearer neighbour instead of going back and
    // forth between the two for ever.
    RadioSimConfig config;
    config.adjust.gainPercent = 300;
    // Value 33 measures 99 and 34 measures 102. 100 is 1 from 99 and 2 from 102, so 33 is the
    // nearer value.
    config.adjust.offset = 0; // 0, 3, 6 ...: 100 lies between 99 and 102
    AdjustBench b(config);
    const imcSearchPlan plan{190, 100, 0, 5};
    ASSERT_EQ(RunAdjust(b, [&](auto done) { return b.drv.StartSearch(plan, done); }), cmcCloneCode::Ok);
    EXPECT_FALSE(b.drv.Search().met);
    EXPECT_EQ(b.drv.Search().result, 33); // measures 99, the nearest
    // A bound on the passes shows the search stops instead of alternating between 33 and 34.
    EXPECT_LT(b.drv.Search().passes, 20);
}

TEST(AdjustDrvTest, MalformedAnswerEndsWithCode6)
{
    struct Case {
        const char* name;
        const char* answer;
    };
    // The sound answer is addressed from the radio (EF EE) with the arguments "4A", that is 0x4A.
    // Each other case changes one part: the addresses, the command byte, the model word, a
    // lower-case 'a' (0x61), a 'G' (0x47) that is no hex digit, or a missing byte.
    const Case cases[] = {
        {"sound", "FEFE EF EE E8 8826 0000 03 3441 FD"},
        {"wrong address", "FEFE EE EF E8 8826 0000 03 3441 FD"},
        {"wrong command", "FEFE EF EE E4 8826 0000 03 3441 FD"},
        {"wrong model word", "FEFE EF EE E8 8825 0000 03 3441 FD"},
        {"lower-case digit", "FEFE EF EE E8 8826 0000 03 3461 FD"},
        {"not a digit", "FEFE EF EE E8 8826 0000 03 3447 FD"},
        {"too short", "FEFE EF EE E8 8826 00 3441 FD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RadioSimConfig silent;
        silent.faults.silent = true; // the test answers in the radio's place
        AdjustBench b(silent);
        b.Configure(network);
        ASSERT_TRUE(b.drv.StartList({imcAdjustRequest::Set(imcSubRead, 4, true)}, b.Collect()));
        bool answered = false;
        // Time is advanced by hand in 5 ms steps for up to 2 s, and the scripted answer is written
        // once, after the program's service frame has gone out.
        for (int t = 0; t < 2000 && b.drv.IsBusy(); t += 5) {
            b.timers.Advance(5);
            if (!answered && !b.FramesFromProgram(cmcCmdService).empty()) {
                b.link.RadioWrite(cmcHexTemplateBytes(c.answer));
                answered = true;
            }
        }
        ASSERT_FALSE(b.drv.IsBusy());
        const bool sound = std::string(c.name) == "sound";
        EXPECT_EQ(b.outcome.code, sound ? cmcCloneCode::Ok : cmcCloneCode::Frame);
        // Only the sound answer yields a value; a malformed one leaves -1.
        EXPECT_EQ(b.drv.Answers(), std::vector<int>{sound ? 0x4A : -1});
    }
}

TEST(AdjustDrvTest, RadioFaultsEndTheExchanges)
{
    struct Case {
        const char* fault;
        cmcCloneCode code;
    };
    // A silent radio and one that stalls both end in Timeout; a bad checksum ends in Frame.
    for (const Case c : {Case{"silent", cmcCloneCode::Timeout}, Case{"stall@2", cmcCloneCode::Timeout},
                         Case{"bad-checksum@3", cmcCloneCode::Frame}}) {
        SCOPED_TRACE(c.fault);
        RadioSimConfig config;
        ASSERT_TRUE(ParseRadioSimFault(c.fault, config.faults));
        AdjustBench b(config);
        std::vector<imcAdjustRequest> reads;
        for (std::uint8_t item = 10; item < 15; ++item)
            reads.push_back(imcAdjustRequest::Set(imcSubRead, item, true));
        EXPECT_EQ(RunAdjust(b, [&](auto done) { return b.drv.StartList(reads, done); }), c.code);
        // Whatever the fault, the done callback is called exactly once.
        EXPECT_EQ(b.outcome.calls, 1);
    }
}
