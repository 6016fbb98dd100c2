/*
 * Paints the dialog's items into its own canvas, then copies that canvas, or a scaled surface made
 * from it, to the target. RepaintAll sets _rebuildBackground, and the next Paint redraws the
 * background before the items. Scaled geometry, hit testing and the drop shadow share
 * _scaledSurface, which is null when there is no scaled copy.
 */
#include "framework/dialogs/CastMemberDialog.h"

#include <algorithm>
#include <cstdlib>

#include <SDL_rotozoom.h>

#include "framework/dialogs/DialogItem.h"
#include "framework/runtime/Application.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/media/Image.h"

// ---- Alpha, fades, scaling

void CastMemberDialog::SetAlpha(int alpha)
{
    CastMember::SetAlpha(alpha);
    if (_canvas) {
        // Reads the alpha back, so the canvas gets the value the base class holds after the call.
        _canvas->SetAlpha(GetAlpha());
    }
    Repaint();
}

void CastMemberDialog::FadeIn(int alpha, unsigned int ms, CueListener* listener)
{
    // Once the dialog is closing, a new fade is dropped, and its listener is not passed on either.
    if (!_closing) {
        CastMember::FadeIn(alpha, ms, listener);
    }
}

void CastMemberDialog::FadeOut(int alpha, unsigned int ms, CueListener* listener)
{
    if (!_closing) {
        CastMember::FadeOut(alpha, ms, listener);
    }
}

void CastMemberDialog::CheckDropShadow()
{
    if (!_canvas || !ShowDropShadow() || !Application::DialogDropShadowsAllowed()) {
        return;
    }
    if (!_canvas->GetDropShadow()) {
        _canvas->CreateDropShadow(_shadowColor, _shadowAlpha, _shadowX, _shadowY);
        _canvas->SetAlpha(GetAlpha());
    }
}

SDL_Surface* CastMemberDialog::CreateScaledSurface(float angle, float zoom, bool smooth)
{
    if (!_canvas || !_canvas->GetSurface()) {
        return nullptr;
    }
    // rotozoomSurface allocates a new surface, so the caller has to free the result.
    return rotozoomSurface(_canvas->GetSurface(), angle, zoom, smooth ? SMOOTHING_ON : 0);
}

void CastMemberDialog::RefactorDropShadow()
{
    if (_canvas) {
        // With the old shadow gone, CheckDropShadow creates a new one during the next Paint, after
        // the source has been switched.
        _canvas->DeleteDropShadow();
        _canvas->SetDropShadowSourceSurface(_scaledSurface);
    }
}

int CastMemberDialog::GetScaledWidth()
{
    if (_scaledSurface) {
        return _scaledSurface->w;
    }
    return _canvas ? _canvas->GetW() : GetW();
}

int CastMemberDialog::GetScaledHeight()
{
    if (_scaledSurface) {
        return _scaledSurface->h;
    }
    return _canvas ? _canvas->GetH() : GetH();
}

int CastMemberDialog::GetScaledX()
{
    int w = _canvas ? _canvas->GetW() : GetW();
    // Keeps the scaled dialog centred on its full-size place: at x = 100 with a canvas 400 wide
    // and a scaled width of 200, the result is 100 + 200 / 2 = 200.
    return GetX() + (w - GetScaledWidth()) / 2;
}

int CastMemberDialog::GetScaledY()
{
    int h = _canvas ? _canvas->GetH() : GetH();
    return GetY() + (h - GetScaledHeight()) / 2;
}

Rectangle& CastMemberDialog::GetScaledRect()
{
    if (!_canvas || ScaleIsFullSize()) {
        _scaledRect = GetRect();
        return _scaledRect;
    }
    int x = GetScaledX();
    int y = GetScaledY();
    // A shadow to the left or above moves the corner out. An offset of -5 shifts x by -5 and adds
    // 5 to the width; +5 only adds to the width. The result refers to _scaledRect, which the next
    // call overwrites.
    if (_shadowX < 0) {
        x += _shadowX;
    }
    if (_shadowY < 0) {
        y += _shadowY;
    }
    _scaledRect = Rectangle(x, y, GetScaledWidth() + std::abs(_shadowX), GetScaledHeight() + std::abs(_shadowY));
    return _scaledRect;
}

bool CastMemberDialog::OnPixel(int x, int y)
{
    // Without per-pixel accuracy every point counts as a hit, even one outside the dialog.
    if (!_perPixelAccuracy) {
        return true;
    }
    if (!_canvas) {
        return false;
    }
    bool scaled = _scaledSurface && !ScaleIsFullSize();
    int left = scaled ? GetScaledX() : GetX();
    int top = scaled ? GetScaledY() : GetY();
    int w = scaled ? _scaledSurface->w : _canvas->GetW();
    int h = scaled ? _scaledSurface->h : _canvas->GetH();
    if (x < left || y < top || x >= left + w || y >= top + h) {
        return false;
    }
    if (!_canvas->HasColorKey()) {
        return true;
    }
    Color key = _canvas->GetColorKey();
    Color pixel = scaled ? _canvas->GetPixel(_scaledSurface, x - left, y - top) : _canvas->GetPixel(x - left, y - top);
    // A pixel in the key colour counts as a hole; only red, green and blue are compared.
    return !(pixel.r == key.r && pixel.g == key.g && pixel.b == key.b);
}

