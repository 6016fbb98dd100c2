/*
 * Builds a dialog out of one section of a layout file. Init drives the work: the section's text,
 * numbers, font and buttons are read first, then the text is wrapped and the body sized around it,
 * then a skin paints the body, and last the text lines and buttons are placed on it. The steps
 * share _text, which the wrap rewrites with line breaks and a cut may shorten, so measuring has to
 * come before AddTextBlock. The reader is borrowed from the caller, while the painted body belongs
 * to the dialog. Without a usable reader the building steps return early and the dialog stays a
 * plain image dialog.
 */
#include "framework/dialogs/CastMemberDialogResizable.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "framework/dialogs/ConfigFileDialogResizable.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/dialogs/Skin.h"
#include "framework/dialogs/SkinFactory.h"
#include "framework/runtime/DebugLifetime.h"
#include "framework/media/Canvas.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"

namespace {

// Text sections are centred on the area the original screens were laid out for.
constexpr int LayoutAreaW = 640;
constexpr int LayoutAreaH = 480;

// Rounds up to a whole number of trims; a trim of 0 leaves the size as it is.
int WholeTrims(int size, int trim)
{
    // Sizes of 0 still come out as one whole trim further down, so a painted body never collapses
    // to nothing while the skin has a trim.
    if (trim <= 0) {
        return size;
    }
    // Subtracting 1 first keeps exact multiples as they are: with a trim of 20, 100 gives 20 * (99
    // / 20 + 1) = 100, while 101 gives 120.
    return trim * ((size - 1) / trim + 1);
}

// The largest whole number of trims within the limit (the limit itself without a trim).
int TrimsWithin(int limit, int trim)
{
    // Rounds down, unlike WholeTrims: a limit of 600 with a trim of 32 gives 18 * 32 = 576. A
    // limit smaller than one trim is returned unrounded, so the result is not 0 just because the
    // trim is large.
    return trim > 0 && limit >= trim ? limit / trim * trim : limit;
}

// A button image is a strip of four frames.
int ButtonWidth(const ConfigButtonRecord* record)
{
    return record->image ? record->image->GetSurfaceW() / 4 : 0;
}

} // namespace

CastMemberDialogResizable::CastMemberDialogResizable(ConfigFile* reader, Cast* cast, int id,
                                                     DialogAttributes* attributes, DialogListener* listener)
    : CastMemberDialogImage(cast, id, attributes, listener)
{
    SetName("CastMemberDialogResizable");
    DebugLifetime::SetDebugLevel("CastMemberDialogResizable", this, 0);
    // The cast answers null both for a null reader and for a reader of another kind, which is why
    // later methods test _reader before they use it.
    _reader = dynamic_cast<ConfigFileDialogResizable*>(reader);
    if (!_reader) {
        DebugVar(-1, "Dialog %d: %s is not a resizable dialog layout; nothing is read from it", id,
                 reader ? reader->GetFileName().c_str() : "no reader");
    }
}

CastMemberDialogResizable::~CastMemberDialogResizable()
{
    // The base destructor runs after this one. When the back image is the body deleted below, the
    // base must not be left with a pointer to it.
    if (_backImage == _bodyImage) {
        _backImage = nullptr;
    }
    delete _bodyImage;
    _bodyImage = nullptr;
}

// After Init the back image is the painted body, header included, so this is the height that
// PlaceInsideBody keeps the buttons within. Without a usable back image the base class decides.
int CastMemberDialogResizable::GetH()
{
    if (_backImage && _backImage->GetH() > 0) {
        return _backImage->GetH();
    }
    return CastMemberDialogImage::GetH();
}

// The open animation steps only for the dialog that holds its item: the reader outlives many
// dialogs, and a dialog that never added the animation must not drive another one's item.
bool CastMemberDialogResizable::OwnsOpenAnim()
{
    if (!_reader) {
        return false;
    }
    DialogItem* item = _reader->GetOpenAnim().GetItem();
    return item && std::find(_items.begin(), _items.end(), item) != _items.end();
}

void CastMemberDialogResizable::Animate(unsigned int time)
{
    // The base call may end in this dialog being deleted. The flag is held in a local, so it can
    // still be read afterwards, and it is tested first so that no member of a deleted dialog is
    // touched.
    auto alive = AliveFlag();
    CastMemberDialogImage::Animate(time);
    if (*alive && GetState() > 0 && OwnsOpenAnim()) {
        _reader->GetOpenAnim().Animate(time);
    }
}

