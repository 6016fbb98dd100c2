// The game script's round states: which state runs what, the start of a game up to its first
// board, the way back to the shell, and the members' cues that move the states on. The states
// themselves stand beside it: the set-up of a board, play, the decided round and what follows.
#include "game/flow/OrvanScript.h"

#include <cstdio>

#include "framework/runtime/Timer.h"
#include "framework/shell/ConfigFileMenu.h"
#include "framework/stage/AnimationManager.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMemberText.h"
#include "framework/media/Music.h"
#include "framework/media/Sound.h"
#include "game/board/GameMemberType.h"
#include "game/board/OrvanGameLogic.h"
#include "game/flow/BonusImage.h"
#include "game/flow/LevelDialog.h"
#include "game/flow/ReadySetGo.h"
#include "game/flow/Statue.h"
#include "game/flow/TimerGauge.h"

namespace {

constexpr int PausedRetryMs = 100;
constexpr int WaitForResourcesMs = 100;
constexpr int JumpLoadDelayMs = 550;
constexpr int IntroFadeOutMs = 1000;
constexpr int IntroMusicFadeMs = 3000;
constexpr int AfterFadeInMs = 1000;
constexpr int WonEndDelayMs = 1000;
constexpr int LeaveShellDelayMs = 50;
constexpr int FadePriorityLeave = -2;

} // namespace

bool OrvanScript::WaitWhilePaused()
{
    if (!_paused) {
        return false;
    }
    ChangeState(GetState(), PausedRetryMs);
    return true;
}

AnimationManager* OrvanScript::Stage()
{
    return _gameCast ? _gameCast->GetAnimationManager() : nullptr;
}

int OrvanScript::MenuFadeTime()
{
    constexpr int DefaultFadeMs = 1000;
    return _menuConfig ? _menuConfig->_fadeTime : DefaultFadeMs;
}

