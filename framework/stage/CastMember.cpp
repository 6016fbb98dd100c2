#include "framework/stage/CastMember.h"

#include <cstdlib>

#include "framework/runtime/Application.h"
#include "framework/runtime/GameTime.h"
#include "framework/stage/AnimationManager.h"
#include "framework/stage/Canvas.h"
#include "framework/stage/Cast.h"

CastMember::CastMember() : Debug("CastMember 1") {}

CastMember::CastMember(Cast* cast, int x, int y, int priority)
    : Debug("CastMember 2"), _rect(x, y, 0, 0), _posX(static_cast<float>(x)), _posY(static_cast<float>(y)),
      _priority(priority), _prevPriority(priority)
{
    if (cast) {
        JoinCast(cast);
    }
}

CastMember::~CastMember()
{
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

bool CastMember::MouseDown(int, int, int)
{
    return false;
}

bool CastMember::MouseUp(int, int, int)
{
    return false;
}

bool CastMember::MouseDrag(int, int)
{
    return false;
}

bool CastMember::MouseMove(int, int, bool)
{
    return false;
}

void CastMember::OnMouseEnter(int, int) {}
void CastMember::OnMouseExit(int, int) {}
void CastMember::OnMouseDown(int, int, int) {}
void CastMember::OnMouseUp(int, int, int) {}
void CastMember::OnMouseOver(int, int, bool) {}
void CastMember::OnMouseHover(int, int) {}
void CastMember::OnMouseHoverEnded() {}

bool CastMember::Clicked(Receiver*, int)
{
    return false;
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

bool CastMember::IsDirty()
{
    return _dirty;
}

bool CastMember::IsVisible()
{
    return _visible;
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
    if (!_visible || !_rect.OnScreen() || !_cast) {
        return;
    }
    Rectangle* area = new Rectangle(GetTotalScreenRect());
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

void CastMember::OnMove(int, int, bool) {}

void CastMember::SetPrevPri(int priority)
{
    _prevPriority = priority;
}

int CastMember::GetPrevPri()
{
    return _prevPriority;
}

bool CastMember::IsMoving()
{
    return false;
}

void CastMember::Animate(unsigned int time)
{
    _curTime = time;
    _dirtyTaken = false;
    DoScript();
}

void CastMember::DoScript() {}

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
