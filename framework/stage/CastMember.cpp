#include "framework/stage/CastMember.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "framework/runtime/Application.h"
#include "framework/runtime/GameTime.h"
#include "framework/runtime/Ticks.h"
#include "framework/stage/AnimationManager.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/stage/StageListeners.h"

CastMember::CastMember() : Debug("CastMember 1") {}

CastMember::CastMember(Cast* cast, int x, int y, int priority)
    : Debug("CastMember 2"), _rect(x, y, 0, 0), _posX(static_cast<float>(x)), _posY(static_cast<float>(y)),
      _priority(priority), _prevPriority(priority)
{
    if (cast) {
        // The object is still only a CastMember here: join without calling virtual operations,
        // so no override of a kind is bypassed by the base's version.
        _cast = cast;
        _animationManager = cast->GetAnimationManager();
        if (_animationManager && _animationManager->GetGameTime()) {
            _curTime = static_cast<unsigned int>(_animationManager->GetGameTime()->Time());
        }
        cast->Insert(this);
        _visible = true;
    }
}

CastMember::~CastMember()
{
    *_alive = false;
    if (_cast) {
        _cast->MemberDestroyed(this);
    }
    if (_removedFrom && _removedFrom != _cast) {
        _removedFrom->MemberDestroyed(this);
    }
    _cast = nullptr;
    _removedFrom = nullptr;
    if (_scaledSurface) {
        SDL_FreeSurface(_scaledSurface);
        _scaledSurface = nullptr;
    }
}

int CastMember::GetClassMemberType()
{
    return MemberTypeCastMember;
}

void CastMember::SetID(int id)
{
    _id = id;
}

int CastMember::GetID()
{
    return _id;
}

Cast* CastMember::GetCast()
{
    return _cast;
}

void CastMember::SetCast(Cast* cast)
{
    if (_cast) {
        Cast* old = _cast;
        if (cast) {
            old->Remove(this, true);
            if (cast != old) {
                old->Forget(this);
            }
        } else {
            old->Remove(this, false);
        }
    }
    _cast = nullptr;
    if (cast) {
        JoinCast(cast);
    }
}

void CastMember::JoinCast(Cast* cast)
{
    _cast = cast;
    _animationManager = cast->GetAnimationManager();
    if (_animationManager && _animationManager->GetGameTime()) {
        _curTime = static_cast<unsigned int>(_animationManager->GetGameTime()->Time());
    }
    cast->Add(this);
    Show();
    _visible = true;
}

void CastMember::OnMouseEnter(int, int) {}
void CastMember::OnMouseExit(int, int) {}
void CastMember::OnMouseDown(int, int, int) {}
void CastMember::OnMouseUp(int, int, int) {}
void CastMember::OnMouseOver(int, int, bool) {}
void CastMember::OnMouseHover(int, int) {}
void CastMember::OnMouseHoverEnded() {}
void CastMember::OnMouseDrag(int, int) {}
void CastMember::StartDragging() {}
void CastMember::StartMoving() {}
void CastMember::OnMove(int, int, bool) {}

void CastMember::Paint(Canvas*) {}

void CastMember::Update(Canvas* canvas)
{
    if (_visible) {
        Paint(canvas);
    }
    ResetDirty();
}

void CastMember::Show()
{
    if (!_visible && !_rect.IsEmpty() && _cast) {
        _visible = true;
        Repaint();
    }
}

void CastMember::Hide()
{
    if (_visible) {
        SetDirtyRect();
        Repaint();
        _visible = false;
    }
}

void CastMember::Repaint()
{
    if (_visible) {
        _dirty = true;
    }
}

Rectangle& CastMember::GetRect()
{
    return _rect;
}

Rectangle& CastMember::GetScaledRect()
{
    if (_scale == 1.0f || !_usesScaledGeometry) {
        _scaledRect = _rect;
    } else {
        _scaledRect.Set(GetScaledX(), GetScaledY(), GetScaledWidth(), GetScaledHeight());
    }
    return _scaledRect;
}

