/*
 * Checks CpuSpeedProbe, which measures the processor's rate by counting cycles over a timed busy
 * wait and sets high detail and double buffering from the result. A fake machine replaces both the
 * monotonic clock and the cycle counter in CpuCounter, so the rates and failures are exact and
 * repeatable. The probe tests write the settings, build a Framework on them, script the readings
 * and then call Run. The last tests drive SpinWait alone, first with scripted clocks and then with
 * the real one. The scripts are global and must be reset before what they capture is gone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/Framework.h"
#include "framework/platform/CpuCounter.h"
#include "framework/runtime/ConfigFileGame.h"
#include "framework/shell/CpuSpeedProbe.h"
#include "tests/support/TestSupport.h"

using testing_support::DebugLogContains;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

// A scripted machine: the monotonic clock moves on by a fixed step at every reading, and the
// cycle counter answers a list of readings (then repeats the last).
class FakeMachine {
public:
    // The script keeps a pointer to this object, so the object must stay where it is for as long
    // as the script is in force.
    FakeMachine()
    {
        CpuCounter::ScriptMonotonic([this](std::int64_t* ns) {
            ++clockReads;
            // A failed reading is still counted, but it neither writes a value nor moves the time
            // on.
            if (failClock) {
                return false;
            }
            *ns = now;
            now += step;
            return true;
        });
    }
    ~FakeMachine() { CpuCounter::ResetScripts(); }

    // The four readings of one probe for a rate of mhz, with the given cost of the overhead pass.
    void CyclesFor(int mhz, std::uint64_t overhead = 7000)
    {
        // For 350 MHz and a wait of 50 ms, t1 - t0 is 350 * 50 * 1000 + 7000 = 17507000 cycles.
        // The second pair differs by the overhead of 7000; taking it off leaves 17500000, and over
        // 50000 microseconds that is 350 again.
        const std::uint64_t t0 = 1000000;
        const std::uint64_t t1 = t0 + static_cast<std::uint64_t>(mhz) * CpuSpeedProbe::WaitMs * 1000 + overhead;
        Cycles({t0, t1, t1 + 40, t1 + 40 + overhead});
    }
    void Cycles(std::vector<std::uint64_t> readings)
    {
        cycles = std::move(readings);
        next = 0;
        CpuCounter::ScriptTimeStamp(true, [this] {
            std::uint64_t value = cycles[next < cycles.size() ? next : cycles.size() - 1];
            ++next;
            return value;
        });
    }
    void NoCounter() { CpuCounter::ScriptTimeStamp(false, nullptr); }

    std::int64_t now = 5000000000LL;
    // In nanoseconds, so each reading moves the clock on by 1 ms.
    std::int64_t step = 1000000;
    bool failClock = false;
    int clockReads = 0;
    std::vector<std::uint64_t> cycles;
    size_t next = 0;
};

class CpuSpeedProbeTest : public ::testing::Test {
protected:
    // Has to run before Game() or Stored(), which reach through the frame made here. High detail
    // is switched on first, so a false afterwards is the probe's doing.
    void Settings(const std::string& extra)
    {
        WriteFile("game.cfg", "[game]\r\nallowwebupdater=0\r\nhighdetail=1\r\nallowdoublebuffered=1\r\n" + extra);
        frame = std::make_unique<Framework>();
        frame->SetHighDetail(true);
    }
    ConfigFileGame* Game() { return frame->_settings; }
    std::string Stored(const char* key) { return static_cast<std::string>(Game()->Value("game", key, "", false)); }

    // Declared before frame, so the scripts are in place before a Framework is built and are reset
    // only after the last one is destroyed.
    FakeMachine machine;
    std::unique_ptr<Framework> frame;
};

} // namespace

TEST_F(CpuSpeedProbeTest, TheMeasuredRateChoosesDetailAndDoubleBuffering)
{
    struct Case {
        const char* name;
        std::string settings;
        int mhz;
        bool high;
        bool doubleBuffered;
    };
    // The limits differ at their edge: 400 MHz still gives low detail and 401 gives high, whereas
    // 800 itself already allows double buffering. The last case swaps the outcome with its own
    // limits, as 350 is below 1000 but above 300.
    const std::vector<Case> cases = {
        {"350 MHz with the defaults", "", 350, false, false},
        {"at the detail threshold", "", 400, false, false},
        {"just above the detail threshold", "", 401, true, false},
        {"at the double-buffering threshold", "", 800, true, true},
        {"fast", "", 2400, true, true},
        {"thresholds of the file", "cputhreshold=1000\r\ncpusbthreshold=300\r\n", 350, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings(c.settings);
        machine.CyclesFor(c.mhz);
        // Readings made while the Framework was being built must not count towards the wait.
        machine.clockReads = 0;
        CpuSpeedProbe probe;
        EXPECT_EQ(probe.Run(frame.get(), Game()), c.mhz);
        EXPECT_GE(machine.clockReads, CpuSpeedProbe::WaitMs) << "a busy wait of 50 ms on the clock";
        EXPECT_TRUE(DebugLogContains("System MHz = " + std::to_string(c.mhz)));
        EXPECT_EQ(frame->GetHighDetail(), c.high);
        EXPECT_EQ(Game()->_highDetail, c.high);
        EXPECT_EQ(Stored("checkcpu"), "0") << "a later start does not measure again";
        EXPECT_EQ(Game()->_allowDoubleBuffered, c.doubleBuffered);
        // Only a turned-off double buffering reaches the file at once.
        const std::string file = ReadFile("game.cfg");
        EXPECT_EQ(file.find("allowdoublebuffered=0") != std::string::npos, !c.doubleBuffered);
        EXPECT_EQ(file.find("checkcpu=0") != std::string::npos, !c.doubleBuffered);
        // Settings() builds the new Framework before the assignment would drop the old one, so the
        // old one is let go here and two never exist together.
        frame.reset();
    }
}

TEST_F(CpuSpeedProbeTest, WithoutACycleCounterNothingIsMeasuredAndTheSlowChoicesHold)
{
    Settings("");
    machine.NoCounter();
    CpuSpeedProbe probe;
    EXPECT_EQ(probe.Run(frame.get(), Game()), CpuSpeedProbe::NotMeasured);
    EXPECT_EQ(machine.clockReads, 0) << "no wait at all";
    EXPECT_FALSE(DebugLogContains("System MHz"));
    EXPECT_TRUE(DebugLogContains("No time-stamp counter"));
    EXPECT_FALSE(frame->GetHighDetail());
    EXPECT_FALSE(Game()->_allowDoubleBuffered);
    EXPECT_EQ(Stored("checkcpu"), "0");
}

TEST_F(CpuSpeedProbeTest, AClockThatCannotTimeTheWaitGivesNoMeasurement)
{
    Settings("");
    machine.CyclesFor(3000);
    // The cycle readings alone would give 3000 MHz; only the clock fails, so the refusal must come
    // from the wait.
    machine.failClock = true;
    CpuSpeedProbe probe;
    EXPECT_EQ(probe.Run(frame.get(), Game()), CpuSpeedProbe::NotMeasured);
    EXPECT_FALSE(DebugLogContains("System MHz"));
    EXPECT_FALSE(frame->GetHighDetail()) << "3000 MHz of cycles over an untimed wait mean nothing";
}

TEST_F(CpuSpeedProbeTest, CounterReadingsThatGoBackGiveNoNegativeRate)
{
    Settings("");
    // The wait takes 100000 cycles and the overhead pass 8000000, so the plain difference would be
    // -7900000; the expected rate is 0.
    machine.Cycles({900000, 1000000, 1000000, 9000000});
    CpuSpeedProbe probe;
    EXPECT_EQ(probe.Run(frame.get(), Game()), 0);
    EXPECT_FALSE(frame->GetHighDetail());
}

TEST(SpinWaitTest, WaitsTheAskedTimeOnTheMonotonicClockAndNoLonger)
{
    FakeMachine machine;
    // At a quarter of a millisecond per reading, 10 ms need 40 steps after the first reading. The
    // clock has already moved on once more when the wait returns, which is why one step is taken
    // off below.
    machine.step = 250000;
    const std::int64_t start = machine.now;
    EXPECT_TRUE(CpuSpeedProbe::SpinWait(10));
    // The first reading starts the wait; the one that ends it is the first at 10 ms or more.
    EXPECT_EQ(machine.now - machine.step - start, 10 * 1000000LL);

    machine.clockReads = 0;
    CpuSpeedProbe::SpinWaitOverhead(50);
    EXPECT_EQ(machine.clockReads, 2) << "the set-up and one more reading";

    // With nothing to wait for, the second reading already ends the wait, and that counts as
    // success.
    for (int ms : {0, -20}) {
        machine.clockReads = 0;
        EXPECT_TRUE(CpuSpeedProbe::SpinWait(ms)) << ms;
        EXPECT_EQ(machine.clockReads, 2) << ms;
    }
}

TEST(SpinWaitTest, AMisbehavingClockEndsTheWaitWithinWhatWasAsked)
{
    struct Case {
        const char* name;
        std::function<bool(std::int64_t*)> clock;
    };
    std::int64_t reading = 0;
    const std::vector<Case> cases = {
        {"cannot be read", [](std::int64_t*) { return false; }},
        {"fails after starting",
         [&reading](std::int64_t* ns) {
             *ns = reading;
             // True for the first call alone: reading is 0 then and 1 at the next.
             return reading++ == 0;
         }},
        {"runs backwards",
         [&reading](std::int64_t* ns) {
             *ns = 1000000000LL - reading;
             reading += 1000;
             return true;
         }},
        {"stands still",
         [](std::int64_t* ns) {
             *ns = 42;
             return true;
         }},
    };
    for (const Case& c : cases) {
        // The clocks hold this variable by reference, so each case needs it back at 0 to start
        // from its first reading.
        reading = 0;
        CpuCounter::ScriptMonotonic(c.clock);
        // The real clock measures the wait, since the scripted one is what misbehaves.
        auto before = std::chrono::steady_clock::now();
        EXPECT_FALSE(CpuSpeedProbe::SpinWait(5)) << c.name;
        auto waited = std::chrono::steady_clock::now() - before;
        // Generous against a busy machine: the bound is 6 ms, a wait that never ends is the fault.
        EXPECT_LT(waited, std::chrono::seconds(2)) << c.name;
    }
    // Removes the last script while the variable that the others refer to still exists.
    CpuCounter::ResetScripts();
}

TEST(SpinWaitTest, TheRealClockWaits)
{
    CpuCounter::ResetScripts();
    // A busy machine may preempt the spin past its watchdog, which rightly refuses that wait;
    // a real clock must still let one of a few tries through, and each must wait in full.
    int waited = 0;
    for (int attempt = 0; attempt < 20 && waited == 0; ++attempt) {
        // The two readings enclose the whole spin, so their difference can only be longer than the
        // wait, and 2 ms asked means at least 2000000 ns.
        std::int64_t before = 0;
        std::int64_t after = 0;
        ASSERT_TRUE(CpuCounter::MonotonicNanos(&before));
        const bool ok = CpuSpeedProbe::SpinWait(2);
        ASSERT_TRUE(CpuCounter::MonotonicNanos(&after));
        if (ok) {
            EXPECT_GE(after - before, 2000000);
            ++waited;
        }
    }
    // The loop stops at the first success, so the count is 1, or 0 if all twenty tries were
    // refused.
    EXPECT_EQ(waited, 1);
}
