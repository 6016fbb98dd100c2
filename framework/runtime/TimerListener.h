#pragma once

#include "framework/Export.h"

// What a Timer reports. Every callback does nothing here, so a listener overrides only the
// ones it needs. The remaining time is never below 0.
class FRAMEWORK_API TimerListener {
public:
    virtual ~TimerListener();
    virtual void TimerStarted(int id, unsigned int remaining);
    virtual void TimerAdjusted(int id, unsigned int remaining);
    virtual void TimerPause(int id, unsigned int remaining);
    virtual void TimerUnpause(int id, unsigned int remaining);
    virtual void TimerStopped(int id, unsigned int remaining);
    virtual void TimerTicked(int id, unsigned int remaining, int ticks);
    virtual void TimerExpired(int id);
};
