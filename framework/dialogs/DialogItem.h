/*
 * Describes the elements a dialog can show with a single class instead of a subclass for each
 * kind: the integer kind given at construction tells them apart, and one set of fields serves them
 * all. The dialog builds an item through the constructor that suits its kind, fills in text,
 * images, pins and exit through the setters, then paints it and passes it clicks. Positions are
 * relative to the dialog, so Paint is given dx and dy, while the hit tests take screen
 * coordinates. Changes and painting meet in the dirty flag, which some setters raise and others
 * leave alone.
 */
#pragma once

#include <string>
#include <vector>

#include "framework/Export.h"
#include "framework/geometry/Color.h"
#include "framework/geometry/Dimension.h"
#include "framework/geometry/Rectangle.h"
#include "framework/runtime/Debug.h"

// Pointers are all this header needs of these classes, so they are only named here; code that
// calls into one of them must include its header itself.
class Canvas;
class CastMemberDialog;
class Font;
class Image;
class TextSurface;

// Items carry their kind as a plain int, so the compiler does not check a constructor argument
// against this list. Numbering starts at 1; 0 is no kind.
enum DialogItemKind {
    ItemText = 1,
    ItemRectangle = 2,
    ItemButton = 3,
    ItemCheckBox = 4,
    ItemRadioButton = 5,
    ItemImage = 6,
    ItemCustomButton = 7,
    ItemIcon = 8,
    ItemTextInput = 9,
    ItemListBox = 10,
    ItemSlider = 11,
    ItemClickableText = 12,
    ItemTextBox = 13,
};

// A new item starts with ExitNone. MenuDialog passes ExitOk for each of its buttons, so there the
// exit does not tell the buttons apart and the id has to.
enum DialogItemExit {
    ExitNone = 0,
    ExitOk = 1,
    ExitCancel = 2,
};

// Applied in the order centre across, centre down, snap, left, right, top, bottom.
enum DialogItemPin {
    // Each pin is a bit of its own, so pins combine with |: right and bottom give 2 + 8 = 10.
    // Where two of them set the same coordinate the one applied later wins, so centre across with
    // left, 16 + 1 = 17, ends up at the left.
    PinLeft = 1,
    PinRight = 2,
    PinTop = 4,
    PinBottom = 8,
    PinCenterAcross = 16,
    PinCenterDown = 32,
    PinSnap = 64,
};

// One element of a dialog, in dialog coordinates. Items are made by the dialog's builders and
// owned by the dialog. Images given by pointer stay their giver's unless must-destroy-images is
// set (the builders that load by file name set it); fonts are never the item's.
class FRAMEWORK_API DialogItem : public Debug {
public:
    // Buttons, check boxes, radio buttons, images, the icon, sliders.
    DialogItem(CastMemberDialog* dialog, int kind, int x, int y, int id, int frameCount, bool immediate);
    // Texts, clickable texts, text boxes.
    DialogItem(CastMemberDialog* dialog, int kind, int x, int y, int id, int justify, int width, bool immediate,
               int height, int verticalAlign);
    // The text input and the list box.
    DialogItem(CastMemberDialog* dialog, int kind, int x, int y, int id, int justify, int boxWidth, int boxHeight,
               const Color& background, int maxChars, bool immediate);
    ~DialogItem() override;

    // An item holds its surfaces, and possibly its images, through raw pointers; a member by
    // member copy would leave two items answering for the same objects.
    DialogItem(const DialogItem&) = delete;
    DialogItem& operator=(const DialogItem&) = delete;

    void Move(int x, int y);
    int GetX() const { return _x; }
    int GetY() const { return _y; }
    int GetID() const { return _id; }
    int GetKind() const { return _kind; }
    int GetValue() const { return _value; }
    void SetValue(int value) { _value = value; }

    void SetImage(Image* image);
    Image* GetImage() { return _image; }
    int GetFrameWidth() const { return _frameWidth; }
    int GetFrameHeight() const { return _frameHeight; }
    int GetFrameCount() const { return _frameCount; }
    // Kept within the strip.
    void SetFrame(int frame);
    int GetFrame() const { return _frame; }
    // The frame the painter chose last.
    int GetPaintedFrame() const { return _paintedFrame; }
    bool SwapImages(bool over);
    bool IsMouseOver() const { return _mouseOver; }

    void SetTextProperties(const std::string& text, Font* font, const Color& color, int shadowDepth);
    void SetText(const std::string& text);
    std::string GetText() const { return _text; }
    Font* GetFont() { return _font; }
    Dimension GetTextSize() const { return _textSize; }
    Dimension GetBoxSize() const { return _boxSize; }
    // Counts the line surfaces built so far, not line breaks in the text, so the answer is 0 until
    // there are some.
    int GetTextBoxLineCount() const { return static_cast<int>(_boxLines.size()); }
    int GetTextBoxLineWidth(int line) const;
    void SetLine(int x2, int y2, int thickness);
    int GetX2() const { return _x2; }
    int GetY2() const { return _y2; }
    int GetThickness() const { return _thickness; }

