/*
 * Turns a mouse press, the drags after it and the release into a click, a drop or a return to the
 * old place. MouseDown records where and when the press came and picks a state: _dragging if the
 * member may be dragged, _tracking otherwise. MouseDrag then moves the member or watches the
 * pointer cross its edge, and MouseUp weighs the stored press to choose the outcome. Both rely on
 * values MouseDown leaves behind, so it has to come first.
 */
#include "framework/stage/CastMember.h"

#include <algorithm>
#include <cstdlib>

#include "framework/runtime/Ticks.h"
#include "framework/stage/Cast.h"
#include "framework/stage/StageListeners.h"

namespace {

// Measured on each axis by itself, limit included: a press at 100, 100 released at 110, 90 is
// still a click, at 111, 100 it is not.
constexpr int ClickRadius = 10;
constexpr Uint32 ClickTicks = 1000;
constexpr int JumpBackDistance = 30;
// An x that stands for no real release: MouseUp tests for it before it calls Clicked on a tracked
// press or Dragged.
constexpr int CancelledX = 10000;

} // namespace

void CastMember::OnMouseEnter(int, int) {}
void CastMember::OnMouseExit(int, int) {}
void CastMember::OnMouseDown(int, int, int) {}
void CastMember::OnMouseUp(int, int, int) {}
void CastMember::OnMouseOver(int, int, bool) {}
void CastMember::OnMouseHover(int, int) {}
void CastMember::OnMouseHoverEnded() {}
void CastMember::OnMouseDrag(int, int) {}
void CastMember::StartDragging() {}

void CastMember::SetHighestPriorityOnDrag(bool on)
{
    _highestPriorityOnDrag = on;
}

bool CastMember::AllowInput()
{
    return _allowInput;
}

void CastMember::AllowInput(bool on)
{
    _allowInput = on;
}

bool CastMember::AllowClicks()
{
    return _allowClicks;
}

void CastMember::AllowClicks(bool on)
{
    _allowClicks = on;
}

bool CastMember::AllowMouseMoves()
{
    return true;
}

void CastMember::AllowMouseMoves(bool) {}

bool CastMember::AllowDragging()
{
    return _allowDragging;
}

void CastMember::AllowDragging(bool on)
{
    _allowDragging = on;
}

bool CastMember::AllowKeystrokes()
{
    return _allowKeystrokes;
}

void CastMember::AllowKeystrokes(bool on)
{
    _allowKeystrokes = on;
}

bool CastMember::CheckInputOverride()
{
    return false;
}

bool CastMember::PreventInput()
{
    // A glide home sets _moving, so the member cannot be grabbed again until HandleMove has ended
    // the move.
    return !_visible || !AllowInput() || _moving || CheckInputOverride();
}

bool CastMember::Contains(int x, int y)
{
    if (ScaleIsFullSize()) {
        // The right and bottom edges are outside: x 10 with width 5 covers 10 to 14, and a zero
        // size contains nothing.
        return x >= _rect.x && x < _rect.x + _rect.w && y >= _rect.y && y < _rect.y + _rect.h;
    }
    int sx = GetScaledX();
    int sy = GetScaledY();
    return x >= sx && x < sx + GetScaledWidth() && y >= sy && y < sy + GetScaledHeight();
}

bool CastMember::OnPixel(int, int)
{
    return true;
}

void CastMember::UsePerPixelAccuracy(bool on)
{
    _perPixelAccuracy = on;
}

void CastMember::SetPrevPosition(int x, int y)
{
    _prevX = x;
    _prevY = y;
}

void CastMember::SetMouseDownAdjustment(int dx, int dy)
{
    _mouseDownAdjustX = dx;
    _mouseDownAdjustY = dy;
}

int CastMember::GetPrevX()
{
    return _prevX;
}

int CastMember::GetPrevY()
{
    return _prevY;
}

void CastMember::SetDragPriority(int p)
{
    if (!_cast) {
        return;
    }
    // Saved before the lift below, since MoveToPrev and HandleMove return the member to this
    // value.
    SetPrevPri(GetPriority());
    if (_highestPriorityOnDrag) {
        _priority = p;
        _cast->Remove(this, true);
        _cast->Add(this);
        Repaint();
    }
    _dragging = true;
}

void CastMember::CancelDragging()
{
    // The release code does the cleaning up: the member goes back without a click or a drop being
    // reported.
    MouseUp(CancelledX, 0, 1);
}

void CastMember::CancelTracking()
{
    MouseUp(CancelledX, 0, 1);
}

int CastMember::MoveToPrev()
{
    // The larger of the two axis distances, taken before any move: 20 across and 30 down gives 30
    // and jumps back, while 31 is left for the caller to deal with.
    int d = std::max(std::abs(_rect.x - _prevX), std::abs(_rect.y - _prevY));
    if (d <= JumpBackDistance) {
        Move(_prevX, _prevY, true);
        // Only a drag lifted the priority; a tracked press never changed it, so putting the
        // stored one back would undo an unrelated change (or lift a modeless dialog's -1 to 1).
        if (_highestPriorityOnDrag && _dragging) {
            int own = GetPrevPri();
            SetPriority(own);
            // The drag priority is no previous priority to return to when a later move ends.
            SetPrevPri(own);
        }
    }
    return d;
}

