#include "framework/shell/AppScript.h"

#include <SDL.h>

#include "framework/app/Framework.h"
#include "framework/app/LoadingThread.h"
#include "framework/app/WebUpdater.h"
#include "framework/runtime/Application.h"
#include "framework/runtime/ConfigFileGame.h"
#include "framework/runtime/ConfigFileSplash.h"
#include "framework/runtime/DebugLifetime.h"
#include "framework/shell/ConfigFilePlayers.h"
#include "framework/shell/CpuSpeedProbe.h"
#include "framework/shell/DeleteNameDialog.h"
#include "framework/shell/EnterNameDialog.h"
#include "framework/shell/PlayAsDialog.h"
#include "framework/stage/AnimationManager.h"
#include "framework/stage/Cast.h"
#include "framework/stage/Music.h"

namespace {

constexpr int MusicFadeInMs = 500;

// A configured text of "0" means that no value was given.
bool Given(const std::string& text) { return !text.empty() && text != "0"; }

} // namespace

AppScript::AppScript(Framework* frame, GameTime* clock) : Script(clock), _frame(frame)
{
    SetName("AppScript");
    DebugLifetime::SetDebugLevel("AppScript", this, 0);
    AnimationManager* stage = frame ? frame->_animationManager : nullptr;
    if (!stage) {
        DebugVar(-1, "ERROR: The master script has no stage to run on");
        return;
    }
    _gameCast = stage->GetCast();
    _menuCast = new Cast(stage, stage->GetFadeCanvas());
    _menuCast->SetName("MenuCast");
    stage->SetCast(_menuCast);
    _currentCast = _menuCast;
}

AppScript::~AppScript()
{
    DeletePlayerDialogs();
    // A loading thread reaches this script through the frame until it ends.
    WaitOnThreads();
    AnimationManager* stage = _frame ? _frame->_animationManager : nullptr;
    if (_frame && _frame->_script == this) {
        _frame->SetScript(nullptr);
    }
    if (stage) {
        if (stage->GetScript() == this) {
            stage->SetScript(nullptr);
        }
        // The stage deletes the cast it shows; this script the other one.
        Cast* shown = stage->GetCast();
        Cast* other = shown == _menuCast ? _gameCast : _menuCast;
        if (other && other != shown) {
            if (stage->GetPendingCast() == other) {
                stage->SetCast(shown);
            }
            delete other;
        }
    }
    DeletePlayerReaders();
    delete _splashConfig;
    delete _splashMusic;
}

bool AppScript::NoMenu() const { return _splashConfig && _splashConfig->_noMenu; }

int AppScript::SplashFadeTime() const { return _splashConfig ? _splashConfig->_fadeTime : 0; }

void AppScript::DoScript()
{
    Script::DoScript();
    TakeResult(_menuLoadingThread);
    TakeResult(_gameLoadingThread);
}

void AppScript::LogResult(int kind, int result)
{
    bool menu = kind == LoadingThread::MenuResources;
    if (result < 0) {
        if (menu) {
            DebugVar(1, "MENU Screen failed to load some resources: %d", result);
        } else {
            DebugVar(1, "GAME failed to load some resources: %d", result);
        }
    } else if (result > 0) {
        if (menu) {
            DebugVar(1, "MENU Screen loaded resources: %d", result);
        } else {
            DebugVar(1, "GAME loaded resources: %d", result);
        }
    }
}

void AppScript::TakeResult(LoadingThread*& thread)
{
    if (!thread || thread->IsRunning()) {
        return;
    }
    int kind = thread->GetKind();
    LogResult(kind, thread->GetReturnValue());
    delete thread;
    thread = nullptr;
    if (kind == LoadingThread::GameResources) {
        // Whatever the result, the loading is over: the game goes on with what loaded.
        _gameLoaded = true;
    }
}

