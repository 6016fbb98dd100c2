#include "framework/shell/AppScript.h"

#include <algorithm>

#include <SDL.h>

#include "framework/app/Framework.h"
#include "framework/app/LoadingThread.h"
#include "framework/app/WebUpdater.h"
#include "framework/dialogs/CastMemberMessageBox.h"
#include "framework/dialogs/DialogAttributes.h"
#include "framework/platform/UrlLauncher.h"
#include "framework/runtime/Application.h"
#include "framework/runtime/ConfigFileGame.h"
#include "framework/runtime/ConfigFileSplash.h"
#include "framework/runtime/DebugLifetime.h"
#include "framework/runtime/Ticks.h"
#include "framework/shell/ConfigFileHighDetailDialog.h"
#include "framework/shell/ConfigFileMenu.h"
#include "framework/shell/ConfigFileOptionsDialog.h"
#include "framework/shell/ConfigFilePlayers.h"
#include "framework/shell/ConfigFileRulesDialog.h"
#include "framework/shell/CpuSpeedProbe.h"
#include "framework/shell/DeleteNameDialog.h"
#include "framework/shell/EnterNameDialog.h"
#include "framework/shell/HighDetailDialog.h"
#include "framework/shell/OptionsDialog.h"
#include "framework/shell/PlayAsDialog.h"
#include "framework/shell/PlayerName.h"
#include "framework/shell/RulesDialog.h"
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

constexpr int MusicFadeInMs = 500;

// A configured text of "0" means that no value was given.
bool Given(const std::string& text) { return !text.empty() && text != "0"; }

// An image or font the reader made may still hold nothing: a file that is empty or not a picture.
bool Loaded(Image* image) { return image && image->GetW() > 0 && image->GetH() > 0; }

bool Loaded(Font* font) { return font && font->IsOpen(); }

// "" when the button's image has pixels, else the line that names the layout and the image.
std::string MissingImage(ConfigFile& layout, const std::string& section, Image* image, const std::string& what)
{
    if (Loaded(image)) {
        return "";
    }
    const std::string file = layout.Value(section, "img", "").Text();
    return layout.GetFileName() + ": " + what + ": [" + section + "] img " +
           (Given(file) ? file + " did not load" : "names no image");
}

// A field of no size or without its font cannot be typed into or read.
std::string MissingField(ConfigFile& layout, const std::string& section, Font* font, Dimension size,
                         const std::string& what)
{
    if (Loaded(font) && size.w > 0 && size.h > 0) {
        return "";
    }
    const std::string file = layout.Value(section, "font", "").Text();
    return layout.GetFileName() + ": " + what + ": [" + section + "] " +
           (Loaded(font) ? "dim gives it no size" : Given(file) ? "font " + file + " did not load" : "names no font");
}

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
    _menuCast = new Cast(stage);
    _menuCast->SetName("MenuCast");
    stage->SetCast(_menuCast);
    _currentCast = _menuCast;
}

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
        Cast* other = shown == _menuCast ? _gameCast : _menuCast;
        if (other && other != shown) {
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
    LoadMenuReader(slow);
    LoadPlayerReaders(slow);
    LoadRulesReader(slow);
    LoadOptionsReaders(slow);
    _welcomePrefix = PlayerWelcomePrefix();
    const bool usable = EssentialMenuFaults().empty();
    _menuLoaded = true;
    return usable ? 1 : -1;
}

