/*
 * Keeps a pausable millisecond count in two parts: finished runs are summed in _total, and the run
 * in progress is measured from the tick stored in _start. Stop folds that run into the total,
 * while Time on the real clock adds it on the fly and changes nothing. In step mode Time advances
 * the total itself, by one per reading.
 */
#include "framework/runtime/GameTime.h"

#include <SDL.h>

#include <cstdint>

#include "framework/runtime/Ticks.h"

namespace {

std::function<void(unsigned int)>& StepWait()
{
    static auto* wait = new std::function<void(unsigned int)>;
    return *wait;
}

// Tick counts wrap after 49 days; unsigned arithmetic keeps the differences right across it.
int Elapsed(int start)
{
    return static_cast<int>(Ticks::Now() - static_cast<unsigned int>(start));
}

int AddWrapping(int a, int b)
{
    return static_cast<int>(static_cast<unsigned int>(a) + static_cast<unsigned int>(b));
}

} // namespace

GameTime::GameTime(int stepMode) : _stepMode(stepMode > 0 ? stepMode : 0)
{
}

GameTime::~GameTime() = default;

void GameTime::Start()
{
    // A second Start would move _start forward and lose the time run so far.
    if (_running)
        return;
    _start = static_cast<int>(Ticks::Now());
    _running = true;
}

void GameTime::Stop()
{
    if (!_running)
        return;
    _total = AddWrapping(_total, Elapsed(_start));
    _running = false;
}

bool GameTime::Stopped() const
{
    return !_running;
}

int GameTime::Time()
{
    if (_stepMode != 0) {
        // Step mode 1 waits 1 ms, 2 waits 11 ms and 3 waits 21 ms. The product is 64-bit because
        // ten times a large step mode overflows int.
        int64_t wait = 10 * static_cast<int64_t>(_stepMode) - 9;
        unsigned int ms = wait > UINT32_MAX ? UINT32_MAX : static_cast<unsigned int>(wait);
        if (StepWait())
            StepWait()(ms);
        else
            SDL_Delay(ms);
        int reading = _total;
        _total = AddWrapping(_total, 1);
        return reading;
    }
    if (!_running)
        return _total;
    return AddWrapping(_total, Elapsed(_start));
}

void GameTime::SetStepWait(std::function<void(unsigned int ms)> wait)
{
    StepWait() = std::move(wait);
}
