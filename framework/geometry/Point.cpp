/*
 * Does integer vector arithmetic on an x and y pair. The named methods and compound operators
 * change the point and return it for chaining; the binary operators return a new point. Add goes
 * through Move, and both forms of division share operator/=, which holds the rule for a zero
 * divisor.
 */
#include "framework/geometry/Point.h"

Point::~Point() = default;

Point& Point::Set(int newX, int newY)
{
    x = newX;
    y = newY;
    return *this;
}

Point& Point::Copy(const Point& other)
{
    return Set(other.x, other.y);
}

Point& Point::operator=(const Point& other)
{
    return Set(other.x, other.y);
}

Point& Point::Move(int dx, int dy)
{
    x += dx;
    y += dy;
    return *this;
}

Point& Point::Add(const Point& other)
{
    return Move(other.x, other.y);
}

Point& Point::Subtract(const Point& other)
{
    // Subtracts directly instead of calling Move with negated values, since negating INT_MIN would
    // overflow.
    x -= other.x;
    y -= other.y;
    return *this;
}

Point& Point::Scale(int n)
{
    x *= n;
    y *= n;
    return *this;
}

Point& Point::operator+=(const Point& other)
{
    return Add(other);
}

Point& Point::operator-=(const Point& other)
{
    return Subtract(other);
}

Point& Point::operator*=(int n)
{
    return Scale(n);
}

Point& Point::operator/=(int n)
{
    if (n == 0)
        return *this;
    // INT_MIN / -1 does not fit; negating in 64 bits and storing back keeps it defined.
    x = static_cast<int>(static_cast<long long>(x) / n);
    // -7 / 2 gives -3, not -4.
    y = static_cast<int>(static_cast<long long>(y) / n);
    return *this;
}

Point Point::operator-() const
{
    return Point(-x, -y);
}

Point Point::operator+() const
{
    return *this;
}

Point Point::operator+(const Point& other) const
{
    return Point(x + other.x, y + other.y);
}

Point Point::operator-(const Point& other) const
{
    return Point(x - other.x, y - other.y);
}

Point Point::operator*(int n) const
{
    return Point(x * n, y * n);
}

Point Point::operator/(int n) const
{
    // Works on a copy so that the division rules of /= apply here too.
    Point result(*this);
    return result /= n;
}

bool Point::operator==(const Point& other) const
{
    return x == other.x && y == other.y;
}

Point operator*(int n, const Point& point)
{
    return point * n;
}
