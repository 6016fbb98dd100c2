#pragma once

#include <cstdint>
#include <vector>

#include "framework/runtime/Debug.h"
#include "framework/Export.h"

class GameTime;
class Timer;
class TimerListener;

// The list of timers that something ticks once per frame; the animation manager is one. It
// does not own its timers. Timers made with a driver attach to it when they start and leave
// its list when they are destroyed; a driver that goes first tells its timers to forget it.
class FRAMEWORK_API TimerDriver {
public:
    TimerDriver() = default;
    TimerDriver(const TimerDriver&) = delete;
    TimerDriver& operator=(const TimerDriver&) = delete;
    virtual ~TimerDriver();

    // Adds the timer at the end of the list unless the list holds it already. A timer made
    // without a driver becomes this one's, so that its destruction takes it off the list; a
    // timer of another driver is refused with a log line.
    void AttachTimer(Timer* timer);
    // One frame: the first timer in list order that can detach leaves the list and is told so
    // (at most one per frame), then every timer listed at that point gets DoIt in list order,
    // unless a callback has taken it off the list (deleted it) in the meantime.
    void TickTimers();

    const std::vector<Timer*>& GetTimers() const { return _timers; }
    bool HasTimer(const Timer* timer) const;

private:
    friend class Timer;
    void Register(Timer* timer);
    void Forget(Timer* timer);

    std::vector<Timer*> _timers;
    std::vector<Timer*> _known;
};

// A countdown on a GameTime: it runs for a duration, reports a tick every interval, can be
// paused, lengthened and shortened, and reports its expiry. Its own time is the clock's
// reading minus the time it spent paused.
class FRAMEWORK_API Timer : public Debug {
public:
    // clock, manager and listener are not owned; manager and listener may be null. Without a
    // manager the owner calls DoIt once per frame itself.
    Timer(GameTime* clock, int id, TimerDriver* manager, TimerListener* listener);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    // A started timer stops loudly (reporting TimerStopped) and leaves its manager's list. A
    // listener may delete its timer from any callback.
    ~Timer() override;

    // Does nothing while started. Counts down from the duration whatever was adjusted while
    // the timer was not started. An interval of 0 counts as 1 ms.
    virtual void Start(int duration, unsigned int interval);
    // The full duration again; the listener hears only TimerStarted.
    virtual void Restart();
    // Lengthen or shorten the countdown, running or paused, also between Start and its first
    // frame. On a timer that is not started the change shows only until the next Start. With
    // clamp the result stays within 0 and the duration.
    virtual void Add(unsigned int ms, bool clamp);
    virtual void Subtract(unsigned int ms, bool clamp);
    // A silent stop reports nothing and leaves the timer in its manager's list; a loud one
    // reports TimerStopped and lets the manager drop it.
    virtual void Stop(bool silent);
    virtual void Pause();
    virtual void Unpause();
    virtual unsigned int GetID();
    // Once per frame: fixes the start on the first frame after Start, reports ticks and the
    // expiry. A listener that stops, pauses, restarts or lengthens the timer on the last tick
    // decides: only a timer still running with no time left expires.
    virtual void DoIt();
    virtual bool CanDetach();
    virtual void Detached();
    virtual int GetTimeRemaining();
    virtual unsigned int GetTicksRemaining();
    virtual bool Paused();
    virtual bool Started();
    virtual bool Running();
    // Milliseconds of timer time until DoIt has a tick or the expiry to report: 0 when the
    // next frame has (or fixes the start), -1 when a timer that does not run has none.
    int GetTimeToNextEvent();

    unsigned int GetInterval() const { return _interval; }
    int GetDuration() const { return _duration; }

private:
    friend class TimerDriver;
    // Marks the stretch of a callback after which the timer still has work to do; the
    // destructor marks every open guard, so the code after the callback knows to leave.
    class CallbackGuard {
    public:
        explicit CallbackGuard(Timer* timer);
        ~CallbackGuard();
        bool TimerGone() const { return _gone; }

    private:
        friend class Timer;
        Timer* _timer;
        CallbackGuard* _outer;
        bool _gone = false;
    };

    // The clock's reading as wrapping 32 bits; a timer without a clock stands still. Only
    // differences of readings are used, so the clock passing 2^31 or 2^32 ms changes nothing.
    uint32_t ClockNow();
    // The remaining time as the listener sees it: never below 0.
    unsigned int Reported() const;
    void Adjust(int64_t remaining);

    GameTime* _time;
    int _id;
    bool _started = false;
    bool _paused = true;
    int _remaining = 60;
    int _duration = 60;
    unsigned int _interval = 1000;
    TimerListener* _listener;
    TimerDriver* _manager;
    // Timer time is the clock's reading less the time spent paused, on wrapping 32 bits. Each
    // frame adds the difference since the last reading to the 64-bit count of timer time since
    // the start, so no countdown is limited by the wraps.
    bool _startFixed = false;
    uint32_t _lastReading = 0;
    int64_t _elapsed = 0;
    int64_t _lastTick = 0;
    // What Add and Subtract changed since Start; it counts also when made before the first frame.
    int64_t _adjustment = 0;
    bool _canDetach = false;
    uint32_t _pauseStart = 0;
    uint32_t _pausedTotal = 0;
    CallbackGuard* _guards = nullptr;
};