    void SetExit(int exit);
    int GetExit() const { return _exit; }
    // Replaces the pins set before, so pins that belong together must be combined in one call. The
    // position does not change here.
    void SetPin(int pin) { _pin = pin; }
    // Off at first, which leaves the images to their giver. Turning it on for an image that
    // something else also deletes would free it twice.
    void SetMustDestroyImage(bool on) { _mustDestroyImages = on; }
    bool ImmediateAction() const { return _immediate; }
    bool AlphaNumericOnly() const { return _alphaNumericOnly; }
    void SetAlphaNumericOnly(bool on) { _alphaNumericOnly = on; }
    int GetMaxChars() const { return _maxChars; }
    // Stores the colour and nothing else: the dirty flag stays as it was, and a text surface made
    // earlier is not dropped here.
    void SetTextColor(const Color& c) { _textColor = c; }

    void SetDirty() { _dirty = true; }
    bool IsDirty() const { return _dirty; }
    void SetCaret(bool visible);
    bool CaretVisible() const { return _caretVisible; }
    void SetVisible(bool on);
    bool IsVisible() const { return _visible; }
    void SetInactive(bool on);
    bool IsInactive() const { return _inactive; }
    // Marks the item dirty even when the state is the same as before; SetSaved does not mark it at
    // all.
    void SetChecked(bool on) { _checked = on; _dirty = true; }
    bool IsChecked() const { return _checked; }
    void SetSaved(bool on) { _saved = on; }
    bool IsSaved() const { return _saved; }
    void SetAlpha(int alpha);
    void RepaintAll();

    // The list box; each does nothing for other kinds.
    void SetListBoxEntries(const std::vector<std::string>& entries);
    void SetListBoxIndex(int n);
    int GetListBoxIndex() const;
    std::string GetListBoxSelectedText() const;
    void SetListBoxHilightCol(const Color& c) { _highlightColor = c; }
    // 0 when the font gives lines no height.
    int GetListBoxNumLines();
    void SetListBoxScrollPos(int n);
    int GetListBoxScrollPos() const { return _firstVisible; }
    void ListBoxScrollUp();
    void ListBoxScrollDown();

    void SetSliderImages(Image* right, Image* knob, int value, bool horizontal);
    int GetSliderValue() const { return _sliderValue; }
    // Screen coordinates; answers the value.
    int SetSlider(int x, int y);

    // Screen coordinates, both bounds inclusive.
    bool Contains(int x, int y);
    // A click on the item.
    bool Set(std::vector<DialogItem*>& items, bool select, int x, int y);

    void PinAdjust();
    bool Paint(Canvas* canvas, int dx, int dy, bool active);
    Rectangle GetPaintRect() const { return _paintRect; }

private:
    void Reset();
    void CheckTextSurfaces();
    void CheckTextBoxSurfaces();
    bool CreateTextBoxSurface(const std::string& line);
    void DeleteTextBoxSurfaces();
    void DeleteTextSurfaces();
    int LineHeight();

    void BeginDraw(Canvas* canvas, const Rectangle& area, Rectangle& savedClip, bool background);
    void DrawImg(Canvas* canvas, int dx, int dy, int frame);
    void DrawText(Canvas* canvas, int dx, int dy, int h, int v);
    void DrawTextInput(Canvas* canvas, int dx, int dy);
    void DrawListBox(Canvas* canvas, int dx, int dy);
    void DrawTextBox(Canvas* canvas, int dx, int dy);
    void DrawSlider(Canvas* canvas, int dx, int dy);
    void DrawRectangle(Canvas* canvas, int dx, int dy);

    // The dialog, the kind and the id have no initial value here, so a new constructor must set
    // all three.
    CastMemberDialog* _dialog;
    Rectangle _paintRect;
    int _kind;
    int _id;
    int _value = 0;
    int _x = 0;
    int _y = 0;
    int _x2 = 0;
    int _y2 = 0;
    std::string _text;
    Font* _font = nullptr;
    int _thickness = 0;
    TextSurface* _textSurface = nullptr;
    TextSurface* _shadowSurface = nullptr;
    Dimension _textSize;
    Dimension _boxSize;
    std::vector<TextSurface*> _boxLines;
    std::vector<TextSurface*> _boxShadowLines;
    int _verticalAlign = 0;
    int _selected = 0;
    int _firstVisible = 0;
    Color _highlightColor{0, 0, 0, 255};
    int _lineHeight = 0;
    bool _caretVisible = true;
    int _maxChars = 0;
    Color _textColor{0, 0, 0, 255};
    Color _shadowColor{0, 0, 0, 255};
    Color _backgroundColor{0, 0, 0, 0};
    int _justify = 1;
    int _justifyWidth = 0;
    bool _inactive = false;
    // A new item starts dirty, so it counts as needing paint before any setter has been called.
    bool _dirty = true;
    bool _visible = true;
    bool _checked = false;
    bool _saved = false;
    Image* _image = nullptr;
    int _frameWidth = 0;
    int _frameHeight = 0;
    // A picture that is not a strip counts as one frame. The button pictures in MenuDialog are
    // strips of four, so one 480 pixels wide has frames of 120.
    int _frameCount = 1;
    int _frame = 0;
    int _paintedFrame = 0;
    bool _mouseOver = false;
    int _exit = ExitNone;
    bool _mustDestroyImages = false;
    bool _immediate = false;
    // The restriction is on from the start and must be lifted with SetAlphaNumericOnly(false)
    // where it is not wanted.
    bool _alphaNumericOnly = true;
    int _sliderValue = 0;
    bool _sliderHorizontal = true;
    Image* _rightImage = nullptr;
    Image* _knobImage = nullptr;
    int _shadowDepth = 0;
    int _pin = 0;
};
