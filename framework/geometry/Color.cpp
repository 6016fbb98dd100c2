/*
 * Does per-channel arithmetic on 8-bit RGBA colours. The compound operators change the colour in
 * place; the free binary operators copy the left operand and run the compound form on it, so the
 * rules on range and alpha live in one place. Sums and differences cover alpha too. The scaling,
 * product and bitwise forms leave the left alpha as it is, except that a factor or divisor of 0 or
 * less clears all four channels. The named colours are built by ORing the primaries.
 */
#include "framework/geometry/Color.h"

namespace {

// Clamps to 0..255: 200 + 100 = 300 gives 255 and 50 - 80 = -30 gives 0, where a plain cast would
// wrap to 44 and 226.
Uint8 Saturate(int value)
{
    return static_cast<Uint8>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

} // namespace

Color::~Color() = default;

bool Color::Equals(const Color& other) const
{
    return r == other.r && g == other.g && b == other.b;
}

Color::operator SDL_Color() const
{
    SDL_Color color;
    color.r = r;
    color.g = g;
    color.b = b;
    // SDL 1.2 names the fourth byte of its colour unused; alpha travels there.
    color.unused = a;
    return color;
}

Color::operator SDL_Color*()
{
    // Relies on r, g, b and a staying adjacent and in this order; the pointer is good for as long
    // as this colour lives.
    return reinterpret_cast<SDL_Color*>(&r);
}

Color& Color::operator=(const Color& other)
{
    r = other.r;
    g = other.g;
    b = other.b;
    a = other.a;
    return *this;
}

Color& Color::operator+=(const Color& other)
{
    r = Saturate(r + other.r);
    g = Saturate(g + other.g);
    b = Saturate(b + other.b);
    a = Saturate(a + other.a);
    return *this;
}

Color& Color::operator-=(const Color& other)
{
    r = Saturate(r - other.r);
    g = Saturate(g - other.g);
    b = Saturate(b - other.b);
    a = Saturate(a - other.a);
    return *this;
}

Color& Color::operator*=(const Color& other)
{
    // 255 is the neutral factor: 128 * 255 / 255 stays 128, while 128 * 128 / 255 gives 64.
    r = static_cast<Uint8>(r * other.r / 255);
    g = static_cast<Uint8>(g * other.g / 255);
    b = static_cast<Uint8>(b * other.b / 255);
    return *this;
}

Color& Color::operator*=(int n)
{
    if (n <= 0) {
        r = g = b = a = 0;
        return *this;
    }
    // Brightening saturates like +=; wrapping would turn a bright channel dark.
    auto scale = [n](Uint8 channel) {
        // 64 bits, because 255 * n overflows an int for a large n.
        long long product = static_cast<long long>(channel) * n;
        return static_cast<Uint8>(product > 255 ? 255 : product);
    };
    r = scale(r);
    g = scale(g);
    b = scale(b);
    return *this;
}

Color& Color::operator/=(int n)
{
    // Also keeps a zero divisor away from the divisions below.
    if (n <= 0) {
        r = g = b = a = 0;
        return *this;
    }
    r = static_cast<Uint8>(r / n);
    g = static_cast<Uint8>(g / n);
    b = static_cast<Uint8>(b / n);
    return *this;
}

Color& Color::operator|=(const Color& other)
{
    r |= other.r;
    g |= other.g;
    b |= other.b;
    return *this;
}

Color& Color::operator&=(const Color& other)
{
    r &= other.r;
    g &= other.g;
    b &= other.b;
    return *this;
}

Color& Color::operator^=(const Color& other)
{
    r ^= other.r;
    g ^= other.g;
    b ^= other.b;
    return *this;
}

bool Color::operator==(const Color& other) const
{
    return r == other.r && g == other.g && b == other.b && a == other.a;
}

Color operator+(const Color& left, const Color& right)
{
    Color result(left);
    return result += right;
}

Color operator-(const Color& left, const Color& right)
{
    Color result(left);
    return result -= right;
}

Color operator*(const Color& left, const Color& right)
{
    Color result(left);
    return result *= right;
}

Color operator*(const Color& left, int n)
{
    Color result(left);
    return result *= n;
}

Color operator/(const Color& left, int n)
{
    Color result(left);
    return result /= n;
}

Color operator|(const Color& left, const Color& right)
{
    Color result(left);
    return result |= right;
}

Color operator&(const Color& left, const Color& right)
{
    Color result(left);
    return result &= right;
}

Color operator^(const Color& left, const Color& right)
{
    Color result(left);
    return result ^= right;
}

Color operator~(const Color& color)
{
    // ~ promotes to int, so the cast keeps the low byte: 200 becomes 55.
    return Color(static_cast<Uint8>(~color.r), static_cast<Uint8>(~color.g),
                 static_cast<Uint8>(~color.b), color.a);
}

Color Color::Red(Uint8 i) { return Color(i, 0, 0, 255); }
Color Color::Green(Uint8 i) { return Color(0, i, 0, 255); }
Color Color::Blue(Uint8 i) { return Color(0, 0, i, 255); }
// The primaries use different channels, so OR merges them without one disturbing another; alpha
// stays at the 255 of the left operand.
Color Color::Yellow(Uint8 i) { return Red(i) | Green(i); }
Color Color::Cyan(Uint8 i) { return Green(i) | Blue(i); }
Color Color::Magenta(Uint8 i) { return Red(i) | Blue(i); }
Color Color::White(Uint8 i) { return Red(i) | Green(i) | Blue(i); }
Color Color::DarkRed(Uint8 i) { return Red(i); }
Color Color::DarkGreen(Uint8 i) { return Green(i); }
Color Color::DarkBlue(Uint8 i) { return Blue(i); }
Color Color::DarkYellow(Uint8 i) { return Yellow(i); }
Color Color::DarkCyan(Uint8 i) { return Cyan(i); }
Color Color::DarkMagenta(Uint8 i) { return Magenta(i); }
Color Color::LightGray(Uint8 i) { return White(i); }
Color Color::DarkGray(Uint8 i) { return White(i); }
Color Color::Black(Uint8 i) { return White(i); }
// OR, not addition: (255, 0, 0) | (128, 128, 128) gives (255, 128, 128), and with a and b both 128
// the red channel stays 128.
Color Color::LightRed(Uint8 a, Uint8 b) { return Red(b) | White(a); }
Color Color::LightGreen(Uint8 a, Uint8 b) { return Green(b) | White(a); }
Color Color::LightBlue(Uint8 a, Uint8 b) { return Blue(b) | White(a); }
Color Color::LightYellow(Uint8 a, Uint8 b) { return Yellow(b) | White(a); }
Color Color::LightCyan(Uint8 a, Uint8 b) { return Cyan(b) | White(a); }
Color Color::LightMagenta(Uint8 a, Uint8 b) { return Magenta(b) | White(a); }
