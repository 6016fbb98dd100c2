/*
 * Keeps the state of one dialog element, be it text, button, check box, list box or slider, and
 * draws it on a canvas. The kind given at construction decides in each switch how the item is hit,
 * clicked and painted. Setters store a value, render text surfaces where needed and mark the item
 * dirty; Paint draws a visible dirty item and clears the mark. Positions are relative to the
 * dialog, while mouse points include the dialog's own position. The entries of a list box live in
 * the dialog, so the list methods do nothing without one.
 */
#include "framework/dialogs/DialogItem.h"

#include <algorithm>
#include <mutex>

#include <SDL_ttf.h>

#include "framework/dialogs/CastMemberDialog.h"
#include "framework/runtime/StringUtils.h"
#include "framework/media/Canvas.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/TextSurface.h"

namespace {

// A text's surface, or none for an empty text (the surface class would only complain).
TextSurface* RenderText(const std::string& text, Font* font, const Color& color)
{
    if (text.empty() || !font || !font->IsOpen()) {
        return nullptr;
    }
    // The caller owns the surface and has to delete it.
    return new TextSurface(text, font, color, 255);
}

int SurfaceW(TextSurface* s) { return s ? s->GetW() : 0; }
int SurfaceH(TextSurface* s) { return s ? s->GetH() : 0; }

// Whatever style the shared font had is given back, so one item's look never leaks into the
// next text rendered with the same font.
class FontStyleScope {
public:
    // A null or closed font is kept as null, which makes both ends of the scope do nothing.
    FontStyleScope(Font* font, int extra) : _font(font && font->IsOpen() ? font : nullptr)
    {
        if (_font) {
            std::lock_guard<std::recursive_mutex> guard(Font::LibraryLock());
            _saved = TTF_GetFontStyle(_font->GetRawFont());
            // The extra style is added to the one in force: bold (1) with underline (4) gives 5,
            // and the destructor puts back 1.
            _font->SetStyle(_saved | extra);
        }
    }
    ~FontStyleScope()
    {
        if (_font) {
            _font->SetStyle(_saved);
        }
    }

private:
    Font* _font;
    int _saved = 0;
};

} // namespace

DialogItem::DialogItem(CastMemberDialog* dialog, int kind, int x, int y, int id, int frameCount, bool immediate)
    : Debug("Dialog Item 1"), _dialog(dialog), _kind(kind), _id(id)
{
    Reset();
    _x = x;
    _y = y;
    // SetImage divides by this count and the frame is clamped to count minus one, so it must be at
    // least 1.
    _frameCount = std::max(1, frameCount);
    _immediate = immediate;
}

DialogItem::DialogItem(CastMemberDialog* dialog, int kind, int x, int y, int id, int justify, int width,
                       bool immediate, int height, int verticalAlign)
    : Debug("Dialog Item 2"), _dialog(dialog), _kind(kind), _id(id)
{
    Reset();
    _x = x;
    _y = y;
    _justify = justify;
    _justifyWidth = width;
    _frameWidth = width;
    // Only a text box has a fixed height. For other kinds SetText replaces this size with the
    // measured one once there is a font.
    _textSize = Dimension(width, kind == ItemTextBox ? height : 0);
    _immediate = immediate;
    _verticalAlign = verticalAlign;
}

DialogItem::DialogItem(CastMemberDialog* dialog, int kind, int x, int y, int id, int justify, int boxWidth,
                       int boxHeight, const Color& background, int maxChars, bool immediate)
    : Debug("Dialog Item 3"), _dialog(dialog), _kind(kind), _id(id)
{
    Reset();
    _x = x;
    _y = y;
    _justify = justify;
    // The box is kept apart from _textSize, which SetText overwrites with the size of the text.
    _boxSize = Dimension(boxWidth, boxHeight);
    _backgroundColor = background;
    _maxChars = maxChars;
    _immediate = immediate;
}

DialogItem::~DialogItem()
{
    DeleteTextSurfaces();
    DeleteTextBoxSurfaces();
    // The surfaces are rendered by the item and always its own, but images may be shared, so they
    // are deleted only when the flag says so.
    if (_mustDestroyImages) {
        delete _image;
        delete _rightImage;
        delete _knobImage;
    }
}

void DialogItem::Reset()
{
    _text.clear();
    _visible = true;
    _inactive = false;
    _dirty = true;
    _frame = 0;
    _exit = ExitNone;
    _alphaNumericOnly = true;
    if (_dialog) {
        _shadowColor = _dialog->GetSecondColor();
    }
}

