/*
 * Answers cycle and nanosecond readings from the hardware and the system clocks, or from functions
 * set by a test. TimeStamp, HasTimeStampCounter and MonotonicNanos look at one shared set of
 * scripts on each call, so a script takes effect at once and ResetScripts brings the real sources
 * back. WatchdogNanos bypasses the scripts.
 */
#include "framework/platform/CpuCounter.h"

#include <ctime>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#define ORVANDEL_HAS_TSC 1
#else
#define ORVANDEL_HAS_TSC 0
#endif

namespace {

struct Scripts {
    bool timeStampScripted = false;
    bool timeStampPresent = false;
    std::function<std::uint64_t()> timeStamp;
    std::function<bool(std::int64_t*)> monotonic;
};

// The object is never deleted, so readings still work while other statics are destroyed at exit.
Scripts& TheScripts()
{
    static Scripts* scripts = new Scripts;
    return *scripts;
}

// Seconds and the remainder are joined into one count: 2 s and 5 ns give 2000000005.
bool ReadClock(clockid_t id, std::int64_t* nanoseconds)
{
    timespec now{};
    if (clock_gettime(id, &now) != 0) {
        return false;
    }
    *nanoseconds = static_cast<std::int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    return true;
}

} // namespace

bool CpuCounter::HasTimeStampCounter()
{
    const Scripts& s = TheScripts();
    if (s.timeStampScripted) {
        return s.timeStampPresent;
    }
    return ORVANDEL_HAS_TSC != 0;
}

std::uint64_t CpuCounter::TimeStamp()
{
    const Scripts& s = TheScripts();
    if (s.timeStampScripted) {
        return s.timeStampPresent && s.timeStamp ? s.timeStamp() : 0;
    }
#if ORVANDEL_HAS_TSC
    return __rdtsc();
#else
    return 0;
#endif
}

bool CpuCounter::MonotonicNanos(std::int64_t* nanoseconds)
{
    if (!nanoseconds) {
        return false;
    }
    const Scripts& s = TheScripts();
    if (s.monotonic) {
        return s.monotonic(nanoseconds);
    }
    return ReadClock(CLOCK_MONOTONIC, nanoseconds);
}

bool CpuCounter::WatchdogNanos(std::int64_t* nanoseconds)
{
    if (!nanoseconds) {
        return false;
    }
#ifdef CLOCK_MONOTONIC_RAW
    // The raw clock is not slewed by time adjustment; the boot-time clock stands in when it cannot
    // be read.
    if (ReadClock(CLOCK_MONOTONIC_RAW, nanoseconds)) {
        return true;
    }
#endif
    return ReadClock(CLOCK_BOOTTIME, nanoseconds);
}

void CpuCounter::ScriptTimeStamp(bool present, std::function<std::uint64_t()> read)
{
    Scripts& s = TheScripts();
    // A separate flag is needed because an absent counter is also a scripted answer, whereas an
    // empty monotonic function simply means the real clock.
    s.timeStampScripted = true;
    s.timeStampPresent = present;
    s.timeStamp = std::move(read);
}

void CpuCounter::ScriptMonotonic(std::function<bool(std::int64_t*)> read)
{
    TheScripts().monotonic = std::move(read);
}

void CpuCounter::ResetScripts()
{
    Scripts& s = TheScripts();
    s.timeStampScripted = false;
    s.timeStampPresent = false;
    s.timeStamp = nullptr;
    s.monotonic = nullptr;
}