Rectangle& CastMember::GetShadowRect()
{
    Rectangle& scaled = GetScaledRect();
    _shadowRect.Set(scaled.x + _shadowX, scaled.y + _shadowY, scaled.w, scaled.h);
    return _shadowRect;
}

Rectangle& CastMember::GetTotalScreenRect()
{
    Rectangle& scaled = GetScaledRect();
    int x = scaled.x + (_shadowX < 0 ? _shadowX : 0);
    int y = scaled.y + (_shadowY < 0 ? _shadowY : 0);
    _totalScreenRect.Set(x, y, scaled.w + std::abs(_shadowX), scaled.h + std::abs(_shadowY));
    return _totalScreenRect;
}

Rectangle& CastMember::GetFromRect()
{
    _fromRect.Set(0, 0, _rect.w, _rect.h);
    return _fromRect;
}

int CastMember::GetX()
{
    return _rect.x;
}

int CastMember::GetY()
{
    return _rect.y;
}

int CastMember::GetW()
{
    return _rect.w;
}

int CastMember::GetH()
{
    return _rect.h;
}

void CastMember::Move(int x, int y, bool report)
{
    SetDirtyRect();
    _rect.x = static_cast<Sint16>(x);
    _rect.y = static_cast<Sint16>(y);
    Repaint();
    if (report) {
        OnMove(x, y, false);
    }
}

void CastMember::SetDimensions(int w, int h)
{
    SetDirtyRect();
    _rect.w = static_cast<Sint16>(w);
    _rect.h = static_cast<Sint16>(h);
    SetDirtyRect();
}

void CastMember::SetDirtyRect()
{
    // The whole area counts: a shadow or a scaled copy may reach the screen from a member
    // whose own rectangle lies off it.
    if (!_visible || !_cast) {
        return;
    }
    const Rectangle& total = GetTotalScreenRect();
    if (!total.OnScreen()) {
        return;
    }
    Rectangle* area = new Rectangle(total);
    if (!_cast->AddDirtyRect(area)) {
        delete area;
    }
}

Rectangle& CastMember::GetDirtyRect()
{
    if (_dirty) {
        _dirtyRect = GetTotalScreenRect();
    } else {
        _dirtyRect.Set(0, 0, 0, 0);
    }
    return _dirtyRect;
}

void CastMember::ResetDirty()
{
    _dirty = false;
}

int CastMember::GetPriority()
{
    return _priority;
}

void CastMember::SetPriority(int priority)
{
    SetPrevPri(_priority);
    _priority = priority < 1 ? 1 : priority;
    if (_cast) {
        _cast->Remove(this, true);
        _cast->Add(this);
    }
}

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

void CastMember::SetPrevPri(int priority)
{
    _prevPriority = priority;
}

int CastMember::GetPrevPri()
{
    return _prevPriority;
}

AnimationManager* CastMember::GetAnimationManager()
{
    return _animationManager;
}

void CastMember::UseTransparentBackground()
{
    _transparentBackground = true;
}

void CastMember::SetAlpha(int alpha)
{
    if (alpha < 0) {
        return;
    }
    _alpha = LimitAlpha(alpha);
}

int CastMember::GetAlpha()
{
    return _alpha;
}

int CastMember::LimitAlpha(int alpha)
{
    return alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
}

void CastMember::SetDropShadow(int dx, int dy, Color color, int alpha)
{
    // A shadow that moves or shrinks leaves its old place to be painted over.
    SetDirtyRect();
    _shadowX = dx;
    _shadowY = dy;
    _shadowColor = color;
    _shadowAlpha = alpha;
    Repaint();
}

Point CastMember::GetShadowPos()
{
    return Point(_shadowX, _shadowY);
}

SDL_PixelFormat* CastMember::GetSWPixelFormat()
{
    if (!_animationManager) {
        return nullptr;
    }
    Canvas* paint = _animationManager->GetPaintCanvas();
    SDL_Surface* surface = paint ? paint->GetSurface() : nullptr;
    return surface ? surface->format : nullptr;
}

float CastMember::GetScale()
{
    return _scale;
}

int CastMember::GetScaledX()
{
    return 0;
}

int CastMember::GetScaledY()
{
    return 0;
}

