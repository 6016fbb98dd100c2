// The game script's round states: the game start, the set-up of a board, play and the end of a
// round, with the cues that move them on. Kept apart from OrvanScript.cpp for its size.
#include "game/flow/OrvanScript.h"

#include <algorithm>
#include <cstdio>

#include "framework/app/Framework.h"
#include "framework/dialogs/MenuDialog.h"
#include "framework/dialogs/MessageBoxFactory.h"
#include "framework/runtime/Debug.h"
#include "framework/runtime/GameTime.h"
#include "framework/runtime/Timer.h"
#include "framework/shell/ConfigFileMenu.h"
#include "framework/shell/HighScores.h"
#include "framework/stage/AnimationManager.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMemberButton.h"
#include "framework/stage/CastMemberImage.h"
#include "framework/stage/CastMemberText.h"
#include "framework/stage/Image.h"
#include "framework/stage/ImageResource.h"
#include "framework/stage/Music.h"
#include "framework/stage/Sound.h"
#include "game/board/GameBoard.h"
#include "game/board/GameMemberType.h"
#include "game/board/Item.h"
#include "game/board/LevelInfo.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/OrvanGameLogic.h"
#include "game/board/OrvanSpace.h"
#include "game/board/RoundInfo.h"
#include "game/flow/BonusImage.h"
#include "game/flow/LevelDialog.h"
#include "game/flow/PlayerConfigFile.h"
#include "game/flow/ReadySetGo.h"
#include "game/flow/Statue.h"
#include "game/flow/StatueEyes.h"
#include "game/flow/TimerGauge.h"

