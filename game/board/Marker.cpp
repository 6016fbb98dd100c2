/*
 * Shows an animated frame over a cell of the board. AttachTo places the marker and starts the
 * blink, which DoState then keeps going by scheduling its own next frame. Going back to idle ends
 * that chain.
 */
#include "game/board/Marker.h"

#include "game/board/GameMemberType.h"
#include "game/board/OrvanSpace.h"

namespace {

enum MarkerState {
    StateIdle = 0,
    StateBlinkStart = 1,
    StateBlinkFrame = 2,
};

} // namespace

Marker::Marker(Cast* cast, Image* image) : CastMemberImage(cast, image, OffScreen, OffScreen, BoardPriority::Marker)
{
    SetName("Marker");
    AllowDragging(false);
    AllowInput(false);
    UseTransparency(true);
    Move(OffScreen, OffScreen, true);
}

int Marker::GetClassMemberType()
{
    return GameMemberTypeMarker;
}

void Marker::AttachTo(OrvanSpace* space)
{
    _attached = space;
    if (!space) {
        return;
    }
    Move(space->GetX(), space->GetY(), true);
    Show();
    StartBlink();
}

void Marker::StartBlink()
{
    ChangeState(StateBlinkStart);
}

void Marker::HideOffScreen()
{
    ChangeState(StateIdle);
    // The marker is moved, not hidden, so IsPlaced has to test the coordinates as well as
    // visibility.
    Move(OffScreen, OffScreen, true);
}

bool Marker::IsPlaced()
{
    return IsVisible() && GetX() >= 0 && GetY() >= 0;
}

void Marker::DoState(int state)
{
    int& frame = _scriptCounter;
    switch (state) {
    case StateBlinkStart:
        frame = 0;
        ChangeState(StateBlinkFrame);
        break;
    case StateBlinkFrame:
        SetFrame(frame, 0);
        // Frame 3 wraps to (3 + 1) % 4 = 0, so a full cycle takes 400 ms.
        frame = (frame + 1) % BlinkFrames;
        ChangeState(StateBlinkFrame, BlinkFrameMs);
        break;
    default:
        break;
    }
}