int CastMember::GetScaledWidth()
{
    return 0;
}

int CastMember::GetScaledHeight()
{
    return 0;
}

bool CastMember::ScaleIsFullSize()
{
    return _scale == 1.0f || _scale == 1.00001f;
}

bool CastMember::IsADialog()
{
    return false;
}

void CastMember::RemovedFromCast()
{
    if (_deleteOnRemovedFromCast) {
        delete this;
    }
}

void CastMember::DeleteOnRemovedFromCast(bool on)
{
    _deleteOnRemovedFromCast = on;
}

bool CastMember::ShowDropShadow()
{
    return (_shadowX != 0 || _shadowY != 0) && Application::DropShadowsAllowed();
}

namespace {

// Animated positions outside this box end the move.
constexpr float AreaMin = -1000.0f;
constexpr float AreaMax = 5000.0f;
constexpr int ClickRadius = 10;
constexpr Uint32 ClickTicks = 1000;
constexpr int JumpBackDistance = 30;
constexpr int CancelledX = 10000;
constexpr float FullSizeScale = 1.00001f;

bool InArea(float x, float y)
{
    return x >= AreaMin && x <= AreaMax && y >= AreaMin && y <= AreaMax;
}

// Nearest pixel on either side of 0: adding 0.5 and truncating would put -995.0 on -994.
// Anything far outside the allowed area (or not a number) lands far outside it too.
int RoundToPixel(float v)
{
    constexpr float Far = 1000000.0f;
    if (!(v > -Far && v < Far)) {
        return v >= Far ? static_cast<int>(Far) : -static_cast<int>(Far);
    }
    return static_cast<int>(std::floor(v + 0.5f));
}

} // namespace

bool CastMember::SendCue(CueListener* listener, int code)
{
    if (!listener) {
        return true;
    }
    std::shared_ptr<bool> alive = _alive;
    listener->Cue(this, code, 0);
    return *alive;
}

void CastMember::Animate(unsigned int time)
{
    _curTime = time;
    _dirtyTaken = false;
    // Any step may end in a cue whose listener deletes this member.
    std::shared_ptr<bool> alive = _alive;
    if (_moving) {
        HandleMove();
        if (!*alive) {
            return;
        }
    }
    if (_timeCueDelay > 0 && _cueListener) {
        DoTimeCue();
        if (!*alive) {
            return;
        }
    }
    if (_blinkDelay > 0) {
        DoBlinkScript();
        if (!*alive) {
            return;
        }
    }
    if (_fadingIn || _fadingOut) {
        DoAlpha();
        if (!*alive) {
            return;
        }
    }
    DoScript();
}

// Motion

float CastMember::GetVelX()
{
    return _velX;
}

float CastMember::GetVelY()
{
    return _velY;
}

void CastMember::SetVelX(float v)
{
    if (!std::isfinite(v)) {
        DebugVar(-1, "WARNING: SetVelX ignored a velocity that is not a number");
        return;
    }
    _velX = v;
}

void CastMember::SetVelY(float v)
{
    if (!std::isfinite(v)) {
        DebugVar(-1, "WARNING: SetVelY ignored a velocity that is not a number");
        return;
    }
    _velY = v;
}

bool CastMember::HasVelocity()
{
    return _velX != 0 || _velY != 0;
}

Point CastMember::PredictNextLocation()
{
    return Point(RoundToPixel(_posX), RoundToPixel(_posY));
}

void CastMember::SetVelocity(float vx, float vy)
{
    if (!std::isfinite(vx) || !std::isfinite(vy)) {
        DebugVar(-1, "WARNING: SetVelocity ignored a velocity that is not a number");
        return;
    }
    _posX = static_cast<float>(GetX());
    _posY = static_cast<float>(GetY());
    _velX = vx;
    _velY = vy;
    _lastStepTime = 0;
    if (vx == 0 && vy == 0) {
        _moving = false;
        _moveDone = true;
        MoveEnded();
        return;
    }
    if (!_moving) {
        _moveStartPriority = _priority;
    }
    _moveDone = false;
    _moving = true;
    StartMoving();
}

