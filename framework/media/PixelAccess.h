#pragma once

#include <cstdint>

#include <SDL.h>

#include "framework/Export.h"
#include "framework/geometry/Rectangle.h"

// Raw pixel access shared by the canvas and the frame grids. Every row is reached through the
// surface pitch; callers check bounds and formats before they come here.
namespace pixels {

inline bool Inside(const SDL_Surface* s, int x, int y)
{
    return s && x >= 0 && y >= 0 && x < s->w && y < s->h;
}

inline Uint8* RowBytes(SDL_Surface* s, int y)
{
    return static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
}

inline Uint32* Row32(SDL_Surface* s, int y)
{
    return reinterpret_cast<Uint32*>(RowBytes(s, y));
}

Uint32 Read(SDL_Surface* s, int x, int y);
void Write(SDL_Surface* s, int x, int y, Uint32 pixel);

// Copies columns x rows pixels from (left, top) of src to (0, 0) of dst, turning rows right to
// left (mirrorH) and the row order bottom to top (mirrorV). Pixels are converted when the two
// formats differ.
void CopyBlock(SDL_Surface* src, int left, int top, SDL_Surface* dst, int columns, int rows,
               bool mirrorH, bool mirrorV);

struct BlitArea {
    int sx, sy, dx, dy, w, h;
};

// The clipping of SDL_UpperBlit: the source part to the source, then to the clip rectangle.
// srcrect null means the whole source, dstrect null the destination's corner.
BlitArea ClipLikeSdl(SDL_Surface* src, const SDL_Rect* srcrect, SDL_Surface* dst, const SDL_Rect* dstrect);

// The blit of SDL_UpperBlit (same clipping, same result) for the cases that are plain copies:
// identical formats, no alpha blending, no run-length coding, nothing locked, and a colour key
// only on 32-bit surfaces without alpha. SDL streams the opaque copy past the cache and keys
// pixel by pixel through a generic converter. False leaves the blit to SDL; srcrect null means
// the whole source, dstrect null the destination's corner.
bool OpaqueCopyBlit(SDL_Surface* src, const SDL_Rect* srcrect, SDL_Surface* dst,
                    const SDL_Rect* dstrect);

// The blit of SDL_UpperBlit for alpha blending between the 32-bit formats the stage draws in
// (red, green, blue from the high byte down, with or without an alpha channel on top): a source
// with its own alpha, or an opaque one under a surface alpha, onto a surface with or without an
// alpha channel. Used only where the runtime's own blend has been seen to give the same bytes;
// false leaves the blit to SDL.
FRAMEWORK_API bool AlphaBlendBlit(SDL_Surface* src, const SDL_Rect* srcrect, SDL_Surface* dst,
                                  const SDL_Rect* dstrect);

// The bits SDL compares with the colour key: the whole pixel, bar an alpha channel (the
// unused byte of a 32-bit format without alpha counts).
inline Uint32 KeyCompareMask(const SDL_PixelFormat* f)
{
    return ~f->Amask;
}

// A software copy of s with its pixels, palette, colour key and surface alpha, without
// run-length coding; null when none can be made.
SDL_Surface* DetachedCopy(SDL_Surface* s);

// SDL_UpperBlit through OpaqueCopyBlit where it serves; a surface blitted onto itself is
// copied first. The rectangles are not written back.
bool Blit(SDL_Surface* src, const SDL_Rect* srcrect, SDL_Surface* dst, const SDL_Rect* dstrect);

// Blit positions and sizes are 16-bit in SDL; a position outside that range is nowhere.
inline bool FitsSdlPosition(long long x, long long y)
{
    return x >= INT16_MIN && x <= INT16_MAX && y >= INT16_MIN && y <= INT16_MAX;
}

inline SDL_Rect ToSdl(const Rectangle& r)
{
    SDL_Rect out;
    out.x = r.x;
    out.y = r.y;
    out.w = static_cast<Uint16>(r.w > 0 ? r.w : 0);
    out.h = static_cast<Uint16>(r.h > 0 ? r.h : 0);
    return out;
}

// The clip of s set to its own w x h. A rotated or zoomed copy is made with guard rows below
// its height, and a runtime that keeps its own record of the height resets a null clip over
// them: SDL_SetClipRect(s, nullptr) is not enough there.
inline void ClipToOwnPixels(SDL_Surface* s)
{
    SDL_Rect all{0, 0, static_cast<Uint16>(s->w), static_cast<Uint16>(s->h)};
    SDL_SetClipRect(s, &all);
}

// Locks a surface for direct access when SDL says it must, for the life of the object.
class SurfaceLock {
public:
    explicit SurfaceLock(SDL_Surface* s) : _surface(s)
    {
        if (s && SDL_MUSTLOCK(s)) {
            _locked = SDL_LockSurface(s) == 0;
            _ok = _locked;
        } else {
            _ok = s != nullptr;
        }
        if (_ok && !s->pixels) {
            _ok = false;
        }
    }
    ~SurfaceLock()
    {
        if (_locked) {
            SDL_UnlockSurface(_surface);
        }
    }
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;

    bool Ok() const { return _ok; }

private:
    SDL_Surface* _surface;
    bool _locked = false;
    bool _ok = false;
};

} // namespace pixels