bool AppScript::StartLoading(int kind)
{
    LoadingThread*& slot = kind == LoadingThread::MenuResources ? _menuLoadingThread : _gameLoadingThread;
    TakeResult(slot);
    if (slot || LoadingThread::KindRunning(kind)) {
        DebugVar(1, "INFO: Resources of kind %d are loading already; no second loading thread", kind);
        return false;
    }
    if (kind == LoadingThread::MenuResources) {
        _menuLoadStarted = true;
    } else {
        _gameLoaded = false;
    }
    slot = new LoadingThread(_frame, kind);
    return true;
}

bool AppScript::MenuStillLoading()
{
    if (_menuLoaded) {
        return false;
    }
    if (_menuLoadingThread && _menuLoadingThread->IsRunning()) {
        return true;
    }
    TakeResult(_menuLoadingThread);
    if (_menuLoaded) {
        return false;
    }
    if (LoadingThread::KindRunning(LoadingThread::MenuResources)) {
        return true;
    }
    // The splash never got to start it.
    if (!_menuLoadStarted) {
        return StartLoading(LoadingThread::MenuResources);
    }
    DebugVar(-1, "WARNING: The menu resources did not load; the menu goes on without them");
    _menuLoaded = true;
    return false;
}

void AppScript::LoadMenuHere()
{
    LogResult(LoadingThread::MenuResources, _frame->LoadMenuResources(false));
}

void AppScript::LoadGameHere()
{
    LogResult(LoadingThread::GameResources, _frame->LoadGameResources(false));
    _gameLoaded = true;
}

int AppScript::LoadMenuResources(bool slow)
{
    // The menu's readers are made here, before the flag: the main thread uses them once it is set.
    LoadPlayerReaders(slow);
    _menuLoaded = true;
    return 1;
}

void AppScript::WaitOnThreads()
{
    for (LoadingThread** slot : {&_menuLoadingThread, &_gameLoadingThread}) {
        while (*slot && (*slot)->IsRunning()) {
            SDL_Delay(ThreadPollMs);
        }
        TakeResult(*slot);
    }
}

void AppScript::StartUp()
{
    ConfigFileGame* settings = _frame->_settings;
    AnimationManager* stage = _frame->_animationManager;
    _frame->SetScript(this);
    delete _splashConfig;
    _splashConfig = new ConfigFileSplash("cfg/splash.cfg");
    delete _splashMusic;
    _splashMusic = Given(_splashConfig->_music) ? Music::LoadMusic(_splashConfig->_music) : nullptr;
    if (settings->_checkCpu) {
        CpuSpeedProbe probe;
        probe.Run(_frame, settings);
    }
    _frame->ShowFPS(settings->_fps);
    _frame->CreateCursors(_splashConfig, _currentCast);
    Application::AllowDialogDropShadows(true);
    _frame->SetHighDetail(settings->_highDetail);
    const int videoMem = settings->_videoMemThreshold;
    stage->SetVideoMemThreshold(static_cast<Uint32>(videoMem < 0 ? 0 : videoMem));
    stage->SetScreenMode(settings->_fullScreen);
    _frame->SetVolumeMusic(settings->_musicVolume);
    _frame->SetVolumeSounds(settings->_soundsVolume);
    _frame->SetDefaultFontName(_splashConfig->_defaultFont);
    stage->SetMasterAlpha(0);
    stage->SetFadePriority(-2);
    // Full screen gives the mode switch time to settle before the splash fades in.
    if (settings->_fullScreen) {
        ChangeState(AppStateSplashIn, FullScreenSettleMs);
    } else {
        ChangeState(AppStateSplashIn);
    }
}

void AppScript::Menu()
{
    AnimationManager* stage = _frame->_animationManager;
    if (!NoMenu() && _frame->AllowLoadingThread() && MenuStillLoading()) {
        SameState(PollMs);
        return;
    }
    if (!_returningFromGame) {
        DeleteSplashObjects();
    }
    if (!NoMenu()) {
        if (!_returningFromGame) {
            CreateMenuObjects();
        }
        stage->FadeIn(static_cast<unsigned int>(_menuFadeTime < 0 ? 0 : _menuFadeTime), this);
    }
    _frame->ShowCursor();
    TakeUpdateCheck();
    bool back = _returningFromGame;
    _returningFromGame = false;
    // Without a menu nothing here waits for a fade: back from the game the program ends,
    // otherwise the game is all there is.
    if (NoMenu()) {
        ChangeState(back ? AppStateQuitAsk : AppStateGameCast);
    }
}

