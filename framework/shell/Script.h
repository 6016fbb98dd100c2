#pragma once

#include <SDL.h>

#include "framework/Export.h"
#include "framework/runtime/Debug.h"
#include "framework/stage/StageScript.h"

class GameTime;

// A delayed state machine on the game clock: ChangeState makes a state current at once and runs
// its handler, DoState, once the delay has passed. The stage ticks it once per frame. A new
// script runs state 0 on the first tick at which the clock reads 1 ms or more. At most one
// state is pending; a handler runs at most once per tick.
class FRAMEWORK_API Script : public Debug, public StageScript {
public:
    // The clock is not owned.
    explicit Script(GameTime* clock);
    ~Script() override;

    virtual void DoState(int state);
    void DoScript() override;
    int GetState() override;
    virtual int GetPrevState();
    virtual int GetNextState();
    // A state of -1 is the current state plus 1. A delay of 0 or less runs on the next tick,
    // whatever the clock does.
    virtual void ChangeState(int state, int delay);
    virtual void ChangeState(int state);
    virtual void ChangeState();
    virtual void SameState(int delay);
    virtual void SameState();
    // Sets the current state only; a pending state stays pending.
    virtual void SetState(int state);
    void UserActivity(int x, int y, unsigned int ticks) override;
    bool KeyDown(SDLKey key, SDLMod mod, unsigned short ch, bool alphaNumeric) override;
    bool KeyUp(SDLKey key, SDLMod mod, unsigned short ch, bool alphaNumeric) override;
    int LoadMenuResources(bool slow) override;

    GameTime* GetClock() { return _clock; }

private:
    unsigned int Now();

    int _state = 0;
    int _nextState = 0;
    int _prevState = 0;
    bool _pending = true;
    int _delay = 1;
    unsigned int _startTime = 0;
    unsigned int _lastTime = 0;
    GameTime* _clock;
};
