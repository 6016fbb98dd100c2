#pragma once

#include <SDL.h>

#include "framework/runtime/MessageHandler.h"

// The one application of the process: starts SDL, runs the main loop, quits with a status.
class FRAMEWORK_API Application : public MessageHandler {
public:
    Application();
    ~Application() override;

    virtual bool OnInit(int argc, char** argv);
    virtual void OnEvent(SDL_Event* event);
    virtual void OnIdle(unsigned elapsed);
    virtual void OnExit();
    virtual void DoIt();
    virtual unsigned GetSeed();

    // The idle step of one loop pass on its own: OnIdle with 0 or the milliseconds idled.
    void OnIdle();

    // Begin, then RunOnce until it answers false, then End.
    static int Execute(int argc, char** argv);
    // The start of Execute: false (with the status Execute returns) when there is no
    // application or its start-up failed; OnExit has then run already.
    static bool Begin(int argc, char** argv, int& status);
    // One pass of the main loop: the pending events, the idle step, the frame. False once the
    // program is quitting; the caller then ends it.
    static bool RunOnce();
    // OnExit; the exit status.
    static int End();
    static void Quit(int code);
    static Application* GetApplication();
    static bool IsQuitting();
    static int GetExitCode();

    static void AllowDropShadows(bool on);
    static bool DropShadowsAllowed();
    static void AllowDialogDropShadows(bool on);
    static bool DialogDropShadowsAllowed();

private:
    static void SetApplication(Application* app);

    unsigned _seed = 0;
};
