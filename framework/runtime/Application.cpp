#include "framework/runtime/Application.h"

#include <atomic>
#include <random>

#include "framework/runtime/Ticks.h"
#include "framework/platform/SdlRuntime.h"

namespace {

struct ApplicationState {
    Application* theApplication = nullptr;
    std::atomic<bool> quit{false};
    std::atomic<int> exitCode{0};
    unsigned idleStart = 0;
    bool dropShadows = false;
    bool dialogDropShadows = false;
    bool sawQuitEvent = false;
};

ApplicationState& AppState()
{
    static ApplicationState* state = new ApplicationState;
    return *state;
}

} // namespace

Application::Application() : MessageHandler(nullptr)
{
    SetApplication(this);
    // Real ticks are only a few milliseconds after start-up, so every run would deal the same
    // boards; injected test time stays deterministic.
    _seed = Ticks::Now();
    if (!Ticks::IsReplaced()) {
        _seed += std::random_device{}();
    }
    // No SDL timer subsystem: its thread wakes every millisecond for callbacks the engine never
    // registers (its timers run on the game clock), and ticks and delays work without it.
    // The video hints are read when the screen mode is set; they must be there before.
    SdlRuntime::PrepareVideo();
    if (SDL_Init(SDL_INIT_VIDEO) == -1) {
        DebugVar(-1, "Failed to Init SDL: %s", SDL_GetError());
        AppState().quit = true;
        AppState().exitCode = -1;
    } else {
        // A machine without a sound device or a joystick still plays: the game runs silent, and
        // the failure is reported once, where audio is opened.
        SDL_InitSubSystem(SDL_INIT_AUDIO);
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    }
    SDL_EnableUNICODE(1);
    SDL_EnableKeyRepeat(500, 60);
}

Application::~Application()
{
    // A later Execute must never reach a destroyed application.
    if (AppState().theApplication == this) {
        AppState().theApplication = nullptr;
    }
}

void Application::SetApplication(Application* app)
{
    ApplicationState& s = AppState();
    if (s.theApplication) {
        s.quit = true;
        s.exitCode = -2;
    }
    s.theApplication = app;
}

Application* Application::GetApplication() { return AppState().theApplication; }

bool Application::IsQuitting() { return AppState().quit; }

int Application::GetExitCode() { return AppState().exitCode; }

void Application::Quit(int code)
{
    AppState().quit = true;
    AppState().exitCode = code;
}

bool Application::OnInit(int, char**)
{
    DebugInit();
    return true;
}

void Application::OnEvent(SDL_Event*) {}

void Application::OnIdle(unsigned) {}

void Application::DoIt() {}

unsigned Application::GetSeed() { return _seed; }

void Application::OnExit()
{
    int code = AppState().exitCode;
    if (code == 0) {
        DebugOut("Exiting with code ", 0);
    } else {
        DebugVar(-1, "Exiting (Possibly Abnormally) with code %d", code);
    }
}

void Application::OnIdle()
{
    ApplicationState& s = AppState();
    if (s.idleStart == 0) {
        s.idleStart = Ticks::Now();
        OnIdle(0u);
    } else {
        OnIdle(Ticks::Now() - s.idleStart);
    }
}

int Application::Execute(int argc, char** argv)
{
    int status = 0;
    if (!Begin(argc, argv, status)) {
        return status;
    }
    while (RunOnce()) {
    }
    return End();
}

bool Application::Begin(int argc, char** argv, int& status)
{
    ApplicationState& s = AppState();
    s.quit = false;
    s.exitCode = 0;
    s.idleStart = 0;
    s.sawQuitEvent = false;
    Application* app = s.theApplication;
    if (!app) {
        status = -3;
        return false;
    }
    if (!app->OnInit(argc, argv)) {
        // The exit line must show the failure, not the 0 the loop started with.
        s.exitCode = -4;
        app->OnExit();
        status = -4;
        return false;
    }
    status = 0;
    return true;
}

bool Application::RunOnce()
{
    ApplicationState& s = AppState();
    Application* app = s.theApplication;
    if (!app || s.quit || s.sawQuitEvent) {
        return false;
    }
    SDL_Event event;
    SDL_Event motion;
    bool haveMotion = false;
    bool anyEvent = false;
    while (SDL_PollEvent(&event)) {
        anyEvent = true;
        if (event.type == SDL_QUIT) {
            s.quit = true;
            s.sawQuitEvent = true;
            break;
        }
        if (event.type == SDL_MOUSEMOTION) {
            motion = event;
            haveMotion = true;
        } else {
            app->OnEvent(&event);
        }
        s.idleStart = 0;
    }
    if (s.quit) {
        return false;
    }
    if (!anyEvent) {
        app->OnIdle();
    } else if (haveMotion) {
        app->OnEvent(&motion);
    }
    app->DoIt();
    return !s.quit;
}

int Application::End()
{
    ApplicationState& s = AppState();
    if (s.theApplication) {
        s.theApplication->OnExit();
    }
    return s.exitCode;
}

void Application::AllowDropShadows(bool on) { AppState().dropShadows = on; }

bool Application::DropShadowsAllowed() { return AppState().dropShadows; }

void Application::AllowDialogDropShadows(bool on) { AppState().dialogDropShadows = on; }

bool Application::DialogDropShadowsAllowed()
{
    return AppState().dropShadows && AppState().dialogDropShadows;
}
