#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "framework/Export.h"
#include "framework/shell/Script.h"
#include "framework/shell/ShellDialogId.h"
#include "framework/stage/StageListeners.h"

class Cast;
class CastMemberButton;
class CastMemberImage;
class CastMemberMessageBox;
class ConfigFileHighDetailDialog;
class ConfigFileOptionsDialog;
class ConfigFileRulesDialog;
class HighDetailDialog;
class OptionsDialog;
class RulesDialog;
class CastMemberText;
class ConfigFileMenu;
class DialogAttributes;
class PlayAsDialog;
class ConfigFileSplash;
class Framework;
class LoadingThread;
class Music;
class Sound;
struct MenuButtonRecord;
struct MenuLinkRecord;

// The shell's states; a game's script goes on from AppStateGameFirst.
enum AppScriptState {
    AppStateStartUp = 0,
    AppStateSplashIn = 1,
    AppStateSplashLoad = 2,
    AppStateSplashAnim = 3,
    AppStateSplashDone = 4,
    AppStateSplashOut = 5,
    AppStateMenu = 6,
    AppStateMenuReady = 7,
    AppStateMenuLeave = 8,
    AppStateMenuOut = 9,
    AppStateGameCast = 10,
    AppStateGameStart = 11,
    AppStateGameLeave = 12,
    AppStateMenuCast = 13,
    AppStateGameDestroy = 14,
    AppStateQuitAsk = 15,
    AppStateQuitOut = 16,
    AppStateQuit = 17,
    AppStateGameFirst = 100,
};

// The main menu's buttons.
enum MenuButtonId {
    MenuButtonStartFirst = 1,
    MenuButtonStartLast = 10,
    MenuButtonQuit = 11,
    MenuButtonOptions = 12,
    MenuButtonRules = 13,
    MenuButtonHostLink = 14,
    MenuButtonPlayer = 15,
    MenuButtonUpdate = 16,
    MenuButtonDistLink = 17,
};

// The application's master script: start-up, splash, the loading of the menu and game resources
// on background threads, the main menu, the hand-over to the game at AppStateGameFirst, the
// return from it and the quit. Every step is a delayed state change on the game clock; the
// screen fades report their end as cues. A game's script derives from it and carries on from
// AppStateGameFirst. Its members are public: the game's script reads them directly.
class FRAMEWORK_API AppScript : public Script, public ButtonListener, public CueListener, public DialogListener {
public:
    // Shows the menu cast at once; the game cast is the stage's current one. frame is not owned.
    AppScript(Framework* frame, GameTime* clock);
    ~AppScript() override;

    void DoState(int state) override;
    // Also takes the results of loading threads that have ended.
    void DoScript() override;
    // Runs on the menu loading thread, or on the main thread when threads are not allowed.
    // Negative when the menu's readers leave a first player no way into a game.
    int LoadMenuResources(bool slow) override;
    // What of the menu's readers a first player cannot do without: a start button, the name
    // entry's text field and OK, the player dialog's list and OK. One line per fault, each
    // naming its file; empty when nothing is missing or there is no menu.
    std::vector<std::string> EssentialMenuFaults();
    // The exit status of a game whose essential data files are damaged.
    static constexpr int DamagedDataExitCode = 3;

    // Blocks until both loading threads have ended, polling every 20 ms.
    void WaitOnThreads() override;
    virtual void InitGame();
    virtual void DestroyGame();
    // Applied at the end of the frame.
    virtual void SetFullScreen(bool full);
    virtual void CreateSplashObjects();
    virtual void DeleteSplashObjects();
    virtual void CreateMenuObjects();
    virtual void ShowURL(const std::string& address);
    virtual void ShowHighScoresDialog();
    virtual void ShowOptions();
    virtual void ShowReplayAnyBoard(bool any);
    virtual void ShowRules();
    virtual void PlayAsDialogClosed(bool chosen, const std::string& name);
    // The stage's current cast.
    virtual Cast* GetCast();
    virtual int GetGameVariant();
    // Told of a non-empty notice of the update check.
    virtual void ShowUpdaterDialog(const std::string& notice);

    void Cue(CastMember* member, int code, int extra) override;
    // The update notice's buttons.
    void DialogButtonClicked(int dialog, int button, int extra) override;
    // The main menu's buttons; other ids are a game's own.
    void ButtonClicked(int id, int button) override;
    // The first input after a link was opened resumes play.
    void UserActivity(int x, int y, unsigned int ticks) override;

    // The splash configuration's switch that goes from the splash straight to the game.
    bool NoMenu() const;
    // A loading thread is still at work or its result not yet taken.
    bool ResourcesLoading() const { return _menuLoadingThread || _gameLoadingThread; }
    static constexpr int PollMs = 100;
    static constexpr int FullScreenSettleMs = 2000;
    static constexpr int ThreadPollMs = 20;

