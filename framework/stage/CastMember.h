#pragma once

#include <memory>

#include <SDL.h>

#include "framework/Export.h"
#include "framework/geometry/Color.h"
#include "framework/geometry/Point.h"
#include "framework/geometry/Rectangle.h"
#include "framework/runtime/Debug.h"

class AnimationManager;
class Canvas;
class Cast;
class CueListener;
class Receiver;

// The answer of GetClassMemberType; the game's own members answer 100 and above.
enum CastMemberType {
    MemberTypeCastMember = 0,
    MemberTypeImage = 1,
    MemberTypeButton = 2,
    MemberTypeText = 3,
    MemberTypeProgress = 4,
    MemberTypeCursor = 5,
    MemberTypeDialog = 6,
    MemberTypeDialogImage = 7,
    MemberTypeMessageBox = 8,
};

// Drawing and hit order: a smaller number is painted later (in front) and hit first.
enum CastPriority {
    PriorityCursor = -99,
    PriorityModelessDialog = -1,
    PriorityDragged = 0,
    PriorityLowestOrdinary = 1,
};

enum BlinkState {
    BlinkIdle = 0,
    BlinkStart = 1,
    BlinkHidden = 2,
    BlinkShown = 3,
};

enum MoveMode {
    MoveModeNone = 0,
    MoveModeTo = 1,
    MoveModeAccelerated = 2,
};

// One element of the stage. A member belongs to at most one cast, which owns it, keeps it in
// priority order, ticks it once per frame with the game time and paints it when it is dirty.
// Members are made with new and deleted through the virtual destructor; a member deleted while
// in a cast leaves it at once and its area is repainted.
class FRAMEWORK_API CastMember : public Debug {
public:
    CastMember();
    CastMember(Cast* cast, int x, int y, int priority);
    ~CastMember() override;

    CastMember(const CastMember&) = delete;
    CastMember& operator=(const CastMember&) = delete;

    virtual int GetClassMemberType();
    virtual void SetID(int id);
    virtual int GetID();
    virtual Cast* GetCast();
    // Leaves the old cast (a re-sort removal when going to another cast, an ordinary removal
    // when going to none) and joins the new one, shown.
    virtual void SetCast(Cast* cast);

    // Lifts the member to p while it is dragged (when it rises on drags) and marks it dragged.
    virtual void SetDragPriority(int p);
    // End a press in progress with a cancelled release: no click, no drop.
    virtual void CancelDragging();
    virtual void CancelTracking();
    // Hidden, not taking input, moving, or vetoed by CheckInputOverride.
    virtual bool PreventInput();
    // The mouse protocol the cast drives; each answers whether the member took the event.
    virtual bool MouseDown(int x, int y, int button);
    virtual bool MouseUp(int x, int y, int button);
    virtual bool MouseDrag(int x, int y);
    virtual bool MouseMove(int x, int y, bool inside);
    virtual void OnMouseEnter(int x, int y);
    virtual void OnMouseExit(int x, int y);

    virtual void OnMouseDown(int x, int y, int button);
    virtual void OnMouseUp(int x, int y, int button);
    virtual void OnMouseDrag(int x, int y);
    virtual void OnMouseOver(int x, int y, bool over);
    virtual void OnMouseHover(int x, int y);
    virtual void OnMouseHoverEnded();
    virtual bool KeyDown(SDLKey key, SDLMod mod, unsigned short ch, bool alphaNumeric);
    virtual bool KeyUp(SDLKey key, SDLMod mod, unsigned short ch, bool alphaNumeric);
    virtual void StartDragging();
    virtual void StartMoving();

    // The end of a drag over a receiver (or none): true accepts the drop. The base refuses.
    virtual bool Dragged(Receiver* receiver);
    virtual bool Clicked(Receiver* receiver, int button);
    virtual Receiver* GetReceiver();
    virtual void SetReceiver(Receiver* receiver);

    virtual void Paint(Canvas* canvas);
    // Paints when visible, and is no longer dirty either way.
    virtual void Update(Canvas* canvas);
    virtual void Show();
    virtual void Hide();
    virtual void Repaint();
    bool IsDirty() const { return _dirty; }

