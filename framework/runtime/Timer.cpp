#include "framework/runtime/Timer.h"

#include <algorithm>
#include <climits>

#include "framework/runtime/GameTime.h"
#include "framework/runtime/TimerListener.h"

namespace {

int SaturateInt(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

} // namespace

TimerDriver::~TimerDriver()
{
    for (Timer* timer : _known)
        timer->_manager = nullptr;
}

void TimerDriver::AttachTimer(Timer* timer)
{
    if (!timer || HasTimer(timer))
        return;
    if (timer->_manager != this) {
        // A timer listed here must know it, or its destruction would leave a dangling entry.
        if (timer->_manager) {
            timer->DebugVar(-1, "Timer %d belongs to another driver; not attached", timer->_id);
            return;
        }
        timer->_manager = this;
        Register(timer);
    }
    _timers.push_back(timer);
}

bool TimerDriver::HasTimer(const Timer* timer) const
{
    return std::find(_timers.begin(), _timers.end(), timer) != _timers.end();
}

void TimerDriver::TickTimers()
{
    if (_timers.empty())
        return;
    auto leaving = std::find_if(_timers.begin(), _timers.end(),
                                [](Timer* timer) { return timer->CanDetach(); });
    if (leaving != _timers.end()) {
        Timer* timer = *leaving;
        _timers.erase(leaving);
        timer->Detached();
    }
    // Callbacks may start, stop or delete timers: tick a copy, skipping whatever left the list.
    // A deleted timer always leaves it (its destructor forgets it), so nothing freed is touched.
    std::vector<Timer*> frame = _timers;
    for (Timer* timer : frame) {
        if (HasTimer(timer))
            timer->DoIt();
    }
}

void TimerDriver::Register(Timer* timer)
{
    _known.push_back(timer);
}

void TimerDriver::Forget(Timer* timer)
{
    _timers.erase(std::remove(_timers.begin(), _timers.end(), timer), _timers.end());
    _known.erase(std::remove(_known.begin(), _known.end(), timer), _known.end());
}

Timer::Timer(GameTime* clock, int id, TimerDriver* manager, TimerListener* listener)
    : Debug("Timer"), _time(clock), _id(id), _listener(listener), _manager(manager)
{
    if (_manager)
        _manager->Register(this);
}

Timer::CallbackGuard::CallbackGuard(Timer* timer) : _timer(timer), _outer(timer->_guards)
{
    timer->_guards = this;
}

Timer::CallbackGuard::~CallbackGuard()
{
    if (!_gone)
        _timer->_guards = _outer;
}

Timer::~Timer()
{
    if (_started)
        Stop(false);
    if (_manager)
        _manager->Forget(this);
    for (CallbackGuard* guard = _guards; guard; guard = guard->_outer)
        guard->_gone = true;
}

uint32_t Timer::ClockNow()
{
    return _time ? static_cast<uint32_t>(_time->Time()) : 0;
}

unsigned int Timer::Reported() const
{
    return _remaining > 0 ? static_cast<unsigned int>(_remaining) : 0;
}

void Timer::Start(int duration, unsigned int interval)
{
    if (_started)
        return;
    _duration = duration;
    _remaining = duration;
    // Adjustments made while the timer was not started belong to no countdown.
    _adjustment = 0;
    _startFixed = false;
    _canDetach = false;
    _interval = interval == 0 ? 1 : interval;
    if (_manager)
        _manager->AttachTimer(this);
    _started = true;
    _paused = false;
    if (_listener)
        _listener->TimerStarted(_id, Reported());
}

void Timer::Restart()
{
    Stop(true);
    Start(_duration, _interval);
}

void Timer::Adjust(int64_t remaining)
{
    int old = _remaining;
    _remaining = SaturateInt(remaining);
    // Kept apart from the start, so that the next frame's computation keeps the change.
    _adjustment += static_cast<int64_t>(_remaining) - old;
    if (_listener)
        _listener->TimerAdjusted(_id, Reported());
}

void Timer::Add(unsigned int ms, bool clamp)
{
    int64_t remaining = static_cast<int64_t>(_remaining) + ms;
    if (clamp && remaining > _duration)
        remaining = _duration;
    Adjust(remaining);
}

void Timer::Subtract(unsigned int ms, bool clamp)
{
    int64_t remaining = static_cast<int64_t>(_remaining) - ms;
    if (clamp && remaining < 0)
        remaining = 0;
    Adjust(remaining);
}

void Timer::Pause()
{
    if (!_started || _paused)
        return;
    _pauseStart = ClockNow();
    _paused = true;
    if (_listener)
        _listener->TimerPause(_id, Reported());
}

void Timer::Unpause()
{
    if (!_started || !_paused)
        return;
    _pausedTotal += ClockNow() - _pauseStart;
    _pauseStart = 0;
    _paused = false;
    if (_listener)
        _listener->TimerUnpause(_id, Reported());
}

void Timer::Stop(bool silent)
{
    if (!_started)
        return;
    _started = false;
    _paused = true;
    _startFixed = false;
    if (silent)
        return;
    // Set before the report, so that a listener that starts the timer again keeps it listed.
    _canDetach = true;
    if (_listener)
        _listener->TimerStopped(_id, Reported());
}

unsigned int Timer::GetID()
{
    return static_cast<unsigned int>(_id);
}

void Timer::DoIt()
{
    uint32_t now = ClockNow() - _pausedTotal;
    if (!Running())
        return;
    if (!_startFixed) {
        _lastReading = now;
        _elapsed = 0;
        _lastTick = 0;
        _startFixed = true;
    }
    _elapsed += static_cast<uint32_t>(now - _lastReading);
    _lastReading = now;
    _remaining = SaturateInt(_duration + _adjustment - _elapsed);
    int64_t sinceTick = _elapsed - _lastTick;
    if (sinceTick > static_cast<int64_t>(_interval)) {
        _lastTick = _elapsed;
        if (_listener) {
            CallbackGuard guard(this);
            _listener->TimerTicked(_id, Reported(), SaturateInt(sinceTick / _interval));
            // Deleted, or stopped, paused or restarted: what the listener did stands.
            if (guard.TimerGone() || !Running())
                return;
        }
    }
    if (_remaining <= 0) {
        _remaining = 0;
        // The listener may delete the timer when it hears of the stop: keep what we still need.
        TimerListener* listener = _listener;
        int id = _id;
        Stop(false);
        if (listener)
            listener->TimerExpired(id);
    }
}

int Timer::GetTimeToNextEvent()
{
    if (!Running()) {
        return -1;
    }
    if (!_startFixed) {
        return 0;
    }
    const uint32_t now = ClockNow() - _pausedTotal;
    const int64_t elapsed = _elapsed + static_cast<uint32_t>(now - _lastReading);
    // A tick is reported once more than the interval has passed since the last one.
    const int64_t toTick = _lastTick + static_cast<int64_t>(_interval) + 1 - elapsed;
    const int64_t toExpiry = static_cast<int64_t>(_duration) + _adjustment - elapsed;
    return SaturateInt(std::max<int64_t>(0, std::min(toTick, toExpiry)));
}

bool Timer::CanDetach()
{
    return _canDetach;
}

void Timer::Detached()
{
    _canDetach = false;
}

int Timer::GetTimeRemaining()
{
    return _remaining;
}

unsigned int Timer::GetTicksRemaining()
{
    return Reported() / _interval;
}

bool Timer::Paused()
{
    return _paused;
}

bool Timer::Started()
{
    return _started;
}

bool Timer::Running()
{
    return _started && !_paused;
}
