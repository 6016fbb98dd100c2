/*
 * Implements the base element of a stage: joining and leaving a cast, geometry, visibility, dirty
 * marking and the per-frame tick. Repainting takes two routes that work together: SetDirtyRect
 * hands the cast a copy of the area the member covers now, while Repaint only raises a flag, from
 * which GetDirtyRect later works out the area. Code that changes position, size or shadow
 * therefore marks the old area first and changes the fields afterwards. Update paints a visible
 * member and clears the flag, and Animate stores the game time and then runs whichever timed
 * effects are active.
 */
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
        // Set directly because the rectangle still has zero size here, and Show refuses an empty
        // one.
        _visible = true;
    }
}

CastMember::~CastMember()
{
    *_alive = false;
    if (_cast) {
        _cast->MemberDestroyed(this);
    }
    // The cast that removed the member may differ from its present one and still refer to it; the
    // comparison avoids notifying the same cast twice.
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

// Passing the current cast removes the member and adds it again, without the Forget call that a
// real change of cast makes.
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
    // Show does nothing for an empty rectangle, so the flag is set here as well; a member without
    // a size still joins as visible.
    _visible = true;
}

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
        // Both calls do nothing on a hidden member, so they have to run before the flag is
        // cleared.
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
    // Only exactly 1.0 takes the plain rectangle. A scale of 1.00001 counts as full size in
    // ScaleIsFullSize but still goes through the scaled getters here.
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

// Covers the member and its shadow together. With a scaled rectangle at (10, 20) of 50 by 30 and a
// shadow offset of (-3, 4), the result starts at (7, 20) and measures 53 by 34: a negative offset
// moves the origin, and either sign adds to the size.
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
    // The rectangle stores 16-bit coordinates, whereas OnMove below receives the full int values.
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
    // The second call marks the area at the new size, so both growing and shrinking are covered;
    // the dirty flag is left as it was.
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
    // A heap copy is needed because the total rectangle is a buffer that the next call overwrites.
    // The cast keeps the copy when it answers true; otherwise it is freed here.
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
    // Values below 1 are raised to 1, so -5 becomes 1. The previous priority was saved unclamped
    // just before.
    _priority = priority < 1 ? 1 : priority;
    if (_cast) {
        // The cast keeps its members in priority order, so the member is taken out and added again
        // to reach its new place.
        _cast->Remove(this, true);
        _cast->Add(this);
    }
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
    // Negative values have already returned, so only the upper limit matters here: 300 is stored
    // as 255. No repaint is requested.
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

// Gives null if the manager, its paint canvas or the canvas's surface is absent, so callers must
// check the result.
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

// The base answers 0 for all four scaled values, so a kind that turns on _usesScaledGeometry must
// override them or its scaled rectangle is empty.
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
        // The member no longer exists after this, so the caller must not touch it once the call
        // returns.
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
    // Without a listener the delay stays set and the cue waits.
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
    // Runs last, so no survival check is needed: nothing touches the member afterwards.
    DoScript();
}