void OrvanScript::DoState(int state)
{
    AnimatedAppScript::DoState(state);
    switch (state) {
    case GameStateCreateObjects:
        StateCreateObjects();
        break;
    case GameStateResetBoard:
        if (_logic) {
            _logic->Reset();
        }
        CreateOverlays();
        ChangeState(GameStateLoadPlayer);
        break;
    case GameStateLoadPlayer:
        StateLoadPlayer();
        break;
    case GameStateIntroBackground:
        StateIntroBackground();
        break;
    case GameStateIntroFadeIn:
        if (AnimationManager* stage = Stage()) {
            stage->FadeIn(static_cast<unsigned int>(MenuFadeTime()), nullptr);
        }
        ChangeState(GameStateIntroDialog);
        break;
    case GameStateIntroDialog:
        ShowLevelDialog(true);
        break;
    case GameStateIntroFadeOut:
        if (AnimationManager* stage = Stage()) {
            stage->SetFadePriority(FadePriorityDialogs);
            stage->FadeOut(IntroFadeOutMs, nullptr);
        }
        Music::FadeOut(IntroMusicFadeMs);
        ChangeState(GameStateCreateHud, IntroFadeOutMs);
        break;
    case GameStateCreateHud:
        CreateRoundHud(_logic ? _logic->_level : 1);
        if (_scoreText && _logic) {
            _scoreText->SetTextNumber(_logic->GetScore(), true);
        }
        _hudFresh = true;
        ChangeState(GameStateSetupRound);
        break;
    case GameStateSetupRound:
        StateSetupRound();
        break;
    case GameStateRoundImage:
        if (!WaitWhilePaused()) {
            StateRoundImage();
        }
        break;
    case GameStateStampRoundImage:
        if (!WaitWhilePaused()) {
            StateStampRoundImage();
        }
        break;
    case GameStatePrepareRound:
        if (!WaitWhilePaused()) {
            StatePrepareRound();
        }
        break;
    case GameStateOpenTimer:
        StateOpenTimer();
        break;
    case GameStateFillBoard:
        if (!WaitWhilePaused()) {
            StateFillBoard();
        }
        break;
    case GameStateBuriedAppear:
        if (!WaitWhilePaused()) {
            StateBuriedAppear();
        }
        break;
    case GameStateDropIn:
        if (!WaitWhilePaused()) {
            StateDropIn();
        }
        break;
    case GameStateReady:
        if (!WaitWhilePaused()) {
            StateReady();
        }
        break;
    case GameStateGo:
        if (!WaitWhilePaused()) {
            StateGo();
        }
        break;
    case GameStateBeginRefill:
        if (!WaitWhilePaused()) {
            BeginRefill();
        }
        break;
    case GameStateRefill:
        if (!WaitWhilePaused()) {
            Refill();
        }
        break;
    case GameStateMoveSettled:
        if (!WaitWhilePaused()) {
            MoveSettled();
        }
        break;
    case GameStatePlay:
        if (!WaitWhilePaused()) {
            StatePlay();
        }
        break;
    case GameStateRoundWon:
        if (!WaitWhilePaused()) {
            StateRoundWon();
        }
        break;
    case GameStateCountBonus:
        if (!WaitWhilePaused()) {
            StateCountBonus();
        }
        break;
    case GameStateCollectBonus:
        if (!WaitWhilePaused()) {
            if (_bonusImage) {
                _bonusImage->StartCollect();
            } else {
                // Without a counter nothing would ever hand the round on.
                AddBonusToScore(0);
            }
        }
        break;
    case GameStateStatueReward:
        if (!WaitWhilePaused()) {
            StateStatueReward();
        }
        break;
    case GameStateBonusDone:
        if (!WaitWhilePaused()) {
            // The counter has left the cast, which deletes it.
            _bonusImage = nullptr;
            ChangeState(GameStateEndRound);
        }
        break;
    case GameStateRoundLost:
        if (!WaitWhilePaused()) {
            StateRoundLost();
        }
        break;
    case GameStateEndRound: {
        const int next = RecordRoundEnd();
        ChangeState(next, next == GameStateEndRoundDialog && !_roundLost ? WonEndDelayMs : 1);
        break;
    }
    case GameStateStatueWin:
        if (!WaitWhilePaused()) {
            if (_statue) {
                _statue->StartWin();
            } else {
                ChangeState(GameStateStatueEyes, WonEndDelayMs);
            }
        }
        break;
    case GameStateStatueEyes:
        if (!WaitWhilePaused()) {
            StateStatueEyes();
        }
        break;
    case GameStateAdvanceLevel:
        if (!WaitWhilePaused()) {
            constexpr int AdvancedDelayMs = 2500;
            _levelAdvanced = true;
            _levelAdvancePending = false;
            if (_logic) {
                _logic->AdvanceRound();
            }
            SavePlayerState();
            ChangeState(GameStateEndRoundDialog, AdvancedDelayMs);
        }
        break;
    case GameStateLeave:
        StateLeave();
        break;
    default:
        DoEndState(state);
        break;
    }
}

void OrvanScript::StateCreateObjects()
{
    if (!CreateGameObjects()) {
        ChangeState(GameStateCreateObjects, WaitForResourcesMs);
        return;
    }
    ResetGameFlags();
    ChangeState(GameStateResetBoard);
}

void OrvanScript::ResetGameFlags()
{
    // The script outlives its games: nothing of the last game's rounds may carry into this one.
    _paused = false;
    _hintKind = 0;
    _roundInProgress = false;
    _roundDecided = false;
    _levelAdvancePending = false;
    _noMovesLost = false;
    _roundOver = false;
    _hudFresh = true;
    _newStatue = false;
    _keepStatue = false;
    _levelAdvanced = false;
    _leaveBoard = false;
    _livesShownLess = false;
    _fiveMoveSaved = false;
    _boardGone = true;
    _moveInProgress = false;
    _replayLocked = false;
    _counter = 0;
    _hintItemA = _hintItemB = _tutorialItemA = _tutorialItemB = nullptr;
}

void OrvanScript::StateLoadPlayer()
{
    OpenPlayerConfig();
    const int delay = _boardJump && !_replayMode ? JumpLoadDelayMs : 1;
    const bool fresh = _logic && !_replayMode && _logic->_level == 1 && _logic->_round == 1 && _logic->_cycle == 1 &&
                       _logic->GetLives() == _logic->GetStartLives();
    ChangeState(fresh ? GameStateIntroBackground : GameStateCreateHud, delay);
}

void OrvanScript::StateIntroBackground()
{
    ShowBetweenLevelsBackground();
    Music::Play(_endRoundMusic, -1);
    ChangeState(GameStateIntroFadeIn);
}

