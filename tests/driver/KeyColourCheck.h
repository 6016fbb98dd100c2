#pragma once

#include <string>

#include <SDL.h>

namespace game_driver {

class GameDriver;

// The raw value of one pixel of a surface the caller has locked, in the surface's own format.
Uint32 RawPixel(SDL_Surface* s, int x, int y);

// Where the key colour of the pictures leaks: pixels of pure magenta (#FF00FF) on the screen, and
// pixels of a shown dialog's keyed canvas that are see-through where its background picture is
// not, so that whatever lies under the dialog shows through its holes. "" when there are none;
// otherwise one line per place with the count and the bounding box of the pixels.
std::string KeyColourLeaks(const GameDriver& game);

} // namespace game_driver