void CastMember::MoveTo(int x, int y, unsigned int ms, bool bySpeed, float speed)
{
    if (bySpeed && !std::isfinite(speed)) {
        DebugVar(-1, "WARNING: MoveTo to %d, %d has a speed that is not a number: it arrives at once", x, y);
        bySpeed = false;
        ms = 0;
    }
    _moveToStartTime = _curTime;
    _moveToDuration = ms;
    _moveFromX = _rect.x;
    _moveFromY = _rect.y;
    _moveToX = x;
    _moveToY = y;
    _moveBySpeed = bySpeed;
    _moveMode = MoveModeTo;
    _accelStep = 0;
    _intervalsBeforeAccel = 0;
    _stepCount = 0;
    _moveDone = false;
    _posX = _rect.x;
    _posY = _rect.y;
    _speed = bySpeed ? speed : 0;
    if (!_moving) {
        _moveStartPriority = _priority;
    }
    _moving = true;
    StartMoving();
}

void CastMember::MoveToAccelerate(int x, int y, unsigned int ms, bool bySpeed, float speed, unsigned int interval,
                                  int intervalsBeforeAccel, float accelStep, int maxSpeed)
{
    MoveTo(x, y, ms, bySpeed, speed);
    if (!std::isfinite(accelStep)) {
        DebugVar(-1, "WARNING: MoveToAccelerate to %d, %d has a step that is not a number: it does not speed up", x,
                 y);
        accelStep = 0;
    }
    _maxSpeed = static_cast<float>(maxSpeed);
    _accelInterval = interval;
    _accelStep = accelStep;
    _intervalsBeforeAccel = intervalsBeforeAccel;
    _moveMode = MoveModeAccelerated;
}

bool CastMember::CanMove(int, int)
{
    return true;
}

bool CastMember::IsMoving()
{
    return _moving;
}

void CastMember::MoveEnded()
{
    if (_cueListener && _moveCue) {
        _moveCue = false;
        SendCue(_cueListener, CueMoveEnded);
    }
}

void CastMember::ArriveAtTarget()
{
    // The float position goes along, so the arrival is reported, and predicted, where it is.
    _posX = static_cast<float>(_moveToX);
    _posY = static_cast<float>(_moveToY);
    Move(_moveToX, _moveToY, false);
    _moveDone = true;
}

