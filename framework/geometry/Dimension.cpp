/*
 * Stores and compares a width and height and sorts the pair into a shape; Copy and assignment both
 * go through Set.
 */
#include "framework/geometry/Dimension.h"

Dimension::~Dimension() = default;

int Dimension::Shape() const
{
    // Tested first, so that 0 x 0 or -5 x -5 is Empty and not Square.
    if (w <= 0 || h <= 0)
        return Empty;
    if (h < w)
        return Wide;
    if (w == h)
        return Square;
    return Tall;
}

Dimension& Dimension::Set(int newW, int newH)
{
    w = newW;
    h = newH;
    return *this;
}

Dimension& Dimension::Copy(const Dimension& other)
{
    return Set(other.w, other.h);
}

Dimension& Dimension::operator=(const Dimension& other)
{
    return Set(other.w, other.h);
}

bool Dimension::operator==(const Dimension& other) const
{
    return w == other.w && h == other.h;
}
