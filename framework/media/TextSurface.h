#pragma once

#include <string>

#include <SDL.h>

#include "framework/runtime/Debug.h"
#include "framework/geometry/Color.h"
#include "framework/geometry/Rectangle.h"

class Canvas;
class Font;

// One string rendered in a font and colour with per-pixel alpha, ready to blit, fade and
// give a soft drop shadow. Empty text, a font that did not open and a failed rendering leave
// it without surfaces: size 0, nothing drawn.
class FRAMEWORK_API TextSurface : public Debug {
public:
    // The colour's alpha plays no part; an alpha below 255 is applied at once.
    TextSurface(const std::string& text, Font* font, const Color& color, int alpha);
    ~TextSurface() override;

    TextSurface(const TextSurface&) = delete;
    TextSurface& operator=(const TextSurface&) = delete;

    virtual SDL_Surface* GetSurface();
    virtual Rectangle& SrcRect();
    virtual Rectangle& DstRect();
    virtual int GetW();
    virtual int GetH();
    // Draws SrcRect of the text at DstRect's position plus (x, y); false when nothing drawn.
    virtual bool Blit(Canvas* canvas, int x, int y);

    // Opacity of the text and of its drop shadow, out of 255; only the last value counts.
    void SetAlpha(int alpha);
    int GetAlpha() const { return _alpha; }
    Color GetColorKey();
    // The text's shape filled with color at alpha (color's own alpha is set to it); null
    // without a rendering or while drop shadows are switched off.
    SDL_Surface* CreateDropShadow(Color& color, int alpha);
    SDL_Surface* GetDropShadow() { return _dropShadow; }
    int GetDropShadowAlpha() const { return _dropShadowAlpha; }

private:
    void ReleaseDropShadow();

    SDL_Surface* _textSurfaceOrig = nullptr;
    SDL_Surface* _textSurface = nullptr;
    Rectangle _srcRect;
    Rectangle _dstRect;
    int _alpha = 255;
    SDL_Surface* _dropShadow = nullptr;
    int _dropShadowAlpha = 0;
    Uint32 _shadowKey = 0;
};