    Framework* _frame;
    // Set by the menu loader, on its thread, once the readers exist; state 6 polls it.
    std::atomic<bool> _menuLoaded{false};
    // Set once a load of the game's resources has ended; a game's own loader may set it from
    // its thread too. A new game loading thread clears it.
    std::atomic<bool> _gameLoaded{false};
    LoadingThread* _menuLoadingThread = nullptr;
    LoadingThread* _gameLoadingThread = nullptr;
    bool _networkConnected = false;
    // The player list and the layouts of the player dialogs, made with the menu's readers. The
    // player dialog keeps its name entry and delete dialogs here until the next of their kind.
    class ConfigFilePlayers* _players = nullptr;
    class ConfigFilePlayAsDialog* _playAsLayout = nullptr;
    class ConfigFileEnterNameDialog* _enterNameLayout = nullptr;
    class ConfigFileDeleteNameDialog* _deleteNameLayout = nullptr;
    class EnterNameDialog* _enterNameDialog = nullptr;
    class DeleteNameDialog* _deleteNameDialog = nullptr;
    void LoadPlayerReaders(bool slow);
    void DeletePlayerDialogs();
    void DeletePlayerReaders();
    // The player layout's welcome text and a blank: the welcome line without a player.
    std::string PlayerWelcomePrefix() const;
    // The main menu's welcome line, which the player dialog updates when a player goes.
    virtual std::string GetWelcomeLine();
    virtual void SetWelcomeLine(const std::string& text);
    std::string _playerWelcomeLine;
    ConfigFileSplash* _splashConfig = nullptr;
    Music* _splashMusic = nullptr;
    // 0 until the menu's configuration gives one: a fade of no time ends at once with its cue.
    int _menuFadeTime = 0;
    bool _returningFromGame = false;
    Cast* _currentCast = nullptr;
    Cast* _gameCast = nullptr;
    Cast* _menuCast = nullptr;
    // The start button chosen, -1 while none is.
    int _gameVariant = -1;

    // The main menu: its reader, music, the sound of the options dialog's slider and its members,
    // which stay in the menu cast for the program's life.
    ConfigFileMenu* _menuConfig = nullptr;
    Music* _menuMusic = nullptr;
    Sound* _menuSound = nullptr;
    bool _menuAnimationsMade = false;
    std::vector<CastMemberImage*> _menuAnimations;
    CastMemberButton* _startButtons[MenuButtonStartLast] = {};
    CastMemberButton* _rulesButton = nullptr;
    CastMemberButton* _optionsButton = nullptr;
    CastMemberButton* _quitButton = nullptr;
    CastMemberButton* _hostLinkButton = nullptr;
    CastMemberButton* _distLinkButton = nullptr;
    CastMemberButton* _updateButton = nullptr;
    CastMemberButton* _playerButton = nullptr;
    CastMemberText* _versionText = nullptr;
    CastMemberText* _welcomeText = nullptr;
    // The welcome line is this prefix followed by the current player's name.
    std::string _welcomePrefix;
    // A link opened in the browser holds the game until the next input.
    bool _pausedForLink = false;
    // The last player dialog opened, kept until the next one, and its look, made on first use.
    PlayAsDialog* _playerDialog = nullptr;
    DialogAttributes* _playerDialogLook = nullptr;

    // The rules and options dialogs: their layouts, made with the menu's readers, the last dialog
    // of each kind opened and their looks, made on first use. The options dialog leaves the last
    // high detail dialog it opened here.
    ConfigFileRulesDialog* _rulesLayout = nullptr;
    RulesDialog* _rulesDialog = nullptr;
    DialogAttributes* _rulesDialogLook = nullptr;
    ConfigFileOptionsDialog* _optionsLayout = nullptr;
    ConfigFileHighDetailDialog* _highDetailLayout = nullptr;
    OptionsDialog* _optionsDialog = nullptr;
    DialogAttributes* _optionsDialogLook = nullptr;
    HighDetailDialog* _highDetailDialog = nullptr;

    // The last update notice box shown and the address it opens.
    CastMemberMessageBox* _updateNotice = nullptr;
    std::string _noticeLink;

private:
    void StartUp();
    void Menu();
    // Starts a loading thread of the kind unless one is loading already; true when it started.
    bool StartLoading(int kind);
    // Takes the result of a thread that has ended: logs it, deletes the thread, clears the slot.
    void TakeResult(LoadingThread*& thread);
    void LogResult(int kind, int result);
    // Whether state 6 must wait on: the menu's readers are still being made.
    bool MenuStillLoading();
    void LoadMenuHere();
    // False, with the faults logged and the program ending, when the menu cannot be used.
    bool CheckMenuUsable();
    void LoadGameHere();
    void TakeUpdateCheck();
    int SplashFadeTime() const;

    void LoadMenuReader(bool slow);
    void ShowMenuBackgroundAndMusic();
    CastMemberButton* MakeMenuButton(MenuButtonRecord* record, int id);
    CastMemberButton* MakeLinkButton(MenuLinkRecord& link, int id, const char* name);
    // The player list's current player, or "" when there is none or it is not a player.
    std::string CheckCurrentPlayer();
    void StartGame(int id, int mouseButton);
    void OpenPlayerDialog(int mouseButton);
    void DeleteMenuObjects();
    // The player list, read here when the menu's loader did not.
    ConfigFilePlayers* MenuPlayerList();
    void LoadRulesReader(bool slow);
    void LoadOptionsReaders(bool slow);
    // The dialogs go before the casts, the readers after the members that show their images.
    void DeleteRulesDialog();
    void DeleteRulesReader();
    void DeleteOptionsDialogs();
    void DeleteOptionsReaders();
    void DeleteUpdateNotice();

    bool _menuLoadStarted = false;
    unsigned int _linkPauseTicks = 0;
};
