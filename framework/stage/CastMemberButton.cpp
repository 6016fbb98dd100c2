#include "framework/stage/CastMemberButton.h"

#include <algorithm>

#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "framework/stage/StageListeners.h"

CastMemberButton::CastMemberButton(Cast* cast, Image* image, int id, int x, int y, int priority)
    : CastMemberImage(cast, image, x, y, priority)
{
    Init();
    SetID(id);
}

CastMemberButton::CastMemberButton(Cast* cast, int id, int x, int y, int priority, ImageResource* frameGrid)
    : CastMemberImage(cast, x, y, priority, frameGrid, 0, 0)
{
    Init();
    SetID(id);
    _frameGrid = frameGrid;
}

CastMemberButton::~CastMemberButton()
{
    if (!_frameGrid) {
        return;
    }
    if (_image && _image->GetResource() == _frameGrid && !_image->IsCastMemberCopy()) {
        // The view made on the grid deletes it along with itself.
        _frameGrid->AllowImageDelete(true);
        return;
    }
    // A later SetImage replaced that view; the grid is still the button's to delete, after the
    // view that may be showing one of its frames.
    DeleteImage();
    delete _frameGrid;
    _frameGrid = nullptr;
}

void CastMemberButton::Init()
{
    SetName("CastMemberButton");
    AllowInput(true);
    AllowClicks(true);
    _blinkOnRate = 100;
    _listener = nullptr;
    _enabled = true;
    int frames = GetNumFrames();
    if (frames < 4) {
        DebugVar(-1, "WARNING: %s has %d of its 4 state frames", GetFullName().c_str(), frames);
    }
}

int CastMemberButton::GetClassMemberType()
{
    return MemberTypeButton;
}

void CastMemberButton::ShowFrame(int frame)
{
    SetFrame(frame, 0);
}

bool CastMemberButton::GetEnabled()
{
    return _enabled;
}

void CastMemberButton::SetEnabled(bool enabled)
{
    _enabled = enabled;
    ShowFrame(enabled ? ButtonFrameNormal : ButtonFrameDisabled);
}

void CastMemberButton::SetButtonListener(ButtonListener* listener)
{
    _listener = listener;
}

bool CastMemberButton::Clicked(Receiver*, int button)
{
    if (_enabled && _listener) {
        _listener->ButtonClicked(_id, button);
    }
    return false;
}

void CastMemberButton::OnMouseDown(int, int, int)
{
    if (_enabled) {
        ShowFrame(ButtonFramePressed);
    }
}

void CastMemberButton::OnMouseUp(int, int, int)
{
    if (_enabled) {
        ShowFrame(ButtonFrameNormal);
    }
}

void CastMemberButton::OnMouseEnter(int, int)
{
    if (_enabled) {
        ShowFrame(ButtonFramePressed);
    }
}

void CastMemberButton::OnMouseExit(int, int)
{
    if (_enabled) {
        ShowFrame(ButtonFrameNormal);
    }
}

void CastMemberButton::OnMouseOver(int, int, bool over)
{
    // While a press is held the pressed and normal frames follow the pointer instead.
    if (_enabled && !_tracking && !_dragging) {
        ShowFrame(over ? ButtonFrameHover : ButtonFrameNormal);
    }
}

void CastMemberButton::Blink(int times, int interval)
{
    _blinkOnRate = interval;
    Blink(times);
}

void CastMemberButton::Blink(int times)
{
    _blinkTimes = times;
    ChangeBlinkState(BlinkStart);
}

void CastMemberButton::Blink()
{
    Blink(1);
}

bool CastMemberButton::BlinkRunning() const
{
    return _blinkDelay > 0 && _blinkState != BlinkIdle;
}

void CastMemberButton::StopBlinking()
{
    bool running = BlinkRunning();
    CastMember::StopBlinking();
    // Left to its next step, a stopped blink could light the button once more.
    if (running) {
        ChangeBlinkState(BlinkIdle, 0);
        ShowFrame(ButtonFrameNormal);
    }
}

void CastMemberButton::DoBlinkState(int state)
{
    // A phase lasts at least a millisecond: a delay of 0 would leave the blink pending for ever.
    int phase = std::max(1, _blinkOnRate);
    switch (state) {
    case BlinkStart:
        _blinkCount = 0;
        ChangeBlinkState(BlinkHidden);
        break;
    case BlinkHidden:
        ShowFrame(ButtonFramePressed);
        ChangeBlinkState(BlinkShown, phase);
        break;
    case BlinkShown:
        ShowFrame(ButtonFrameNormal);
        ++_blinkCount;
        // At or past the count, since a stop or a count below 1 leaves it behind the phases.
        if (_blinkTimes != -1 && _blinkCount >= _blinkTimes) {
            ChangeBlinkState(BlinkIdle);
        } else {
            ChangeBlinkState(BlinkHidden, phase);
        }
        break;
    default:
        break;
    }
}
