/*
 * Up to three renderings of one string are kept, and a non-owning pointer selects whether the
 * normal or the highlight one is shown. Mouse events only move that pointer, while a new text,
 * font or colour rebuilds the renderings concerned. Painting stacks the soft shadow, the hard
 * shadow copies and the selected rendering from back to front. The painted positions and the
 * reported screen area share one justification offset, so they have to change together.
 */
#include "framework/stage/CastMemberText.h"

#include <algorithm>
#include <cstdio>

#include "framework/runtime/StringUtils.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/media/Font.h"
#include "framework/stage/StageListeners.h"
#include "framework/media/TextSurface.h"

CastMemberText::CastMemberText(Cast* cast, const std::string& text, Font* font, Color color, Color highlight,
                               Color shadow, int minWidth, int x, int y, int priority)
    : CastMember(cast, x, y, priority)
{
    Init(text, font, color, highlight, shadow, minWidth);
}

CastMemberText::~CastMemberText()
{
    // The cast repaints a destroyed member's area from the base class's destructor, which no
    // longer sees the text reaching past the member; the whole area is marked here.
    if (_cast && _cast->Contains(this)) {
        // The cast takes ownership of the rectangle only when it accepts it; a refused one is
        // freed here.
        Rectangle* area = new Rectangle(GetTotalScreenRect());
        if (!_cast->AddDirtyRect(area)) {
            delete area;
        }
    }
    // The current pointer aliases one of these surfaces, so it is not deleted itself.
    delete _normalSurface;
    delete _highlightSurface;
    delete _shadowSurface;
}

void CastMemberText::Init(const std::string& text, Font* font, Color color, Color highlight, Color shadow,
                          int minWidth)
{
    SetName("CastMemberText");
    _justify = JustifyLeft;
    _shadowDist = 1;
    _listener = nullptr;
    _extraShadow = false;
    _noShadow = false;
    _text = text;
    _minWidth = std::max(minWidth, 1);
    _color = color;
    _highlight = highlight;
    _shadow = shadow;
    // This makes the first renderings and sizes the member, so the text, colours, shadow distance
    // and minimum width must be set before it.
    SetFont(font);
    // Equal colours mean a plain label, whose input settings are left untouched.
    if (!(_highlight == _color)) {
        AllowInput(true);
        AllowClicks(true);
    }
}

int CastMemberText::GetClassMemberType()
{
    return MemberTypeText;
}

void CastMemberText::ShowSurface(TextSurface* surface)
{
    if (_current != surface) {
        _current = surface;
        Repaint();
    }
}

void CastMemberText::OnMouseEnter(int, int)
{
    ShowSurface(_highlightSurface);
}

void CastMemberText::OnMouseExit(int, int)
{
    ShowSurface(_normalSurface);
}

void CastMemberText::OnMouseDown(int, int, int)
{
    ShowSurface(_highlightSurface);
}

void CastMemberText::OnMouseUp(int, int, int)
{
    ShowSurface(_normalSurface);
}

void CastMemberText::OnMouseOver(int, int, bool over)
{
    _current = over ? _highlightSurface : _normalSurface;
    Repaint();
}

bool CastMemberText::Clicked(Receiver*, int button)
{
    if (_listener) {
        _listener->ButtonClicked(GetID(), button);
    }
    return false;
}

void CastMemberText::SetExtraShadow(bool on)
{
    Restyle(_extraShadow, on);
}

void CastMemberText::SetNoShadow(bool on)
{
    Restyle(_noShadow, on);
}

void CastMemberText::SetColor(Color color)
{
    _color = color;
    // The rebuild also selects the normal rendering, so a highlight being shown ends here.
    RefreshSurface1();
    Repaint();
}

void CastMemberText::SetColor2(Color color)
{
    _highlight = color;
    RefreshSurface1Hi();
    // Unlike at construction, input is switched on even if the new colour equals the normal one.
    AllowInput(true);
    AllowClicks(true);
    Repaint();
}

void CastMemberText::SetShadowColor(Color color)
{
    _shadow = color;
    RefreshSurface2();
    Repaint();
}

void CastMemberText::Justify(int justify)
{
    Restyle(_justify, justify);
}

int CastMemberText::JustifyOffset()
{
    switch (_justify) {
    case JustifyCentre:
        // Negative when the text is wider than the member: width 50 and text 80 give -15, so it
        // sticks out on both sides.
        return (GetW() - _textSize.w) / 2;
    case JustifyRight:
        // The shadow distance is kept free on the right: with width 100, distance 1 and text 40
        // the offset is 59, and the hard shadow ends on the member's last pixel.
        return GetW() - _shadowDist - _textSize.w;
    default:
        return 0;
    }
}

void CastMemberText::SetShadowDist(int distance)
{
    Restyle(_shadowDist, distance);
}

void CastMemberText::SetFont(Font* font)
{
    _font = font;
    SetText(_text);
    // The text must be measured first, which the call above does. Later calls to SetText or
    // SetShadowDist keep these dimensions, so the text may then outgrow the member.
    SetDimensions(std::max(_textSize.w, _minWidth), _textSize.h + _shadowDist + 1);
    Repaint();
}

