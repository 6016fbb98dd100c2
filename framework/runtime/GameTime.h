#pragma once

#include <functional>

#include "framework/Export.h"

// The pausable millisecond clock of the game: it stands still while stopped, so pausing the
// game freezes everything timed on it. In step mode every reading waits a little and moves
// the clock on by exactly 1 ms, which slows the game down for testing.
class FRAMEWORK_API GameTime {
public:
    // 0 is the real clock; N > 0 is step mode, whose readings wait 10 N - 9 ms each. A negative
    // step mode would wait for weeks, so it counts as the real clock.
    explicit GameTime(int stepMode = 0);
    GameTime(const GameTime&) = delete;
    GameTime& operator=(const GameTime&) = delete;
    virtual ~GameTime();

    virtual void Start();
    virtual void Stop();
    virtual bool Stopped() const;
    virtual int Time();

    int GetStepMode() const { return _stepMode; }

    // Tests take over the wait of step mode; an empty function restores the real delay.
    static void SetStepWait(std::function<void(unsigned int ms)> wait);

private:
    int _start = 0;
    int _total = 0;
    bool _running = false;
    int _stepMode = 0;
};
