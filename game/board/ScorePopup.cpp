/*
 * Shows a short text that rises in two equal moves, fades during the second and then destroys
 * itself. The constructor schedules the first half after a short delay, DoState starts it, and
 * MoveEnded leads to the second half and the exit. It must be created with new, since
 * RemovedFromCast deletes it.
 */
#include "game/board/ScorePopup.h"

#include "game/board/GameMemberType.h"
#include "game/board/OrvanConfigFile.h"

namespace {

enum PopupState {
    StateWaiting = 0,
    StateFirstHalf = 1,
    StateSecondHalf = 2,
};

const Color ShadowColour(0, 0, 0, 255);

// A negative time or distance from the configuration would never end or sink; both count as 0.
int NotNegative(const char* what, int value)
{
    if (value >= 0) {
        return value;
    }
    Debug("ScorePopup").DebugVar(-1, "WARNING: popuppoints %s %d is negative; 0 is used", what, value);
    return 0;
}

} // namespace

ScorePopup::ScorePopup(OrvanConfigFile* config, Cast* cast, const std::string& text, Font* font, Color color, int x,
                       int y)
    : CastMemberText(cast, text, font, color, color, ShadowColour, config ? config->_popupWidth : 0, x, y,
                     BoardPriority::ScorePopup)
{
    SetName("Score Popup");
    if (config) {
        _time = NotNegative("time", config->_popupTime);
        _distance = NotNegative("distance", config->_popupDistance);
    }
    SetExtraShadow(true);
    AllowDragging(false);
    AllowInput(false);
    Justify(config ? config->_popupJustify : JustifyLeft);
    Move(x, y, true);
    const Point shadow = config ? config->_popupShadow : Point(0, 0);
    SetDropShadow(shadow.x, shadow.y, ShadowColour, ShadowAlpha);
    Show();
    ChangeState(StateFirstHalf, StartDelayMs);
}

int ScorePopup::GetClassMemberType()
{
    return GameMemberTypeScorePopup;
}

// Smaller y is higher on the screen. Each half uses integer division, so a distance of 15 rises 7
// + 7 = 14.
void ScorePopup::RiseHalfway()
{
    MoveTo(GetX(), GetY() - _distance / 2, static_cast<unsigned int>(_time / 2), false, 10.0f);
}

void ScorePopup::DoState(int state)
{
    if (state == StateFirstHalf) {
        RiseHalfway();
    }
}

void ScorePopup::MoveEnded()
{
    CastMember::MoveEnded();
    if (GetState() == StateFirstHalf) {
        SetState(StateSecondHalf);
        RiseHalfway();
        FadeOut(0, static_cast<unsigned int>(_time / 2), nullptr);
        return;
    }
    // Leaving the cast ends in the deletion of this object, so nothing may touch a member after
    // this call.
    SetCast(nullptr);
}

void ScorePopup::RemovedFromCast()
{
    delete this;
}
