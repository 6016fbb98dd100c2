#pragma once

#include "framework/Export.h"
#include "framework/runtime/Debug.h"

class ConfigFileGame;
class Framework;

// Measures the processor's clock rate once at start-up and chooses from it whether the game
// runs in high detail and whether full screen may be double-buffered. It counts cycles across a
// busy wait on the monotonic clock at the priority the process already has; a machine without a
// cycle counter is not measured and gets the low-detail choices.
class FRAMEWORK_API CpuSpeedProbe : public Debug {
public:
    static constexpr int WaitMs = 50;
    // What a wait may overrun what it was asked for when the clock it reads misbehaves.
    static constexpr int WatchdogMarginMs = 1;
    // The result when nothing could be measured.
    static constexpr int NotMeasured = -1;

    CpuSpeedProbe();
    ~CpuSpeedProbe() override;

    // Busy-waits ms milliseconds on the monotonic clock. True when the clock said the whole
    // time passed; false at once when it cannot be read, runs backwards, or when the wait would
    // otherwise overrun (a clock that stands still).
    static bool SpinWait(int ms);
    // The set-up work of SpinWait and one more clock reading, without waiting.
    static void SpinWaitOverhead(int ms);

    // The clock rate in MHz, NotMeasured without a cycle counter or a clock that can be trusted.
    int Measure();
    // Measures, logs and applies the result to the frame and the settings (without writing the
    // detail to the file); returns what Measure returned.
    int Run(Framework* frame, ConfigFileGame* settings);
    // The choices of a measured rate: high detail above "cputhreshold", no double buffering
    // (written at once) below "cpusbthreshold".
    void Apply(int mhz, Framework* frame, ConfigFileGame* settings);
};
