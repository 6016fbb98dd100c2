/*
 * Drives the application from start-up through splash, menu and game to the quit, as a chain of
 * numbered states. DoState carries out one state's work; where that work starts a screen fade, Cue
 * picks the next state once the fade reports its end, and otherwise the state itself calls
 * ChangeState. Two casts alternate on the stage, one for splash and menu and one for the game,
 * with _currentCast following the switch. Loading threads run beside the states, and their results
 * are taken in DoScript. _returningFromGame separates the first visit of the menu from later ones,
 * and the menu members are built only on the first.
 */
#include "framework/shell/AppScript.h"

#include <algorithm>

#include <SDL.h>

#include "framework/app/Framework.h"
#include "framework/app/LoadingThread.h"
#include "framework/app/WebUpdater.h"
#include "framework/dialogs/DialogAttributes.h"
#include "framework/platform/UrlLauncher.h"
#include "framework/runtime/Application.h"
#include "framework/runtime/ConfigFileGame.h"
#include "framework/runtime/ConfigFileSplash.h"
#include "framework/runtime/DebugLifetime.h"
#include "framework/runtime/Ticks.h"
#include "framework/shell/AppScriptConfigText.h"
#include "framework/shell/ConfigFileMenu.h"
#include "framework/shell/ConfigFilePlayers.h"
#include "framework/shell/CpuSpeedProbe.h"
#include "framework/shell/EnterNameDialog.h"
#include "framework/shell/PlayAsDialog.h"
#include "framework/shell/PlayerName.h"
#include "framework/shell/UpdateNotice.h"
#include "framework/stage/AnimationManager.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMemberButton.h"
#include "framework/stage/CastMemberImage.h"
#include "framework/stage/CastMemberText.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/Music.h"
#include "framework/media/Sound.h"

namespace {

// Used for the splash music and the menu music alike; their fade-outs follow the screen fade's
// time instead.
constexpr int MusicFadeInMs = 500;

using app_script_text::Given;

} // namespace

// The stage's cast has to be read before SetCast replaces it, since that is the game cast the
// script later switches back to. Without a stage the constructor returns early and all three cast
// pointers stay null, which DoState and the destructor allow for.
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
    _menuCast = new Cast(stage);
    _menuCast->SetName("MenuCast");
    stage->SetCast(_menuCast);
    _currentCast = _menuCast;
}

// The order matters throughout: dialogs first, then the threads, then the members, then the casts,
// and last the readers, whose images and layouts the earlier ones use. Moving a reader's delete
// upwards would leave something on the stage pointing at freed data.
AppScript::~AppScript()
{
    DeletePlayerDialogs();
    DeleteRulesDialog();
    DeleteOptionsDialogs();
    DeleteUpdateNotice();
    // A loading thread reaches this script through the frame until it ends.
    WaitOnThreads();
    // The members show the menu reader's images: they go first.
    DeleteMenuObjects();
    AnimationManager* stage = _frame ? _frame->_animationManager : nullptr;
    // Both back pointers are cleared only if they still name this script, so a successor that has
    // already registered itself stays in place.
    if (_frame && _frame->_script == this) {
        _frame->SetScript(nullptr);
    }
    if (stage) {
        if (stage->GetScript() == this) {
            stage->SetScript(nullptr);
        }
        // The stage deletes the cast it shows; this script the other one.
        Cast* shown = stage->GetCast();
        // The shown cast outlives the menu reader, whose picture it may still paint.
        if (shown && _menuConfig && shown->GetBackground() == _menuConfig->_background) {
            shown->SetBackground(nullptr);
        }
        // If the menu cast is shown, the game cast is deleted here, and the other way round. The
        // test against shown keeps the stage's own cast from being deleted twice.
        Cast* other = shown == _menuCast ? _gameCast : _menuCast;
        if (other && other != shown) {
            // A switch to the other cast may have been requested but not carried out yet. Asking
            // for the shown cast again replaces that request, so the stage does not change over to
            // a cast that is about to be deleted.
            if (stage->GetPendingCast() == other) {
                stage->SetCast(shown);
            }
            delete other;
        }
    }
    DeletePlayerReaders();
    DeleteRulesReader();
    DeleteOptionsReaders();
    delete _splashConfig;
    delete _splashMusic;
    delete _menuConfig;
    delete _menuMusic;
    delete _menuSound;
}

// False as long as no splash configuration has been read, so the answer counts only after
// AppStateStartUp has run.
bool AppScript::NoMenu() const { return _splashConfig && _splashConfig->_noMenu; }

