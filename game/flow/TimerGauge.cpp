/*
 * Runs a gauge as a small state machine whose value is a number of units between 0 and _ticks.
 * Open, Close and AnimateTo pick a step, DoState carries it on in timed stages, and a cue tells
 * the listener when the move is done. The round timer drives the same value: TimerStarted works
 * out how many milliseconds a unit lasts, TimerTicked turns the remaining time into units, and
 * TimerExpired closes the gauge and reports to the board. TimerStarted therefore has to come
 * before the ticks of its round. Paint builds the picture from _value, _closed and _eyeShown.
 */
#include "game/flow/TimerGauge.h"

#include <algorithm>
#include <climits>

#include "framework/geometry/Rectangle.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"
#include "framework/media/Sound.h"
#include "framework/stage/StageListeners.h"
#include "game/board/GameBoard.h"
#include "game/board/GameMemberType.h"

namespace {

bool HasPicture(Image* image)
{
    return image && image->GetCanvas() && image->GetCanvas()->GetSurface();
}

// Caps the value first, because a number above INT_MAX would not fit and could come out negative.
int ToInt(unsigned int value)
{
    return static_cast<int>(std::min<unsigned int>(value, INT_MAX));
}

} // namespace

// The base starts without an image; TakePictures hands it the frame. The value starts at 0 and
// _closed at true, so no tongue is painted before the gauge is opened.
TimerGauge::TimerGauge(Cast* cast, Image* frame, Image* bar, Image* eye, Point pos, Point barOffset, Point eyePos,
                       int ticks)
    : CastMemberImage(cast, nullptr, pos.x, pos.y, Priority), _barOffset(barOffset), _eyePos(eyePos)
{
    SetName("Timer");
    if (ticks < 1) {
        // Every unit is a share of the round's time: a gauge needs at least one.
        DebugVar(-1, "WARNING: The timer gauge has %d ticks; 1 is used", ticks);
        ticks = 1;
    }
    _ticks = ticks;
    AllowDragging(false);
    AllowInput(false);
    TakePictures(frame, bar, eye);
    Show();
}

TimerGauge::~TimerGauge() = default;

int TimerGauge::GetClassMemberType()
{
    return GameMemberTypeTimerGauge;
}

void TimerGauge::SetImages(Image* frame, Image* bar, Image* eye)
{
    TakePictures(frame, bar, eye);
}

void TimerGauge::TakePictures(Image* frame, Image* bar, Image* eye)
{
    CastMemberImage::SetImage(frame);
    SetName("Timer");
    _barImage = bar;
    _eyeImage = eye;
    for (Image* picture : {bar, eye}) {
        if (picture) {
            picture->UseTransparency(true, false);
        }
    }
    if (!frame) {
        DebugVar(-1, "WARNING: The timer gauge has no frame picture; it shows nothing");
    }
    if (!HasPicture(bar)) {
        DebugVar(-1, "WARNING: The timer gauge has no tongue picture");
    }
    if (!HasPicture(eye)) {
        DebugVar(-1, "WARNING: The timer gauge has no eye picture");
    }
    ShowGaugeFrame(FrameShut);
    UseTransparency(true);
}

void TimerGauge::SetBoard(GameBoard* board)
{
    _board = board;
}

int TimerGauge::Clamp(int value) const
{
    return std::clamp(value, 0, _ticks);
}

// Returns the value kept, which may differ from the one asked for: with 150 ticks, 200 gives 150
// and -3 gives 0.
int TimerGauge::SetValue(int value)
{
    // The round timer sets the value at every tick; the tongue moves only every few.
    const int clamped = Clamp(value);
    if (clamped != _value) {
        _value = clamped;
        Repaint();
    }
    return _value;
}

void TimerGauge::Decrement()
{
    SetValue(_value - 1);
}

// If the value is already at the target, the cue goes out before this returns, so a caller must be
// ready for it before calling.
void TimerGauge::AnimateTo(int target, int step)
{
    // A step that is not positive would never arrive.
    _step = step > 0 ? step : DefaultUnitsPerStep;
    target = Clamp(target);
    if (target == _value) {
        SendGaugeCue(CueGaugeReached, target);
        return;
    }
    _target = target;
    ChangeState(StepAnimate);
}

void TimerGauge::Open()
{
    _eyeShown = false;
    if (_frame != FrameOpen) {
        ChangeState(StepOpenStart);
        return;
    }
    SendGaugeCue(CueGaugeOpened, _value);
}

void TimerGauge::Close()
{
    _eyeShown = false;
    if (_frame != FrameShut) {
        ChangeState(StepCloseStart);
        return;
    }
    SendGaugeCue(CueGaugeClosed, _value);
}

// With a strip of two frames, FrameShut (2) shows picture 1, the same as FrameHalfOpen, while
// _frame still holds 2, which Open and Close go by.
void TimerGauge::ShowGaugeFrame(int frame)
{
    _frame = std::clamp(frame, static_cast<int>(FrameOpen), static_cast<int>(FrameShut));
    // A strip shorter than the gauge's three frames shows its last one for the rest.
    const int frames = GetNumFrames();
    if (frames > 0) {
        SetFrame(std::min(_frame, frames - 1), 0);
    } else {
        Repaint();
    }
}

bool TimerGauge::SendGaugeCue(int code, int extra)
{
    if (!_cueListener) {
        return true;
    }
    // The flag is held in a shared pointer of its own, so it can still be read after the listener
    // has deleted the gauge.
    std::shared_ptr<bool> alive = AliveFlag();
    _cueListener->Cue(this, code, extra);
    return *alive;
}

