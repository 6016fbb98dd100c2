/*
 * Takes a gem through a move and through its effects. A press or release picks cells through the
 * shared marker and starts a glide; the glide's end arrives in Cue, where the model first hears of
 * the swap and the gems either glide back or the board removes the matches. The marker must stay
 * attached until then, because Cue finds the partner through it. PlayEffect sets the counters and
 * a first state, and DoState steps through the frames and reports the end of removal and cover
 * effects to the board.
 */
#include "game/board/Item.h"

#include "framework/stage/Cast.h"
#include "framework/media/Sound.h"
#include "game/board/GameBoard.h"
#include "game/board/GameMemberType.h"
#include "game/board/Marker.h"
#include "game/board/OrvanGameLogic.h"
#include "game/board/OrvanSpace.h"
#include "game/flow/OrvanScript.h"

namespace {

enum ItemState {
    StateRest = 0,
    StatePlayStart = 1,
    StatePlayFrame = 2,
    StatePlayEnd = 3,
    StatePulseFrame = 4,
    StatePulseRest = 5,
    StateCursePlain = 6,
    StateCurseSilver = 7,
    StateCurseGold = 8,
    StateCurseFirstFrame = 9,
    StateCrackStart = 21,
    StateCrackForward = 22,
    StateCrackBack = 23,
    StateCrackEnd = 24,
};

constexpr int EffectFrames = 4;
constexpr int CurseFrames = 20;

} // namespace

// The gem starts far off at -10000, -10000 and without a cell; MayMove refuses input until
// SetSpace has given it one.
Item::Item(Cast* cast, OrvanScript* script, GameBoard* board, Image* image, Image* secondImage, int kind)
    : CastMemberImage(cast, image, -10000, -10000, BoardPriority::Item),
      _secondImage(secondImage),
      _kind(kind),
      _board(board),
      _script(script)
{
    SetPrevPri(BoardPriority::Item);
    SetName("Item");
    AllowDragging(false);
    AllowClicks(true);
    AllowInput(true);
    UseTransparency(true);
    UsePerPixelAccuracy(false);
    DeleteOnRemovedFromCast(true);
}

int Item::GetClassMemberType()
{
    return GameMemberTypeItem;
}

void Item::SetCurseImages(Image* image1, Image* image2, Image* image3)
{
    _curseImage1 = image1;
    _curseImage2 = image2;
    _curseImage3 = image3;
}

Marker* Item::GetMarker()
{
    return _script ? _script->_marker : nullptr;
}

// The bounds are checked first because _cellStates is indexed directly. StartSwap turns moves off,
// so presses and releases are also refused here while two gems glide.
bool Item::MayMove()
{
    if (!_board || !_space || !_script || _board->_closed || _board->_timeUpBegun || !_board->MovesAllowed()) {
        return false;
    }
    OrvanGameLogic* logic = _script->GetGameLogic();
    if (!logic || !logic->_cellStates || _space->_column < 0 || _space->_column >= logic->_columns ||
        _space->_row < 0 || _space->_row >= logic->_rows) {
        return false;
    }
    return logic->_cellStates[_space->_column][_space->_row] >= 0;
}

bool Item::IsNeighbourOf(OrvanSpace* space)
{
    return _space && space &&
           OrvanGameLogic::AreAdjacent(_space->_column, _space->_row, space->_column, space->_row);
}

void Item::OnMouseDown(int, int, int)
{
    // The release goes to the board, which hands it to the gem under the pointer: that is how
    // a press on one gem and a release over its neighbour swap them.
    if (_cast) {
        _cast->Tracking(nullptr);
    }
    Marker* marker = GetMarker();
    if (!marker || !MayMove()) {
        return;
    }
    // With nothing selected this gem is selected, the selected gem itself is deselected, a
    // neighbour starts the swap, and a gem farther off becomes the new selection.
    OrvanSpace* selected = marker->GetAttached();
    Item* other = selected ? selected->GetItem() : nullptr;
    if (!other) {
        marker->AttachTo(_space);
    } else if (other == this) {
        marker->AttachTo(nullptr);
        _board->HideMarker();
    } else if (IsNeighbourOf(selected)) {
        StartSwap(other);
    } else {
        marker->AttachTo(_space);
    }
    Sound::Play("AU_GEMCLICK", 0);
}

// Completes a drag. A release over the selected gem changes nothing, so a plain click leaves it
// selected for a second click; if the press already began a swap, MayMove answers no.
void Item::OnMouseUp(int, int, int)
{
    Marker* marker = GetMarker();
    if (!marker || !MayMove()) {
        return;
    }
    OrvanSpace* selected = marker->GetAttached();
    Item* other = selected ? selected->GetItem() : nullptr;
    if (!other || other == this || !IsNeighbourOf(selected)) {
        return;
    }
    StartSwap(other);
}