void DialogItem::Move(int x, int y)
{
    _x = x;
    _y = y;
    // Pins win over the coordinates just stored: an item centred across keeps its computed x
    // whatever x was passed.
    PinAdjust();
    _dirty = true;
    RepaintAll();
}

// Applies the pin flags in a fixed order, later ones overriding earlier ones. In a dialog 300
// wide, a frame of 87 is centred at (300 - 87) / 2 = 106, and snapping takes off 106 % 5 = 1 to
// give 105. An edge pin then replaces that value, so edge positions are not snapped.
void DialogItem::PinAdjust()
{
    if (_pin == 0 || !_dialog) {
        return;
    }
    int w = _dialog->GetW();
    int h = _dialog->GetH();
    if (_pin & PinCenterAcross) {
        _x = (w - _frameWidth) / 2;
    }
    if (_pin & PinCenterDown) {
        _y = (h - _frameHeight) / 2;
    }
    if (_pin & PinSnap) {
        _x -= _x % 5;
        _y -= _y % 5;
    }
    if (_pin & PinLeft) {
        _x = 12;
    }
    if (_pin & PinRight) {
        _x = w - 12;
    }
    if (_pin & PinTop) {
        _y = 12;
    }
    if (_pin & PinBottom) {
        _y = h - 12;
    }
}

void DialogItem::SetImage(Image* image)
{
    _image = image;
    // The image is a horizontal strip: 120 pixels with 4 frames make a frame width of 30. The
    // frame count must therefore be set before the image.
    _frameWidth = image ? image->GetW() / _frameCount : 0;
    _frameHeight = image ? image->GetH() : 0;
    // Keeps a frame chosen earlier inside the strip.
    _frame = std::clamp(_frame, 0, _frameCount - 1);
    _dirty = true;
}

void DialogItem::SetFrame(int frame)
{
    _dirty = true;
    _frame = std::clamp(frame, 0, _frameCount - 1);
    if (_dialog) {
        _dialog->Repaint();
    }
}

bool DialogItem::SwapImages(bool over)
{
    // Mouse moves that stay inside or outside change nothing, so they cause no repaint; the result
    // tells the caller whether the state flipped.
    if (over == _mouseOver) {
        return false;
    }
    _mouseOver = over;
    _dirty = true;
    if (_image && _dialog) {
        // Only this item's frame is asked to be repainted, in coordinates relative to the dialog.
        Rectangle r(_x, _y, _frameWidth, _frameHeight);
        _dialog->RepaintAll(&r);
    }
    return true;
}

// Colour, font and depth are stored before SetText because it renders the surfaces from them at
// once. Changing one of these fields afterwards shows only after the next SetText.
void DialogItem::SetTextProperties(const std::string& text, Font* font, const Color& color, int shadowDepth)
{
    _textColor = color;
    _font = font;
    _shadowDepth = shadowDepth;
    SetText(text);
}

void DialogItem::SetText(const std::string& text)
{
    _text = text;
    if (_kind != ItemTextBox && _font) {
        _textSize = _font->TextDim(_text);
        if (_kind == ItemTextInput || _kind == ItemListBox) {
            // Cuts characters off the end until the text fits the box less 10, so a box of 100
            // takes text up to 90 wide. The stored text itself is shortened, not just its display.
            // The loop ends after 500 cuts at the latest.
            for (int i = 0; i < 500 && !_text.empty() && _textSize.w > _boxSize.w - 10; ++i) {
                _text.pop_back();
                _textSize = _font->TextDim(_text);
            }
        }
    }
    // A text box keeps the _textSize it was built with, since that is the width to wrap into;
    // other kinds render a single line.
    if (_kind == ItemTextBox) {
        CheckTextBoxSurfaces();
    } else {
        CheckTextSurfaces();
    }
    _dirty = true;
    RepaintAll();
}

void DialogItem::DeleteTextSurfaces()
{
    delete _textSurface;
    delete _shadowSurface;
    _textSurface = nullptr;
    _shadowSurface = nullptr;
}

void DialogItem::CheckTextSurfaces()
{
    DeleteTextSurfaces();
    if (!_font) {
        return;
    }
    // The scope lasts to the end of the method, so the shadow and the text of clickable text are
    // both underlined and match in shape.
    FontStyleScope style(_font, _kind == ItemClickableText ? TTF_STYLE_UNDERLINE : 0);
    if (_shadowDepth > 0) {
        _shadowSurface = RenderText(_text, _font, _shadowColor);
    }
    _textSurface = RenderText(_text, _font, _textColor);
}

