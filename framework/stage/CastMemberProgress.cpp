#include "framework/stage/CastMemberProgress.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <SDL_rotozoom.h>

#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/media/Font.h"
#include "framework/stage/ScaledCopy.h"
#include "framework/media/TextSurface.h"

namespace {

constexpr int MaxSide = 32767;

} // namespace

CastMemberProgress::CastMemberProgress(Cast* cast, Font* font, Color frameColor, Color barColor, int width,
                                       int height, int x, int y, int priority)
    : CastMember(cast, x, y, priority)
{
    Init();
    _font = font;
    _frameColor = frameColor;
    _barColor = barColor;
    _labelColor = frameColor;
    _rebuildLabel = true;
    _ownLabelAlpha = true;
    _labelAlpha = 255;
    SetDimensions(width, height);
    SetAlpha(_alpha);
    Show();
}

CastMemberProgress::~CastMemberProgress()
{
    // The cast repaints a destroyed member's area from the base class's destructor, which no
    // longer knows where the scaled copy lies; the whole area is marked here.
    if (_cast && _cast->Contains(this)) {
        Rectangle* area = new Rectangle(GetTotalScreenRect());
        if (!_cast->AddDirtyRect(area)) {
            delete area;
        }
    }
    delete _labelSurface;
    _labelSurface = nullptr;
    delete _ownCanvas;
    _ownCanvas = nullptr;
}

void CastMemberProgress::Init()
{
    SetName("CastMemberProgress");
    _labelX = LabelUnplaced;
    _percent = 0;
    _label.clear();
    _font = nullptr;
    _labelSurface = nullptr;
    _rebuildLabel = true;
    _labelAlpha = 255;
    _ownLabelAlpha = false;
    _usesScaledGeometry = true;
}

int CastMemberProgress::GetClassMemberType()
{
    return MemberTypeProgress;
}

void CastMemberProgress::SetDimensions(int w, int h)
{
    if (w < 1 || h < 1 || w > MaxSide || h > MaxSide) {
        DebugVar(-1, "WARNING: %s refused a bar of %d x %d pixels", GetName().c_str(), w, h);
        return;
    }
    if (_ownCanvas && _ownCanvas->GetW() == w && _ownCanvas->GetH() == h) {
        return;
    }
    Canvas* canvas = new Canvas(w, h, GetSWPixelFormat());
    if (!canvas->GetSurface()) {
        DebugVar(-1, "ERROR: %s could not make a bar of %d x %d pixels", GetName().c_str(), w, h);
        delete canvas;
        return;
    }
    SetDirtyRect();
    if (_ownCanvas) {
        if (_ownCanvas->HasColorKey()) {
            canvas->UseTransparency(_ownCanvas->GetColorKey(), false);
        }
        delete _ownCanvas;
    }
    _ownCanvas = canvas;
    _rect.w = static_cast<Sint16>(w);
    _rect.h = static_cast<Sint16>(h);
    // A label centred on the old width would sit off centre on the new one.
    _labelX = LabelUnplaced;
    if (_scaledSurface) {
        UpdateScaledSurface();
    }
    SetAlpha(_alpha);
    SetDirtyRect();
}

void CastMemberProgress::SetPercent(int percent)
{
    if (percent < 0 || percent > 100) {
        DebugVar(1, "SetPercent %d kept within 0..100", percent);
    }
    _percent = std::clamp(percent, 0, 100);
    Repaint();
}

void CastMemberProgress::SetColor(Color frameColor, Color barColor)
{
    _frameColor = frameColor;
    _barColor = barColor;
    _rebuildLabel = true;
    Repaint();
}

void CastMemberProgress::SetTextColor(Color color)
{
    SetDirtyRect();
    _labelColor = color;
    _rebuildLabel = true;
    Repaint();
}

void CastMemberProgress::SetUnderColor(Color color)
{
    SetDirtyRect();
    _underColor = color;
    _rebuildLabel = true;
    Repaint();
}

void CastMemberProgress::SetText(const std::string& label, int number)
{
    std::string cut = label.substr(0, MaxLabelLength);
    number = std::clamp(number, 0, 100);
    char text[MaxLabelLength + 16];
    std::snprintf(text, sizeof text, "%s %d", cut.c_str(), number);
    SetText(std::string(text));
}

void CastMemberProgress::SetText(const std::string& label)
{
    SetDirtyRect();
    _label = label;
    ReplaceTextSurface();
    _rebuildLabel = false;
    Repaint();
}

void CastMemberProgress::ReplaceTextSurface()
{
    delete _labelSurface;
    _labelSurface = _label.empty() ? nullptr : new TextSurface(_label, _font, _labelColor, 255);
    SetAlpha(_alpha);
}

