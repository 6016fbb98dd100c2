#pragma once

#include <atomic>
#include <string>

#include "framework/shell/AnimatedAppScript.h"
#include "framework/stage/Cast.h"
#include "framework/stage/StageListeners.h"

class AnimationManager;
class Cast;
class CastMember;
class CastMemberButton;
class CastMemberImage;
class CastMemberPopupDialog;
class CastMemberText;
class DialogAttributes;
class EndRoundDialog;
class BonusImage;
class ConfigFileMenuDialog;
class Framework;
class GameBoard;
class GameTime;
class HighScores;
class Image;
class Item;
class LevelDialog;
class Marker;
class MenuDialog;
class MessageBoxFactory;
class Music;
class OrvanConfigFile;
class OrvanGameLogic;
class OrvanHighScoresDialog;
class OrvanReplayDialog;
class PlayerConfigFile;
class ReadySetGo;
class Statue;
class StatueEyes;
class TimerGauge;
class StageDialog;
class StoryConfigFile;
class Timer;

// The game's script: the shell's master script carried on from AppStateGameFirst. It owns every
// object of the game screen (configuration readers, board model and view, HUD, high scores),
// runs the game's states, and offers the small operations that the board, its gems and cells
// and the screen members call. The board hands a finished removal over to the refill states,
// which glide the gems into their cells and look for a cascade until none is left.
//
// The loading thread runs LoadGameResources; the main thread touches what it makes only once
// _resourcesLoaded is set, which is set last.
class OrvanScript : public AnimatedAppScript, public DialogAttachListener {
public:
    enum GameState {
        GameStateCreateObjects = 100,
        GameStateResetBoard = 101,
        GameStateLoadPlayer = 102,
        GameStateIntroBackground = 103,
        GameStateIntroFadeIn = 104,
        GameStateIntroDialog = 105,
        GameStateIntroFadeOut = 106,
        GameStateCreateHud = 107,
        GameStateSetupRound = 108,
        GameStateRoundImage = 109,
        GameStateStampRoundImage = 110,
        GameStatePrepareRound = 111,
        GameStateOpenTimer = 112,
        GameStateFillBoard = 113,
        GameStateBuriedAppear = 114,
        GameStateDropIn = 115,
        GameStateReady = 116,
        GameStateGo = 117,
        GameStateBeginRefill = 118,
        GameStateRefill = 119,
        GameStateMoveSettled = 120,
        GameStatePlay = 121,
        GameStateRoundWon = 122,
        GameStateCountBonus = 123,
        GameStateCollectBonus = 124,
        GameStateStatueReward = 125,
        GameStateBonusDone = 126,
        GameStateRoundLost = 128,
        GameStateEndRound = 129,
        GameStateStatueWin = 130,
        GameStateStatueEyes = 131,
        GameStateAdvanceLevel = 132,
        GameStateEndRoundDialog = 133,
        GameStateFadeOut = 134,
        GameStateNextBackground = 135,
        GameStateLevelDialog = 136,
        GameStateNextRound = 137,
        GameStateStartOver = 138,
        GameStateLeaveBoard = 139,
        GameStateDropOut = 140,
        GameStateShowDoneCells = 141,
        GameStateDeleteBoard = 142,
        GameStateResetRound = 143,
        GameStateBoardOut = 144,
        GameStateNextBoard = 145,
        GameStateLeave = 146,
    };

    // The ids the game gives its dialogs and message boxes.
    enum GameDialogId {
        DialogIdGameHighScores = 7,
        DialogIdGameReplay = 8,
        DialogIdEndRound = 100,
        DialogIdReturnToMenu = 101,
        DialogIdLevel = 102,
        DialogIdGameMenu = 103,
        DialogIdReplayConfirm = 104,
        DialogIdRestart = 105,
        DialogIdSkipBoard = 106,
        DialogIdHint = 107,
        // A board that would not load: the game goes back to the menu.
        DialogIdBoardFailed = 108,
    };

    // How a round ended, from the moment it is decided until its scores, lives and progress
    // are recorded; a game torn down in between records it then.
    enum class RoundOutcome { Open, Won, Lost };

