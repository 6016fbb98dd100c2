/*
 * Reads SDL surfaces pixel by pixel and turns the offending ones into a line of text for each
 * place. KeyColourLeaks scans the screen first, then walks the stage's cast for shown dialogs and
 * compares each keyed canvas with the dialog's background picture. Both scans go through Report,
 * which takes the test for a bad pixel as a function and keeps the count and bounding box. Colours
 * are compared as 8-bit RGB, not as raw values, because two surfaces may store the same colour
 * differently.
 */
#include "tests/driver/KeyColourCheck.h"

#include <algorithm>
#include <climits>
#include <functional>

#include <SDL.h>

#include "framework/dialogs/CastMemberDialog.h"
#include "framework/stage/AnimationManager.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/media/Image.h"
#include "game/flow/OrvanApp.h"
#include "tests/driver/GameDriver.h"

namespace game_driver {

// The row offset uses pitch, which is in bytes and may exceed the width times the pixel size. With
// 4 bytes per pixel and a pitch of 2560, pixel (3, 2) starts at byte 2 * 2560 + 3 * 4 = 5132.
// Coordinates are not checked, so they must lie inside the surface.
Uint32 RawPixel(SDL_Surface* s, int x, int y)
{
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
    case 1:
        return *p;
    case 2:
        return *reinterpret_cast<const Uint16*>(p);
    case 3:
        // No integer type is three bytes wide, so the value is put together byte by byte in the
        // machine's order, as SDL_GetRGB expects it.
        return SDL_BYTEORDER == SDL_BIG_ENDIAN ? (p[0] << 16 | p[1] << 8 | p[2]) : (p[0] | p[1] << 8 | p[2] << 16);
    default:
        return *reinterpret_cast<const Uint32*>(p);
    }
}

namespace {

struct Rgb {
    Uint8 r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

Rgb PixelOf(SDL_Surface* s, int x, int y)
{
    const Uint32 value = RawPixel(s, x, y);
    Rgb c;
    SDL_GetRGB(value, s->format, &c.r, &c.g, &c.b);
    return c;
}

// The pixels of the surface for which leaks holds, as one line naming the place; "" for none.
std::string Report(const std::string& place, SDL_Surface* s, const std::function<bool(int, int, const Rgb&)>& leaks)
{
    if (!s) {
        return "";
    }
    // Stays false when no lock is needed or locking failed, so the unlock below matches a lock
    // that was really taken.
    const bool locked = SDL_MUSTLOCK(s) && SDL_LockSurface(s) == 0;
    if (!s->pixels) {
        return "";
    }
    int count = 0;
    // The box starts inside out, so the first hit sets all four sides: a single pixel at (3, 5)
    // gives (3,5)-(3,5).
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            if (leaks(x, y, PixelOf(s, x, y))) {
                ++count;
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (locked) {
        SDL_UnlockSurface(s);
    }
    if (count == 0) {
        return "";
    }
    return place + ": " + std::to_string(count) + " pixels in (" + std::to_string(left) + "," + std::to_string(top) +
           ")-(" + std::to_string(right) + "," + std::to_string(bottom) + ")\n";
}

} // namespace

std::string KeyColourLeaks(const GameDriver& game)
{
    const Rgb magenta{255, 0, 255};
    std::string out = Report("key colour on the screen", SDL_GetVideoSurface(),
                             [&](int, int, const Rgb& c) { return c == magenta; });

    OrvanApp* app = game.App();
    Cast* cast = app && app->_animationManager ? app->_animationManager->GetCast() : nullptr;
    // The screen has been scanned by now, so its result is returned even without an application or
    // a cast.
    if (!cast) {
        return out;
    }
    for (CastMember* member : cast->GetCastMembers()) {
        auto* dialog = dynamic_cast<CastMemberDialog*>(member);
        Canvas* canvas = dialog && dialog->IsShown() ? dialog->GetCanvas() : nullptr;
        Image* back = dialog ? dialog->GetBackImage() : nullptr;
        SDL_Surface* surface = canvas ? canvas->GetSurface() : nullptr;
        SDL_Surface* backSurface = back && back->GetCanvas() ? back->GetCanvas()->GetSurface() : nullptr;
        // Without SDL_SRCCOLORKEY the canvas has no see-through pixels, and without a background
        // there is nothing to compare it with.
        if (!surface || !backSurface || !(surface->flags & SDL_SRCCOLORKEY)) {
            continue;
        }
        Rgb key;
        SDL_GetRGB(surface->format->colorkey, surface->format, &key.r, &key.g, &key.b);
        // Report locks just the surface it scans; the function passed to it also reads the
        // background, which therefore has to stay locked for the whole scan.
        const bool backLocked = SDL_MUSTLOCK(backSurface) && SDL_LockSurface(backSurface) == 0;
        out += Report("see-through in dialog " + std::to_string(dialog->GetID()) + " \"" + dialog->GetName() +
                          "\" where its background is not",
                      surface, [&](int x, int y, const Rgb& c) {
                          // The size tests come before PixelOf, so a canvas larger than its
                          // background is not read past the picture's edge; pixels out there are
                          // not counted.
                          return c == key && x < backSurface->w && y < backSurface->h &&
                                 !(PixelOf(backSurface, x, y) == key);
                      });
        if (backLocked) {
            SDL_UnlockSurface(backSurface);
        }
    }
    return out;
}

} // namespace game_driver