void CastMemberDialogResizable::MouseDownOutsideOfDialog()
{
    auto alive = AliveFlag();
    CastMemberDialogImage::MouseDownOutsideOfDialog();
    if (*alive && OwnsOpenAnim()) {
        _reader->GetOpenAnim().Reset(static_cast<int>(GetCurrentTime()));
    }
}

void CastMemberDialogResizable::HandleButtonClicked(int, int) {}

// _textLines only points at items that are also in the dialog's item list. Emptying both together
// keeps RemoveTextLines from later handing over pointers to items that are gone.
void CastMemberDialogResizable::Clear()
{
    // The line items go with the others.
    _textLines.clear();
    CastMemberDialogImage::Clear();
}

bool CastMemberDialogResizable::UsesTiles(ConfigFile* file)
{
    // A missing key reads as the default "0" and so counts as no tiles, as does a null file.
    return file && file->Value("background", "tileimage", "0", true).Text() != "0";
}

void CastMemberDialogResizable::InitBackground()
{
    if (!_reader) {
        return;
    }
    ControlBackground& background = _reader->GetBackground();
    CastMember::SetDropShadow(background.GetShadow().x, background.GetShadow().y, Color(0, 0, 0, 255), 64);
    SetFadeInTime(background.GetFadeTime());
    SetFadeOutTime(background.GetFadeTime());
    AllowDragging(true);
    // A tiled background has its body painted to size, so the whole build runs here, with "notext"
    // as the section.
    if (UsesTiles(_reader)) {
        Init("notext");
    }
}

void CastMemberDialogResizable::InitOpenAnim()
{
    if (_reader) {
        _reader->GetOpenAnim().AddTo(this);
    }
}

// Must run before the dialog is measured: the text, the margins, the font and the button records
// that CalculateDialogDims works with are set here. Items added here also count towards the size,
// because that method looks through _items.
void CastMemberDialogResizable::LoadConfigSection(const std::string& section)
{
    if (!_reader) {
        return;
    }
    ControlAnimation& anim = _reader->GetOpenAnim();
    if (anim.GetImage()) {
        anim.AddTo(this);
    }
    _reader->GetBackground().AddTo(this);
    _text = _reader->Value(section, "text", "0", true).Text();
    // "0" marks a missing text, and the section name is then shown in its place. A text that is
    // literally "0" is treated the same way.
    if (_text == "0") {
        _text = section;
    }
    _reader->LoadTextOptions(section);
}

// Inside Init the skin chosen for the dialog answers; at other times _skin is null and a temporary
// plain Skin does. A negative trim becomes 0, which WholeTrims takes as no rounding.
int CastMemberDialogResizable::TrimWidth()
{
    int trim = _skin ? _skin->GetTrimWidth() : Skin().GetTrimWidth();
    return std::max(0, trim);
}

int CastMemberDialogResizable::TrimHeight()
{
    int trim = _skin ? _skin->GetTrimHeight() : Skin().GetTrimHeight();
    return std::max(0, trim);
}