void CastMember::HandleMove()
{
    if (!_moving) {
        return;
    }
    if (_moveDone) {
        ++_stepCount;
        _moving = false;
        // Undo what was done to the priority during the move (or by the drag that the glide
        // home ends), never a priority the member already had when it set off.
        bool changed = _priority != _moveStartPriority || _priority == PriorityDragged;
        if (_highestPriorityOnDrag && changed && GetPrevPri() != _priority) {
            int own = GetPrevPri();
            SetPriority(own);
            // What the member returned to is its own priority, not the one it left.
            SetPrevPri(own);
        }
        std::shared_ptr<bool> alive = _alive;
        MoveEnded();
        if (*alive && _receiver) {
            _receiver->ReceiverMoveEnded(this);
        }
        return;
    }

    if (_velX != 0 || _velY != 0) {
        if (_lastStepTime == 0) {
            _stepAccumulator = 1.0;
            _prevStepAccumulator = 0.0;
        } else {
            double rate = _cast ? _cast->GetStepsPerMs() : 0.1;
            _stepAccumulator += static_cast<double>(_curTime - _lastStepTime) * rate;
        }
        _lastStepTime = _curTime;
        int steps = static_cast<int>(_stepAccumulator + 0.5) - static_cast<int>(_prevStepAccumulator + 0.5);
        _prevStepAccumulator = _stepAccumulator;
        for (int i = 0; i < steps; ++i) {
            int nx = RoundToPixel(_posX + _velX);
            int ny = RoundToPixel(_posY + _velY);
            if (!CanMove(nx, ny)) {
                continue;
            }
            _posX += _velX;
            _posY += _velY;
            if (!InArea(_posX, _posY) || (_velX == 0 && _velY == 0)) {
                _moveDone = true;
                return;
            }
            int x = RoundToPixel(_posX);
            int y = RoundToPixel(_posY);
            Move(x, y, false);
            OnMove(x, y, true);
        }
        return;
    }

    if (_moveMode == MoveModeAccelerated && _curTime - _lastStepTime >= _accelInterval) {
        _lastStepTime = _curTime;
        ++_stepCount;
        if (_stepCount >= _intervalsBeforeAccel) {
            _speed += _accelStep;
            if (_speed > _maxSpeed) {
                _speed = _maxSpeed;
            }
        }
        if (!_moveBySpeed) {
            // The start may be pulled back past game time 0: the elapsed time below is a
            // difference of unsigned times, so it still counts every millisecond pulled.
            float pull = std::clamp(_speed, -1.0e9f, 1.0e9f);
            _moveToStartTime -= static_cast<Uint32>(static_cast<int32_t>(pull));
        }
    }

    if (_moveBySpeed) {
        ++_stepCount;
        if (_moveMode == MoveModeTo || _moveMode == MoveModeAccelerated) {
            float dx = _posX - static_cast<float>(_moveToX);
            float dy = _posY - static_cast<float>(_moveToY);
            int adx = std::abs(static_cast<int>(dx));
            int ady = std::abs(static_cast<int>(dy));
            double distance = std::sqrt(static_cast<double>(adx) * adx + static_cast<double>(ady) * ady);
            // Nothing left to cover (a zero distance would divide by zero) also ends the glide.
            double ratio = distance > 0 ? _speed / distance : 1.0;
            bool done = ratio >= 1.0;
            if (ratio > 1.0) {
                ratio = 1.0;
            }
            done = done || _stepCount > 10000 || (ratio < 0 && !InArea(_posX, _posY)) || (adx < 1 && ady < 1);
            if (done) {
                ArriveAtTarget();
            } else {
                _posX -= static_cast<float>(dx * ratio);
                _posY -= static_cast<float>(dy * ratio);
                Move(static_cast<int>(_posX), static_cast<int>(_posY), false);
            }
        }
    } else {
        bool done;
        double t = 0;
        int32_t elapsed = static_cast<int32_t>(_curTime - _moveToStartTime);
        if (elapsed < 0) {
            DebugVar(-1, "ERROR: _curTime is < _moveToStartTime - THIS SHOULD NEVER HAPPEN");
            DebugFlush();
            done = false;
        } else if (static_cast<int32_t>(_moveToDuration) <= 0) {
            // A move over no time arrives at once, without dividing by zero.
            done = true;
        } else {
            t = static_cast<double>(elapsed) / static_cast<int32_t>(_moveToDuration);
            done = t >= 1.0;
        }
        done = done || t < 0 || _stepCount > 50000;
        if (done) {
            ArriveAtTarget();
        } else {
            _posX = static_cast<float>(_moveFromX + (_moveToX - _moveFromX) * t);
            _posY = static_cast<float>(_moveFromY + (_moveToY - _moveFromY) * t);
            if (_posX == static_cast<float>(_rect.x) && _posY == static_cast<float>(_rect.y)) {
                return;
            }
            if (!InArea(_posX, _posY)) {
                _moveDone = true;
                _posX = static_cast<float>(_moveToX);
                _posY = static_cast<float>(_moveToY);
            }
            Move(static_cast<int>(_posX), static_cast<int>(_posY), false);
        }
    }
    OnMove(static_cast<int>(_posX), static_cast<int>(_posY), true);
}

// Cues

void CastMember::SetCueListener(CueListener* listener)
{
    _cueListener = listener;
}

void CastMember::SetMoveCue()
{
    _moveCue = true;
}

void CastMember::SetBlinkCue()
{
    _blinkCue = true;
}

void CastMember::SetTimeCue(int ms)
{
    _timeCueStart = _curTime;
    _timeCueDelay = ms > 0 ? ms : 0;
}

void CastMember::CancelAllCues()
{
    _moveCue = false;
    _timeCueDelay = 0;
    _blinkCue = false;
}

