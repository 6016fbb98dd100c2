#pragma once

#include <SDL.h>

// Where a member's scaled copy stands: centred on the unscaled picture at the member's place, so
// that scaling grows and shrinks it about its middle. A member without a copy shows the picture
// itself, at the picture's size.
namespace scaled_copy {

// The copy's width or height, or the picture's while there is no copy.
inline int Width(const SDL_Surface* copy, int pictureWidth)
{
    return copy ? copy->w : pictureWidth;
}

inline int Height(const SDL_Surface* copy, int pictureHeight)
{
    return copy ? copy->h : pictureHeight;
}

// The copy's left or top edge on one axis: the picture's edge there, its size and the copy's.
inline int Start(int pictureStart, int pictureSize, int copySize)
{
    return pictureStart + (pictureSize - copySize) / 2;
}

} // namespace scaled_copy
