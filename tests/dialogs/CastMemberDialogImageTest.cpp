/*
 * Exercises a dialog whose background is a picture: its size and place, its queued buttons and
 * check boxes, the ways it closes, and the plain look it falls back to. A test builds a dialog
 * with NewDialog, queues buttons, shows it, sends clicks or key presses through the stage, and
 * compares the listener's log with the expected lines. The order of the log entries is part of
 * what is tested. Each test deletes its dialogs itself, and the background and button images stay
 * with the fixture or the test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/dialogs/CastMemberDialogImage.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/media/Image.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/support/DialogItems.h"
#include "tests/support/SurfaceCompare.h"

using namespace dialog_support;
using namespace testing_support;

namespace {

using Log = std::vector<std::string>;

// Vetoes each attempt to close, so a test can see what a refused OK leaves behind.
class RefusingImageDialog : public CastMemberDialogImage {
public:
    using CastMemberDialogImage::CastMemberDialogImage;
    bool ValidateCloseDialog() override { return false; }
};

// Counts matching lines, not matches, over all the lines DebugLogLines returns. Callers that want
// only new lines take a count before and compare the difference.
int CountLogLines(const std::string& text)
{
    std::vector<std::string> lines = DebugLogLines();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// Holds the pictures the dialogs share. They are members, destroyed only after TearDown has run,
// so they outlast a dialog deleted in the test body.
class CastMemberDialogImageTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        _back = std::make_unique<Image>(WriteStrip("back", 300, 200, {Blue}), nullptr);
        // 60 is the width of one frame, not of the strip: the four colours are four frames, and
        // the tests expect a frame width of 60.
        _button = std::make_unique<Image>(WriteStrip("button", 60, 30, {Red, Green, Blue, Yellow}), nullptr);
    }
    // Without a listener of its own the dialog reports to the fixture's. The background is set
    // opaque here; a test that wants it transparent calls InitBackground again. The caller deletes
    // the dialog.
    CastMemberDialogImage* NewDialog(Image* back, DialogListener* listener = nullptr)
    {
        auto* dialog = new CastMemberDialogImage(_cast, 7, _look.get(), listener ? listener : &_listener);
        dialog->InitBackground(back, false);
        return dialog;
    }
    // Buttons 60 wide side by side, ids 11, 12, ... with the given exits.
    void QueueButtons(CastMemberDialogImage* dialog, const std::vector<int>& exits)
    {
        for (size_t i = 0; i < exits.size(); ++i) {
            // A step of 70 leaves 10 between buttons 60 wide: the third stands at 150 with id 13.
            // A fourth ends at 280, still inside the 300 wide background.
            dialog->InitButton(_button.get(), Point(10 + 70 * static_cast<int>(i), 150), 11 + static_cast<int>(i),
                               exits[i]);
        }
    }
    // Shown, then past the 350 ms in which the cast drops presses.
    void ShowAndSettle(CastMemberDialogImage* dialog, int timeout = 0)
    {
        dialog->Show(0, timeout, 100, 100, false, 0);
        ASSERT_TRUE(dialog->IsShown());
        Frames(20);
    }
    void ClickItem(CastMemberDialog* dialog, DialogItem* item)
    {
        // Ten pixels in from the corner lands inside a button of 60 by 30 rather than on its edge.
        Click(ScreenX(dialog, item) + 10, ScreenY(dialog, item) + 10);
    }

    std::unique_ptr<Image> _back;
    std::unique_ptr<Image> _button;
};

TEST_F(CastMemberDialogImageTest, TheDialogIsAsLargeAsItsImageUpTo800By600)
{
    struct Case {
        int w, h;
        int dialogW, dialogH;
        int x, y;
    };
    // Each side is cut on its own: 900 by 100 becomes 800 by 100. The place follows from the cut
    // size, (800 - 300) / 2 = 250 and (600 - 200) / 2 = 200 for the first row.
    const Case cases[] = {{300, 200, 300, 200, 250, 200}, {1024, 768, 800, 600, 0, 0}, {900, 100, 800, 100, 0, 250}};
    for (const Case& c : cases) {
        Image back(WriteStrip("big" + std::to_string(c.w), c.w, c.h, {Green}), nullptr);
        CastMemberDialogImage* dialog = NewDialog(&back);
        // Passing -1 for both coordinates asks for the centred place that the table expects.
        dialog->Show(0, 0, -1, -1, false, 0);
        ASSERT_TRUE(dialog->IsShown());
        EXPECT_EQ(dialog->GetClassMemberType(), MemberTypeDialogImage);
        EXPECT_EQ(dialog->GetW(), c.dialogW) << c.w;
        EXPECT_EQ(dialog->GetH(), c.dialogH) << c.h;
        // The canvas holds the whole picture; only its top left is shown.
        EXPECT_EQ(dialog->GetCanvas()->GetW(), c.w);
        EXPECT_EQ(dialog->GetCanvas()->GetH(), c.h);
        EXPECT_EQ(dialog->GetX(), c.x) << c.w;
        EXPECT_EQ(dialog->GetY(), c.y) << c.h;
        EXPECT_FALSE(dialog->ShowsPlainBackground());
        delete dialog;
    }
}

// The picture is drawn once at 0, 0 with no border; a transparent one keys on its top left.
TEST_F(CastMemberDialogImageTest, TheBackgroundIsDrawnOnceWithoutABorder)
{
    auto* white = new Canvas(800, 600, nullptr);
    // White is neither the blue of the picture nor its key colour, so a pixel that shows through
    // can be told from one that was drawn.
    white->FillRect(Rectangle(0, 0, 800, 600), Color(255, 255, 255, 255));
    Image backdrop(white, Rectangle(0, 0, 800, 600));
    _cast->SetBackground(&backdrop);
    for (bool transparent : {false, true}) {
        CastMemberDialogImage* dialog = NewDialog(_back.get());
        dialog->InitBackground(_back.get(), transparent);
        dialog->Show(0, 0, 100, 100, false, 0);
        Frames(3);
        SDL_Surface* screen = _stage->GetSurface();
        // The picture covers 100 to 399 across and 100 to 299 down, so these four points are its
        // corner, the pixel beside it, its last pixel and the first one outside. The colour needs
        // its namespace because plain Key is the call that sends a key press.
        EXPECT_TRUE(ColorsNear(PixelAt(screen, 100, 100), transparent ? Color(255, 255, 255, 255) : dialog_support::Key, 2));
        EXPECT_TRUE(ColorsNear(PixelAt(screen, 101, 100), Blue, 2)) << "no border";
        EXPECT_TRUE(ColorsNear(PixelAt(screen, 399, 299), Blue, 2));
        EXPECT_TRUE(ColorsNear(PixelAt(screen, 400, 300), Color(255, 255, 255, 255), 2));
        delete dialog;
        Frames(2);
    }
    // The backdrop is a local of this test, so the cast has to let go of it before it is
    // destroyed.
    _cast->SetBackground(nullptr);
}

TEST_F(CastMemberDialogImageTest, QueuedButtonsBecomeItemsWithTheirEnterAndEscItems)
{
    struct Case {
        std::vector<int> exits;
        int enterId;
        int escId;
    };
    // The rows fit one rule: Enter goes to the last OK button and Esc to the last Cancel button,
    // and either falls to the last button when there is none of its kind. In the last row Enter
    // takes 13, the second OK, and Esc takes 14.
    const Case cases[] = {
        {{ExitNone}, 11, 11},
        {{ExitOk, ExitCancel}, 11, 12},
        {{ExitNone, ExitNone, ExitCancel}, 13, 13},
        {{ExitNone, ExitOk, ExitOk, ExitNone}, 13, 14},
    };
    for (const Case& c : cases) {
        CastMemberDialogImage* dialog = NewDialog(_back.get());
        QueueButtons(dialog, c.exits);
        // A button without an image must not become an item. If it did, the count would be one too
        // high and, as the last OK button, 99 would answer Enter.
        dialog->InitButton(nullptr, Point(0, 0), 99, ExitOk);
        dialog->Show(0, 0, 100, 100, false, 0);
        ASSERT_EQ(dialog->GetButtons().size(), c.exits.size());
        for (size_t i = 0; i < c.exits.size(); ++i) {
            DialogItem* button = dialog->GetButtons()[i];
            EXPECT_EQ(button->GetID(), 11 + static_cast<int>(i));
            EXPECT_EQ(button->GetX(), 10 + 70 * static_cast<int>(i));
            EXPECT_EQ(button->GetY(), 150);
            EXPECT_EQ(button->GetFrameWidth(), 60);
        }
        ASSERT_NE(dialog->GetEnterItem(), nullptr);
        ASSERT_NE(dialog->GetEscItem(), nullptr);
        EXPECT_EQ(dialog->GetEnterItem()->GetID(), c.enterId) << c.exits.size();
        EXPECT_EQ(dialog->GetEscItem()->GetID(), c.escId) << c.exits.size();
        delete dialog;
    }
}

TEST_F(CastMemberDialogImageTest, ADialogShownAgainKeepsOneItemPerQueuedButton)
{
    CastMemberDialogImage* dialog = NewDialog(_back.get());
    QueueButtons(dialog, {ExitOk, ExitCancel});
    for (int round = 0; round < 3; ++round) {
        _listener.log.clear();
        // A detached dialog forgets its listener.
        dialog->SetListener(&_listener);
        ShowAndSettle(dialog);
        // Showing the dialog again must not turn the same queue into items a second time, which
        // would give 4 here in the second round.
        EXPECT_EQ(dialog->GetItems().size(), 2u) << round;
        EXPECT_EQ(dialog->GetButtons().size(), 2u) << round;
        ClickItem(dialog, FindButton(dialog, 12));
        EXPECT_EQ(_listener.log, (Log{"detached", "clicked 12 1"})) << round;
    }
    // A button queued between two showings joins the ones already there.
    dialog->InitButton(_button.get(), Point(150, 150), 13, ExitNone);
    ShowAndSettle(dialog);
    EXPECT_EQ(dialog->GetButtons().size(), 3u);
    // The new button is last but closes nothing, so Esc stays with the Cancel button 12.
    EXPECT_EQ(dialog->GetEscItem()->GetID(), 12);
    // After Clear the queue starts again from nothing.
    dialog->Clear();
    // This dialog is still open, unlike those in the rounds above, which a click closed, so it is
    // detached by hand before it is shown again.
    dialog->DetachDialog();
    QueueButtons(dialog, {ExitOk});
    ShowAndSettle(dialog);
    EXPECT_EQ(dialog->GetButtons().size(), 1u);
    delete dialog;
}

TEST_F(CastMemberDialogImageTest, ClicksEnterEscAndTheTimeOutReportTheirResults)
{
    enum Way { ClickNone, ClickOk, ClickCancel, Enter, Esc, TimeOut };
    struct Case {
        Way way;
        Log log;
        bool open;
    };
    // The last number of a clicked entry is 1 for the mouse and 0 for a key. A click that closes
    // is reported after the detaching, a time-out before it, and ExitNone reports without
    // detaching at all.
    const Case cases[] = {
        {ClickNone, {"clicked 11 1"}, true},
        {ClickOk, {"detached", "clicked 12 1"}, false},
        {ClickCancel, {"detached", "clicked 13 1"}, false},
        {Enter, {"detached", "clicked 12 0"}, false},
        {Esc, {"detached", "clicked 13 0"}, false},
        {TimeOut, {"timesup", "detached"}, false},
    };
    for (const Case& c : cases) {
        // A listener for each case starts with an empty log. It is declared before the dialog and
        // outlives it, since the dialog is deleted at the end of the round.
        RecordingListener log;
        CastMemberDialogImage* dialog = NewDialog(_back.get(), &log);
        QueueButtons(dialog, {ExitNone, ExitOk, ExitCancel});
        // The 100 frames of 20 in the TimeOut case run through these 2000, on top of the frames
        // spent settling. The other cases pass 0 and must not time out.
        ShowAndSettle(dialog, c.way == TimeOut ? 2000 : 0);
        switch (c.way) {
        case ClickNone: ClickItem(dialog, FindButton(dialog, 11)); break;
        case ClickOk: ClickItem(dialog, FindButton(dialog, 12)); break;
        case ClickCancel: ClickItem(dialog, FindButton(dialog, 13)); break;
        case Enter: Key(SDLK_RETURN, 13); break;
        case Esc: Key(SDLK_ESCAPE, 27); break;
        case TimeOut: Frames(100, 20); break;
        }
        EXPECT_EQ(log.log, c.log) << c.way;
        EXPECT_EQ(dialog->IsShown(), c.open) << c.way;
        if (c.open) {
            // Input stays on: the next click is heard too.
            ClickItem(dialog, FindButton(dialog, 11));
            EXPECT_EQ(log.log.size(), 2u);
        }
        delete dialog;
    }
}

TEST_F(CastMemberDialogImageTest, OkCommitsCheckBoxesAndCancelRestoresThem)
{
    CastMemberDialogImage* dialog = NewDialog(_back.get());
    QueueButtons(dialog, {ExitOk, ExitCancel});
    // The two boxes differ in the immediate flag: 21 reports as soon as it is clicked, 20 only
    // when OK commits it.
    DialogItem* plain = dialog->AddCheckBox("Music", 10, 10, 20, false, false, nullptr);
    DialogItem* immediate = dialog->AddCheckBox("Sound", 10, 40, 21, false, true, nullptr);
    ShowAndSettle(dialog);
    ClickItem(dialog, plain);
    ClickItem(dialog, immediate);
    EXPECT_EQ(_listener.log, (Log{"set 21 0 1"}));
    ClickItem(dialog, FindButton(dialog, 11));
    // The immediate box was told when clicked and is not told again.
    EXPECT_EQ(_listener.log, (Log{"set 21 0 1", "set 20 0 1", "detached", "clicked 11 1"}));

    _listener.log.clear();
    dialog->SetListener(&_listener);
    ShowAndSettle(dialog);
    // Both boxes enter this round ticked and these clicks clear them. Box 20 was committed as
    // ticked by the first OK, so Cancel ticks it again. Box 21 reports its change at once, and
    // Cancel sends no further set entry for either.
    ClickItem(dialog, plain);
    ClickItem(dialog, immediate);
    ClickItem(dialog, FindButton(dialog, 12));
    // Cancel: each box back to its last committed state; the immediate one was never committed.
    EXPECT_TRUE(plain->IsChecked());
    EXPECT_FALSE(immediate->IsChecked());
    EXPECT_EQ(_listener.log, (Log{"set 21 0 0", "detached", "clicked 12 1"}));
    delete dialog;
}

TEST_F(CastMemberDialogImageTest, ARefusedCloseReportsNothingAndStaysOpen)
{
    auto* dialog = new RefusingImageDialog(_cast, 7, _look.get(), &_listener);
    dialog->InitBackground(_back.get(), false);
    QueueButtons(dialog, {ExitOk, ExitNone});
    ShowAndSettle(dialog);
    // The veto has to hold for the mouse and for Enter alike. Neither a detached nor a clicked
    // entry may appear, because the listener would take the dialog for closed.
    ClickItem(dialog, FindButton(dialog, 11));
    Key(SDLK_RETURN, 13);
    EXPECT_TRUE(_listener.log.empty());
    EXPECT_TRUE(dialog->IsShown());
    // ExitNone does not try to close, so the veto does not touch it. Its entry also shows that
    // input still works after two refusals.
    ClickItem(dialog, FindButton(dialog, 12));
    EXPECT_EQ(_listener.log, (Log{"clicked 12 1"}));
    delete dialog;
}

// A picture that did not load: the dialog opens on the plain look, sized by its items, and
// says so once; an image without pixels is never tiled.
TEST_F(CastMemberDialogImageTest, WithoutItsPictureTheDialogOpensOnThePlainLook)
{
    // Three ways to have no picture: no image at all, an image whose rectangle is 0 wide although
    // its canvas has pixels, and a file that does not exist.
    Image empty(new Canvas(8, 8, nullptr), Rectangle(0, 0, 0, 8));
    Image missing("no-such-picture.gif", nullptr);
    Image* backs[] = {nullptr, &empty, &missing};
    for (Image* back : backs) {
        DebugLogLines();
        int before = CountLogLines("shown on the plain look");
        RecordingListener log;
        CastMemberDialogImage* dialog = NewDialog(back, &log);
        // The plain dialog has to reach past this button, whose right and lower edges are 310 and
        // 180, with PlainMargin added to each.
        dialog->InitButton(_button.get(), Point(250, 150), 11, ExitOk);
        ShowAndSettle(dialog);
        EXPECT_TRUE(dialog->ShowsPlainBackground());
        EXPECT_EQ(dialog->GetW(), 250 + 60 + CastMemberDialogImage::PlainMargin);
        EXPECT_EQ(dialog->GetH(), 150 + 30 + CastMemberDialogImage::PlainMargin);
        Frames(5);
        // Counted after several painted frames, so a line written on each paint would show up as
        // more than one.
        EXPECT_EQ(CountLogLines("shown on the plain look"), before + 1);
        EXPECT_FALSE(DebugLogContains("not tiled"));
        ClickItem(dialog, FindButton(dialog, 11));
        EXPECT_EQ(log.log, (Log{"detached", "clicked 11 1"}));
        delete dialog;
    }

    // With no items at all it is still a box to read.
    CastMemberDialogImage* bare = NewDialog(nullptr);
    bare->Show(0, 0, -1, -1, false, 0);
    EXPECT_EQ(bare->GetW(), CastMemberDialogImage::PlainMinWidth);
    EXPECT_EQ(bare->GetH(), CastMemberDialogImage::PlainMinHeight);
    delete bare;
}

// The plain look is the look's own background, tiled under its border.
TEST_F(CastMemberDialogImageTest, ThePlainLookIsTheLooksTiledBackground)
{
    // A look of its own gives the tile a known colour. It is a local, so the dialog that uses it
    // is deleted before the test ends.
    DialogAttributes look(_font.get(), _font.get(), nullptr);
    look.InitImages(WriteStrip("tile", 4, 4, {Green}), "", "", "", "", "");
    auto* dialog = new CastMemberDialogImage(_cast, 7, &look, &_listener);
    dialog->InitBackground(nullptr, false);
    dialog->Show(0, 0, 100, 100, false, 0);
    Frames(3);
    SDL_Surface* canvas = dialog->GetCanvas()->GetSurface();
    // These are canvas coordinates, counted from the dialog's own corner: (50, 50) lies in the
    // tiled area and (0, 50) on the left border.
    EXPECT_TRUE(ColorsNear(PixelAt(canvas, 50, 50), Green, 2));
    EXPECT_TRUE(ColorsNear(PixelAt(canvas, 0, 50), look._borderColor1, 2)) << "border";
    delete dialog;
}

} // namespace