void DialogItem::DeleteTextBoxSurfaces()
{
    for (TextSurface* s : _boxLines) {
        delete s;
    }
    for (TextSurface* s : _boxShadowLines) {
        delete s;
    }
    _boxLines.clear();
    _boxShadowLines.clear();
}

// Appends one wrapped line and reports false, with nothing appended, when it cannot be rendered.
bool DialogItem::CreateTextBoxSurface(const std::string& line)
{
    TextSurface* text = RenderText(line, _font, _textColor);
    if (!text) {
        return false;
    }
    _boxLines.push_back(text);
    // A null is stored when there is no shadow, so both lists keep the same length and DrawTextBox
    // can use one index for both.
    _boxShadowLines.push_back(_shadowDepth > 0 ? RenderText(line, _font, _shadowColor) : nullptr);
    return true;
}

// Wraps the text greedily: words are added until the next one would pass the box width, then the
// line is rendered and the word starts a new one. With a box of 100, a line of 70 and a word of
// 35, the sum of 105 closes the line. Words are joined without adding a space, so each has to
// bring its own leading one.
void DialogItem::CheckTextBoxSurfaces()
{
    DeleteTextBoxSurfaces();
    if (!_font) {
        return;
    }
    std::vector<std::string> words;
    StringUtils::SplitString(_text, " ", words, true);
    std::string line;
    int width = 0;
    for (const std::string& word : words) {
        int wordWidth = _font->TextDim(word).w;
        if (width + wordWidth > _textSize.w && !line.empty()) {
            if (!CreateTextBoxSurface(line)) {
                // It is all or nothing: if one line fails, the finished ones are dropped too, and
                // the box draws empty instead of cut off.
                DeleteTextBoxSurfaces();
                return;
            }
            // A space at the start of a line would shift it, so it is dropped and the width
            // measured again without it.
            line = word.substr(word[0] == ' ' ? 1 : 0);
            width = _font->TextDim(line).w;
        } else if (line.empty()) {
            // A word too wide for the box starts the first line rather than leaving it blank.
            line = word.substr(word[0] == ' ' ? 1 : 0);
            width = _font->TextDim(line).w;
        } else {
            line += word;
            width += wordWidth;
        }
    }
    // The loop renders a line only when the next word overflows it, so the last line is still
    // pending here.
    if (!line.empty() && !CreateTextBoxSurface(line)) {
        DeleteTextBoxSurfaces();
    }
}

int DialogItem::GetTextBoxLineWidth(int line) const
{
    // A line that does not exist has width 0, which spares callers a check against the number of
    // lines.
    if (line < 0 || line >= static_cast<int>(_boxLines.size())) {
        return 0;
    }
    return _boxLines[line]->GetW();
}

void DialogItem::SetLine(int x2, int y2, int thickness)
{
    _x2 = x2;
    _y2 = y2;
    _thickness = thickness;
}

void DialogItem::SetExit(int exit)
{
    // Other kinds ignore the call and keep the ExitNone that Reset gave them.
    if (_kind == ItemButton || _kind == ItemCustomButton) {
        _exit = exit;
    }
}

void DialogItem::SetCaret(bool visible)
{
    _caretVisible = visible;
    // Only a text input draws the caret, so other kinds have no reason to be painted again.
    if (_kind == ItemTextInput) {
        _dirty = true;
    }
}

void DialogItem::SetVisible(bool on)
{
    _dirty = true;
    // Paint leaves a hidden item before clearing its dirty mark, so it is drawn once it is shown
    // again.
    _visible = on;
    RepaintAll();
}

void DialogItem::SetInactive(bool on)
{
    _dirty = true;
    _inactive = on;
    RepaintAll();
}

void DialogItem::SetAlpha(int alpha)
{
    switch (_kind) {
    case ItemButton:
    case ItemImage:
    case ItemCustomButton:
    case ItemIcon:
        if (_image) {
            // This changes the image itself, so other items that use the same image change with
            // it.
            _image->SetAlpha(alpha);
        }
        break;
    case ItemCheckBox:
    case ItemRadioButton:
        if (_image) {
            _image->SetAlpha(alpha);
        }
        // A check box or radio button fades its label along with its frame.
        [[fallthrough]];
    case ItemText:
        if (_textSurface) {
            _textSurface->SetAlpha(alpha);
        }
        if (_shadowSurface) {
            _shadowSurface->SetAlpha(alpha);
        }
        break;
    default:
        break;
    }
}

