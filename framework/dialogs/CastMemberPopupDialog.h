#pragma once

#include "framework/Export.h"
#include "framework/dialogs/CastMemberDialogImage.h"

// An image dialog that springs open: it shows up small, grows past its full size, may hold
// there a moment, and settles at full size.
class FRAMEWORK_API CastMemberPopupDialog : public CastMemberDialogImage {
public:
    CastMemberPopupDialog(Cast* cast, int id, DialogListener* listener);
    ~CastMemberPopupDialog() override;

    // Times below 1 ms become 1 ms; a pause above 1000 ms becomes 1000 ms, one of 1 ms or less
    // is no pause.
    void InitScaleToOnShow(float start, float overshoot, int firstTime, int pause, int secondTime);

    using CastMemberDialogImage::Show;
    void Show(int buttons, int timeoutMs, int x, int y, bool popup) override;
    void Animate(unsigned int now) override;
    void Cue(CastMember* member, int code, int extra) override;

    float GetStartScale() const { return _startScale; }
    float GetOvershootScale() const { return _overshootScale; }
    int GetFirstTime() const { return _firstTime; }
    int GetPause() const { return _pause; }
    int GetSecondTime() const { return _secondTime; }

private:
    bool _startPending = false;
    float _startScale = 0.1f;
    float _overshootScale = 1.1f;
    int _firstTime = 200;
    int _pause = 0;
    int _secondTime = 150;
};