    static constexpr int HintCount = 8;
    // The hint that may be shown again and again.
    static constexpr int RepeatableHint = 8;
    static constexpr unsigned int FallGlideMs = 220;
    static constexpr unsigned int NewGemGlideMs = 260;
    static constexpr int SettleDelayMs = 220;
    // From the gauge filled, and from the drop-in's last landing, to the next state.
    static constexpr int GaugeFilledDelayMs = 300;
    static constexpr int DropLandedDelayMs = 500;
    static constexpr float GlideSpeed = 10.0f;
    static constexpr int MinLives = 1;
    static constexpr int MaxLives = 21;
    // A changed life count blinks this often, this fast.
    static constexpr int LifeBlinks = 3;
    static constexpr int LifeBlinkMs = 90;
    // The cast priority of the fade between boards and screens.
    static constexpr int FadePriorityDialogs = 3;
    static constexpr int MenuButtonId = 100;
    static constexpr int RoundTimerId = 100;
    static constexpr unsigned int TimeStepMs = 60000;
    static constexpr unsigned int FirstSweepGapMs = 4000;
    static constexpr unsigned int SweepGapMs = 7000;
    // The in-game menu's items that the round allows or refuses.
    static constexpr int MenuItemReplay = 5;
    static constexpr int MenuItemRestart = 6;
    // Leaving a board from this move on costs a life.
    static constexpr int CostlyMove = 5;

    // clock is the stage's game clock; the game cast is the stage's current cast at the time.
    OrvanScript(Framework* framework, GameTime* clock);
    ~OrvanScript() override;

    OrvanScript(const OrvanScript&) = delete;
    OrvanScript& operator=(const OrvanScript&) = delete;

    void DoState(int state) override;
    // The base's tick, then the shine sweep and the sweeps after a round.
    void DoScript() override;
    void InitGame() override;
    void DestroyGame() override;
    // The landings of the refill glides.
    void Cue(CastMember* member, int code, int extra) override;
    // False once the player has chosen to leave or the shell has taken the screen back: a screen
    // member that reports late (a banner, the statue, its eyes, the bonus counter, a gem, the
    // gauge) must then move nothing on, or the round would be played out and recorded again.
    bool TakesMemberReports();
    void ButtonClicked(int id, int button) override;
    void DialogTimesUp(int dialog) override;
    void DialogItemSet(int dialog, int item, int value, bool state) override;
    void DialogDetached(int dialog) override;
    void DialogDetached(StageDialog* dialog, int id, bool popup) override;
    void DialogButtonClicked(int dialog, int button, int extra) override;

    // Runs on the loading thread, or on the main thread when there is none. The readers are
    // made once; a second call makes nothing and answers 0.
    virtual int LoadGameResources(bool slow);
    // The objects a game needs, made once the resources are loaded: false, touching nothing,
    // while they are not.
    bool CreateGameObjects();

    // The progress into the player's file, then its contents into the log; nothing without a
    // file or in replay mode. A save that fails is logged and the game goes on.
    void SavePlayerState();
    void DumpPlayerConfig();
    // Makes the model's board the furthest one reached when it lies further; not in replay mode.
    void UpdateBestProgress();
    // Opens the player's progress file anew and reads it into the model and the script, saving
    // at once when the saved game had no lives left; true then.
    bool OpenPlayerConfig();

    // The same clean-up as InitGame, for a board that is played again.
    void ResetRound();
    OrvanGameLogic* GetGameLogic() { return _logic; }
    // The player's file name up to its first "."; the whole name without one.
    std::string GetPlayerBaseName();
    // The current level's picture as the game cast's background, with the statue as it stood.
    void BuildBackground(bool unused);
    // The previous round's statue piece into the background at the level's statue place.
    void StampStatue();
    // Shows the tutorial hint at the point and answers true, or shows nothing and answers false.
    bool ShowHint(int hint, int x, int y);
    void AwardExtraLife(int nextScore, int count);
    // The bonus counter has popped up (step 4): the counting starts.
    void BonusShown(int step);
    // The collected bonus, handed over by the bonus counter as it goes.
    void AddBonusToScore(int bonus);
    void RestartSweep();
    // Every gem and cell off the stage, the HUD hidden.
    void ClearBoard();
    void AllowRestart(bool allowed);
    void AllowReplay(bool allowed);
    // Every dialog off the stage; a round the player held goes on.
    void CloseDialogs();
    // The in-game menu over the hidden board, the round held until play resumes.
    void OpenGameMenu();
    void GameMenuButtonClicked(int id);
    void ResumePlay();
    void JumpToLevel(int level);
    void JumpToRound(int round);
    void JumpToCycle(int cycle);
    // The pending round, held to the rounds the level has.
    void ClampRound(int level, int round);
    void SetWinOnFirstMove();
    void ClearWinOnFirstMove();
    // Lives stay within MinLives and MaxLives; at a limit only the save happens.
    void AddLife();
    void RemoveLife();
    // A minute more or less on a started round timer.
    void AddTime();
    void SubtractTime();
    void CreateOverlays();
    void CreateRoundHud(int level);
    // The end-of-round dialog of the board just played, with the end-round music.
    void ShowEndRoundDialog();
    void ShowHighScoresDialog() override;
    void ShowReplayAnyBoard(bool afterReplay) override;
    // The board chosen in the replay dialog is loaded in replay mode.
    void StartReplayBoard();
    // The application's detail setting; a script without an application shows everything.
    bool HighDetail() const;
    // A gem leaves the board: the idle hint must not keep it.
    void ForgetItem(Item* item);
    // Takes the board out of the cast's input and the model's reports, then deletes it.
    void DeleteBoard();