void CastMember::DoTimeCue()
{
    if (_curTime - _timeCueStart >= static_cast<Uint32>(_timeCueDelay)) {
        _timeCueDelay = 0;
        SendCue(_cueListener, CueTime);
    }
}

// Blinking

void CastMember::SetBlinkRate(int on, int off)
{
    _blinkOnRate = on;
    _blinkOffRate = off;
}

void CastMember::SetBlinkRate(int ms)
{
    SetBlinkRate(ms, ms);
}

void CastMember::HideAfterBlink(bool on)
{
    _hideAfterBlink = on;
}

void CastMember::Blink()
{
    _blinkTimes = 1;
    ChangeBlinkState(BlinkStart);
}

void CastMember::Blink(int times)
{
    _blinkTimes = times;
    ChangeBlinkState(BlinkStart);
}

void CastMember::Blink(int times, int on)
{
    _blinkOnRate = on;
    Blink(times);
}

void CastMember::Flash()
{
    Blink();
}

void CastMember::Flash(int times)
{
    Blink(times);
}

void CastMember::Flash(int times, int on)
{
    Blink(times, on);
}

void CastMember::StopFlashing()
{
    StopBlinking();
}

void CastMember::StopBlinking()
{
    _blinkTimes = 0;
    _blinkCount = 0;
}

void CastMember::ChangeBlinkState(int state, int delay)
{
    _blinkState = state;
    _nextBlinkState = state;
    _blinkStateTime = _curTime;
    _blinkDelay = delay;
}

void CastMember::ChangeBlinkState(int state)
{
    ChangeBlinkState(state, 1);
}

void CastMember::DoBlinkScript()
{
    if (_curTime - _blinkStateTime < static_cast<Uint32>(_blinkDelay)) {
        return;
    }
    _prevBlinkState = _blinkState;
    _blinkState = _nextBlinkState;
    _nextBlinkState = -1;
    _blinkDelay = 0;
    DoBlinkState(_blinkState);
}

void CastMember::DoBlinkState(int state)
{
    switch (state) {
    case BlinkStart:
        _blinkCount = 0;
        ChangeBlinkState(BlinkHidden);
        break;
    case BlinkHidden:
        Hide();
        // A phase lasts at least a millisecond: a delay of 0 would leave the blink pending for ever.
        ChangeBlinkState(BlinkShown, std::max(1, _blinkOffRate));
        break;
    case BlinkShown:
        Show();
        ++_blinkCount;
        if (_blinkCount < _blinkTimes) {
            ChangeBlinkState(BlinkHidden, std::max(1, _blinkOnRate));
            break;
        }
        if (_hideAfterBlink) {
            Hide();
        }
        ChangeBlinkState(BlinkIdle);
        if (_cueListener && _blinkCue) {
            _blinkCue = false;
            SendCue(_cueListener, CueBlinkEnded);
        }
        break;
    default:
        break;
    }
}

// Fading

void CastMember::FadeIn(int alpha, unsigned int ms, CueListener* listener)
{
    if (!_visible) {
        return;
    }
    // A fade that replaces a FadeHide shows the member at its end.
    _hideAfterFade = false;
    _fadeStartAlpha = _alpha;
    _fadeStartTime = _curTime;
    _fadeDuration = ms == 0 ? 1 : ms;
    _fadeTargetAlpha = LimitAlpha(alpha);
    _fadeListener = listener;
    _fadingIn = true;
    _fadingOut = false;
}

void CastMember::FadeOut(int alpha, unsigned int ms, CueListener* listener)
{
    if (!_visible) {
        return;
    }
    FadeIn(alpha, ms, listener);
    _fadingOut = true;
    _fadingIn = false;
}

void CastMember::FadeShow(int alpha, unsigned int ms, CueListener* listener)
{
    if (!_visible) {
        SetAlpha(0);
        Show();
    }
    FadeIn(alpha, ms, listener);
}

void CastMember::FadeHide(unsigned int ms, CueListener* listener)
{
    if (!_visible) {
        return;
    }
    FadeIn(0, ms, listener);
    _hideAfterFade = true;
    _fadingOut = true;
    _fadingIn = false;
}

bool CastMember::Fading()
{
    return _fadingIn || _fadingOut;
}

