/*
 * Runs the timed effects of a stage member: cues, blinks, fades, scaling, rotation and script
 * states. Starting one stores its goal, its duration and the current _curTime; later passes
 * through DoTimeCue, DoBlinkScript, DoAlpha and DoScript compare _curTime with these and move the
 * member on. Blinks and scripts share one pattern: a state is stored with a delay and entered once
 * that delay has passed. DoScript enters a due state first, then turns, then scales, and SetScale
 * builds the scaled copy that carries both zoom and rotation.
 */
#include "framework/stage/CastMember.h"

#include <algorithm>
#include <cmath>

#include "framework/stage/StageListeners.h"

namespace {

// Stands in for a requested scale of 1 while a scaled copy exists. Exactly 1.0 is what SetScale
// leaves when no copy could be made.
constexpr float FullSizeScale = 1.00001f;

} // namespace

// The listener may delete this member during the call, so the flag is held through a local shared
// pointer that outlives it. On false the caller must return without touching a field.
bool CastMember::SendCue(CueListener* listener, int code)
{
    if (!listener) {
        return true;
    }
    std::shared_ptr<bool> alive = _alive;
    listener->Cue(this, code, 0);
    return *alive;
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

// Has no test for a pending cue: a delay of 0 counts as elapsed, so this is meant to be called
// while _timeCueDelay is above 0.
void CastMember::DoTimeCue()
{
    if (_curTime - _timeCueStart >= static_cast<Uint32>(_timeCueDelay)) {
        // Cleared before sending, so that a listener can set the next time cue from inside its Cue
        // call.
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

// A count of 0 or less still gives one blink, because the count is first compared after the member
// has been shown again.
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

// The pending phase is not cancelled. The blink runs on to its next BlinkShown, where a count of 1
// is no longer below 0, and ends there in the usual way, with its hiding option and its cue.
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
    // Cleared before DoBlinkState, which schedules the next phase through ChangeBlinkState;
    // clearing afterwards would wipe that out.
    _nextBlinkState = -1;
    _blinkDelay = 0;
    DoBlinkState(_blinkState);
}

// With Blink(2, 200) and an off rate of 100, the member hides, shows after 100 ms (count 1), hides
// after 200 ms more, shows after another 100 ms (count 2) and goes idle.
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
            // The blink cue serves one blink. Its flag drops before the call so that the listener
            // can ask for another.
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
    // A hidden member ignores the fade and its listener gets no cue; FadeShow is the way to start
    // from hidden.
    if (!_visible) {
        return;
    }
    // A fade that replaces a FadeHide shows the member at its end.
    _hideAfterFade = false;
    _fadeStartAlpha = _alpha;
    _fadeStartTime = _curTime;
    // DoAlpha divides by the duration, so 0 becomes 1 ms.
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
        // Alpha drops to 0 before Show, so the member does not flash up at its old alpha, and
        // FadeIn then takes 0 as its start.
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
    // Must follow FadeIn, which clears this flag.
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
    // From alpha 255 to 55 over 400 ms, 100 ms give f = 0.25, a span of -200 and so an alpha of
    // 205. The cast drops the fraction, so the target is not reached before f is 1, unless the
    // span is 0.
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
        // Comes last, with the fade flags already cleared: the listener may start a new fade or
        // delete the member.
        SendCue(_fadeListener, CueFadeEnded);
    }
}

// Scale and rotation

void CastMember::SetScale(float scale)
{
    _frameChanged = false;
    // Marks the old box before the size changes, or its outer part would stay on screen after
    // shrinking.
    SetDirtyRect();
    // Written as a negated test so that NaN also ends up at 0.1.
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
    // Stored with the sign turned: RotateTo(90) ends with _rotation at -90, while Rotate adds its
    // step as given. The path is not shortened: from 350 to a target of 10 it runs back through
    // 340 degrees.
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
    // At most one full turn per step, so a single correction by 360 in DoScript brings an angle
    // from 0 to 360 back into that range.
    _rotatingIncrement = std::clamp(increment, -360.0f, 360.0f);
    _rotatingMills = ms;
    _rotateTime = _curTime;
    Repaint();
}

// With atZero the turning goes on until a step of a continuous rotation comes near 0; a RotateTo
// still ends at its own target.
void CastMember::StopRotating(bool atZero)
{
    _stopRotationAtZero = atZero;
    if (!atZero) {
        _rotating = false;
    }
}

// A member type that does not override this cannot scale: SetScale gets null and puts the scale
// back to 1.
SDL_Surface* CastMember::CreateScaledSurface(float, float, bool)
{
    return nullptr;
}

void CastMember::RefactorDropShadow() {}

// State machine

void CastMember::DoState(int) {}

// The delay must be above 0 for DoScript to enter the state, which is why the shorter forms pass
// 1.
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

// Changes the number alone: DoState is not run for it, and a change already pending still takes
// place.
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
        // Reset before DoState, so that a ChangeState made inside it stays pending.
        _nextState = -1;
        _stateDelay = 0;
        DoState(_state);
        if (!*alive) {
            return;
        }
    }
    // DoState may have hidden the member or taken it out of its cast. A timed turn or scale
    // catches up once the member is visible again, as its fraction counts from the start time.
    if (!_visible || !_cast) {
        return;
    }
    bool changed = false;
    if (_rotating) {
        if (_continuousRotation) {
            // A late pass makes one step, not several.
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
                    // With a step of 10, 355 becomes 365, wraps to 5, and lies within one step of
                    // 0, so it snaps there.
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
                // Cleared before the cue, so that a rotation started by the listener is kept.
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
        // From 1.0 to 2.0 over 500 ms, 250 ms give f = 0.5 and a scale of 1.5.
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
        // Passing the unchanged scale rebuilds the copy with the new angle or frame. Without a
        // copy, a new frame alone needs no rebuild.
        SetScale(_scale);
    }
}
