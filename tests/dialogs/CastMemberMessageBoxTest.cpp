/*
 * Checks that a message box turns an icon number, a title and lines of text, plain or marked up,
 * into the right dialog items at the right places, and that its buttons and link report as
 * expected. The fixture builds the fonts and the look and derives the line spacing from those
 * fonts. Item lists are compared through Contents; text styles do not appear there, so they are
 * compared as pixels against a plain dialog filled by hand. Filling comes before Show, since
 * filling a shown box takes it down again and Show adds the buttons.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include "framework/dialogs/CastMemberMessageBox.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/support/SurfaceCompare.h"

using namespace dialog_support;
using namespace testing_support;

namespace {

using Log = std::vector<std::string>;

// A flattened copy of one dialog item, so that whole layouts can be compared with one EXPECT_EQ.
// Font, colour, frame and id are left out and need checks of their own.
struct Placed {
    int kind;
    std::string text;
    int x;
    int y;
    bool operator==(const Placed& other) const
    {
        return kind == other.kind && text == other.text && x == other.x && y == other.y;
    }
};

// GoogleTest uses this operator to print a mismatch as readable items instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Placed& p)
{
    return out << "{kind " << p.kind << " \"" << p.text << "\" at " << p.x << ", " << p.y << "}";
}

// Keeps the order of GetItems, so a comparison also fails when the right items come in the wrong
// order. After Show the list includes the buttons as well.
std::vector<Placed> Contents(CastMemberDialog* dialog)
{
    std::vector<Placed> placed;
    for (DialogItem* item : dialog->GetItems()) {
        placed.push_back({item->GetKind(), item->GetText(), item->GetX(), item->GetY()});
    }
    return placed;
}

// Reads the style bits from the underlying SDL_ttf font; 0 means normal, and bold, italic and
// underline are separate bits.
int StyleOf(Font* font)
{
    return TTF_GetFontStyle(font->GetRawFont());
}

// A body font and a larger title font, so that the offsets below a title come from the title font.
class MessageBoxTest : public DialogTest {
protected:
    void SetUp() override
    {
        // The base goes first because _font, which NewLook and _step use, is not created here. The
        // title font must also exist before NewLook passes its pointer on.
        DialogTest::SetUp();
        _titleFont = std::make_unique<Font>(std::string(ORVANDEL_DATA_DIR) + "/fonts/arial.ttf", 24);
        _boxLook = NewLook("icon.bmp");
        // One text line advances by the font's line skip less 2. The title stands at y 12, so with
        // a title line skip of 28 the first line below it would be at 12 + 28 - 2 = 38.
        _step = _font->LineSkip() - 2;
        _belowTitle = 12 + _titleFont->LineSkip() - 2;
    }
    void TearDown() override
    {
        DialogTest::TearDown();
        // The look was given the title font as a raw pointer, so it goes before the font does.
        _boxLook.reset();
        _titleFont.reset();
    }
    // The look receives raw font pointers, so both fonts must outlive it. Passing an empty or
    // unknown icon name gives a look without a usable icon, which the icon test relies on.
    std::unique_ptr<DialogAttributes> NewLook(const std::string& icon, const std::string& background = "")
    {
        auto look = std::make_unique<DialogAttributes>(_font.get(), _titleFont.get(), nullptr);
        look->InitImages(background, "ok.bmp", "cancel.bmp", "radio.bmp", "check.bmp", icon);
        look->InitColors(Color(255, 255, 255, 255), Color(0, 0, 0, 255), Color(224, 182, 54, 255),
                         Color(255, 255, 255, 255), Color(0, 0, 0, 255));
        return look;
    }
    // Returns a raw pointer that the test has to delete, pass to SafeDelete or leave with the
    // cast. A look passed in must outlive the box; without one the fixture's own is used.
    CastMemberMessageBox* NewBox(DialogAttributes* look = nullptr)
    {
        return new CastMemberMessageBox(_cast, 9, look ? look : _boxLook.get(), &_listener);
    }
    CastMemberDialog* NewPlainDialog()
    {
        return new CastMemberDialog(_cast, 9, _boxLook.get(), &_listener);
    }
    // The dialog's canvas after one painted frame; the dialog is gone afterwards.
    SurfacePtr Rendered(CastMemberDialog* dialog, int buttons)
    {
        // The canvas is read after a frame has run, because that frame is what paints it.
        dialog->Show(buttons, 0, 100, 100, false);
        Frame();
        SDL_Surface* canvas = dialog->GetCanvas()->GetSurface();
        // The canvas belongs to the dialog, so its pixels are copied before SafeDelete. The copy
        // lets two dialogs be compared although they are shown one after the other.
        SurfacePtr copy(SDL_ConvertSurface(canvas, canvas->format, SDL_SWSURFACE));
        _cast->SafeDelete(dialog);
        Frame();
        return copy;
    }
    // A failed ASSERT_TRUE leaves this helper but not the test that called it; the test goes on
    // with the failure recorded.
    void ShowAndSettle(CastMemberDialog* dialog, int buttons)
    {
        dialog->Show(buttons, 0, 100, 100, false);
        ASSERT_TRUE(dialog->IsShown());
        Frames(20);
    }
    // Tests compare a count taken before an action with one taken after it, so matching lines
    // already in the log do not disturb the result.
    int CountLogLines(const std::string& text)
    {
        std::vector<std::string> lines = DebugLogLines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }

    std::unique_ptr<Font> _titleFont;
    std::unique_ptr<DialogAttributes> _boxLook;
    int _step = 0;
    int _belowTitle = 0;
};

TEST_F(MessageBoxTest, TextLinesStartBelowTheTitleAndRightOfTheIcon)
{
    struct TextCase {
        const char* name;
        int icon;
        std::string title;
        std::vector<std::string> lines;
        std::vector<Placed> expected;
    };
    // Filled in here: the steps come from the fonts.
    const int s = _step;
    const int t = _belowTitle;
    // Empty lines before the last filled one keep their place as a single space, so "last" ends up
    // 14 steps down. Empty lines after the last filled one add no items.
    std::vector<std::string> onlyLast(15);
    onlyLast[14] = "last";
    std::vector<Placed> fifteen;
    for (int i = 0; i < 14; ++i) {
        fifteen.push_back({ItemText, " ", 10, i * s});
    }
    fifteen.push_back({ItemText, "last", 10, 14 * s});
    // Text starts at x 10, or at 42 when there is an icon. Without a title the first line is at y
    // 0 even beside an icon, which itself stands at 10, 10. With no text at all, one blank line
    // remains.
    const std::vector<TextCase> cases{
        {"lines 1 and 3", 0, "", {"one", "", "three"},
         {{ItemText, "one", 10, 0}, {ItemText, " ", 10, s}, {ItemText, "three", 10, 2 * s}}},
        {"all empty", 0, "", {}, {{ItemText, " ", 10, 0}}},
        {"only line 15", 0, "", onlyLast, fifteen},
        {"title", 0, "Title", {"a"}, {{ItemText, "Title", 10, 12}, {ItemText, "a", 10, t}}},
        {"icon 2 and title", 2, "Title", {"a", "b"},
         {{ItemIcon, "", 10, 10}, {ItemText, "Title", 42, 12}, {ItemText, "a", 42, t}, {ItemText, "b", 42, t + s}}},
        {"icon 3 without title", 3, "", {"a"}, {{ItemIcon, "", 10, 10}, {ItemText, "a", 42, 0}}},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> l = c.lines;
        // SetText is called with fifteen lines here, so shorter cases are padded with empty
        // strings before l[14] is read.
        l.resize(15);
        CastMemberMessageBox* box = NewBox();
        box->SetText(c.icon, c.title, l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7], l[8], l[9], l[10], l[11],
                     l[12], l[13], l[14]);
        EXPECT_EQ(Contents(box), c.expected);
        for (DialogItem* item : box->GetItems()) {
            if (item->GetKind() == ItemIcon) {
                // Icon numbers count from 1 and frames from 0: icon 2 shows frame 1. Icon 0 means
                // no icon, so no item reaches this check.
                EXPECT_EQ(item->GetFrame(), c.icon - 1);
            } else {
                // The title is recognised by its y of 12. The check for a non-empty title stops a
                // body line that happens to land at 12 from being taken for one.
                EXPECT_EQ(item->GetFont(), item->GetY() == 12 && !c.title.empty() ? _titleFont.get() : _font.get());
            }
        }
        EXPECT_EQ(box->GetPriority(), -1);
        EXPECT_EQ(box->GetClassMemberType(), MemberTypeMessageBox);
        delete box;
    }
}

TEST_F(MessageBoxTest, FillingAgainReplacesEverythingAndTheBoxCanBeShownAgain)
{
    CastMemberMessageBox* box = NewBox();
    box->SetText(1, "First", "one", "two", "three");
    ShowAndSettle(box, ButtonSetOk);
    // Filling a shown box takes it off the screen and drops its old items, the OK button among
    // them, which is why the list below holds a single text item.
    box->SetText(0, "", "only");
    EXPECT_FALSE(box->IsShown());
    EXPECT_EQ(Contents(box), (std::vector<Placed>{{ItemText, "only", 10, 0}}));
    box->Show(ButtonSetOk, 0, 100, 100, false);
    EXPECT_TRUE(box->IsShown());
    EXPECT_EQ(_cast->GetDialog(), box);
    // The one text line plus the OK button that the second Show added.
    EXPECT_EQ(box->GetItems().size(), 2u);
}

// The box against a plain dialog given the same items by hand: the same size and the same pixels.
TEST_F(MessageBoxTest, ABoxLooksLikeItsItemsBuiltByHand)
{
    // The box is rendered and removed before the reference is shown, so the two do not meet in the
    // cast.
    CastMemberMessageBox* box = NewBox();
    box->SetText(2, "Title", "first line", "", "third line");
    SurfacePtr actual = Rendered(box, ButtonSetOkCancel);

    CastMemberDialog* reference = NewPlainDialog();
    reference->AddIcon(2);
    reference->AddText("Title", 42, 12, Color(255, 255, 255, 255), _titleFont.get());
    reference->AddText("first line", 42, _belowTitle);
    // The empty second line still takes up a step, which puts the third line two steps below the
    // first.
    reference->AddText("", 42, _belowTitle + _step);
    reference->AddText("third line", 42, _belowTitle + 2 * _step);
    SurfacePtr expected = Rendered(reference, ButtonSetOkCancel);

    // A size difference ends the test here, before pixels are compared.
    ASSERT_EQ(actual->w, expected->w);
    ASSERT_EQ(actual->h, expected->h);
    EXPECT_TRUE(SurfacesMatch(expected.get(), actual.get(), 2, "messagebox"));
    // The icon's second frame is the green one; the text is white where the first line stands.
    EXPECT_TRUE(ColorsNear(PixelAt(actual.get(), 20, 20), Green, 2));
    // Matching the reference would also succeed if both dialogs had lost their text, so this looks
    // for bright pixels in the picture itself. One is enough; the search starts at x 47, just
    // inside the text's left edge at 42.
    bool white = false;
    for (int x = 47; x < 80 && !white; ++x) {
        for (int y = _belowTitle; y < _belowTitle + _font->GetH() && !white; ++y) {
            white = PixelAt(actual.get(), x, y).r > 200;
        }
    }
    EXPECT_TRUE(white) << "no text where the first line should be";
}

// Each expected line is checked twice: its text and position through Contents, and its style by
// rendering.
TEST_F(MessageBoxTest, MarkedUpLinesTakeTheStyleOfTheirTagsAndShowAnythingElseAsText)
{
    struct Line {
        std::string text;
        int style;
    };
    struct MarkupCase {
        std::string markup;
        std::vector<Line> lines;
    };
    const int B = TTF_STYLE_BOLD;
    const int I = TTF_STYLE_ITALIC;
    const int U = TTF_STYLE_UNDERLINE;
    // A <BR> starts a new line. Within a line the text of one tag pair is kept and the rest
    // dropped: "before<B>bold</B>after" leaves "bold", and nested tags leave the inner text with
    // the inner style. A bold pair beside an italic one wins in either order. Unclosed, reversed,
    // lower-case and unknown tags stay as plain text, and a <BR> at the end leaves a blank line.
    const std::vector<MarkupCase> cases{
        {"one<BR><B>two</B><BR>three", {{"one", 0}, {"two", B}, {"three", 0}}},
        {"before<B>bold</B>after", {{"bold", B}}},
        {"<U>under</U>", {{"under", U}}},
        {"<B>out<I>in</I>out</B>", {{"in", I}}},
        {"<B>bold</B><I>italic</I>", {{"bold", B}}},
        {"<I>a</I><B>b</B>", {{"b", B}}},
        {"<B>never closed", {{"<B>never closed", 0}}},
        {"</B>closed first<B>", {{"</B>closed first<B>", 0}}},
        {"<b>lower</b>", {{"<b>lower</b>", 0}}},
        {"<X>unknown</X>", {{"<X>unknown</X>", 0}}},
        {"a lone < here", {{"a lone < here", 0}}},
        {"cut off <B", {{"cut off <B", 0}}},
        {"<", {{"<", 0}}},
        {"cut break<BR", {{"cut break<BR", 0}}},
        {"trailing<BR>", {{"trailing", 0}, {" ", 0}}},
        {"", {{" ", 0}}},
    };
    for (const MarkupCase& c : cases) {
        SCOPED_TRACE("markup \"" + c.markup + "\"");
        CastMemberMessageBox* box = NewBox();
        box->SetHTMLText(0, "", c.markup, "the link");
        std::vector<Placed> expected;
        int y = 0;
        for (const Line& line : c.lines) {
            expected.push_back({ItemText, line.text, 10, y});
            y += _step;
        }
        // The link follows directly after the last text line, one step further down, so its y also
        // shows how many lines the markup made.
        expected.push_back({ItemClickableText, "the link", 10, y});
        EXPECT_EQ(Contents(box), expected);
        EXPECT_EQ(box->GetItems().back()->GetID(), 5);
        // Whatever styles the markup used, the shared font must be normal again once the box is
        // filled.
        EXPECT_EQ(StyleOf(_font.get()), 0);
        // Rendered deletes the box, so the checks on its items have to come before this call.
        SurfacePtr actual = Rendered(box, ButtonSetNone);

        CastMemberDialog* reference = NewPlainDialog();
        y = 0;
        for (const Line& line : c.lines) {
            // The style is on the shared font just while AddText runs and is cleared straight
            // after. Left on, it would spill over into the next line and the link.
            _font->SetStyle(line.style);
            reference->AddText(line.text, 10, y, Color(255, 255, 255, 255), _font.get());
            _font->SetStyle(0);
            y += _step;
        }
        reference->AddClickableText("the link", 10, y, Color(255, 255, 255, 255), _font.get(), 5);
        SurfacePtr expectedLook = Rendered(reference, ButtonSetNone);
        ASSERT_EQ(actual->w, expectedLook->w);
        ASSERT_EQ(actual->h, expectedLook->h);
        EXPECT_TRUE(SurfacesMatch(expectedLook.get(), actual.get(), 2, "markup"));
    }
}

// A bold line must not render like a plain one, or the comparisons above would prove nothing.
TEST_F(MessageBoxTest, StylesRenderDifferently)
{
    CastMemberMessageBox* plain = NewBox();
    plain->SetHTMLText(0, "", "Styled words", "");
    SurfacePtr normal = Rendered(plain, ButtonSetNone);
    for (const char* markup : {"<B>Styled words</B>", "<I>Styled words</I>", "<U>Styled words</U>"}) {
        SCOPED_TRACE(markup);
        CastMemberMessageBox* styled = NewBox();
        styled->SetHTMLText(0, "", markup, "");
        SurfacePtr look = Rendered(styled, ButtonSetNone);
        // Equal sizes are required first, so that a failed match can come from the pixels alone
        // and not from a differently sized dialog.
        ASSERT_EQ(look->w, normal->w);
        ASSERT_EQ(look->h, normal->h);
        EXPECT_FALSE(SurfacesMatch(normal.get(), look.get(), 2, std::string("styled")));
    }
}

// The dialog font is shared by every dialog: the styles of a marked-up box must not stay on it.
TEST_F(MessageBoxTest, MarkUpGivesTheSharedFontItsStyleBack)
{
    // Starting from bold tells restoring the earlier style apart from merely resetting to normal,
    // which would leave 0 here.
    _font->SetStyle(TTF_STYLE_BOLD);
    CastMemberMessageBox* box = NewBox();
    box->SetHTMLText(1, "Title", "plain<BR><I>italic</I>", "link");
    EXPECT_EQ(StyleOf(_font.get()), TTF_STYLE_BOLD);
    EXPECT_EQ(box->GetItems()[0]->GetKind(), ItemIcon);
    EXPECT_EQ(box->GetItems().back()->GetX(), 42);
    // The markup makes two lines, so the link stands two steps below the first line; its x of 42
    // leaves room for the icon.
    EXPECT_EQ(box->GetItems().back()->GetY(), _belowTitle + 2 * _step);
    EXPECT_EQ(box->GetPriority(), -1);
    _font->SetStyle(0);
    delete box;
}

// Covers a look with no icon name and one whose icon and background names lead to no image. In
// both the box must lay itself out as if no icon had been asked for.
TEST_F(MessageBoxTest, AnIconThatDidNotLoadIsLeftOutAndLoggedOnce)
{
    struct IconCase {
        const char* name;
        std::string iconFile;
        std::string background;
    };
    const std::vector<IconCase> cases{
        {"no icon image", "", ""},
        {"icon file missing", "images/nothere.gif", "images/noback.gif"},
    };
    for (const IconCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The look is declared before the box and lives until the end of the pass, after
        // SafeDelete and the frame that follows, because the box uses it through a raw pointer.
        std::unique_ptr<DialogAttributes> look = NewLook(c.iconFile, c.background);
        int before = CountLogLines("without its icon");
        CastMemberMessageBox* box = NewBox(look.get());
        box->SetText(2, "Title", "a", "b");
        // The text is at x 10, not 42: an icon that could not be loaded leaves no gap.
        EXPECT_EQ(Contents(box), (std::vector<Placed>{{ItemText, "Title", 10, 12},
                                                      {ItemText, "a", 10, _belowTitle},
                                                      {ItemText, "b", 10, _belowTitle + _step}}));
        box->SetHTMLText(1, "", "marked", "link");
        EXPECT_EQ(Contents(box), (std::vector<Placed>{{ItemText, "marked", 10, 0},
                                                      {ItemClickableText, "link", 10, _step}}));
        // The box was filled twice, once by SetText and once by SetHTMLText, which makes two new
        // lines.
        EXPECT_EQ(CountLogLines("without its icon"), before + 2) << "one line per filling";
        ShowAndSettle(box, ButtonSetOkCancel);
        EXPECT_GT(box->GetW(), 0);
        // Enter still works as OK, so the box stays usable without its icon.
        Key(SDLK_RETURN, 13);
        Frame();
        EXPECT_EQ(_listener.log.back(), "clicked 1 0");
        _cast->SafeDelete(box);
        Frame();
    }
}

// The buttons, Enter and Esc detach the box before the listener hears of the click, hence the
// order of the log. The link reports while the box stays up.
TEST_F(MessageBoxTest, TheButtonsCloseTheBoxAndTheLinkReportsWithoutClosing)
{
    struct ResultCase {
        const char* name;
        int buttons;
        std::function<void(CastMemberDialog*)> act;
        Log log;
    };
    // Aims 10 pixels right of and below the item's top left corner, in screen coordinates.
    auto clickItem = [this](CastMemberDialog* box, DialogItem* item) {
        Click(ScreenX(box, item) + 10, ScreenY(box, item) + 10);
    };
    // The actions look up their items when they run, since the buttons do not exist until Show.
    // The link was the last item before Show added OK and Cancel, so it is third from the end.
    // With a lone OK button, Esc counts as OK and reports 1, not 2.
    const std::vector<ResultCase> cases{
        {"click OK", ButtonSetOkCancel, [&](CastMemberDialog* box) { clickItem(box, box->GetOkItem()); },
         {"detached", "clicked 1 0"}},
        {"click Cancel", ButtonSetOkCancel, [&](CastMemberDialog* box) { clickItem(box, box->GetCancelItem()); },
         {"detached", "clicked 2 0"}},
        {"Enter", ButtonSetOkCancel, [this](CastMemberDialog*) { Key(SDLK_RETURN, 13); }, {"detached", "clicked 1 0"}},
        {"Esc", ButtonSetOkCancel, [this](CastMemberDialog*) { Key(SDLK_ESCAPE, 27); }, {"detached", "clicked 2 0"}},
        {"Esc on one button", ButtonSetOk, [this](CastMemberDialog*) { Key(SDLK_ESCAPE, 27); },
         {"detached", "clicked 1 0"}},
        {"link", ButtonSetOkCancel,
         [&](CastMemberDialog* box) { clickItem(box, box->GetItems()[box->GetItems().size() - 3]); },
         {"clicked 5 1"}},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The listener is shared by the cases, so entries from the one before must go.
        _listener.log.clear();
        CastMemberMessageBox* box = NewBox();
        box->SetHTMLText(1, "Update", "A newer version is out", "Read more");
        ShowAndSettle(box, c.buttons);
        c.act(box);
        EXPECT_EQ(_listener.log, c.log);
        // The link case is the one with a single log entry, and there the box must still be shown;
        // the others have two and must be closed.
        EXPECT_EQ(box->IsShown(), c.log.size() == 1);
        _cast->SafeDelete(box);
        Frame();
    }
}

} // namespace
