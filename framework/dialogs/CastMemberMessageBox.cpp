/*
 * Fills a dialog with an icon, a title and rows of text, either from separate lines (SetText) or
 * from one marked-up string with a link below it (SetHTMLText). Both first settle whether the icon
 * can be shown, then let ShowBasics clear the box and answer the y where the text begins, and then
 * add rows at a fixed step. The icon decision is made once and passed on, so that the title and
 * the text are indented alike. Styled lines borrow the shared body font, whose style is put back
 * at the end.
 */
#include "framework/dialogs/CastMemberMessageBox.h"

#include <cstring>
#include <mutex>
#include <vector>

#include <SDL_ttf.h>

#include "framework/dialogs/DialogItem.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"

namespace {

constexpr int LinkId = 5;
constexpr int TitleY = 12;

// The icon strip holds three frames side by side.
int IconFrameWidth(Image* icon)
{
    return icon ? icon->GetSurfaceW() / 3 : 0;
}

// When the line holds the opening tag and, after it, the closing one, the line becomes the text
// between them. Only whole tags are matched, so a lone "<" or a tag cut off at the end of the
// line stays text.
bool TakeInner(std::string& line, const char* open, const char* close)
{
    size_t start = line.find(open);
    if (start == std::string::npos) {
        return false;
    }
    // The closing tag is searched for from here on, so one that stands before the opening tag does
    // not count. "a<B>bc</B>d" becomes "bc": what stands outside the pair is dropped too.
    size_t inner = start + std::strlen(open);
    size_t end = line.find(close, inner);
    if (end == std::string::npos) {
        return false;
    }
    line = line.substr(inner, end - inner);
    return true;
}

// The dialog font is shared by every dialog: whatever style it had is given back afterwards.
int CurrentStyle(Font* font)
{
    // 0 is the normal style in SDL_ttf, so a missing font has a harmless answer to hand back
    // later.
    if (!font || !font->IsOpen()) {
        return 0;
    }
    // The raw font is handed straight to SDL_ttf, so the library lock is held around the call.
    std::lock_guard<std::recursive_mutex> guard(Font::LibraryLock());
    return TTF_GetFontStyle(font->GetRawFont());
}

void SetStyle(Font* font, int style)
{
    if (font && font->IsOpen()) {
        font->SetStyle(style);
    }
}

} // namespace

CastMemberMessageBox::CastMemberMessageBox(Cast* cast, int id, DialogAttributes* attributes,
                                           DialogListener* listener)
    : CastMemberDialog(cast, id, attributes, listener)
{
    SetName("MessageBox");
}

int CastMemberMessageBox::GetClassMemberType()
{
    return MemberTypeMessageBox;
}

int CastMemberMessageBox::UsableIcon(int icon)
{
    if (icon <= 0) {
        return 0;
    }
    // The width test comes first because it answers 0 for a null image, which keeps the two tests
    // after it from using one.
    if (IconFrameWidth(_iconImage) < 1 || !_iconImage->GetCanvas() || _iconImage->GetH() < 1) {
        DebugVar(-1, "Message box %d shown without its icon %d: the icon image did not load", GetID(), icon);
        return 0;
    }
    return icon;
}

// ShowBasics adds the same frame width to the 10 it is given, which lines the title up with the
// text. A strip 96 wide has frames of 32 and puts both at 42.
int CastMemberMessageBox::TextX(int icon)
{
    return icon > 0 ? 10 + IconFrameWidth(_iconImage) : 10;
}

// Rows stand two pixels closer than the font suggests: a line skip of 18 gives 16. Without an open
// font the step is 0.
int CastMemberMessageBox::LineStep()
{
    return _bodyFont && _bodyFont->IsOpen() ? _bodyFont->LineSkip() - 2 : 0;
}