bool CastMember::Dragged(Receiver* receiver)
{
    SetReceiver(receiver);
    return false;
}

bool CastMember::Clicked(Receiver* receiver, int)
{
    SetReceiver(receiver);
    return false;
}

Receiver* CastMember::GetReceiver()
{
    return _receiver;
}

void CastMember::SetReceiver(Receiver* receiver)
{
    _receiver = receiver;
}

bool CastMember::KeyDown(SDLKey, SDLMod, unsigned short, bool)
{
    return false;
}

bool CastMember::KeyUp(SDLKey, SDLMod, unsigned short, bool)
{
    return false;
}

bool CastMember::MouseDown(int x, int y, int button)
{
    if (PreventInput() || !OnPixel(x, y)) {
        return false;
    }
    _mouseDownTicks = Ticks::Now();
    _mouseDownX = x;
    _mouseDownY = y;
    // Stored ahead of the adjustment, so MoveToPrev also undoes the shift made on the press.
    SetPrevPosition(_rect.x, _rect.y);
    Move(GetX() + _mouseDownAdjustX, GetY() + _mouseDownAdjustY, true);
    if (AllowDragging()) {
        // Where the pointer holds the member, measured after the shift. A press at x 110 on a
        // member at 102 gives 8, and a drag to 150 puts it at 142.
        _dragOffsetX = x - _rect.x;
        _dragOffsetY = y - _rect.y;
        SetDragPriority(PriorityDragged);
        if (_cast) {
            _cast->Dragging(this);
        }
        StartDragging();
    } else {
        _tracking = true;
        if (_cast) {
            _cast->Tracking(this);
        }
        // 1 means the pointer is on the member, 2 that it has left; MouseDrag reports only a
        // change between them.
        _trackInside = 1;
    }
    OnMouseDown(x, y, button);
    return true;
}

bool CastMember::MouseDrag(int x, int y)
{
    if (_dragging) {
        Move(x - _dragOffsetX, y - _dragOffsetY, true);
        OnMouseDrag(x, y);
        return true;
    }
    if (_cast && _cast->ModalDialogUp()) {
        return true;
    }
    if (_trackInside == 1 && !OnPixel(x, y)) {
        _trackInside = 2;
        OnMouseExit(x, y);
    } else if (_trackInside != 1 && OnPixel(x, y)) {
        _trackInside = 1;
        OnMouseEnter(x, y);
    }
    return true;
}

bool CastMember::MouseUp(int x, int y, int button)
{
    if (PreventInput()) {
        return false;
    }
    // A click or a drop may hand control to code that deletes this member.
    std::shared_ptr<bool> alive = _alive;
    Cast* cast = _cast;
    // A draggable member can be clicked as well: a short, quick press counts as a click before a
    // drop is considered.
    if (AllowClicks() && std::abs(x - _mouseDownX) <= ClickRadius && std::abs(y - _mouseDownY) <= ClickRadius &&
        Ticks::Now() - _mouseDownTicks <= ClickTicks) {
        MoveToPrev();
        if (_cast) {
            Clicked(_cast->DetermineReceiverOnClick(this), button);
            if (!*alive) {
                return true;
            }
        }
        OnMouseUp(x, y, button);
        if (!*alive) {
            return true;
        }
        _dragging = false;
        _tracking = false;
        if (_cast) {
            _cast->Dragging(nullptr);
        }
        _mouseDownTicks = 0;
        return true;
    }
    if (_tracking) {
        MoveToPrev();
        // A press held too long for the test above still clicks if the pointer ends on the member.
        if (x != CancelledX && _trackInside == 1 && _cast) {
            Clicked(_cast->DetermineReceiverOnClick(this), button);
            if (!*alive) {
                return true;
            }
        }
    } else if (AllowDragging() && _cast) {
        if (x != CancelledX && Dragged(_cast->DetermineReceiverOnDrag(this))) {
            if (!*alive) {
                return true;
            }
            if (!SendCue(_cueListener, CueDropped)) {
                return true;
            }
        } else {
            // Dragged may also return false after deleting the member, hence the second test.
            if (!*alive) {
                return true;
            }
            // Up to 30 pixels MoveToPrev has already put the member back; from farther off it
            // glides home.
            if (MoveToPrev() > JumpBackDistance) {
                MoveToAccelerate(_prevX, _prevY, 5000, false, 0.0f, 11, 5, 40.0f, 5000);
            }
        }
    }
    OnMouseUp(x, y, button);
    if (!*alive) {
        return true;
    }
    // The handlers may have put the member into another cast, whose drag and tracking are not this
    // one's to clear.
    if (_cast && _cast == cast) {
        _cast->Dragging(nullptr);
        _cast->Tracking(nullptr);
    }
    _dragging = false;
    _tracking = false;
    _mouseDownTicks = 0;
    return true;
}

bool CastMember::MouseMove(int x, int y, bool inside)
{
    if (inside && !OnPixel(x, y)) {
        return false;
    }
    OnMouseOver(x, y, inside);
    return true;
}
