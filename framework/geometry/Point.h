/*
 * Declares an integer x and y pair that serves both as a position and as an offset. The methods
 * from Set to operator/= change the point itself and return it, so calls chain; the operators that
 * follow them are const and leave it alone.
 */
#pragma once

#include "framework/Export.h"

// An integer position.
class FRAMEWORK_API Point {
public:
    Point() : Point(0, 0) {}
    Point(int x, int y) : x(x), y(y) {}
    Point(const Point& other) = default;
    virtual ~Point();

    Point& Set(int newX, int newY);
    Point& Copy(const Point& other);
    Point& operator=(const Point& other);
    Point& Move(int dx, int dy);
    Point& Add(const Point& other);
    Point& Subtract(const Point& other);
    Point& Scale(int n);
    Point& operator+=(const Point& other);
    Point& operator-=(const Point& other);
    Point& operator*=(int n);
    // Divides both coordinates, truncating towards zero; a divisor of 0 leaves the point as it is.
    Point& operator/=(int n);

    Point operator-() const;
    Point operator+() const;
    Point operator+(const Point& other) const;
    Point operator-(const Point& other) const;
    Point operator*(int n) const;
    Point operator/(int n) const;

    bool operator==(const Point& other) const;
    bool operator!=(const Point& other) const { return !(*this == other); }

    int x;
    int y;
};

// Lets the factor stand on the left; the member operator* takes it on the right.
FRAMEWORK_API Point operator*(int n, const Point& point);