void CastMember::DoAlpha()
{
    int old = _alpha;
    double f = static_cast<double>(_curTime - _fadeStartTime) / _fadeDuration;
    if (f > 1.0) {
        f = 1.0;
    }
    // The alpha runs from where it was toward the target, whichever operation started the
    // fade, so every fade reaches its target and sends its cue.
    int span = _fadeTargetAlpha - _fadeStartAlpha;
    _alpha = LimitAlpha(_fadeStartAlpha + static_cast<int>(span * f));
    if (_alpha != old) {
        SetAlpha(_alpha);
    }
    if (_alpha == _fadeTargetAlpha) {
        _fadingIn = false;
        _fadingOut = false;
        if (_hideAfterFade) {
            Hide();
            _hideAfterFade = false;
        }
        SendCue(_fadeListener, CueFadeEnded);
    }
}

// Scale and rotation

void CastMember::SetScale(float scale)
{
    _frameChanged = false;
    SetDirtyRect();
    if (!(scale >= 0.1f)) {
        scale = 0.1f;
    } else if (scale > 10.0f) {
        scale = 10.0f;
    }
    _scale = scale == 1.0f ? FullSizeScale : scale;
    if (_scaledSurface) {
        SDL_FreeSurface(_scaledSurface);
        _scaledSurface = nullptr;
    }
    _scaledSurface = CreateScaledSurface(_rotation, _scale, _smoothing);
    if (!_scaledSurface) {
        _scale = 1.0f;
    }
    _scaledRect.w = static_cast<Sint16>(GetScaledWidth());
    _scaledRect.h = static_cast<Sint16>(GetScaledHeight());
    if (ShowDropShadow()) {
        RefactorDropShadow();
    }
    Repaint();
}

float CastMember::GetRotation()
{
    return _rotation;
}

int CastMember::GetRotatingMills()
{
    return _rotatingMills;
}

float CastMember::GetRotatingIncrement()
{
    return _rotatingIncrement;
}

void CastMember::ScaleTo(float scale, int ms, CueListener* listener)
{
    _scaling = true;
    _scaleTarget = scale;
    _scaleDirection = scale >= _scale ? 1.0f : -1.0f;
    _scaleDuration = ms;
    _scaleListener = listener;
    _scaleStart = _scale;
    _scaleStartTime = _curTime;
    Repaint();
}

void CastMember::RotateTo(float angle, int ms, CueListener* listener)
{
    if (!std::isfinite(angle)) {
        DebugVar(-1, "WARNING: RotateTo ignored an angle that is not a number");
        return;
    }
    _rotateTarget = -angle;
    _rotating = true;
    _continuousRotation = false;
    _rotatingIncrement = _rotateTarget >= _rotation ? 1.0f : -1.0f;
    _rotatingMills = ms;
    _rotateListener = listener;
    _rotateStart = _rotation;
    _rotateTime = _curTime;
    Repaint();
}

void CastMember::UseSmoothing(bool on)
{
    _smoothing = on;
}

void CastMember::Rotate(float increment, int ms)
{
    if (std::isnan(increment)) {
        DebugVar(-1, "WARNING: Rotate ignored a step that is not a number");
        return;
    }
    _rotating = true;
    _continuousRotation = true;
    _rotatingIncrement = std::clamp(increment, -360.0f, 360.0f);
    _rotatingMills = ms;
    _rotateTime = _curTime;
    Repaint();
}

void CastMember::StopRotating(bool atZero)
{
    _stopRotationAtZero = atZero;
    if (!atZero) {
        _rotating = false;
    }
}

SDL_Surface* CastMember::CreateScaledSurface(float, float, bool)
{
    return nullptr;
}

void CastMember::RefactorDropShadow() {}

// State machine

void CastMember::DoState(int) {}

void CastMember::ChangeState(int state, int delay)
{
    _state = state;
    _nextState = state;
    _stateTime = _curTime;
    _stateDelay = delay;
}

void CastMember::ChangeState(int state)
{
    ChangeState(state, 1);
}

void CastMember::ChangeState()
{
    ChangeState(_state + 1, 1);
}

