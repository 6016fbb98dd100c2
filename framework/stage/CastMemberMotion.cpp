/*
 * Carries a member across the stage over time, at a steady velocity or towards a target, by
 * elapsed time or by speed per call. SetVelocity, MoveTo and MoveToAccelerate set up the state,
 * and repeated HandleMove calls advance it. The exact position lives in the floats _posX and
 * _posY, while Move gets whole pixels. An end takes two calls: one sets _moveDone, the next clears
 * _moving, settles the priority and reports. A nonzero velocity goes before a target.
 */
#include "framework/stage/CastMember.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "framework/stage/Cast.h"
#include "framework/stage/StageListeners.h"

namespace {

// Animated positions outside this box end the move.
constexpr float AreaMin = -1000.0f;
constexpr float AreaMax = 5000.0f;

bool InArea(float x, float y)
{
    return x >= AreaMin && x <= AreaMax && y >= AreaMin && y <= AreaMax;
}

// Nearest pixel on either side of 0: adding 0.5 and truncating would put -995.0 on -994.
// Anything far outside the allowed area (or not a number) lands far outside it too.
int RoundToPixel(float v)
{
    constexpr float Far = 1000000.0f;
    // Negated so that a value that is not a number enters too; it then fails v >= Far and becomes
    // -1000000. The cast below never sees a float too large for an int.
    if (!(v > -Far && v < Far)) {
        return v >= Far ? static_cast<int>(Far) : -static_cast<int>(Far);
    }
    return static_cast<int>(std::floor(v + 0.5f));
}

} // namespace

void CastMember::StartMoving() {}
void CastMember::OnMove(int, int, bool) {}

float CastMember::GetVelX()
{
    return _velX;
}

float CastMember::GetVelY()
{
    return _velY;
}

// Steers a motion already under way: unlike SetVelocity it neither sets _moving nor reloads the
// float position.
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
    // Stopping reports at once through MoveEnded, as HandleMove does nothing once _moving is
    // false; ReceiverMoveEnded is not called on this path.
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
    // With zero ms and no speed, the next HandleMove finds no duration and puts the member on the
    // target.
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
    // MoveTo resets the mode and the step, so the settings must follow it; StartMoving has run by
    // then and cannot see them.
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
        // Cleared before sending: the listener may ask for another cue or delete the member, and
        // nothing here touches the member afterwards.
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
        // This shared flag outlives the member: the cue in MoveEnded may lead to its deletion, and
        // _receiver may then no longer be read.
        std::shared_ptr<bool> alive = _alive;
        MoveEnded();
        if (*alive && _receiver) {
            _receiver->ReceiverMoveEnded(this);
        }
        return;
    }

    if (_velX != 0 || _velY != 0) {
        if (_lastStepTime == 0) {
            // The first call takes one step at once: 1.0 and 0.0 round to 1 and 0.
            _stepAccumulator = 1.0;
            _prevStepAccumulator = 0.0;
        } else {
            double rate = _cast ? _cast->GetStepsPerMs() : 0.1;
            _stepAccumulator += static_cast<double>(_curTime - _lastStepTime) * rate;
        }
        _lastStepTime = _curTime;
        // Steps are the difference of two rounded totals, so fractions carry over. At 0.1 per ms,
        // 25 ms take the total from 1.0 to 3.5 and give 3 steps; the next 25 ms take it to 6.0 and
        // give 2.
        int steps = static_cast<int>(_stepAccumulator + 0.5) - static_cast<int>(_prevStepAccumulator + 0.5);
        _prevStepAccumulator = _stepAccumulator;
        for (int i = 0; i < steps; ++i) {
            int nx = RoundToPixel(_posX + _velX);
            int ny = RoundToPixel(_posY + _velY);
            if (!CanMove(nx, ny)) {
                // The position stays as it is, and the next step asks again with whatever velocity
                // CanMove has left.
                continue;
            }
            _posX += _velX;
            _posY += _velY;
            // Returns before Move, so the member stays on the pixel it had.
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
        // In a timed move the speed is the number of ms the start is pulled back at each interval.
        // With a step of 40 from the fifth interval on, the pulls are 40, 80 and so on; by the
        // twentieth they add up to 5440, enough to finish a 5000 ms glide.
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
            // The step is _speed pixels per call along the straight line: 30 and 40 pixels off at
            // speed 10 gives distance 50, ratio 0.2 and a move of 6 and 8.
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
            // Other ends that jump to the target: too many steps, a negative speed that has driven
            // the member out of the area, or less than a pixel left on both axes.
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
            // Worked out from the fixed start rather than the last position, so rounding does not
            // add up: from 100 to 200, a quarter of the time gives 125.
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
            // Fractions are cut, not rounded: 125.9 is shown at 125, while the float keeps the
            // rest.
            Move(static_cast<int>(_posX), static_cast<int>(_posY), false);
        }
    }
    OnMove(static_cast<int>(_posX), static_cast<int>(_posY), true);
}
