/*
 * Checks the game clock against fake ticks that move only when a test or the step-mode hook
 * advances them. With step mode 0 the clock sums the ticks between Start and Stop; with a positive
 * step mode each reading moves it by 1 ms and calls the wait hook. The fake ticks must exist
 * before a clock is started on them, and the hook is shared by all clocks, so it is removed after
 * use.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "framework/runtime/GameTime.h"
#include "tests/support/TestSupport.h"

namespace {

// Records the waits of step mode instead of sleeping, and lets the fake ticks move by them.
class StepWaits {
public:
    explicit StepWaits(testing_support::FakeTicks& ticks)
    {
        // The hook holds this and the ticks by reference, so both must outlive it; the destructor
        // takes it out again.
        GameTime::SetStepWait([this, &ticks](unsigned int ms) {
            waits.push_back(ms);
            ticks.Advance(ms);
        });
    }
    ~StepWaits() { GameTime::SetStepWait(nullptr); }

    std::vector<unsigned int> waits;
};

} // namespace

TEST(GameTime, StartAndStopAccumulateOnlyTheRunningTime)
{
    testing_support::FakeTicks ticks(5000);
    GameTime clock(0);
    EXPECT_TRUE(clock.Stopped());
    ticks.Advance(400);
    EXPECT_EQ(clock.Time(), 0) << "a new clock reads 0 until started";

    clock.Start();
    EXPECT_FALSE(clock.Stopped());
    ticks.Advance(250);
    clock.Start();
    ticks.Advance(250);
    EXPECT_EQ(clock.Time(), 500) << "a second Start keeps the first start";

    clock.Stop();
    EXPECT_TRUE(clock.Stopped());
    ticks.Advance(300);
    EXPECT_EQ(clock.Time(), 500) << "stopped time does not count";
    clock.Stop();
    EXPECT_EQ(clock.Time(), 500);

    clock.Start();
    ticks.Advance(200);
    EXPECT_EQ(clock.Time(), 700);
}

TEST(GameTime, RunsAcrossTheTickCounterWrap)
{
    // The counter wraps 100 ticks from here, so the 250 ms run crosses zero and ends at 150.
    testing_support::FakeTicks ticks(UINT_MAX - 99);
    GameTime clock(0);
    clock.Start();
    ticks.Advance(250);
    EXPECT_EQ(clock.Time(), 250);
    clock.Stop();
    EXPECT_EQ(clock.Time(), 250);
}

TEST(GameTime, StepModeReadingsAdvanceOneMillisecondAndWait)
{
    struct Case {
        int stepMode;
        unsigned int wait;
    };
    // The expected wait is (mode - 1) * 10 + 1 ms, so mode 3 gives 21 and mode 10 gives 91.
    for (Case test : {Case{1, 1}, Case{3, 21}, Case{10, 91}}) {
        testing_support::FakeTicks ticks;
        // Declared after the ticks so that it is destroyed first and the hook never refers to dead
        // ticks.
        StepWaits steps(ticks);
        GameTime clock(test.stepMode);
        EXPECT_EQ(clock.Time(), 0) << "step mode " << test.stepMode;
        EXPECT_EQ(clock.Time(), 1);
        clock.Start();
        EXPECT_EQ(clock.Time(), 2) << "running or not makes no difference";
        EXPECT_EQ(steps.waits, std::vector<unsigned int>(3, test.wait));
    }
}

TEST(GameTime, StepModeStopAddsTheRealTimeSinceStart)
{
    testing_support::FakeTicks ticks;
    StepWaits steps(ticks);
    GameTime clock(1);
    clock.Start();
    ticks.Advance(100);
    // Stop adds the 100 ms of ticks since Start. The first reading returns that sum, and the step
    // shows in the second, 101.
    clock.Stop();
    EXPECT_EQ(clock.Time(), 100);
    EXPECT_EQ(clock.Time(), 101);
}

TEST(GameTime, NegativeStepModeIsTheRealClock)
{
    testing_support::FakeTicks ticks;
    StepWaits steps(ticks);
    GameTime clock(-2);
    EXPECT_EQ(clock.GetStepMode(), 0);
    clock.Start();
    ticks.Advance(40);
    EXPECT_EQ(clock.Time(), 40);
    // A second reading at the same tick must not move; in step mode it would read 41.
    EXPECT_EQ(clock.Time(), 40);
    EXPECT_TRUE(steps.waits.empty());
}

TEST(GameTime, ReadingsPastTwoToThe31AndTwoToThe32RunOnModulo32Bits)
{
    // Readings are int; a clock that has run longer than 2^31 ms reads negative, and what timers
    // rely on is that the unsigned differences of readings stay the real ones.
    for (unsigned int start : {(1u << 31) - 100, 0u - 100u}) {
        testing_support::FakeTicks ticks(3);
        GameTime clock(0);
        clock.Start();
        ticks.Advance(start);
        unsigned int before = static_cast<unsigned int>(clock.Time());
        EXPECT_EQ(before, start);
        ticks.Advance(250);
        clock.Stop();
        ticks.Advance(1000);
        clock.Start();
        ticks.Advance(50);
        // The clock ran 250 + 50 ms, and the 1000 ms while stopped do not count. Unsigned
        // subtraction gives 300 even where the reading wrapped in between.
        EXPECT_EQ(static_cast<unsigned int>(clock.Time()) - before, 300u) << "from " << start;
    }
}
