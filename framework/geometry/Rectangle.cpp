/*
 * Works out rectangle arithmetic in int and stores the results in 16-bit fields, which Set,
 * SetPoint and SetDim narrow through To16. Unions and intersections are computed from edges by the
 * helpers at the top and come back as the empty rectangle when nothing is enclosed. Copy,
 * assignment and the in-place operators end in those setters, which do not touch DirtyRectLife.
 * Copy construction does carry it over, so operators that start from a copy of this rectangle keep
 * its life.
 */
#include "framework/geometry/Rectangle.h"

#include <algorithm>
#include <cstdint>

namespace {

// Keeps the low 16 bits instead of clamping: 40000 becomes -25536.
Sint16 To16(int value)
{
    return static_cast<Sint16>(value);
}

// The union's or intersection's corners, or the empty rectangle when they enclose nothing.
Rectangle FromEdges(int left, int top, int right, int bottom)
{
    if (right - left <= 0 || bottom - top <= 0)
        return Rectangle(0, 0, 0, 0);
    return Rectangle(left, top, right - left, bottom - top);
}

// An empty operand still counts with its corner: (0, 0, 0, 0) and (100, 100, 10, 10) give (0, 0,
// 110, 110).
Rectangle UnionOf(const Rectangle& r1, const Rectangle& r2)
{
    return FromEdges(std::min<int>(r1.x, r2.x), std::min<int>(r1.y, r2.y),
                     std::max(r1.x + r1.w, r2.x + r2.w), std::max(r1.y + r1.h, r2.y + r2.h));
}

// (0, 0, 10, 10) and (5, 5, 10, 10) give (5, 5, 5, 5); rectangles that merely touch give the empty
// one.
Rectangle IntersectionOf(const Rectangle& r1, const Rectangle& r2)
{
    return FromEdges(std::max<int>(r1.x, r2.x), std::max<int>(r1.y, r2.y),
                     std::min(r1.x + r1.w, r2.x + r2.w), std::min(r1.y + r1.h, r2.y + r2.h));
}

// One axis of Intersects: the edges of the narrower span (the first when equal) tested
// against the closed span of the other.
bool SpansOverlap(int startA, int sizeA, int startB, int sizeB)
{
    int nStart = startA, nSize = sizeA, mStart = startB, mSize = sizeB;
    // Testing the ends of the narrower span is enough; the wider one could enclose the other with
    // both its ends outside. Spans 0..9 and 10..14 do not overlap, 0..9 and 9..13 do.
    if (sizeB < sizeA) {
        nStart = startB;
        nSize = sizeB;
        mStart = startA;
        mSize = sizeA;
    }
    int mLast = mStart + mSize - 1;
    int nLast = nStart + nSize - 1;
    return (nStart >= mStart && nStart <= mLast) || (nLast >= mStart && nLast <= mLast);
}

int WrapInto(int p, int start, int size)
{
    // 64 bits keep p - start from overflowing. C++ gives a remainder the sign of the dividend,
    // hence the correction: with start 10 and size 20, p = 5 gives -5, then 15, and the result 25.
    // The size must be above 0.
    int64_t offset = (static_cast<int64_t>(p) - start) % size;
    if (offset < 0)
        offset += size;
    return static_cast<int>(start + offset);
}

} // namespace

Rectangle::Rectangle(int x, int y, int w, int h)
    : x(To16(x)), y(To16(y)), w(To16(w)), h(To16(h)), DirtyRectLife(DefaultDirtyRectLife)
{
}

Rectangle::Rectangle(const Rectangle* other) : Rectangle()
{
    // Set leaves DirtyRectLife alone, so it keeps the default here rather than the other's value.
    if (other)
        Set(other->x, other->y, other->w, other->h);
}

// SDL's unsigned sizes above 32767 turn negative here, so such a rectangle counts as empty.
Rectangle::Rectangle(const SDL_Rect& sdl) : Rectangle(sdl.x, sdl.y, To16(sdl.w), To16(sdl.h))
{
}

Rectangle::Rectangle(const SDL_Rect* sdl) : Rectangle()
{
    if (sdl)
        Set(sdl->x, sdl->y, To16(sdl->w), To16(sdl->h));
}

Rectangle::~Rectangle() = default;

SDL_Rect* Rectangle::SdlRect()
{
    // Refilled on each call, so what was written through an earlier pointer is lost and does not
    // reach x, y, w and h.
    rect.x = x;
    rect.y = y;
    rect.w = static_cast<Uint16>(w < 0 ? 0 : w);
    rect.h = static_cast<Uint16>(h < 0 ? 0 : h);
    return &rect;
}

Rectangle& Rectangle::Set(int newX, int newY, int newW, int newH)
{
    x = To16(newX);
    y = To16(newY);
    w = To16(newW);
    h = To16(newH);
    return *this;
}

Rectangle& Rectangle::SetPoint(int newX, int newY)
{
    x = To16(newX);
    y = To16(newY);
    return *this;
}

Rectangle& Rectangle::SetDim(int newW, int newH)
{
    w = To16(newW);
    h = To16(newH);
    return *this;
}

Rectangle& Rectangle::Copy(const Rectangle& other)
{
    return Set(other.x, other.y, other.w, other.h);
}

