/*
 * Checks how a reader turns a layout file into the settings, font and buttons of a resizable
 * dialog. The "layout" section is read first and LoadTextOptions then applies another section over
 * the values held. Values come from the file, then from a parent file, then from defaults, and bad
 * numbers are replaced and logged. The layout's button pictures are decoded when the buttons are
 * first asked for, so several tests depend on when that happens. The last test builds a reader on
 * another thread and shows a dialog with it on the main one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/ConfigFileDialogResizable.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/runtime/DebugLifetime.h"
#include "framework/runtime/Thread.h"
#include "framework/stage/Cast.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/TextSurface.h"
#include "tests/dialogs/DialogTestSupport.h"

using namespace dialog_support;
using namespace testing_support;

namespace {

// Supplies a four-frame strip for button pictures and a real font file for the layouts the tests
// write.
class ConfigFileDialogResizableTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        _strip = WriteStrip("strip", 50, 20, {Red, Green, Blue, Yellow});
        _fontFile = std::string(ORVANDEL_DATA_DIR) + "/fonts/arial.ttf";
    }
    // Writes to the same layout.cfg each time, so a later call replaces the text an earlier reader
    // was built from.
    std::unique_ptr<ConfigFileDialogResizable> Read(const std::string& text)
    {
        WriteFile("layout.cfg", text);
        return std::make_unique<ConfigFileDialogResizable>("layout.cfg", nullptr, false);
    }
    // Calling this counts as asking for the buttons, so it can trigger the decoding of the
    // layout's pictures.
    std::vector<int> Ids(ConfigFileDialogResizable& reader)
    {
        std::vector<int> out;
        for (const ConfigButtonRecord* record : reader.GetButtons()) {
            out.push_back(record->id);
        }
        return out;
    }

    std::string _strip;
    std::string _fontFile;
};

TEST_F(ConfigFileDialogResizableTest, AFileWithOnlyALayoutSectionHoldsTheDefaults)
{
    // The section is present but empty, so the values below are the defaults and not the result of
    // a failed read.
    auto reader = Read("[layout]\n");
    EXPECT_EQ(reader->GetMaxLines(), 12);
    EXPECT_EQ(reader->GetShortestFullLine(), 400);
    EXPECT_EQ(reader->GetMargin(), 30);
    EXPECT_EQ(reader->GetJustify(), 2);
    EXPECT_EQ(reader->GetXOffset(), 0);
    EXPECT_EQ(reader->GetButtonSpaceBetween(), 10);
    EXPECT_EQ(reader->GetOrientation(), 2);
    EXPECT_EQ(reader->GetFont(), nullptr);
    EXPECT_TRUE(reader->GetButtons().empty());
    ControlBackground& background = reader->GetBackground();
    EXPECT_EQ(background.GetImage(), nullptr);
    EXPECT_EQ(background.GetShadow().x, 7);
    EXPECT_EQ(background.GetShadow().y, 7);
    EXPECT_EQ(background.GetFadeTime(), -1);
    EXPECT_EQ(background.GetMinSize().x, 60);
    EXPECT_EQ(background.GetMinSize().y, 20);
    EXPECT_EQ(reader->GetOpenAnim().GetImage(), nullptr);
    EXPECT_FALSE(CastMemberDialogResizable::UsesTiles(reader.get()));
}

TEST_F(ConfigFileDialogResizableTest, ButtonsAreReadInFileOrderWithTheirFlags)
{
    // Button 2 is absent, yet button 3 is still found: a gap does not end the search. Button 11 is
    // ignored, as the numbers stop at 10.
    auto reader = Read("[layout]\nbutton1img=" + _strip + "\nbutton1id=4\nbutton3img=" + _strip +
                       "\nbutton3id=6\nbutton3esc=1\nbutton3enabled=0\nbutton11img=" + _strip + "\nbutton11id=9\n");
    ASSERT_EQ(Ids(*reader), (std::vector<int>{4, 6}));
    const ConfigButtonRecord* first = reader->GetButtons()[0];
    const ConfigButtonRecord* third = reader->GetButtons()[1];
    EXPECT_FALSE(first->esc);
    EXPECT_TRUE(first->enabled);
    EXPECT_TRUE(third->esc);
    EXPECT_FALSE(third->enabled);
    // one image of the whole strip, which the dialog cuts into its four frames
    ASSERT_NE(first->image, nullptr);
    // Four frames of 50 pixels make 200.
    EXPECT_EQ(first->image->GetW(), 200);
    // Two buttons that name the same file still get an image each.
    EXPECT_NE(first->image, third->image);
}

// The layout's buttons are decoded for the first dialog that asks, once; a text section loaded
// before that keeps its own buttons.
TEST_F(ConfigFileDialogResizableTest, TheLayoutsButtonsWaitForTheFirstAsk)
{
    std::string button = WriteStrip("button", 50, 20, {Red, Green, Blue, Yellow});
    auto reader = Read("[layout]\nbutton1img=" + button + "\nbutton1id=4\n[own]\nbutton1img=" + _strip +
                       "\nbutton1id=7\n");
    // Replaced on disk after the read: the first ask decodes the file as it is then.
    WriteStrip("button", 30, 20, {Red, Green, Blue, Yellow});
    ASSERT_EQ(Ids(*reader), (std::vector<int>{4}));
    const ConfigButtonRecord* first = reader->GetButtons()[0];
    // Four frames of the new 30 pixel width make 120; a picture decoded during the read would have
    // been 200 wide.
    EXPECT_EQ(first->image->GetW(), 120);
    EXPECT_EQ(reader->GetButtons()[0], first) << "decoded once";

    auto own = Read("[layout]\nbutton1img=" + button + "\nbutton1id=4\n[own]\nbutton1img=" + _strip +
                    "\nbutton1id=7\n");
    // Loaded before anyone asks for buttons, the section's own button is what the first ask
    // returns, and the layout's id 4 does not show up.
    own->LoadTextOptions("own");
    EXPECT_EQ(Ids(*own), (std::vector<int>{7}));

    // A button whose picture is gone by the first ask is left out, with a log line.
    auto gone = Read("[layout]\nbutton1img=" + WriteStrip("gone", 8, 8, {Red}) + "\nbutton1id=4\n");
    // The picture existed when the layout was read, so its loss can only be noticed at the first
    // ask.
    std::filesystem::remove("gone.bmp");
    EXPECT_TRUE(gone->GetButtons().empty());
    EXPECT_TRUE(DebugLogContains("button1img"));
    EXPECT_TRUE(DebugLogContains("did not load; the button is left out"));
}

TEST_F(ConfigFileDialogResizableTest, TextSectionsTakeTheirOwnOptionsAndButtonsOrThoseOfTheLayout)
{
    // "borrowing" has a second button but no first, and "zeroid" has a first button with id 0.
    // Neither counts as a set of its own, so both get the layout's button 1.
    auto reader = Read("[layout]\nmargin=30\nmaxlines=5\nfont=" + _fontFile + "\nfontsize=16\nbutton1img=" + _strip +
                       "\nbutton1id=1\n[own]\nmargin=10\nfont=" + _fontFile + "\nfontsize=30\nbutton1img=" + _strip +
                       "\nbutton1id=7\nbutton2img=" + _strip + "\nbutton2id=8\n[borrowing]\nbutton2img=" + _strip +
                       "\nbutton2id=3\n[zeroid]\nbutton1id=0\nbutton1img=" + _strip + "\n[plain]\n");
    ASSERT_NE(reader->GetFont(), nullptr);
    // The height is copied as a number because loading another section can replace the font.
    const int layoutHeight = reader->GetFont()->GetH();

    reader->LoadTextOptions("own");
    EXPECT_EQ(Ids(*reader), (std::vector<int>{7, 8}));
    EXPECT_EQ(reader->GetMargin(), 10);
    // "own" sets no maxlines, so the layout's 5 stays in force while the margin changes from 30 to
    // 10.
    EXPECT_EQ(reader->GetMaxLines(), 5);
    ASSERT_NE(reader->GetFont(), nullptr);
    EXPECT_GT(reader->GetFont()->GetH(), layoutHeight);

    // a later section starts from the values then held, but its buttons fall back to "layout"
    reader->LoadTextOptions("borrowing");
    EXPECT_EQ(Ids(*reader), (std::vector<int>{1}));
    // "borrowing" has no margin or font, so the 10 and the larger font from "own" carry over; the
    // order of the calls matters.
    EXPECT_EQ(reader->GetMargin(), 10);
    EXPECT_GT(reader->GetFont()->GetH(), layoutHeight);
    reader->LoadTextOptions("zeroid");
    EXPECT_EQ(Ids(*reader), (std::vector<int>{1}));
    reader->LoadTextOptions("plain");
    EXPECT_EQ(reader->GetMargin(), 10);
}

TEST_F(ConfigFileDialogResizableTest, BadValuesAreLoggedAndLeaveTheReaderUsable)
{
    struct Case {
        const char* layout;
        int maxLines, margin, spacing, shortest;
        const char* logged;
    };
    // Text that is not a number leaves the default, and a number outside its range becomes the
    // nearest limit: maxlines=0 gives 1 and margin=-5 gives 0. A fraction is cut off, so 7.9 gives
    // 7. Where a row has two bad values, the log line of one of them is checked.
    const Case cases[] = {
        {"maxlines=abc\n", 12, 30, 10, 400, "maxlines=abc is not a number"},
        {"maxlines=0\n", 1, 30, 10, 400, "maxlines=0 is out of 1..600; 1 used"},
        {"maxlines=-3\nmargin=-5\n", 1, 0, 10, 400, "margin=-5 is out of 0..200; 0 used"},
        {"buttonspacebetween=-1\nshortestfullline=-9\n", 12, 30, 0, 0, "shortestfullline=-9 is out of 0..800; 0 used"},
        {"margin=7.9\n", 12, 7, 10, 400, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        auto reader = Read(std::string("[layout]\n") + c.layout);
        EXPECT_EQ(reader->GetMaxLines(), c.maxLines);
        EXPECT_EQ(reader->GetMargin(), c.margin);
        EXPECT_EQ(reader->GetButtonSpaceBetween(), c.spacing);
        EXPECT_EQ(reader->GetShortestFullLine(), c.shortest);
        if (c.logged) {
            EXPECT_TRUE(DebugLogContains(c.logged));
        }
    }

    auto fontless = Read("[layout]\nfont=fonts/nothing.ttf\nfontsize=16\nbutton1img=images/nothing.gif\nbutton1id=2\n");
    EXPECT_EQ(fontless->GetFont(), nullptr);
    // Asking for the buttons has to come before the log check on button1img, since the picture is
    // tried at that moment.
    EXPECT_TRUE(fontless->GetButtons().empty());
    EXPECT_TRUE(DebugLogContains("font fonts/nothing.ttf did not open"));
    EXPECT_TRUE(DebugLogContains("button1img images/nothing.gif did not load"));

    // A file that is not there still gives a usable reader with the default values and no buttons.
    ConfigFileDialogResizable missing("nosuchfile.cfg", nullptr, false);
    EXPECT_EQ(missing.GetMargin(), 30);
    EXPECT_TRUE(missing.GetButtons().empty());
    EXPECT_TRUE(DebugLogContains("FILE NOT FOUND! - nosuchfile.cfg"));
}

TEST_F(ConfigFileDialogResizableTest, LookupsAskTheParentFileBeforeTheDefaults)
{
    WriteFile("parent.cfg", "[layout]\nmargin=14\nbutton1img=" + _strip + "\nbutton1id=5\n");
    // The child is given a pointer to the parent, so the parent is declared first and outlives it.
    ConfigFile parent("parent.cfg");
    WriteFile("child.cfg", "[layout]\nmaxlines=3\n");
    ConfigFileDialogResizable child("child.cfg", &parent, false);
    // The child file has no margin, so the parent's 14 wins over the default of 30. The button is
    // found through the parent in the same way.
    EXPECT_EQ(child.GetMargin(), 14);
    EXPECT_EQ(child.GetMaxLines(), 3);
    EXPECT_EQ(Ids(child), (std::vector<int>{5}));
}

// Builds a reader on its own thread, as the menu loading thread does.
class ReaderThread : public Thread {
public:
    // Starting in the constructor body means the reader member already exists and OnExecute
    // resolves to this class.
    ReaderThread() : Thread(nullptr) { Start(); }
    // Waiting here, and not in the base destructor, keeps the reader member alive until OnExecute
    // has finished storing into it.
    ~ReaderThread() override { WaitForWork(); }
    int OnExecute() override
    {
        reader = std::make_unique<ConfigFileDialogResizable>("layout.cfg", nullptr, true);
        return 1;
    }
    std::unique_ptr<ConfigFileDialogResizable> reader;
};

TEST_F(ConfigFileDialogResizableTest, AReaderBuiltOnALoadingThreadIsUsedOnceTheThreadHasFinished)
{
    // Ten buttons use the highest number the reader looks for, and the fonts of the two sections
    // give the loading thread font work to do.
    std::string layout = "[layout]\nfont=" + _fontFile + "\nfontsize=18\n";
    for (int n = 1; n <= 10; ++n) {
        layout += "button" + std::to_string(n) + "img=" + _strip + "\nbutton" + std::to_string(n) + "id=" +
                  std::to_string(n) + "\n";
    }
    layout += "[text1]\ntext=Loaded@elsewhere\nfont=" + _fontFile + "\nfontsize=22\n";
    WriteFile("layout.cfg", layout);

    ReaderThread thread;
    // Meanwhile the main thread measures and renders with its own font.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int rendered = 0;
    // Text is measured and rendered here while the other thread opens its fonts, so both use the
    // font library at once. The time limit ends the loop if loading hangs, and the assertion after
    // it reports that.
    while (thread.IsRunning() && std::chrono::steady_clock::now() < until) {
        TextSurface text("Painting while loading", _font.get(), Red, 255);
        rendered += text.GetW() > 0;
    }
    ASSERT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.GetReturnValue(), 1);
    // The pointer is taken once the thread has stopped, so nothing else is writing to it. The
    // thread object keeps ownership.
    ConfigFileDialogResizable* reader = thread.reader.get();
    ASSERT_NE(reader, nullptr);
    ASSERT_NE(reader->GetFont(), nullptr);
    EXPECT_EQ(reader->GetButtons().size(), 10u);

    auto* dialog = new CastMemberDialogResizable(reader, _cast, 3, _look.get(), &_listener);
    dialog->Init("text1");
    dialog->Show(0, 0, -1, -1, false, 0);
    Frames(5);
    EXPECT_TRUE(dialog->IsShown());
    // The @ in the text breaks it into two lines.
    EXPECT_EQ(dialog->GetTextLines().size(), 2u);
    EXPECT_EQ(dialog->GetButtons().size(), 10u);
    // The dialog is destroyed while the thread object is still in scope, because it uses the
    // reader that object owns.
    _cast->DestroyCastMembers();
}

} // namespace
