/*
 * Renders a string once with SDL_ttf and keeps two surfaces: the untouched rendering and a working
 * copy that is drawn. SetAlpha computes the copy's pixels from the rendering each time, so
 * repeated fades do not add up rounding losses. CreateDropShadow builds a third surface from the
 * same rendering, and later SetAlpha calls fade it along with the text. The object owns all three
 * surfaces and frees them in its destructor.
 */
#include "framework/media/TextSurface.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include <SDL_ttf.h>

#include "framework/runtime/Application.h"
#include "framework/media/Canvas.h"
#include "framework/media/Font.h"
#include "framework/media/PixelAccess.h"

namespace {

// A null surface answers false, so callers can pass a surface that was never made.
bool Is32Bit(const SDL_Surface* s)
{
    return s && s->format->BytesPerPixel == 4;
}

// SetAlpha accepts any int, so a product can leave the byte range: 300 * 255 / 255 is 300 and
// becomes 255, and a negative one becomes 0. Unclamped, the shifted value would lose bits or spill
// into the colour.
Uint32 ClampByte(int value)
{
    return static_cast<Uint32>(std::clamp(value, 0, 255));
}

} // namespace

TextSurface::TextSurface(const std::string& text, Font* font, const Color& color, int alpha)
{
    if (text.empty()) {
        DebugVar(1, "TextSurface called with empty string.");
        return;
    }
    if (!font || !font->GetRawFont()) {
        DebugVar(1, "TextSurface called with a font that did not open.");
        return;
    }
    SDL_Color sdlColor = {color.GetR(), color.GetG(), color.GetB(), 0};
    {
        // The lock covers only the SDL_ttf call, which works on library state shared between
        // fonts.
        std::lock_guard<std::recursive_mutex> guard(Font::LibraryLock());
        _textSurfaceOrig = TTF_RenderText_Blended(font->GetRawFont(), text.c_str(), sdlColor);
    }
    if (!_textSurfaceOrig) {
        DebugVar(-1, "_textSurfaceOrig is NULL, GetError returns: %s", SDL_GetError());
        DebugFlush();
        return;
    }
    const SDL_PixelFormat* f = _textSurfaceOrig->format;
    // The copy takes the rendering's size, depth and masks, so pixels can be moved between the two
    // without conversion.
    _textSurface = SDL_CreateRGBSurface(SDL_SWSURFACE, _textSurfaceOrig->w, _textSurfaceOrig->h,
                                        f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
    if (_textSurface) {
        pixels::SurfaceLock from(_textSurfaceOrig);
        pixels::SurfaceLock to(_textSurface);
        if (from.Ok() && to.Ok()) {
            // The two surfaces may pad their rows differently. Each row starts at its own
            // surface's pitch, and the smaller pitch bounds the bytes copied.
            int rowBytes = std::min(_textSurfaceOrig->pitch, _textSurface->pitch);
            for (int y = 0; y < _textSurface->h; ++y) {
                std::memcpy(static_cast<Uint8*>(_textSurface->pixels) + y * _textSurface->pitch,
                            static_cast<Uint8*>(_textSurfaceOrig->pixels) + y * _textSurfaceOrig->pitch,
                            rowBytes);
            }
        }
        _srcRect.Set(0, 0, _textSurface->w, _textSurface->h);
    }
    _dstRect = _srcRect;
    // _alpha starts at 255, which is what the fresh copy shows, so only a lower value needs a pass
    // over the pixels.
    if (alpha < 255) {
        SetAlpha(alpha);
    }
    SetName("Text Surface");
}

TextSurface::~TextSurface()
{
    if (_textSurface) {
        SDL_FreeSurface(_textSurface);
    }
    if (_textSurfaceOrig) {
        SDL_FreeSurface(_textSurfaceOrig);
    }
    ReleaseDropShadow();
}

// Clearing the pointer makes a second call harmless. Pointers handed out earlier by
// CreateDropShadow or GetDropShadow are dead after this.
void TextSurface::ReleaseDropShadow()
{
    if (_dropShadow) {
        SDL_FreeSurface(_dropShadow);
        _dropShadow = nullptr;
    }
}

SDL_Surface* TextSurface::GetSurface() { return _textSurface; }

Rectangle& TextSurface::SrcRect() { return _srcRect; }

Rectangle& TextSurface::DstRect() { return _dstRect; }

// The width is that of the source rectangle, which callers can change through SrcRect, not
// necessarily that of the whole text.
int TextSurface::GetW() { return _textSurface ? _srcRect.w : 0; }

int TextSurface::GetH() { return _textSurface ? _srcRect.h : 0; }

bool TextSurface::Blit(Canvas* canvas, int x, int y)
{
    if (!canvas || !_textSurface) {
        return false;
    }
    // The offset is added for this one draw and taken off again, so repeated draws do not drift.
    // With DstRect at (10, 20), an offset of (5, 5) draws at (15, 25).
    _dstRect.SetPoint(_dstRect.x + x, _dstRect.y + y);
    bool drawn = canvas->Blit(_dstRect, _textSurface, _srcRect);
    _dstRect.SetPoint(_dstRect.x - x, _dstRect.y - y);
    return drawn;
}

void TextSurface::SetAlpha(int a)
{
    if (a == _alpha) {
        return;
    }
    // Coverage always comes from the rendering, so fading to 0 and back loses nothing and a
    // shadow in any colour, white included, fades with its text.
    if (_dropShadow && Is32Bit(_dropShadow) && Is32Bit(_textSurfaceOrig)) {
        pixels::SurfaceLock shadow(_dropShadow);
        pixels::SurfaceLock orig(_textSurfaceOrig);
        if (shadow.Ok() && orig.Ok()) {
            const Uint32 colour = ~_dropShadow->format->Amask;
            // The shadow's own alpha is scaled by the text's: a shadow made at 100 under a text
            // alpha of 128 gets 128 * 100 / 255 = 50.
            const Uint32 shadowAlpha = ClampByte(a * _dropShadowAlpha / 255) << _dropShadow->format->Ashift;
            for (int y = 0; y < _dropShadow->h; ++y) {
                Uint32* out = pixels::Row32(_dropShadow, y);
                const Uint32* in = pixels::Row32(_textSurfaceOrig, y);
                for (int x = 0; x < _dropShadow->w; ++x) {
                    // Only pixels the text covers are changed; the rest keep the key value that
                    // CreateDropShadow wrote.
                    if (in[x] & 0xFF000000u) {
                        out[x] = (out[x] & colour) | shadowAlpha;
                    }
                }
            }
        }
    }
    // The value is recorded before the format checks, so GetAlpha reports it even when the text's
    // pixels cannot be rewritten.
    _alpha = a;
    if (!Is32Bit(_textSurfaceOrig) || !Is32Bit(_textSurface)) {
        return;
    }
    pixels::SurfaceLock orig(_textSurfaceOrig);
    pixels::SurfaceLock work(_textSurface);
    if (!orig.Ok() || !work.Ok()) {
        return;
    }
    const SDL_PixelFormat* f = _textSurfaceOrig->format;
    const Uint32 amask = f->Amask;
    const Uint8 ashift = f->Ashift;
    const int h = std::min(_textSurfaceOrig->h, _textSurface->h);
    const int w = std::min(_textSurfaceOrig->w, _textSurface->w);
    for (int y = 0; y < h; ++y) {
        const Uint32* in = pixels::Row32(_textSurfaceOrig, y);
        Uint32* out = pixels::Row32(_textSurface, y);
        for (int x = 0; x < w; ++x) {
            // g is the glyph's coverage in the rendering. Coverage 200 at alpha 128 gives 128 *
            // 200 / 255 = 100, while the colour bits are taken over unchanged. Uncovered pixels
            // need no write, as no alpha could make them visible.
            Uint32 g = (in[x] & amask) >> ashift;
            if (g > 0) {
                out[x] = (ClampByte(a * static_cast<int>(g) / 255) << ashift) | (in[x] & ~amask);
            }
        }
    }
}

// The stored key is a packed pixel, so it is unpacked with the surface's own format. Without a
// rendering the answer is opaque black.
Color TextSurface::GetColorKey()
{
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    if (_textSurfaceOrig) {
        SDL_GetRGB(_textSurfaceOrig->format->colorkey, _textSurfaceOrig->format, &r, &g, &b);
    }
    return Color(r, g, b, 255);
}

// The old shadow is released before the other checks, so once a rendering exists, a null result
// also means that no shadow is left. The returned surface stays owned by this object and lives
// until the next call or the destructor.
SDL_Surface* TextSurface::CreateDropShadow(Color& color, int alpha)
{
    if (!_textSurfaceOrig) {
        return nullptr;
    }
    ReleaseDropShadow();
    if (!Application::DropShadowsAllowed()) {
        return nullptr;
    }
    _dropShadowAlpha = alpha;
    color.SetA(static_cast<Uint8>(alpha));
    if (!Is32Bit(_textSurfaceOrig)) {
        return nullptr;
    }
    // SrcRect may have been changed by the caller; the shadow never reaches past the text.
    const int w = std::min(GetW(), _textSurfaceOrig->w);
    const int h = std::min(GetH(), _textSurfaceOrig->h);
    if (w <= 0 || h <= 0) {
        return nullptr;
    }
    SDL_PixelFormat* f = _textSurfaceOrig->format;
    SDL_Surface* shadow = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f->BitsPerPixel, f->Rmask,
                                               f->Gmask, f->Bmask, 0xFF000000u);
    if (!shadow) {
        return nullptr;
    }
    _shadowKey = SDL_MapRGBA(f, 255, 255, 255, 0);
    // The alpha goes straight into the top byte, 0x80 for 128, and the colour is mapped with alpha
    // 0 so that it adds nothing there.
    const Uint32 fill = (static_cast<Uint32>(alpha & 0xFF) << 24)
                        | SDL_MapRGBA(f, color.GetR(), color.GetG(), color.GetB(), 0);
    {
        // The inner block ends both locks before the surface gets its key and is handed out; a
        // locked surface must not be blitted.
        pixels::SurfaceLock orig(_textSurfaceOrig);
        pixels::SurfaceLock out(shadow);
        if (orig.Ok() && out.Ok()) {
            for (int y = 0; y < h; ++y) {
                const Uint32* in = pixels::Row32(_textSurfaceOrig, y);
                Uint32* dst = pixels::Row32(shadow, y);
                for (int x = 0; x < w; ++x) {
                    // A pixel with even slight coverage gets the full fill, so the shadow's alpha
                    // is the same across the whole shape.
                    dst[x] = (in[x] & 0xFF000000u) ? fill : _shadowKey;
                }
            }
        }
    }
    SDL_SetColorKey(shadow, SDL_SRCALPHA | SDL_RLEACCEL, _shadowKey);
    _dropShadow = shadow;
    return _dropShadow;
}