void DialogItem::RepaintAll()
{
    if (_dialog) {
        _dialog->RepaintAll(nullptr);
    }
}

void DialogItem::SetListBoxEntries(const std::vector<std::string>& entries)
{
    if (_kind != ItemListBox || !_dialog) {
        return;
    }
    // The list is copied into the dialog; list boxes of the same dialog therefore show the same
    // entries.
    _dialog->GetListEntries() = entries;
    int count = static_cast<int>(entries.size());
    // A selection past the new end goes back to the first entry. For an empty list it is 0 too, so
    // readers must still check it against the size.
    if (_selected >= count) {
        _selected = 0;
    }
    // The scroll position follows a list that got shorter.
    SetListBoxScrollPos(_firstVisible);
    _dialog->CheckArrows();
    RepaintAll();
}

void DialogItem::SetListBoxIndex(int n)
{
    if (_kind != ItemListBox || !_dialog) {
        return;
    }
    // An index out of range leaves the selection as it was.
    if (n >= 0 && n < static_cast<int>(_dialog->GetListEntries().size())) {
        _selected = n;
        _dirty = true;
    }
    RepaintAll();
}

int DialogItem::GetListBoxIndex() const
{
    return _kind == ItemListBox ? _selected : -1;
}

std::string DialogItem::GetListBoxSelectedText() const
{
    if (_kind != ItemListBox || !_dialog) {
        return "";
    }
    const std::vector<std::string>& entries = _dialog->GetListEntries();
    // This catches the empty list, where _selected is 0 but there is no entry 0.
    if (_selected < 0 || _selected >= static_cast<int>(entries.size())) {
        return "";
    }
    return entries[_selected];
}

int DialogItem::LineHeight()
{
    // Zero means not measured yet. The height is taken once from the font and then kept.
    if (_lineHeight == 0 && _font) {
        _lineHeight = _font->TextDim("W").h;
    }
    return _lineHeight;
}

int DialogItem::GetListBoxNumLines()
{
    if (_kind != ItemListBox) {
        return 0;
    }
    int lineHeight = LineHeight();
    // Counts whole lines only: a box of 100 with lines of 15 holds 6.
    return lineHeight > 0 ? _boxSize.h / lineHeight : 0;
}

void DialogItem::SetListBoxScrollPos(int n)
{
    if (_kind != ItemListBox || !_dialog) {
        return;
    }
    // The last scroll position is the one that puts the final entry on the bottom line: 20 entries
    // and 6 lines give 14. A list of 4 would give -2, which is raised to 0.
    int last = static_cast<int>(_dialog->GetListEntries().size()) - GetListBoxNumLines();
    _firstVisible = std::max(0, std::min(n, last));
    _dirty = true;
}

void DialogItem::ListBoxScrollUp()
{
    if (_kind != ItemListBox || !_dialog) {
        return;
    }
    if (_firstVisible > 0) {
        --_firstVisible;
        _dirty = true;
    }
    // The arrows are checked even when nothing moved, after the position is final.
    _dialog->CheckArrows();
}

void DialogItem::ListBoxScrollDown()
{
    if (_kind != ItemListBox || !_dialog) {
        return;
    }
    // The same limit as in SetListBoxScrollPos: scrolling stops when the last entry is on the last
    // whole line.
    if (_firstVisible < static_cast<int>(_dialog->GetListEntries().size()) - GetListBoxNumLines()) {
        ++_firstVisible;
        _dirty = true;
    }
    _dialog->CheckArrows();
}

void DialogItem::SetSliderImages(Image* right, Image* knob, int value, bool horizontal)
{
    // The image before the knob is _image, which is not touched here.
    _rightImage = right;
    _knobImage = knob;
    _sliderValue = value;
    _sliderHorizontal = horizontal;
}

