/*
 * Streams points, colours, sizes and rectangles as short text for gtest's PrintTo hook; the int
 * casts print colour channels as numbers, never as characters.
 */
#include "tests/support/CasePrinting.h"

void PrintTo(const Point& p, std::ostream* out)
{
    *out << "(" << p.x << ", " << p.y << ")";
}

void PrintTo(const Color& c, std::ostream* out)
{
    *out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

void PrintTo(const Dimension& d, std::ostream* out)
{
    *out << d.w << "x" << d.h;
}

void PrintTo(const Rectangle& r, std::ostream* out)
{
    *out << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}
