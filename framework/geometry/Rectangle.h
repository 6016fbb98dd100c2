#pragma once

#include <SDL.h>

#include "framework/Export.h"
#include "framework/geometry/Dimension.h"
#include "framework/geometry/Point.h"

// A 16-bit rectangle that also serves as the engine's dirty rectangle. Results of arithmetic
// are stored back as 16-bit values.
class FRAMEWORK_API Rectangle {
public:
    // The fixed screen that OnScreen tests against.
    static constexpr int ScreenWidth = 800;
    static constexpr int ScreenHeight = 600;
    // Frames a new dirty rectangle takes part in repainting.
    static constexpr Sint16 DefaultDirtyRectLife = 2;

    Rectangle() : Rectangle(0, 0, 0, 0) {}
    Rectangle(int x, int y, int w, int h);
    // A null pointer gives the empty rectangle.
    explicit Rectangle(const Rectangle* other);
    explicit Rectangle(const SDL_Rect& sdl);
    explicit Rectangle(const SDL_Rect* sdl);
    // Copies every field, DirtyRectLife included (assignment keeps its own).
    Rectangle(const Rectangle& other) = default;
    virtual ~Rectangle();

    operator Point() const { return Point(x, y); }

    // The embedded SDL_Rect filled from the fields; what SDL writes into it stays there.
    // A negative width or height is handed over as 0, so SDL never sees a huge rectangle.
    SDL_Rect* SdlRect();

    Rectangle& Set(int newX, int newY, int newW, int newH);
    Rectangle& SetPoint(int newX, int newY);
    Rectangle& SetDim(int newW, int newH);
    Rectangle& Copy(const Rectangle& other);
    Rectangle& operator=(const Rectangle& other);
    Rectangle& SetEmpty();
    bool IsEmpty() const { return w <= 0 || h <= 0; }

    Rectangle& Offset(int dx, int dy);
    Rectangle& Offset(const Point& delta);
    Rectangle& operator+=(const Point& delta);
    Rectangle& operator-=(const Point& delta);
    Rectangle& Move(int newX, int newY);
    Rectangle& Move(const Point& corner);

    Rectangle operator+(const Point& delta) const;
    Rectangle operator-(const Point& delta) const;
    Rectangle operator+(const Dimension& size) const;
    Rectangle operator-(const Dimension& size) const;
    // Union; its DirtyRectLife is the larger of the two.
    Rectangle operator+(const Rectangle& other) const;
    // Intersection; DirtyRectLife 2.
    Rectangle operator-(const Rectangle& other) const;
    // Union and intersection in place; DirtyRectLife stays as it was.
    Rectangle& operator+=(const Rectangle& other);
    Rectangle& Union(const Rectangle& other);
    Rectangle& operator-=(const Rectangle& other);
    Rectangle& Intersect(const Rectangle& other);

    // x, y, w and h; DirtyRectLife is not part of the value.
    bool operator==(const Rectangle& other) const;
    bool operator!=(const Rectangle& other) const { return !(*this == other); }

    bool Contains(int px, int py) const;
    bool Contains(const Point& p) const { return Contains(p.x, p.y); }

    // Overlap of the closed pixel spans of a and b. The insets shrink each rectangle from its
    // left, top, right and bottom edge before the test (negative insets grow it).
    static bool Intersects(const Rectangle& a, const Rectangle& b,
                           int aLeft = 0, int aTop = 0, int aRight = 0, int aBottom = 0,
                           int bLeft = 0, int bTop = 0, int bRight = 0, int bBottom = 0);
    bool Intersects(const Rectangle& other,
                    int aLeft = 0, int aTop = 0, int aRight = 0, int aBottom = 0,
                    int bLeft = 0, int bTop = 0, int bRight = 0, int bBottom = 0) const;

    // The point clamped into the rectangle.
    Point Clip(Point p) const;
    // The point wrapped into the rectangle as on a torus; (0, 0) for an empty rectangle.
    Point Wrap(Point p) const;
    // Overlaps the 800 x 600 screen.
    bool OnScreen() const;

    SDL_Rect rect{};
    Sint16 x;
    Sint16 y;
    Sint16 w;
    Sint16 h;
    Sint16 DirtyRectLife;
};

// The rectangle moved by plus or minus the point.
FRAMEWORK_API Rectangle operator+(const Point& delta, const Rectangle& rectangle);
FRAMEWORK_API Rectangle operator-(const Point& delta, const Rectangle& rectangle);
