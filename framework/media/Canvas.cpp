/*
 * Wraps one SDL surface as image and drawing target: it loads or creates the surface, draws into
 * it, derives a drop shadow and collects dirty rectangles for the display. The constructors pass
 * their surface to Init, and the destructor frees it. SetColorKey records the key by which
 * CreateDropShadow tells opaque pixels, and CreateDropShadow records the coverage that SetAlpha
 * needs to fade the shadow. Rectangles queued with AddDirtyRect are trimmed, sent and deleted by
 * UpdateRects. A default pixel format shared by the canvases sits behind one recursive lock and
 * serves when the caller names no format.
 */
#include "framework/media/Canvas.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "framework/runtime/Application.h"
#include "framework/runtime/DebugLifetime.h"
#include "framework/media/PixelAccess.h"

int Canvas::s_level = 0;

namespace {

// The surface lock and the default pixel format it guards. Built on first use and never
// destroyed; re-entrant because a screen-mode change creates surfaces while it holds it.
struct SurfaceServices {
    std::recursive_mutex lock;
    bool hasDefaultFormat = false;
    SDL_PixelFormat defaultFormat{};
};

SurfaceServices& Services()
{
    // Function-local, so the first caller builds it exactly once even with several threads;
    // leaving it undestroyed keeps the lock usable during static destruction.
    static SurfaceServices* services = new SurfaceServices;
    return *services;
}

SDL_Surface* NewSurface(Uint32 flags, int w, int h, const SDL_PixelFormat& fmt)
{
    if (w <= 0 || h <= 0) {
        return nullptr;
    }
    return SDL_CreateRGBSurface(flags, w, h, fmt.BitsPerPixel, fmt.Rmask, fmt.Gmask, fmt.Bmask,
                                fmt.Amask);
}

bool IsKeepFileFormat(const SDL_PixelFormat* fmt)
{
    // Compares the address, not the contents: the marker is one particular pointer, and callers
    // test for it before they read fmt as a real format.
    return fmt == Canvas::KeepFileFormat();
}

// Images kept in their file's format still go through the 32-bit pixel passes, so a file of
// fewer bits becomes 32-bit here; a colour key or an alpha channel turns into real alpha.
SDL_Surface* ConvertTo32(SDL_Surface* s)
{
    if (!s || s->format->BytesPerPixel == 4) {
        return s;
    }
    // A palette image with a colour key has no Amask, yet it needs an alpha channel to hold its
    // transparent pixels.
    bool alpha = s->format->Amask != 0 || (s->flags & SDL_SRCCOLORKEY) != 0;
    SDL_Surface* model = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0x00FF0000, 0x0000FF00,
                                              0x000000FF, alpha ? 0xFF000000 : 0);
    if (!model) {
        return s;
    }
    SDL_Surface* converted = SDL_ConvertSurface(s, model->format, SDL_SWSURFACE);
    SDL_FreeSurface(model);
    if (!converted) {
        return s;
    }
    SDL_FreeSurface(s);
    return converted;
}

bool EightBitChannels(const SDL_PixelFormat* f)
{
    // A loss of 0 means the channel keeps all 8 bits, so shifting a masked value down gives the
    // full 0..255.
    return f->BytesPerPixel == 4 && !f->palette && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0;
}

// The form a picture with its own alpha is drawn from: the colour masks of the surface the
// stage paints into, alpha in the byte they leave. A file keeps its own byte order (a PNG
// decodes with red in the low byte), which no blend but SDL's generic one accepts.
bool AlphaDrawFormat(Uint32 masks[4])
{
    SDL_PixelFormat paint;
    if (Canvas::GetDefaultPixelFormat(paint) && EightBitChannels(&paint)) {
        masks[0] = paint.Rmask;
        masks[1] = paint.Gmask;
        masks[2] = paint.Bmask;
    } else {
        masks[0] = 0x00FF0000;
        masks[1] = 0x0000FF00;
        masks[2] = 0x000000FF;
    }
    // With the colours in 0x00FFFFFF the remainder is 0xFF000000. Channels that straddle byte
    // borders leave a scattered remainder, which the next test turns down.
    masks[3] = ~(masks[0] | masks[1] | masks[2]);
    return masks[3] == 0xFF000000 || masks[3] == 0x000000FF || masks[3] == 0x0000FF00 || masks[3] == 0x00FF0000;
}

