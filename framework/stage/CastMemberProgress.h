#pragma once

#include <string>

#include "framework/Export.h"
#include "framework/geometry/Color.h"
#include "framework/stage/CastMember.h"

class Font;
class TextSurface;

// A progress bar: an outline in the frame colour, the inside in the under colour, filled from
// the left in the bar colour in proportion to a percentage, with an optional label centred on
// it. The bar is drawn into a canvas of the member's own on every paint, which is then copied
// to the stage as it is or as a scaled and rotated copy.
class FRAMEWORK_API CastMemberProgress : public CastMember {
public:
    // The font stays the caller's. A width or height under 1 is refused: the member shows nothing.
    CastMemberProgress(Cast* cast, Font* font, Color frameColor, Color barColor, int width, int height, int x,
                       int y, int priority);
    ~CastMemberProgress() override;

    int GetClassMemberType() override;
    void Paint(Canvas* canvas) override;
    Rectangle& GetScaledRect() override;
    void SetAlpha(int alpha) override;
    int GetScaledX() override;
    int GetScaledY() override;
    int GetScaledWidth() override;
    int GetScaledHeight() override;
    SDL_Surface* CreateScaledSurface(float angle, float zoom, bool smooth) override;
    void RefactorDropShadow() override;
    // The bar is redrawn at the new size; a size under 1 is refused and the bar stays as it was.
    void SetDimensions(int w, int h) override;
    // The old shadow's area is repainted and the shadow is rebuilt for the new offset.
    void SetDropShadow(int dx, int dy, Color color, int alpha) override;

    // Kept within 0..100.
    virtual void SetPercent(int percent);
    virtual void SetColor(Color frameColor, Color barColor);
    virtual void SetTextColor(Color color);
    virtual void SetUnderColor(Color color);
    // The label cut to its first 90 characters, a space and the number kept within 0..100.
    virtual void SetText(const std::string& label, int number);
    virtual void SetText(const std::string& label);
    virtual void ReplaceTextSurface();
    // Above 0 the label keeps that alpha of its own; 0 or less makes it follow the member's.
    virtual void SetTextAlpha(int alpha);
    virtual void CheckDropShadow();
    virtual void UpdateScaledSurface();
    virtual void UseTransparency(const Color& key);
    // Always the stage's transparent colour (254, 0, 254); the flag plays no part.
    virtual void UseTransparency(bool on);

    int GetPercent() const { return _percent; }
    const std::string& GetText() const { return _label; }

    // The label's left edge before any label was painted.
    static constexpr int LabelUnplaced = -999;
    static constexpr int MaxLabelLength = 90;

private:
    void Init();
    // The bar and its label, drawn into the own canvas.
    void DrawBar();
    // Where the bar reaches the stage: the scaled copy's place while one is shown.
    Rectangle BarArea();

    std::string _label;
    int _labelX = LabelUnplaced;
    Canvas* _ownCanvas = nullptr;
    int _percent = 0;
    Color _frameColor;
    Color _barColor;
    Color _labelColor;
    Color _underColor{0, 0, 0, 255};
    Font* _font = nullptr;
    TextSurface* _labelSurface = nullptr;
    bool _rebuildLabel = true;
    bool _ownLabelAlpha = false;
    int _labelAlpha = 255;
};
