#pragma once

#include <cstdint>
#include <functional>

#include "framework/Export.h"

// The two readings the speed probe takes from the machine: the processor's time-stamp counter
// (cycles) and the monotonic clock (nanoseconds). Tests script both; until they do, the real
// ones answer.
class FRAMEWORK_API CpuCounter {
public:
    // False where the compiler offers no time-stamp counter for this processor.
    static bool HasTimeStampCounter();
    // Cycles since some fixed point; 0 without a counter.
    static std::uint64_t TimeStamp();
    // False when the clock cannot be read; *nanoseconds is left alone then.
    static bool MonotonicNanos(std::int64_t* nanoseconds);
    // A clock of its own that no test scripts, for bounding waits on the one above: false when
    // it cannot be read.
    static bool WatchdogNanos(std::int64_t* nanoseconds);

    // present false stands for a machine without a counter.
    static void ScriptTimeStamp(bool present, std::function<std::uint64_t()> read);
    // The function answers false for a failed reading.
    static void ScriptMonotonic(std::function<bool(std::int64_t*)> read);
    static void ResetScripts();
};
