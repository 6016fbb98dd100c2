/*
 * Exercises a dialog that works out its own size from a layout file: text wrapping, button rows
 * and columns, skins, bounds on bad numbers, and an opening animation. A test writes the layout as
 * text, a reader opens it, and Built creates the dialog from that reader and lays it out without
 * showing it. Expected sizes come from adding margins, text and buttons and rounding up to whole
 * skin units. The cast deletes the dialogs it still holds, while one that has closed has left the
 * cast and is deleted by the test. Dialogs keep using their reader, so readers are released after
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/ConfigFileDialogResizable.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/dialogs/Skin.h"
#include "framework/dialogs/SkinFactory.h"
#include "framework/runtime/DebugLifetime.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/support/SurfaceCompare.h"

using namespace dialog_support;
using namespace testing_support;

namespace {

// Both strings are searched for in the log letter for letter, so they have to match what the
// dialog writes.
const char* const WrapWarning = "Text in CastMemberDialogResizable exceeded space to provided to display it.";
const char* const EscWarning = "WARNING:  No Esc Key item was set in the Menu Dialog.";

// A flat grey skin with other units, which paints its body below its header.
class UnitSkin : public Skin {
public:
    UnitSkin(int trimW, int trimH, int header) : _trimW(trimW), _trimH(trimH), _header(header) {}
    int GetTrimWidth() override { return _trimW; }
    int GetTrimHeight() override { return _trimH; }
    int GetHeaderHeight() override { return _header; }
    void PaintBackground(Canvas* canvas, int width, int height, int top) override
    {
        // The fill starts at top and leaves the rows above it untouched, so a test can see what
        // the dialog itself put in the header band.
        canvas->FillRect(Rectangle(0, top, width, height), Color(200, 200, 200, 255));
    }

private:
    int _trimW, _trimH, _header;
};

// Registered while it lives, as the application registers itself.
class UnitSkins : public SkinFactory {
public:
    // Registration lasts as long as the object, so a test declares it before building a dialog,
    // and the skin is gone again for the next test.
    UnitSkins(int trimW, int trimH, int header) : _trimW(trimW), _trimH(trimH), _header(header) { Register(this); }
    ~UnitSkins() override { Unregister(this); }
    // Ignores the skin number and the configuration, so whatever a layout asks for gets these
    // units. Each call returns a new skin and the factory keeps no pointer to it.
    Skin* CreateSkin(int, ConfigFile*) override { return new UnitSkin(_trimW, _trimH, _header); }

private:
    int _trimW, _trimH, _header;
};

// The text block measured as the layout examples give it, whatever the font.
class MeasuredDialog : public CastMemberDialogResizable {
public:
    using CastMemberDialogResizable::CastMemberDialogResizable;
    // Replaces the measuring step with fixed numbers, so the layout sums in the tests hold without
    // a font. The line width passed in is ignored.
    void CalculateTextDims(int& width, int& height, int) override
    {
        width = textW;
        height = textH;
    }
    int textW = 200;
    int textH = 20;
};

// Adds button strips, a font and a list of readers to the dialog fixture. Dialogs made here belong
// to the cast until they close.
class CastMemberDialogResizableTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        _button80 = WriteStrip("button80", 80, 30, {Red, Green, Blue, Yellow});
        _button300 = WriteStrip("button300", 300, 30, {Red, Green, Blue, Yellow});
        _font16 = std::string(ORVANDEL_DATA_DIR) + "/fonts/arial.ttf";
    }
    void TearDown() override
    {
        // The order matters: dialogs hold plain pointers to their readers, so they go first, then
        // the readers, then the stage. The test on _cast covers a SetUp that stopped before there
        // was one.
        if (_cast) {
            _cast->DestroyCastMembers();
        }
        _readers.clear();
        DialogTest::TearDown();
    }

    // Level-1 lines of the dialog and its reader reach the log.
    static void RaiseLogLevels()
    {
        // Empty files named after a class and a level switch its log lines on. They have to exist
        // before ResetProbe, which makes the log look for them again. A test calls this before it
        // builds the dialog whose lines it counts.
        std::filesystem::create_directory("debug");
        WriteFile("debug/Profile.2", "");
        WriteFile("debug/CastMemberDialogResizable.1", "");
        WriteFile("debug/ConfigFileDialogResizable.1", "");
        DebugLifetime::ResetProbe();
    }

    ConfigFileDialogResizable* Reader(const std::string& text)
    {
        // Each call overwrites the same file. The pointer returned stays valid when the vector
        // grows, because only the owning pointers move, not the readers.
        WriteFile("layout.cfg", text);
        // Earlier dialogs of the test keep their readers.
        _readers.push_back(std::make_unique<ConfigFileDialogResizable>("layout.cfg", nullptr, false));
        _reader = _readers.back().get();
        return _reader;
    }
    // Buttons numbered from 1 with ids 11, 12, ...; the last one answers Esc unless told.
    std::string Buttons(const std::vector<std::string>& files, bool esc = true)
    {
        std::string out;
        for (size_t i = 0; i < files.size(); ++i) {
            std::string n = std::to_string(i + 1);
            out += "button" + n + "img=" + files[i] + "\nbutton" + n + "id=" + std::to_string(11 + i) + "\n";
            if (esc && i + 1 == files.size()) {
                out += "button" + n + "esc=1\n";
            }
        }
        return out;
    }
    // D lets a test put in a subclass such as MeasuredDialog, whose override has to be in place
    // when Init does the layout. The returned dialog is in the cast but not shown, and the caller
    // must not delete it while the cast holds it.
    template <class D = CastMemberDialogResizable>
    D* Built(const std::string& layout, const std::string& section = "message")
    {
        Reader(layout);
        D* dialog = new D(_reader, _cast, 9, _look.get(), &_listener);
        dialog->Init(section);
        return dialog;
    }
    // Uses the same file, size and style as the Font objects in the tests, so that both measure a
    // text alike.
    std::string WrapFont() { return "font=" + _font16 + "\nfontsize=16\nfontstyle=0\n"; }
    std::vector<std::string> LineTexts(CastMemberDialogResizable* dialog)
    {
        std::vector<std::string> out;
        for (DialogItem* line : dialog->GetTextLines()) {
            out.push_back(line->GetText());
        }
        return out;
    }
    // Counts over the whole log, so a test that builds several dialogs compares with a running
    // total.
    static int Count(const std::string& text)
    {
        std::vector<std::string> lines = DebugLogLines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }

    std::string _button80;
    std::string _button300;
    std::string _font16;
    std::vector<std::unique_ptr<ConfigFileDialogResizable>> _readers;
    ConfigFileDialogResizable* _reader = nullptr;
};

TEST_F(CastMemberDialogResizableTest, APlainSkinnedTextSectionIsSizedInWholeTrimsAndPlacedOnThe640By480Centre)
{
    auto* dialog = Built<MeasuredDialog>("[layout]\nmargin=30\n[message]\ntext=Hello\n");
    // A trim of 12 and a margin of 30 on both sides of 200 of text make 284, rounded up to 24
    // trims of 12 = 288. The place is centred on 640 by 480: (640 - 288) / 2 = 176 and (480 - 180)
    // / 2 = 150.
    EXPECT_EQ(dialog->GetW(), 288);
    EXPECT_EQ(dialog->GetH(), 180);
    EXPECT_EQ(dialog->GetX(), 176);
    EXPECT_EQ(dialog->GetY(), 150);
    ASSERT_NE(dialog->GetBodyImage(), nullptr);
    EXPECT_EQ(dialog->GetBackImage(), dialog->GetBodyImage());
    EXPECT_EQ(dialog->GetBodyImage()->GetW(), 288);
    EXPECT_EQ(dialog->GetBodyImage()->GetH(), 180);
    // the plain skin's flat grey body
    SDL_Surface* body = dialog->GetBodyImage()->GetCanvas()->GetSurface();
    EXPECT_TRUE(ColorsNear(PixelAt(body, 144, 90), Color(200, 200, 200, 255), 2));
    EXPECT_FALSE(dialog->HasTransparentBackground());
    EXPECT_EQ(dialog->GetText(), "Hello");

    // textY 42 and buttonY 122: a button row stands at 122
    auto* withButton = Built<MeasuredDialog>("[layout]\nmargin=30\n" + Buttons({_button80}) + "[message]\ntext=Hi\n");
    ASSERT_EQ(withButton->GetButtons().size(), 1u);
    EXPECT_EQ(withButton->GetButtons()[0]->GetY(), 122);
}

TEST_F(CastMemberDialogResizableTest, AButtonRowThatDoesNotFitWidensTheDialogInWholeTrims)
{
    struct Case {
        std::vector<std::string> buttons;
        int width;
        std::vector<int> xs;
    };
    // Buttons are placed from the right edge inwards, each taking its width plus the spacing of
    // 10. In 288 the first stands at 288 - 42 - 80 - 10 = 156 and the next 90 further left at 66.
    // The wide one needs 84 + 310 = 394, rounded up to 396, and stands at 44.
    const Case cases[] = {
        {{_button80}, 288, {156}},
        {{_button80, _button80}, 288, {156, 66}},
        // 84 of margins and 3 x 90 of buttons need 354: widened to 360 instead of a button at -24
        {{_button80, _button80, _button80}, 360, {228, 138, 48}},
        {{_button300}, 396, {44}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons.size());
        auto* dialog =
            Built<MeasuredDialog>("[layout]\nmargin=30\nbuttonspacebetween=10\n" + Buttons(c.buttons) + "[message]\n");
        EXPECT_EQ(dialog->GetW(), c.width);
        EXPECT_EQ(dialog->GetW() % 12, 0);
        ASSERT_EQ(dialog->GetButtons().size(), c.xs.size());
        for (size_t i = 0; i < c.xs.size(); ++i) {
            DialogItem* button = dialog->GetButtons()[i];
            EXPECT_EQ(button->GetX(), c.xs[i]);
            EXPECT_EQ(button->GetY(), 122);
            // Trim and margin together keep 42 free on either side, whatever the number of
            // buttons.
            EXPECT_GE(button->GetX(), 12 + 30);
            EXPECT_LE(button->GetX() + button->GetFrameWidth(), dialog->GetW() - 12 - 30);
        }
        // every button closes as OK; the one marked answers Esc
        EXPECT_EQ(dialog->GetEnterItem(), dialog->GetButtons().back());
        EXPECT_EQ(dialog->GetEscItem(), dialog->GetButtons().back());
        EXPECT_EQ(dialog->GetButtons().front()->GetExit(), ExitOk);
        EXPECT_EQ(dialog->GetButtons().front()->GetName(), "CastMemberDialogResizable Button");
        // Clears the cast after each case, so the next dialog with the same number starts alone.
        _cast->DestroyCastMembers();
    }
}

TEST_F(CastMemberDialogResizableTest, AColumnStandsCentredAndWidensTheDialogWhenWider)
{
    auto* dialog = Built<MeasuredDialog>("[layout]\nmargin=30\norientation=1\n" +
                                         Buttons({_button80, _button80, _button80}) + "[message]\n");
    EXPECT_EQ(dialog->GetW(), 288);
    // the block is minsize height 20 + 3 x 30 + 2 x 10 = 130 under buttonY 122, then the margin
    EXPECT_EQ(dialog->GetH(), 288);
    ASSERT_EQ(dialog->GetButtons().size(), 3u);
    int y = 122;
    for (DialogItem* button : dialog->GetButtons()) {
        // Centred across the dialog: (288 - 80) / 2 = 104. The step of 40 down is the height of 30
        // plus the spacing of 10.
        EXPECT_EQ(button->GetX(), 104);
        EXPECT_EQ(button->GetY(), y);
        y += 40;
    }

    auto* wide = Built<MeasuredDialog>("[layout]\nmargin=30\norientation=1\n" + Buttons({_button300}) + "[message]\n");
    // 300 + 84 is 384, already a whole number of trims, so nothing is added. A row with the same
    // button came to 396 because it also counts the spacing.
    EXPECT_EQ(wide->GetW(), 384);
    EXPECT_EQ(wide->GetButtons()[0]->GetX(), 42);

    auto* shifted = Built<MeasuredDialog>("[layout]\nmargin=30\norientation=1\nxoffset=-30\n" +
                                          Buttons({_button300}) + "[message]\n");
    // An offset of -30 would take the button from 42 to 12, into the margin. The dialog has to
    // make room so that the button stays between both margins.
    EXPECT_GE(shifted->GetButtons()[0]->GetX(), 42);
    EXPECT_LE(shifted->GetButtons()[0]->GetX() + 300, shifted->GetW() - 42);

    // without buttons the column block is minsize height less one spacing: 122 + 10 + 30 = 162
    auto* empty = Built<MeasuredDialog>("[layout]\nmargin=30\norientation=1\n[message]\n");
    // 162 rounds up to 14 trims of 12, which is 168.
    EXPECT_EQ(empty->GetH(), 168);
    EXPECT_TRUE(empty->GetButtons().empty());
}

TEST_F(CastMemberDialogResizableTest, AHeaderBandMakesTheCanvasTallerYellowAndKeyedOut)
{
    UnitSkins skins(12, 12, 20);
    // A font that opens is needed here, since without one there would be no text line whose place
    // could be tested.
    auto* dialog = Built<MeasuredDialog>("[layout]\nmargin=30\n" + WrapFont() + Buttons({_button80}) +
                                         "[message]\ntext=Band\n");
    EXPECT_EQ(dialog->GetW(), 288);
    Image* body = dialog->GetBodyImage();
    ASSERT_NE(body, nullptr);
    // bottom = 122 + 30 + 20 of header, + 30 = 202, in whole trims 204; the canvas adds the band
    EXPECT_EQ(body->GetH(), 204 + 20);
    EXPECT_EQ(dialog->GetH(), 224);
    SDL_Surface* surface = body->GetCanvas()->GetSurface();
    // No tolerance, because the band is keyed out by its exact colour. Row 5 lies inside the band
    // of 20 rows and row 25 just below it, where the skin has painted.
    EXPECT_TRUE(ColorsNear(PixelAt(surface, 5, 5), Color(255, 255, 0, 255), 0));
    EXPECT_TRUE(ColorsNear(PixelAt(surface, 5, 25), Color(200, 200, 200, 255), 2));
    EXPECT_TRUE(dialog->HasTransparentBackground());
    ASSERT_FALSE(dialog->GetTextLines().empty());
    // Text and buttons keep their usual places of 42 and 122, moved down by the height of the
    // band.
    EXPECT_EQ(dialog->GetTextLines()[0]->GetY(), 42 + 20);
    EXPECT_EQ(dialog->GetButtons()[0]->GetY(), 122 + 20);
}

TEST_F(CastMemberDialogResizableTest, ASkinWithoutTrimsLeavesTheSizeUnrounded)
{
    // Rounding to whole units of 0 would mean dividing by zero, so with this skin the sums have to
    // come out as they are.
    UnitSkins skins(0, 0, 0);
    auto* dialog = Built<MeasuredDialog>("[layout]\nmargin=30\n" + Buttons({_button80}) + "[message]\n");
    // width 30 + 30 + 200, height: buttonY 0 + 90 + 20, + 30 of button, + 30 of margin
    EXPECT_EQ(dialog->GetW(), 260);
    EXPECT_EQ(dialog->GetH(), 170);
    ASSERT_EQ(dialog->GetButtons().size(), 1u);
    EXPECT_EQ(dialog->GetButtons()[0]->GetX(), 260 - 30 - 80 - 10);
    ASSERT_NE(dialog->GetBodyImage(), nullptr);
    EXPECT_EQ(dialog->GetBodyImage()->GetW(), 260);
}

TEST_F(CastMemberDialogResizableTest, TextWrapsAtTheFirstWordEndPastTheShortestFullLine)
{
    Font font(_font16, 16, 0);
    // The line width is exactly that of two words. The second word end only reaches it, so the
    // line runs on, and the third word end is the first one past it. That is why each line holds
    // three words.
    const int twoWords = font.TextDim("abcd abcd").w;
    ASSERT_GT(font.TextDim("abcd abcd abcd").w, twoWords);
    const std::string six = "abcd abcd abcd abcd abcd abcd";
    struct Case {
        int maxLines;
        std::vector<std::string> lines;
        int warnings;
    };
    const Case cases[] = {
        {12, {"abcd abcd abcd", "abcd abcd abcd"}, 0},
        // the last run passes the width too: the break at the end of the text is counted
        {2, {"abcd abcd abcd", "abcd abcd abcd"}, 1},
        {1, {"abcd abcd abcd"}, 1},
    };
    // Has to come before the dialogs are built, as the warnings are written during layout.
    RaiseLogLevels();
    int warnings = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxLines);
        auto* dialog = Built("[layout]\nmargin=30\nshortestfullline=" + std::to_string(twoWords) +
                             "\nmaxlines=" + std::to_string(c.maxLines) + "\n" + WrapFont() + "[message]\ntext=" +
                             six + "\n");
        EXPECT_EQ(LineTexts(dialog), c.lines);
        // The log is not emptied between the cases, so the expected number adds up: 0, then 1,
        // then 2.
        warnings += c.warnings;
        EXPECT_EQ(Count(WrapWarning), warnings);
        Dimension block = font.TextDim(dialog->GetText());
        // Rounds up to whole trims in integers. For a block 200 wide, 84 + 200 - 1 = 283, divided
        // by 12 gives 23, plus 1 is 24 trims or 288. Subtracting 1 first keeps an exact multiple
        // from gaining a trim.
        EXPECT_EQ(dialog->GetW(), 12 * ((12 + 30 + 12 + 30 + block.w - 1) / 12 + 1));
        ASSERT_FALSE(dialog->GetTextLines().empty());
        EXPECT_EQ(dialog->GetTextLines()[0]->GetX(), 42);
        EXPECT_EQ(dialog->GetTextLines()[0]->GetY(), 42);
        _cast->DestroyCastMembers();
    }
}

TEST_F(CastMemberDialogResizableTest, AtSignsBreakLinesWithoutCountingAgainstMaxLines)
{
    RaiseLogLevels();
    auto* dialog = Built("[layout]\nmaxlines=1\n" + WrapFont() + "[message]\ntext=Short@text\n");
    // Both lines stay although maxlines is 1, and no warning is written for the break.
    EXPECT_EQ(LineTexts(dialog), (std::vector<std::string>{"Short", "text"}));
    EXPECT_EQ(Count(WrapWarning), 0);
    Font font(_font16, 16, 0);
    EXPECT_EQ(dialog->GetTextLines()[1]->GetY(), 42 + font.TextDim("Short").h);
}

TEST_F(CastMemberDialogResizableTest, AWordLongerThanALineStaysWholeAndTheDialogHoldsIt)
{
    const std::string word = "Pneumonoultramicroscopic";
    // A line width of 10 is less than the long word needs, so the first break can only come at its
    // end, and the short word gets a line of its own.
    auto* dialog = Built("[layout]\nshortestfullline=10\n" + WrapFont() + "[message]\ntext=" + word + " end\n");
    EXPECT_EQ(LineTexts(dialog), (std::vector<std::string>{word, "end"}));
    Font font(_font16, 16, 0);
    // What is left between the two edges of 42 has to hold the whole word.
    EXPECT_GE(dialog->GetW() - 2 * 42, font.TextDim(word).w);

    // text without white space is never broken, however narrow the line
    auto* solid = Built("[layout]\nshortestfullline=0\nmaxlines=1\n" + WrapFont() + "[message]\ntext=" + word + "\n");
    EXPECT_EQ(LineTexts(solid), (std::vector<std::string>{word}));

    // a text wider than the screen gives a dialog of the screen's width in whole trims
    auto* huge = Built("[layout]\n" + WrapFont() + "[message]\ntext=" + std::string(300, 'W') + "\n");
    // 66 trims of 12 make 792. One more would be 804 and pass the 800 of the screen.
    EXPECT_EQ(huge->GetW(), 792);
    EXPECT_TRUE(DebugLogContains("does not fit the screen"));
}

TEST_F(CastMemberDialogResizableTest, OddTextsAndFontsNeverStopTheDialog)
{
    RaiseLogLevels();
    struct Case {
        const char* layout;
        const char* text;
        size_t lines;
    };
    // An empty or blank text still gives one line, and three @ signs give the four lines around
    // them, empty as they are. With maxlines 0 one line is kept and the other words are dropped. A
    // negative line width makes every word end a break, so four words give four lines.
    const Case cases[] = {
        {"", "", 1},
        {"", "   \t  ", 1},
        {"", "@@@", 4},
        {"maxlines=0\nshortestfullline=10\n", "one two three four five six seven", 1},
        {"maxlines=-4\n", "one@two@three", 2},
        {"shortestfullline=-10\n", "a b c d", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + "|" + c.text);
        auto* dialog = Built(std::string("[layout]\n") + c.layout + WrapFont() + "[message]\ntext=" + c.text + "\n");
        EXPECT_EQ(dialog->GetTextLines().size(), c.lines);
        EXPECT_GT(dialog->GetW(), 0);
        // Building is not enough: empty lines must also get through being shown and painted.
        dialog->Show(0, 0, -1, -1, false, 0);
        Frames(3);
        EXPECT_TRUE(dialog->IsShown());
        _cast->DestroyCastMembers();
    }
    // a font that does not open measures nothing: the dialog goes without its text
    auto* fontless = Built("[layout]\nfont=fonts/none.ttf\nfontsize=16\n" + Buttons({_button80}) +
                           "[message]\ntext=Hello there\n");
    EXPECT_TRUE(fontless->GetTextLines().empty());
    EXPECT_EQ(fontless->GetButtons().size(), 1u);
    EXPECT_TRUE(DebugLogContains("font fonts/none.ttf did not open"));
}

TEST_F(CastMemberDialogResizableTest, ALayoutWithErrorsOpensWithWhatItHas)
{
    RaiseLogLevels();
    // Every section carries something unusable: numbers that are no numbers or too low, images
    // that are missing, and a section asked for by a name the file does not have.
    auto* dialog = Built("[layout]\nmargin=abc\nbuttonspacebetween=-7\norientation=x\n" + WrapFont() +
                             "button1img=images/missing.gif\nbutton1id=3\nbutton2img=" + _button80 +
                             "\nbutton2id=4\n[unknownsection]\nimg=nothing.gif\n[openanim]\nimg=images/missing.gif\n"
                             "frames=0\n",
                         "nosuchsection");
    // the section's own name is its text; the margin and spacing keep their defaults or lowest values
    EXPECT_EQ(dialog->GetText(), "nosuchsection");
    EXPECT_EQ(_reader->GetMargin(), 30);
    EXPECT_EQ(_reader->GetButtonSpaceBetween(), 0);
    // The button whose image is missing is left out and the next one moves up, so index 0 holds id
    // 4.
    ASSERT_EQ(dialog->GetButtons().size(), 1u);
    EXPECT_EQ(dialog->GetButtons()[0]->GetID(), 4);
    EXPECT_TRUE(DebugLogContains("button1img images/missing.gif did not load"));
    EXPECT_TRUE(DebugLogContains("margin=abc is not a number"));
    // No button is marked for Esc. The dialog says so once and gives Esc to its last button.
    EXPECT_EQ(Count(EscWarning), 1);
    EXPECT_EQ(dialog->GetEscItem(), dialog->GetButtons()[0]);
    dialog->Show(0, 0, -1, -1, false, 0);
    Frames(30);
    EXPECT_TRUE(dialog->IsShown());

    // a reader of another kind gives nothing to build from
    ConfigFile plain("layout.cfg");
    auto* stray = new CastMemberDialogResizable(&plain, _cast, 10, _look.get(), nullptr);
    stray->Init("message");
    stray->InitBackground();
    stray->InitOpenAnim();
    EXPECT_TRUE(stray->GetButtons().empty());
    EXPECT_TRUE(DebugLogContains("is not a resizable dialog layout"));
}

// Every button lies inside the dialog, the dialog inside the screen, and Esc closes it (after its
// fade-out, which may take five seconds). The closed dialog is deleted here.
void ExpectUsable(CastMemberDialogResizable* dialog, RecordingListener& listener, Cast* cast,
                  const std::function<void()>& frames)
{
    EXPECT_LE(dialog->GetW(), 800);
    EXPECT_LE(dialog->GetH(), 600);
    // A failed ASSERT returns from here with the dialog still in the cast. The callers empty the
    // cast afterwards, which then deletes it.
    ASSERT_FALSE(dialog->GetButtons().empty());
    ExpectButtonsInside(dialog);
    listener.log.clear();
    dialog->Show(0, 0, -1, -1, false, 0);
    ASSERT_TRUE(dialog->IsShown());
    // The frames come in as a call because the stage stepping belongs to the fixture, which this
    // free function cannot reach. The first run lets the dialog open, the second lets it fade out
    // after Esc.
    frames();
    cast->GetAnimationManager()->KeyDown(SDLK_ESCAPE, KMOD_NONE, 27);
    frames();
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(cast->GetDialog(), nullptr);
    // closed, it left the cast, which no longer deletes it
    if (!cast->Contains(dialog)) {
        // Only a dialog that has left the cast is deleted here. One that failed to close is still
        // held by the cast, and deleting it as well would free it twice.
        delete dialog;
    }
}

// Numbers far out of their range are bounded with a warning naming the key and the value used.
TEST_F(CastMemberDialogResizableTest, HostileNumbersAreBoundedAndTheDialogStaysUsable)
{
    struct Case {
        const char* section;
        const char* line;
    };
    // Many of the values are the limits of a 32-bit int. Adding a margin or a width to them would
    // overflow, so they have to be bounded before any layout sum uses them.
    const Case cases[] = {
        {"layout", "margin=2147483647"},
        {"layout", "margin=-2147483648"},
        {"layout", "buttonspacebetween=2147483647"},
        {"layout", "xoffset=2147483647"},
        {"layout", "xoffset=-2147483648"},
        {"layout", "maxlines=-1"},
        {"layout", "shortestfullline=99999999"},
        {"layout", "justify=2147483647"},
        {"background", "minsize=2147483647,2147483647"},
        {"background", "minsize=-2147483648,-1"},
        {"background", "shadow=-2147483648,2147483647"},
        {"background", "fadetime=2147483647"},
        {"openanim", "pos=2147483647,2147483647"},
        {"openanim", "pos=-2147483648,-2147483648"},
        {"openanim", "frames=2147483647"},
    };
    std::string anim = WriteStrip("hostileanim", 20, 20, {Red, Green});
    for (const char* orientation : {"orientation=1", "orientation=2"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(orientation) + " " + c.line);
            std::map<std::string, std::string> sections{
                {"layout", std::string(orientation) + "\n" + WrapFont() + Buttons({_button80, _button80})},
                {"background", ""},
                {"openanim", "img=" + anim + "\nframes=2\nspeed=50\nloops=1\n"},
            };
            // The line is put after the usable settings of its section. For frames the section
            // then holds the key twice, and the expected warning shows that the later one is read.
            sections[c.section] += std::string(c.line) + "\n";
            std::string text;
            for (const auto& [name, body] : sections) {
                text += "[" + name + "]\n" + body;
            }
            auto* dialog = Built(text + "[message]\ntext=Hello there, this is a message\n");
            // The expected text has the form WARNING: layout.cfg [layout] margin=2147483647 is out
            // of, so a warning about another key does not satisfy it.
            EXPECT_TRUE(DebugLogContains("WARNING: layout.cfg [" + std::string(c.section) + "] " + c.line +
                                         " is out of"));
            // 300 frames on each side of the key press leave time for the longest fade.
            ExpectUsable(dialog, _listener, _cast, [&] { Frames(300); });
            _cast->DestroyCastMembers();
        }
    }
}

// A dialog cut to the screen keeps its buttons inside it, and its text gives way to them.
TEST_F(CastMemberDialogResizableTest, ADialogCutToTheScreenKeepsItsButtonsInside)
{
    std::string words;
    // With a line width of 0 each word becomes a line of its own, and 3000 lines are far taller
    // than the 600 of the screen.
    for (int i = 0; i < 3000; ++i) {
        words += i == 0 ? "word" : " word";
    }
    const struct {
        const char* layout;
        std::string text;
    } cases[] = {
        {"orientation=1\nxoffset=100000\n", "Hello"},
        {"orientation=1\nxoffset=-100000\n", "Hello"},
        {"maxlines=2147483647\nshortestfullline=0\n", words},
        {"orientation=1\nmaxlines=2147483647\nshortestfullline=0\n", words},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        auto* dialog = Built(std::string("[layout]\n") + c.layout + WrapFont() + Buttons({_button80, _button80}) +
                             "[message]\ntext=" + c.text + "\n");
        EXPECT_TRUE(DebugLogContains("does not fit the screen"));
        // Starts at the lower edge of the dialog and ends as the upper edge of the highest button,
        // which works for a row and for a column.
        int top = dialog->GetH();
        for (DialogItem* button : dialog->GetButtons()) {
            top = std::min(top, button->GetY());
        }
        // The text stands above the buttons.
        for (DialogItem* line : dialog->GetTextLines()) {
            // The lower edge of each line counts, not its start. If the text has given way
            // altogether there are no lines to test, which is accepted.
            EXPECT_LE(line->GetY() + line->GetTextSize().h, top);
        }
        ExpectUsable(dialog, _listener, _cast, [&] { Frames(300); });
        _cast->DestroyCastMembers();
    }
}

TEST_F(CastMemberDialogResizableTest, SetInactiveChangesTheFirstButtonOfThatIdOnly)
{
    // The ids are 11, 12 and 13, so 12 is the middle button, with a neighbour on each side to show
    // that nothing else changes.
    auto* dialog = Built("[layout]\n" + Buttons({_button80, _button80, _button80}) + "[message]\n");
    std::vector<DialogItem*> buttons = dialog->GetButtons();
    ASSERT_EQ(buttons.size(), 3u);
    dialog->SetInactive(12, true);
    EXPECT_FALSE(buttons[0]->IsInactive());
    EXPECT_TRUE(buttons[1]->IsInactive());
    EXPECT_FALSE(buttons[2]->IsInactive());
    // An id that no button has must change nothing. The middle button is left out of the loop
    // because it is still inactive from the call above.
    dialog->SetInactive(99, true);
    for (DialogItem* button : {buttons[0], buttons[2]}) {
        EXPECT_FALSE(button->IsInactive());
    }
    dialog->SetInactive(12, false);
    EXPECT_FALSE(buttons[1]->IsInactive());
}

TEST_F(CastMemberDialogResizableTest, ADisabledButtonShowsItsInactiveFrameAndIgnoresClicks)
{
    // Written out by hand because Buttons() has no way to add an enabled line.
    auto* dialog = Built("[layout]\nbutton1img=" + _button80 + "\nbutton1id=5\nbutton1enabled=0\nbutton2img=" +
                         _button80 + "\nbutton2id=6\nbutton2esc=1\n[message]\n");
    dialog->Show(0, 0, 100, 100, false, 0);
    Frames(20);
    DialogItem* disabled = dialog->GetButtons()[0];
    ASSERT_TRUE(disabled->IsInactive());
    // Frames count from 0, so 3 is the last of the four frames of the strip.
    EXPECT_EQ(disabled->GetPaintedFrame(), 3);
    Click(ScreenX(dialog, disabled) + 10, ScreenY(dialog, disabled) + 10);
    Frames(5);
    // Shows that the press was dropped. The same click on the enabled button below is reported, so
    // the silence is not due to clicks being ignored in general.
    EXPECT_TRUE(_listener.log.empty());
    EXPECT_TRUE(dialog->IsShown());
    DialogItem* enabled = dialog->GetButtons()[1];
    Click(ScreenX(dialog, enabled) + 10, ScreenY(dialog, enabled) + 10);
    Frames(5);
    // Searches instead of comparing the whole log, because closing writes other entries around
    // this one.
    EXPECT_NE(std::find(_listener.log.begin(), _listener.log.end(), "clicked 6 1"), _listener.log.end());
    // closed, it left the cast, which no longer deletes it
    ASSERT_FALSE(_cast->Contains(dialog));
    delete dialog;
}

TEST_F(CastMemberDialogResizableTest, ATiledBackgroundBuildsTheNotextSectionWithTheRegisteredSkin)
{
    UnitSkins skins(16, 16, 0);
    // The tile name only has to be present. The registered factory returns its own skin whatever
    // the layout names, so the sizes come out in units of 16.
    Reader("[layout]\n" + Buttons({_button80}) + "[background]\ntileimage=tiles.gif\nshadow=3,4\nfadetime=150\n");
    auto* dialog = new CastMemberDialogResizable(_reader, _cast, 9, _look.get(), &_listener);
    // Init is not called here. With a tile image set, InitBackground does the layout itself, and
    // the section name also serves as the text.
    dialog->InitBackground();
    EXPECT_EQ(dialog->GetSection(), "notext");
    EXPECT_EQ(dialog->GetText(), "notext");
    ASSERT_NE(dialog->GetBodyImage(), nullptr);
    EXPECT_EQ(dialog->GetW() % 16, 0);
    EXPECT_EQ(dialog->GetH() % 16, 0);
    // One fadetime sets both directions.
    EXPECT_EQ(dialog->GetFadeInTime(), 150);
    EXPECT_EQ(dialog->GetFadeOutTime(), 150);

    // without a tile image InitBackground only applies the settings
    Reader("[layout]\n[background]\ntileimage=0\nfadetime=90\n");
    auto* plain = new CastMemberDialogResizable(_reader, _cast, 9, _look.get(), &_listener);
    plain->InitBackground();
    // No body image and no section name show that no layout was done, while the fade time still
    // arrived.
    EXPECT_EQ(plain->GetBodyImage(), nullptr);
    EXPECT_TRUE(plain->GetSection().empty());
    EXPECT_EQ(plain->GetFadeInTime(), 90);
}

TEST_F(CastMemberDialogResizableTest, TheOpenAnimationStepsOnlyForTheDialogThatHoldsIt)
{
    const std::string strip = WriteStrip("anim", 20, 20, {Red, Green, Blue});
    const std::string layout = "[layout]\n[openanim]\nimg=" + strip + "\nframes=3\nspeed=100\nloops=1\nsound=none\n"
                               "pos=10,10\n";
    Reader(layout);
    auto* first = new CastMemberDialogResizable(_reader, _cast, 9, _look.get(), &_listener);
    // The picture is a local, so the cast is emptied at the end of this test and not left to
    // TearDown, which runs after the picture is gone.
    Image back(WriteStrip("back", 200, 100, {Blue}), nullptr);
    first->InitBackground(&back, false);
    first->InitOpenAnim();
    first->Show(0, 0, 100, 100, false, 0);
    // The animation belongs to the reader and is shared by all dialogs built from it, while its
    // item belongs to the dialog that added it.
    DialogItem* item = _reader->GetOpenAnim().GetItem();
    ASSERT_NE(item, nullptr);
    std::vector<int> frames;
    for (int n = 0; n < 30; ++n) {
        Frame(50);
        // Keeps a frame number only when it changes, so the list does not depend on how many steps
        // of 50 a frame lasts. One loop gives 0, 1, 2 and then rests at 0 for the remaining steps.
        if (frames.empty() || frames.back() != item->GetFrame()) {
            frames.push_back(item->GetFrame());
        }
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 0}));

    // a later dialog of the same reader that never added the animation leaves it alone, also
    // once the dialog that held its item is gone
    _cast->DestroyCastMembers();
    auto* second = new CastMemberDialogResizable(_reader, _cast, 9, _look.get(), &_listener);
    second->InitBackground(&back, false);
    second->Show(0, 0, 100, 100, false, 0);
    // Called directly to drive one more path that could reach the animation in a dialog that never
    // added it.
    second->MouseDownOutsideOfDialog();
    Frames(30, 50);
    EXPECT_TRUE(second->IsShown());
    _cast->DestroyCastMembers();
}

} // namespace
