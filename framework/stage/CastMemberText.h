#pragma once

#include <string>

#include "framework/Export.h"
#include "framework/geometry/Color.h"
#include "framework/geometry/Dimension.h"
#include "framework/stage/CastMember.h"

class ButtonListener;
class Font;
class TextSurface;

// How a text lies within its member's width; other values count as left.
enum TextJustify {
    JustifyLeft = 1,
    JustifyCentre = 2,
    JustifyRight = 3,
};

// A member showing one text (newlines allowed) in a font: a normal and a highlight rendering,
// hard shadow copies in a shadow colour, the member's soft drop shadow, justification within a
// reserved width, and clicks reported to a button listener.
class FRAMEWORK_API CastMemberText : public CastMember {
public:
    // font and listener stay the caller's.
    CastMemberText(Cast* cast, const std::string& text, Font* font, Color color, Color highlight, Color shadow,
                   int minWidth, int x, int y, int priority);
    ~CastMemberText() override;

    int GetClassMemberType() override;
    void OnMouseEnter(int x, int y) override;
    void OnMouseExit(int x, int y) override;
    void OnMouseDown(int x, int y, int button) override;
    void OnMouseUp(int x, int y, int button) override;
    void OnMouseOver(int x, int y, bool over) override;
    bool Clicked(Receiver* receiver, int button) override;
    void Paint(Canvas* canvas) override;
    void SetAlpha(int alpha) override;
    // The member's area grows to what the text covers when the text is wider than the member,
    // so a long text is repainted and cleared like any other.
    Rectangle& GetTotalScreenRect() override;

    virtual void Init(const std::string& text, Font* font, Color color, Color highlight, Color shadow,
                      int minWidth);
    virtual void SetExtraShadow(bool on);
    virtual void SetNoShadow(bool on);
    virtual void SetColor(Color color);
    virtual void SetColor2(Color color);
    virtual void SetShadowColor(Color color);
    virtual void Justify(int justify);
    virtual int JustifyOffset();
    virtual void SetShadowDist(int distance);
    virtual void SetFont(Font* font);
    virtual void SetText(const std::string& text);
    virtual void SetTextNumber(int number, bool grouping);
    virtual std::string GetText();
    virtual Font* GetFont();
    virtual void RefreshSurface1();
    virtual void RefreshSurface1Hi();
    virtual void RefreshSurface2();
    virtual void SetButtonListener(ButtonListener* listener);
    virtual void CheckDropShadow();

    const Dimension& GetTextSize() const { return _textSize; }
    bool ShowsHighlight() const { return _current != nullptr && _current == _highlightSurface; }

private:
    void ShowSurface(TextSurface* surface);
    // A change of shadow or justification moves what a shown text paints: the area it covered
    // goes with the frame, and the new one is painted.
    template <typename T>
    void Restyle(T& field, T value)
    {
        if (field == value) {
            return;
        }
        SetDirtyRect();
        field = value;
        Repaint();
    }

    std::string _text;
    Dimension _textSize;
    int _justify = JustifyLeft;
    int _shadowDist = 1;
    Font* _font = nullptr;
    int _minWidth = 1;
    Color _color;
    Color _highlight;
    Color _shadow;
    ButtonListener* _listener = nullptr;
    bool _extraShadow = false;
    bool _noShadow = false;
    TextSurface* _normalSurface = nullptr;
    TextSurface* _highlightSurface = nullptr;
    TextSurface* _shadowSurface = nullptr;
    TextSurface* _current = nullptr;
};
