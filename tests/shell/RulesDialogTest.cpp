/*
 * Checks the rules book: how a layout file becomes pages, texts, pictures and buttons, how the
 * pages turn, and how the book closes. Most tests put a layout together as text with RulesFile and
 * PageSection, write it with OpenText and let Open build the layout, look and dialog from it; the
 * others read the shipped file. Pages are turned by real clicks, and complaints about a bad file
 * are found by counting debug log lines before and after. The last test goes through the master
 * script instead of building the dialog itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/runtime/ConfigFile.h"
#include "framework/shell/ConfigFileRulesDialog.h"
#include "framework/shell/RulesDialog.h"
#include "framework/shell/ShellDialogId.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMember.h"
#include "framework/media/Image.h"
#include "tests/shell/PlayerDialogTestSupport.h"
#include "tests/support/SurfaceCompare.h"

namespace fs = std::filesystem;
using namespace player_support;
using testing_support::DebugLogContains;
using testing_support::WriteFile;
using Log = std::vector<std::string>;

namespace {

constexpr SDLKey KeyEsc = static_cast<SDLKey>(27);

// A strip of frames side by side, each of its own colour.
void WriteStrip(const std::string& file, int frames, int frameW, int h)
{
    SDL_Surface* s = testing_support::NewSurface32(frames * frameW, h);
    for (int i = 0; i < frames; ++i) {
        // The red value sets the frames apart: 20, 60, 100 and so on. It fits a byte for up to six
        // frames (220); a seventh would wrap from 260 to 4.
        SDL_Rect r{static_cast<Sint16>(i * frameW), 0, static_cast<Uint16>(frameW), static_cast<Uint16>(h)};
        SDL_FillRect(s, &r, SDL_MapRGB(s->format, static_cast<Uint8>(40 * i + 20), 120, 200));
    }
    SDL_SaveBMP(s, file.c_str());
    SDL_FreeSurface(s);
}

// A rules layout on the shipped art; the caller gives the page count, the picture line and the
// page sections.
std::string RulesFile(const std::string& pagesLine, const std::string& picturesLine, const std::string& pageSections)
{
    // Both lines land in the background section and must bring their own line end. An empty string
    // leaves the key out altogether, which is how the tests make a missing key.
    return "[background]\r\n" + pagesLine + picturesLine +
           "rulesimgspos=20,70\r\ntextshadowdepth=1\r\nimg=images/drules.gif\r\nfadetime=0\r\n"
           "[donebutton]\r\nimg=images/bdone.gif\r\npos=235,384\r\n"
           "[nextbutton]\r\nimg=images/dnext.gif\r\npos=440,384\r\n"
           "[prevbutton]\r\nimg=images/dprev.gif\r\npos=40,384\r\n"
           "[title]\r\nfont=fonts/bnkgothm.ttf\r\nfontsize=20\r\ncol=255,240,176\r\npos=20,18\r\nwidth=560\r\n"
           "justify=2\r\n"
           "[text]\r\nfont=fonts/arial.ttf\r\nfontsize=16\r\ncol=255,255,255\r\npos=270,82\r\ndim=300,220\r\n"
           "justify=1\r\n" +
           pageSections;
}

// How many lines of the debug log hold the text: a table of cases checks what each case added.
int LogLinesWith(const std::string& text)
{
    int count = 0;
    for (const std::string& line : testing_support::DebugLogLines()) {
        // A line counts once, however often it holds the text.
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

// An empty title or rule writes no key at all, so the layout meets a missing key and not an empty
// value.
std::string PageSection(int n, const std::string& title, const std::string& rule)
{
    std::string text = "[page" + std::to_string(n) + "]\r\n";
    if (!title.empty()) {
        text += "title=" + title + "\r\n";
    }
    if (!rule.empty()) {
        text += "rule=" + rule + "\r\n";
    }
    return text;
}

// Numbers the sections from 1 without gaps; a count of 0 gives an empty string.
std::string Pages(int count)
{
    std::string text;
    for (int n = 1; n <= count; ++n) {
        text += PageSection(n, "Title " + std::to_string(n), "Rule " + std::to_string(n));
    }
    return text;
}

// Owns the dialog together with the layout and look it points to. A test may open several books in
// turn, and each Open replaces the one before.
class RulesDialogTest : public PlayerDialogTest {
protected:
    void SetUp() override
    {
        // The base class makes the cfg and images directories that the copies below go into.
        PlayerDialogTest::SetUp();
        const fs::path data(ORVANDEL_DATA_DIR);
        fs::copy_file(data / "cfg" / "drules.cfg", "cfg/drules.cfg", fs::copy_options::overwrite_existing);
        for (const char* image : {"drules.gif", "drulespics.gif", "bdone.gif", "dnext.gif", "dprev.gif"}) {
            fs::copy_file(data / "images" / image, fs::path("images") / image, fs::copy_options::overwrite_existing);
        }
    }
    void TearDown() override
    {
        // The dialog holds a plain pointer to the layout, so it has to go first; the layout is
        // released last of all.
        delete _dialog;
        _dialog = nullptr;
        PlayerDialogTest::TearDown();
        _layout.reset();
    }

    RulesDialog* Open(const std::string& file)
    {
        // Same order as in TearDown: the old dialog must be gone before the assignment below
        // destroys the layout it reads.
        delete _dialog;
        _layout = std::make_unique<ConfigFileRulesDialog>(file, nullptr, false);
        // The look stays the same object from one Open to the next, so it must be given the new
        // layout's background and shadow depth each time; otherwise it would keep those of the
        // layout just replaced.
        _look.InitImages(_layout->GetBackground().GetImage(), nullptr, nullptr, nullptr, nullptr, nullptr);
        _look.InitOtherAttributes(0, _layout->_textShadowDepth);
        _dialog = new RulesDialog(_layout.get(), _cast, DialogIdRules, &_look, &_listener);
        _dialog->Show(0, 0, -1, -1, false, 0);
        // The cast takes clicks on a dialog a moment after it opened.
        Frames(20);
        return _dialog;
    }
    RulesDialog* OpenText(const std::string& text)
    {
        WriteFile("cfg/rules.cfg", text);
        return Open("cfg/rules.cfg");
    }
    int CurrentPage() const { return _dialog->GetPage(); }
    // A book of one page or none has no page buttons. Click then gets a null item and records a
    // failure instead of turning.
    void Next() { Click(_dialog, _dialog->GetNextButton()); }
    void Previous() { Click(_dialog, _dialog->GetPreviousButton()); }
    // The marker tells a missing item from one that shows "0" for a missing key.
    std::string Title() const { return _dialog->GetTitleItem() ? _dialog->GetTitleItem()->GetText() : "<none>"; }
    std::string Rule() const { return _dialog->GetRuleItem() ? _dialog->GetRuleItem()->GetText() : "<none>"; }
    int PictureFrame() const { return _dialog->GetPictureItem() ? _dialog->GetPictureItem()->GetFrame() : -1; }
    // Turns forward to the end and back, checking each page against what the layout holds.
    void TurnThroughEveryPage()
    {
        // The book must be open on page 1. With no pages the loops do nothing.
        const int pages = _dialog->GetPages();
        for (int pass = 0; pass < 2; ++pass) {
            for (int step = 1; step <= pages; ++step) {
                // With three pages the first pass expects 1, 2, 3 and the second 3, 2, 1. The last
                // step of a pass does not turn, so the second pass starts where the first one
                // ended and the book finishes on page 1.
                const int page = pass == 0 ? step : pages + 1 - step;
                SCOPED_TRACE("page " + std::to_string(page));
                ASSERT_EQ(CurrentPage(), page);
                EXPECT_EQ(Title(), _layout->GetTitle(page));
                EXPECT_EQ(Rule(), _layout->GetRule(page));
                if (DialogItem* picture = _dialog->GetPictureItem()) {
                    // A strip with fewer frames than pages repeats its last frame: with 3 frames,
                    // page 4 shows frame 2, counted from 0.
                    EXPECT_EQ(PictureFrame(), std::min(page, picture->GetFrameCount()) - 1);
                }
                // The page buttons exist only from two pages on, so they may be asked only then.
                if (pages > 1) {
                    EXPECT_EQ(_dialog->GetNextButton()->IsInactive(), page == pages);
                    EXPECT_EQ(_dialog->GetPreviousButton()->IsInactive(), page == 1);
                }
                if (step < pages) {
                    pass == 0 ? Next() : Previous();
                }
            }
        }
    }

    DialogAttributes _look{nullptr, nullptr, nullptr};
    std::unique_ptr<ConfigFileRulesDialog> _layout;
    RulesDialog* _dialog = nullptr;
};

TEST_F(RulesDialogTest, TheShippedBookTurnsThroughEveryPageAndStopsAtBothEnds)
{
    {
        // The page pictures wait until a dialog opens the book.
        ConfigFileRulesDialog unopened("cfg/drules.cfg", nullptr, false);
        EXPECT_EQ(unopened._picturesImage, nullptr);
    }
    Open("cfg/drules.cfg");
    ConfigFile file("cfg/drules.cfg");
    // The expected count is read from the shipped file itself, so the test holds when pages are
    // added to it.
    const int pages = static_cast<int>(file.Value("background", "pages", 0.0));
    ASSERT_EQ(_dialog->GetPages(), pages);
    ASSERT_GT(pages, 2);
    ASSERT_NE(_dialog->GetPictureItem(), nullptr);
    EXPECT_EQ(_dialog->GetPictureItem()->GetFrameCount(), pages);
    // The strip can be measured here because opening the dialog has loaded it; until then the
    // pointer is null, as checked above.
    EXPECT_EQ(_dialog->GetPictureItem()->GetFrameWidth(), _layout->_picturesImage->GetW() / pages);
    // The first display is page 1's own.
    EXPECT_EQ(Title(), file.Value("page1", "title", "").Text());
    EXPECT_EQ(Rule(), file.Value("page1", "rule", "").Text());
    EXPECT_EQ(PictureFrame(), 0);
    EXPECT_EQ(_cast->GetDialog(), _dialog);

    // An inactive button does not turn the page.
    Previous();
    EXPECT_EQ(CurrentPage(), 1);
    // One turn fewer than there are pages leads from page 1 to the last.
    for (int page = 1; page < pages; ++page) {
        Next();
    }
    ASSERT_EQ(CurrentPage(), pages);
    EXPECT_EQ(Title(), file.Value("page" + std::to_string(pages), "title", "").Text());
    // The next button is inactive on the last page, so this click must change nothing.
    Next();
    EXPECT_EQ(CurrentPage(), pages);
    for (int page = pages; page > 1; --page) {
        Previous();
    }
    ASSERT_EQ(CurrentPage(), 1);
    TurnThroughEveryPage();
    // The listener hears the page buttons too, but nothing closes.
    for (const std::string& heard : _listener.log) {
        // Ids 3 and 4 are the two page buttons. A "detached" in the log would mean that a click
        // had closed the book.
        EXPECT_TRUE(heard == "clicked 3 1" || heard == "clicked 4 1") << heard;
    }
    EXPECT_EQ(_cast->GetDialog(), _dialog);
}

// However many pages the file claims, the book holds the pages it can show: never more than its
// last page section, never fewer than none. With one page or none only done is there.
TEST_F(RulesDialogTest, ThePageCountIsWhatTheFileCanShow)
{
    struct Case {
        const char* name;
        std::string pagesLine;
        std::string sections;
        int pages;
        const char* logged;  // nullptr: nothing to complain about
    };
    // The cases store these very pointers, and the checks below compare addresses, not text. A
    // case that spelled the message out as its own literal might not match.
    const char* const Cut = "pages are shown";
    const char* const NotANumber = "is not a number";
    // The count is the smaller of what the file claims and its highest page section, capped at
    // MaxPages: 7 claimed with 3 sections gives 3. A missing or unreadable number gives 0 even
    // when sections exist. Names such as page02, page3x and pages do not count as page sections,
    // which leaves 1 in the last case.
    const std::vector<Case> cases = {
        {"one of three", "pages=1\r\n", Pages(3), 1, nullptr},
        {"all three", "pages=3\r\n", Pages(3), 3, nullptr},
        {"missing", "", Pages(3), 0, nullptr},
        {"zero", "pages=0\r\n", Pages(3), 0, nullptr},
        {"negative", "pages=-4\r\n", Pages(3), 0, Cut},
        {"more than the sections", "pages=7\r\n", Pages(3), 3, Cut},
        {"huge", "pages=2147483647\r\n", Pages(3), 3, Cut},
        {"beyond any number", "pages=1e40\r\n", Pages(2), 2, Cut},
        {"not a number", "pages=many\r\n", Pages(2), 0, NotANumber},
        {"no page sections", "pages=4\r\n", "", 0, Cut},
        {"a section far away", "pages=999999999\r\n", Pages(1) + PageSection(999999999, "Far", "Away"),
         ConfigFileRulesDialog::MaxPages, Cut},
        {"sections not named as pages", "pages=3\r\n",
         Pages(1) + "[page02]\r\ntitle=x\r\n[page3x]\r\ntitle=y\r\n[pages]\r\ntitle=z\r\n", 1, Cut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log keeps the lines of earlier cases, so only the difference tells what this one
        // added.
        const int cutBefore = LogLinesWith(Cut);
        const int notANumberBefore = LogLinesWith(NotANumber);
        OpenText(RulesFile(c.pagesLine, "", c.sections));
        // Each message must come exactly once for the cases that name it and not at all for the
        // others, so a case also fails on the wrong complaint.
        EXPECT_EQ(LogLinesWith(Cut) - cutBefore, c.logged == Cut ? 1 : 0);
        EXPECT_EQ(LogLinesWith(NotANumber) - notANumberBefore, c.logged == NotANumber ? 1 : 0);
        ASSERT_EQ(_dialog->GetPages(), c.pages);
        ASSERT_EQ(_layout->GetPages(), c.pages);
        EXPECT_EQ(_dialog->GetNextButton() != nullptr, c.pages > 1);
        EXPECT_EQ(_dialog->GetPreviousButton() != nullptr, c.pages > 1);
        EXPECT_EQ(_dialog->GetButtons().size(), c.pages > 1 ? 3u : 1u);
        // Done is first in the list with or without page buttons, and Esc is tied to it.
        EXPECT_EQ(_dialog->GetEscItem(), _dialog->GetButtons().front());
        if (c.pages == 0) {
            // Only done: nothing shows a page that is not there.
            EXPECT_EQ(_dialog->GetTitleItem(), nullptr);
            EXPECT_EQ(_dialog->GetRuleItem(), nullptr);
            // There are no page buttons to click here, so the handler is called directly. The page
            // number stays at 1 although the book is empty.
            _dialog->DialogButtonClicked(DialogIdRules, RulesNext, 1);
            _dialog->DialogButtonClicked(DialogIdRules, RulesPrevious, 1);
            EXPECT_EQ(CurrentPage(), 1);
            Frames(2);
        } else if (c.pages <= 3) {
            TurnThroughEveryPage();
        }
    }
}

TEST_F(RulesDialogTest, APageWithoutItsTitleOrRuleShowsZeroAndTextIsNeverAFormat)
{
    // Holds printf conversions, among them %n and a doubled percent sign. The items must give back
    // the text unchanged, so the doubled sign stays doubled.
    const std::string formatty = "100% sure: %s%s%n%x%d %%";
    OpenText(RulesFile("pages=4\r\n", "",
                       PageSection(1, "Only a title", "") + PageSection(2, "", "Only a rule") +
                           PageSection(3, formatty, formatty) + PageSection(4, "Last", "Ends here")));
    EXPECT_EQ(Title(), "Only a title");
    EXPECT_EQ(Rule(), "0");
    Next();
    EXPECT_EQ(Title(), "0");
    EXPECT_EQ(Rule(), "Only a rule");
    Next();
    EXPECT_EQ(Title(), formatty);
    EXPECT_EQ(Rule(), formatty);
    Frames(3);

    // A gap in the pages reads as a page of defaults.
    OpenText(RulesFile("pages=3\r\n", "", PageSection(1, "One", "First") + PageSection(3, "Three", "Third")));
    Next();
    EXPECT_EQ(Title(), "0");
    EXPECT_EQ(Rule(), "0");
    Next();
    EXPECT_EQ(Title(), "Three");
}

// The picture of a page is a frame of the strip; a strip that is missing leaves the texts, and
// a strip too short for its pages never shows a frame outside it.
TEST_F(RulesDialogTest, MissingOrShortPictureStripsShowWhatTheyHave)
{
    // For four pages, 90 pixels leave a remainder but still give four frames. The second strip is
    // only 3 pixels wide, so it can hold no more than three frames of one pixel each.
    WriteStrip("three.bmp", 3, 30, 40);
    WriteStrip("narrow.bmp", 1, 3, 40);
    struct Case {
        const char* name;
        std::string picturesLine;
        int frames;  // of the picture item; 0: no picture
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"no pictures key", "", 0, "no page pictures"},
        {"a file that is not there", "rulesimgs=images/nothere.gif\r\n", 0, "did not load"},
        {"three frames for four pages", "rulesimgs=three.bmp\r\n", 4, "do not cut into 4 equal frames"},
        {"narrower than the pages", "rulesimgs=narrow.bmp\r\n", 3, "do not cut into 4 equal frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int loggedBefore = LogLinesWith(c.logged);
        OpenText(RulesFile("pages=4\r\n", c.picturesLine, Pages(4)));
        // Exactly one line per opening: a bad strip is reported once, not for every page turned.
        EXPECT_EQ(LogLinesWith(c.logged) - loggedBefore, 1);
        DialogItem* picture = _dialog->GetPictureItem();
        if (c.frames == 0) {
            EXPECT_EQ(picture, nullptr);
        } else {
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->GetFrameCount(), c.frames);
            EXPECT_GE(picture->GetFrameWidth(), 1);
        }
        // The texts must turn as usual whatever became of the pictures; the frame check inside is
        // skipped when there is no picture item.
        TurnThroughEveryPage();
        Frames(2);
    }
}

TEST_F(RulesDialogTest, EscClosesTheBookThroughDoneEvenWithoutADoneButton)
{
    Open("cfg/drules.cfg");
    Next();
    _listener.log.clear();
    Key(KeyEsc, 27);
    Frames(15);
    // Esc is told as a click on item 1 with button 0. With the shipped layout the click comes
    // before the dialog leaves; the layout below, with fadetime=0, gives the opposite order.
    EXPECT_EQ(_listener.log, (Log{"clicked 1 0", "detached"}));
    EXPECT_FALSE(_cast->Contains(_dialog));

    // A layout whose done button is lost still lets the player out.
    _listener.log.clear();
    std::string text = RulesFile("pages=2\r\n", "", Pages(2));
    // The length 16 is that of "images/bdone.gif", so the rest of the line stays whole. The new
    // name has no file behind it.
    text.replace(text.find("images/bdone.gif"), 16, "images/gone.gif");
    OpenText(text);
    EXPECT_TRUE(DebugLogContains("closes only with Esc"));
    // Only next and previous are left, so no button on the screen can close the book.
    EXPECT_EQ(_dialog->GetButtons().size(), 2u);
    EXPECT_EQ(_cast->GetDialog(), _dialog);
    Key(KeyEsc, 27);
    Frames(15);
    // Without a fade-out the dialog has left before the click is told.
    EXPECT_EQ(_listener.log, (Log{"detached", "clicked 1 0"}));
    EXPECT_FALSE(_cast->Contains(_dialog));
}

// The master script's menu readers include the rules layout; the rules button opens the book
// centred in the current cast, and the next opening replaces it with a fresh one on page 1.
TEST_F(RulesDialogTest, TheMasterScriptOpensTheBookCentredAndReplacesIt)
{
    // The script has no frame and runs on the stage's clock, so the test's frames move its time as
    // well.
    RecordingScript script(_stage->GetGameTime());
    script.LoadMenuResources(false);
    ASSERT_NE(script._rulesLayout, nullptr);
    EXPECT_EQ(script._rulesLayout->GetFileName(), "cfg/drules.cfg");
    // Set by hand, as there is no frame here; this is the cast the book opens in.
    script._currentCast = _cast;

    // The qualified call goes past the override in RecordingScript, which would only log the click
    // and open nothing.
    script.AppScript::ButtonClicked(MenuButtonRules, 1);
    RulesDialog* first = script._rulesDialog;
    ASSERT_NE(first, nullptr);
    Frames(20);
    EXPECT_EQ(_cast->GetDialog(), first);
    EXPECT_EQ(first->GetID(), DialogIdRules);
    // The stage is 800 by 600, so half of the space left over on each axis is the position.
    EXPECT_EQ(first->GetX(), (800 - first->GetW()) / 2);
    EXPECT_EQ(first->GetY(), (600 - first->GetH()) / 2);
    ASSERT_NE(script._rulesDialogLook, nullptr);
    EXPECT_EQ(script._rulesDialogLook->_shadowDepth, script._rulesLayout->_textShadowDepth);
    EXPECT_EQ(script._rulesDialogLook->GetImage(DialogAttributes::Background),
              script._rulesLayout->GetBackground().GetImage());
    // Leaves page 1, so that the second book showing page 1 proves it is a fresh one.
    Click(first, first->GetNextButton());
    EXPECT_EQ(first->GetPage(), 2);

    DialogAttributes* look = script._rulesDialogLook;
    // The first book is replaced here, so the test does not use its pointer again.
    script.ShowRules();
    RulesDialog* second = script._rulesDialog;
    ASSERT_NE(second, nullptr);
    Frames(15);
    EXPECT_EQ(_cast->GetDialog(), second);
    EXPECT_EQ(second->GetPage(), 1);
    EXPECT_EQ(script._rulesDialogLook, look) << "the look is made once";
    // GetDialog gives a single dialog and would not reveal an old one left behind, so the members
    // of the cast are counted.
    int dialogs = 0;
    for (CastMember* member : _cast->GetCastMembers()) {
        dialogs += member->IsADialog() ? 1 : 0;
    }
    EXPECT_EQ(dialogs, 1) << "the first book is gone";
}

} // namespace