// ---- Painting

void CastMemberDialog::SetMembersDirty()
{
    for (DialogItem* item : _items) {
        item->SetDirty();
    }
    // A pop-up over the dialog changes how its buttons look: the dirty items must reach the screen.
    Repaint();
}

void CastMemberDialog::RepaintAll(Rectangle* r)
{
    _rebuildBackground = true;
    if (!r) {
        Repaint();
        return;
    }
    // Without a cast only the rebuild flag is set, and no repaint is requested.
    if (!_cast) {
        return;
    }
    // The rectangle arrives relative to the dialog: (5, 5) in a dialog at (100, 50) becomes (105,
    // 55). If AddDirtyRect returns false, the rectangle is still ours to delete.
    Rectangle* onScreen = new Rectangle(r->x + GetX(), r->y + GetY(), r->w, r->h);
    if (!_cast->AddDirtyRect(onScreen)) {
        delete onScreen;
    }
    Repaint();
}

void CastMemberDialog::UpdateBackground()
{
    if (!_canvas) {
        return;
    }
    int w = _canvas->GetW();
    int h = _canvas->GetH();
    if (_backImage) {
        int iw = _backImage->GetW();
        int ih = _backImage->GetH();
        // A size of 0 would keep the tiling loops below from ever advancing.
        if (iw < 1 || ih < 1) {
            DebugVar(0, "Dialog background of %d x %d pixels not tiled", iw, ih);
        } else {
            for (int y = 0; y < h; y += ih) {
                for (int x = 0; x < w; x += iw) {
                    _backImage->Blit(_canvas, x, y);
                }
            }
        }
    }
    if (_overlayImage) {
        _overlayImage->Blit(_canvas, _overlayPosition.x, _overlayPosition.y);
    }
    Rectangle* all = new Rectangle(0, 0, w, h);
    if (!_canvas->AddDirtyRect(all)) {
        delete all;
    }
    _canvas->UpdateRects();
    // Rings run inwards: a border width of 3 draws insets 0, 1 and 2 in the first colour, then
    // inset 3 in the second. Width 0 leaves only the second, at the edge.
    for (int i = 0; i < _borderWidth; ++i) {
        _canvas->DrawRect(Rectangle(i, i, w - 2 * i, h - 2 * i), _borderColor1);
    }
    int b = _borderWidth;
    _canvas->DrawRect(Rectangle(b, b, w - 2 * b, h - 2 * b), _borderColor2);
}

void CastMemberDialog::Paint(Canvas* target)
{
    if (_rebuildBackground) {
        // Cleared first, so that a RepaintAll made during the update is kept for the next Paint.
        // The items are then marked dirty because the new background covers them.
        _rebuildBackground = false;
        UpdateBackground();
        SetMembersDirty();
    }
    if (!_shown || !_canvas || !target) {
        return;
    }
    Rectangle savedClip = target->GetClipRect();
    bool scaled = _scaledSurface && !ScaleIsFullSize();
    Rectangle area = scaled ? GetScaledRect() : GetRect();
    Rectangle clip(area.x + std::min(0, _shadowX), area.y + std::min(0, _shadowY), area.w + std::abs(_shadowX),
                   area.h + std::abs(_shadowY));
    target->SetClipRect(clip);
    CheckDropShadow();
    if (ShowDropShadow() && _canvas->GetDropShadow()) {
        int sx = (scaled ? GetScaledX() : GetX()) + std::max(0, _shadowX);
        int sy = (scaled ? GetScaledY() : GetY()) + std::max(0, _shadowY);
        target->Blit(_canvas->GetDropShadow(), sx, sy);
    }
    bool active = IsCurrentDialog();
    _canvas->Lock();
    for (DialogItem* item : _items) {
        // Items use canvas coordinates, and only those that actually painted add a rectangle to
        // update.
        if (item->Paint(_canvas, 0, 0, active)) {
            Rectangle* painted = new Rectangle(item->GetPaintRect());
            if (!_canvas->AddDirtyRect(painted)) {
                delete painted;
            }
        }
    }
    _canvas->Unlock();
    _canvas->UpdateRects();
    if (_overlaySet && scaled) {
        // Applies the same scale again now that the items are painted, then tests _scaledSurface
        // afresh because the call may have changed it.
        SetScale(GetScale());
        scaled = _scaledSurface && !ScaleIsFullSize();
    }
    if (scaled) {
        target->SetClipRect(GetScaledRect());
        target->Blit(_scaledSurface, GetScaledX(), GetScaledY());
    } else {
        Rectangle screen(GetX(), GetY(), _canvas->GetW(), _canvas->GetH());
        target->SetClipRect(screen);
        target->Blit(*_canvas, GetX(), GetY());
    }
    target->SetClipRect(savedClip);
}
