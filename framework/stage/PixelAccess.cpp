/*
 * Moves raw pixels in and between SDL surfaces of one to four bytes per pixel. CopyBlock takes
 * each row by the cheapest route that fits: one memcpy, a reversed run of 32-bit pixels, or Read
 * and Write pixel by pixel with a colour conversion where the formats differ. Coordinates are not
 * checked here, so callers must pass places inside both surfaces.
 */
#include "framework/stage/PixelAccess.h"

#include <cstring>

namespace pixels {

namespace {

bool SameFormat(const SDL_PixelFormat* a, const SDL_PixelFormat* b)
{
    if (a->BytesPerPixel != b->BytesPerPixel) {
        return false;
    }
    // An index has a meaning only through its palette, so the very same palette object is
    // required; two palettes with equal colours still lead to conversion.
    if (a->palette || b->palette) {
        return a->palette == b->palette;
    }
    return a->Rmask == b->Rmask && a->Gmask == b->Gmask && a->Bmask == b->Bmask &&
           a->Amask == b->Amask;
}

} // namespace

Uint32 Read(SDL_Surface* s, int x, int y)
{
    const Uint8* p = RowBytes(s, y) + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
    case 1:
        return *p;
    case 2: {
        Uint16 v;
        // The copy through memcpy works at an address that is not aligned for a Uint16.
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    case 3:
        // No integer type has three bytes, so they are joined in machine order to fit the format's
        // masks: bytes 11, 22, 33 (hex) become 332211 on a little-endian machine.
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

// The source block starts at left, top; the target block is at 0,0 of dst. With four columns and
// mirrorH, source column 0 lands in column 3.
void CopyBlock(SDL_Surface* src, int left, int top, SDL_Surface* dst, int columns, int rows,
               bool mirrorH, bool mirrorV)
{
    const int bpp = src->format->BytesPerPixel;
    const bool same = SameFormat(src->format, dst->format);
    for (int i = 0; i < rows; ++i) {
        int toRow = mirrorV ? rows - 1 - i : i;
        const Uint8* from = RowBytes(src, top + i) + left * bpp;
        Uint8* to = RowBytes(dst, toRow);
        // A vertical mirror only changes the target row, so the row's bytes can still go over
        // whole. The two rows must not overlap.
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
            if (!same) {
                Uint8 r, g, b, a;
                SDL_GetRGBA(pixel, src->format, &r, &g, &b, &a);
                pixel = SDL_MapRGBA(dst->format, r, g, b, a);
            }
            Write(dst, toColumn, toRow, pixel);
        }
    }
}

} // namespace pixels