// Moves the channels of a 32-bit picture with alpha into the draw format, byte for byte (SDL's
// own conversion goes through its blend setup, which differs between runtimes), and frees the
// loaded surface: one decoded copy stays. A picture already in that form, or one that cannot be
// converted, is kept as it is.
SDL_Surface* ToAlphaDrawFormat(SDL_Surface* s)
{
    if (!s || !s->format->Amask || !EightBitChannels(s->format) || s->format->Aloss != 0) {
        return s;
    }
    Uint32 masks[4];
    const SDL_PixelFormat* f = s->format;
    if (!AlphaDrawFormat(masks) ||
        (f->Rmask == masks[0] && f->Gmask == masks[1] && f->Bmask == masks[2] && f->Amask == masks[3])) {
        return s;
    }
    SDL_Surface* converted =
        SDL_CreateRGBSurface(SDL_SWSURFACE, s->w, s->h, 32, masks[0], masks[1], masks[2], masks[3]);
    if (!converted) {
        return s;
    }
    {
        pixels::SurfaceLock from(s);
        pixels::SurfaceLock to(converted);
        if (!from.Ok() || !to.Ok()) {
            SDL_FreeSurface(converted);
            return s;
        }
        const SDL_PixelFormat* t = converted->format;
        for (int y = 0; y < s->h; ++y) {
            const Uint32* in = pixels::Row32(s, y);
            Uint32* out = pixels::Row32(converted, y);
            for (int x = 0; x < s->w; ++x) {
                const Uint32 p = in[x];
                // Each channel goes down by the source shift and up by the target one. With red in
                // the low byte, 0x80112233 has red 0x33, green 0x22 and blue 0x11; for a target
                // with red at bit 16 and blue at bit 0 it becomes 0x80332211.
                out[x] = ((p & f->Rmask) >> f->Rshift) << t->Rshift | ((p & f->Gmask) >> f->Gshift) << t->Gshift |
                         ((p & f->Bmask) >> f->Bshift) << t->Bshift | ((p & f->Amask) >> f->Ashift) << t->Ashift;
            }
        }
    }
    if (s->flags & SDL_SRCCOLORKEY) {
        Uint8 r, g, b;
        // The key is a pixel value in the old layout, so it is taken apart and mapped again for
        // the new one.
        SDL_GetRGB(f->colorkey, s->format, &r, &g, &b);
        SDL_SetColorKey(converted, SDL_SRCCOLORKEY, SDL_MapRGB(converted->format, r, g, b));
    }
    SDL_SetAlpha(converted, s->flags & SDL_SRCALPHA, f->alpha);
    SDL_FreeSurface(s);
    return converted;
}

} // namespace

Canvas::Canvas(SDL_Surface* surface) : Debug("Canvas")
{
    Init(surface);
}

Canvas::Canvas(const std::string& file, SDL_PixelFormat* fmt) : Debug("Canvas")
{
    s_level = DebugLifetime::SetDebugLevel("Canvas", this, s_level);
    if (file.empty()) {
        Init(nullptr);
        return;
    }
    SDL_Surface* s = nullptr;
    if (IsKeepFileFormat(fmt)) {
        s = ToAlphaDrawFormat(ConvertTo32(LoadImgToSurface(file)));
    } else if (fmt) {
        s = LoadImgCompatibleToSurface(file, fmt);
    } else {
        SDL_PixelFormat defaultFormat;
        if (GetDefaultPixelFormat(defaultFormat)) {
            s = LoadImgCompatibleToSurface(file, &defaultFormat);
        } else {
            s = LoadImgToSurface(file);
        }
    }
    Init(s);
}

Canvas::Canvas(int w, int h, SDL_PixelFormat* fmt) : Debug("Canvas")
{
    SDL_Surface* s = nullptr;
    // Order of choice: the caller's format, then the shared default, then that of the video
    // surface. With none of them the canvas is left without a surface.
    if (fmt && !IsKeepFileFormat(fmt)) {
        s = NewSurface(SDL_SWSURFACE, w, h, *fmt);
    } else {
        SDL_PixelFormat defaultFormat;
        if (GetDefaultPixelFormat(defaultFormat)) {
            s = NewSurface(SDL_SWSURFACE, w, h, defaultFormat);
        } else if (SDL_Surface* video = SDL_GetVideoSurface()) {
            s = NewSurface(SDL_SWSURFACE, w, h, *video->format);
        } else {
            DebugVar(-1, "ERROR: No pixel format for a new %d x %d surface", w, h);
        }
    }
    Init(s);
}

