#pragma once

#include <SDL.h>

#include "framework/Export.h"

// What the stage and the application ask of the script they run: one tick per frame, the user's
// activity and the keys; the menu resources and, at exit, the wait for the script's loading
// threads. The shell's Script implements it.
class FRAMEWORK_API StageScript {
public:
    StageScript() = default;
    virtual ~StageScript();
    virtual void DoScript();
    virtual int GetState();
    virtual void UserActivity(int x, int y, unsigned int ticks);
    virtual bool KeyDown(SDLKey key, SDLMod mod, unsigned short ch, bool alphaNumeric);
    virtual bool KeyUp(SDLKey key, SDLMod mod, unsigned short ch, bool alphaNumeric);
    virtual int LoadMenuResources(bool threaded);
    // Returns once the loading threads the script started have ended.
    virtual void WaitOnThreads();
};