void Item::StartSwap(Item* selected)
{
    _board->AllowMoves(false);
    SetCueListener(this);
    SetMoveCue();
    const int x = GetX();
    const int y = GetY();
    const int selectedX = selected->GetX();
    const int selectedY = selected->GetY();
    selected->MoveTo(x, y, SwapGlideMs, false, GlideSpeed);
    MoveTo(selectedX, selectedY, SwapGlideMs, false, GlideSpeed);
    _board->HideMarker();
}

// _swapBack marks the next glide end as the return trip, so Cue reopens the board instead of
// offering the same swap to the model again.
void Item::SwapBack(Item* other)
{
    const int x = GetX();
    const int y = GetY();
    const int otherX = other->GetX();
    const int otherY = other->GetY();
    other->MoveTo(x, y, SwapGlideMs, false, GlideSpeed);
    MoveTo(otherX, otherY, SwapGlideMs, false, GlideSpeed);
    _swapBack = true;
    SetCueListener(this);
    SetMoveCue();
}

void Item::Cue(CastMember* member, int cue, int)
{
    if (member != this || cue != CueMoveEnded || !_script || !_board) {
        return;
    }
    // Set below once a match is found; a later glide of this gem must not be taken for a new swap
    // while it is set.
    if (_script->_moveInProgress) {
        return;
    }
    if (_board->_timeUpBegun || _board->_closed) {
        // The time ran out while the two gems glided: the model never saw the swap, so the
        // screen must not show it either.
        _swapBack = false;
        _board->ReturnItemsHome();
        return;
    }
    if (_swapBack) {
        _swapBack = false;
        _board->AllowMoves(true);
        return;
    }

    Marker* marker = GetMarker();
    OrvanSpace* selected = marker ? marker->GetAttached() : nullptr;
    Item* other = selected ? selected->GetItem() : nullptr;
    OrvanGameLogic* logic = _script->GetGameLogic();
    if (!other || !_space || !logic) {
        // The partner went while the gems were gliding: this gem goes home and play goes on.
        DebugVar(-1, "WARNING: a swap ended without its partner gem; the gem returns to its cell");
        if (_space) {
            MoveTo(_space->GetX(), _space->GetY(), SwapGlideMs, false, GlideSpeed);
        }
        _board->AllowMoves(true);
        if (marker) {
            marker->AttachTo(nullptr);
        }
        return;
    }

    logic->CountGoalsLeft();
    // Above 0 is a match, 0 is none and below 0 is a refusal; the last two both send the gems
    // back, but only a refusal is logged.
    const int matched = logic->Swap(_space->_column, _space->_row, selected->_column, selected->_row);
    if (matched <= 0) {
        if (matched < 0) {
            DebugVar(-1, "WARNING: the board refused the swap of %d,%d with %d,%d (%d); the gems go back",
                     _space->_column, _space->_row, selected->_column, selected->_row, matched);
        }
        // Read before SwapBack sends the partner off again. A hint that is shown takes the place
        // of the mismatch sound.
        const int hintX = other->GetX();
        const int hintY = other->GetY();
        SwapBack(other);
        _script->_moveInProgress = false;
        if (!_script->ShowHint(8, hintX, hintY)) {
            Sound::Play("AU_MISMATCH", 0);
        }
    } else {
        Sound::Play("AU_MATCH", 0);
        _script->_moveInProgress = true;
        _board->SwapItems(this, other);
        // The script's hint pointers are cleared before removal starts, as either gem may be in
        // the match and be deleted after its effect.
        for (Item** pulsing : {&_script->_hintItemA, &_script->_hintItemB}) {
            if (*pulsing) {
                (*pulsing)->StopPulse();
                *pulsing = nullptr;
            }
        }
        _board->RemoveMatchedItems();
    }
    marker->AttachTo(nullptr);
}

void Item::PlayEffect(int effect, bool forever)
{
    _scriptCounter = 0;
    _passCount = 0;
    _passTotal = 1;
    switch (effect) {
    case ItemEffectRest:
        SetFrame(0, 0);
        ChangeState(StateRest);
        break;
    case ItemEffectVanish:
        ChangeState(StatePlayStart);
        break;
    case ItemEffectHintPulse:
        _passTotal = _loopPasses = forever ? ForeverPulsePasses : HintPulsePasses;
        ChangeState(StatePulseFrame);
        break;
    case ItemEffectPulseOnce:
        ChangeState(StatePulseFrame);
        break;
    case ItemEffectCursePlain:
        ChangeState(StateCursePlain);
        break;
    case ItemEffectCurseSilver:
        ChangeState(StateCurseSilver);
        break;
    case ItemEffectCurseGold:
        ChangeState(StateCurseGold);
        break;
    case ItemEffectCoverBroken:
        // Starting at 1 makes this effect show frames 1, 2 and 3 of the second image, where a
        // vanish shows 0 to 3.
        _scriptCounter = 1;
        ChangeState(StatePlayStart);
        Sound::Play("AU_BURIEDMATCHED", 0);
        break;
    case ItemEffectCoverCracked:
        _scriptCounter = 1;
        ChangeState(StateCrackStart);
        Sound::Play("AU_BURIEDMATCHED", 0);
        break;
    default:
        break;
    }
}

