// The game script during play: the refill after a removal and its cascades, the board
// left on the player's word, the end of a round by its goals, time or moves, and the hints.
#include "game/flow/OrvanScript.h"

#include <algorithm>

#include "framework/app/Framework.h"
#include "framework/runtime/Timer.h"
#include "framework/stage/Cast.h"
#include "framework/media/Music.h"
#include "framework/media/Sound.h"
#include "game/board/GameBoard.h"
#include "game/board/Item.h"
#include "game/board/OrvanGameLogic.h"
#include "game/board/OrvanSpace.h"
#include "game/board/RoundInfo.h"
#include "game/flow/ReadySetGo.h"
#include "game/flow/Statue.h"
#include "game/flow/TimerGauge.h"

namespace {

// StatePlay schedules itself again with this delay, so a request such as _leaveBoard may wait
// about a quarter of a second.
constexpr int PlayTickMs = 250;
constexpr int IdleHintMs = 10000;
constexpr int HintTries = 20;
constexpr int LeaveMusicFadeMs = 2000;
constexpr int GaugeDrainStep = 10;

} // namespace

// The counters must be at 0 before Refill counts the gems it sends off. Clearing _idleReference
// makes the wait for an idle hint start over after the move.
void OrvanScript::BeginRefill()
{
    _idleReference = 0;
    _movingGems = 0;
    _landedGems = 0;
    ChangeState(GameStateRefill);
}

// Sends each gem that is not at its space's height down to it and counts it in _movingGems. The
// cue listener and move cue are set before MoveTo, so the script can be told of the landing.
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
            // Cleared only after MoveTo, which picks the glide time by it.
            item->_isNew = false;
            item->_restoreImages = false;
        }
    }
    // With nothing moving no landing will be reported, so the settled state is entered from here.
    if (_movingGems == 0) {
        ChangeState(GameStateMoveSettled, SettleDelayMs);
    }
}

// Clears the request and winds down the marker, gauge and music. It neither stops the round timer
// nor changes the state; that is left to the caller.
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

// The order of the checks decides the result. Cascades finish first, then goals come before time,
// so a last move that meets the goals wins even if the time ran out meanwhile. Only then is the
// board searched for further moves.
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
    // The move is not over while matches keep falling out, so _moveInProgress stays set and the
    // settle count does not rise.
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
    // The state changes here only if no banner could be shown.
    if (!ShowBanner(ReadySetGo::PictureRoundWon, ReadySetGo::StylePulse)) {
        ChangeState(GameStateRoundWon);
    }
    PlayLevelSound("AU_WIN%d");
}

void OrvanScript::FinishTimeUp()
{
    // From here the round is over whatever happens: a goal-0 round counts as won.
    const RoundInfo* round = _logic ? _logic->_roundInfo : nullptr;
    // A goal of 12 makes the round lost, a goal of 0 does not, and neither does a missing round
    // info.
    _roundLost = round && round->_goal > 0;
    _roundDecided = true;
    // Read before TimesUp, so a banner put up by that call does not count as one already showing.
    const bool bannerShown = _banner != nullptr;
    _board->TimesUp(_board->_timerId);
    if (!bannerShown) {
        ChangeState(GameStateRoundLost);
    }
}

// Drags and dialogs are ended first, so that the player holds nothing when the result comes. The
// _roundOver test keeps the ending from running a second time.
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
    // Without a banner this loss goes through GameStateRoundWon as well; _roundLost and
    // _noMovesLost mark it as lost.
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
            // Before the costly move the board is left with the lives unchanged.
            SavePlayerState();
            if (_statue) {
                _statue->StopAnimations();
            }
        } else {
            _roundLost = true;
            // The last life is not subtracted here: the round goes to GameStateEndRound. With 3
            // lives the count drops to 2, is saved, and the board is left.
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
        // The life is lowered for the save alone: with 3 lives the save runs at 2 and play
        // continues with 3. A round broken off later has then already paid in the saved state.
        // _fiveMoveSaved keeps this to once.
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
    // 0 means that no reference is set; the wait is measured from the time left now.
    if (_idleReference == 0) {
        _idleReference = timeLeft;
    }
    const bool firstHint = TutorialHints();
    IdleHint(timeLeft, firstHint);
    ChangeState(GameStatePlay, PlayTickMs);
}

// Returns true only on the very first board while hint 1 is unseen, which lets IdleHint skip its
// wait.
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
        // The break leaves only the current row. If the hint was refused, the next row is searched
        // too.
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
    // The two lists are read as pairs, so the shorter one sets the limit.
    const int n = static_cast<int>(std::min(_logic->_possibleMoves.size(), _logic->_partnerMoves.size()));
    if (!_roundTimer || !_roundTimer->Running() || _hintKind != 0 || n == 0) {
        return;
    }
    // Time left counts down: from a reference of 60000, 51000 is too early and 50000 is enough.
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
        // The first hint walks the list in order, so with 3 moves its third try is the last.
        // Random picks stop after 20.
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
        // A pair with a curse gem is taken only on the last try, when nothing better was found.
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