// Turns a mouse point into a value from 0 to 100 and returns it. Half the knob is subtracted so
// that the knob's middle follows the mouse. With a track of 120 and a knob of 20 the range is 100,
// so a point 60 pixels into the track gives 60 - 10 = 50, a value of 50. Without a dialog or the
// needed images the old value is returned.
int DialogItem::SetSlider(int x, int y)
{
    if (!_image || !_knobImage || !_dialog) {
        return _sliderValue;
    }
    int track = _sliderHorizontal ? _image->GetW() : _image->GetH();
    int knob = _sliderHorizontal ? _knobImage->GetW() : _knobImage->GetH();
    int range = track - knob;
    int value = 0;
    // With no room to move the value stays 0, and the division below is avoided.
    if (range > 0) {
        int d = _sliderHorizontal ? x - _x - _dialog->GetX() - knob / 2 : y - _y - _dialog->GetY() - knob / 2;
        // Dragging past either end holds the value at 0 or 100.
        d = std::clamp(d, 0, range);
        value = static_cast<int>(static_cast<double>(d) / range * 100);
    }
    // The dialog hears only of changes, so a drag within one step is not reported repeatedly.
    if (value != _sliderValue) {
        _sliderValue = value;
        _dirty = true;
        _dialog->SliderSet(_id, value);
    }
    return value;
}

// Tests a mouse point against the area that reacts to clicks. Plain text, images, text inputs and
// the other kinds not listed are never hit. Both edges count as inside.
bool DialogItem::Contains(int x, int y)
{
    if (!_dialog) {
        return false;
    }
    int w = 0;
    int h = 0;
    switch (_kind) {
    case ItemButton:
    case ItemCustomButton:
    case ItemSlider:
        w = _frameWidth;
        h = _frameHeight;
        break;
    case ItemCheckBox:
    case ItemRadioButton:
        // The label is clickable as well; the 5 is the gap DrawText leaves before the text. A
        // frame of 16 and a text of 40 give 61.
        w = _frameWidth + _textSize.w + 5;
        h = _frameHeight;
        break;
    case ItemListBox:
        w = _boxSize.w;
        h = _boxSize.h;
        break;
    case ItemClickableText:
        w = _textSize.w;
        h = _textSize.h;
        break;
    default:
        return false;
    }
    int left = _dialog->GetX() + _x;
    int top = _dialog->GetY() + _y;
    return x >= left && x <= left + w && y >= top && y <= top + h;
}

// Carries out a click and returns whether it took effect. When ReportAtOnce returns false, the
// method leaves at once without touching the item's fields again; code added after such a call
// must keep to that.
bool DialogItem::Set(std::vector<DialogItem*>& items, bool select, int, int y)
{
    bool result = true;
    switch (_kind) {
    case ItemCheckBox:
        _checked = !_checked;
        if (_immediate && _dialog && !_dialog->ReportAtOnce(this)) {
            return true;
        }
        break;
    case ItemRadioButton:
        for (DialogItem* other : items) {
            // Radio buttons form a group by sharing an id, so checking one clears the others with
            // that id.
            if (other->_kind == ItemRadioButton && other->_id == _id && other != this) {
                other->_checked = false;
                other->_dirty = true;
                if (select) {
                    other->_saved = false;
                }
            }
        }
        // With select the button ends up checked and saved however often it is called; without it
        // a click toggles, so a checked button can be cleared.
        if (select) {
            _checked = true;
            _saved = true;
        } else {
            _checked = !_checked;
        }
        if (_immediate && _dialog && !_dialog->ReportAtOnce(this)) {
            return true;
        }
        break;
    case ItemListBox: {
        int lineHeight = LineHeight();
        if (!_dialog || lineHeight <= 0) {
            result = false;
            break;
        }
        // Mouse height to entry: 40 pixels below the top with lines of 15 is row 2, and with 3
        // entries scrolled away that is entry 5.
        int line = (y - _y - _dialog->GetY()) / lineHeight + _firstVisible;
        int count = static_cast<int>(_dialog->GetListEntries().size());
        if (line >= 0 && line < count) {
            bool changed = line != _selected;
            _selected = line;
            _dirty = true;
            // Clicking the selected entry again gives false, except for the first entry, which
            // always counts.
            result = changed || line == 0;
            if (!_dialog->ReportAtOnce(this)) {
                return result;
            }
            _dialog->RepaintAll(nullptr);
        } else {
            result = false;
        }
        break;
    }
    default:
        if (_immediate) {
            // The state is saved before the report, so the dialog already finds it when it is
            // told.
            _saved = _checked;
            if (_dialog && !_dialog->ReportAtOnce(this)) {
                return true;
            }
        }
        break;
    }
    _dirty = true;
    return result;
}