void OrvanScript::StateLeave()
{
    if (_roundTimer) {
        _roundTimer->Stop(false);
    }
    if (AnimationManager* stage = Stage()) {
        stage->SetFadePriority(FadePriorityLeave);
    }
    ChangeState(AppStateGameLeave, LeaveShellDelayMs);
}

void OrvanScript::PlayLevelSound(const char* pattern)
{
    char name[32];
    std::snprintf(name, sizeof name, pattern, _logic ? _logic->_level : 1);
    Sound::Play(name, 0);
}

bool OrvanScript::TakesMemberReports()
{
    const int state = GetState();
    return !_leavingGame && state >= GameStateCreateObjects && state != GameStateLeave;
}

void OrvanScript::Cue(CastMember* member, int code, int extra)
{
    // The shell's own fades go on whatever the game has left behind.
    AppScript::Cue(member, code, extra);
    if (!TakesMemberReports()) {
        return;
    }
    const int state = GetState();
    switch (code) {
    case CueMoveEnded:
        if (member) {
            member->SetCueListener(nullptr);
        }
        if (state == GameStateDropIn) {
            ChangeState(GameStateReady, DropLandedDelayMs);
        } else if (state == GameStateRefill && _landedGems < _movingGems) {
            if (_landedGems == 0) {
                Sound::Play("AU_GEMLAND", 0);
            }
            if (++_landedGems == _movingGems) {
                ChangeState(GameStateMoveSettled, SettleDelayMs);
            }
        } else if (state == GameStateDropOut && _landedGems < _movingGems) {
            if (++_landedGems == _movingGems && _allRowsOut) {
                constexpr int DroppedOutDelayMs = 700;
                ChangeState(GameStateShowDoneCells, DroppedOutDelayMs);
            }
        }
        break;
    case CueFadeEnded:
        if (member && member == _roundPicture) {
            if (state == GameStateRoundImage) {
                ChangeState(GameStateStampRoundImage);
            } else if (state == GameStateBoardOut) {
                ChangeState(GameStateNextBoard);
            }
        }
        break;
    case CueScreenFadedIn:
        if (state == GameStateSetupRound) {
            ChangeState(GameStateRoundImage, AfterFadeInMs);
        }
        break;
    case CueScreenFadedOut:
        if (state == GameStateFadeOut) {
            ChangeState(GameStateNextBackground);
        }
        break;
    case CueGaugeOpened:
        if (state == GameStateOpenTimer && _timerGauge) {
            _timerGauge->AnimateTo(_timerGauge->GetTicks(), 0);
        }
        break;
    case CueGaugeReached:
        if (extra == 0 && _timerGauge) {
            _timerGauge->Close();
        } else if (state == GameStateOpenTimer) {
            ChangeState(GameStateFillBoard, GaugeFilledDelayMs);
        }
        break;
    case CueBannerDone:
        BannerDone(extra);
        break;
    default:
        break;
    }
}

void OrvanScript::BannerDone(int picture)
{
    switch (picture) {
    case ReadySetGo::PictureNoMoves:
        CloseDialogs();
        TakeBannerOff();
        _noMovesLost = true;
        ChangeState(GameStateRoundWon);
        break;
    case ReadySetGo::PictureReady:
        ChangeState(GameStateGo);
        break;
    case ReadySetGo::PictureGo:
        StartPlay();
        break;
    case ReadySetGo::PictureTimesUp:
        ChangeState(GameStateRoundLost);
        break;
    case ReadySetGo::PictureRoundWon:
        TakeBannerOff();
        ChangeState(GameStateRoundWon);
        break;
    default:
        break;
    }
}

void OrvanScript::ShowLevelDialog(bool opening)
{
    DropMember(_levelDialog);
    if (!_gameCast || !_logic) {
        ChangeState(opening ? GameStateIntroFadeOut : GameStateLeave);
        return;
    }
    if (opening) {
        _levelDialog = new LevelDialog(MenuFadeTime(), true, nullptr, _logic->_cycle, _config, _storyConfig, _gameCast,
                                       DialogIdLevel, nullptr, this, 0);
    } else {
        _levelDialog = new LevelDialog(MenuFadeTime(), !_roundLost, _logic->_levelInfo, _logic->_displayCycle, _config,
                                       _storyConfig, _gameCast, DialogIdLevel, nullptr, this, _logic->GetScore());
    }
    _levelDialog->Show(0, 0, -1, -1, false, 0);
}
