/*
 * Runs countdown timers on a game clock fed by fake ticks and compares the callbacks, written down
 * as text lines, with the expected ones. A timer attaches to its driver on Start, and the first
 * frame after that fixes the moment it counts from. Each driver frame then lets the timer report
 * ticks, and a stop and an expiry at the end; a timer that stopped loudly or expired is dropped
 * from the list on a later frame. Much of the file covers listeners that stop, adjust or delete
 * timers from inside a callback, and clock readings that wrap.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/runtime/GameTime.h"
#include "framework/runtime/Timer.h"
#include "framework/runtime/TimerListener.h"
#include "tests/support/TestSupport.h"

namespace {

// Writes every callback as one line, stamped with the game time it came at.
class RecordingListener : public TimerListener {
public:
    explicit RecordingListener(GameTime& clock) : _clock(clock) {}

    void TimerStarted(int id, unsigned int remaining) override { Note(id, "started " + std::to_string(remaining)); }
    void TimerAdjusted(int id, unsigned int remaining) override { Note(id, "adjusted " + std::to_string(remaining)); }
    void TimerPause(int id, unsigned int remaining) override { Note(id, "pause " + std::to_string(remaining)); }
    void TimerUnpause(int id, unsigned int remaining) override { Note(id, "unpause " + std::to_string(remaining)); }
    void TimerStopped(int id, unsigned int remaining) override
    {
        // The line is written, and onEvent called, before onStopped, so a deletion in either hook
        // finds the line already stored.
        Note(id, "stopped " + std::to_string(remaining));
        if (onStopped)
            onStopped();
    }
    void TimerTicked(int id, unsigned int remaining, int ticks) override
    {
        Note(id, "ticked " + std::to_string(remaining) + " x" + std::to_string(ticks));
    }
    void TimerExpired(int id) override
    {
        Note(id, "expired");
        if (onExpired)
            onExpired();
    }

    std::vector<std::string> lines;
    std::function<void()> onStopped;
    std::function<void()> onExpired;
    // Hears every callback after it is written down: the id, the event's name and the remaining
    // time (0 for an expiry).
    std::function<void(int id, const std::string& event, unsigned int remaining)> onEvent;

private:
    void Note(int id, const std::string& text)
    {
        // A stamp of -1 marks a callback that came while the game clock was stopped.
        lines.push_back(std::to_string(_clock.Stopped() ? -1 : _clock.Time()) + " #" + std::to_string(id) + " " + text);
        if (onEvent) {
            std::string event = text.substr(0, text.find(' '));
            // In "ticked 3992 x1" the event is ticked, and stoul reads 3992 and stops at the next
            // space. "expired" has no space, so it is taken whole and the remaining time is 0.
            size_t number = text.find(' ');
            onEvent(id, event, number == std::string::npos ? 0 : std::stoul(text.substr(number + 1)));
        }
    }

    GameTime& _clock;
};

// A running game clock on fake ticks, a timer driver standing in for the animation manager,
// and frames of 16 ms.
class TimerTest : public ::testing::Test {
protected:
    // The ticks start at 1000, but the clock counts from its own Start, so game time begins at 0
    // in each test.
    TimerTest() : listener(clock) { clock.Start(); }

    void Frames(int count, unsigned int ms = 16)
    {
        for (int i = 0; i < count; ++i) {
            ticks.Advance(ms);
            driver.TickTimers();
        }
    }

    // Frames until the game clock reads at least the time.
    void FramesUntil(int gameTime)
    {
        // The clock must be running, or this never ends. It can overshoot by up to 15 ms: 500 is
        // reached at 512.
        while (clock.Time() < gameTime)
            Frames(1);
    }

    // The order matters: the ticks must be in place before the clock starts on them, and the
    // listener keeps a reference to the clock.
    testing_support::FakeTicks ticks{1000};
    GameTime clock{0};
    TimerDriver driver;
    RecordingListener listener;
};

using Lines = std::vector<std::string>;

// "#id event" of each line from the index on, without the stamps and numbers.
Lines Events(const Lines& lines, size_t from = 0)
{
    Lines events;
    for (size_t i = from; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        size_t id = line.find('#');
        // Finds the space after the event's name by skipping the one after the id: "512 #2 pause
        // 2504" becomes "#2 pause". An expiry has no such space and is kept to its end.
        size_t end = line.find(' ', line.find(' ', id) + 1);
        events.push_back(line.substr(id, end == std::string::npos ? std::string::npos : end - id));
    }
    return events;
}

} // namespace

TEST_F(TimerTest, CountdownReportsStartTicksStopAndExpiry)
{
    Timer timer(&clock, 7, &driver, &listener);
    EXPECT_EQ(timer.GetName(), "Timer");
    EXPECT_FALSE(timer.Started());
    EXPECT_TRUE(timer.Paused());

    timer.Start(5000, 1000);
    EXPECT_TRUE(timer.Running());
    EXPECT_EQ(driver.GetTimers(), std::vector<Timer*>{&timer});
    // The first frame, at 16 ms, fixes the start; ticks need more than 1000 ms since the last.
    FramesUntil(5016);
    // The start is fixed at 16, and frames fall on multiples of 16. At 1016 exactly 1000 ms would
    // have passed, which is not yet more than the interval, so the tick comes at 1024 with 5000 -
    // 1008 = 3992 left. The countdown is over at 5016, which the frame at 5024 is the first to
    // see; only 976 ms have passed since the last tick, so no tick precedes the stop.
    EXPECT_EQ(listener.lines, (Lines{
                                  "0 #7 started 5000",
                                  "1024 #7 ticked 3992 x1",
                                  "2032 #7 ticked 2984 x1",
                                  "3040 #7 ticked 1976 x1",
                                  "4048 #7 ticked 968 x1",
                                  "5024 #7 stopped 0",
                                  "5024 #7 expired",
                              }));
    EXPECT_EQ(timer.GetTimeRemaining(), 0) << "expiry reports and keeps 0, not a wrapped value";
    EXPECT_FALSE(timer.Started());
    EXPECT_TRUE(timer.CanDetach());
    EXPECT_TRUE(driver.HasTimer(&timer)) << "dropped on a later frame";

    Frames(1);
    EXPECT_FALSE(driver.HasTimer(&timer));
    // Being dropped clears the mark, so the timer can be started and attached again.
    EXPECT_FALSE(timer.CanDetach());
}

TEST_F(TimerTest, StartWhileStartedChangesNothing)
{
    Timer timer(&clock, 1, &driver, &listener);
    timer.Start(5000, 1000);
    Frames(10);
    timer.Start(100, 10);
    // Both the duration and the interval of the first Start hold, and no second list entry or
    // report appears.
    EXPECT_EQ(timer.GetDuration(), 5000);
    EXPECT_EQ(timer.GetInterval(), 1000u);
    EXPECT_EQ(listener.lines, Lines{"0 #1 started 5000"});
    EXPECT_EQ(driver.GetTimers().size(), 1u);
}

TEST_F(TimerTest, PauseHoldsTheCountdownAndItsTicks)
{
    Timer timer(&clock, 2, &driver, &listener);
    timer.Start(3000, 1000);
    FramesUntil(500);
    timer.Pause();
    EXPECT_TRUE(timer.Paused());
    EXPECT_FALSE(timer.Running());
    // A repeated Pause, like the repeated Unpause below, must report nothing and must not shift
    // the countdown.
    timer.Pause();
    FramesUntil(2500);
    timer.Unpause();
    timer.Unpause();
    FramesUntil(5100);
    // Up to the pause 512 - 16 = 496 ms have run, leaving 2504. The part of the interval already
    // run is kept as well: 496 ms before the pause and 512 ms after it make the 1008 ms at which
    // the first tick comes.
    EXPECT_EQ(listener.lines, (Lines{
                                  "0 #2 started 3000",
                                  "512 #2 pause 2504",
                                  "2512 #2 unpause 2504",
                                  "3024 #2 ticked 1992 x1",
                                  "4032 #2 ticked 984 x1",
                                  "5024 #2 stopped 0",
                                  "5024 #2 expired",
                              }))
        << "expiry two seconds later, no tick while paused";
}

TEST_F(TimerTest, PauseAndUnpauseNeedAStartedTimer)
{
    Timer timer(&clock, 3, &driver, &listener);
    timer.Pause();
    timer.Unpause();
    EXPECT_TRUE(listener.lines.empty());
    // A timer that is not started counts as paused, although it never reported a pause.
    EXPECT_TRUE(timer.Paused());
}

TEST_F(TimerTest, AdjustmentsAndTheirClamps)
{
    struct Case {
        const char* what;
        std::function<void(Timer&)> adjust;
        int remaining;
        unsigned int reported;
    };
    // Each case starts from 4000 ms left of 5000. The timer itself keeps a time below 0, while the
    // listener is told 0: 4000 - 6000 leaves -2000. A later Add counts from the kept value, so 500
    // more gives -1500, and the clamp at the duration has no effect there.
    const std::vector<Case> cases = {
        {"Add with clamp stops at the duration", [](Timer& t) { t.Add(2000, true); }, 5000, 5000},
        {"Add without clamp goes past it", [](Timer& t) { t.Add(2000, false); }, 6000, 6000},
        {"Subtract with clamp stops at 0", [](Timer& t) { t.Subtract(6000, true); }, 0, 0},
        {"Subtract within range", [](Timer& t) { t.Subtract(1000, true); }, 3000, 3000},
        {"Subtract without clamp goes below 0, reported as 0", [](Timer& t) { t.Subtract(6000, false); }, -2000, 0},
        {"Add with clamp from below 0 adds", [](Timer& t) { t.Subtract(6000, false); t.Add(500, true); }, -1500, 0},
        {"Add of a huge amount saturates", [](Timer& t) { t.Add(4000000000u, false); }, INT_MAX, INT_MAX},
    };
    for (const Case& test : cases) {
        RecordingListener heard(clock);
        Timer timer(&clock, 4, &driver, &heard);
        timer.Start(5000, 1000);
        // This frame fixes the start. The next one takes off exactly 1000 ms, which is not enough
        // for a tick, so 4000 are left and the tick is still due.
        Frames(1);
        Frames(1, 1000);
        ASSERT_EQ(timer.GetTimeRemaining(), 4000) << test.what;

        heard.lines.clear();
        test.adjust(timer);
        EXPECT_EQ(timer.GetTimeRemaining(), test.remaining) << test.what;
        ASSERT_FALSE(heard.lines.empty()) << test.what;
        // Even with nothing left, the adjustment is the last report; the expiry waits for the next
        // frame.
        EXPECT_EQ(heard.lines.back(), std::to_string(clock.Time()) + " #4 adjusted " + std::to_string(test.reported))
            << test.what;

        // The next frame keeps the change: 16 ms more have gone.
        heard.lines.clear();
        Frames(1);
        if (test.remaining > 16) {
            EXPECT_EQ(timer.GetTimeRemaining(), test.remaining - 16) << test.what;
            EXPECT_TRUE(timer.Running()) << test.what;
        } else {
            std::string now = std::to_string(clock.Time());
            // By now 1016 ms have passed since the start, so the overdue tick comes first, with 0
            // left, and then the stop and the expiry in the same frame.
            EXPECT_EQ(heard.lines, (Lines{now + " #4 ticked 0 x1", now + " #4 stopped 0", now + " #4 expired"}))
                << test.what;
        }
        timer.Stop(true);
        Frames(1);
    }
}

TEST_F(TimerTest, AdjustmentBeforeTheFirstFrameCountsFromTheFixedStart)
{
    // Puts the clock far from 0. If an adjustment treated the start not yet fixed as time 0, the
    // timer would seem to have run 60000 ms.
    FramesUntil(60000);
    // Without a driver nobody ticks the timer, so the test calls DoIt itself.
    Timer timer(&clock, 5, nullptr, &listener);
    timer.Start(5000, 1000);
    timer.Add(1000, false);
    timer.Subtract(500, false);
    EXPECT_EQ(timer.GetTimeRemaining(), 5500);
    ticks.Advance(16);
    // This first DoIt only fixes the start, so the 16 ms before it are not taken off the 5500.
    timer.DoIt();
    EXPECT_TRUE(timer.Running()) << "the adjustment must not expire it at once";
    EXPECT_EQ(timer.GetTimeRemaining(), 5500);
    ticks.Advance(5000);
    timer.DoIt();
    EXPECT_EQ(timer.GetTimeRemaining(), 500);
    ticks.Advance(500);
    timer.DoIt();
    EXPECT_FALSE(timer.Started());
    EXPECT_EQ(listener.lines.back(), std::to_string(clock.Time()) + " #5 expired");
}

TEST_F(TimerTest, FirstFrameAtGameTimeZeroFixesTheStart)
{
    // Takes over from the fixture's ticks, so that the clock reads exactly 0 when the start is
    // fixed.
    testing_support::FakeTicks fresh(0);
    GameTime atZero(0);
    atZero.Start();
    Timer timer(&atZero, 6, nullptr, nullptr);
    timer.Start(100, 10);
    timer.DoIt();
    fresh.Advance(60);
    timer.DoIt();
    // 100 - 60. If a start time of 0 were taken to mean not fixed yet, the second DoIt would fix
    // it again and leave 100.
    EXPECT_EQ(timer.GetTimeRemaining(), 40);
}

TEST_F(TimerTest, IntervalZeroCountsAsOneMillisecond)
{
    Timer timer(&clock, 8, nullptr, &listener);
    timer.Start(100, 0);
    // An interval kept as 0 would divide by zero when ticks are counted; 1 makes 100 ms worth 100
    // ticks.
    EXPECT_EQ(timer.GetInterval(), 1u);
    EXPECT_EQ(timer.GetTicksRemaining(), 100u);
    timer.DoIt();
    ticks.Advance(5);
    timer.DoIt();
    // Several intervals passed in one frame are reported in one callback that carries their count.
    EXPECT_EQ(listener.lines.back(), std::to_string(clock.Time()) + " #8 ticked 95 x5");
}

TEST_F(TimerTest, TicksRemainingAreWholeIntervals)
{
    Timer timer(&clock, 9, nullptr, nullptr);
    timer.Start(2500, 1000);
    // 2500 / 1000 rounds down to 2. Taking off 3000 leaves -500, which must give 0 ticks and not a
    // huge unsigned number.
    EXPECT_EQ(timer.GetTicksRemaining(), 2u);
    timer.Subtract(3000, false);
    EXPECT_EQ(timer.GetTicksRemaining(), 0u) << "no wrapped count below 0";
}

TEST_F(TimerTest, SilentStopStaysListedAndRestartsWithoutSecondAttach)
{
    Timer timer(&clock, 10, &driver, &listener);
    timer.Start(5000, 1000);
    Frames(3);
    timer.Stop(true);
    EXPECT_FALSE(timer.Started());
    // A silent stop does not mark the timer for dropping, so it keeps its place in the list, and
    // the Start below must not add it twice.
    EXPECT_FALSE(timer.CanDetach());
    Frames(5);
    EXPECT_TRUE(driver.HasTimer(&timer));
    EXPECT_EQ(listener.lines, Lines{"0 #10 started 5000"});

    timer.Start(1000, 100);
    EXPECT_EQ(driver.GetTimers().size(), 1u);
    EXPECT_EQ(timer.GetTimeRemaining(), 1000);
}

TEST_F(TimerTest, LoudStopReportsAndIsDroppedNextFrame)
{
    Timer timer(&clock, 11, &driver, &listener);
    timer.Start(5000, 1000);
    FramesUntil(1500);
    timer.Stop(false);
    // FramesUntil(1500) ends at 1504, so 1488 ms have run since the start at 16 and 3512 are left.
    EXPECT_EQ(listener.lines.back(), std::to_string(clock.Time()) + " #11 stopped 3512");
    timer.Stop(false);
    // The three lines are the start, the tick at 1024 and the first stop.
    EXPECT_EQ(listener.lines.size(), 3u) << "a second stop reports nothing";
    Frames(1);
    EXPECT_FALSE(driver.HasTimer(&timer));
}

TEST_F(TimerTest, StartingAStoppedTimerBeforeItIsDroppedKeepsIt)
{
    Timer timer(&clock, 12, &driver, &listener);
    timer.Start(5000, 1000);
    Frames(1);
    timer.Stop(false);
    timer.Start(2000, 1000);
    // Start takes back the drop mark left by the loud stop; otherwise the next frame would remove
    // a running timer.
    EXPECT_FALSE(timer.CanDetach());
    Frames(3);
    EXPECT_TRUE(driver.HasTimer(&timer));
    EXPECT_TRUE(timer.Running());
}

TEST_F(TimerTest, RestartBeginsAgainFromTheFullDuration)
{
    Timer timer(&clock, 13, &driver, &listener);
    timer.Start(3000, 1000);
    FramesUntil(2000);
    listener.lines.clear();
    timer.Restart();
    // Restart reports a new start and no stop for the run it cuts short.
    EXPECT_EQ(listener.lines, Lines{std::to_string(clock.Time()) + " #13 started 3000"});
    Frames(1);
    // The start is fixed anew on this frame, so the full duration is still there; the next frame
    // takes off the first 16 ms.
    EXPECT_EQ(timer.GetTimeRemaining(), 3000);
    Frames(1);
    EXPECT_EQ(timer.GetTimeRemaining(), 2984);
}

TEST_F(TimerTest, StoppedGameClockFreezesTheTimer)
{
    Timer timer(&clock, 14, &driver, &listener);
    timer.Start(1000, 100);
    Frames(1);
    clock.Stop();
    // These 3200 ms of ticks would be more than enough to expire the timer, but the stopped clock
    // does not pass them on.
    Frames(200);
    EXPECT_EQ(timer.GetTimeRemaining(), 1000);
    clock.Start();
    Frames(1);
    EXPECT_EQ(timer.GetTimeRemaining(), 984);
}

TEST_F(TimerTest, DriverDropsAtMostOneTimerPerFrameInListOrder)
{
    Timer first(&clock, 21, &driver, nullptr);
    Timer second(&clock, 22, &driver, nullptr);
    Timer third(&clock, 23, &driver, nullptr);
    first.Start(1000, 100);
    second.Start(1000, 100);
    third.Start(1000, 100);
    // Stopped in the reverse of their list order, so the frames below show that the list decides
    // who is dropped first. Both are marked, yet each frame removes one.
    second.Stop(false);
    first.Stop(false);
    EXPECT_EQ(driver.GetTimers(), (std::vector<Timer*>{&first, &second, &third}));
    Frames(1);
    EXPECT_EQ(driver.GetTimers(), (std::vector<Timer*>{&second, &third}));
    Frames(1);
    EXPECT_EQ(driver.GetTimers(), std::vector<Timer*>{&third});
    // The first frame fixed the start and the second took off 16 ms, though each of them also
    // dropped a timer.
    EXPECT_EQ(third.GetTimeRemaining(), 984) << "the remaining timer is ticked every frame";
}

TEST_F(TimerTest, DestroyedTimerStopsLoudlyAndLeavesTheList)
{
    auto timer = std::make_unique<Timer>(&clock, 30, &driver, &listener);
    timer->Start(5000, 1000);
    Frames(2);
    timer.reset();
    EXPECT_TRUE(driver.GetTimers().empty());
    // The destructor stops a started timer loudly: the start was fixed at 16 and the clock reads
    // 32, so 4984 are left.
    EXPECT_EQ(listener.lines.back(), std::to_string(clock.Time()) + " #30 stopped 4984");
    // Two more frames on the empty list; a pointer left behind would be used here.
    Frames(2);
}

TEST_F(TimerTest, ListenerMayDeleteTimersFromItsCallbacks)
{
    auto expiring = std::make_unique<Timer>(&clock, 31, &driver, &listener);
    auto other = std::make_unique<Timer>(&clock, 32, &driver, nullptr);
    listener.onExpired = [&] {
        // This deletes the timer whose DoIt is still running and, next, one the driver has yet to
        // reach in the same walk, so neither may touch a deleted timer afterwards.
        expiring.reset();
        other.reset();
    };
    expiring->Start(100, 1000);
    other->Start(5000, 1000);
    FramesUntil(300);
    EXPECT_FALSE(expiring);
    EXPECT_FALSE(other);
    EXPECT_TRUE(driver.GetTimers().empty());

    auto stopping = std::make_unique<Timer>(&clock, 33, &driver, &listener);
    listener.onExpired = nullptr;
    // Deletes the timer in the middle of its expiry, between the stop report and the expiry
    // report.
    listener.onStopped = [&] { stopping.reset(); };
    stopping->Start(50, 1000);
    FramesUntil(500);
    EXPECT_FALSE(stopping);
    // The expiry is still reported, which means the id and listener it needs must not be read from
    // the deleted timer.
    EXPECT_EQ(listener.lines.back().substr(listener.lines.back().find('#')), "#33 expired");
}

TEST_F(TimerTest, TimerOutlivingItsDriverForgetsIt)
{
    auto ownDriver = std::make_unique<TimerDriver>();
    Timer timer(&clock, 40, ownDriver.get(), &listener);
    timer.Start(1000, 100);
    ownDriver->TickTimers();
    // The driver dies with the timer in its list, so it has to clear the timer's pointer to it.
    // The Start below then runs without attaching anywhere.
    ownDriver.reset();
    timer.Stop(false);
    timer.Start(1000, 100);
    timer.DoIt();
    EXPECT_TRUE(timer.Running());
}

TEST_F(TimerTest, TimerWithoutClockOrListenerStandsStill)
{
    Timer timer(nullptr, 41, nullptr, nullptr);
    timer.Start(100, 10);
    timer.Pause();
    timer.Unpause();
    timer.DoIt();
    ticks.Advance(1000);
    timer.DoIt();
    // With no clock there is no time to count, so neither the calls nor the 1000 ms of ticks
    // change what is left.
    EXPECT_EQ(timer.GetTimeRemaining(), 100);
    EXPECT_EQ(timer.GetID(), 41u);
}

TEST_F(TimerTest, ListenerMayDeleteItsTimerFromEveryCallback)
{
    struct Case {
        const char* event;
        bool lastTick;
        Lines after;
    };
    // What the listener still hears once the timer is gone: the destructor's stop of a started
    // timer; after the stop of an expiry, the expiry itself.
    const std::vector<Case> cases = {
        {"started", false, {"#50 stopped"}},
        {"adjusted", false, {"#50 stopped"}},
        {"pause", false, {"#50 stopped"}},
        {"unpause", false, {"#50 stopped"}},
        {"ticked", false, {"#50 stopped"}},
        {"ticked", true, {"#50 stopped"}},
        {"stopped", false, {"#50 expired"}},
        {"expired", false, {}},
    };
    for (const Case& test : cases) {
        std::string what = std::string(test.event) + (test.lastTick ? " (last tick)" : "");
        RecordingListener heard(clock);
        auto timer = std::make_unique<Timer>(&clock, 50, &driver, &heard);
        size_t deletedAt = 0;
        heard.onEvent = [&](int, const std::string& event, unsigned int remaining) {
            bool lastTick = event == "ticked" && remaining == 0;
            // reset empties the pointer before it runs the destructor, so the stop reported from
            // the destructor finds timer null here and does not delete again.
            if (timer && event == test.event && lastTick == test.lastTick) {
                // The line for the current event is already stored, so this index points at the
                // first line that follows it.
                deletedAt = heard.lines.size();
                timer.reset();
            }
        };
        // Every callback in turn while the timer lives; ticks come every frame.
        timer->Start(100, 10);
        if (timer)
            Frames(2);
        if (timer)
            timer->Add(5, false);
        if (timer)
            timer->Pause();
        if (timer)
            timer->Unpause();
        Frames(10);
        ASSERT_FALSE(timer) << what;
        EXPECT_TRUE(driver.GetTimers().empty()) << what;
        EXPECT_EQ(Events(heard.lines, deletedAt), test.after) << what;
    }
}

TEST_F(TimerTest, ListenerActingOnTheLastTickDecidesWhatFollows)
{
    struct Case {
        const char* what;
        std::function<void(Timer&)> react;
        Lines after;
        bool running;
    };
    // The timer has to look at its own state again after the tick callback instead of going
    // straight on to the expiry. An adjustment that leaves time, or a restart, keeps it running,
    // while a stop or a pause holds back the expiry.
    const std::vector<Case> cases = {
        {"a silent stop ends it without a word", [](Timer& t) { t.Stop(true); }, {}, false},
        {"a loud stop reports once, and no expiry", [](Timer& t) { t.Stop(false); }, {"#51 stopped"}, false},
        {"a pause holds the expiry", [](Timer& t) { t.Pause(); }, {"#51 pause"}, false},
        {"a restart begins again", [](Timer& t) { t.Restart(); }, {"#51 started"}, true},
        {"more time keeps it going", [](Timer& t) { t.Add(1000, false); }, {"#51 adjusted"}, true},
    };
    for (const Case& test : cases) {
        RecordingListener heard(clock);
        Timer timer(&clock, 51, &driver, &heard);
        size_t reactedAt = 0;
        heard.onEvent = [&](int, const std::string& event, unsigned int remaining) {
            if (event == "ticked" && remaining == 0 && reactedAt == 0) {
                // Set before reacting, so that reports caused by the reaction count as following
                // it and do not set it off again.
                reactedAt = heard.lines.size();
                test.react(timer);
            }
        };
        timer.Start(100, 10);
        // Stops right after the frame with the reaction, so the lines compared below come from
        // that frame alone. The first frame fixes the start and the seventh after it passes 100
        // ms, well within the limit of 20.
        for (int frame = 0; frame < 20 && reactedAt == 0; ++frame)
            Frames(1);
        ASSERT_NE(reactedAt, 0u) << test.what;
        EXPECT_EQ(Events(heard.lines, reactedAt), test.after) << test.what;
        EXPECT_EQ(timer.Running(), test.running) << test.what;
        timer.Stop(true);
    }
}

TEST_F(TimerTest, DriverWalkTicksEveryTimerLeftWhenCallbacksDeleteTimers)
{
    std::vector<std::unique_ptr<Timer>> timers;
    for (int id = 61; id <= 64; ++id) {
        timers.push_back(std::make_unique<Timer>(&clock, id, &driver, &listener));
        timers.back()->Start(5000, 10);
    }
    // Fixes the four starts; with an interval of 10 ms, each later 16 ms frame brings a tick.
    Frames(1);
    listener.lines.clear();
    // The second timer's tick deletes the one before it, itself and the one after it.
    listener.onEvent = [&](int id, const std::string& event, unsigned int) {
        if (id == 62 && event == "ticked") {
            // The slots stay in the vector as null pointers, so the indexes do not shift and
            // timers[3] is still number 64.
            timers[0].reset();
            timers[1].reset();
            timers[2].reset();
        }
    };
    Frames(2);
    // In the first frame 61 and 62 tick, three timers go with a stop each, and 64 still gets its
    // tick although the list shrank during the walk. The second 64 line is the next frame.
    EXPECT_EQ(Events(listener.lines), (Lines{"#61 ticked", "#62 ticked", "#61 stopped", "#62 stopped",
                                              "#63 stopped", "#64 ticked", "#64 ticked"}));
    EXPECT_EQ(driver.GetTimers(), std::vector<Timer*>{timers[3].get()});
}

TEST_F(TimerTest, TimerAttachedByHandLeavesTheDriverWhenDestroyed)
{
    auto timer = std::make_unique<Timer>(&clock, 71, nullptr, &listener);
    // The timer was built without a driver, so this call has to tie it to this one; only then can
    // its destructor take it off the list.
    driver.AttachTimer(timer.get());
    timer->Start(1000, 100);
    Frames(1);
    timer.reset();
    EXPECT_TRUE(driver.GetTimers().empty());
    Frames(1);

    TimerDriver other;
    Timer owned(&clock, 72, &other, nullptr);
    // The driver given to the constructor counts even though this timer was never started and is
    // in no list yet, so the call is refused and logged.
    driver.AttachTimer(&owned);
    EXPECT_FALSE(driver.HasTimer(&owned)) << "a timer ticks on its own driver only";
    EXPECT_TRUE(testing_support::DebugLogContains("Timer 72 belongs to another driver"));
}

TEST_F(TimerTest, StartBeginsFromItsOwnArgumentsWhateverWasAdjustedBefore)
{
    struct Case {
        const char* what;
        std::function<void(Timer&)> before;
    };
    // Each case leaves a changed remaining time behind in a timer that is not started. Start must
    // replace it, not add to it, or the first frame would not read 5000.
    const std::vector<Case> cases = {
        {"added while idle", [](Timer& t) { t.Add(2000, false); }},
        {"taken after an expiry",
         [this](Timer& t) {
             t.Start(100, 1000);
             Frames(10);
             // In a lambda ASSERT_FALSE returns from the lambda alone, so the checks after it in
             // the test body still run.
             ASSERT_FALSE(t.Started());
             t.Subtract(3000, false);
         }},
        {"added after a silent stop",
         [this](Timer& t) {
             t.Start(8000, 1000);
             Frames(3);
             t.Stop(true);
             t.Add(1500, false);
         }},
        {"added after a loud stop",
         [this](Timer& t) {
             t.Start(8000, 1000);
             Frames(3);
             t.Stop(false);
             t.Add(1500, false);
         }},
    };
    for (const Case& test : cases) {
        Timer timer(&clock, 80, &driver, nullptr);
        test.before(timer);
        timer.Start(5000, 1000);
        Frames(1);
        EXPECT_EQ(timer.GetTimeRemaining(), 5000) << test.what;
        Frames(1);
        EXPECT_EQ(timer.GetTimeRemaining(), 4984) << test.what;
        timer.Stop(true);
    }
}

TEST_F(TimerTest, TimersRunOnTimeAcrossTheWrapsOfTheClockReading)
{
    struct Case {
        const char* what;
        unsigned int startReading;
        bool pauseAcross;
    };
    // The readings start 2000 or 3000 ms before a wrap. A running timer crosses it after about 2 s
    // of its 5; a paused one has run 1600 ms of clock by the pause and crosses it during the 3000
    // ms that follow.
    const std::vector<Case> cases = {
        {"through 2^31", (1u << 31) - 2000, false},
        {"through 2^32", 0u - 2000u, false},
        {"paused across 2^31", (1u << 31) - 3000, true},
        {"paused across 2^32", 0u - 3000u, true},
    };
    for (const Case& test : cases) {
        // The counter is set back for each case, and the clock is then run up to the wanted
        // reading.
        ticks.Set(7);
        GameTime gameClock(0);
        gameClock.Start();
        ticks.Advance(test.startReading);
        TimerDriver ownDriver;
        RecordingListener heard(gameClock);
        Timer timer(&gameClock, 90, &ownDriver, &heard);
        auto frames = [&](int count) {
            for (int i = 0; i < count; ++i) {
                ticks.Advance(16);
                ownDriver.TickTimers();
            }
        };
        timer.Start(5000, 1000);
        // The first frame fixes the start; the countdown ends on the frame that is 5000 ms of
        // timer time past it, a pause of 3000 ms in between moving nothing.
        frames(100);
        if (test.pauseAcross) {
            timer.Pause();
            ticks.Advance(3000);
            timer.Unpause();
        }
        // Frame 1 fixes the start, so after 313 frames 312 * 16 = 4992 ms have run and 8 are left.
        // One more frame passes the end.
        frames(213);
        EXPECT_TRUE(timer.Running()) << test.what;
        EXPECT_EQ(timer.GetTimeRemaining(), 8) << test.what;
        frames(1);
        EXPECT_FALSE(timer.Started()) << test.what;
        // A tick needs 63 frames, 1008 ms, as 62 give only 992. The four ticks come at 1008, 2016,
        // 3024 and 4032 ms, and a fifth would be due at 5040, after the expiry.
        Lines expected = {"#90 started", "#90 ticked", "#90 ticked", "#90 ticked", "#90 ticked",
                          "#90 stopped", "#90 expired"};
        if (test.pauseAcross)
            expected.insert(expected.begin() + 2, {"#90 pause", "#90 unpause"});
        EXPECT_EQ(Events(heard.lines), expected) << test.what;
    }
}

// The frame loop sleeps until the next report is due, so the answer must never be late.
TEST_F(TimerTest, TimeToNextEventIsTheNearerOfTheNextTickAndTheExpiry)
{
    Timer timer(&clock, 3, &driver, &listener);
    // -1 means that nothing is due, both for a timer not yet started and for the paused one at the
    // end.
    EXPECT_EQ(timer.GetTimeToNextEvent(), -1);
    timer.Start(250, 100);
    EXPECT_EQ(timer.GetTimeToNextEvent(), 0) << "the first frame fixes the start";
    Frames(1);
    const int tickDue = timer.GetTimeToNextEvent();
    // A tick needs more than the interval, so with an interval of 100 it is due after 101 ms.
    EXPECT_EQ(tickDue, 101);
    // Goes to 1 ms before the tick, where a frame must report nothing; the single line is still
    // the start.
    ticks.Advance(static_cast<unsigned int>(tickDue - 1));
    EXPECT_EQ(timer.GetTimeToNextEvent(), 1);
    driver.TickTimers();
    EXPECT_EQ(listener.lines.size(), 1u) << "no tick before it is due";
    ticks.Advance(1);
    driver.TickTimers();
    EXPECT_EQ(listener.lines.size(), 2u);
    // 120 ms after the tick at 101 is more than the interval, so this frame ticks too and the next
    // interval counts from 221.
    ticks.Advance(120);
    driver.TickTimers();
    // 221 ms have run and ticked: the expiry at 250 comes before the next tick at 322.
    EXPECT_EQ(timer.GetTimeToNextEvent(), 29);
    timer.Pause();
    EXPECT_EQ(timer.GetTimeToNextEvent(), -1);
}
