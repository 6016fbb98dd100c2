#include "game/flow/OrvanApp.h"

#include "framework/dialogs/DialogAttributes.h"
#include "framework/runtime/Application.h"
#include "framework/stage/AnimationManager.h"
#include "framework/media/Sound.h"
#include "game/flow/OrvanScript.h"

namespace {

bool Held(SDLMod mod, int mask) { return (mod & mask) != 0; }

// The digit of a number key, -1 for any other key.
int Digit(SDLKey sym) { return sym >= SDLK_0 && sym <= SDLK_9 ? sym - SDLK_0 : -1; }

} // namespace

OrvanApp::OrvanApp()
{
    SetName(ProductName);
    // Without a video device there is no window to name, and SDL's reason must stay readable.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SetTitle(ProductName, IconFile);
    }
    SetProductVersion(ProductVersion);
    SetProductName(ProductName);
    SetProductNameShort(ProductNameShort);
    DebugRaw(std::string(ProductName) + " " + ProductVersion + ", a gem-matching game on the framework engine");
    _orvanScript = nullptr;
    _developerMode = false;
}

OrvanApp::~OrvanApp()
{
    // Before the engine goes: the script leaves the stage and the engine on its way out.
    delete _orvanScript;
    _orvanScript = nullptr;
}

bool OrvanApp::OnInit(int argc, char** argv)
{
    Application::AllowDropShadows(true);
    if (!Framework::OnInit(argc, argv)) {
        return false;
    }
    _orvanScript = new OrvanScript(this, _animationManager->GetGameTime());
    _animationManager->SetScript(_orvanScript);
    return true;
}

void OrvanApp::OnIdle(unsigned elapsed)
{
    Framework::OnIdle(elapsed);
    // Only error lines reach the disk at once; while nothing else happens the rest follows, so
    // the log of a running game (or of one that dies) is current.
    Debug::FlushLog();
}

void OrvanApp::OnExit() { Framework::OnExit(); }

void OrvanApp::DoIt() { Framework::DoIt(); }

void OrvanApp::OnKeyDown(SDLKey sym, SDLMod mod, Uint16 unicode)
{
    Framework::OnKeyDown(sym, mod, unicode);
    if (!_developerMode) {
        if (IsDeveloperChord(sym, mod)) {
            Sound::Play(DeveloperSound, 0);
            _developerMode = true;
            DebugVar(0, "INFO: Developer mode on");
        }
        return;
    }
    DeveloperCommand command = DeveloperKey(sym, mod);
    if (command.action == DeveloperNone) {
        return;
    }
    Sound::Play(DeveloperSound, 0);
    RunDeveloperCommand(command);
}

bool OrvanApp::IsDeveloperChord(SDLKey sym, SDLMod mod)
{
    return sym == DeveloperChordKey && Held(mod, KMOD_CTRL) && Held(mod, KMOD_ALT) && Held(mod, KMOD_SHIFT);
}

OrvanApp::DeveloperCommand OrvanApp::DeveloperKey(SDLKey sym, SDLMod mod)
{
    const bool ctrl = Held(mod, KMOD_CTRL);
    const bool alt = Held(mod, KMOD_ALT);
    const bool shift = Held(mod, KMOD_SHIFT);
    const int digit = Digit(sym);
    // The rows are tried in order: a digit with Ctrl and Alt together is a level jump.
    if (ctrl && digit >= 1 && digit <= 5) {
        return {DeveloperJumpToLevel, digit};
    }
    if (alt && digit >= 0) {
        return {DeveloperJumpToRound, digit == 0 ? 10 : digit};
    }
    if (shift && digit >= 1 && digit <= 5) {
        return {DeveloperJumpToCycle, digit};
    }
    const bool altOnly = alt && !ctrl;
    if (sym == SDLK_w && ctrl) {
        return {DeveloperSetWinOnFirstMove, 0};
    }
    if (sym == SDLK_w && altOnly) {
        return {DeveloperClearWinOnFirstMove, 0};
    }
    if (sym == SDLK_l && ctrl) {
        return {DeveloperAddLife, 0};
    }
    if (sym == SDLK_l && altOnly) {
        return {DeveloperRemoveLife, 0};
    }
    if (sym == SDLK_t && ctrl) {
        return {DeveloperAddTime, 0};
    }
    if (sym == SDLK_t && altOnly) {
        return {DeveloperSubtractTime, 0};
    }
    return {};
}

void OrvanApp::RunDeveloperCommand(const DeveloperCommand& command)
{
    if (!_orvanScript) {
        return;
    }
    switch (command.action) {
    case DeveloperJumpToLevel:
        _orvanScript->JumpToLevel(command.value);
        break;
    case DeveloperJumpToRound:
        _orvanScript->JumpToRound(command.value);
        break;
    case DeveloperJumpToCycle:
        _orvanScript->JumpToCycle(command.value);
        break;
    case DeveloperSetWinOnFirstMove:
        _orvanScript->SetWinOnFirstMove();
        break;
    case DeveloperClearWinOnFirstMove:
        _orvanScript->ClearWinOnFirstMove();
        break;
    case DeveloperAddLife:
        _orvanScript->AddLife();
        break;
    case DeveloperRemoveLife:
        _orvanScript->RemoveLife();
        break;
    case DeveloperAddTime:
        _orvanScript->AddTime();
        break;
    case DeveloperSubtractTime:
        _orvanScript->SubtractTime();
        break;
    case DeveloperNone:
        break;
    }
}

std::string OrvanApp::GetGameName() { return ProductName; }

void OrvanApp::SetDialogAttributes()
{
    Framework::SetDialogAttributes();
    const Color gold(247, 186, 54, 255);
    const Color black(0, 0, 0, 255);
    // The plain set keeps the engine's look: it frames the game's own skinned dialogs.
    for (DialogAttributes* look : {_dialogAttributes, _dialogAttributesYesNo}) {
        if (!look) {
            continue;
        }
        look->InitColors(gold, black, gold, black, black);
        look->InitOtherAttributes(1, 1);
    }
}

const char* OrvanApp::GetDefaultFontName() { return DefaultFontName; }

int OrvanApp::GetDefaultFontSize() { return DefaultFontSize; }

int OrvanApp::GetDefaultSmallFontSize() { return DefaultSmallFontSize; }

int OrvanApp::GetDefaultDialogSize() { return DefaultDialogSize; }

void OrvanApp::SetHighDetail(bool on) { Framework::SetHighDetail(on); }

int OrvanApp::LoadGameResources(bool threaded)
{
    return _orvanScript ? _orvanScript->LoadGameResources(threaded) : 0;
}