    bool IsVisible() const { return _visible; }
    virtual bool HasVelocity();
    virtual Point PredictNextLocation();
    // Each writes its own buffer and returns it; a later call overwrites an earlier result.
    virtual Rectangle& GetRect();
    virtual Rectangle& GetScaledRect();
    virtual Rectangle& GetShadowRect();
    virtual Rectangle& GetTotalScreenRect();
    virtual Rectangle& GetFromRect();
    virtual int GetX();
    virtual int GetY();

    virtual int GetW();
    virtual int GetH();
    virtual float GetVelX();
    virtual float GetVelY();
    virtual void SetVelX(float v);
    virtual void SetVelY(float v);
    // Moves and repaints the old and the new place; report tells the member it moved.
    virtual void Move(int x, int y, bool report);
    virtual void SetDimensions(int w, int h);
    // Marks the member's present area for repainting, without touching its dirty flag.
    virtual void SetDirtyRect();
    virtual Rectangle& GetDirtyRect();

    virtual void ResetDirty();
    virtual int GetPriority();
    // 0 or less becomes 1; the member is sorted into its new place.
    virtual void SetPriority(int priority);
    virtual void SetHighestPriorityOnDrag(bool on);
    // Pointer moves and hovers always reach a member; the setter changes nothing.
    virtual bool AllowMouseMoves();
    virtual void AllowMouseMoves(bool on);
    virtual bool AllowInput();
    virtual void AllowInput(bool on);
    virtual bool AllowDragging();
    virtual void AllowDragging(bool on);

    virtual bool AllowClicks();
    virtual void AllowClicks(bool on);
    virtual bool AllowKeystrokes();
    virtual void AllowKeystrokes(bool on);
    // A move-to whose timed progress (or speed) grows every interval.
    virtual void MoveToAccelerate(int x, int y, unsigned int ms, bool bySpeed, float speed, unsigned int interval,
                                  int intervalsBeforeAccel, float accelStep, int maxSpeed);
    // A glide to (x, y) over ms, or at speed pixels per frame when bySpeed.
    virtual void MoveTo(int x, int y, unsigned int ms, bool bySpeed, float speed);
    // Pixels per step; (0, 0) ends any move at once.
    virtual void SetVelocity(float vx, float vy);
    virtual void HandleMove();
    virtual void OnMove(int x, int y, bool animated);
    virtual bool CanMove(int x, int y);

    virtual void SetPrevPri(int priority);
    virtual int GetPrevPri();
    virtual bool Contains(int x, int y);
    virtual void SetPrevPosition(int x, int y);
    virtual void SetMouseDownAdjustment(int dx, int dy);
    virtual int GetPrevX();
    virtual int GetPrevY();
    virtual void MoveEnded();
    virtual void SetCueListener(CueListener* listener);
    virtual void SetMoveCue();

    virtual void SetTimeCue(int ms);
    virtual void SetBlinkCue();
    virtual void CancelAllCues();
    virtual bool IsMoving();
    // The per-frame tick with the game time.
    virtual void Animate(unsigned int time);
    virtual void DoTimeCue();
    virtual void SetBlinkRate(int on, int off);
    virtual void SetBlinkRate(int ms);
    virtual void HideAfterBlink(bool on);
    virtual void Flash(int times, int on);

    virtual void Flash(int times);
    virtual void Flash();
    virtual void StopFlashing();
    virtual void Blink(int times, int on);
    virtual void Blink(int times);
    virtual void Blink();
    // Ends the blink at its next shown phase.
    virtual void StopBlinking();
    virtual void DoScript();
    virtual void DoState(int state);
    virtual void SameState(int delay);

    virtual void SameState();
    virtual void ChangeState(int state, int delay);
    virtual void ChangeState(int state);
    virtual void ChangeState();
    virtual void SetState(int state);
    virtual int GetState();
    virtual int GetPrevState();
    virtual int GetNextState();
    // State 0 runs again on the next tick.
    virtual void ResetScript();
    virtual bool CheckInputOverride();