void CastMemberProgress::SetTextAlpha(int alpha)
{
    if (alpha > 0) {
        _ownLabelAlpha = true;
        _labelAlpha = LimitAlpha(alpha);
    } else {
        _ownLabelAlpha = false;
    }
    SetAlpha(_alpha);
}

void CastMemberProgress::SetAlpha(int alpha)
{
    CastMember::SetAlpha(alpha);
    // Through the canvas, so that a drop shadow fades with the bar.
    if (_ownCanvas) {
        _ownCanvas->SetAlpha(_alpha);
    }
    if (_scaledSurface) {
        SDL_SetAlpha(_scaledSurface, SDL_SRCALPHA | (_scaledSurface->flags & SDL_RLEACCEL), static_cast<Uint8>(_alpha));
    }
    if (_labelSurface) {
        _labelSurface->SetAlpha(_ownLabelAlpha ? _labelAlpha : _alpha);
    }
    Repaint();
}

void CastMemberProgress::SetDropShadow(int dx, int dy, Color color, int alpha)
{
    SetDirtyRect();
    if (_ownCanvas) {
        _ownCanvas->DeleteDropShadow();
    }
    CastMember::SetDropShadow(dx, dy, color, alpha);
}

void CastMemberProgress::CheckDropShadow()
{
    if (!_ownCanvas || !ShowDropShadow() || _ownCanvas->GetDropShadow()) {
        return;
    }
    // The shadow is cast by what is shown: the scaled copy while there is one.
    _ownCanvas->SetDropShadowSourceSurface(_scaledSurface);
    // The corners a rotation uncovers carry the copy's transparent colour; without a key of
    // its own the canvas is lent that one, or they would cast a shadow.
    bool lent = false;
    if (_scaledSurface && !_ownCanvas->HasColorKey() && (_scaledSurface->flags & SDL_SRCCOLORKEY)) {
        Color key;
        SDL_GetRGB(_scaledSurface->format->colorkey, _scaledSurface->format, &key.r, &key.g, &key.b);
        lent = _ownCanvas->UseTransparency(key, false);
    }
    _ownCanvas->CreateDropShadow(_shadowColor, _shadowAlpha, _shadowX, _shadowY);
    if (lent) {
        _ownCanvas->ClearColorKey();
    }
    _ownCanvas->SetAlpha(_alpha);
}

void CastMemberProgress::RefactorDropShadow()
{
    if (!_ownCanvas) {
        return;
    }
    _ownCanvas->DeleteDropShadow();
    _ownCanvas->SetDropShadowSourceSurface(_scaledSurface);
}

SDL_Surface* CastMemberProgress::CreateScaledSurface(float angle, float zoom, bool smooth)
{
    if (!_ownCanvas) {
        return nullptr;
    }
    // The caller has just freed the old copy, which the shadow may still be made from.
    _ownCanvas->DeleteDropShadow();
    _ownCanvas->SetDropShadowSourceSurface(nullptr);
    SDL_Surface* source = _ownCanvas->GetSurface();
    if (!source) {
        return nullptr;
    }
    // The copy always gets the source's colour key as its transparent colour and fills the
    // corners a rotation uncovers with it. Without a key of the canvas's own that would be
    // black, the bar's own unfilled inside, so a colour the bar does not use is lent instead.
    bool lend = !_ownCanvas->HasColorKey();
    if (lend) {
        const Color candidates[] = {Color(254, 0, 254), Color(1, 254, 253), Color(253, 254, 1)};
        Color standIn = candidates[0];
        for (const Color& c : candidates) {
            standIn = c;
            if (!c.Equals(_frameColor) && !c.Equals(_barColor) && !c.Equals(_underColor) && !c.Equals(_labelColor)) {
                break;
            }
        }
        SDL_SetColorKey(source, SDL_SRCCOLORKEY, SDL_MapRGB(source->format, standIn.r, standIn.g, standIn.b));
    }
    SDL_Surface* copy = rotozoomSurface(source, angle, zoom, smooth ? SMOOTHING_ON : SMOOTHING_OFF);
    if (lend) {
        SDL_SetColorKey(source, 0, 0);
    }
    if (copy) {
        SDL_SetAlpha(copy, SDL_SRCALPHA | (copy->flags & SDL_RLEACCEL), static_cast<Uint8>(_alpha));
    }
    return copy;
}