    Framework* _framework = nullptr;
    OrvanConfigFile* _config = nullptr;
    StoryConfigFile* _storyConfig = nullptr;
    // The in-game menu's layout; the shell's _menuConfig is the main menu's.
    ConfigFileMenuDialog* _menuDialogConfig = nullptr;
    HighScores* _highScores = nullptr;
    MessageBoxFactory* _messageBoxes = nullptr;
    PlayerConfigFile* _playerConfig = nullptr;

    int _bestCycle = 1;
    int _bestLevel = 1;
    int _bestRound = 1;
    // Entry n is true once the player has seen hint n (1 to 8).
    bool _hintShown[HintCount + 1] = {};
    std::atomic<bool> _resourcesLoaded{false};

    OrvanGameLogic* _logic = nullptr;
    GameBoard* _board = nullptr;
    Marker* _marker = nullptr;

    Image* _background = nullptr;
    CastMemberImage* _roundPicture = nullptr;
    // Top, left, bottom, right, logo.
    static constexpr int OverlayCount = 5;
    CastMemberImage* _overlays[OverlayCount] = {};
    Statue* _statue = nullptr;
    StatueEyes* _statueEyes = nullptr;
    // The statue pieces of the previous and of the current round; the eyes' frames.
    Image* _previousPiece = nullptr;
    Image* _currentPiece = nullptr;
    Image* _eyesImage = nullptr;
    ReadySetGo* _banner = nullptr;
    BonusImage* _bonusImage = nullptr;

    TimerGauge* _timerGauge = nullptr;
    Timer* _roundTimer = nullptr;
    CastMemberImage* _livesIcon = nullptr;
    // Its frame is the number of lives shown.
    CastMemberImage* _livesCount = nullptr;
    CastMemberButton* _menuButton = nullptr;
    CastMemberText* _scoreLabel = nullptr;
    CastMemberText* _scoreText = nullptr;

    MenuDialog* _gameMenu = nullptr;
    LevelDialog* _levelDialog = nullptr;
    EndRoundDialog* _endRoundDialog = nullptr;
    OrvanHighScoresDialog* _highScoresDialog = nullptr;
    OrvanReplayDialog* _replayDialog = nullptr;
    DialogAttributes* _endRoundDialogAttributes = nullptr;
    DialogAttributes* _highScoresDialogAttributes = nullptr;
    DialogAttributes* _replayDialogAttributes = nullptr;
    // The hint whose popup is open, 0 for none.
    int _hintKind = 0;
    CastMemberPopupDialog* _hintPopup = nullptr;

    Music* _levelMusic = nullptr;
    Music* _endRoundMusic = nullptr;

    bool _paused = false;
    bool _roundInProgress = false;
    bool _roundLost = true;
    bool _noMovesLost = false;
    bool _roundOver = false;
    bool _hudFresh = true;
    bool _newStatue = false;
    bool _keepStatue = false;
    bool _levelAdvanced = false;
    bool _leaveBoard = false;
    bool _leavingGame = false;
    bool _livesShownLess = false;
    bool _fiveMoveSaved = false;
    bool _boardGone = true;
    // The round's outcome is decided (won, or lost to time, moves or a costly leave) and not yet
    // recorded; the last round of a level won and the level not yet advanced. A game torn down
    // in between does the bookkeeping then, once.
    bool _roundDecided = false;
    bool _levelAdvancePending = false;
    // A player's move is being resolved.
    bool _moveInProgress = false;

    bool _replayMode = false;
    bool _replayPaid = false;
    bool _replayLocked = false;
    bool _restartAllowed = true;
    bool _replayAllowed = false;
    int _pendingLevel = 0;
    int _pendingRound = 0;
    int _pendingCycle = 0;
    bool _boardJump = false;
    bool _levelJump = false;