std::vector<std::string> AppScript::EssentialMenuFaults()
{
    std::vector<std::string> faults;
    auto note = [&faults](const std::string& fault) {
        if (!fault.empty()) {
            faults.push_back(fault);
        }
    };
    if (NoMenu()) {
        return faults;
    }
    if (!_menuConfig) {
        note("cfg/menu.cfg: the main menu was not read");
    } else if (_menuConfig->_startButtons.empty()) {
        if (_menuConfig->_numStartButtons < 1) {
            note(_menuConfig->GetFileName() + ": the main menu has no start button: [background] numstartbuttons "
                                              "gives none");
        }
        for (int n = 1; n <= _menuConfig->_numStartButtons; ++n) {
            note(MissingImage(*_menuConfig, "startbutton" + std::to_string(n), nullptr, "start button"));
        }
    }
    if (ConfigFileEnterNameDialog* entry = _enterNameLayout) {
        note(MissingField(*entry, "textinput", entry->_inputFont, entry->_inputDim, "the name entry's text field"));
        note(MissingImage(*entry, "okbutton", entry->_okImage, "the name entry's OK button"));
    } else {
        note("cfg/dentername.cfg: the name entry was not read");
    }
    if (ConfigFilePlayAsDialog* players = _playAsLayout) {
        note(MissingField(*players, "playerlist", players->_listFont, players->_listDim, "the player dialog's list"));
        note(MissingImage(*players, "okbutton", players->_okImage, "the player dialog's OK button"));
    } else {
        note("cfg/dplayas.cfg: the player dialog was not read");
    }
    return faults;
}

bool AppScript::CheckMenuUsable()
{
    const std::vector<std::string> faults = EssentialMenuFaults();
    if (faults.empty()) {
        return true;
    }
    // A menu without these would hold the player on a screen with no way into a game.
    for (const std::string& fault : faults) {
        DebugVar(-1, "ERROR: Damaged data file %s", fault.c_str());
    }
    DebugVar(-1, "ERROR: The menu cannot be used without these; the game ends. Reinstall the game's data files.");
    Application::Quit(DamagedDataExitCode);
    return false;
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
    if (!notice.empty() && notice != stored) {
        DebugVar(1, "Update notice stored: %s", notice.c_str());
        _menuConfig->SetPromo(notice);
        ShowUpdaterDialog(notice);
    } else if (UpdateNotice::IsNotice(stored) && _updateButton) {
        _updateButton->Show();
        _updateButton->Blink(UpdateNotice::ButtonBlinks);
    }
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

void AppScript::LoadMenuReader(bool slow)
{
    if (NoMenu() || _menuConfig) {
        return;
    }
    _menuConfig = new ConfigFileMenu("cfg/menu.cfg", nullptr, slow);
}

void AppScript::ShowMenuBackgroundAndMusic()
{
    if (!_menuConfig) {
        return;
    }
    // Taken here, on the main thread, which reads it in every state.
    _menuFadeTime = _menuConfig->_fadeTime;
    if (!_returningFromGame && _currentCast) {
        _currentCast->SetBackground(_menuConfig->_background);
    }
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
    _frame->_playerFile = PlayerName::FileName(name);
    DebugVar(1, "Starting variant %d with %s", id, _frame->_playerFile.c_str());
    ChangeState(AppStateMenuLeave);
}

void AppScript::OpenPlayerDialog(int)
{
    if (!_playAsLayout || !_currentCast) {
        DebugVar(-1, "WARNING: No player dialog layout; the player dialog does not open");
        return;
    }
    if (!_playerDialogLook) {
        _playerDialogLook = new DialogAttributes(_playAsLayout->_listFont, nullptr, _frame->GetSWPixelFormat());
        _playerDialogLook->InitImages(_playAsLayout->GetBackground().GetImage(), nullptr, nullptr, nullptr, nullptr,
                                      nullptr);
        _playerDialogLook->InitOtherAttributes(0, 1);
    }
    delete _playerDialog;
    _playerDialog = new PlayAsDialog(MenuPlayerList(), _playAsLayout, this, _currentCast, DialogIdPlayAs,
                                     _playerDialogLook, _frame, nullptr);
    _playerDialog->Show(0, 0, -1, -1, false, 0);
}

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
    Script::UserActivity(x, y, ticks);
    // The input that opened the link arrives here too, in the same tick: it does not count.
    if (_pausedForLink && ticks != _linkPauseTicks && _frame) {
        _pausedForLink = false;
        _frame->OnRestore();
    }
}

void AppScript::ShowHighScoresDialog() {}