bool DialogItem::Paint(Canvas* canvas, int dx, int dy, bool active)
{
    if (!_dirty || !_visible || !_dialog) {
        return false;
    }
    // A disabled arrow stays dirty, so it is drawn as soon as the dialog enables it.
    if ((this == _dialog->GetUpArrowItem() && !_dialog->UpArrowEnabled()) ||
        (this == _dialog->GetDownArrowItem() && !_dialog->DownArrowEnabled())) {
        return false;
    }
    if (!canvas || !canvas->GetSurface() || canvas->GetW() < 1 || canvas->GetH() < 1) {
        // There is nothing to draw on, so the item counts as done until something marks it dirty
        // again.
        _dirty = false;
        return false;
    }
    switch (_kind) {
    case ItemText:
    case ItemClickableText: {
        // A text item without a font but with a thickness stands for a line.
        if (!_font && _thickness != 0) {
            DrawRectangle(canvas, dx, dy);
            break;
        }
        int h = 0;
        // Justify 2 centres and 3 aligns right: in a width of 100 a text of 60 moves by 20 or by
        // 40. Other values, or a width of 0, keep it at the left.
        if (_justifyWidth != 0 && _justify == 2) {
            h = (_justifyWidth - _textSize.w) / 2;
        } else if (_justifyWidth != 0 && _justify == 3) {
            h = _justifyWidth - _textSize.w;
        }
        DrawText(canvas, dx, dy, h, 0);
        break;
    }
    case ItemRectangle:
        DrawRectangle(canvas, dx, dy);
        break;
    case ItemButton:
    case ItemCustomButton: {
        // Later tests override earlier ones: mouse over beats checked, a dialog that is not active
        // shows frame 0, and an inactive item beats them all.
        int frame = _checked ? 1 : 0;
        if (_mouseOver) {
            frame = 2;
        }
        if (!active) {
            frame = 0;
        }
        if (_inactive) {
            frame = _kind == ItemButton ? 3 : _frameCount - 1;
        }
        // A strip with fewer frames shows its last one instead of reading past its edge.
        DrawImg(canvas, dx, dy, std::min(frame, _frameCount - 1));
        break;
    }
    case ItemCheckBox:
    case ItemRadioButton: {
        // The strip holds off, on, off inactive, on inactive.
        int frame = _checked ? 1 : 0;
        if (_inactive) {
            frame = _checked ? 3 : 2;
        }
        DrawImg(canvas, dx, dy, std::min(frame, _frameCount - 1));
        int fontH = _font ? _font->GetH() : 0;
        int ascent = _font ? _font->Ascent() : 0;
        // The label starts to the right of the frame and is raised by the last argument. A font
        // height of 20, an ascent of 15 and a frame of 16 give (40 - 16 - 15) / 2 = 4.
        DrawText(canvas, dx, dy, _frameWidth, (2 * fontH - _frameHeight - ascent) / 2);
        break;
    }
    case ItemImage:
    case ItemIcon:
        DrawImg(canvas, dx, dy, _frame);
        break;
    case ItemTextInput:
        DrawTextInput(canvas, dx, dy);
        break;
    case ItemListBox:
        DrawListBox(canvas, dx, dy);
        break;
    case ItemSlider:
        DrawSlider(canvas, dx, dy);
        break;
    case ItemTextBox:
        DrawTextBox(canvas, dx, dy);
        break;
    default:
        break;
    }
    _dirty = false;
    return true;
}

// Starts each drawing method: hands back the old clip, narrows the canvas to the area, then
// refreshes the background if asked. The clip is set first so that background drawn on this canvas
// stays inside the area. The caller must restore savedClip at its end, or later drawing is cut
// off.
void DialogItem::BeginDraw(Canvas* canvas, const Rectangle& area, Rectangle& savedClip, bool background)
{
    savedClip = canvas->GetClipRect();
    _paintRect = area;
    canvas->SetClipRect(area);
    if (background) {
        _dialog->UpdateBackground();
    }
}

void DialogItem::DrawImg(Canvas* canvas, int dx, int dy, int frame)
{
    _paintedFrame = frame;
    Rectangle saved;
    Rectangle area(_x + dx, _y + dy, _frameWidth, _frameHeight);
    BeginDraw(canvas, area, saved, true);
    if (_image && _image->GetCanvas() && _frameWidth > 0) {
        Canvas* source = _image->GetCanvas();
        Rectangle src = _image->SrcRect();
        source->Lock();
        // Frames lie side by side: frame 2 of width 30 starts 60 pixels right of the source
        // rectangle's left edge.
        canvas->Blit(area, *source, Rectangle(src.x + frame * _frameWidth, src.y, _frameWidth, _frameHeight));
        source->Unlock();
    }
    canvas->SetClipRect(saved);
}

