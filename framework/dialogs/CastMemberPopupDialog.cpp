/*
 * Makes a dialog spring open in stages that are handed from one method to the next. Show sets the
 * small start scale and leaves a pending flag, the next Animate begins the growth, and Cue reacts
 * to its end by settling at full size, directly or after a pause. With the default values it grows
 * from 0.1 to 1.1 in 200 ms and settles in another 150 ms.
 */
#include "framework/dialogs/CastMemberPopupDialog.h"

#include <algorithm>

CastMemberPopupDialog::CastMemberPopupDialog(Cast* cast, int id, DialogListener* listener)
    : CastMemberDialogImage(cast, id, nullptr, listener)
{
    SetName("CastMemberPopupDialog");
    InitFade(200, 200, 255);
    SetDropShadow(7, 7, Color(0, 0, 0, 255), 64);
    CastMember::AllowDragging(true);
}

CastMemberPopupDialog::~CastMemberPopupDialog() = default;

void CastMemberPopupDialog::InitScaleToOnShow(float start, float overshoot, int firstTime, int pause,
                                              int secondTime)
{
    _startScale = start;
    _overshootScale = overshoot;
    _firstTime = std::max(1, firstTime);
    // Only the upper end is limited here; Cue treats anything up to 1 as no pause.
    _pause = std::min(1000, pause);
    _secondTime = std::max(1, secondTime);
}

void CastMemberPopupDialog::Show(int buttons, int timeoutMs, int x, int y, bool popup)
{
    // A dialog already up, or one the cast refused, keeps its size.
    bool wasShown = IsShown();
    CastMemberDialogImage::Show(buttons, timeoutMs, x, y, popup, 200);
    if (wasShown || !IsShown()) {
        return;
    }
    SetScale(_startScale);
    _startPending = true;
}

// The grow starts on the first frame after Show, so that it runs on the frame's clock.
void CastMemberPopupDialog::Animate(unsigned int now)
{
    auto alive = AliveFlag();
    CastMemberDialog::Animate(now);
    if (!*alive || !_startPending) {
        return;
    }
    // Cleared before the scaling begins, so one Show starts one growth.
    _startPending = false;
    // Passing this as the listener brings the end of the growth back to Cue.
    ScaleTo(_overshootScale, _firstTime, this);
}

void CastMemberPopupDialog::Cue(CastMember* member, int code, int extra)
{
    // The test also ends the sequence: once the dialog has settled at full size, further cues
    // start no new scaling and simply go to the base class.
    if (!ScaleIsFullSize()) {
        if (code == CueScaleEnded) {
            if (_pause > 1) {
                SetTimeCue(_pause);
                SetCueListener(this);
            } else {
                ScaleTo(1.0f, _secondTime, nullptr);
            }
        } else if (code == CueTime) {
            ScaleTo(1.0f, _secondTime, this);
        }
    }
    CastMemberDialog::Cue(member, code, extra);
}