    virtual AnimationManager* GetAnimationManager();
    virtual void UseTransparentBackground();
    virtual void DoAlpha();
    // A negative alpha is ignored; the value is kept within 0..255.
    virtual void SetAlpha(int alpha);
    virtual int GetAlpha();
    // Fades of a visible member toward an alpha over ms, then cue 6 to the listener.
    virtual void FadeIn(int alpha, unsigned int ms, CueListener* listener);
    virtual void FadeOut(int alpha, unsigned int ms, CueListener* listener);
    virtual bool Fading();
    virtual int LimitAlpha(int alpha);
    virtual void SetDropShadow(int dx, int dy, Color color, int alpha);

    virtual Point GetShadowPos();
    // The format of the surface the stage paints into, or null outside a stage.
    virtual SDL_PixelFormat* GetSWPixelFormat();
    // The hit test of the member's pixels; true in the base.
    virtual bool OnPixel(int x, int y);
    virtual float GetScale();
    // Kept within 0.1..10; full size is stored as 1.00001 so that a scaled copy is still made.
    virtual void SetScale(float scale);
    virtual int GetScaledX();
    virtual int GetScaledY();
    virtual int GetScaledWidth();
    virtual int GetScaledHeight();
    virtual bool ScaleIsFullSize();

    virtual float GetRotation();
    virtual int GetRotatingMills();
    virtual float GetRotatingIncrement();
    virtual void ScaleTo(float scale, int ms, CueListener* listener);
    virtual void RotateTo(float angle, int ms, CueListener* listener);
    virtual void UseSmoothing(bool on);
    virtual void Rotate(float increment, int ms);
    // atZero: run on until the angle comes back to 0; else stop where it is.
    virtual void StopRotating(bool atZero);
    virtual SDL_Surface* CreateScaledSurface(float angle, float zoom, bool smooth);
    virtual void RefactorDropShadow();

    virtual void UsePerPixelAccuracy(bool on);
    virtual bool IsADialog();
    // Called by the cast at the end of the frame in which it let the member go.
    virtual void RemovedFromCast();
    virtual void DeleteOnRemovedFromCast(bool on);
    bool IsDeletedOnRemovedFromCast() const { return _deleteOnRemovedFromCast; }

    // A hidden member fades in from alpha 0; a visible one fades to 0 and hides.
    void FadeShow(int alpha, unsigned int ms, CueListener* listener);
    void FadeHide(unsigned int ms, CueListener* listener);
    bool IsDragging() const { return _dragging; }
    bool IsTracking() const { return _tracking; }

    // Set by the animation manager once it took this frame's dirty rectangle of the member.
    bool DirtyTaken() const { return _dirtyTaken; }
    void SetDirtyTaken() { _dirtyTaken = true; }
    bool HasTransparentBackground() const { return _transparentBackground; }
    unsigned int GetCurrentTime() const { return _curTime; }

protected:
    virtual void DoBlinkState(int state);
    virtual void ChangeBlinkState(int state, int delay);
    virtual void ChangeBlinkState(int state);
    virtual void DoBlinkScript();
    // Back to the position before the press: at once within 30 pixels. Answers the distance.
    virtual int MoveToPrev();
    virtual bool ShowDropShadow();

    // Sends a cue; false when the member did not survive the listener.
    bool SendCue(CueListener* listener, int code);
    // True while this member exists; a copy taken before a callback tells whether it survived.
    std::shared_ptr<bool> AliveFlag() const { return _alive; }

