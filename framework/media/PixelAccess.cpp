/*
 * Reads, writes, copies and blits surface pixels directly, leaving to SDL what the quicker routes
 * do not cover. Blit tries OpaqueCopyBlit, then AlphaBlendBlit, then SDL_UpperBlit; false from one
 * of the first two passes the job on to the next. ClipLikeSdl works out the visible area for the
 * opaque route, and DetachedCopy supplies a separate source when a surface is blitted onto itself.
 */
#include "framework/media/PixelAccess.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pixels {

namespace {

// Equal formats let raw pixel values move without conversion. Colour key and surface alpha are not
// compared, so callers have to deal with those themselves.
bool SameFormat(const SDL_PixelFormat* a, const SDL_PixelFormat* b)
{
    if (a->BytesPerPixel != b->BytesPerPixel) {
        return false;
    }
    if (a->palette || b->palette) {
        // Entries mean the same colours only under equal palettes.
        if (!a->palette || !b->palette) {
            return false;
        }
        return a->palette == b->palette ||
               (a->palette->ncolors == b->palette->ncolors &&
                std::memcmp(a->palette->colors, b->palette->colors,
                            sizeof(SDL_Color) * static_cast<size_t>(a->palette->ncolors)) == 0);
    }
    return a->Rmask == b->Rmask && a->Gmask == b->Gmask && a->Bmask == b->Bmask &&
           a->Amask == b->Amask;
}

// One row of a keyed copy: a pixel unequal to the key (under keyMask) is written with only its
// colour bits. Four at a time where SSE2 is there; the board's keyed pictures are mostly drawn.
void KeyedCopyRow(const Uint32* in, Uint32* out, int n, Uint32 keyMask, Uint32 key, Uint32 rgbMask)
{
    int i = 0;
#if defined(__SSE2__)
    // The key must come in already masked with keyMask, since only the pixel side is masked in the
    // comparison.
    const __m128i mask = _mm_set1_epi32(static_cast<int>(keyMask));
    const __m128i keys = _mm_set1_epi32(static_cast<int>(key));
    const __m128i colour = _mm_set1_epi32(static_cast<int>(rgbMask));
    for (; i + 4 <= n; i += 4) {
        // Unaligned loads, because a clipped row can start at any pixel.
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        // A lane of clear is all ones where the pixel equals the key. Those lanes keep the old
        // destination value, the others take the source's colour bits.
        const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(s, mask), keys);
        const __m128i drawn = _mm_andnot_si128(clear, _mm_and_si128(s, colour));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(drawn, _mm_and_si128(clear, d)));
    }
#endif
    // Finishes what the groups of four leave: of 10 pixels, 8 and 9 are done here. Without SSE2 it
    // does the whole row.
    for (; i < n; ++i) {
        if ((in[i] & keyMask) != key) {
            out[i] = in[i] & rgbMask;
        }
    }
}

} // namespace

// Neither the position nor the lock state is checked; the caller must pass a pixel inside a
// surface whose pixels can be reached.
Uint32 Read(SDL_Surface* s, int x, int y)
{
    const Uint8* p = RowBytes(s, y) + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
    case 1:
        return *p;
    case 2: {
        Uint16 v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    // Three bytes have no integer type of their own, so the value is built by byte order: 11 22 33
    // in hex reads as 332211 on a little-endian machine.
    case 3:
        if (SDL_BYTEORDER == SDL_BIG_ENDIAN) {
            return static_cast<Uint32>(p[0]) << 16 | static_cast<Uint32>(p[1]) << 8 | p[2];
        }
        return static_cast<Uint32>(p[0]) | static_cast<Uint32>(p[1]) << 8 |
               static_cast<Uint32>(p[2]) << 16;
    default: {
        Uint32 v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    }
}

// The inverse of Read, with the same demands on the caller; bits above the pixel's size are
// dropped.
void Write(SDL_Surface* s, int x, int y, Uint32 pixel)
{
    Uint8* p = RowBytes(s, y) + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
    case 1:
        *p = static_cast<Uint8>(pixel);
        break;
    case 2: {
        Uint16 v = static_cast<Uint16>(pixel);
        std::memcpy(p, &v, sizeof v);
        break;
    }
    case 3:
        if (SDL_BYTEORDER == SDL_BIG_ENDIAN) {
            p[0] = static_cast<Uint8>(pixel >> 16);
            p[1] = static_cast<Uint8>(pixel >> 8);
            p[2] = static_cast<Uint8>(pixel);
        } else {
            p[0] = static_cast<Uint8>(pixel);
            p[1] = static_cast<Uint8>(pixel >> 8);
            p[2] = static_cast<Uint8>(pixel >> 16);
        }
        break;
    default:
        std::memcpy(p, &pixel, sizeof pixel);
        break;
    }
}