void AppScript::TakeUpdateCheck()
{
    WebUpdater* updater = _frame->_webUpdater;
    if (!updater || updater->IsRunning()) {
        return;
    }
    std::string notice = updater->GetUpdaterResponse();
    _networkConnected = updater->_connected;
    DebugVar(1, "NETWORK CONNECTION = %d", _networkConnected ? 1 : 0);
    if (!NoMenu() && !notice.empty()) {
        ShowUpdaterDialog(notice);
    }
    delete updater;
    _frame->_webUpdater = nullptr;
}

void AppScript::DoState(int state)
{
    AnimationManager* stage = _frame ? _frame->_animationManager : nullptr;
    if (!stage || !_frame->_settings) {
        if (state >= AppStateStartUp && state <= AppStateQuit) {
            DebugVar(-1, "ERROR: No stage or settings: state %d does nothing", state);
        }
        return;
    }
    const unsigned int menuFade = static_cast<unsigned int>(_menuFadeTime < 0 ? 0 : _menuFadeTime);
    const unsigned int splashFade = static_cast<unsigned int>(SplashFadeTime() < 0 ? 0 : SplashFadeTime());
    switch (state) {
    case AppStateStartUp:
        StartUp();
        break;
    case AppStateSplashIn:
        CreateSplashObjects();
        stage->FadeIn(splashFade, this);
        _frame->ShowCursor();
        Music::FadeIn(_splashMusic, MusicFadeInMs, -1, 0.0);
        break;
    case AppStateSplashLoad:
        if (_frame->AllowLoadingThread()) {
            StartLoading(LoadingThread::MenuResources);
            // Without a menu the game's resources load during the splash instead.
            if (NoMenu()) {
                StartLoading(LoadingThread::GameResources);
            }
        }
        break;
    case AppStateSplashOut:
        stage->FadeOut(splashFade, this);
        Music::FadeOut(static_cast<int>(splashFade));
        break;
    case AppStateMenu:
        Menu();
        break;
    case AppStateMenuReady:
        if (_frame->AllowLoadingThread()) {
            StartLoading(LoadingThread::GameResources);
        }
        stage->SetMasterInput(true);
        break;
    case AppStateMenuLeave:
        ChangeState(AppStateMenuOut);
        break;
    case AppStateMenuOut:
        stage->SetMasterInput(false);
        stage->FadeOut(menuFade, this);
        Music::FadeOut(static_cast<int>(menuFade));
        break;
    case AppStateGameCast:
        stage->SetCast(_gameCast);
        _currentCast = _gameCast;
        ChangeState(AppStateGameStart);
        break;
    case AppStateGameStart:
        stage->SetMasterAlpha(0);
        stage->SetFadePriority(-2);
        _frame->ShowCursor();
        stage->SetMasterInput(true);
        InitGame();
        if (NoMenu()) {
            DeleteSplashObjects();
        }
        if (!_frame->AllowLoadingThread()) {
            LoadGameHere();
        } else if (!_gameLoaded && !_gameLoadingThread) {
            // Neither loaded nor loading: the game must not wait for resources nobody loads.
            StartLoading(LoadingThread::GameResources);
        }
        ChangeState(AppStateGameFirst);
        break;
    case AppStateGameLeave:
        _gameVariant = -1;
        stage->SetMasterInput(false);
        stage->SetFadePriority(-2);
        stage->SetMasterAlpha(255);
        stage->FadeOut(menuFade, this);
        break;
    case AppStateMenuCast:
        stage->SetCast(_menuCast);
        _currentCast = _menuCast;
        ChangeState(AppStateGameDestroy);
        break;
    case AppStateGameDestroy:
        DestroyGame();
        _returningFromGame = true;
        ChangeState(AppStateMenu);
        break;
    case AppStateQuitAsk:
        ChangeState(AppStateQuitOut);
        break;
    case AppStateQuitOut:
        stage->FadeOut(menuFade, this);
        break;
    case AppStateQuit:
        Application::Quit(0);
        break;
    default:
        break;
    }
}