void Item::StopPulse()
{
    // Leaves one pass to go: of 999 passes the count becomes 998, and the end of the running pass
    // raises it to 999, which meets _passTotal. The pulse therefore stops on frame 0.
    _passCount = _loopPasses - 1;
}

void Item::StopLooping()
{
    StopPulse();
}

void Item::DoState(int state)
{
    int& frame = _scriptCounter;
    switch (state) {
    case StatePlayStart:
        _frameCount = EffectFrames;
        SetImage(_secondImage);
        SetFrame(frame, 0);
        ChangeState(StatePlayFrame);
        break;
    case StatePlayFrame:
        SetFrame(frame, 0);
        ++frame;
        // A vanish shows 4 frames at 75 ms each, about 300 ms; a curse with 20 frames takes about
        // 1500 ms. The last frame also gets its full time.
        ChangeState(frame >= _frameCount ? StatePlayEnd : StatePlayFrame, EffectFrameMs);
        break;
    case StatePlayEnd: {
        // A gem that keeps its cell (a broken cover) stays; any other leaves the board. Only the
        // cell's side of the link is cleared, and only while the cell still points here.
        const bool leaves = _space && !_restoreImages;
        // The cell is emptied before the board hears of the end, because the last effect to finish
        // can set off the refill.
        if (leaves && _space->GetItem() == this) {
            _space->SetItem(nullptr);
        }
        // The gem may be deleted during ItemRemoved, so the flag is held in a local and members
        // are touched afterwards only if it is still true.
        std::shared_ptr<bool> alive = AliveFlag();
        if (_board) {
            _board->ItemRemoved(this);
        }
        if (*alive && leaves) {
            _space = nullptr;
            SetCast(nullptr);
        }
        break;
    }
    case StatePulseFrame:
        ++frame;
        // Counting from 0, a pass shows 1, 2, 3 and then 0, so it ends on the first frame. Four
        // passes are 16 steps of 75 ms.
        if (frame >= PulseFrames) {
            frame = 0;
            ++_passCount;
        }
        SetFrame(frame, 0);
        ChangeState(_passCount >= _passTotal ? StatePulseRest : StatePulseFrame, EffectFrameMs);
        break;
    case StateCursePlain:
    case StateCurseSilver:
        _frameCount = CurseFrames;
        SetImage(state == StateCursePlain ? _curseImage1 : _curseImage2);
        UseTransparency(true);
        ChangeState(StateCurseFirstFrame);
        break;
    // Gold sets frame 0 itself, where the other two go through StateCurseFirstFrame; all three
    // then share StatePlayFrame and StatePlayEnd.
    case StateCurseGold:
        _frameCount = CurseFrames;
        SetImage(_curseImage3);
        UseTransparency(true);
        frame = 0;
        SetFrame(0, 0);
        ChangeState(StatePlayFrame);
        break;
    case StateCurseFirstFrame:
        frame = 0;
        SetFrame(0, 0);
        ChangeState(StatePlayFrame);
        break;
    case StateCrackStart:
        _frameCount = EffectFrames;
        SetImage(_secondImage);
        SetFrame(frame, 0);
        ChangeState(StateCrackForward);
        break;
    case StateCrackForward:
        SetFrame(frame, 0);
        ++frame;
        // Turns round at the last frame: starting from 1, the frames shown are 1, 2, 3, 3, 2, 1.
        if (frame >= _frameCount) {
            Sound::Play("AU_BURIEDUNMATCHED", 0);
            frame = _frameCount - 1;
            ChangeState(StateCrackBack, EffectFrameMs);
        } else {
            ChangeState(StateCrackForward, EffectFrameMs);
        }
        break;
    case StateCrackBack:
        SetFrame(frame, 0);
        --frame;
        ChangeState(frame < 1 ? StateCrackEnd : StateCrackBack, EffectFrameMs);
        break;
    // The gem keeps its cell and its place in the cast; the report is still needed because the
    // board waits for every effect to end before it refills.
    case StateCrackEnd:
        if (_board) {
            _board->ItemRemoved(this);
        }
        break;
    default:
        break;
    }
}