namespace {

constexpr int PausedRetryMs = 100;
constexpr int WaitForResourcesMs = 100;
constexpr int JumpLoadDelayMs = 550;
constexpr int IntroFadeOutMs = 1000;
constexpr int IntroMusicFadeMs = 3000;
constexpr int SetupFadeMs = 1000;
constexpr int JumpFadeMs = 500;
constexpr int AfterFadeInMs = 1000;
constexpr int RoundPicturePriority = 999;
constexpr int RoundPictureFadeMs = 1000;
constexpr int PrepareDelayMs = 400;
constexpr int GaugeFilledDelayMs = 300;
constexpr int CoveredPriority = 71;
constexpr int CoveredFadeMs = 1000;
constexpr int CoveredWaitMs = 1500;
constexpr int PlainWaitMs = 500;
constexpr int DropRowMs = 75;
constexpr unsigned int DropGlideMs = 500;
constexpr int DropLandedDelayMs = 500;
constexpr int BannerPriority = 4;
constexpr int LevelMusicFadeInMs = 200;
constexpr int PlayTickMs = 250;
constexpr int RoundTimerTickMs = 100;
constexpr int IdleHintMs = 10000;
constexpr int HintTries = 20;
constexpr int LeaveMusicFadeMs = 2000;
constexpr int GaugeDrainStep = 10;
constexpr int WonMusicFadeMs = 2000;
constexpr int NoMovesEndDelayMs = 250;
constexpr int BonusStepMs = 30;
constexpr int BonusDoneDelayMs = 1000;
constexpr int LastRoundLostDelayMs = 500;
constexpr int LostDelayMs = 1500;
constexpr int LostMusicFadeMs = 1500;
constexpr int WonEndDelayMs = 1000;
constexpr int LeaveShellDelayMs = 50;
constexpr int FadePriorityLeave = -2;
constexpr int BoardFailedIcon = 2;

// The extra round time of the later cycles, in seconds.
int CycleExtraSeconds(int cycle)
{
    if (cycle <= 1) {
        return 0;
    }
    if (cycle <= 3) {
        return 120;
    }
    return 40 * (3 * cycle - 9);
}

// A one-frame picture whose image takes the grid with it.
Image* LoadPicture(const std::string& file)
{
    auto* grid = new ImageResource(file, 1, 1, nullptr);
    grid->AllowImageDelete(true);
    return new Image(grid, 0, 0);
}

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

int OrvanScript::RoundTimeMs() const
{
    const RoundInfo* round = _logic ? _logic->_roundInfo : nullptr;
    if (!round) {
        return 0;
    }
    // Held to what an int of milliseconds can count, whatever the cycle read from a file.
    const long long seconds = std::max(0LL, static_cast<long long>(round->_time) + CycleExtraSeconds(_logic->_cycle));
    return static_cast<int>(std::min(seconds * 1000, static_cast<long long>(INT32_MAX)));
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
    if (_gameCast) {
        _gameCast->SetBackground(nullptr);
    }
    delete _background;
    _background = _config ? new Image(_config->_betweenBackImageName, nullptr) : nullptr;
    if (_gameCast) {
        _gameCast->SetBackground(_background);
    }
    Music::Play(_endRoundMusic, -1);
    ChangeState(GameStateIntroFadeIn);
}

void OrvanScript::StateSetupRound()
{
    _roundOver = false;
    _hintItemA = _hintItemB = nullptr;
    if (_menuButton) {
        _menuButton->SetEnabled(true);
    }
    if (!_logic) {
        BoardFailed();
        return;
    }
    RoundInfo* round = _logic->SelectRound(_logic->_level, _logic->_round);
    if (!round || !_logic->LoadBoard(round)) {
        DebugVar(-1, "Round did not initialize properly. Check for an invalid level or round number in the player "
                     "cfg file.");
        Debug::FlushLog();
        BoardFailed();
        return;
    }
    LevelInfo* level = _logic->_levelInfo;

    if (!_statue) {
        _statue = new Statue(_framework, _gameCast, _config, _logic);
    }
    SetUpStatuePieces();

    const Point origin(round->_offset.x + round->_rowOffset.x, round->_offset.y + round->_rowOffset.y);
    DeleteBoard();
    _board = new GameBoard(this, _logic, _config, _marker, origin);
    _board->AllowMoves(false);
    if (_timerGauge) {
        _timerGauge->SetBoard(_board);
    }

    if (_replayMode || _boardJump) {
        delete _levelMusic;
        _levelMusic = nullptr;
    }
    if (!_levelMusic && level) {
        _levelMusic = Music::LoadMusic(level->_music);
    }

    if (_gameCast) {
        _gameCast->SetInputCatcher(_board);
    }
    _logic->SetListener(_board);

    _statue->SetImage(_currentPiece);
    _statue->SetAlpha(0);
    if (level) {
        _statue->Move(level->_statuePos.x, level->_statuePos.y, true);
    }

    AnimationManager* stage = Stage();
    if ((_replayMode && _levelJump) || (_boardJump && !_replayMode)) {
        _levelJump = false;
        if (stage) {
            stage->FadeIn(JumpFadeMs, this);
        }
    } else if (!_paused && stage) {
        stage->FadeIn(SetupFadeMs, this);
    }

    UpdateBestProgress();
    if (_boardJump && !_replayMode) {
        SavePlayerState();
    }
    _boardJump = false;
    _levelAdvanced = false;
}

void OrvanScript::SetUpStatuePieces()
{
    if (_newStatue) {
        _statue->Hide();
        _statue->ClearImages();
        _previousPiece = nullptr;
        _currentPiece = nullptr;
    }
    const bool repeating = _roundLost && !_hudFresh && !_replayMode;
    if (!repeating && !_keepStatue) {
        const int level = _logic->_level;
        const int round = _logic->_round;
        _previousPiece = _currentPiece;
        if (!_currentPiece && round >= 2) {
            // A game that starts in the middle of a level shows the pieces already won.
            for (int r = 1; r < round; ++r) {
                if (RoundInfo* earlier = _logic->SelectRound(level, r)) {
                    Image* piece = LoadPicture(earlier->_statueImageName);
                    _statue->AddImage(piece);
                    _previousPiece = piece;
                }
            }
        }
        if (RoundInfo* current = _logic->SelectRound(level, round)) {
            _currentPiece = LoadPicture(current->_statueImageName);
            _statue->AddImage(_currentPiece);
        }
        BuildBackground(false);
    }
    _keepStatue = false;
}

void OrvanScript::BoardFailed()
{
    // The progress file is left as it was: the player comes back to the same place.
    _roundInProgress = false;
    _roundDecided = false;
    DeleteBoard();
    if (AnimationManager* stage = Stage()) {
        // The set-up fades in no more; the message must be seen.
        stage->SetMasterAlpha(255);
    }
    if (_messageBoxes && _config &&
        _messageBoxes->Show(DialogIdBoardFailed, this, ::ButtonSetOk, BoardFailedIcon, _config->_textBadBoard1, "",
                            _config->_textBadBoard2)) {
        return;
    }
    ChangeState(GameStateLeave);
}

void OrvanScript::StateRoundImage()
{
    if (_roundLost && !_hudFresh) {
        ChangeState(GameStatePrepareRound);
        return;
    }
    RoundInfo* round = _logic ? _logic->_roundInfo : nullptr;
    if (!round || !_gameCast) {
        ChangeState(GameStatePrepareRound);
        return;
    }
    if (_roundPicture) {
        _roundPicture->DeleteOnRemovedFromCast(true);
        _roundPicture->SetCast(nullptr);
        DropMember(_roundPicture);
    }
    auto* grid = new ImageResource(round->_imageName, 1, 1, nullptr);
    grid->AllowImageDelete(true);
    _roundPicture =
        new CastMemberImage(_gameCast, round->_offset.x, round->_offset.y, RoundPicturePriority, grid, 0, 0);
    _roundPicture->UseTransparency(false);
    _roundPicture->SetAlpha(0);
    _roundPicture->Show();
    _roundPicture->FadeIn(255, RoundPictureFadeMs, this);
    PlayLevelSound("AU_STATUE_AMB%d");
}

void OrvanScript::StateStampRoundImage()
{
    RoundInfo* round = _logic ? _logic->_roundInfo : nullptr;
    if (_roundPicture && _background && round) {
        _background->BlitInto(_roundPicture->GetImage(), round->_offset.x, round->_offset.y);
        if (_gameCast) {
            _gameCast->SetBackground(_background);
        }
    }
    if (_roundPicture) {
        _roundPicture->DeleteOnRemovedFromCast(false);
        _roundPicture->SetCast(nullptr);
    }
    ChangeState(GameStatePrepareRound);
}

void OrvanScript::StatePrepareRound()
{
    const bool blink =
        _newStatue || (_roundLost && !_livesShownLess && (!_replayMode || _replayPaid));
    if (blink) {
        if (_newStatue && _livesShownLess && _livesCount && _logic) {
            _livesCount->SetFrame(std::max(_logic->GetLives() - 1, 0), 0);
        }
        for (CastMember* member : {static_cast<CastMember*>(_livesCount), static_cast<CastMember*>(_livesIcon)}) {
            if (member) {
                member->Blink(LifeBlinks, LifeBlinkMs);
            }
        }
    }
    _coveredCount = 0;
    _replayPaid = false;
    SetMenuItemInactive(MenuItemReplay, _replayLocked);
    AllowReplay(true);
    ChangeState(GameStateOpenTimer, PrepareDelayMs);
}

void OrvanScript::StateOpenTimer()
{
    if (!_replayMode && !_livesShownLess && _livesCount && _logic) {
        _livesCount->SetFrame(std::max(_logic->GetLives() - 1, 0), 0);
    }
    _livesShownLess = false;
    _roundLost = false;
    _hudFresh = false;
    if (!_timerGauge) {
        // Nothing would ever report the gauge open.
        ChangeState(GameStateFillBoard, GaugeFilledDelayMs);
        return;
    }
    _timerGauge->Show();
    _timerGauge->Open();
}

void OrvanScript::StateFillBoard()
{
    Debug::FlushLog();
    _counter = 0;
    if (_board) {
        _board->_closed = false;
    }
    _noMovesLost = false;
    _newStatue = false;
    _idleReference = 0;
    if (_logic) {
        _logic->FillBoard();
    }
    ChangeState(GameStateBuriedAppear);
    Debug::FlushLog();
}

void OrvanScript::StateBuriedAppear()
{
    _coveredCount = 0;
    if (_board && _logic && _logic->_cellStates) {
        for (int r = 0; r < _board->GetRows(); ++r) {
            for (int c = 0; c < _board->GetColumns(); ++c) {
                const int cell = _logic->_cellStates[c][r];
                Item* item = _board->GetItem(c, r);
                OrvanSpace* space = _board->GetSpace(c, r);
                if (cell >= -1 || cell == CellState::NoCell || !item || !space) {
                    continue;
                }
                item->SetAlpha(0);
                item->SetPriority(CoveredPriority);
                item->Move(space->GetX(), space->GetY(), true);
                item->FadeIn(255, CoveredFadeMs, nullptr);
                item->SetFrame(0, 0);
                if (_coveredCount++ == 0) {
                    _firstCoveredColumn = c;
                    _firstCoveredRow = r;
                }
            }
        }
    }
    if (_coveredCount > 0) {
        Sound::Play("AU_BURIEDAPPEAR", 0);
        ChangeState(GameStateDropIn, CoveredWaitMs);
    } else {
        ChangeState(GameStateDropIn, PlainWaitMs);
    }
}

bool OrvanScript::ShowHintAt(int hint, Item* item)
{
    return item && ShowHint(hint, item->GetX(), item->GetY());
}

void OrvanScript::StateDropIn()
{
    if (!_board || !_logic) {
        ChangeState(GameStateReady);
        return;
    }
    if (_counter == 0) {
        // A cell of two layers is a covered cell too: its hint comes once the one-layer hint is
        // seen, on this board right after it or on a later one.
        if (_coveredCount > 0 && ShowHintAt(5, _board->GetItem(_firstCoveredColumn, _firstCoveredRow))) {
            return;
        }
        if (_logic->_deepCover &&
            ShowHintAt(6, _board->GetItem(_logic->_firstDeepCell.x, _logic->_firstDeepCell.y))) {
            return;
        }
    }
    Item* last = nullptr;
    for (int r = 0; r < _board->GetRows(); ++r) {
        for (int c = 0; c < _board->GetColumns(); ++c) {
            if (_logic->_cellStates[c][r] == 0 && _board->GetItem(c, r)) {
                last = _board->GetItem(c, r);
            }
        }
    }
    if (!last) {
        // Nothing drops: no landing would ever report.
        ChangeState(GameStateReady, DropLandedDelayMs);
        return;
    }
    if (_counter < _board->GetRows()) {
        for (int c = 0; c < _board->GetColumns(); ++c) {
            Item* item = _board->GetItem(c, _counter);
            OrvanSpace* space = _board->GetSpace(c, _counter);
            if (!item || !space || _logic->_cellStates[c][_counter] != 0) {
                continue;
            }
            if (item == last) {
                item->SetCueListener(this);
                item->SetMoveCue();
            }
            item->MoveTo(space->GetX(), space->GetY(), DropGlideMs, false, GlideSpeed);
        }
        Sound::Play("AU_FALL", 0);
    }
    ++_counter;
    if (_counter < _board->GetRows()) {
        ChangeState(GameStateDropIn, DropRowMs);
    }
}

void OrvanScript::StateReady()
{
    if (_board && _logic) {
        _logic->SetListener(_board);
    }
    _sweepArmed = false;
    _sweepRunning = false;
    _boardGone = false;
    _fiveMoveSaved = false;
    _sweepColumn = 0;
    _sweepRow = 0;
    if (_logic) {
        _logic->FindPossibleMoves(false);
    }
    if (!_banner && _gameCast) {
        _banner = new ReadySetGo(_gameCast, _config, this, this, BannerPriority);
        _banner->Hide();
    }
    if (_logic) {
        _playedLevel = _logic->_level;
        _playedRound = _logic->_round;
        _playedCycle = _logic->_cycle;
    }
    if (!ShowBanner(ReadySetGo::PictureReady, ReadySetGo::StylePulse)) {
        ChangeState(GameStateGo);
        return;
    }
    Sound::Play("AU_READY", 0);
}

bool OrvanScript::ShowBanner(int picture, int style)
{
    if (!_banner) {
        return false;
    }
    _banner->SetCast(_gameCast);
    _banner->ShowText(picture, style);
    _banner->Show();
    return true;
}

void OrvanScript::TakeBannerOff()
{
    if (_banner) {
        // Off the stage it is ours: the cast must not delete it on the way out.
        _banner->DeleteOnRemovedFromCast(false);
        _banner->SetCast(nullptr);
    }
}

void OrvanScript::StateGo()
{
    if (_statue) {
        _statue->StartRandomAnimations();
    }
    Sound::Play("AU_GO", 0);
    if (!ShowBanner(ReadySetGo::PictureGo, ReadySetGo::StyleSlide)) {
        StartPlay();
    }
}

void OrvanScript::StartPlay()
{
    TakeBannerOff();
    if (_board) {
        _board->AllowMoves(true);
    }
    if (!_replayMode) {
        _leaveBoard = false;
        AllowRestart(true);
    }
    Music::FadeIn(_levelMusic, LevelMusicFadeInMs, -1, 0.0);
    if (AnimationManager* stage = Stage()) {
        stage->SetMasterInput(true);
    }
    if (_roundTimer) {
        _roundTimer->Start(RoundTimeMs(), RoundTimerTickMs);
        HoldRoundTime();
    }
    _roundInProgress = true;
    _roundDecided = false;
    ChangeState(GameStatePlay);
}

void OrvanScript::BeginRefill()
{
    _idleReference = 0;
    _movingGems = 0;
    _landedGems = 0;
    ChangeState(GameStateRefill);
}

void OrvanScript::Refill()
{
    if (!_board) {
        return;
    }
    for (int r = 0; r < _board->GetRows(); ++r) {
        for (int c = 0; c < _board->GetColumns(); ++c) {
            Item* item = _board->GetItem(c, r);
            OrvanSpace* space = _board->GetSpace(c, r);
            if (!item || !space) {
                continue;
            }
            if (item->GetY() != space->GetY()) {
                ++_movingGems;
                item->SetCueListener(this);
                item->SetMoveCue();
                item->MoveTo(space->GetX(), space->GetY(), item->_isNew ? NewGemGlideMs : FallGlideMs, false,
                             GlideSpeed);
            }
            item->_isNew = false;
            item->_restoreImages = false;
        }
    }
    if (_movingGems == 0) {
        ChangeState(GameStateMoveSettled, SettleDelayMs);
    }
}

void OrvanScript::LeaveBoardNow()
{
    _leaveBoard = false;
    if (_board) {
        _board->HideMarker();
    }
    if (_timerGauge) {
        _timerGauge->AnimateTo(0, GaugeDrainStep);
    }
    _counter = 0;
    Music::FadeOut(LeaveMusicFadeMs);
}

void OrvanScript::StopRound()
{
    if (_roundTimer) {
        _roundTimer->Stop(false);
    }
    if (_statue) {
        _statue->StopAnimations();
    }
}

void OrvanScript::MoveSettled()
{
    if (!_logic || !_board) {
        return;
    }
    if (_levelJump) {
        LeaveBoardNow();
        StopRound();
        _roundInProgress = false;
        ChangeState(GameStateLeaveBoard);
        return;
    }
    if (_logic->ResolveCascade() > 0) {
        Sound::Play("AU_MATCH2", 0);
        _board->RemoveMatchedItems();
        return;
    }
    _moveInProgress = false;
    ++_logic->_settleCount;
    if (_logic->CountGoalsLeft() == 0) {
        RoundWonByGoals();
        return;
    }
    if (_board->_timeUpBegun) {
        FinishTimeUp();
        return;
    }
    if (_logic->FindPossibleMoves(false)) {
        _board->AllowMoves(true);
        ChangeState(GameStatePlay);
        return;
    }
    NoMovesLeft();
}

void OrvanScript::RoundWonByGoals()
{
    _roundInProgress = false;
    _roundLost = false;
    _roundDecided = true;
    StopRound();
    if (_gameMenu) {
        SetMenuItemInactive(MenuItemRestart, true);
        SetMenuItemInactive(MenuItemReplay, true);
    }
    AllowRestart(false);
    AllowReplay(false);
    _board->AllowMoves(false);
    if (!ShowBanner(ReadySetGo::PictureRoundWon, ReadySetGo::StylePulse)) {
        ChangeState(GameStateRoundWon);
    }
    PlayLevelSound("AU_WIN%d");
}

void OrvanScript::FinishTimeUp()
{
    // From here the round is over whatever happens: a goal-0 round counts as won.
    const RoundInfo* round = _logic ? _logic->_roundInfo : nullptr;
    _roundLost = round && round->_goal > 0;
    _roundDecided = true;
    const bool bannerShown = _banner != nullptr;
    _board->TimesUp(_board->_timerId);
    if (!bannerShown) {
        ChangeState(GameStateRoundLost);
    }
}

void OrvanScript::NoMovesLeft()
{
    if (_gameCast) {
        _gameCast->CancelDragging();
        _gameCast->CancelTracking();
    }
    CloseDialogs();
    if (_logic->_roundOver) {
        return;
    }
    StopRound();
    _logic->_roundOver = true;
    _board->AllowMoves(false);
    AllowRestart(false);
    _roundLost = true;
    _roundDecided = true;
    if (!ShowBanner(ReadySetGo::PictureNoMoves, ReadySetGo::StyleSlide)) {
        _noMovesLost = true;
        ChangeState(GameStateRoundWon);
    }
    Sound::Play("AU_TIMESUP", 0);
}

void OrvanScript::StatePlay()
{
    if (!_logic || !_board) {
        return;
    }
    if (_leaveBoard) {
        LeaveBoardNow();
        if (_boardJump) {
            StopRound();
            if (_replayPaid) {
                _logic->SetLives(_logic->GetLives() - 1);
                SavePlayerState();
            }
        } else if (_logic->_movesMade < CostlyMove) {
            SavePlayerState();
            if (_statue) {
                _statue->StopAnimations();
            }
        } else {
            _roundLost = true;
            if (_logic->GetLives() <= 1) {
                CloseDialogs();
                _roundInProgress = false;
                _roundDecided = true;
                ChangeState(GameStateEndRound);
                return;
            }
            ++_logic->_consecLosses;
            _logic->SetLives(_logic->GetLives() - 1);
            SavePlayerState();
            if (_statue) {
                _statue->StopAnimations();
            }
        }
        _roundInProgress = false;
        ChangeState(GameStateLeaveBoard);
        return;
    }
    if (_replayMode) {
        AllowRestart(true);
    }
    // At or past the costly move: a move made while this state waited must not skip the save.
    if (!_fiveMoveSaved && _logic->_movesMade >= CostlyMove) {
        _logic->SetLives(_logic->GetLives() - 1);
        SavePlayerState();
        _logic->SetLives(_logic->GetLives() + 1);
        _fiveMoveSaved = true;
    }
    const int timeLeft = _roundTimer ? _roundTimer->GetTimeRemaining() : 0;
    if (_board->_timeUpBegun) {
        FinishTimeUp();
        ChangeState(GameStatePlay, PlayTickMs);
        return;
    }
    if (_idleReference == 0) {
        _idleReference = timeLeft;
    }
    const bool firstHint = TutorialHints();
    IdleHint(timeLeft, firstHint);
    ChangeState(GameStatePlay, PlayTickMs);
}

bool OrvanScript::TutorialHints()
{
    if (_replayMode || !_board) {
        return false;
    }
    bool firstHint = false;
    const int level = _logic->_level;
    const int round = _logic->_round;
    const int cycle = _logic->_cycle;
    if (level == 1 && round == 1 && cycle == 1) {
        firstHint = !_hintShown[1];
        const int goalsLeft = _logic->CountGoalsLeft();
        const Point goal = _logic->GetFirstGoalCell();
        if (goalsLeft >= 1 && goalsLeft <= 3 && goal.x != -1) {
            ShowHintAt(3, _board->GetItem(goal.x, goal.y));
        }
    }
    if (level == 1 && round == 1 && cycle == 2 && !_hintShown[7]) {
        for (int r = 0; r < _board->GetRows() && !_hintShown[7]; ++r) {
            for (int c = 0; c < _board->GetColumns(); ++c) {
                Item* item = _board->GetItem(c, r);
                if (item && item->GetKind() == OrvanGameLogic::CurseGem) {
                    ShowHintAt(7, item);
                    break;
                }
            }
        }
    }
    return firstHint;
}

void OrvanScript::IdleHint(int timeLeft, bool firstHint)
{
    const int n = static_cast<int>(std::min(_logic->_possibleMoves.size(), _logic->_partnerMoves.size()));
    if (!_roundTimer || !_roundTimer->Running() || _hintKind != 0 || n == 0) {
        return;
    }
    if (_idleReference - timeLeft < IdleHintMs && !firstHint) {
        return;
    }
    bool lastTry = n == 1;
    bool shown = false;
    _counter = 0;
    while (!shown && _counter < HintTries) {
        ++_counter;
        // The tries in order must stop at the list's last entry.
        const int entry = firstHint ? std::min(_counter - 1, n - 1) : (_framework ? _framework->RandInt(0, n - 1) : 0);
        if (_counter >= HintTries || (firstHint && entry == n - 1)) {
            lastTry = true;
        }
        const Point first = _logic->_possibleMoves[static_cast<size_t>(entry)];
        const Point partner = _logic->_partnerMoves[static_cast<size_t>(entry)];
        Item* a = _board->GetItem(first.x, first.y);
        Item* b = _board->GetItem(partner.x, partner.y);
        _idleReference = 0;
        const bool cursed = (a && a->GetKind() == OrvanGameLogic::CurseGem) ||
                            (b && b->GetKind() == OrvanGameLogic::CurseGem);
        if (a && b && (lastTry || !cursed)) {
            Sound::Play("AU_HINT", 0);
            _hintItemA = a;
            _hintItemB = b;
            a->PlayEffect(ItemEffectHintPulse, firstHint);
            b->PlayEffect(ItemEffectHintPulse, firstHint);
            shown = true;
        } else if (lastTry) {
            break;
        }
    }
    if (firstHint && shown) {
        _tutorialItemA = _hintItemA;
        _tutorialItemB = _hintItemB;
        ShowHintAt(1, _hintItemA);
    }
}

void OrvanScript::StateRoundWon()
{
    if (_statue) {
        _statue->StopAnimations();
    }
    AllowRestart(false);
    Music::FadeOut(WonMusicFadeMs);
    if (_roundTimer) {
        _roundTimer->Stop(false);
    }
    if (_noMovesLost) {
        ChangeState(GameStateEndRound, NoMovesEndDelayMs);
        return;
    }
    if (!_bonusImage && _gameCast) {
        _bonusImage = new BonusImage(this, _gameCast, _config);
    }
}

void OrvanScript::StateCountBonus()
{
    if (_timerGauge) {
        _timerGauge->Decrement();
    }
    if (_counter > 0 && _bonusImage && _config) {
        _bonusImage->Add(_config->_winBonusIncrement);
        --_counter;
        if (_bonusImage->GetCount() < _config->_winBonusPointsY) {
            ChangeState(GameStateCountBonus, BonusStepMs);
            return;
        }
    }
    if (_timerGauge) {
        _timerGauge->SetValue(0);
        _timerGauge->Close();
    }
    ChangeState(GameStateCollectBonus, BonusDoneDelayMs);
}

void OrvanScript::StateStatueReward()
{
    if (!_statue) {
        ChangeState(GameStateBonusDone);
        return;
    }
    _statue->SetImage(_currentPiece);
    _statue->StartReward();
}

void OrvanScript::StateRoundLost()
{
    if (_statue) {
        _statue->StopAnimations();
    }
    TakeBannerOff();
    const RoundInfo* round = _logic ? _logic->_roundInfo : nullptr;
    if (round && round->_goal > 0) {
        _roundLost = true;
    }
    if (_logic && _logic->IsLastRound()) {
        Music::FadeOut(WonMusicFadeMs);
        ChangeState(GameStateEndRound, LastRoundLostDelayMs);
    } else {
        Music::FadeOut(LostMusicFadeMs);
        ChangeState(GameStateEndRound, LostDelayMs);
    }
}

int OrvanScript::RecordRoundEnd()
{
    _roundDecided = false;
    _roundInProgress = false;
    if (!_logic) {
        return GameStateLeave;
    }
    _logic->_roundStartScore = _logic->GetScore();
    _logic->_roundStartNextLife = _logic->_nextLifeScore;
    AllowRestart(false);
    _idleReference = 0;
    _roundOver = true;

    const std::string name = GetPlayerBaseName();
    if (_highScores) {
        if (!_replayMode) {
            _highScores->CheckGameScore(_logic->_level, _logic->_round, _logic->_cycle, _logic->GetScore(), name);
        }
        _highScores->CheckRoundScore(_logic->_level, _logic->_round, _logic->_cycle, _logic->GetRoundScore(), name);
    }
    UpdateBestProgress();

    int next = GameStateEndRoundDialog;
    if (_roundLost) {
        ++_logic->_consecLosses;
        _logic->SetLives(_logic->GetLives() - 1);
        next = _logic->GetLives() <= 0 ? GameStateFadeOut : GameStateEndRoundDialog;
    } else {
        _logic->_consecLosses = 0;
        if (_logic->IsLastRound()) {
            if (!_replayMode) {
                // The statue's win and the next level follow; a game torn down before then
                // still moves on.
                _levelAdvancePending = true;
                next = GameStateStatueWin;
            }
        } else {
            _logic->AdvanceRound();
        }
    }
    SavePlayerState();
    return next;
}

void OrvanScript::SettlePendingRound()
{
    if (_roundDecided) {
        RecordRoundEnd();
    }
    if (_levelAdvancePending && _logic) {
        _levelAdvancePending = false;
        _logic->AdvanceRound();
        SavePlayerState();
    }
}

void OrvanScript::StateStatueEyes()
{
    LevelInfo* level = _logic ? _logic->_levelInfo : nullptr;
    if (!_statueEyes && _gameCast) {
        _statueEyes = new StatueEyes(_framework, _gameCast, _config, _logic);
    }
    if (!_statueEyes || !level) {
        ChangeState(GameStateAdvanceLevel);
        return;
    }
    // The eyes must let go of the old frames before they are deleted.
    _statueEyes->SetImage(nullptr);
    delete _eyesImage;
    auto* grid = new ImageResource(level->_statueEyesImageName, std::max(level->_statueEyesFrames, 1), 1, nullptr);
    grid->AllowImageDelete(true);
    _eyesImage = new Image(grid, 0, 0);
    _statueEyes->SetImage(_eyesImage);
    _statueEyes->SetAlpha(0);
    _statueEyes->Move(level->_statueEyesPos.x, level->_statueEyesPos.y, true);
    _statueEyes->StartWin();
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