int CastMemberMessageBox::ShowBasics(int icon, const std::string& title, int x, int)
{
    // Old items go first, so a box can be filled again without keeping anything from its last use.
    Clear();
    _shown = false;
    AddIcon(icon);
    if (icon > 0) {
        x += IconFrameWidth(_iconImage);
    }
    // With no title, or one that could not be added, the text starts at the top. Otherwise a title
    // font with a line skip of 20 puts the first row at 12 + 20 - 2 = 30.
    if (title.empty()) {
        return 0;
    }
    if (!AddText(title, x, TitleY, _foreColor, _titleFont)) {
        DebugVar(-1, "Message box %d title not shown: no title font", GetID());
        return 0;
    }
    return TitleY + _titleFont->LineSkip() - 2;
}

void CastMemberMessageBox::SetText(int icon, const std::string& title, const std::string& line1,
                                   const std::string& line2, const std::string& line3, const std::string& line4,
                                   const std::string& line5, const std::string& line6, const std::string& line7,
                                   const std::string& line8, const std::string& line9, const std::string& line10,
                                   const std::string& line11, const std::string& line12, const std::string& line13,
                                   const std::string& line14, const std::string& line15)
{
    const std::string* lines[] = {&line1,  &line2,  &line3,  &line4,  &line5,  &line6,  &line7, &line8,
                                  &line9,  &line10, &line11, &line12, &line13, &line14, &line15};
    icon = UsableIcon(icon);
    int y = ShowBasics(icon, title, 10, 5);
    int x = TextX(icon);
    int step = LineStep();
    // Starts at 1, so the first line is added even when all of them are empty. With only line1 and
    // line3 filled the count becomes 3, and line2 keeps its blank row.
    int count = 1;
    for (int i = 0; i < 15; ++i) {
        if (!lines[i]->empty()) {
            count = i + 1;
        }
    }
    for (int i = 0; i < count; ++i) {
        AddText(*lines[i], x, y);
        y += step;
    }
    SetPriority(-1);
}

void CastMemberMessageBox::SetHTMLText(int icon, const std::string& title, const std::string& text,
                                       const std::string& link)
{
    icon = UsableIcon(icon);
    int y = ShowBasics(icon, title, 10, 5);
    int x = TextX(icon);
    int step = LineStep();
    // Read before the first change below, since this is the style that is restored at the end.
    int savedStyle = CurrentStyle(_bodyFont);
    SetStyle(_bodyFont, TTF_STYLE_NORMAL);

    std::vector<std::string> lines;
    const std::string lineBreak = "<BR>";
    size_t from = 0;
    for (size_t at = text.find(lineBreak); at != std::string::npos; at = text.find(lineBreak, from)) {
        lines.push_back(text.substr(from, at - from));
        from = at + lineBreak.size();
    }
    // What follows the last break is a line as well, even an empty one: "a<BR><BR>b" gives "a", ""
    // and "b", and an empty text gives one blank row.
    lines.push_back(text.substr(from));

    for (std::string& line : lines) {
        // One style per line: a later pair replaces the style and the text of an earlier one.
        int style = TTF_STYLE_NORMAL;
        // The pairs are tried in a fixed order, each on what the one before left.
        // "<B><U>x</U></B>" ends up underlined, but in "<U><B>x</B></U>" the bold step already
        // removes the outer tags, so x stays bold.
        if (TakeInner(line, "<B>", "</B>")) {
            style = TTF_STYLE_BOLD;
        }
        if (TakeInner(line, "<U>", "</U>")) {
            style = TTF_STYLE_UNDERLINE;
        }
        if (TakeInner(line, "<I>", "</I>")) {
            style = TTF_STYLE_ITALIC;
        }
        // The style is a state of the font, so it has to be set before the line is added and reset
        // before the next one.
        SetStyle(_bodyFont, style);
        AddText(line, x, y, _foreColor, _bodyFont);
        SetStyle(_bodyFont, TTF_STYLE_NORMAL);
        y += step;
    }
    // The link takes the row after the last line, in the normal style.
    AddClickableText(link, x, y, _foreColor, _bodyFont, LinkId);
    SetStyle(_bodyFont, savedStyle);
    SetPriority(-1);
}
