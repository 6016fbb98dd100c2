#pragma once

#include <SDL.h>

#include "framework/Export.h"

// A colour with alpha (255 is opaque). The four channel bytes lie next to each other in the
// order r, g, b, a so that they can be handed to SDL as an SDL_Color.
class FRAMEWORK_API Color {
public:
    Color() : Color(0, 0, 0, 255) {}
    Color(Uint8 r, Uint8 g, Uint8 b, Uint8 a = 255) : r(r), g(g), b(b), a(a) {}
    Color(const Color& other) = default;
    virtual ~Color();

    Uint8 GetR() const { return r; }
    Uint8 GetG() const { return g; }
    Uint8 GetB() const { return b; }
    Uint8 GetA() const { return a; }
    void SetR(Uint8 value) { r = value; }
    void SetG(Uint8 value) { g = value; }
    void SetB(Uint8 value) { b = value; }
    void SetA(Uint8 value) { a = value; }
    Uint8& R() { return r; }
    Uint8& G() { return g; }
    Uint8& B() { return b; }
    Uint8& A() { return a; }

    // Same red, green and blue; alpha is not compared (== compares it).
    bool Equals(const Color& other) const;

    operator SDL_Color() const;
    // The channels themselves seen as an SDL_Color: writes through it change this colour.
    operator SDL_Color*();

    Color& operator=(const Color& other);
    Color& operator+=(const Color& other);
    Color& operator-=(const Color& other);
    Color& operator*=(const Color& other);
    Color& operator*=(int n);
    Color& operator/=(int n);
    Color& operator|=(const Color& other);
    Color& operator&=(const Color& other);
    Color& operator^=(const Color& other);

    bool operator==(const Color& other) const;
    bool operator!=(const Color& other) const { return !(*this == other); }

    // Named colours, opaque; the argument is the intensity.
    static Color Red(Uint8 i = 255);
    static Color Green(Uint8 i = 255);
    static Color Blue(Uint8 i = 255);
    static Color Yellow(Uint8 i = 255);
    static Color Cyan(Uint8 i = 255);
    static Color Magenta(Uint8 i = 255);
    static Color White(Uint8 i = 255);
    static Color DarkRed(Uint8 i = 128);
    static Color DarkGreen(Uint8 i = 128);
    static Color DarkBlue(Uint8 i = 128);
    static Color DarkYellow(Uint8 i = 128);
    static Color DarkCyan(Uint8 i = 128);
    static Color DarkMagenta(Uint8 i = 128);
    static Color LightGray(Uint8 i = 192);
    static Color DarkGray(Uint8 i = 128);
    static Color Black(Uint8 i = 0);
    // A grey of intensity a with the hue's own channels raised by b.
    static Color LightRed(Uint8 a = 128, Uint8 b = 255);
    static Color LightGreen(Uint8 a = 128, Uint8 b = 255);
    static Color LightBlue(Uint8 a = 128, Uint8 b = 255);
    static Color LightYellow(Uint8 a = 128, Uint8 b = 255);
    static Color LightCyan(Uint8 a = 128, Uint8 b = 255);
    static Color LightMagenta(Uint8 a = 128, Uint8 b = 255);

    Uint8 r;
    Uint8 g;
    Uint8 b;
    Uint8 a;
};

FRAMEWORK_API Color operator+(const Color& left, const Color& right);
FRAMEWORK_API Color operator-(const Color& left, const Color& right);
FRAMEWORK_API Color operator*(const Color& left, const Color& right);
FRAMEWORK_API Color operator*(const Color& left, int n);
FRAMEWORK_API Color operator/(const Color& left, int n);
FRAMEWORK_API Color operator|(const Color& left, const Color& right);
FRAMEWORK_API Color operator&(const Color& left, const Color& right);
FRAMEWORK_API Color operator^(const Color& left, const Color& right);
FRAMEWORK_API Color operator~(const Color& color);