    int _counter = 0;
    int _movingGems = 0;
    int _landedGems = 0;
    bool _allRowsOut = false;
    int _coveredCount = 0;
    int _firstCoveredColumn = 0;
    int _firstCoveredRow = 0;
    int _idleReference = 0;
    // The two gems that pulse for the idle hint, and those of the tutorial hint.
    Item* _hintItemA = nullptr;
    Item* _hintItemB = nullptr;
    Item* _tutorialItemA = nullptr;
    Item* _tutorialItemB = nullptr;
    int _playedLevel = 0;
    int _playedRound = 0;
    int _playedCycle = 0;

    bool _sweepRunning = false;
    // Set by a restart of the sweep until the next after-round sweep rearms it.
    bool _sweepArmed = false;
    int _sweepColumn = 0;
    int _sweepRow = 0;
    unsigned int _nextSweepTime = 0;
    int _sweepFrames = 0;
    bool _overlaysMade = false;

private:
    // The paused check of the round states: true, with the state due again, while paused.
    bool WaitWhilePaused();
    AnimationManager* Stage();
    int MenuFadeTime();
    // The round's time with the extra of the later cycles.
    int RoundTimeMs() const;
    void ResetGameFlags();
    void StateCreateObjects();
    void StateLoadPlayer();
    void StateIntroBackground();
    void ShowLevelDialog(bool opening);
    void StateSetupRound();
    void SetUpStatuePieces();
    // A board that would not load: a message, then back to the menu.
    void BoardFailed();
    void StateRoundImage();
    void StateStampRoundImage();
    void StatePrepareRound();
    void StateOpenTimer();
    void StateFillBoard();
    void StateBuriedAppear();
    void StateDropIn();
    void StateReady();
    void StateGo();
    void StartPlay();
    bool ShowBanner(int picture, int style);
    void TakeBannerOff();
    void BannerDone(int picture);
    bool ShowHintAt(int hint, Item* item);
    void BeginRefill();
    void Refill();
    void MoveSettled();
    void LeaveBoardNow();
    void StopRound();
    void RoundWonByGoals();
    void FinishTimeUp();
    void NoMovesLeft();
    void StatePlay();
    // True while the first board's pointing hint is still to come.
    bool TutorialHints();
    void IdleHint(int timeLeft, bool firstHint);
    void StateRoundWon();
    void StateCountBonus();
    void StateStatueReward();
    void StateRoundLost();
    void StateStatueEyes();
    // Scores, lives and progress of the decided round; answers the state that follows.
    int RecordRoundEnd();
    // What a decided round still owes, for a game torn down before it was recorded.
    void SettlePendingRound();
    void StateLeave();
    void PlayLevelSound(const char* pattern);
    // The states after a round is scored.
    void DoEndState(int state);
    void StateNextBackground();
    // The picture between levels as the game cast's background, in place of the one before.
    void ShowBetweenLevelsBackground();
    // Deletes the round's picture, whether the cast still holds it or not.
    void DeleteRoundPicture();
    void ForgetStatuePieces();
    void StateStartOver();
    void StateLeaveBoard();
    void StateDropOut();
    void StateShowDoneCells();
    void StateResetRound();
    void StateBoardOut();
    void StateNextBoard();
    // The points of the board in play stay with the player.
    void KeepPointsOfTheBoard();
    void ReturnToMenu();
    void LevelDialogAnswered(int button);
    void RestartBoard();
    void SkipBoard();
    void HintClosed();
    // The round timer paused while the menu, a box or a hint holds the round, else running.
    void HoldRoundTime();
    // Leaving the board now would cost a life: five moves made on a round still in play.
    bool LeavingCostsALife() const;
    void ShowReturnToMenuBox();
    void ShowRestartBox();
    void ShowReplayConfirmBox();
    // The saved board of the progress file (level, round) and its cycle; 1 each without it.
    Point SavedBoard(int& cycle);
    // The replay dialog's OK, and the confirmation of a replay that costs a life.
    void ReplayChosen();
    void ReplayConfirmed();
    // Every dialog off the stage, the round still held: for what the menu opens in its place.
    void DisposeDialogsKeepingPause();
    void ClearRoundState();
    void SweepStep();
    void AfterRoundSweeps();
    // The lives count shows lives - 1; count and icon blink.
    void ShowLifeChange();
    // Menu item of the in-game menu, when it is the cast's current dialog.
    void SetMenuItemInactive(int item, bool inactive);
    unsigned int Now();
    // Deletes a member the game cast does not hold; the cast deletes the others with itself.
    template <class T>
    void DropMember(T*& member);
};

template <class T>
inline void OrvanScript::DropMember(T*& member)
{
    if (member && !(_gameCast && _gameCast->Contains(member))) {
        if (_gameCast) {
            // It may be on its way out of the cast, which then deletes it.
            _gameCast->SafeDelete(member);
        } else {
            delete member;
        }
    }
    member = nullptr;
}
