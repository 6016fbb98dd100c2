#pragma once

#include <SDL.h>

#include "framework/geometry/Rectangle.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMember.h"

// What the stage benchmarks share: the screen and gem sizes, a patterned background and a gem
// member that blits one picture.
namespace stage_scene {

constexpr int ScreenW = 800;
constexpr int ScreenH = 600;
constexpr int GemSize = 40;

inline Uint32& PixelAt(SDL_Surface* s, int x, int y)
{
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
}

// Detail everywhere, so a background painted from the wrong place would show.
inline Image* MakeBackground(const SDL_PixelFormat* screen)
{
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, ScreenW, ScreenH, 32, screen->Rmask, screen->Gmask,
                                          screen->Bmask, 0);
    if (!s) {
        return nullptr;
    }
    SDL_LockSurface(s);
    for (int y = 0; y < ScreenH; ++y) {
        for (int x = 0; x < ScreenW; ++x) {
            PixelAt(s, x, y) = SDL_MapRGB(s->format, static_cast<Uint8>(x * 7 + y), static_cast<Uint8>(y * 3),
                                          static_cast<Uint8>((x ^ y) & 0xFF));
        }
    }
    SDL_UnlockSurface(s);
    return new Image(new Canvas(s), Rectangle(0, 0, ScreenW, ScreenH));
}

class GemMember : public CastMember {
public:
    GemMember(Cast* cast, int x, int y, SDL_Surface* gem) : CastMember(cast, x, y, 5), _gem(gem)
    {
        SetDimensions(GemSize, GemSize);
        Show();
    }

    void Paint(Canvas* canvas) override { canvas->Blit(_gem, GetX(), GetY()); }

private:
    SDL_Surface* _gem;
};

} // namespace stage_scene