void AppScript::Cue(CastMember*, int code, int)
{
    int state = GetState();
    if (code == CueScreenFadedIn) {
        if (state == AppStateMenu) {
            ChangeState(AppStateMenuReady);
        }
        return;
    }
    if (code != CueScreenFadedOut) {
        return;
    }
    switch (state) {
    case AppStateSplashOut:
        if (NoMenu()) {
            ChangeState(AppStateGameCast);
            break;
        }
        if (_frame && !_frame->AllowLoadingThread()) {
            LoadMenuHere();
        }
        ChangeState(AppStateMenu);
        break;
    case AppStateMenuOut:
        ChangeState(AppStateGameCast);
        break;
    case AppStateGameLeave:
        ChangeState(AppStateMenuCast);
        break;
    case AppStateQuitOut:
        ChangeState(AppStateQuit);
        break;
    default:
        break;
    }
}

void AppScript::InitGame() {}

void AppScript::DestroyGame() {}

void AppScript::SetFullScreen(bool full)
{
    if (_frame && _frame->_animationManager) {
        _frame->_animationManager->SetScreenMode(full);
    }
}

void AppScript::CreateSplashObjects() {}

void AppScript::DeleteSplashObjects() {}

void AppScript::CreateMenuObjects() {}

void AppScript::ShowURL(const std::string&) {}

void AppScript::ShowHighScoresDialog() {}

void AppScript::ShowOptions() {}

void AppScript::ShowReplayAnyBoard(bool) {}

void AppScript::ShowRules() {}

void AppScript::PlayAsDialogClosed(bool, const std::string&) {}

Cast* AppScript::GetCast()
{
    return _frame && _frame->_animationManager ? _frame->_animationManager->GetCast() : nullptr;
}

int AppScript::GetGameVariant() { return _gameVariant; }

void AppScript::ShowUpdaterDialog(const std::string&) {}

void AppScript::LoadPlayerReaders(bool slow)
{
    if (NoMenu()) {
        return;
    }
    if (!_players) {
        _players = new ConfigFilePlayers("players.cfg");
    }
    if (!_enterNameLayout) {
        _enterNameLayout = new ConfigFileEnterNameDialog("cfg/dentername.cfg", nullptr, slow);
    }
    if (!_deleteNameLayout) {
        _deleteNameLayout = new ConfigFileDeleteNameDialog("cfg/ddelname.cfg", nullptr, slow);
    }
    if (!_playAsLayout) {
        _playAsLayout = new ConfigFilePlayAsDialog("cfg/dplayas.cfg", nullptr, slow);
    }
}

void AppScript::DeletePlayerDialogs()
{
    // Either may still stand in a cast: a dialog leaves its cast when it is deleted.
    delete _enterNameDialog;
    _enterNameDialog = nullptr;
    delete _deleteNameDialog;
    _deleteNameDialog = nullptr;
}

void AppScript::DeletePlayerReaders()
{
    DeletePlayerDialogs();
    delete _players;
    _players = nullptr;
    delete _playAsLayout;
    _playAsLayout = nullptr;
    delete _enterNameLayout;
    _enterNameLayout = nullptr;
    delete _deleteNameLayout;
    _deleteNameLayout = nullptr;
}

std::string AppScript::PlayerWelcomePrefix() const
{
    return (_playAsLayout ? _playAsLayout->_welcome : std::string()) + " ";
}

std::string AppScript::GetWelcomeLine() { return _playerWelcomeLine; }

void AppScript::SetWelcomeLine(const std::string& text) { _playerWelcomeLine = text; }
