#pragma once

#include "framework/geometry/Point.h"
#include "framework/runtime/TimerListener.h"
#include "framework/stage/CastMemberImage.h"

class Canvas;
class Cast;
class GameBoard;
class Image;

// The round's time on screen: a framed gauge whose tongue slides out of the frame by one pixel
// per unit of time left. It opens with a growl, fills, counts the round timer down, blinks its
// eye and ticks in the last twenty seconds, tells the board of the last minute and of the
// time-up, and closes. Its cue listener hears CueGaugeOpened, CueGaugeClosed and
// CueGaugeReached with the value as the extra.
//
// The three pictures stay the configuration's. Without a frame picture the gauge shows nothing
// but runs its steps and sends its cues all the same, so a round never waits on it.
class TimerGauge : public CastMemberImage, public TimerListener {
public:
    enum GaugeFrame {
        FrameOpen = 0,
        FrameHalfOpen = 1,
        FrameShut = 2,
    };
    enum GaugeStep {
        StepIdle = 0,
        StepOpenStart = 1,
        StepOpening = 2,
        StepCloseStart = 3,
        StepClosing = 4,
        StepAnimate = 5,
    };

    static constexpr int Priority = 75;
    static constexpr int FrameStepMs = 150;
    static constexpr int AnimateStepMs = 10;
    static constexpr int DefaultUnitsPerStep = 2;
    static constexpr unsigned int LastMinuteMs = 60000;
    // From here on the eye blinks in half-second phases and ticks once a second.
    static constexpr unsigned int WarningMs = 19999;
    static constexpr unsigned int EyePhaseMs = 500;

    // ticks: units of a full gauge; fewer than 1 counts as 1.
    TimerGauge(Cast* cast, Image* frame, Image* bar, Image* eye, Point pos, Point barOffset, Point eyePos, int ticks);
    ~TimerGauge() override;

    int GetClassMemberType() override;
    void Paint(Canvas* canvas) override;
    void DoState(int state) override;

    void TimerStarted(int id, unsigned int remaining) override;
    void TimerTicked(int id, unsigned int remaining, int ticks) override;
    void TimerExpired(int id) override;

    // A new level's pictures; the gauge is shut again.
    void SetImages(Image* frame, Image* bar, Image* eye);
    // None when the board is gone: the timer's reports then reach no board.
    void SetBoard(GameBoard* board);
    int Clamp(int value) const;
    int SetValue(int value);
    int GetValue() const { return _value; }
    void Decrement();
    // Moves the value to the target by step units every 10 ms (2 when step is not positive).
    void AnimateTo(int target, int step);
    void Open();
    void Close();

    int GetTicks() const { return _ticks; }
    int GetMsPerUnit() const { return _msPerUnit; }
    bool IsClosed() const { return _closed; }
    bool EyeShown() const { return _eyeShown; }
    // The frame the gauge stands at, whether or not a picture shows it.
    int GetGaugeFrame() const { return _frame; }

private:
    void TakePictures(Image* frame, Image* bar, Image* eye);
    void ShowGaugeFrame(int frame);
    // False when the listener deleted the gauge.
    bool SendGaugeCue(int code, int extra);
    // Draws the picture at (x, y), clipped to the gauge's rectangle within the canvas's clip.
    void PaintClipped(Canvas* canvas, Image* image, int x, int y);

    Image* _barImage = nullptr;
    Image* _eyeImage = nullptr;
    bool _eyeShown = false;
    int _value = 0;
    int _target = 0;
    int _ticks = 1;
    Point _barOffset;
    Point _eyePos;
    int _totalMs = 0;
    int _msPerUnit = 1;
    GameBoard* _board = nullptr;
    int _step = DefaultUnitsPerStep;
    bool _closed = true;
    bool _minuteTold = false;
    int _frameCounter = 0;
    int _frame = FrameShut;
};