// The block always lands at the top left corner of dst. Nothing is clipped, so it must lie inside
// src and fit into dst, and the two must not share rows.
void CopyBlock(SDL_Surface* src, int left, int top, SDL_Surface* dst, int columns, int rows,
               bool mirrorH, bool mirrorV)
{
    const int bpp = src->format->BytesPerPixel;
    const bool same = SameFormat(src->format, dst->format);
    for (int i = 0; i < rows; ++i) {
        // With 4 rows, a vertical mirror sends row 0 to row 3 and row 1 to row 2.
        int toRow = mirrorV ? rows - 1 - i : i;
        const Uint8* from = RowBytes(src, top + i) + left * bpp;
        Uint8* to = RowBytes(dst, toRow);
        // A vertical mirror only changes the target row, so whole rows can still be copied at
        // once.
        if (same && !mirrorH) {
            std::memcpy(to, from, static_cast<size_t>(columns) * bpp);
            continue;
        }
        if (same && bpp == 4) {
            const Uint32* in = reinterpret_cast<const Uint32*>(from);
            Uint32* out = reinterpret_cast<Uint32*>(to);
            for (int j = 0; j < columns; ++j) {
                out[columns - 1 - j] = in[j];
            }
            continue;
        }
        for (int j = 0; j < columns; ++j) {
            int toColumn = mirrorH ? columns - 1 - j : j;
            Uint32 pixel = Read(src, left + j, top + i);
            // Differing formats go through separate colour components, because the same raw value
            // may mean another colour in dst.
            if (!same) {
                Uint8 r, g, b, a;
                SDL_GetRGBA(pixel, src->format, &r, &g, &b, &a);
                pixel = SDL_MapRGBA(dst->format, r, g, b, a);
            }
            Write(dst, toColumn, toRow, pixel);
        }
    }
}

// Only the position of dstrect counts, not its size. The width or height that comes back can be
// zero or negative when nothing is visible, so callers must test both before copying.
BlitArea ClipLikeSdl(SDL_Surface* src, const SDL_Rect* srcrect, SDL_Surface* dst,
                     const SDL_Rect* dstrect)
{
    BlitArea a{0, 0, dstrect ? dstrect->x : 0, dstrect ? dstrect->y : 0, src->w, src->h};
    if (srcrect) {
        a.sx = srcrect->x;
        a.sy = srcrect->y;
        a.w = srcrect->w;
        a.h = srcrect->h;
        // Cutting the left of the source moves the target by the same amount: x = -5, width 20 and
        // target 10 become x = 0, width 15 and target 15.
        if (a.sx < 0) {
            a.w += a.sx;
            a.dx -= a.sx;
            a.sx = 0;
        }
        a.w = std::min(a.w, src->w - a.sx);
        if (a.sy < 0) {
            a.h += a.sy;
            a.dy -= a.sy;
            a.sy = 0;
        }
        a.h = std::min(a.h, src->h - a.sy);
    }
    const SDL_Rect& clip = dst->clip_rect;
    // The same cut from the other side: with the clip at 8, target 3 and width 20 become target 8
    // and width 15, and the source starts 5 further right.
    if (clip.x - a.dx > 0) {
        a.w -= clip.x - a.dx;
        a.sx += clip.x - a.dx;
        a.dx = clip.x;
    }
    // A target at 90 with width 20 in a clip ending at 100 loses the 10 pixels that stick out.
    if (a.dx + a.w - clip.x - clip.w > 0) {
        a.w -= a.dx + a.w - clip.x - clip.w;
    }
    if (clip.y - a.dy > 0) {
        a.h -= clip.y - a.dy;
        a.sy += clip.y - a.dy;
        a.dy = clip.y;
    }
    if (a.dy + a.h - clip.y - clip.h > 0) {
        a.h -= a.dy + a.h - clip.y - clip.h;
    }
    return a;
}

// True means that the blit is finished, false that dst has not been touched and another route must
// do it.
bool OpaqueCopyBlit(SDL_Surface* src, const SDL_Rect* srcrect, SDL_Surface* dst,
                    const SDL_Rect* dstrect)
{
    if (!src || !dst || src == dst || !src->pixels || !dst->pixels || src->locked || dst->locked) {
        return false;
    }
    // Run-length surfaces do not hold plain rows of pixels, and hardware surfaces need a lock
    // before their pixels can be reached.
    if (((src->flags | dst->flags) & (SDL_HWSURFACE | SDL_RLEACCEL)) || (src->flags & SDL_RLEACCELOK)) {
        return false;
    }
    // Surface alpha at full opacity without an alpha channel changes nothing, so such a source
    // still counts as a plain copy.
    if ((src->flags & SDL_SRCALPHA) && (src->format->alpha != SDL_ALPHA_OPAQUE || src->format->Amask)) {
        return false;
    }
    if (!SameFormat(src->format, dst->format) || src->format->palette) {
        return false;
    }
    const bool keyed = (src->flags & SDL_SRCCOLORKEY) != 0;
    // A keyed blit writes SDL's own alpha into an alpha channel; only plain 32-bit is done here.
    if (keyed && (src->format->BytesPerPixel != 4 || src->format->Amask)) {
        return false;
    }
    BlitArea a = ClipLikeSdl(src, srcrect, dst, dstrect);
    // Nothing visible is a finished blit; false would send it through the slower routes for no
    // result.
    if (a.w <= 0 || a.h <= 0) {
        return true;
    }
    const int bpp = src->format->BytesPerPixel;
    if (!keyed) {
        const size_t rowBytes = static_cast<size_t>(a.w) * bpp;
        for (int i = 0; i < a.h; ++i) {
            std::memcpy(RowBytes(dst, a.dy + i) + a.dx * bpp, RowBytes(src, a.sy + i) + a.sx * bpp,
                        rowBytes);
        }
        return true;
    }
    // SDL writes only the colour bits of a drawn pixel, but keys on the whole pixel.
    const Uint32 rgbMask = src->format->Rmask | src->format->Gmask | src->format->Bmask;
    const Uint32 keyMask = KeyCompareMask(src->format);
    // Masked like the pixels it is compared with; a stray bit outside the mask would keep every
    // pixel from matching.
    const Uint32 key = src->format->colorkey & keyMask;
    for (int i = 0; i < a.h; ++i) {
        KeyedCopyRow(Row32(src, a.sy + i) + a.sx, Row32(dst, a.dy + i) + a.dx, a.w, keyMask, key, rgbMask);
    }
    return true;
}

