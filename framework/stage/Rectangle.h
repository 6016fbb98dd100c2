#pragma once

#include <SDL.h>

#include "framework/runtime/Export.h"

// A 16-bit rectangle that also serves as the engine's dirty rectangle.
class FRAMEWORK_API Rectangle {
public:
    Rectangle() = default;
    Rectangle(Sint16 x, Sint16 y, Sint16 w, Sint16 h) : x(x), y(y), w(w), h(h) {}

    SDL_Rect rect{};
    Sint16 x = 0;
    Sint16 y = 0;
    Sint16 w = 0;
    Sint16 h = 0;
    Sint16 DirtyRectLife = 2;
};