    bool _dirty = true;
    bool _visible = false;
    unsigned int _curTime = 0;
    int _id = 0;
    Cast* _cast = nullptr;
    AnimationManager* _animationManager = nullptr;
    Rectangle _rect;
    Rectangle _fromRect;
    Rectangle _scaledRect;
    Rectangle _shadowRect;
    Rectangle _totalScreenRect;
    Rectangle _dirtyRect;
    float _posX = 0;
    float _posY = 0;
    int _priority = 1;
    float _velX = 0;
    float _velY = 0;
    Receiver* _receiver = nullptr;
    bool _highestPriorityOnDrag = true;
    bool _allowInput = false;
    bool _allowDragging = false;
    bool _allowClicks = false;
    bool _allowKeystrokes = false;
    bool _moving = false;
    bool _dragging = false;
    bool _tracking = false;
    Uint32 _mouseDownTicks = 0;
    int _trackInside = 1;
    int _prevX = 0;
    int _prevY = 0;
    int _dragOffsetX = 0;
    int _dragOffsetY = 0;
    int _mouseDownX = 0;
    int _mouseDownY = 0;
    int _moveFromX = 0;
    int _moveFromY = 0;
    int _moveToX = 0;
    int _moveToY = 0;
    Uint32 _moveToDuration = 0;
    Uint32 _moveToStartTime = 0;
    Uint32 _lastStepTime = 0;
    Uint32 _accelInterval = 0;
    double _stepAccumulator = 0;
    double _prevStepAccumulator = 0;
    bool _moveBySpeed = false;
    int _mouseDownAdjustX = 0;
    int _mouseDownAdjustY = 0;
    int _moveMode = MoveModeNone;
    int _blinkState = BlinkIdle;
    int _nextBlinkState = BlinkIdle;
    int _prevBlinkState = BlinkIdle;
    int _blinkDelay = 0;
    Uint32 _blinkStateTime = 0;
    int _blinkCount = 0;
    int _blinkTimes = 1;
    bool _hideAfterBlink = false;
    int _blinkOnRate = 100;
    int _blinkOffRate = 100;
    int _state = 0;
    int _nextState = 0;
    int _prevState = 0;
    int _stateDelay = 1;
    Uint32 _stateTime = 0;
    CueListener* _cueListener = nullptr;
    bool _moveCue = false;
    Uint32 _timeCueStart = 0;
    int _timeCueDelay = 0;
    bool _blinkCue = false;
    float _accelStep = 0;
    float _maxSpeed = 0;
    int _intervalsBeforeAccel = 0;
    int _stepCount = 0;
    bool _moveDone = false;
    float _speed = 0;
    CueListener* _fadeListener = nullptr;
    int _fadeStartAlpha = 255;
    int _prevPriority = 1;
    int _alpha = 255;
    int _fadeTargetAlpha = 255;
    Uint32 _fadeDuration = 0;
    Uint32 _fadeStartTime = 0;
    bool _hideAfterFade = false;
    bool _fadingIn = false;
    bool _fadingOut = false;
    bool _transparentBackground = false;
    int _shadowX = 0;
    int _shadowY = 0;
    Color _shadowColor{0, 0, 0, 255};
    int _shadowAlpha = 128;
    bool _usesScaledGeometry = false;
    SDL_Surface* _scaledSurface = nullptr;
    float _scale = 1.0f;
    bool _scaling = false;
    float _scaleTarget = 1.0f;
    float _scaleDirection = 1.0f;
    int _scaleDuration = 0;
    CueListener* _scaleListener = nullptr;
    float _scaleStart = 1.0f;
    Uint32 _scaleStartTime = 0;
    float _rotation = 0;
    bool _rotating = false;
    float _rotateTarget = 0;
    float _rotatingIncrement = 0;
    int _rotatingMills = 0;
    CueListener* _rotateListener = nullptr;
    float _rotateStart = 0;
    Uint32 _rotateTime = 0;
    bool _continuousRotation = false;
    bool _stopRotationAtZero = false;
    bool _smoothing = true;
    bool _perPixelAccuracy = true;
    bool _frameChanged = false;
    bool _deleteOnRemovedFromCast = false;
    int _scriptCounter = 0;
    bool _dirtyTaken = false;

private:
    friend class Cast;
    void JoinCast(Cast* cast);
    // Puts the member on the target of its move-to and marks the move done.
    void ArriveAtTarget();

    // The cast that still has to tell this member it was removed, at the end of its frame.
    Cast* _removedFrom = nullptr;
    // Where the member was last painted. A destructor reaches only the base's geometry, which
    // does not know a kind's scaled copy or wider drawing; this area does.
    Rectangle _paintedArea;
    // The priority when the current move began; the end of the move only undoes a change.
    int _moveStartPriority = 1;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
