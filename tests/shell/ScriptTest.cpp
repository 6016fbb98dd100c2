/*
 * Pins down how a Script schedules, runs and remembers its states, with time under the test's
 * control. A test sets the fake ticks, the game clock turns them into a reading that starts at 0,
 * and DoScript makes one tick, which may call DoState. RecordingScript lists what ran and when,
 * and the tests compare those lists. ChangeState only makes a schedule; the handler waits for a
 * DoScript call.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <vector>

#include "framework/runtime/GameTime.h"
#include "framework/shell/Script.h"
#include "tests/support/TestSupport.h"

using testing_support::FakeTicks;

namespace {

// Records every handler call with the clock reading it ran at; a state may carry an action
// that the handler runs, as a subclass's switch would.
class RecordingScript : public Script {
public:
    explicit RecordingScript(GameTime* clock) : Script(clock) {}

    // The run is recorded before its action, so an action that reschedules finds its own run
    // already listed. The lookup uses find because operator[] would insert an empty function for
    // an unknown state, and calling that throws.
    void DoState(int state) override
    {
        runs.push_back(state);
        times.push_back(static_cast<unsigned int>(GetClock()->Time()));
        auto action = actions.find(state);
        if (action != actions.end()) {
            action->second(*this);
        }
    }

    std::vector<int> runs;
    std::vector<unsigned int> times;
    std::map<int, std::function<void(RecordingScript&)>> actions;
};

// A running game clock that reads 0 at the start of the test.
class ScriptTest : public ::testing::Test {
protected:
    // The ticks stand at 5000 here, so a later tick value of 5001 makes the clock read 1.
    void SetUp() override { clock.Start(); }

    // Moves the game clock to ms and ticks the script once, as one frame would.
    void TickAt(RecordingScript& script, unsigned int ms)
    {
        // ms is a reading, not a step: two calls with the same value leave the clock where it is,
        // which is how tests tick without time passing.
        ticks.Set(startTicks + ms);
        script.DoScript();
    }

    // Declared before ticks, which is initialised from it; members are set up in the order of
    // their declaration.
    const unsigned int startTicks = 5000;
    FakeTicks ticks{startTicks};
    GameTime clock;
};

} // namespace

// State 0 is pending from construction, and a next state of -1 means that nothing is pending.
TEST_F(ScriptTest, NewScriptRunsStateZeroOnTheFirstTickOnceTheClockReadsOneOrMore)
{
    RecordingScript script(&clock);
    EXPECT_EQ(script.GetState(), 0);
    EXPECT_EQ(script.GetNextState(), 0);
    EXPECT_EQ(script.GetPrevState(), 0);

    TickAt(script, 0);
    TickAt(script, 0);
    EXPECT_TRUE(script.runs.empty()) << "the clock has not moved from 0";

    TickAt(script, 1);
    EXPECT_EQ(script.runs, std::vector<int>{0});
    EXPECT_EQ(script.GetNextState(), -1);

    TickAt(script, 50);
    EXPECT_EQ(script.runs.size(), 1u) << "state 0 runs once";
}

// The clock already reads 4000 when the script is made, so state 0 needs no further movement of
// the clock, unlike at reading 0.
TEST_F(ScriptTest, NewScriptMadeLateRunsStateZeroOnItsFirstTick)
{
    ticks.Set(startTicks + 4000);
    RecordingScript script(&clock);
    script.DoScript();
    EXPECT_EQ(script.runs, std::vector<int>{0});
}

TEST_F(ScriptTest, ScheduledStateIsCurrentAtOnceAndRunsWhenTheDelayHasPassed)
{
    RecordingScript script(&clock);
    TickAt(script, 1);
    ticks.Set(startTicks + 1000);
    script.ChangeState(5, 300);
    EXPECT_EQ(script.GetState(), 5);
    EXPECT_EQ(script.GetNextState(), 5);
    EXPECT_EQ(script.runs, std::vector<int>{0}) << "the handler never runs inside ChangeState";

    // Scheduled at 1000 with a delay of 300, the state is due at 1300: 1299 is the last reading
    // that must still hold it back.
    TickAt(script, 1100);
    TickAt(script, 1299);
    EXPECT_EQ(script.runs, std::vector<int>{0});

    TickAt(script, 1300);
    EXPECT_EQ(script.runs, (std::vector<int>{0, 5}));
    EXPECT_EQ(script.times.back(), 1300u);
    EXPECT_EQ(script.GetState(), 5);
    EXPECT_EQ(script.GetNextState(), -1);
    EXPECT_EQ(script.GetPrevState(), 5) << "ChangeState already made 5 current";

    TickAt(script, 2000);
    EXPECT_EQ(script.runs.size(), 2u);
}

// Scheduling before the first tick replaces the pending state 0, so only 4 is ever recorded,
// though its tick comes 4900 ms late.
TEST_F(ScriptTest, LateTickStillRunsTheStateOnce)
{
    RecordingScript script(&clock);
    script.ChangeState(4, 100);
    TickAt(script, 5000);
    TickAt(script, 5001);
    EXPECT_EQ(script.runs, std::vector<int>{4});
}

TEST_F(ScriptTest, ShortFormsScheduleTheRightStateAfterOneMillisecond)
{
    struct Case {
        const char* name;
        std::function<void(Script&)> call;
        int expected;
    };
    const std::vector<Case> cases = {
        {"ChangeState(-1, 1)", [](Script& s) { s.ChangeState(-1, 1); }, 8},
        {"ChangeState(-1)", [](Script& s) { s.ChangeState(-1); }, 8},
        {"ChangeState()", [](Script& s) { s.ChangeState(); }, 8},
        {"ChangeState(3)", [](Script& s) { s.ChangeState(3); }, 3},
        {"SameState()", [](Script& s) { s.SameState(); }, 7},
    };
    for (const Case& c : cases) {
        ticks.Set(startTicks + 10);
        RecordingScript script(&clock);
        // From a current state of 7, -1 stands for the next one, 7 + 1 = 8, and SameState keeps 7.
        // The default delay of 1 ms, set at 10, falls due at 11.
        script.SetState(7);
        c.call(script);
        EXPECT_EQ(script.GetState(), c.expected) << c.name;
        EXPECT_EQ(script.GetNextState(), c.expected) << c.name;
        TickAt(script, 10);
        EXPECT_TRUE(script.runs.empty()) << c.name << " ran before the clock moved";
        TickAt(script, 11);
        EXPECT_EQ(script.runs, std::vector<int>{c.expected}) << c.name;
    }
}

// A delay of 0 or less does not wait for the clock to move: it stands still at 100, and the state
// still runs on the next tick.
TEST_F(ScriptTest, ZeroOrNegativeDelayRunsOnTheNextTickEvenOnAStoppedClock)
{
    for (int delay : {0, -5}) {
        RecordingScript script(&clock);
        TickAt(script, 100);
        ASSERT_EQ(script.runs, std::vector<int>{0});
        script.ChangeState(9, delay);
        EXPECT_EQ(script.GetState(), 9) << "delay " << delay;
        EXPECT_EQ(script.GetNextState(), 9) << "delay " << delay;
        clock.Stop();
        TickAt(script, 100);
        EXPECT_EQ(script.runs, (std::vector<int>{0, 9})) << "delay " << delay;
        EXPECT_EQ(script.GetNextState(), -1) << "delay " << delay;
        TickAt(script, 100);
        EXPECT_EQ(script.runs.size(), 2u) << "delay " << delay << ": it runs once";
        // The second delay needs a running clock and the ticks back at their start, so that its
        // new script also runs state 0 at 100.
        clock.Start();
        ticks.Set(startTicks);
    }
}

TEST_F(ScriptTest, ZeroDelayFromInsideAHandlerWaitsForTheNextTick)
{
    RecordingScript script(&clock);
    // A chain of states that each move on at once: one state per tick, never a loop inside one.
    for (int state : {1, 2}) {
        script.actions[state] = [](RecordingScript& s) { s.ChangeState(-1, 0); };
    }
    // The clock stays at 1 throughout, so only the number of ticks moves the chain. State 1
    // schedules 2 and state 2 schedules 3; 3 has no action, so the chain ends after four runs.
    TickAt(script, 1);
    script.ChangeState(1, 0);
    TickAt(script, 1);
    EXPECT_EQ(script.runs, (std::vector<int>{0, 1}));
    EXPECT_EQ(script.GetNextState(), 2);
    TickAt(script, 1);
    TickAt(script, 1);
    EXPECT_EQ(script.runs, (std::vector<int>{0, 1, 2, 3}));
    TickAt(script, 1);
    EXPECT_EQ(script.runs.size(), 4u);
}

TEST_F(ScriptTest, LaterScheduleReplacesOneNotYetFired)
{
    RecordingScript script(&clock);
    TickAt(script, 1);
    ticks.Set(startTicks + 500);
    script.ChangeState(3, 1);
    script.ChangeState(6, 200);
    // The first schedule would have been due at 501 and the second is due at 500 + 200 = 700.
    TickAt(script, 501);
    TickAt(script, 699);
    EXPECT_EQ(script.runs, std::vector<int>{0}) << "the second schedule's delay counts";
    TickAt(script, 700);
    TickAt(script, 900);
    EXPECT_EQ(script.runs, (std::vector<int>{0, 6})) << "only the second schedule runs";
}

// SetState changes only the current state. When the pending 5 fires, the state current at that
// moment, 2, becomes the previous one.
TEST_F(ScriptTest, SetStateKeepsThePendingStateAndBecomesThePreviousOne)
{
    RecordingScript script(&clock);
    TickAt(script, 1);
    script.ChangeState(5, 10);
    script.SetState(2);
    EXPECT_EQ(script.GetState(), 2);
    EXPECT_EQ(script.GetNextState(), 5);
    TickAt(script, 11);
    EXPECT_EQ(script.runs, (std::vector<int>{0, 5}));
    EXPECT_EQ(script.GetState(), 5);
    EXPECT_EQ(script.GetPrevState(), 2);
}

// The pending state must be cleared before the handler is called: clearing it afterwards would
// wipe out the schedule the handler has just made.
TEST_F(ScriptTest, HandlerMayRescheduleAndItsScheduleIsThePendingOne)
{
    RecordingScript script(&clock);
    int polls = 0;
    // State 6 polls every 100 ms until its third run, then moves on to the next state.
    script.actions[6] = [&polls](RecordingScript& s) {
        if (++polls < 3) {
            s.SameState(100);
        } else {
            s.ChangeState(-1, 50);
        }
    };
    TickAt(script, 1);
    script.ChangeState(6, 1);
    TickAt(script, 2);
    EXPECT_EQ(script.GetNextState(), 6) << "the handler's schedule survives the tick that ran it";
    // Ticking at each millisecond makes the recorded times exact: due at 2, then 100 later at 102
    // and 202, then 50 later at 252 for state 7. Coarser steps would record late runs.
    for (unsigned int ms = 3; ms <= 400; ++ms) {
        TickAt(script, ms);
    }
    EXPECT_EQ(script.runs, (std::vector<int>{0, 6, 6, 6, 7}));
    EXPECT_EQ(script.times, (std::vector<unsigned int>{1, 2, 102, 202, 252}));
    EXPECT_EQ(script.GetNextState(), -1);
}

// Scheduled at reading 1, the state is due at 101. The clock holds 1 while the ticks go on to
// 1000, so tick 1099 reads 100 and tick 1100 reads 101.
TEST_F(ScriptTest, StoppedClockHoldsThePendingState)
{
    RecordingScript script(&clock);
    TickAt(script, 1);
    script.ChangeState(4, 100);
    clock.Stop();
    TickAt(script, 1000);
    EXPECT_EQ(script.runs, std::vector<int>{0});
    clock.Start();
    TickAt(script, 1099);
    EXPECT_EQ(script.runs, std::vector<int>{0}) << "only 99 ms ran on the game clock";
    TickAt(script, 1100);
    EXPECT_EQ(script.runs, (std::vector<int>{0, 4}));
}

TEST_F(ScriptTest, DelayRunsAcrossTheClockWrap)
{
    RecordingScript script(&clock);
    TickAt(script, 1);
    // Fifty milliseconds before the reading returns to 0, so a delay of 100 falls due at reading
    // 50. Steps 10 to 49 lie before the wrap and 99 after it, at 49. Comparing the reading
    // directly with the due time would fire at the first step, since 50 is less than any reading
    // before the wrap.
    const unsigned int start = UINT_MAX - 49;
    ticks.Set(startTicks + start);
    script.ChangeState(3, 100);
    for (unsigned int step : {10u, 40u, 49u, 99u}) {
        TickAt(script, start + step);
        EXPECT_EQ(script.runs, std::vector<int>{0}) << step << " ms after the schedule";
    }
    TickAt(script, start + 100);
    EXPECT_EQ(script.runs, (std::vector<int>{0, 3}));
    EXPECT_EQ(script.times.back(), 50u) << "the clock has wrapped";
}
