/*
 * Reads, writes and compares SDL surfaces so that a test can say what a picture should look like.
 * PixelAt turns a raw pixel into a Color through the surface's own format, so pictures of
 * different depths can be compared; SurfacesMatch and SurfaceToPattern walk a surface with it and
 * judge pixels with Near. In the other direction, SurfaceFromPattern and WriteKeyedStrip build
 * pictures, by default in the 32-bit layout of NewSurface32. A surface returned from here belongs
 * to the caller, who must free it.
 */
#include "tests/support/SurfaceCompare.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace testing_support {

namespace {

// Neither checks bounds nor locks; PixelAt does both before calling. Rows are found by pitch, not
// by width, because SDL may pad them.
Uint32 RawPixel(SDL_Surface* s, int x, int y)
{
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
    case 1:
        return *p;
    case 2: {
        Uint16 v;
        // Copying the bytes avoids reading through a cast pointer, which alignment and aliasing
        // rules may forbid.
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    case 3:
        // No integer type has three bytes, so the value is put together in the machine's byte
        // order: bytes 11 22 33 give 0x112233 on a big-endian machine and 0x332211 on a
        // little-endian one.
        if (SDL_BYTEORDER == SDL_BIG_ENDIAN) {
            return static_cast<Uint32>(p[0]) << 16 | static_cast<Uint32>(p[1]) << 8 | p[2];
        }
        return static_cast<Uint32>(p[0]) | static_cast<Uint32>(p[1]) << 8 | static_cast<Uint32>(p[2]) << 16;
    default: {
        Uint32 v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    }
}

// The pixel must already be in the surface's format, as SDL_MapRGBA returns it, and x and y must
// lie inside. There is no lock here; the caller passes a software surface it has just created.
void WritePixel(SDL_Surface* s, int x, int y, Uint32 pixel)
{
    Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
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
        p[0] = static_cast<Uint8>(pixel);
        p[1] = static_cast<Uint8>(pixel >> 8);
        p[2] = static_cast<Uint8>(pixel >> 16);
        break;
    default:
        std::memcpy(p, &pixel, sizeof pixel);
        break;
    }
}

bool Near(const Color& a, const Color& b, int tolerance, bool compareAlpha)
{
    // The channels are promoted to int before the subtraction, so 10 - 12 is -2 and does not wrap.
    // The tolerance is inclusive: with 2, 100 matches 102 but not 103.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && (!compareAlpha || std::abs(a.a - b.a) <= tolerance);
}

std::string Describe(const Color& c)
{
    std::ostringstream out;
    // Without the int casts the stream would print the channel bytes as characters.
    out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
    return out.str();
}

} // namespace

Color PixelAt(SDL_Surface* s, int x, int y)
{
    // A null surface or a point outside it gives transparent black, which a caller cannot tell
    // from a real pixel of that value.
    Color c(0, 0, 0, 0);
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) {
        return c;
    }
    // True only when this call took the lock, so the unlock below is always paired with a lock
    // that succeeded.
    bool locked = SDL_MUSTLOCK(s) && SDL_LockSurface(s) == 0;
    SDL_GetRGBA(RawPixel(s, x, y), s->format, &c.r, &c.g, &c.b, &c.a);
    if (locked) {
        SDL_UnlockSurface(s);
    }
    return c;
}

::testing::AssertionResult SurfacesMatch(SDL_Surface* expected, SDL_Surface* actual, int tolerance,
                                         const std::string& name, bool compareAlpha)
{
    if (!expected || !actual) {
        return ::testing::AssertionFailure()
               << name << ": " << (expected ? "" : "expected ") << (actual ? "" : "actual ")
               << "surface missing";
    }
    // Sizes are settled before the loop, which uses the expected size for both surfaces. This
    // early return writes no images.
    if (expected->w != actual->w || expected->h != actual->h) {
        return ::testing::AssertionFailure() << name << ": size " << actual->w << " x " << actual->h
                                             << ", expected " << expected->w << " x " << expected->h;
    }
    int count = 0;
    int firstX = -1;
    int firstY = -1;
    // The box starts inside out, so the first differing pixel sets all four sides: on a 10 x 10
    // picture a lone difference at (3, 4) gives (3, 4) - (3, 4). Both corners are inclusive.
    int left = expected->w, top = expected->h, right = -1, bottom = -1;
    Color firstExpected, firstActual;
    for (int y = 0; y < expected->h; ++y) {
        for (int x = 0; x < expected->w; ++x) {
            Color e = PixelAt(expected, x, y);
            Color a = PixelAt(actual, x, y);
            if (Near(e, a, tolerance, compareAlpha)) {
                continue;
            }
            // The test sees the count before the increment, so just the first difference in row
            // order is kept for the message.
            if (count++ == 0) {
                firstX = x;
                firstY = y;
                firstExpected = e;
                firstActual = a;
            }
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    }
    if (count == 0) {
        return ::testing::AssertionSuccess();
    }
    // The name becomes part of a file path, so a second failing comparison under the same name
    // overwrites the first one's images.
    std::string expectedFile = name + "-expected.bmp";
    std::string actualFile = name + "-actual.bmp";
    SDL_SaveBMP(expected, expectedFile.c_str());
    SDL_SaveBMP(actual, actualFile.c_str());
    return ::testing::AssertionFailure()
           << name << ": " << count << " pixel(s) differ within (" << left << ", " << top << ") - ("
           << right << ", " << bottom << "); first at (" << firstX << ", " << firstY << "): "
           << Describe(firstActual) << ", expected " << Describe(firstExpected) << "; images written to "
           << expectedFile << " and " << actualFile;
}

SDL_Surface* NewSurface32(int w, int h, bool alpha)
{
    // An alpha mask of 0 means no alpha channel, and SDL_GetRGBA then reports 255 for the pixels.
    // The result is null when SDL cannot create the surface.
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF,
                                alpha ? 0xFF000000 : 0);
}

