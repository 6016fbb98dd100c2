// The game script's set-up of a board: the board and its statue piece, the round's picture,
// the gauge, the gems laid out and dropped in, the banners, and the start of play.
#include "game/flow/OrvanScript.h"

#include <algorithm>

#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/MessageBoxFactory.h"
#include "framework/runtime/Debug.h"
#include "framework/runtime/Timer.h"
#include "framework/stage/AnimationManager.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMemberButton.h"
#include "framework/stage/CastMemberImage.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "framework/media/Music.h"
#include "framework/media/Sound.h"
#include "game/board/GameBoard.h"
#include "game/board/Item.h"
#include "game/board/LevelInfo.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/OrvanGameLogic.h"
#include "game/board/OrvanSpace.h"
#include "game/board/RoundInfo.h"
#include "game/flow/ReadySetGo.h"
#include "game/flow/Statue.h"
#include "game/flow/TimerGauge.h"

namespace {

constexpr int SetupFadeMs = 1000;
constexpr int JumpFadeMs = 500;
constexpr int RoundPicturePriority = 999;
constexpr int RoundPictureFadeMs = 1000;
constexpr int PrepareDelayMs = 400;
constexpr int CoveredPriority = 71;
constexpr int CoveredFadeMs = 1000;
constexpr int CoveredWaitMs = 1500;
constexpr int PlainWaitMs = 500;
constexpr int DropRowMs = 75;
constexpr unsigned int DropGlideMs = 500;
constexpr int BannerPriority = 4;
constexpr int LevelMusicFadeInMs = 200;
constexpr int RoundTimerTickMs = 100;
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
        ForgetStatuePieces();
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
    DeleteRoundPicture();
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