int AppScript::SplashFadeTime() const { return _splashConfig ? _splashConfig->_fadeTime : 0; }

// A thread that has ended keeps its slot until this point, so ResourcesLoading() stays true up to
// here. The base class goes first; a state it runs can therefore still find a finished thread in
// its slot.
void AppScript::DoScript()
{
    Script::DoScript();
    TakeResult(_menuLoadingThread);
    TakeResult(_gameLoadingThread);
}

// Runs in AppStateStartUp. The splash configuration comes first because the music, the cursors and
// the default font are all taken from it. Earlier objects are deleted before new ones are made, so
// running the state again leaks nothing.
void AppScript::StartUp()
{
    ConfigFileGame* settings = _frame->_settings;
    AnimationManager* stage = _frame->_animationManager;
    _frame->SetScript(this);
    delete _splashConfig;
    _splashConfig = new ConfigFileSplash("cfg/splash.cfg");
    delete _splashMusic;
    _splashMusic = Given(_splashConfig->_music) ? Music::LoadMusic(_splashConfig->_music) : nullptr;
    // The probe is handed the settings and runs before they are applied below, so a value it
    // changes there still takes effect in this start-up.
    if (settings->_checkCpu) {
        CpuSpeedProbe probe;
        probe.Run(_frame, settings);
    }
    _frame->ShowFPS(settings->_fps);
    _frame->CreateCursors(_splashConfig, _currentCast);
    Application::AllowDialogDropShadows(true);
    _frame->SetHighDetail(settings->_highDetail);
    const int videoMem = settings->_videoMemThreshold;
    // A negative setting is raised to 0 before the cast; -1 would otherwise turn into 4294967295
    // as an unsigned threshold.
    stage->SetVideoMemThreshold(static_cast<Uint32>(videoMem < 0 ? 0 : videoMem));
    stage->SetScreenMode(settings->_fullScreen);
    _frame->SetVolumeMusic(settings->_musicVolume);
    _frame->SetVolumeSounds(settings->_soundsVolume);
    _frame->SetDefaultFontName(_splashConfig->_defaultFont);
    // The stage starts invisible, so that the fade-in of AppStateSplashIn has something to bring
    // up.
    stage->SetMasterAlpha(0);
    stage->SetFadePriority(-2);
    // Full screen gives the mode switch time to settle before the splash fades in.
    if (settings->_fullScreen) {
        ChangeState(AppStateSplashIn, FullScreenSettleMs);
    } else {
        ChangeState(AppStateSplashIn);
    }
}