// The caller owns the copy and must release it with SDL_FreeSurface. Null comes back for a null
// source or when the surface cannot be made or locked.
SDL_Surface* DetachedCopy(SDL_Surface* src)
{
    if (!src) {
        return nullptr;
    }
    const SDL_PixelFormat* f = src->format;
    SDL_Surface* copy = SDL_CreateRGBSurface(SDL_SWSURFACE, src->w, src->h, f->BitsPerPixel,
                                             f->Rmask, f->Gmask, f->Bmask, f->Amask);
    if (!copy) {
        return nullptr;
    }
    // Palette pixels are only indexes, so without the source's colours the copied bytes would show
    // a different picture.
    if (f->palette && copy->format->palette) {
        SDL_SetColors(copy, f->palette->colors, 0, f->palette->ncolors);
    }
    {
        // Locking a run-length surface gives its pixels back for the time of the lock.
        SurfaceLock from(src);
        SurfaceLock to(copy);
        if (!from.Ok() || !to.Ok()) {
            SDL_FreeSurface(copy);
            return nullptr;
        }
        const size_t rowBytes = static_cast<size_t>(src->w) * f->BytesPerPixel;
        // Goes row by row because the two surfaces may have different pitches.
        for (int y = 0; y < src->h; ++y) {
            std::memcpy(RowBytes(copy, y), RowBytes(src, y), rowBytes);
        }
    }
    if (src->flags & SDL_SRCCOLORKEY) {
        // The run-length flag is not passed on, so the copy keeps plain rows that OpaqueCopyBlit
        // can read.
        SDL_SetColorKey(copy, SDL_SRCCOLORKEY, f->colorkey);
    }
    if (src->flags & SDL_SRCALPHA) {
        SDL_SetAlpha(copy, SDL_SRCALPHA, f->alpha);
    } else {
        // SDL turns alpha blending on for a new surface with an alpha mask, so it has to be
        // switched off here to match the source.
        SDL_SetAlpha(copy, 0, f->alpha);
    }
    return copy;
}

bool Blit(SDL_Surface* src, const SDL_Rect* srcrect, SDL_Surface* dst, const SDL_Rect* dstrect)
{
    if (!src || !dst) {
        return false;
    }
    if (src == dst) {
        // SDL reads and writes the same rows (a key or alpha smears the picture), and a
        // run-length surface frees the pixels it is about to write.
        SDL_Surface* copy = DetachedCopy(src);
        if (!copy) {
            return false;
        }
        // Missing rectangles are replaced by what null means to SDL: the whole source, and the top
        // left corner of the target.
        SDL_Rect from = srcrect ? *srcrect : SDL_Rect{0, 0, static_cast<Uint16>(src->w), static_cast<Uint16>(src->h)};
        SDL_Rect to = dstrect ? *dstrect : SDL_Rect{0, 0, 0, 0};
        bool ok = OpaqueCopyBlit(copy, &from, dst, &to) || AlphaBlendBlit(copy, &from, dst, &to) ||
                  SDL_UpperBlit(copy, &from, dst, &to) == 0;
        SDL_FreeSurface(copy);
        return ok;
    }
    if (OpaqueCopyBlit(src, srcrect, dst, dstrect) || AlphaBlendBlit(src, srcrect, dst, dstrect)) {
        return true;
    }
    SDL_Rect from;
    SDL_Rect to;
    // SDL writes the clipped rectangles back; the caller's stay as they were.
    if (srcrect) {
        from = *srcrect;
    }
    if (dstrect) {
        to = *dstrect;
    }
    // A rectangle the caller left out was never filled in above, so null is passed in its place.
    return SDL_UpperBlit(src, srcrect ? &from : nullptr, dst, dstrect ? &to : nullptr) == 0;
}

} // namespace pixels
