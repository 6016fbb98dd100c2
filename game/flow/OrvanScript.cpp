#include "game/flow/OrvanScript.h"

#include "framework/app/Framework.h"
#include "framework/stage/Cast.h"
#include "framework/stage/Sound.h"
#include "game/board/GameBoard.h"
#include "game/board/Item.h"
#include "game/board/OrvanGameLogic.h"
#include "game/board/OrvanSpace.h"

OrvanScript::OrvanScript(Framework* app, Cast* cast, GameTime* clock) : Script(clock), _cast(cast), _app(app)
{
    SetName("OrvanScript");
}

OrvanScript::~OrvanScript()
{
    DeleteBoard();
    delete _logic;
    _logic = nullptr;
}

void OrvanScript::DeleteBoard()
{
    if (!_board) {
        return;
    }
    if (_cast && _cast->GetInputCatcher() == _board) {
        _cast->SetInputCatcher(nullptr);
    }
    if (_logic && _logic->_listener == _board) {
        _logic->SetListener(nullptr);
    }
    GameBoard* board = _board;
    _board = nullptr;
    delete board;
}

void OrvanScript::DoState(int state)
{
    switch (state) {
    case GameStateBeginRefill:
        BeginRefill();
        break;
    case GameStateRefill:
        Refill();
        break;
    case GameStateMoveSettled:
        MoveSettled();
        break;
    default:
        break;
    }
}

void OrvanScript::BeginRefill()
{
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
        ChangeState(GameStateMoveSettled);
    }
}

void OrvanScript::Cue(CastMember*, int code, int)
{
    if (code != CueMoveEnded || GetState() != GameStateRefill || _landedGems >= _movingGems) {
        return;
    }
    ++_landedGems;
    if (_landedGems == _movingGems) {
        ChangeState(GameStateMoveSettled, SettleDelayMs);
    }
}

void OrvanScript::MoveSettled()
{
    if (!_logic || !_board) {
        return;
    }
    if (_logic->ResolveCascade() > 0) {
        Sound::Play("AU_MATCH2", 0);
        _board->RemoveMatchedItems();
        return;
    }
    _moveInProgress = false;
    if (_logic->CountGoalsLeft() == 0) {
        // The round is won; what follows belongs to the end of the round.
        _board->AllowMoves(false);
        return;
    }
    if (_board->_timeUpBegun) {
        _board->TimesUp(_board->_timerId);
        return;
    }
    if (_logic->FindPossibleMoves(false)) {
        _board->AllowMoves(true);
        ChangeState(GameStatePlay);
        return;
    }
    NoMovesLeft();
}

void OrvanScript::NoMovesLeft()
{
    if (_cast) {
        _cast->CancelDragging();
        _cast->CancelTracking();
    }
    CloseDialogs();
    if (_logic->_roundOver) {
        return;
    }
    _logic->_roundOver = true;
    _board->AllowMoves(false);
    AllowRestart(false);
    Sound::Play("AU_TIMESUP", 0);
}

bool OrvanScript::ShowHint(int hint, int, int)
{
    if (hint < 1 || hint > HintCount) {
        DebugVar(-1, "WARNING: there is no hint %d", hint);
        return false;
    }
    if (_replayMode || _hintShowing != 0 || !_logic) {
        return false;
    }
    const bool firstRound = _logic->_level == 1 && _logic->_round == 1;
    if ((hint <= 4 || hint == 8) && !(firstRound && _logic->_cycle == 1)) {
        return false;
    }
    if (hint == 7 && !(firstRound && _logic->_cycle == 2)) {
        return false;
    }
    if ((hint == 5 || hint == 6) && _logic->_cycle != 1) {
        return false;
    }
    if (hint != RepeatableHint && _hintsSeen[hint]) {
        return false;
    }
    _hintsSeen[hint] = true;
    // No hint popup is on the stage yet: the hint counts as seen and nothing waits for it.
    return false;
}

void OrvanScript::AwardExtraLife(int, int)
{
    if (_replayMode) {
        return;
    }
    Sound::Play("AU_EXTRALIFE", 0);
}

void OrvanScript::RestartSweep()
{
    if (!HighDetail() || _sweepRestarted) {
        return;
    }
    _sweepRestarted = true;
    _sweepCell = 0;
    _sweepRunning = true;
}

void OrvanScript::AllowRestart(bool allowed)
{
    _restartAllowed = allowed;
}

void OrvanScript::CloseDialogs()
{
    if (_cast) {
        _cast->ForceDialogsDispose();
    }
}

bool OrvanScript::HighDetail() const
{
    return !_app || _app->GetHighDetail();
}

void OrvanScript::ForgetItem(Item* item)
{
    if (_pulseItemA == item) {
        _pulseItemA = nullptr;
    }
    if (_pulseItemB == item) {
        _pulseItemB = nullptr;
    }
}