void AppScript::ShowOptions()
{
    // Without its OK button the dialog could never be closed again.
    if (!_optionsLayout || !_optionsLayout->_okButton.GetImage() || !_frame || !_currentCast) {
        DebugVar(-1, "WARNING: No options dialog layout with an OK button; the options dialog does not open");
        return;
    }
    if (!_optionsDialogLook) {
        Font* font = _frame->_fonts[Framework::FontDialog];
        _optionsDialogLook = new DialogAttributes(font, font, _frame->GetSWPixelFormat());
        _optionsDialogLook->InitImages(_optionsLayout->GetBackground().GetImage(), nullptr, nullptr, nullptr,
                                       _optionsLayout->_detailBox.GetImage(), nullptr);
        _optionsDialogLook->InitColors(Color(0, 0, 255, 255), Color(0, 0, 0, 255), Color(224, 182, 54, 255),
                                       Color(255, 255, 255, 255), Color(0, 255, 0, 255));
        _optionsDialogLook->InitOtherAttributes(0, 1);
    }
    // The old dialog takes the detail dialog it opened with it.
    delete _optionsDialog;
    _optionsDialog = nullptr;
    delete _highDetailDialog;
    _highDetailDialog = nullptr;
    _optionsDialog = new OptionsDialog(_frame, this, _frame->_settings, _optionsLayout, _highDetailLayout,
                                       _currentCast, DialogIdOptions, _optionsDialogLook, nullptr);
    _optionsDialog->Show(0, 0, -1, -1, false, 0);
}

void AppScript::ShowReplayAnyBoard(bool) {}

void AppScript::ShowRules()
{
    if (!_rulesLayout || !_currentCast) {
        DebugVar(-1, "WARNING: No rules dialog layout; the rules dialog does not open");
        return;
    }
    if (!_rulesDialogLook) {
        _rulesDialogLook = new DialogAttributes(nullptr, nullptr, _frame ? _frame->GetSWPixelFormat() : nullptr);
        _rulesDialogLook->InitImages(_rulesLayout->GetBackground().GetImage(), nullptr, nullptr, nullptr, nullptr,
                                     nullptr);
        _rulesDialogLook->InitOtherAttributes(0, _rulesLayout->_textShadowDepth);
    }
    delete _rulesDialog;
    _rulesDialog = new RulesDialog(_rulesLayout, _currentCast, DialogIdRules, _rulesDialogLook, nullptr);
    _rulesDialog->Show(0, 0, -1, -1, false, 0);
}

void AppScript::PlayAsDialogClosed(bool chosen, const std::string& name)
{
    if (!chosen) {
        return;
    }
    if (!PlayerName::IsAcceptable(name)) {
        DebugVar(-1, "WARNING: The player dialog chose a name that is not allowed; the current player stays");
        return;
    }
    if (_welcomeText) {
        _welcomeText->SetText(_welcomePrefix + name);
    }
    ConfigFilePlayers* players = MenuPlayerList();
    players->_currentPlayer = name;
    players->Write("info", "curplayer", name);
    players->Flush();
}

Cast* AppScript::GetCast()
{
    return _frame && _frame->_animationManager ? _frame->_animationManager->GetCast() : nullptr;
}

int AppScript::GetGameVariant() { return _gameVariant; }