SDL_Surface* SurfaceFromPattern(const std::vector<std::string>& rows,
                                const std::map<char, Color>& palette, bool alpha,
                                const SDL_PixelFormat* fmt)
{
    int h = static_cast<int>(rows.size());
    // The first row sets the width. Longer rows are cut and shorter ones leave zero pixels: "ab"
    // over "c" gives 2 x 2 with the last pixel untouched.
    int w = h > 0 ? static_cast<int>(rows[0].size()) : 0;
    // A given format decides the alpha channel through its masks, and the alpha argument is then
    // ignored.
    SDL_Surface* s = fmt ? SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, fmt->BitsPerPixel, fmt->Rmask,
                                                fmt->Gmask, fmt->Bmask, fmt->Amask)
                         : NewSurface32(w, h, alpha);
    if (!s) {
        return nullptr;
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w && x < static_cast<int>(rows[y].size()); ++x) {
            auto it = palette.find(rows[y][x]);
            // A character the palette lacks is drawn as opaque black and not reported.
            Color c = it == palette.end() ? Color(0, 0, 0, 255) : it->second;
            WritePixel(s, x, y, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        }
    }
    return s;
}

std::vector<std::string> SurfaceToPattern(SDL_Surface* s, const std::map<char, Color>& palette,
                                          int tolerance)
{
    std::vector<std::string> rows;
    if (!s) {
        return rows;
    }
    for (int y = 0; y < s->h; ++y) {
        std::string row;
        for (int x = 0; x < s->w; ++x) {
            Color c = PixelAt(s, x, y);
            char found = '?';
            // The map is walked in character order and the first colour within tolerance wins, so
            // palette colours should lie further apart than that. Alpha counts here: a surface
            // without an alpha channel needs palette entries with alpha 255.
            for (const auto& [ch, colour] : palette) {
                if (Near(c, colour, tolerance, true)) {
                    found = ch;
                    break;
                }
            }
            row += found;
        }
        rows.push_back(row);
    }
    return rows;
}

::testing::AssertionResult ColorsNear(const Color& actual, const Color& expected, int tolerance)
{
    // Alpha is left out of both the check and the message.
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    auto text = [](const Color& c) {
        return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
    };
    return ::testing::AssertionFailure() << "colour " << text(actual) << ", expected " << text(expected);
}

void WriteKeyedStrip(const std::string& file, int frames, int w, int h)
{
    SDL_Surface* s = NewSurface32(w * frames, h);
    for (int i = 0; i < frames; ++i) {
        SDL_Rect r{static_cast<Sint16>(i * w), 0, static_cast<Uint16>(w), static_cast<Uint16>(h)};
        // Red tells the frames apart: 40, 100, 160, 220, and then 280 wraps to 24 in the fifth.
        SDL_FillRect(s, &r, SDL_MapRGB(s->format, static_cast<Uint8>(60 * i + 40), 200, 80));
    }
    // The corner comes after the frames because frame 0 covers it and would paint over the key
    // pixel.
    SDL_Rect corner{0, 0, 1, 1};
    SDL_FillRect(s, &corner, SDL_MapRGB(s->format, 255, 0, 255));
    SDL_SaveBMP(s, file.c_str());
    SDL_FreeSurface(s);
}

int CountColorPixels(SDL_Surface* surface, const Rectangle& area, const Color& color)
{
    if (!surface) {
        return 0;
    }
    int count = 0;
    SDL_LockSurface(surface);
    const int bytes = surface->format->BytesPerPixel;
    // The area is clipped to the surface, so it may hang over an edge: x = -5 with w = 10 visits
    // columns 0 to 4.
    for (int y = std::max<int>(0, area.y); y < std::min<int>(surface->h, area.y + area.h); ++y) {
        for (int x = std::max<int>(0, area.x); x < std::min<int>(surface->w, area.x + area.w); ++x) {
            // Starts at zero because a 16-bit surface fills only two of the four bytes.
            Uint32 pixel = 0;
            std::memcpy(&pixel, static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * bytes, bytes);
            Uint8 r = 0;
            Uint8 g = 0;
            Uint8 b = 0;
            SDL_GetRGB(pixel, surface->format, &r, &g, &b);
            // The match is exact, with no tolerance, and adds 1 when it holds.
            count += r == color.r && g == color.g && b == color.b;
        }
    }
    SDL_UnlockSurface(surface);
    return count;
}

} // namespace testing_support
