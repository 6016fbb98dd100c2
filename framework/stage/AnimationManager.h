#pragma once

#include <functional>
#include <vector>

#include <SDL.h>

#include "framework/Export.h"
#include "framework/geometry/Color.h"
#include "framework/geometry/Dimension.h"
#include "framework/runtime/Timer.h"
#include "framework/media/Canvas.h"
#include "framework/stage/DirtyGrid.h"

class Cast;
class CueListener;
class Event;
class GameTime;
class MouseMoveListener;
class StageHost;
class StageScript;

// The stage: the screen canvas, the current cast, the game clock, the running timers and the
// screen fade. The main loop calls DoIt once per pass; a frame ticks the timers and the script,
// ticks every member, repaints only the merged dirty rectangles and sends just those to the
// display (or flips, through a software back buffer, in double-buffered full screen).
class FRAMEWORK_API AnimationManager : public Canvas, public TimerDriver {
public:
    // host is not owned; null reads as a host with default settings.
    AnimationManager(StageHost* host, SDL_Surface* screen, bool fullScreen);
    ~AnimationManager() override;

    Cast* GetCast() { return _cast; }
    // Becomes current at the start of the next frame.
    void SetCast(Cast* cast);
    // The cast waiting for the next frame; null when none is.
    Cast* GetPendingCast() { return _pendingCast; }
    StageScript* GetScript() { return _script; }
    void SetScript(StageScript* script) { _script = script; }
    Dimension* GetDimension() { return _dimension; }
    bool DefaultDialogDragging() const { return _defaultDialogDragging; }
    void DefaultDialogDragging(bool on) { _defaultDialogDragging = on; }
    GameTime* GetGameTime() { return _gameTime; }
    StageHost* GetHost() { return _host; }

    // The back buffer in double-buffered full screen, else the manager itself.
    Canvas* GetPaintCanvas();
    // Refused while a whole-screen repaint is queued; else the paint canvas's rules.
    bool AddDirtyRect(Rectangle* r) override;
    using Canvas::AddDirtyRect;
    void ClearDirtyRects() override;
    // The whole screen in this frame, and in full screen the next two as well.
    void RepaintAll(bool unused);
    bool RepaintAllQueued() const { return _repaintAllQueued; }
    int GetRepaintCountdown() const { return _repaintCountdown; }

    // One frame.
    void DoIt();
    void ProcessDirtyRects(bool backBuffer);

    // Mouse input is queued (while master input is on) and replayed into the cast next frame.
    bool MouseDown(int x, int y, int button);
    bool MouseUp(int x, int y, int button);
    bool MouseMove(int x, int y);
    bool MouseDrag(int x, int y);
    void ProcessMouseEvents();
    int GetLastMouseX() const { return _lastMouseX; }
    int GetLastMouseY() const { return _lastMouseY; }
    void SetMouseMoveListener(MouseMoveListener* listener) { _mouseMoveListener = listener; }
    size_t QueuedEvents() const { return _events.size(); }
    const std::vector<Event*>& GetQueuedEvents() const { return _events; }

    // Keys go at once to the cast (while master input is on) and then to the script.
    bool KeyDown(SDLKey key, SDLMod mod, unsigned short unicode);
    bool KeyUp(SDLKey key, SDLMod mod, unsigned short unicode);
    // The character folded to 7 bits: 127 for anything wider.
    static unsigned short TranslateKey(SDLKey key, SDLMod mod, unsigned short unicode);
    // A blank, an underscore, a letter, or a digit typed without shift alone.
    static bool AlphaNumeric(SDLKey key, SDLMod mod, unsigned short unicode);

    // The screen fades toward full brightness, black or a level, then cues the listener. A fade
    // of no time ends at the frame's next fade step, in the frame that started it from the script.
    void FadeIn(unsigned int ms, CueListener* listener);
    void FadeOut(unsigned int ms, CueListener* listener);
    void FadeTo(int target, unsigned int ms, CueListener* listener);
    bool FadingIn() const { return _fadingIn; }
    bool FadingOut() const { return _fadingOut; }
    void DoFades();

    Canvas* CreateFadeCanvas(int alpha);
    // The fade canvas exists only while a cast lays it over the screen: a full screen of pixels
    // is not held through the whole run for the few seconds of fades and dimming. Its colour and
    // strength are kept here, so a canvas made again looks like the one that was freed.
    Canvas* GetFadeCanvas() { return _fadeCanvas; }
    Canvas* AcquireFadeCanvas();
    void ReleaseFadeCanvas();
    void SetFadeCanvasAlpha(Uint8 alpha);
    void SetFadeCanvasColor(Color color);
    int GetMasterAlpha() const { return _masterAlpha; }
    void SetMasterAlpha(int alpha);
    void SetFadePriority(int priority);
    void SetFadeColor(Color color);
    // The screen fade runs from full brightness to black or back.
    bool FullFadeRunning() const;

    // Asked for at any time, applied at the end of the frame.
    void SetScreenMode(bool fullScreen);
    void ResetScreenMode();
    void SetScreenModeNow();
    bool AboutToSetNewScreenMode() const { return _modeChangePending; }
    bool IsFullScreen() const { return _fullScreen; }
    bool IsDoubleBuffered() const { return _doubleBuffer; }
    void SetMasterInput(bool on) { _masterInput = on; }
    bool MasterInput() const { return _masterInput; }
    void SetVideoMemThreshold(Uint32 kilobytes) { _videoMemThreshold = kilobytes; }