void CastMember::SameState(int delay)
{
    ChangeState(_state, delay);
}

void CastMember::SameState()
{
    SameState(1);
}

void CastMember::SetState(int state)
{
    _state = state;
}

int CastMember::GetState()
{
    return _state;
}

int CastMember::GetPrevState()
{
    return _prevState;
}

int CastMember::GetNextState()
{
    return _nextState;
}

void CastMember::ResetScript()
{
    _stateDelay = 1;
    _state = 0;
    _nextState = 0;
    _prevState = 0;
    _scriptCounter = 0;
}

void CastMember::DoScript()
{
    if (!_cast) {
        return;
    }
    std::shared_ptr<bool> alive = _alive;
    if (_stateDelay > 0 && _curTime - _stateTime >= static_cast<Uint32>(_stateDelay)) {
        _prevState = _state;
        _state = _nextState;
        _nextState = -1;
        _stateDelay = 0;
        DoState(_state);
        if (!*alive) {
            return;
        }
    }
    if (!_visible || !_cast) {
        return;
    }
    bool changed = false;
    if (_rotating) {
        if (_continuousRotation) {
            if (_curTime >= _rotateTime + static_cast<Uint32>(_rotatingMills)) {
                _rotation += _rotatingIncrement;
                _rotateTime = _curTime;
                if (_rotation < 0) {
                    _rotation += 360.0f;
                }
                if (_rotation > 360.0f) {
                    _rotation -= 360.0f;
                }
                // Steps under a degree still find their way back to 0.
                if (_stopRotationAtZero && std::fabs(_rotatingIncrement) >= _rotation) {
                    _rotation = 0;
                    _rotating = false;
                    _stopRotationAtZero = false;
                }
                changed = true;
            }
        } else {
            double f = _rotatingMills > 0 ? static_cast<double>(_curTime - _rotateTime) / _rotatingMills : 1.0;
            if (f > 1.0) {
                f = 1.0;
            }
            float angle = static_cast<float>(_rotateStart + (_rotateTarget - _rotateStart) * f);
            if (angle != _rotation) {
                _rotation = angle;
                changed = true;
            }
            if (f >= 1.0) {
                _rotation = _rotateTarget;
                changed = true;
                _rotating = false;
                if (!SendCue(_rotateListener, CueRotationEnded)) {
                    return;
                }
            }
        }
    }
    bool scaleChanged = false;
    if (_scaling) {
        float f = _scaleDuration > 0 ? static_cast<float>(_curTime - _scaleStartTime) / _scaleDuration : 1.0f;
        if (f > 1.0f) {
            f = 1.0f;
        }
        float value = _scaleStart + (_scaleTarget - _scaleStart) * f;
        if (value != _scale) {
            SetScale(value);
            scaleChanged = true;
        }
        if (f >= 1.0f) {
            if (!scaleChanged) {
                SetScale(_scaleTarget);
                scaleChanged = true;
            }
            _scaling = false;
            if (!SendCue(_scaleListener, CueScaleEnded)) {
                return;
            }
        }
    }
    if (changed || (_frameChanged && _scaledSurface && !scaleChanged)) {
        SetScale(_scale);
    }
}

// Input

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
    return !_visible || !AllowInput() || _moving || CheckInputOverride();
}

bool CastMember::Contains(int x, int y)
{
    if (ScaleIsFullSize()) {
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
    MouseUp(CancelledX, 0, 1);
}

void CastMember::CancelTracking()
{
    MouseUp(CancelledX, 0, 1);
}

int CastMember::MoveToPrev()
{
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
    SetPrevPosition(_rect.x, _rect.y);
    Move(GetX() + _mouseDownAdjustX, GetY() + _mouseDownAdjustY, true);
    if (AllowDragging()) {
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
            if (!*alive) {
                return true;
            }
            if (MoveToPrev() > JumpBackDistance) {
                MoveToAccelerate(_prevX, _prevY, 5000, false, 0.0f, 11, 5, 40.0f, 5000);
            }
        }
    }
    OnMouseUp(x, y, button);
    if (!*alive) {
        return true;
    }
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