Rectangle& Rectangle::operator=(const Rectangle& other)
{
    return Copy(other);
}

Rectangle& Rectangle::SetEmpty()
{
    Set(0, 0, 0, 0);
    // Unlike Set, emptying also gives the rectangle a fresh life.
    DirtyRectLife = DefaultDirtyRectLife;
    return *this;
}

Rectangle& Rectangle::Offset(int dx, int dy)
{
    return SetPoint(x + dx, y + dy);
}

Rectangle& Rectangle::Offset(const Point& delta)
{
    return Offset(delta.x, delta.y);
}

Rectangle& Rectangle::operator+=(const Point& delta)
{
    return Offset(delta.x, delta.y);
}

Rectangle& Rectangle::operator-=(const Point& delta)
{
    return Offset(-delta.x, -delta.y);
}

Rectangle& Rectangle::Move(int newX, int newY)
{
    return SetPoint(newX, newY);
}

Rectangle& Rectangle::Move(const Point& corner)
{
    return SetPoint(corner.x, corner.y);
}

Rectangle Rectangle::operator+(const Point& delta) const
{
    Rectangle result(*this);
    return result += delta;
}

Rectangle Rectangle::operator-(const Point& delta) const
{
    Rectangle result(*this);
    return result -= delta;
}

Rectangle Rectangle::operator+(const Dimension& size) const
{
    Rectangle result(*this);
    return result.SetDim(w + size.w, h + size.h);
}

Rectangle Rectangle::operator-(const Dimension& size) const
{
    Rectangle result(*this);
    // The corner stays; a size pushed to 0 or below makes the rectangle empty.
    return result.SetDim(w - size.w, h - size.h);
}

Rectangle Rectangle::operator+(const Rectangle& other) const
{
    Rectangle result = UnionOf(*this, other);
    if (!result.IsEmpty())
        result.DirtyRectLife = std::max(DirtyRectLife, other.DirtyRectLife);
    return result;
}

Rectangle Rectangle::operator-(const Rectangle& other) const
{
    return IntersectionOf(*this, other);
}

Rectangle& Rectangle::operator+=(const Rectangle& other)
{
    return Copy(UnionOf(*this, other));
}

Rectangle& Rectangle::Union(const Rectangle& other)
{
    return Copy(UnionOf(*this, other));
}

Rectangle& Rectangle::operator-=(const Rectangle& other)
{
    return Copy(IntersectionOf(*this, other));
}

Rectangle& Rectangle::Intersect(const Rectangle& other)
{
    return Copy(IntersectionOf(*this, other));
}

bool Rectangle::operator==(const Rectangle& other) const
{
    return x == other.x && y == other.y && w == other.w && h == other.h;
}

bool Rectangle::Contains(int px, int py) const
{
    // Differences are folded to 16 bits like the fields. The far edges are outside: with x = 10
    // and w = 5, columns 10 to 14 are in.
    Sint16 dx = To16(px - x);
    Sint16 dy = To16(py - y);
    return dx >= 0 && dx < w && dy >= 0 && dy < h;
}

bool Rectangle::Intersects(const Rectangle& a, const Rectangle& b, int aLeft, int aTop, int aRight,
                           int aBottom, int bLeft, int bTop, int bRight, int bBottom)
{
    // With a.x = 0, a.w = 10, aLeft = 2 and aRight = 3, the columns of a shrink to start 2 and
    // size 5, that is 2..6.
    return SpansOverlap(a.x + aLeft, a.w - aLeft - aRight, b.x + bLeft, b.w - bLeft - bRight) &&
           SpansOverlap(a.y + aTop, a.h - aTop - aBottom, b.y + bTop, b.h - bTop - bBottom);
}

bool Rectangle::Intersects(const Rectangle& other, int aLeft, int aTop, int aRight, int aBottom,
                           int bLeft, int bTop, int bRight, int bBottom) const
{
    return Intersects(*this, other, aLeft, aTop, aRight, aBottom, bLeft, bTop, bRight, bBottom);
}

Point Rectangle::Clip(Point p) const
{
    // The last pixel inside is x + w - 1: for x = 10 and w = 5, p.x = 20 gives 14. The result lies
    // inside only if w and h are positive.
    int px = std::max<int>(p.x, x);
    if (px >= x + w)
        px = x + w - 1;
    int py = std::max<int>(p.y, y);
    if (py >= y + h)
        py = y + h - 1;
    return Point(px, py);
}

Point Rectangle::Wrap(Point p) const
{
    // Also keeps WrapInto from dividing by zero.
    if (w <= 0 || h <= 0)
        return Point(0, 0);
    // The same place as adding or subtracting the size step by step, without the steps.
    return Point(WrapInto(p.x, x, w), WrapInto(p.y, y, h));
}

bool Rectangle::OnScreen() const
{
    // A partly visible rectangle counts; one that ends exactly at column 0, such as x = -10 with w
    // = 10, does not.
    return x < ScreenWidth && y < ScreenHeight && x + w > 0 && y + h > 0 && w > 0 && h > 0;
}

Rectangle operator+(const Point& delta, const Rectangle& rectangle)
{
    return rectangle + delta;
}

Rectangle operator-(const Point& delta, const Rectangle& rectangle)
{
    return rectangle - delta;
}