void CastMemberDialogResizable::Init(const std::string& section)
{
    if (!_reader) {
        return;
    }
    _section = section;
    LoadConfigSection(section);
    // The skin lives only for the length of this call. It has to exist before the measuring
    // starts, since TrimWidth and TrimHeight ask it.
    _skin = SkinFactory::NewSkin(GetID(), _reader);
    int header = std::max(0, _skin->GetHeaderHeight());
    if (_skin->GetTrimWidth() <= 0 || _skin->GetTrimHeight() <= 0) {
        DebugVar(0, "WARNING: Dialog %d: the skin answers a trim of %d x %d; the dialog is not rounded to it", GetID(),
                 _skin->GetTrimWidth(), _skin->GetTrimHeight());
    }

    int width = 0;
    int height = 0;
    int textY = 0;
    int buttonY = 0;
    CalculateDialogDims(width, height, textY, buttonY, header);
    SetDimensions(width, height);
    // CalculateDialogDims answers both positions as if there were no header, so they are moved
    // down by it here, to match a surface that is taller by the same amount.
    textY += header;
    buttonY += header;
    // A 400 x 300 body lands at (120, 90).
    Move((LayoutAreaW - width) / 2, (LayoutAreaH - height) / 2, true);

    SDL_PixelFormat* format = GetSWPixelFormat();
    SDL_Surface* surface =
        format ? SDL_CreateRGBSurface(0, width, height + header, format->BitsPerPixel, format->Rmask, format->Gmask,
                                      format->Bmask, format->Amask)
               : SDL_CreateRGBSurface(0, width, height + header, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    // A failed surface does not stop the build: the text and buttons are still added, over
    // whatever back image the dialog already had.
    if (!surface) {
        DebugVar(-1, "Dialog %d: no %d x %d surface for the body: %s", GetID(), width, height + header,
                 SDL_GetError());
    } else {
        Canvas* canvas = new Canvas(surface);
        if (header != 0) {
            // Whatever the skin leaves unpainted keeps this colour.
            canvas->FillRect(Rectangle(0, 0, width, height + header), Color(255, 255, 0, 255));
        }
        // The order matters where the parts overlap: edges cover the background, and corners cover
        // the ends of the edges.
        _skin->PaintBackground(canvas, width, height, header);
        _skin->PaintEdges(canvas, width, height, header);
        _skin->PaintCorners(canvas, width, height, header);
        Image* body = new Image(canvas, Rectangle(0, 0, width, height + header));
        // The picture the dialog had stays its giver's; only an earlier body is ours.
        if (_backImage == _bodyImage) {
            _backImage = nullptr;
        }
        delete _bodyImage;
        _bodyImage = body;
        _backImage = body;
        // A canvas made before this call has the old size, so it is made again to fit the new
        // body. If there is none yet, nothing is created here.
        if (_canvas) {
            _canvas = CreateCanvas(width, height + header);
            InitCanvas();
        }
    }

    // Text and buttons come after the new body is in place, because PlaceInsideBody takes its
    // lower limit from GetH, which reads the back image set above.
    AddTextBlock(textY, width);
    AddButtons(buttonY, width);
    PinAdjust();
    if (header != 0) {
        UseTransparentBackground();
    }
    // Cleared as well as deleted, so that a later TrimWidth or TrimHeight falls back to a plain
    // skin.
    delete _skin;
    _skin = nullptr;
    AllowDragging(true);
}

// Changes the first button with the id and stops there; an id that no button has leaves the dialog
// as it is, without a repaint.
void CastMemberDialogResizable::SetInactive(int id, bool inactive)
{
    for (DialogItem* button : _buttons) {
        if (button->GetID() == id) {
            button->SetInactive(inactive);
            Repaint();
            return;
        }
    }
}

// The word wrap. Every step moves past at least one character, so it ends on any text; a
// font that measures nothing never breaks a line.
void CastMemberDialogResizable::CalculateTextDims(int& width, int& height, int)
{
    Font* font = _reader ? _reader->GetFont() : nullptr;
    if (!font) {
        width = height = 0;
        return;
    }
    // '@' is the layout's way of writing a line break. As a newline it counts as white space
    // below, so it also ends a word.
    std::replace(_text.begin(), _text.end(), '@', '\n');
    const int maxLines = std::max(1, _reader->GetMaxLines());
    const int shortest = _reader->GetShortestFullLine();
    size_t lineStart = 0;
    int lines = 1;
    size_t at = 0;
    while (at < _text.size()) {
        size_t end = at;
        while (end < _text.size() && !std::isspace(static_cast<unsigned char>(_text[end]))) {
            ++end;
        }
        // The line is measured up to the end of the current word and broken after the word that
        // takes it past the limit. With a limit of 100 and words ending at 60, 95 and 130, the
        // break comes after the third word and the line is 130 wide. The limit is therefore the
        // least width of a wrapped line, not the greatest.
        if (end > at && font->TextDim(_text.substr(lineStart, end - lineStart)).w > shortest) {
            bool atEnd = end >= _text.size();
            // On the last permitted line the word that passed the limit stays and the text behind
            // it is dropped.
            if (lines >= maxLines) {
                DebugVar(1, "Text in CastMemberDialogResizable exceeded space to provided to display it.");
                if (!atEnd) {
                    _text.erase(end);
                }
                break;
            }
            if (atEnd) {
                break;
            }
            ++lines;
            // The white space after the word is replaced, not added to, so the text keeps its
            // length and end stays a valid index.
            _text[end] = '\n';
            lineStart = end + 1;
        }
        // Steps over the one separator. With several in a row, the next round finds an empty word
        // and moves on by one again.
        at = end + 1;
    }
    Dimension size = font->TextDim(_text);
    width = size.w;
    height = size.h;
}

// A row adds the button widths to the minimum width and takes the tallest button as its height. A
// column adds heights and gaps to the minimum height and takes the widest button as its width: a
// minimum of 50 with two 30-high buttons and a gap of 10 gives 120. CalculateDialogDims uses the
// height and works out the width the buttons need by itself.
void CastMemberDialogResizable::CalculateButtonDims(int& width, int& height)
{
    width = height = 0;
    if (!_reader) {
        return;
    }
    Point minSize = _reader->GetBackground().GetMinSize();
    width = minSize.x;
    height = minSize.y;
    const std::vector<ConfigButtonRecord*>& buttons = _reader->GetButtons();
    if (_reader->GetOrientation() == 1) {
        int widest = 0;
        for (const ConfigButtonRecord* record : buttons) {
            widest = std::max(widest, record->image->GetW());
            height += record->image->GetH();
        }
        width = widest;
        height += _reader->GetButtonSpaceBetween() * (static_cast<int>(buttons.size()) - 1);
    } else if (!buttons.empty()) {
        height = 0;
        for (const ConfigButtonRecord* record : buttons) {
            height = std::max(height, record->image->GetH());
            width += record->image->GetW();
        }
    }
}

void CastMemberDialogResizable::CalculateDialogDims(int& width, int& height, int& textY, int& buttonY, int header)
{
    width = height = textY = buttonY = 0;
    if (!_reader) {
        return;
    }
    const int tW = TrimWidth();
    const int tH = TrimHeight();
    const int m = _reader->GetMargin();
    int tw = 0;
    int th = 0;
    CalculateTextDims(tw, th, 0);
    int bw = 0;
    int bh = 0;
    CalculateButtonDims(bw, bh);

    textY = tH + m;
    // One margin lies above the text and two between text and buttons. With a trim of 10, a margin
    // of 5 and 40 of text, the text starts at 15, ends at 55, and the buttons start at 65.
    buttonY = tH + 3 * m + th;
    int right = tW + m + tw;
    int bottom = buttonY + bh + header;
    // Items already in the dialog, such as the open animation, stretch the body so that they fit
    // on it.
    for (DialogItem* item : _items) {
        right = std::max(right, item->GetX() + item->GetFrameWidth());
        bottom = std::max(bottom, item->GetY() + item->GetFrameHeight());
    }
    width = tW + m + right;
    height = bottom + m;

    // Every button lies inside the margins: a row grows leftwards from the right margin, a
    // column stands centred, shifted by xoffset.
    const std::vector<ConfigButtonRecord*>& buttons = _reader->GetButtons();
    const int space = _reader->GetButtonSpaceBetween();
    int needed = 0;
    if (_reader->GetOrientation() == 1) {
        int widest = 0;
        for (const ConfigButtonRecord* record : buttons) {
            widest = std::max(widest, ButtonWidth(record));
        }
        if (!buttons.empty()) {
            // The offset counts on both sides because the column is centred before it is shifted.
            // With 80-wide buttons, trim 10, margin 5 and offset -20 this gives 150, and
            // AddButtons then places them at -20 + 35 = 15, exactly at the inset.
            needed = widest + 2 * (tW + m + std::abs(_reader->GetXOffset()));
        }
    } else if (!buttons.empty()) {
        needed = 2 * (tW + m);
        for (const ConfigButtonRecord* record : buttons) {
            // One gap per button, as AddButtons also leaves one to the right of the first. Two
            // 80-wide buttons with a gap of 10, trim 10 and margin 5 need 30 + 90 + 90 = 210,
            // which puts the second at x = 15, the left inset.
            needed += ButtonWidth(record) + space;
        }
    }
    width = std::max(width, needed);

    width = WholeTrims(width, tW);
    height = WholeTrims(height, tH);
    // No larger than an image dialog shows.
    if (width > MaxWidth || height + header > MaxHeight) {
        DebugVar(0, "WARNING: Dialog %d: a %d x %d body does not fit the screen; it is cut to it", GetID(), width,
                 height + header);
        // Rounded down this time, because rounding up could pass the limit again.
        width = std::min(width, TrimsWithin(MaxWidth, tW));
        height = std::min(height, TrimsWithin(std::max(0, MaxHeight - header), tH));
        // The buttons keep their place above the bottom margin: the text gives way to them.
        const int room = std::max(0, height - tH - 4 * m - bh);
        if (th > room && _reader->GetFont()) {
            th = CutTextToHeight(room);
            buttonY = tH + 3 * m + th;
        }
    }
}

// Takes lines from the top until one does not fit, so a room of 50 keeps two lines of 20 and
// answers 40. The caller must have checked that the reader has a font.
int CastMemberDialogResizable::CutTextToHeight(int room)
{
    Font* font = _reader->GetFont();
    const std::vector<std::string> lines = Font::SplitLines(_text);
    std::string kept;
    int height = 0;
    size_t count = 0;
    for (; count < lines.size(); ++count) {
        // An empty line is measured as a space so that it takes up a row, just as AddTextBlock
        // does it. The two must agree, or the buttons would not line up with the text.
        const int h = font->TextDim(lines[count].empty() ? " " : lines[count]).h;
        if (height + h > room) {
            break;
        }
        kept += (count == 0 ? "" : "\n") + lines[count];
        height += h;
    }
    DebugVar(0, "WARNING: Dialog %d: %d of its %d text lines fit above its buttons; the rest is cut", GetID(),
             static_cast<int>(count), static_cast<int>(lines.size()));
    _text = kept;
    return height;
}

void CastMemberDialogResizable::RemoveTextLines()
{
    std::vector<DialogItem*> lines;
    // The list is emptied before the first removal, so the loop walks a local copy that nothing
    // called from it can change.
    lines.swap(_textLines);
    for (DialogItem* line : lines) {
        RemoveElementFromItems(line);
    }
}

int CastMemberDialogResizable::AddTextBlock(int y, int width)
{
    Font* font = _reader ? _reader->GetFont() : nullptr;
    if (!font) {
        return y;
    }
    Color color = _reader->ValueAsColor("font", "col", Color(0, 0, 0, 255));
    // A second call replaces the earlier block instead of writing over it.
    RemoveTextLines();
    const int left = TrimWidth() + _reader->GetMargin();
    const std::vector<std::string> lines = Font::SplitLines(_text);
    // The wrap counts the breaks it makes itself but not those written as '@', so the split can
    // give more lines than maxlines. Lines past maxlines + 1 are not shown.
    const size_t most = static_cast<size_t>(std::max(1, _reader->GetMaxLines())) + 1;
    for (size_t n = 0; n < lines.size() && n < most; ++n) {
        DialogItem* item =
            AddText(lines[n], left, y, color, font, _reader->GetJustify(), std::max(0, width - 2 * left));
        if (item) {
            _textLines.push_back(item);
        }
        // The row is used up even if no item was made for it, so the later lines keep their
        // places.
        y += font->TextDim(lines[n].empty() ? " " : lines[n]).h;
    }
    return y;
}

// Within the margins where the button fits between them, else within the body; a body cut to
// the screen may have had no room for a layout's offsets.
void CastMemberDialogResizable::PlaceInsideBody(DialogItem* button, int x, int y, int width)
{
    const int w = button->GetFrameWidth();
    const int h = button->GetFrameHeight();
    const int inset = TrimWidth() + _reader->GetMargin();
    int left = inset;
    int right = width - inset - w;
    // std::clamp needs its lower bound not to exceed the upper. With a width of 100, an inset of
    // 20 and an 80-wide button the bounds would be 20 and 0, so they become 0 and 20.
    if (right < left) {
        left = 0;
        right = std::max(0, width - w);
    }
    const int bottom = std::max(0, GetH() - h);
    button->Move(std::clamp(x, left, right), std::clamp(y, 0, bottom));
}

// In a row the first record ends up rightmost and the later ones follow to its left; in a column
// they run downwards. Answers the y below the last button, gap included, or y unchanged when none
// was added.
int CastMemberDialogResizable::AddButtons(int y, int width)
{
    if (!_reader) {
        return y;
    }
    const int space = _reader->GetButtonSpaceBetween();
    const bool column = _reader->GetOrientation() == 1;
    int x = width - _reader->GetMargin() - TrimWidth();
    int running = y;
    DialogItem* last = nullptr;
    bool escSet = false;
    for (const ConfigButtonRecord* record : _reader->GetButtons()) {
        // Added at the origin and moved afterwards, because PlaceInsideBody needs the frame size
        // of the finished item.
        DialogItem* item = AddButton(record->image, 0, 0, record->id, ExitOk);
        if (!item) {
            continue;
        }
        if (!record->enabled) {
            item->SetInactive(true);
        }
        item->SetName("CastMemberDialogResizable Button");
        // If several records are marked, the last one gets the Esc key.
        if (record->esc) {
            SetEscKeyItem(item);
            escSet = true;
        }
        const int bw = ButtonWidth(record);
        if (column) {
            PlaceInsideBody(item, _reader->GetXOffset() + (width - bw) / 2, running, width);
        } else {
            x = x - bw - space;
            PlaceInsideBody(item, x, y, width);
        }
        // Taken from where the button really landed, so a column goes on correctly after a button
        // that was pushed back into the body.
        running = item->GetY() + record->image->GetH() + space;
        last = item;
    }
    if (last && !escSet) {
        DebugVar(1, "WARNING:  No Esc Key item was set in the Menu Dialog.  Setting it to the last button added. This "
                    "could affect things in negative ways.");
        SetEscKeyItem(last);
    }
    return running;
}
