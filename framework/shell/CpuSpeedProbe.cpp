/*
 * Estimates the processor speed and picks display settings from it. Run calls Measure, which
 * counts time-stamp ticks over a busy wait and subtracts those of a second pass without the
 * waiting loop. The resulting MHz, or 0 when no measurement was possible, goes to Apply, which
 * compares it with the thresholds in the settings. The wait is guarded by a second clock, so a
 * stuck monotonic clock cannot hang the program.
 */
#include "framework/shell/CpuSpeedProbe.h"

#include <climits>
#include <cstdint>

#include "framework/app/Framework.h"
#include "framework/platform/CpuCounter.h"
#include "framework/runtime/ConfigFileGame.h"

namespace {

constexpr std::int64_t NanosPerMs = 1000000;

// The set-up both waits share: the target in clock units and the first readings. False when
// either clock cannot be read.
struct SpinStart {
    std::int64_t target = 0;
    std::int64_t start = 0;
    std::int64_t deadline = 0;
};

// A negative wait counts as 0. For 100 ms the target is 100,000,000 ns, and the deadline lies that
// far plus the margin ahead on the watchdog clock. The two clocks are never compared with each
// other.
bool StartSpin(int ms, SpinStart* spin)
{
    spin->target = static_cast<std::int64_t>(ms < 0 ? 0 : ms) * NanosPerMs;
    if (!CpuCounter::MonotonicNanos(&spin->start)) {
        return false;
    }
    std::int64_t watchdog = 0;
    if (!CpuCounter::WatchdogNanos(&watchdog)) {
        return false;
    }
    spin->deadline = watchdog + spin->target + CpuSpeedProbe::WatchdogMarginMs * NanosPerMs;
    return true;
}

} // namespace

CpuSpeedProbe::CpuSpeedProbe() : Debug("CpuSpeedProbe") {}

CpuSpeedProbe::~CpuSpeedProbe() = default;

bool CpuSpeedProbe::SpinWait(int ms)
{
    SpinStart spin;
    if (!StartSpin(ms, &spin)) {
        return false;
    }
    std::int64_t last = spin.start;
    for (;;) {
        std::int64_t now = 0;
        // A clock that runs backwards ends the wait at once. An unchanged reading is accepted,
        // since the clock may be coarser than this loop; if it never moves, the watchdog ends the
        // wait.
        if (!CpuCounter::MonotonicNanos(&now) || now < last) {
            return false;
        }
        // Tested before the watchdog, so a wait that has reached its target succeeds even if the
        // deadline has passed too.
        if (now - spin.start >= spin.target) {
            return true;
        }
        last = now;
        std::int64_t watchdog = 0;
        if (!CpuCounter::WatchdogNanos(&watchdog) || watchdog >= spin.deadline) {
            return false;
        }
    }
}

// Must mirror SpinWait's set-up and one clock reading; if SpinWait gains fixed costs, add them
// here or they will count as speed.
void CpuSpeedProbe::SpinWaitOverhead(int ms)
{
    SpinStart spin;
    if (!StartSpin(ms, &spin)) {
        return;
    }
    std::int64_t now = 0;
    CpuCounter::MonotonicNanos(&now);
}

int CpuSpeedProbe::Measure()
{
    if (!CpuCounter::HasTimeStampCounter()) {
        DebugVar(0, "INFO: No time-stamp counter: the speed is not measured");
        return NotMeasured;
    }
    std::uint64_t t0 = CpuCounter::TimeStamp();
    bool waited = SpinWait(WaitMs);
    std::uint64_t t1 = CpuCounter::TimeStamp();
    std::uint64_t t2 = CpuCounter::TimeStamp();
    SpinWaitOverhead(WaitMs);
    std::uint64_t t3 = CpuCounter::TimeStamp();
    if (!waited) {
        DebugVar(0, "WARNING: The monotonic clock cannot time the speed test: the speed is not measured");
        return NotMeasured;
    }
    // Unsigned differences survive a counter that wraps; the overhead pass takes off the cost
    // of reading the clock.
    std::int64_t cycles = static_cast<std::int64_t>(t1 - t0) - static_cast<std::int64_t>(t3 - t2);
    // Ticks per millisecond divided by 1000 are MHz: were WaitMs 50, then 150,000,000 ticks would
    // give 3000.
    std::int64_t mhz = cycles / WaitMs / 1000;
    // Negative when the overhead pass took more ticks than the wait, for example because it was
    // interrupted.
    if (mhz < 0) {
        mhz = 0;
    }
    return mhz > INT_MAX ? INT_MAX : static_cast<int>(mhz);
}

int CpuSpeedProbe::Run(Framework* frame, ConfigFileGame* settings)
{
    int mhz = Measure();
    if (mhz == NotMeasured) {
        // Nothing known about the machine: the choices of a slow one.
        DebugVar(0, "INFO: Low detail chosen without a measurement");
        Apply(0, frame, settings);
        return mhz;
    }
    DebugVar(0, "System MHz = %d", mhz);
    Apply(mhz, frame, settings);
    return mhz;
}

void CpuSpeedProbe::Apply(int mhz, Framework* frame, ConfigFileGame* settings)
{
    if (!settings) {
        return;
    }
    // Both comparisons are strict: a speed equal to _cpuThreshold gets low detail, and one equal
    // to _cpuSbThreshold leaves double buffering as it was. This method only turns double
    // buffering off, never on.
    bool high = mhz > settings->_cpuThreshold;
    if (frame) {
        frame->SetHighDetail(high);
    }
    settings->SetHighDetail(high, false);
    if (mhz < settings->_cpuSbThreshold) {
        settings->SetAllowDoubleBuffered(false, true);
    }
}
