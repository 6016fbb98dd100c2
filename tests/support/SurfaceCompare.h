#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "framework/geometry/Color.h"
#include "framework/geometry/Rectangle.h"

namespace testing_support {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Compares two surfaces pixel by pixel (through SDL_GetRGBA, so the formats may differ);
// a channel may differ by at most tolerance. On a difference both images are written into the
// test's working directory as <name>-expected.bmp and <name>-actual.bmp, and the message says
// how many pixels differ, where, and the first of them.
::testing::AssertionResult SurfacesMatch(SDL_Surface* expected, SDL_Surface* actual,
                                         int tolerance = 2, const std::string& name = "surface",
                                         bool compareAlpha = true);

// The pixels of this colour (alpha aside) in the part of the surface the area covers; 0
// without a surface.
int CountColorPixels(SDL_Surface* surface, const Rectangle& area, const Color& color);

// A software surface of 32 bits (0x00RRGGBB, with 0xFF000000 alpha when alpha is true),
// filled with zero.
SDL_Surface* NewSurface32(int w, int h, bool alpha = false);

// A BMP strip of frames of w x h in solid colours side by side; the pixel at 0, 0 is magenta,
// the colour key of a keyed picture.
void WriteKeyedStrip(const std::string& file, int frames, int w, int h);

// A surface drawn from rows of characters, each mapped to a colour by the palette; in the
// 32-bit format of NewSurface32 or in fmt when given.
SDL_Surface* SurfaceFromPattern(const std::vector<std::string>& rows,
                                const std::map<char, Color>& palette, bool alpha = false,
                                const SDL_PixelFormat* fmt = nullptr);

// Red, green and blue each within tolerance; the message names both colours.
::testing::AssertionResult ColorsNear(const Color& actual, const Color& expected, int tolerance);

// The colour of one pixel read through SDL_GetRGBA, locking as SDL asks.
Color PixelAt(SDL_Surface* s, int x, int y);

// The pixels of a surface as rows of characters, each the palette character of the nearest
// listed colour (within tolerance, '?' when none), for readable failure messages.
std::vector<std::string> SurfaceToPattern(SDL_Surface* s, const std::map<char, Color>& palette,
                                          int tolerance = 2);

} // namespace testing_support
