// What every wait and background step relies on from the timer service, asserted against
// both: the manual timers on virtual time and the Qt timers on the event loop.
#include "base/cmcManualTimers.h"
#include "platform/cmcQtTimers.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Virtual time: nothing moves unless the test advances the manual timers. The constructor argument
// is passed as it stands.
struct ManualClock {
    cmcManualTimers timers{1000};
    bool WaitFor(const std::function<bool()>& done)
    {
        // Stepping one millisecond at a time stops at the first millisecond the condition holds,
        // so the clock is not carried far past it. It gives up after 5000 ms of virtual time, the
        // same limit the Qt clock uses.
        for (int ms = 0; ms < 5000 && !done(); ++ms)
            timers.Advance(1);
        return done();
    }
    void Idle(int ms) { timers.Advance(static_cast<std::uint32_t>(ms)); }
};

struct QtClock {
    cmcQtTimers timers;
    // qWaitFor keeps the event loop running until the condition holds or 5000 ms of real time have
    // passed.
    bool WaitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 5000); }
    void Idle(int ms) { QTest::qWait(ms); }
};

template <class Clock>
class TimerContractTest : public testing::Test {
protected:
    // Each test builds a fresh clock, and with it the timer service under test.
    Clock clock;
};

class ClockNames {
public:
    template <class T>
    static std::string GetName(int)
    {
        // Names the typed instances Manual and Qt in test output.
        return std::is_same_v<T, ManualClock> ? "Manual" : "Qt";
    }
};
using Clocks = testing::Types<ManualClock, QtClock>;
TYPED_TEST_SUITE(TimerContractTest, Clocks, ClockNames);
} // namespace

TYPED_TEST(TimerContractTest, TheServiceIsInstalledForItsLifetime)
{
    EXPECT_EQ(&cmcTimers(), &this->clock.timers);
    // Constructing a second service replaces the installed one, and destroying it puts the outer
    // one back.
    cmcTimerService* const outer = &cmcTimers();
    {
        TypeParam inner;
        EXPECT_EQ(&cmcTimers(), &inner.timers);
    }
    EXPECT_EQ(&cmcTimers(), outer);
}

TYPED_TEST(TimerContractTest, PassLetsTheClockGoWithoutTicking)
{
    int ticks = 0;
    auto slot = this->clock.timers.CreateSlot([&] { ++ticks; });
    slot->Start(1);
    const std::uint32_t before = this->clock.timers.NowMs();
    // Pass advances the clock by at least the given time without running any slot, even one due
    // every millisecond.
    this->clock.timers.Pass(20);
    EXPECT_GE(this->clock.timers.NowMs() - before, 20u);
    EXPECT_EQ(ticks, 0); // a busy wait runs nothing
}

TYPED_TEST(TimerContractTest, SlotsTickUntilStoppedAndRestartWithANewInterval)
{
    int ticks = 0;
    auto slot = this->clock.timers.CreateSlot([&] { ++ticks; });
    this->clock.Idle(20);
    EXPECT_EQ(ticks, 0); // created, not started

    const std::uint32_t started = this->clock.timers.NowMs();
    slot->Start(10);
    EXPECT_TRUE(this->clock.WaitFor([&] { return ticks >= 3; }));
    // Three ticks of a 10 ms slot take at least 30 ms of the clock.
    EXPECT_GE(this->clock.timers.NowMs() - started, 30u);

    slot->Stop();
    const int atStop = ticks;
    this->clock.Idle(50);
    EXPECT_EQ(ticks, atStop);

    // A restart takes the new 2 ms interval; five more ticks are expected after the stop.
    slot->Start(2);
    EXPECT_TRUE(this->clock.WaitFor([&] { return ticks >= atStop + 5; }));
}

TYPED_TEST(TimerContractTest, ASlotMayBeDestroyedInItsOwnTick)
{
    int ticks = 0;
    int otherTicks = 0;
    std::unique_ptr<cmcTimerSlot> shortLived;
    // The slot resets the pointer that owns it while its own tick is running.
    shortLived = this->clock.timers.CreateSlot([&] {
        ++ticks;
        shortLived.reset();
    });
    auto other = this->clock.timers.CreateSlot([&] { ++otherTicks; });
    shortLived->Start(2);
    other->Start(2);
    // Waiting on the other slot's ticks gives the short-lived slot time to tick again had it
    // survived, so one tick proves it stopped.
    EXPECT_TRUE(this->clock.WaitFor([&] { return otherTicks >= 5; }));
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(shortLived, nullptr);
}