// Does the work of AppStateMenu, both after the splash and after a game. On the first visit it
// waits for the readers, checks them, drops the splash and builds the members; on the way back it
// only restarts music and fade, because the members are still in the menu cast. The fade-in's cue
// then leads to AppStateMenuReady.
void AppScript::Menu()
{
    AnimationManager* stage = _frame->_animationManager;
    if (!NoMenu() && _frame->AllowLoadingThread() && MenuStillLoading()) {
        // Runs the same state again after 100 ms instead of blocking, so the screen and the input
        // stay alive while the loader works.
        SameState(PollMs);
        return;
    }
    if (!_returningFromGame && !CheckMenuUsable()) {
        return;
    }
    if (!_returningFromGame) {
        DeleteSplashObjects();
    }
    if (!NoMenu()) {
        if (!_returningFromGame) {
            CreateMenuObjects();
        }
        // This has to come before the fade-in, since it sets _menuFadeTime. It also reads
        // _returningFromGame, which is why that flag is cleared only further down.
        ShowMenuBackgroundAndMusic();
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

// The updater is taken once: when it has ended, its reply is read and the object deleted. One that
// is still running is left alone and looked at again on the next visit of the menu.
void AppScript::TakeUpdateCheck()
{
    std::string notice;
    WebUpdater* updater = _frame->_webUpdater;
    if (updater && !updater->IsRunning()) {
        const std::string response = updater->GetUpdaterResponse();
        _networkConnected = updater->_connected;
        DebugVar(1, "NETWORK CONNECTION = %d", _networkConnected ? 1 : 0);
        delete updater;
        _frame->_webUpdater = nullptr;
        // The reply is the network's: it is stored, compared and shown only as cleaned text.
        notice = UpdateNotice::Clean(response);
        if (notice.size() != response.size()) {
            DebugVar(0, "INFO: The update notice loses control characters or its end: %zu of %zu bytes kept",
                     notice.size(), response.size());
        }
        if (!UpdateNotice::IsNotice(notice)) {
            notice.clear();
        }
    }
    // The decision runs on every visit of the menu: a notice stored earlier lights the button
    // again after each game.
    if (NoMenu() || !_menuConfig) {
        return;
    }
    const std::string stored = UpdateNotice::Clean(_menuConfig->_promoLink);
    // Only a notice that differs from the stored one opens the dialog. With "A" arriving and
    // nothing stored, "A" is stored and shown; if "A" arrives again, or no reply comes at all, the
    // second branch just shows the button and lets it blink.
    if (!notice.empty() && notice != stored) {
        DebugVar(1, "Update notice stored: %s", notice.c_str());
        _menuConfig->SetPromo(notice);
        ShowUpdaterDialog(notice);
    } else if (UpdateNotice::IsNotice(stored) && _updateButton) {
        _updateButton->Show();
        _updateButton->Blink(UpdateNotice::ButtonBlinks);
    }
}

// Without a stage or settings only the shell's own states, 0 to 17, log an error; a game's states
// from 100 up pass silently. A derived script that overrides this must hand the shell's states on,
// or the chain stops. States without a case here do nothing.
void AppScript::DoState(int state)
{
    AnimationManager* stage = _frame ? _frame->_animationManager : nullptr;
    if (!stage || !_frame->_settings) {
        if (state >= AppStateStartUp && state <= AppStateQuit) {
            DebugVar(-1, "ERROR: No stage or settings: state %d does nothing", state);
        }
        return;
    }
    // Both fade times come from configuration files and may be negative; cast directly to
    // unsigned, such a value would become a fade of many days.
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
        // Input opens only now, when the fade-in has ended, and closes again in AppStateMenuOut,
        // so no button can be clicked while the screen is fading.
        stage->SetMasterInput(true);
        break;
    case AppStateMenuLeave:
        // A step with no work of its own, like AppStateQuitAsk below: a derived script can
        // override it to put something in before the fade-out.
        ChangeState(AppStateMenuOut);
        break;
    case AppStateMenuOut:
        stage->SetMasterInput(false);
        stage->FadeOut(menuFade, this);
        Music::FadeOut(static_cast<int>(menuFade));
        break;
    case AppStateGameCast:
        // The switch may stay pending on the stage for a while, so the game is started in a state
        // of its own and not in this one.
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
        // With a menu, Menu() has already removed the splash. Without one that step is skipped, so
        // the splash goes here, after InitGame.
        if (NoMenu()) {
            DeleteSplashObjects();
        }
        if (!_frame->AllowLoadingThread()) {
            LoadGameHere();
        } else if (!_gameLoaded && !_gameLoadingThread) {
            // Neither loaded nor loading: the game must not wait for resources nobody loads.
            StartLoading(LoadingThread::GameResources);
        }
        // The state changes whether or not a loading thread has ended. The game's script has to
        // check _gameLoaded or ResourcesLoading() before it uses its resources.
        ChangeState(AppStateGameFirst);
        break;
    // First step of the way back: the fade-out's cue leads to AppStateMenuCast, then
    // AppStateGameDestroy, then AppStateMenu. Alpha is set to 255 so that the fade starts from a
    // fully visible screen whatever the game left behind. Input stays off until AppStateMenuReady.
    case AppStateGameLeave:
        _gameVariant = -1;
        stage->SetMasterInput(false);
        stage->SetFadePriority(-2);
        stage->SetMasterAlpha(255);
        stage->FadeOut(menuFade, this);
        break;
    case AppStateMenuCast:
        // The menu cast is asked for before DestroyGame runs, so that the game is not taken apart
        // while its cast is still the wanted one.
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

// The same cue means different things, so the current state decides. A fade-in counts only in
// AppStateMenu; the splash's own fade-in changes nothing here. A fade-out in a state not listed is
// ignored, which lets a game's script fade the screen for its own purposes.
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
        // Without threads the menu is loaded here, on the main thread, while the screen is dark
        // and the pause does not show.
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

// InitGame runs in AppStateGameStart, before any load on the main thread, so an override must not
// count on the game's resources being there. DestroyGame is its counterpart in
// AppStateGameDestroy.
void AppScript::InitGame() {}

void AppScript::DestroyGame() {}

void AppScript::SetFullScreen(bool full)
{
    if (_frame && _frame->_animationManager) {
        _frame->_animationManager->SetScreenMode(full);
    }
}

// Called in AppStateSplashIn just before the fade-in, while the menu cast is current.
void AppScript::CreateSplashObjects() {}

void AppScript::DeleteSplashObjects() {}

// Builds the members from the menu reader's records and puts them in the current cast, the menu
// cast at that time. The quit button doubles as the sign that they exist, so a second call does
// nothing until DeleteMenuObjects has cleared it.
void AppScript::CreateMenuObjects()
{
    if (_quitButton) {
        return;
    }
    if (!_menuConfig || !_currentCast) {
        DebugVar(-1, "WARNING: No menu configuration; the main menu has no buttons");
        return;
    }
    ConfigFileMenu* menu = _menuConfig;
    int id = MenuButtonStartFirst;
    for (MenuButtonRecord* record : menu->_startButtons) {
        // Ids run from 1 to 10 and the slot is the id less 1: the third record gets id 3 and slot
        // 2. An eleventh record would write past the array, so the loop stops there.
        if (id > MenuButtonStartLast) {
            break;
        }
        _startButtons[id - MenuButtonStartFirst] = MakeMenuButton(record, id);
        ++id;
    }
    _rulesButton = MakeMenuButton(menu->_rulesButton, MenuButtonRules);
    _optionsButton = MakeMenuButton(menu->_optionsButton, MenuButtonOptions);
    _quitButton = MakeMenuButton(menu->_quitButton, MenuButtonQuit);
    _hostLinkButton = MakeLinkButton(menu->_hostLink, MenuButtonHostLink, "host button");
    _distLinkButton = MakeLinkButton(menu->_distLink, MenuButtonDistLink, "dist button");

    MenuButtonRecord* update = menu->_update;
    _updateButton = new CastMemberButton(_currentCast, update->image, MenuButtonUpdate, update->position.x,
                                         update->position.y, update->priority);
    _updateButton->SetDropShadow(update->shadow.x, update->shadow.y, Color(0, 0, 0, 255), 64);
    _updateButton->SetButtonListener(this);
    _updateButton->UseTransparency(true);
    _updateButton->SetName("update button");
    _updateButton->SetAlpha(update->alpha);
    // Shown once an update notice is stored.
    _updateButton->Hide();

    _playerButton = MakeMenuButton(menu->_playerButton, MenuButtonPlayer);

    _versionText = new CastMemberText(_currentCast, "ver " + GetProductVersion(), menu->_versionFont,
                                      menu->_versionColor, menu->_versionColor, menu->_versionShadowColor,
                                      menu->_versionWidth, menu->_versionPos.x, menu->_versionPos.y, 20);
    _versionText->SetDropShadow(menu->_versionShadow.x, menu->_versionShadow.y, menu->_versionShadowColor, 64);
    _versionText->Justify(menu->_versionJustify);

    const std::string player = CheckCurrentPlayer();
    // The text must stay prefix plus name, because StartGame cuts the name out of it again.
    // Without a player only the prefix is shown.
    _welcomeText = new CastMemberText(_currentCast, _welcomePrefix + player, menu->_welcomeFont, menu->_welcomeColor,
                                      menu->_welcomeColor, menu->_welcomeShadowColor, menu->_welcomeWidth,
                                      menu->_welcomePos.x, menu->_welcomePos.y, menu->_welcomePriority);
    _welcomeText->Justify(menu->_welcomeJustify);
    _welcomeText->SetDropShadow(menu->_welcomeShadow.x, menu->_welcomeShadow.y, Color(0, 0, 0, 255), 64);

    for (MenuAnimationRecord* record : menu->_animations) {
        auto* sprite = new CastMemberImage(_currentCast, record->image, record->position.x, record->position.y,
                                           record->priority);
        sprite->SetDropShadow(record->shadow.x, record->shadow.y, Color(0, 0, 0, 255), 64);
        if (record->transparency) {
            sprite->UseTransparency(true);
        }
        // A positive loop count passes unchanged, so 3 stays 3; 0 or a negative one is handed on
        // as -1.
        sprite->Loop(record->speed, record->loops > 0 ? record->loops : -1, record->beginDelay, record->loopDelay);
        _menuAnimations.push_back(sprite);
    }
    _menuAnimationsMade = true;
}

CastMemberButton* AppScript::MakeMenuButton(MenuButtonRecord* record, int id)
{
    auto* button = new CastMemberButton(_currentCast, record->image, id, record->position.x, record->position.y,
                                        record->priority);
    button->SetDropShadow(record->shadow.x, record->shadow.y, Color(0, 0, 0, 255), 64);
    button->SetButtonListener(this);
    button->SetAlpha(record->alpha);
    button->UseTransparency(true);
    return button;
}

// The address is checked when the button is made. Only an openable one gets a listener, so a
// refused link never reaches ButtonClicked.
CastMemberButton* AppScript::MakeLinkButton(MenuLinkRecord& link, int id, const char* name)
{
    auto* button = new CastMemberButton(_currentCast, link.image, id, link.position.x, link.position.y, 1);
    DebugVar(1, "%s address: %s", name, link.url.c_str());
    UrlLauncher::Verdict verdict = UrlLauncher::Check(link.url);
    if (verdict == UrlLauncher::Openable) {
        button->SetButtonListener(this);
    } else {
        // A click could only be refused: the button says so by looking disabled.
        button->SetEnabled(false);
        DebugVar(verdict == UrlLauncher::NoLink ? 0 : -1, "%s%s disabled: %s",
                 verdict == UrlLauncher::NoLink ? "INFO: " : "WARNING: ", name, UrlLauncher::Describe(verdict));
    }
    if (!link.perPixel) {
        button->SetDropShadow(link.shadow.x, link.shadow.y, Color(0, 0, 0, 255), 64);
    }
    button->UseTransparency(link.useColorKey);
    button->SetName(name);
    button->UsePerPixelAccuracy(link.perPixelAccuracy);
    return button;
}

void AppScript::DeleteMenuObjects()
{
    // A dialog leaves its cast when it is deleted; its look goes after it.
    delete _playerDialog;
    _playerDialog = nullptr;
    delete _playerDialogLook;
    _playerDialogLook = nullptr;
    for (CastMemberImage* sprite : _menuAnimations) {
        delete sprite;
    }
    _menuAnimations.clear();
    _menuAnimationsMade = false;
    // Taken by reference, so that the slot itself is cleared and not a copy. The list below holds
    // the addresses of the pointers for the same reason.
    for (CastMemberButton*& button : _startButtons) {
        delete button;
        button = nullptr;
    }
    for (CastMemberButton** button : {&_rulesButton, &_optionsButton, &_quitButton, &_hostLinkButton,
                                      &_distLinkButton, &_updateButton, &_playerButton}) {
        delete *button;
        *button = nullptr;
    }
    delete _versionText;
    _versionText = nullptr;
    delete _welcomeText;
    _welcomeText = nullptr;
}

void AppScript::ShowMenuBackgroundAndMusic()
{
    if (!_menuConfig) {
        return;
    }
    // Taken here, on the main thread, which reads it in every state.
    _menuFadeTime = _menuConfig->_fadeTime;
    // The menu cast keeps its background during a game, so it is set only on the first visit.
    if (!_returningFromGame && _currentCast) {
        _currentCast->SetBackground(_menuConfig->_background);
    }
    // Music and sound are loaded once and kept until the destructor; later visits only fade the
    // same music in again.
    if (!_menuMusic && Given(_menuConfig->_music)) {
        _menuMusic = Music::LoadMusic(_menuConfig->_music);
    }
    if (!_menuSound && Given(_menuConfig->_volumeSound)) {
        _menuSound = Sound::LoadSound(_menuConfig->_volumeSound, false);
    }
    Music::FadeIn(_menuMusic, MusicFadeInMs, -1, 0.0);
}

ConfigFilePlayers* AppScript::MenuPlayerList()
{
    if (!_players) {
        _players = new ConfigFilePlayers("players.cfg");
    }
    return _players;
}

// Gives the name for the welcome line, or "" for no player. A name missing from the list is also
// erased from the file and written out at once, so the warning does not come back at the next
// start.
std::string AppScript::CheckCurrentPlayer()
{
    ConfigFilePlayers* players = MenuPlayerList();
    const std::string name = players->_currentPlayer;
    if (name.empty()) {
        return name;
    }
    if (!players->HasPlayer(name)) {
        DebugVar(-1, "WARNING: The current player %s is not in the player list; the menu starts without one",
                 name.c_str());
        players->_currentPlayer.clear();
        players->DeleteKey("info", "curplayer");
        players->Flush();
        return std::string();
    }
    if (!PlayerName::IsAcceptable(name)) {
        // A hand-edited list: such a name never becomes a file name. The list stays as it is.
        DebugVar(-1, "WARNING: The current player's name in the player list is not allowed; the menu starts "
                     "without one");
        return std::string();
    }
    return name;
}

// Start buttons are recognised by their range of ids and go to StartGame with the id as the
// variant. The mouse button is passed on only where a player dialog may open.
void AppScript::ButtonClicked(int id, int button)
{
    if (id >= MenuButtonStartFirst && id <= MenuButtonStartLast) {
        StartGame(id, button);
        return;
    }
    switch (id) {
    case MenuButtonQuit:
        ChangeState(AppStateQuitAsk);
        break;
    case MenuButtonOptions:
        ShowOptions();
        break;
    case MenuButtonRules:
        ShowRules();
        break;
    case MenuButtonHostLink:
        if (_menuConfig) {
            ShowURL(_menuConfig->_hostLink.url);
        }
        break;
    case MenuButtonPlayer:
        OpenPlayerDialog(button);
        break;
    case MenuButtonUpdate:
        if (_menuConfig) {
            ShowUpdaterDialog(_menuConfig->_promoLink);
        }
        break;
    case MenuButtonDistLink:
        if (_menuConfig) {
            ShowURL(_menuConfig->_distLink.url);
        }
        break;
    default:
        break;
    }
}

// The player is read from the welcome line and not from the player list, so the name on screen is
// the one that plays. With the prefix "Hi " and the text "Hi Ann", 6 characters exceed 3 and the
// name is "Ann"; "Hi " alone opens the player dialog. The variant is set first, so it is kept
// while that dialog is open.
void AppScript::StartGame(int id, int mouseButton)
{
    _gameVariant = id;
    const std::string text = _welcomeText ? _welcomeText->GetText() : std::string();
    const std::size_t prefix = _welcomePrefix.size();
    if (text.size() <= prefix || text.compare(0, prefix, _welcomePrefix) != 0) {
        OpenPlayerDialog(mouseButton);
        return;
    }
    const std::string name = text.substr(prefix);
    if (!PlayerName::IsAcceptable(name)) {
        DebugVar(-1, "WARNING: The welcome line names no player that can be started; the player dialog opens");
        OpenPlayerDialog(mouseButton);
        return;
    }
    // Reached only with an acceptable name, because the name becomes a file name here.
    _frame->_playerFile = PlayerName::FileName(name);
    DebugVar(1, "Starting variant %d with %s", id, _frame->_playerFile.c_str());
    ChangeState(AppStateMenuLeave);
}

// The game is held only if the link was really opened. After a failure it returns early, since no
// browser has covered the game and nothing would need resuming.
void AppScript::ShowURL(const std::string& address)
{
    std::string problem;
    if (!UrlLauncher::Open(address, &problem)) {
        DebugVar(-1, "WARNING: Link not opened (%zu bytes): %s", address.size(), problem.c_str());
        return;
    }
    DebugVar(1, "Link opened: %s", address.c_str());
    // The browser takes over: the game holds until the player is back.
    _frame->OnMinimize();
    _pausedForLink = true;
    _linkPauseTicks = Ticks::Now();
}

void AppScript::UserActivity(int x, int y, unsigned int ticks)
{
    // The base class sees the input in either case, including the one that ends the pause.
    Script::UserActivity(x, y, ticks);
    // The input that opened the link arrives here too, in the same tick: it does not count.
    if (_pausedForLink && ticks != _linkPauseTicks && _frame) {
        _pausedForLink = false;
        _frame->OnRestore();
    }
}

// Asks the stage, not _currentCast: the two can differ while a switch of casts is still pending.
Cast* AppScript::GetCast()
{
    return _frame && _frame->_animationManager ? _frame->_animationManager->GetCast() : nullptr;
}

int AppScript::GetGameVariant() { return _gameVariant; }

// Without a layout this is a single blank; with the welcome text "Hello" it is "Hello ".
std::string AppScript::PlayerWelcomePrefix() const
{
    return (_playAsLayout ? _playAsLayout->_welcome : std::string()) + " ";
}

std::string AppScript::GetWelcomeLine() { return _welcomeText ? _welcomeText->GetText() : _playerWelcomeLine; }

// The text is stored even when there is no welcome member, so GetWelcomeLine returns the same line
// with or without a menu on screen.
void AppScript::SetWelcomeLine(const std::string& text)
{
    _playerWelcomeLine = text;
    if (_welcomeText) {
        _welcomeText->SetText(text);
    }
}