void DialogItem::DrawText(Canvas* canvas, int dx, int dy, int h, int v)
{
    int tx = _x + dx + h + 5;
    int ty = _y + dy - v + 1;
    Rectangle saved;
    // The two extra pixels make room for the shadow, which reaches at most 2 right and down.
    BeginDraw(canvas, Rectangle(tx, ty, SurfaceW(_textSurface) + 2, SurfaceH(_textSurface) + 2), saved, true);
    if (_shadowSurface) {
        // The shadow goes first so the text covers it. A depth of 1 draws one copy, and any
        // greater depth draws two.
        _shadowSurface->Blit(canvas, tx + 1, ty + 1);
        if (_shadowDepth > 1) {
            _shadowSurface->Blit(canvas, tx + 2, ty + 2);
        }
    }
    if (_textSurface) {
        _textSurface->Blit(canvas, tx, ty);
    }
    canvas->SetClipRect(saved);
}

// For ItemRectangle, _x2 and _y2 are the width and height; for a line they are its end point. A
// line from (10, 20) to (110, 20) with thickness 2 fills 100 by 2, and min finds the corner
// whichever way it runs.
void DialogItem::DrawRectangle(Canvas* canvas, int dx, int dy)
{
    // A line is the rectangle spanned by its two points, at least its thickness across.
    int w = _kind == ItemRectangle ? _x2 : std::max(std::abs(_x2 - _x), std::abs(_thickness));
    int h = _kind == ItemRectangle ? _y2 : std::max(std::abs(_y2 - _y), std::abs(_thickness));
    Rectangle saved;
    Rectangle area(std::min(_x, _kind == ItemRectangle ? _x : _x2) + dx, std::min(_y, _kind == ItemRectangle ? _y : _y2) + dy,
                   w, h);
    BeginDraw(canvas, area, saved, true);
    canvas->FillRect(area, _textColor);
    canvas->SetClipRect(saved);
}

void DialogItem::DrawTextInput(Canvas* canvas, int dx, int dy)
{
    Rectangle saved;
    Rectangle box(_x + dx, _y + dy, _boxSize.w, _boxSize.h);
    // The fill below covers the whole box, so the background is not asked for.
    BeginDraw(canvas, box, saved, false);
    canvas->FillRect(box, _backgroundColor);
    int tx = _x + dx + 7;
    int ty = _y + dy + 3;
    if (_shadowSurface) {
        _shadowSurface->Blit(canvas, tx + 1, ty + 1);
        if (_shadowDepth > 1) {
            _shadowSurface->Blit(canvas, tx + 2, ty + 2);
        }
    }
    if (_textSurface) {
        _textSurface->Blit(canvas, tx, ty);
    }
    // The caret starts 3 below the top and ends 3 above the bottom, so a box of 20 gets one of 14;
    // a box of 6 or less has no room for it.
    if (_caretVisible && _boxSize.h > 6) {
        canvas->FillRect(Rectangle(tx + SurfaceW(_textSurface), ty, 3, _boxSize.h - 6), _textColor);
    }
    canvas->SetClipRect(saved);
}

void DialogItem::DrawListBox(Canvas* canvas, int dx, int dy)
{
    Rectangle saved;
    Rectangle box(_x + dx, _y + dy, _boxSize.w, _boxSize.h);
    BeginDraw(canvas, box, saved, true);
    // A colour with alpha 0 lets the dialog's background show through.
    if (_backgroundColor.a != 0) {
        canvas->FillRect(box, _backgroundColor);
    }
    const std::vector<std::string>& entries = _dialog->GetListEntries();
    int lineHeight = LineHeight();
    // One line more than fits is drawn, so a partly visible last row is not left blank; the clip
    // cuts it off at the box.
    int lines = lineHeight > 0 ? _boxSize.h / lineHeight + 1 : 0;
    int last = std::min(static_cast<int>(entries.size()), _firstVisible + lines);
    for (int line = _firstVisible; line < last; ++line) {
        int row = line - _firstVisible;
        if (line == _selected) {
            canvas->FillRect(Rectangle(_x + dx, _y + dy + row * lineHeight, _boxSize.w, lineHeight), _highlightColor);
        }
        TextSurface* text = RenderText(entries[line], _font, _textColor);
        // An empty entry has no surface: its row stays blank but keeps its place and highlight.
        if (!text) {
            continue;
        }
        int tx = _x + dx + (_boxSize.w - text->GetW()) / 2;
        int ty = _y + dy + text->GetH() * row;
        if (_shadowDepth > 0) {
            if (TextSurface* shadow = RenderText(entries[line], _font, _dialog->GetSecondColor())) {
                // Here the depth is the shadow's offset itself, with a single copy.
                shadow->Blit(canvas, tx + _shadowDepth, ty + _shadowDepth);
                delete shadow;
            }
        }
        text->Blit(canvas, tx, ty);
        delete text;
    }
    canvas->SetClipRect(saved);
}

