/*
 * Times the run of a state's handler. ChangeState records the state, its delay and the start time;
 * each DoScript call compares the clock with them and calls DoState once the delay has passed. The
 * input hooks do nothing until a derived class overrides them.
 */
#include "framework/shell/Script.h"

#include "framework/runtime/GameTime.h"

Script::Script(GameTime* clock) : Debug("Script"), _clock(clock) {}

Script::~Script() = default;

unsigned int Script::Now()
{
    // Without a clock the time is 0, so a state with a positive delay never comes due, while one
    // with delay 0 still runs.
    return _clock ? static_cast<unsigned int>(_clock->Time()) : 0;
}

void Script::DoState(int) {}

void Script::DoScript()
{
    if (!_pending) {
        return;
    }
    _lastTime = Now();
    // Unsigned, so a clock that wraps still fires.
    if (_delay > 0 && _lastTime - _startTime < static_cast<unsigned int>(_delay)) {
        return;
    }
    // Cleared before the handler runs, so a ChangeState made inside DoState stays pending for a
    // later tick.
    _pending = false;
    _prevState = _state;
    _state = _nextState;
    _nextState = -1;
    _delay = 0;
    DoState(_state);
}

int Script::GetState()
{
    return _state;
}

int Script::GetPrevState()
{
    return _prevState;
}

int Script::GetNextState()
{
    return _nextState;
}

void Script::ChangeState(int state, int delay)
{
    _nextState = state == -1 ? _state + 1 : state;
    _state = _nextState;
    // A step that means "now" must still move the script on: it never waits for the clock.
    _delay = delay < 0 ? 0 : delay;
    _pending = true;
    _startTime = Now();
}

void Script::ChangeState(int state)
{
    ChangeState(state, 1);
}

void Script::ChangeState()
{
    ChangeState(_state + 1, 1);
}

void Script::SameState(int delay)
{
    ChangeState(_state, delay);
}

void Script::SameState()
{
    SameState(1);
}

void Script::SetState(int state)
{
    _state = state;
}

void Script::UserActivity(int, int, unsigned int) {}

bool Script::KeyDown(SDLKey, SDLMod, unsigned short, bool)
{
    return false;
}

bool Script::KeyUp(SDLKey, SDLMod, unsigned short, bool)
{
    return false;
}

int Script::LoadMenuResources(bool)
{
    return 0;
}