void CastMemberText::SetText(const std::string& text)
{
    // The area the old text covered, which may lie past the member's width.
    SetDirtyRect();
    _text = text;
    _textSize = _font ? _font->TextDim(_text) : Dimension(0, 0);
    RefreshSurface2();
    RefreshSurface1();
    RefreshSurface1Hi();
    // Marked a second time because the new text may cover a different area from the old one.
    SetDirtyRect();
    Repaint();
}

void CastMemberText::SetTextNumber(int number, bool grouping)
{
    if (grouping) {
        SetText(StringUtils::FormatNum(number));
        return;
    }
    // The longest int, -2147483648, takes 11 characters plus the terminator.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", number);
    SetText(digits);
}

std::string CastMemberText::GetText()
{
    return _text;
}

Font* CastMemberText::GetFont()
{
    return _font;
}

void CastMemberText::RefreshSurface1()
{
    delete _normalSurface;
    _normalSurface = new TextSurface(_text, _font, _color, 255);
    _current = _normalSurface;
}

void CastMemberText::RefreshSurface1Hi()
{
    delete _highlightSurface;
    _highlightSurface = new TextSurface(_text, _font, _highlight, 255);
    // The pointer may still refer to the highlight surface just freed, so it is reset even though
    // the normal one is unchanged.
    _current = _normalSurface;
}

void CastMemberText::RefreshSurface2()
{
    delete _shadowSurface;
    _shadowSurface = new TextSurface(_text, _font, _shadow, 255);
}

void CastMemberText::SetButtonListener(ButtonListener* listener)
{
    _listener = listener;
}

void CastMemberText::CheckDropShadow()
{
    // The soft shadow is made on demand from the hard shadow's rendering, so it can be drawn even
    // when the hard copies are switched off.
    if (ShowDropShadow() && _shadowSurface && !_shadowSurface->GetDropShadow()) {
        _shadowSurface->CreateDropShadow(_shadowColor, _shadowAlpha);
        _shadowSurface->SetAlpha(_alpha);
    }
}

void CastMemberText::SetAlpha(int alpha)
{
    CastMember::SetAlpha(alpha);
    for (TextSurface* surface : {_normalSurface, _highlightSurface, _shadowSurface}) {
        if (surface) {
            surface->SetAlpha(_alpha);
        }
    }
    Repaint();
}

Rectangle& CastMemberText::GetTotalScreenRect()
{
    Rectangle& total = CastMember::GetTotalScreenRect();
    int j = JustifyOffset();
    // How far the copies lie from the text, either way: the drop shadow and, unless switched
    // off, the hard shadow copies (which a negative distance puts up and left of it).
    int lowX = std::min(0, _shadowX);
    int lowY = std::min(0, _shadowY);
    int highX = std::max(0, _shadowX);
    int highY = std::max(0, _shadowY);
    if (!_noShadow) {
        // Matches the extra copy's offset in Paint. A distance of -3 with the extra shadow gives
        // -2, so the copies reach from -3 and the upper bound stays 0.
        int farthest = _shadowDist + (_extraShadow ? 1 : 0);
        lowX = std::min({lowX, _shadowDist, farthest});
        lowY = std::min({lowY, _shadowDist, farthest});
        highX = std::max({highX, _shadowDist, farthest});
        highY = std::max({highY, _shadowDist, farthest});
    }
    // The renderings, not the measure, say what is drawn: a text with newlines is measured line
    // by line but rendered on one line.
    int drawnW = _textSize.w;
    int drawnH = _textSize.h;
    for (TextSurface* surface : {_normalSurface, _highlightSurface, _shadowSurface}) {
        if (surface) {
            drawnW = std::max(drawnW, surface->GetW());
            drawnH = std::max(drawnH, surface->GetH());
        }
    }
    // For a member at x 10, 50 wide, with centred text of 80 and shadow distance 1, the offset is
    // -15: left becomes -5 and right 76, a width of 81.
    int left = std::min<int>(total.x, GetX() + j + lowX);
    int top = std::min<int>(total.y, GetY() + lowY);
    int right = std::max<int>(total.x + total.w, GetX() + j + drawnW + highX);
    int bottom = std::max<int>(total.y + total.h, GetY() + drawnH + highY);
    total.Set(left, top, right - left, bottom - top);
    return total;
}

void CastMemberText::Paint(Canvas* canvas)
{
    if (!canvas) {
        return;
    }
    CheckDropShadow();
    int j = JustifyOffset();
    // The cast has clipped the canvas to what this frame repaints; the text stays inside it.
    if (ShowDropShadow() && _shadowSurface && _shadowSurface->GetDropShadow()) {
        canvas->Blit(_shadowSurface->GetDropShadow(), GetX() + j + _shadowX, GetY() + _shadowY);
    }
    if (!_noShadow && _shadowSurface) {
        _shadowSurface->Blit(canvas, GetX() + j + _shadowDist, GetY() + _shadowDist);
        if (_extraShadow) {
            _shadowSurface->Blit(canvas, GetX() + j + _shadowDist + 1, GetY() + _shadowDist + 1);
        }
    }
    if (_current) {
        _current->Blit(canvas, GetX() + j, GetY());
    }
}