void DialogItem::DrawTextBox(Canvas* canvas, int dx, int dy)
{
    if (_boxLines.empty()) {
        return;
    }
    int lineHeight = _boxLines[0]->GetH();
    int total = lineHeight * static_cast<int>(_boxLines.size());
    int boxW = _textSize.w;
    // A height below 1 means the box is as tall as its text.
    int boxH = _textSize.h < 1 ? total : _textSize.h;
    // Without this cap, text taller than the box would get a negative offset and lose its first
    // lines; now it starts at the top and is clipped below.
    total = std::min(total, boxH);
    Rectangle saved;
    BeginDraw(canvas, Rectangle(_x + dx, _y + dy, boxW + 2, boxH + 2), saved, true);
    int v = 0;
    // Three lines of 15 in a box of 60 leave 15 over: 2 centres them with an offset of 7, and 5
    // puts them at the bottom with 15.
    if (_verticalAlign == 2) {
        v = (boxH - total) / 2;
    } else if (_verticalAlign == 5) {
        v = boxH - total;
    }
    int h = 0;
    for (size_t i = 0; i < _boxLines.size(); ++i) {
        int lineW = _boxLines[i]->GetW();
        if (_justify == 2 && boxW) {
            h = (boxW - lineW) / 2;
        } else if (_justify == 3 && boxW) {
            h = boxW - lineW;
        }
        int lx = _x + dx + h;
        int ly = _y + dy + v + static_cast<int>(i) * lineHeight;
        if (TextSurface* shadow = _boxShadowLines[i]) {
            shadow->Blit(canvas, lx + 1, ly + 1);
            if (_shadowDepth > 1) {
                shadow->Blit(canvas, lx + 2, ly + 2);
            }
        }
        _boxLines[i]->Blit(canvas, lx, ly);
    }
    canvas->SetClipRect(saved);
}

// Draws the track in two parts that meet at e, the middle of the knob. A track of 120, a knob of
// 20 and a value of 50 give 100 * 50 / 100 + 10 = 60, the inverse of what SetSlider computes.
void DialogItem::DrawSlider(Canvas* canvas, int dx, int dy)
{
    if (!_image) {
        return;
    }
    int trackW = _image->GetW();
    int trackH = _image->GetH();
    int track = _sliderHorizontal ? trackW : trackH;
    int knob = _knobImage ? (_sliderHorizontal ? _knobImage->GetW() : _knobImage->GetH()) : 0;
    // A knob longer than its track sits at the track's start.
    int e = std::max(0, track - knob) * std::clamp(_sliderValue, 0, 100) / 100 + knob / 2;
    int x = _x + dx;
    int y = _y + dy;
    Rectangle saved;
    Rectangle whole(x, y, trackW, trackH);
    BeginDraw(canvas, whole, saved, true);
    Rectangle before = _sliderHorizontal ? Rectangle(x, y, std::min(e, trackW), trackH)
                                         : Rectangle(x, y, trackW, std::min(e, trackH));
    // Both track images are drawn from the same origin at full size, and the clip decides which
    // part of each shows, so their patterns line up at e.
    canvas->SetClipRect(before);
    _image->Blit(canvas, x, y);
    if (_rightImage) {
        Rectangle after = _sliderHorizontal ? Rectangle(x + e, y, std::max(0, trackW - e), trackH)
                                            : Rectangle(x, y + e, trackW, std::max(0, trackH - e));
        canvas->SetClipRect(after);
        _rightImage->Blit(canvas, x, y);
    }
    // The knob lies across the seam at e, so it needs the clip of the whole track.
    canvas->SetClipRect(whole);
    if (_knobImage) {
        if (_sliderHorizontal) {
            _knobImage->Blit(canvas, x + e - knob / 2, y);
        } else {
            _knobImage->Blit(canvas, x, y + e - knob / 2);
        }
    }
    canvas->SetClipRect(saved);
}