Canvas::~Canvas()
{
    if (_surface) {
        SDL_FreeSurface(_surface);
        _surface = nullptr;
    }
    // Frees the shadow but not _dropShadowSource, which is borrowed.
    DeleteDropShadow();
    for (Rectangle* r : _dirtyRects) {
        delete r;
    }
    _dirtyRects.clear();
}

void Canvas::Init(SDL_Surface* s)
{
    // The shadow was cut for the old surface, so it goes with it; the borrowed source is
    // forgotten, not freed.
    DeleteDropShadow();
    _dropShadowSource = nullptr;
    _shadowClearPixel = 0;
    _perPixelAlpha = 255;
    _colorKeySet = false;
    // The canvas owns its surface: one replaced here would otherwise be lost.
    if (_surface && _surface != s) {
        SDL_FreeSurface(_surface);
    }
    _surface = s;
    _loaded = s != nullptr;
}

void Canvas::DeleteDropShadow()
{
    if (_dropShadow) {
        SDL_FreeSurface(_dropShadow);
        _dropShadow = nullptr;
    }
    _dropShadowCoverage.clear();
}

// The surface is borrowed: it must stay alive for as long as CreateDropShadow may be called. Null
// makes the canvas's own surface the source again.
void Canvas::SetDropShadowSourceSurface(SDL_Surface* s) { _dropShadowSource = s; }

SDL_Surface* Canvas::GetSurface() { return _surface; }

void Canvas::SetSurface(SDL_Surface* s)
{
    // The surface held until now is not freed here, unlike in Init; the destructor frees the one
    // in place at the end.
    _surface = s;
    for (Rectangle* r : _dirtyRects) {
        delete r;
    }
    _dirtyRects.clear();
}

// False also covers a surface that needs no locking, so it does not mean that the pixels are out
// of reach.
bool Canvas::Lock(SDL_Surface* s)
{
    if (!s || !SDL_MUSTLOCK(s)) {
        return false;
    }
    return SDL_LockSurface(s) == 0;
}

bool Canvas::Lock() { return Lock(_surface); }

void Canvas::Unlock(SDL_Surface* s)
{
    if (s && SDL_MUSTLOCK(s)) {
        SDL_UnlockSurface(s);
    }
}

void Canvas::Unlock() { Unlock(_surface); }