    // What a frame does to give the processor back after sending its rectangles; on the real
    // clock, the wait of PlanFrameWait, unless replaced (tests and benchmarks step frames
    // without sleeping).
    void SetFrameYield(std::function<void()> yield) { _yield = std::move(yield); }

    // A frame whose dirty rectangles, merged, cover at least this share of the screen paints
    // the whole screen once instead: past that point the one large paint costs less than the
    // many clipped ones (bench_stage's dirty-share rows show where it lies).
    static constexpr double DefaultWholeScreenShare = 0.45;
    void SetWholeScreenShare(double share) { _wholeScreenShare = share; }
    double GetWholeScreenShare() const { return _wholeScreenShare; }

    // Frames paint at most once per display refresh (about 60 a second): motion runs on the
    // game clock, so more frames would change nothing but cost.
    static constexpr unsigned int DisplayRefreshMs = 17;
    // The longest a quiet frame waits for input on the real clock before the next frame runs:
    // a change nothing announces (a script polling the clock) shows at most a refresh later.
    static constexpr unsigned int IdleWaitCapMs = DisplayRefreshMs;
    struct FrameWait {
        unsigned int ms = 0;
        // Input ends the wait early; else it is slept out.
        bool untilInput = false;
        bool operator==(const FrameWait&) const = default;
    };
    // What the loop does after a frame that has run for frameMs: a quiet frame waits for input
    // until the next due (-1 for none), at least 1 ms and never past the cap; a painting frame
    // sleeps out the rest of its refresh, input or not (what comes meanwhile is taken by the
    // next frame).
    static FrameWait PlanFrameWait(bool quiet, int nextDueMs, unsigned int frameMs);
    // The last frame took no input, ran no fade, switched no cast, repainted nothing but the
    // cursor where it stood before, in the frame it showed before.
    bool LastFrameQuiet() const { return _quiet; }
    // Milliseconds until a running timer, the cursor's next frame or the pointer's hover is
    // due; -1 when nothing is.
    int NextDueMs();

protected:
    // Whether the screen SDL gave back flips hardware pages; only then is a full screen painted
    // through the back buffer.
    virtual bool ScreenIsDoubleBuffered(const SDL_Surface* screen) const;

private:
    // Sends the paint canvas's rectangles to the display, or only forgets them when painting
    // them changed no pixel.
    void Present(bool backBuffer, bool unchanged);
    // Joins overlapping rectangles of the paint list until no two overlap; the survivors keep
    // their order. The same list as restarting a pairwise scan after every merge, but each
    // rectangle meets only those near it.
    void MergeDirtyRects(std::vector<Rectangle*>& list);
    void StartFade(int target, unsigned int ms, CueListener* listener, int sameCue);
    void DiscardEvents();
    // Nothing to paint beyond the cursor's spot, and the cursor where and as it was.
    bool OnlyStillCursor(const std::vector<Rectangle*>& list);
    // Returns when an event is queued or ms have passed, whichever comes first: asleep on the
    // display connection where there is one, else looking every millisecond.
    void WaitForInput(unsigned int ms);
    // After the frame's rectangles went to the display.
    void WaitAfterFrame();

    Canvas* _backBuffer = nullptr;
    Canvas* _fadeCanvas = nullptr;
    int _fadeCanvasUsers = 0;
    Uint8 _fadeCanvasAlpha = 0;
    Color _fadeCanvasColor{0, 0, 0, 255};
    bool _fadeCanvasColorSet = false;
    bool _fullScreen;
    bool _doubleBuffer = true;
    Cast* _cast = nullptr;
    Cast* _pendingCast = nullptr;
    StageScript* _script = nullptr;
    std::vector<Event*> _events;
    Dimension* _dimension = nullptr;
    bool _defaultDialogDragging = true;
    MouseMoveListener* _mouseMoveListener = nullptr;
    bool _repaintAllQueued = false;
    int _repaintCountdown = 0;
    bool _masterInput = true;
    int _lastMouseX = 0;
    int _lastMouseY = 0;
    Uint32 _lastEventTicks = 0;
    bool _hovering = false;
    bool _fadingIn = false;
    bool _fadingOut = false;
    Uint32 _fadeDuration = 0;
    Uint32 _fadeStartTime = 0;
    CueListener* _fadeListener = nullptr;
    bool _wantFullScreen = false;
    bool _modeChangePending = false;
    bool _resetScreenMode = false;
    int _masterAlpha = 255;
    int _fadeTarget = 0;
    int _fadeFrom = 0;
    int _forceSixteen = 0;
    GameTime* _gameTime = nullptr;
    StageHost* _host;
    Uint32 _videoMemThreshold = 4000;
    std::function<void()> _yield;
    DirtyGrid _mergeGrid;
    double _wholeScreenShare = DefaultWholeScreenShare;
    // Counts fade starts, so a fade started from the cue of an ending one is not cleared by it.
    unsigned int _fadeGeneration = 0;
    bool _quiet = false;
    // The last ProcessDirtyRects took an area of a member on the screen.
    bool _membersDirty = false;
    // The rectangles the cast's list held at the end of the last frame.
    size_t _castRectsCarried = 0;
    Uint32 _frameStartTicks = 0;
    Rectangle _lastCursorRect;
    int _lastCursorFrame = -1;
    Uint32 _cursorFrameTicks = 0;
    int _cursorLoopMs = -1;
};
