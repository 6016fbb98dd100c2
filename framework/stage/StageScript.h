#pragma once

#include <SDL.h>

#include "framework/Export.h"

// What the stage asks of the script it ticks: one tick per frame, the user's activity and the
// keys. The shell's Script implements it; the stage never needs more of a script than this.
class FRAMEWORK_API StageScript {
public:
    StageScript() = default;
    virtual ~StageScript();
    virtual void DoScript();
    virtual int GetState();
    virtual void UserActivity(int x, int y, unsigned int ticks);
    virtual bool KeyDown(SDLKey key, SDLMod mod, unsigned short ch, bool alphaNumeric);
    virtual bool KeyUp(SDLKey key, SDLMod mod, unsigned short ch, bool alphaNumeric);
};