void AppScript::ShowUpdaterDialog(const std::string& given)
{
    if (!_frame || !_menuConfig || !_currentCast) {
        DebugVar(-1, "WARNING: No menu to show the update notice in");
        return;
    }
    // The stored notice the update button gives may have been edited by hand since.
    const std::string notice = UpdateNotice::Clean(given);
    if (!UpdateNotice::IsNotice(notice)) {
        DebugVar(0, "INFO: No update notice to show");
        return;
    }
    std::string title;
    std::string text;
    std::string linkText;
    if (UpdateNotice::IsAnnouncement(notice)) {
        title = _menuConfig->_updateAvailable;
        text = _menuConfig->_newerVersion + "<BR>";
        linkText = _menuConfig->_downloadNow;
        _noticeLink = UpdateNotice::Field(notice, 1);
    } else {
        // The box's mark-up breaks and styles lines; only the menu's own text becomes the link.
        title = _menuConfig->_news;
        text = UpdateNotice::LimitLines(UpdateNotice::Field(notice, 1));
        linkText = _menuConfig->_clickYes;
        _noticeLink = UpdateNotice::Field(notice, 2);
    }
    _currentCast->ForceDialogsDispose();
    if (CastMemberMessageBox* previous = _updateNotice) {
        _updateNotice = nullptr;
        // It may still be unwinding its own report: its cast deletes it at the end of the frame.
        Cast* holder = previous->GetCast() ? previous->GetCast() : _currentCast;
        holder->SafeDelete(previous);
    }
    auto* box = new CastMemberMessageBox(_currentCast, DialogIdUpdateNotice, _frame->_dialogAttributesYesNo, this);
    _updateNotice = box;
    box->SetHTMLText(1, title, text, linkText);
    box->SetCast(_currentCast);
    const Point shadow = _menuConfig->_dropShadowDefault;
    box->SetDropShadow(shadow.x, shadow.y, Color(0, 0, 0, 255), 64);
    box->SetFadeInTime(0);
    box->SetFadeOutTime(0);
    box->Show(ButtonSetOkCancel, 0, -1, -1, false);
}

void AppScript::DialogButtonClicked(int dialog, int button, int)
{
    if (dialog != DialogIdUpdateNotice) {
        return;
    }
    if (button == UpdateNotice::YesButton || button == UpdateNotice::LinkLine) {
        if (_noticeLink.empty()) {
            DebugVar(0, "INFO: The update notice gives no address; nothing opens");
            return;
        }
        // The address is the network's: the link rules decide whether it opens.
        ShowURL(_noticeLink);
        return;
    }
    if (_updateButton) {
        _updateButton->Show();
    }
}

void AppScript::LoadRulesReader(bool slow)
{
    if (NoMenu() || _rulesLayout) {
        return;
    }
    _rulesLayout = new ConfigFileRulesDialog("cfg/drules.cfg", nullptr, slow);
}

void AppScript::LoadOptionsReaders(bool slow)
{
    if (NoMenu()) {
        return;
    }
    if (!_optionsLayout) {
        _optionsLayout = new ConfigFileOptionsDialog("cfg/doptions.cfg", nullptr, slow);
    }
    if (!_highDetailLayout) {
        _highDetailLayout = new ConfigFileHighDetailDialog("cfg/dhighdetail.cfg", nullptr, slow);
    }
}

void AppScript::DeleteRulesDialog()
{
    // A dialog leaves its cast when it is deleted; its look goes after it.
    delete _rulesDialog;
    _rulesDialog = nullptr;
    delete _rulesDialogLook;
    _rulesDialogLook = nullptr;
}

void AppScript::DeleteRulesReader()
{
    // The dialog shows the layout's images.
    DeleteRulesDialog();
    delete _rulesLayout;
    _rulesLayout = nullptr;
}

void AppScript::DeleteOptionsDialogs()
{
    // A dialog leaves its cast when it is deleted; the looks go after the dialogs built on them.
    delete _optionsDialog;
    _optionsDialog = nullptr;
    delete _highDetailDialog;
    _highDetailDialog = nullptr;
    delete _optionsDialogLook;
    _optionsDialogLook = nullptr;
}

void AppScript::DeleteOptionsReaders()
{
    DeleteOptionsDialogs();
    delete _optionsLayout;
    _optionsLayout = nullptr;
    delete _highDetailLayout;
    _highDetailLayout = nullptr;
}

void AppScript::DeleteUpdateNotice()
{
    // A dialog leaves its cast when it is deleted, so a box still open goes cleanly too.
    delete _updateNotice;
    _updateNotice = nullptr;
}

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

std::string AppScript::GetWelcomeLine() { return _welcomeText ? _welcomeText->GetText() : _playerWelcomeLine; }

void AppScript::SetWelcomeLine(const std::string& text)
{
    _playerWelcomeLine = text;
    if (_welcomeText) {
        _welcomeText->SetText(text);
    }
}