void CastMemberProgress::UpdateScaledSurface()
{
    if (!_scaledSurface) {
        return;
    }
    SDL_FreeSurface(_scaledSurface);
    _scaledSurface = nullptr;
    _scaledSurface = CreateScaledSurface(_rotation, _scale, _smoothing);
    if (!_scaledSurface) {
        _scale = 1.0f;
    }
    _scaledRect.w = static_cast<Sint16>(GetScaledWidth());
    _scaledRect.h = static_cast<Sint16>(GetScaledHeight());
    if (ShowDropShadow()) {
        RefactorDropShadow();
    }
}

void CastMemberProgress::UseTransparency(const Color& key)
{
    if (!_ownCanvas) {
        return;
    }
    _ownCanvas->UseTransparency(key, false);
    // The shadow's shape follows the transparent colour.
    _ownCanvas->DeleteDropShadow();
    Repaint();
}

void CastMemberProgress::UseTransparency(bool)
{
    UseTransparency(Color(254, 0, 254));
}

int CastMemberProgress::GetScaledWidth()
{
    return scaled_copy::Width(_scaledSurface, _ownCanvas ? _ownCanvas->GetW() : 0);
}

int CastMemberProgress::GetScaledHeight()
{
    return scaled_copy::Height(_scaledSurface, _ownCanvas ? _ownCanvas->GetH() : 0);
}

int CastMemberProgress::GetScaledX()
{
    return scaled_copy::Start(GetX(), _ownCanvas ? _ownCanvas->GetW() : 0, GetScaledWidth());
}

int CastMemberProgress::GetScaledY()
{
    return scaled_copy::Start(GetY(), _ownCanvas ? _ownCanvas->GetH() : 0, GetScaledHeight());
}

Rectangle& CastMemberProgress::GetScaledRect()
{
    // A copy rotated at full size is larger than the bar, so the copy's presence counts, not
    // only the scale.
    if (_ownCanvas && _usesScaledGeometry && (_scaledSurface || !ScaleIsFullSize())) {
        _scaledRect.Set(GetScaledX() + std::min(0, _shadowX), GetScaledY() + std::min(0, _shadowY),
                        GetScaledWidth() + std::abs(_shadowX), GetScaledHeight() + std::abs(_shadowY));
        return _scaledRect;
    }
    return GetRect();
}

Rectangle CastMemberProgress::BarArea()
{
    if (_scaledSurface) {
        return Rectangle(GetScaledX(), GetScaledY(), GetScaledWidth(), GetScaledHeight());
    }
    return GetRect();
}

void CastMemberProgress::DrawBar()
{
    const int w = _ownCanvas->GetW();
    const int h = _ownCanvas->GetH();
    _ownCanvas->SetClipRect(nullptr);
    _ownCanvas->DrawRect(Rectangle(0, 0, w, h), _frameColor);
    // A bar of one or two pixels across is all outline.
    if (w > 2 && h > 2) {
        _ownCanvas->FillRect(Rectangle(1, 1, w - 2, h - 2), _underColor);
        int filled = (w - 2) * _percent / 100;
        if (filled > 0) {
            _ownCanvas->FillRect(Rectangle(1, 1, filled, h - 2), _barColor);
        }
    }
    if (_label.empty()) {
        return;
    }
    if (_rebuildLabel) {
        ReplaceTextSurface();
        _rebuildLabel = false;
    }
    if (!_labelSurface || _labelSurface->GetW() <= 0) {
        return;
    }
    // Placed once, so that a growing number does not make the label jump.
    if (_labelX == LabelUnplaced) {
        _labelX = (w - _labelSurface->GetW()) / 2 - 10;
    }
    _labelSurface->Blit(_ownCanvas, _labelX, (h - _labelSurface->GetH()) / 2 - 2);
}

void CastMemberProgress::Paint(Canvas* canvas)
{
    if (!canvas || !_ownCanvas || !_ownCanvas->GetSurface()) {
        return;
    }
    DrawBar();
    if (_scaledSurface) {
        UpdateScaledSurface();
    }
    CheckDropShadow();
    // Every blit stays inside the clip the stage set for this paint.
    const Rectangle kept = canvas->GetClipRect();
    const Rectangle bar = BarArea();
    SDL_Surface* shadow = _ownCanvas->GetDropShadow();
    if (ShowDropShadow() && shadow) {
        // The shadow lies by its whole offset from what is shown, either way, scaled or not.
        Rectangle at(bar.x + _shadowX, bar.y + _shadowY, shadow->w, shadow->h);
        canvas->SetClipRect(kept - at);
        canvas->Blit(shadow, at.x, at.y);
    }
    canvas->SetClipRect(kept - bar);
    if (_scaledSurface) {
        canvas->Blit(_scaledSurface, bar.x, bar.y);
    } else {
        canvas->Blit(*_ownCanvas, bar.x, bar.y);
    }
    canvas->SetClipRect(kept);
}