Color Canvas::GetPixel(SDL_Surface* s, int x, int y)
{
    if (!pixels::Inside(s, x, y)) {
        DebugVar(-1, "WARNING: GetPixel refused outside the surface at %d, %d", x, y);
        // Transparent black stands for a refusal, so a caller cannot tell it from a real pixel of
        // that value.
        return Color(0, 0, 0, 0);
    }
    pixels::SurfaceLock guard(s);
    if (!guard.Ok()) {
        return Color(0, 0, 0, 0);
    }
    Color c;
    SDL_GetRGBA(pixels::Read(s, x, y), s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

Color Canvas::GetPixel(int x, int y) { return GetPixel(_surface, x, y); }

bool Canvas::SetPixel(SDL_Surface* s, int x, int y, const Color& c)
{
    if (!pixels::Inside(s, x, y)) {
        DebugVar(-1, "WARNING: SetPixel refused outside the surface at %d, %d", x, y);
        return false;
    }
    pixels::SurfaceLock guard(s);
    if (!guard.Ok()) {
        return false;
    }
    pixels::Write(s, x, y, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    return true;
}

bool Canvas::SetPixel(int x, int y, const Color& c) { return SetPixel(_surface, x, y, c); }

Color Canvas::MatchColor(Color& c)
{
    if (_surface) {
        // A round trip through the surface format: c ends up as the colour the surface can really
        // store, which on a 16-bit surface may differ from the one asked for. Alpha is untouched.
        Uint32 pixel = SDL_MapRGB(_surface->format, c.r, c.g, c.b);
        SDL_GetRGB(pixel, _surface->format, &c.r, &c.g, &c.b);
    }
    return c;
}

int Canvas::GetW() const { return _surface ? _surface->w : 0; }

int Canvas::GetH() const { return _surface ? _surface->h : 0; }

// True hands r over to the canvas, which deletes it later; on false it still belongs to the
// caller. The trimming at the left and top changes r itself, not a copy.
bool Canvas::AddDirtyRect(Rectangle* r)
{
    if (!r) {
        return false;
    }
    if (r->OnScreen()) {
        if (r->x < 0) {
            // Width before x, since it needs the old x: x = -10 and w = 50 become 0 and 40.
            // OnScreen has checked that x + w is above 0, so something remains.
            r->w = static_cast<Sint16>(r->w + r->x);
            r->x = 0;
        }
        if (r->y < 0) {
            r->h = static_cast<Sint16>(r->h + r->y);
            r->y = 0;
        }
    }
    if (r->w < 1 || r->h < 1) {
        return false;
    }
    _dirtyRects.push_back(r);
    return true;
}

bool Canvas::AddDirtyRect(short x, short y, short w, short h)
{
    Rectangle* r = new Rectangle(x, y, w, h);
    if (AddDirtyRect(r)) {
        return true;
    }
    delete r;
    return false;
}

void Canvas::ClearDirtyRects()
{
    for (Rectangle* r : _dirtyRects) {
        delete r;
    }
    _dirtyRects.clear();
}

void Canvas::ClearDirtyRect(Rectangle* r, bool del)
{
    // Searches by address, so an equal rectangle elsewhere does not match. With del false the
    // caller takes the rectangle back; one that is not in the list is left alone either way.
    auto it = std::find(_dirtyRects.begin(), _dirtyRects.end(), r);
    if (it == _dirtyRects.end()) {
        return;
    }
    _dirtyRects.erase(it);
    if (del) {
        delete r;
    }
}

void Canvas::UpdateRects()
{
    if (_dirtyRects.empty()) {
        return;
    }
    int width = GetW();
    int height = GetH();
    // Only the video surface can be sent to the display; SDL has nowhere to send another.
    bool onDisplay = _surface && width > 0 && height > 0 && _surface == SDL_GetVideoSurface();
    std::vector<SDL_Rect> send;
    send.reserve(_dirtyRects.size());
    for (Rectangle* r : _dirtyRects) {
        if (!r) {
            // A null entry stands for the whole surface, so it replaces what was collected and the
            // rest of the list no longer matters.
            send.assign(1, SDL_Rect{0, 0, static_cast<Uint16>(std::max(width, 0)), static_cast<Uint16>(std::max(height, 0))});
            break;
        }
        if (width <= 0 || height <= 0) {
            continue;
        }
        // SDL_UpdateRects wants rectangles that lie within the screen. The corner is clamped first
        // so that width - x is at least 1 below: on a surface 800 wide, x = 780 and w = 50 give w
        // = 20.
        r->x = static_cast<Sint16>(std::clamp<int>(r->x, 0, width - 1));
        r->y = static_cast<Sint16>(std::clamp<int>(r->y, 0, height - 1));
        if (r->x + r->w >= width) {
            r->w = static_cast<Sint16>(width - r->x);
        }
        if (r->y + r->h >= height) {
            r->h = static_cast<Sint16>(height - r->y);
        }
        if (r->w > 0 && r->h > 0) {
            send.push_back(SDL_Rect{r->x, r->y, static_cast<Uint16>(r->w), static_cast<Uint16>(r->h)});
        }
    }
    // One call for the frame: classic SDL waits for the X server once instead of once a
    // rectangle, and the layer over SDL2 copies them all before it decides to present, where
    // one by one it could present a frame half sent.
    if (onDisplay && !send.empty()) {
        SDL_UpdateRects(_surface, static_cast<int>(send.size()), send.data());
    }
    // The list is emptied even when nothing was sent, so a canvas off the display does not pile up
    // rectangles.
    ClearDirtyRects();
}

bool Canvas::Flip()
{
    if (!_surface || _surface != SDL_GetVideoSurface()) {
        return false;
    }
    return SDL_Flip(_surface) == 0;
}

bool Canvas::SetColorKey(const Color& c, bool rle)
{
    if (!_surface) {
        return false;
    }
    // Remembered as a pixel value in this surface's format for CreateDropShadow; SDL_MapRGB takes
    // no alpha, so that of c plays no part.
    _colorKey = SDL_MapRGB(_surface->format, c.r, c.g, c.b);
    _colorKeySet = true;
    Uint32 flags = SDL_SRCCOLORKEY | (rle ? SDL_RLEACCEL : 0);
    return SDL_SetColorKey(_surface, flags, _colorKey) == 0;
}

Color Canvas::GetColorKey()
{
    Color c(0, 0, 0, 255);
    if (_surface) {
        // Reads the surface's own record, not _colorKey, and does not tell whether a key is
        // switched on.
        SDL_GetRGB(_surface->format->colorkey, _surface->format, &c.r, &c.g, &c.b);
    }
    return c;
}

bool Canvas::ClearColorKey()
{
    _colorKeySet = false;
    if (!_surface) {
        return false;
    }
    return SDL_SetColorKey(_surface, 0, 0) == 0;
}

bool Canvas::UseTransparency(bool on, bool rle)
{
    if (!on) {
        return ClearColorKey();
    }
    if (!_surface) {
        return false;
    }
    Lock();
    // The top left pixel names the transparent colour, so images for this call need their
    // background there.
    Color key = GetPixel(0, 0);
    Unlock();
    return SetColorKey(key, rle);
}

bool Canvas::UseTransparency(const Color& c, bool rle)
{
    Lock();
    bool ok = SetColorKey(c, rle);
    Unlock();
    return ok;
}

bool Canvas::SetClipRect(const Rectangle& r)
{
    if (!_surface) {
        return false;
    }
    SDL_Rect clip = pixels::ToSdl(r);
    // SDL returns true only if the rectangle meets the surface; false can therefore mean that the
    // clip was set but leaves nothing to draw on.
    return SDL_SetClipRect(_surface, &clip) == SDL_TRUE;
}

bool Canvas::SetClipRect(const Rectangle* r)
{
    if (r) {
        return SetClipRect(*r);
    }
    if (!_surface) {
        return false;
    }
    return SDL_SetClipRect(_surface, nullptr) == SDL_TRUE;
}

Rectangle Canvas::GetClipRect()
{
    if (!_surface) {
        return Rectangle(0, 0, 0, 0);
    }
    SDL_Rect clip;
    SDL_GetClipRect(_surface, &clip);
    return Rectangle(clip);
}

bool Canvas::FillRect(const Rectangle& r, const Color& c)
{
    if (!_surface) {
        return false;
    }
    // SDL may write the clipped area back, so it gets a copy of r. The colour is mapped without
    // its alpha.
    SDL_Rect area = pixels::ToSdl(r);
    return SDL_FillRect(_surface, &area, SDL_MapRGB(_surface->format, c.r, c.g, c.b)) == 0;
}

void Canvas::DrawRect(const Rectangle& r, const Color& c)
{
    if (!_surface || r.w <= 0 || r.h <= 0) {
        return;
    }
    Uint32 pixel = SDL_MapRGBA(_surface->format, c.r, c.g, c.b, c.a);
    pixels::SurfaceLock guard(_surface);
    if (!guard.Ok()) {
        return;
    }
    // Like every other drawing call, the outline stays inside the clip rectangle: the stage
    // clips each member to what the frame repaints.
    const SDL_Rect& clip = _surface->clip_rect;
    int minX = std::max<int>(clip.x, 0);
    int minY = std::max<int>(clip.y, 0);
    int maxX = std::min<int>(clip.x + clip.w, _surface->w) - 1;
    int maxY = std::min<int>(clip.y + clip.h, _surface->h) - 1;
    int left = r.x;
    // The last column inside the rectangle: x = 10 and w = 5 give columns 10 to 14.
    int right = r.x + r.w - 1;
    int top = r.y;
    int bottom = r.y + r.h - 1;
    int firstColumn = std::max(left, minX);
    int lastColumn = std::min(right, maxX);
    for (int y = std::max(top, minY); y <= std::min(bottom, maxY); ++y) {
        // Compared with the unclipped edges, so a side cut off by the clip is left out rather than
        // redrawn along the clip border.
        if (y == top || y == bottom) {
            for (int x = firstColumn; x <= lastColumn; ++x) {
                pixels::Write(_surface, x, y, pixel);
            }
            continue;
        }
        if (left >= minX && left <= maxX) {
            pixels::Write(_surface, left, y, pixel);
        }
        if (right >= minX && right <= maxX) {
            pixels::Write(_surface, right, y, pixel);
        }
    }
}

bool Canvas::Clear(const Color& c)
{
    if (!_surface) {
        return false;
    }
    // A null area asks for the whole surface, though SDL still keeps to the clip rectangle.
    return SDL_FillRect(_surface, nullptr, SDL_MapRGB(_surface->format, c.r, c.g, c.b)) == 0;
}

bool Canvas::Blit(SDL_Surface* src, int x, int y)
{
    if (!_surface || !src) {
        return false;
    }
    // No surface reaches that far: there is nothing to draw, as for any blit off the surface.
    if (!pixels::FitsSdlPosition(x, y)) {
        return true;
    }
    SDL_Rect at{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    return pixels::Blit(src, nullptr, _surface, &at);
}

bool Canvas::Blit(Canvas& src, int x, int y) { return Blit(src.GetSurface(), x, y); }

bool Canvas::Blit(const Rectangle& dst, SDL_Surface* src, const Rectangle& part)
{
    if (!_surface || !src) {
        return false;
    }
    SDL_Rect from = pixels::ToSdl(part);
    SDL_Rect to = pixels::ToSdl(dst);
    return pixels::Blit(src, &from, _surface, &to);
}

bool Canvas::Blit(const Rectangle& dst, Canvas& src, const Rectangle& part)
{
    return Blit(dst, src.GetSurface(), part);
}

// Builds a surface of the source's size that holds the shadow colour where it shows past the image
// and an invisible pixel elsewhere. The canvas owns the result, which lasts until the shadow is
// rebuilt, Init runs or the canvas is destroyed. c comes back with its alpha set to the clamped
// value.
SDL_Surface* Canvas::CreateDropShadow(Color& c, int alpha, int dx, int dy)
{
    // Without an offset the call ends before the old shadow is dropped, whereas the refusals below
    // leave the canvas without one.
    if (dx == 0 && dy == 0) {
        return nullptr;
    }
    DeleteDropShadow();
    if (!Application::DropShadowsAllowed()) {
        return nullptr;
    }
    SDL_Surface* source = _dropShadowSource ? _dropShadowSource : _surface;
    if (!source) {
        return nullptr;
    }
    const SDL_PixelFormat* sf = source->format;
    if (sf->Amask == 0xFF000000) {
        DebugVar(-1, "Calling CreateDropShadow on a per-pixel alpha image is not useful or allowed.");
        return nullptr;
    }
    Uint32 rgbMask = sf->Rmask | sf->Gmask | sf->Bmask;
    // The top byte has to be free of colour, because the shadow keeps its alpha there and its
    // colour in the source's layout.
    if (sf->BytesPerPixel != 4 || (rgbMask & 0xFF000000) != 0) {
        DebugVar(-1, "WARNING: CreateDropShadow skipped: the image is not 32-bit with its colour in the low 24 bits");
        return nullptr;
    }
    alpha = std::clamp(alpha, 0, 255);
    _dropShadowAlpha = alpha;
    c.a = static_cast<Uint8>(alpha);

    int w = source->w;
    int h = source->h;
    SDL_Surface* shadow =
        SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, sf->Rmask, sf->Gmask, sf->Bmask, 0xFF000000);
    if (!shadow) {
        DebugVar(-1, "ERROR: CreateDropShadow could not make a %d x %d surface", w, h);
        return nullptr;
    }
    pixels::SurfaceLock sourceLock(source);
    pixels::SurfaceLock shadowLock(shadow);
    if (!sourceLock.Ok() || !shadowLock.Ok()) {
        SDL_FreeSurface(shadow);
        return nullptr;
    }
    // The checks above keep colour out of the top byte, so the alpha can be ORed in: black at
    // alpha 128 gives 0x80000000.
    Uint32 shadowPixel = (static_cast<Uint32>(alpha) << 24) | SDL_MapRGB(source->format, c.r, c.g, c.b);
    // White with the alpha bits masked off, so it is fully transparent.
    Uint32 clearPixel = SDL_MapRGB(source->format, 255, 255, 255) & rgbMask;
    _shadowClearPixel = clearPixel;

    // A pixel of the shadow shows where the image is opaque and its own offset copy is not.
    // Opaque is what a blit draws, so the key is compared as SDL compares it.
    const Uint32 keyMask = pixels::KeyCompareMask(sf);
    const Uint32 key = _colorKey & keyMask;
    auto opaqueAt = [&](int x, int y) {
        // Without a key every pixel is opaque, and the shadow is then just the strip along the
        // edges where the offset copy falls outside.
        if (!_colorKeySet) {
            return true;
        }
        return (pixels::Row32(source, y)[x] & keyMask) != key;
    };
    // Kept between shadows (DeleteDropShadow only empties it): a member's shadow is rebuilt
    // at the same size again and again.
    std::vector<Uint8>& coverage = _dropShadowCoverage;
    coverage.assign(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        Uint32* out = pixels::Row32(shadow, y);
        int coverY = y + dy;
        bool coverRowInside = coverY >= 0 && coverY < h;
        for (int x = 0; x < w; ++x) {
            bool on = false;
            if (opaqueAt(x, y)) {
                int coverX = x + dx;
                bool coverInside = coverRowInside && coverX >= 0 && coverX < w;
                // A covering pixel outside the image counts as missing. In a row of 4 with opaque
                // pixels 1 and 2, dx = 1 and dy = 0, pixel 1 is covered by 2 and stays clear,
                // while pixel 2 looks at the empty 3 and gets the shadow.
                on = !coverInside || !opaqueAt(coverX, coverY);
            }
            out[x] = on ? shadowPixel : clearPixel;
            coverage[static_cast<size_t>(y) * w + x] = on ? 1 : 0;
        }
    }
    SDL_SetColorKey(shadow, 0, 0);
    _dropShadow = shadow;
    return _dropShadow;
}

SDL_Surface* Canvas::GetDropShadow() { return _dropShadow; }

int Canvas::GetDropShadowAlpha() { return _dropShadowAlpha; }

void Canvas::SetAlpha(int a)
{
    if (!_surface) {
        return;
    }
    a = std::clamp(a, 0, 255);
    // The RLE flag is passed along so that a run-length encoded surface stays one.
    SDL_SetAlpha(_surface, SDL_SRCALPHA | (_surface->flags & SDL_RLEACCEL), static_cast<Uint8>(a));
    if (!_dropShadow) {
        return;
    }
    SDL_PixelFormat* f = _dropShadow->format;
    if (f->BytesPerPixel != 4 || f->Amask == 0) {
        DebugVar(-1, "WARNING: SetAlpha skipped the drop shadow: it is not 32-bit with alpha");
        return;
    }
    Uint32 rgbMask = f->Rmask | f->Gmask | f->Bmask;
    // Scaled from the alpha the shadow was built with, not from its current one, so repeated calls
    // do not add up: 128 * 128 / 255 gives 64 every time.
    Uint32 newAlpha = (static_cast<Uint32>(_dropShadowAlpha * a / 255) << f->Ashift) & f->Amask;
    const int w = _dropShadow->w;
    const int h = _dropShadow->h;
    if (_dropShadowCoverage.size() != static_cast<size_t>(w) * h) {
        return;
    }
    pixels::SurfaceLock guard(_dropShadow);
    if (!guard.Ok()) {
        return;
    }
    // The cast pixels are known from when the shadow was built: a white shadow has the clear
    // colour, and a shadow faded to nothing has the clear alpha.
    for (int y = 0; y < h; ++y) {
        Uint32* row = pixels::Row32(_dropShadow, y);
        const Uint8* cast = _dropShadowCoverage.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            if (cast[x]) {
                row[x] = (row[x] & rgbMask) | newAlpha;
            }
        }
    }
}

void Canvas::TransformPerPixelAlpha(Canvas* c)
{
    if (!c || !c->GetSurface()) {
        return;
    }
    int f = c->GetPerPixelAlpha();
    // 255 is full strength and changes nothing; values outside 0..254 are ignored.
    if (f < 0 || f > 254) {
        return;
    }
    SDL_Surface* s = c->GetSurface();
    SDL_PixelFormat* fmt = s->format;
    if (fmt->BytesPerPixel != 4 || fmt->Amask == 0) {
        DebugVar(-1, "WARNING: TransformPerPixelAlpha skipped: the surface is not 32-bit with alpha");
        return;
    }
    pixels::SurfaceLock guard(s);
    if (!guard.Ok()) {
        return;
    }
    Uint32 amask = fmt->Amask;
    Uint8 ashift = fmt->Ashift;
    Uint32 factor = static_cast<Uint32>(f);
    for (int y = 0; y < s->h; ++y) {
        Uint32* row = pixels::Row32(s, y);
        for (int x = 0; x < s->w; ++x) {
            Uint32 p = row[x];
            Uint32 alpha = (p & amask) >> ashift;
            if (alpha > 0) {
                // Scales what is already there, so a second pass fades further: factor 128 takes
                // 200 to 100, then to 50. The colour bits are kept.
                row[x] = (p & ~amask) | (((alpha * factor / 255) << ashift) & amask);
            }
        }
    }
}

// Returns true also when clipping leaves nothing to copy; false means a missing surface, a copy
// onto itself or a failed lock.
bool Canvas::CopyFrame(const SDL_Rect* part, Canvas* dst, bool mirrorH, bool mirrorV)
{
    if (!part || !dst || !_surface || !dst->GetSurface()) {
        return false;
    }
    SDL_Surface* to = dst->GetSurface();
    if (to == _surface) {
        DebugVar(-1, "WARNING: CopyFrame refused: a surface cannot be copied onto itself");
        return false;
    }
    // Only the part that lies inside this surface and fits the destination is copied.
    int left = std::max<int>(part->x, 0);
    int top = std::max<int>(part->y, 0);
    // A part with x = -5 and w = 20 gives left 0 and right 15, so 15 columns; a part off the
    // surface makes the count 0 or negative.
    int right = std::min<int>(part->x + part->w, _surface->w);
    int bottom = std::min<int>(part->y + part->h, _surface->h);
    int columns = std::min(right - left, to->w);
    int rows = std::min(bottom - top, to->h);
    {
        pixels::SurfaceLock toLock(to);
        pixels::SurfaceLock fromLock(_surface);
        if (!toLock.Ok() || !fromLock.Ok()) {
            return false;
        }
        if (columns > 0 && rows > 0) {
            pixels::CopyBlock(_surface, left, top, to, columns, rows, mirrorH, mirrorV);
        }
    }
    if (dst->GetPerPixelAlpha() != 255) {
        // Runs after the block above has released both locks, as it locks dst itself. It scales
        // the whole surface of dst, not just the copied block.
        TransformPerPixelAlpha(dst);
    }
    return true;
}

// The live list: its entries belong to the canvas, and UpdateRects empties it.
std::vector<Rectangle*>& Canvas::GetDirtyRects() { return _dirtyRects; }

Canvas* Canvas::CreateRGBCompatible(Uint32 flags, int w, int h, SDL_PixelFormat* fmt)
{
    if (!fmt || IsKeepFileFormat(fmt)) {
        return CreateRGBCompatible(flags, w, h);
    }
    std::lock_guard<std::recursive_mutex> guard(Services().lock);
    return CreateRGB(flags, w, h, fmt->BitsPerPixel, fmt->Rmask, fmt->Gmask, fmt->Bmask, fmt->Amask);
}

void Canvas::SetDefaultPixelFormat(const SDL_PixelFormat* fmt)
{
    SurfaceServices& s = Services();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    if (!fmt || IsKeepFileFormat(fmt)) {
        s.hasDefaultFormat = false;
        s.defaultFormat = SDL_PixelFormat{};
        return;
    }
    s.defaultFormat = *fmt;
    // New surfaces take only the depth and the masks; a palette would outlive its surface.
    s.defaultFormat.palette = nullptr;
    s.hasDefaultFormat = true;
}

bool Canvas::GetDefaultPixelFormat(SDL_PixelFormat& out)
{
    SurfaceServices& s = Services();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    if (!s.hasDefaultFormat) {
        return false;
    }
    // Handed out as a copy so that callers can use it after the lock is released; on false, out is
    // not written.
    out = s.defaultFormat;
    return true;
}

Canvas* Canvas::CreateRGB(Uint32 flags, int w, int h, int depth, Uint32 rmask, Uint32 gmask,
                          Uint32 bmask, Uint32 amask)
{
    SDL_Surface* s = nullptr;
    if (w > 0 && h > 0) {
        s = SDL_CreateRGBSurface(flags, w, h, depth, rmask, gmask, bmask, amask);
    }
    // The caller gets a canvas in any case and owns it; for a size without pixels, or when SDL
    // fails, it holds no surface.
    Canvas* c = new Canvas(s);
    c->SetLoaded(false);
    return c;
}

Canvas* Canvas::CreateRGBCompatible(Uint32 flags, int w, int h)
{
    SurfaceServices& s = Services();
    // fmt may point into the shared default format, so the lock is held until the surface has been
    // made from it.
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    const SDL_PixelFormat* fmt = nullptr;
    if (s.hasDefaultFormat) {
        fmt = &s.defaultFormat;
    } else if (SDL_Surface* video = SDL_GetVideoSurface()) {
        fmt = video->format;
    }
    if (!fmt) {
        Debug log("Canvas");
        log.DebugVar(-1, "ERROR: CreateRGBCompatible has no pixel format for %d x %d", w, h);
        // Size 0 makes a canvas without a surface, so callers have to check the surface, not the
        // returned pointer.
        return CreateRGB(flags, 0, 0, 32, 0, 0, 0, 0);
    }
    return CreateRGB(flags, w, h, fmt->BitsPerPixel, fmt->Rmask, fmt->Gmask, fmt->Bmask, fmt->Amask);
}

// Holds the shared lock across several calls: other threads wait when they create compatible
// surfaces or touch the default format. Each LockAll needs an UnlockAll on the same thread;
// nesting is allowed.
void Canvas::LockAll() { Services().lock.lock(); }

void Canvas::UnlockAll() { Services().lock.unlock(); }