void TimerGauge::DoState(int state)
{
    switch (state) {
    case StepOpenStart:
        _frameCounter = FrameShut;
        _closed = false;
        ShowGaugeFrame(FrameShut);
        Sound::Play("AU_GROWL", 0);
        ChangeState(StepOpening, FrameStepMs);
        break;
    case StepOpening:
        --_frameCounter;
        ShowGaugeFrame(_frameCounter);
        // The counter runs 2, 1, 0 with 150 ms between frames, so opening takes about 300 ms.
        if (_frameCounter > FrameOpen) {
            SameState(FrameStepMs);
        } else {
            // Idle is set before the cue goes out: a step the listener starts from the cue is not
            // overwritten, and no member is touched afterwards if it deletes the gauge.
            ChangeState(StepIdle);
            SendGaugeCue(CueGaugeOpened, _value);
        }
        break;
    case StepCloseStart:
        _frameCounter = FrameOpen;
        ShowGaugeFrame(FrameOpen);
        ChangeState(StepClosing, FrameStepMs);
        break;
    case StepClosing:
        ++_frameCounter;
        ShowGaugeFrame(_frameCounter);
        if (_frameCounter < FrameShut) {
            SameState(FrameStepMs);
        } else {
            ChangeState(StepIdle);
            // Set only with the last frame, so the tongue stays visible while the gauge closes,
            // and before the cue, so the listener finds IsClosed() true.
            _closed = true;
            SendGaugeCue(CueGaugeClosed, _value);
        }
        break;
    case StepAnimate:
        // Each step starts from the current value and stops at the target without overshooting:
        // from 0 to 5 by 2 it goes 2, 4, 5.
        if (_value < _target) {
            SetValue(std::min(_value + _step, _target));
        } else if (_value > _target) {
            SetValue(std::max(_value - _step, _target));
        }
        if (_value != _target) {
            SameState(AnimateStepMs);
        } else {
            ChangeState(StepIdle);
            SendGaugeCue(CueGaugeReached, _value);
        }
        break;
    default:
        break;
    }
}

void TimerGauge::PaintClipped(Canvas* canvas, Image* image, int x, int y)
{
    if (!HasPicture(image)) {
        return;
    }
    const Rectangle kept = canvas->GetClipRect();
    canvas->SetClipRect(kept - Rectangle(GetX(), GetY(), GetW(), GetH()));
    image->Blit(canvas, x, y);
    // Without putting the old clip back, whatever is drawn next would be cut to the gauge's
    // rectangle.
    canvas->SetClipRect(kept);
}

void TimerGauge::Paint(Canvas* canvas)
{
    if (!canvas) {
        return;
    }
    // The tongue slides out from behind the frame's left edge: each unit less moves it a
    // pixel further left, where the clip hides it.
    if (!_closed) {
        // With 150 ticks and a value of 30 the tongue stands 120 pixels left of its full place. It
        // is painted before the frame so that the frame covers it.
        PaintClipped(canvas, _barImage, GetX() + _barOffset.x + _value - _ticks, GetY() + _barOffset.y);
    }
    if (HasPicture(_image)) {
        CastMemberImage::Paint(canvas);
    }
    if (_eyeShown) {
        // The eye's position is used as it is on the canvas, whereas the tongue's offset counts
        // from the gauge's corner.
        PaintClipped(canvas, _eyeImage, _eyePos.x, _eyePos.y);
    }
}

void TimerGauge::TimerStarted(int, unsigned int remaining)
{
    _totalMs = ToInt(remaining);
    // Whole milliseconds: 180000 ms over 150 ticks give 1200 ms a unit.
    _msPerUnit = _totalMs / _ticks;
    if (_msPerUnit < 1) {
        // A round shorter than the gauge has units: each unit then stands for a millisecond.
        DebugVar(-1, "WARNING: A round of %d ms gives the timer gauge's %d units less than 1 ms each; 1 is used",
                 _totalMs, _ticks);
        _msPerUnit = 1;
    }
    _minuteTold = false;
}

void TimerGauge::TimerTicked(int, unsigned int remaining, int)
{
    // Rounds down: at 1200 ms a unit, 90500 ms left show 75. Where the unit itself was rounded
    // down, SetValue's clamp takes the excess: 1000 ms over 300 ticks make 3 ms a unit, so 333
    // units become 300.
    SetValue(ToInt(remaining / static_cast<unsigned int>(std::max(_msPerUnit, 1))));
    if (remaining <= LastMinuteMs && !_minuteTold) {
        _minuteTold = true;
        if (_board) {
            _board->TimerTick();
        }
    }
    if (remaining > WarningMs) {
        _eyeShown = false;
        return;
    }
    // Odd phases show the eye: 19999 / 500 = 39 shows it, 19499 / 500 = 38 hides it, and the last
    // half second (0) leaves it hidden.
    const bool shown = (remaining / EyePhaseMs) % 2 == 1;
    if (shown == _eyeShown) {
        return;
    }
    _eyeShown = shown;
    if (shown) {
        Sound::Play("AU_TOCK", 0);
    }
    Repaint();
}

void TimerGauge::TimerExpired(int id)
{
    // Taken before Close, because a gauge that is already shut sends its cue from inside Close,
    // and a listener that deletes the gauge there would leave _board unreadable.
    std::shared_ptr<bool> alive = AliveFlag();
    Close();
    if (*alive && _board) {
        _board->TimesUp(id);
    }
}
