/*
 * Drives the replay dialog by mouse, keys and direct calls, and checks which board and rank it
 * shows, what it locks and what it tells its listener. Open builds a fresh score store, look and
 * dialog for a given start; the tests then move the slider or the rank buttons, let frames run so
 * that a closing dialog can leave the cast, and compare the listener's log and the shown level,
 * round and cycle. The last test builds dialogs by hand, without a layout or a store.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/dialogs/DialogItem.h"
#include "framework/shell/HighScoresDialog.h"
#include "framework/shell/ReplayDialog.h"
#include "framework/stage/Cast.h"
#include "tests/shell/ScoreDialogTestSupport.h"

using namespace score_support;
using namespace score_testing;
using Log = std::vector<std::string>;

namespace {

using Start = ReplayStart;

// The fixture owns the dialog. Closing only takes it off the cast, so a test can still read the
// shown board afterwards; the delete comes in the next Open or in TearDown.
class ReplayDialogTest : public ScoreDialogTest {
protected:
    void TearDown() override
    {
        // The dialog was built on the cast, layout, store and look, so it goes before the base
        // class takes its share down.
        delete _dialog;
        _dialog = nullptr;
        ScoreDialogTest::TearDown();
    }
    ReplayDialog* Open(const Start& s = Start())
    {
        // The old dialog goes before its store and look are replaced, since it holds plain
        // pointers to both. The log is cleared after that, so it starts with the new dialog.
        delete _dialog;
        _listener.log.clear();
        // The keys end in level-round-cycle: on 3-2 at rank 1 the record is 800, held by Bee, and
        // Ant's own best is 650. Other boards have no entry.
        OpenStore("[rounds]\nsc3-2-1=800\npl3-2-1=Bee\nsc_Ant_3-2-1=650\n");
        _look = std::make_unique<DialogAttributes>(nullptr, nullptr, nullptr);
        _look->InitImages(_layout->_replayImage, _layout->_replayButton1Image,
                          s.layoutB ? _layout->_replayButton2ImageB : _layout->_replayButton2ImageA, nullptr, nullptr,
                          nullptr);
        _dialog = new ReplayDialog(s.layoutB, s.maxLevel, s.maxRound, s.maxCycle, 1, 1, s.cycle, s.level, s.round,
                                   s.cycle, "Ant", _layout.get(), _store.get(), _cast, 71, _look.get(), &_listener);
        Show(_dialog);
        return _dialog;
    }
    // Goes straight to the dialog's slider handler, past the mouse, yet the listener still hears
    // it: board 6 is logged as "set 200 18 0".
    void ShowBoard(int board) { _dialog->SliderSet(200, ScoreBoardDialog::SliderValueForBoard(board)); }
    std::vector<int> Shown() { return {_dialog->GetShownLevel(), _dialog->GetShownRound(), _dialog->GetShownCycle()}; }
    bool IsOpen() { return _cast->GetDialog() == _dialog; }

    ReplayDialog* _dialog = nullptr;
};

} // namespace

TEST_F(ReplayDialogTest, ALockedBoardCannotBeChosenByClickOrEnter)
{
    Open();
    // Board 12 is level 3, round 2. The dialog starts at rank 2, where this board is out of reach.
    ShowBoard(12);
    EXPECT_EQ(_dialog->GetBoardItem()->GetFrame(), ScoreBoardDialog::LockedFrame);
    EXPECT_TRUE(_dialog->GetOkButton()->IsInactive());
    // Moving the slider was logged too; clearing it lets the empty log below prove that neither
    // Enter nor the click reported anything.
    _listener.log.clear();

    Key(KeyEnter, 13);
    Frames(5);
    Click(_dialog, _dialog->GetOkButton());
    Frames(5);
    EXPECT_TRUE(IsOpen());
    EXPECT_TRUE(_listener.log.empty());

    // The same board at the lower rank was passed: it can be replayed.
    Click(_dialog, _dialog->RankButton(1));
    EXPECT_EQ(_dialog->GetBoardItem()->GetFrame(), 12);
    EXPECT_FALSE(_dialog->GetOkButton()->IsInactive());
    Key(KeyEnter, 13);
    Frames(20);
    EXPECT_FALSE(IsOpen());
    // The last number is the mouse button, and 0 stands for a key: the rank button was clicked, OK
    // was reached with Enter. The dialog is already detached when the closing click is told.
    EXPECT_EQ(_listener.log, (Log{"clicked 201 1", "detached", "clicked 1 0"}));
    EXPECT_EQ(Shown(), (std::vector<int>{3, 2, 1}));
}

TEST_F(ReplayDialogTest, OkAndEnterReportTheChosenBoardAndRank)
{
    Open();
    ShowBoard(6);
    EXPECT_EQ(_dialog->GetCaptionItem()->GetText(), "Level 2-2");
    Click(_dialog, _dialog->GetOkButton());
    Frames(20);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(_listener.log, (Log{"set 200 18 0", "detached", "clicked 1 1"}));
    EXPECT_EQ(Shown(), (std::vector<int>{2, 2, 2}));

    Open();
    Click(_dialog, _dialog->RankButton(1));
    ShowBoard(12);
    EXPECT_EQ(_dialog->GetYourBestItem()->GetText(), "Your best: 650");
    EXPECT_EQ(_dialog->GetRecordItem()->GetText(), "Record: 800");
    EXPECT_EQ(_dialog->GetHolderItem()->GetText(), "Held by: Bee");
    Key(KeyEnter, 13);
    Frames(20);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(Shown(), (std::vector<int>{3, 2, 1}));
}

TEST_F(ReplayDialogTest, CancelAndEscGiveBackTheStartBoardAndRank)
{
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey);
        Open();
        // Both the rank and the board are moved away from the start first, so that giving back 1,
        // 2, 2 shows that cancel restores all three values.
        Click(_dialog, _dialog->RankButton(1));
        ShowBoard(30);
        EXPECT_EQ(Shown(), (std::vector<int>{5, 5, 1}));
        if (byKey) {
            Key(KeyEsc, 27);
        } else {
            Click(_dialog, _dialog->GetCancelButton());
        }
        Frames(20);
        EXPECT_FALSE(IsOpen());
        EXPECT_EQ(_listener.log.back(), byKey ? "clicked 2 0" : "clicked 2 1");
        EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 2}));
    }
}

TEST_F(ReplayDialogTest, LayoutBMovesTheButtonsAndTheScreenKeepsItsTitleAndOverlay)
{
    struct Case {
        bool layoutB;
        Point ok;
        Point cancel;
    };
    // Only the button positions differ between the layouts. Enter and Esc must stay tied to OK and
    // cancel wherever these stand.
    for (const Case& c : std::vector<Case>{{false, {100, 420}, {200, 420}}, {true, {300, 420}, {400, 420}}}) {
        SCOPED_TRACE(c.layoutB);
        Open({.layoutB = c.layoutB});
        EXPECT_EQ(_dialog->GetOkButton()->GetX(), c.ok.x);
        EXPECT_EQ(_dialog->GetOkButton()->GetY(), c.ok.y);
        EXPECT_EQ(_dialog->GetCancelButton()->GetX(), c.cancel.x);
        EXPECT_EQ(_dialog->GetCancelButton()->GetY(), c.cancel.y);
        EXPECT_EQ(_dialog->GetEnterItem(), _dialog->GetOkButton());
        EXPECT_EQ(_dialog->GetEscItem(), _dialog->GetCancelButton());
        EXPECT_EQ(_dialog->GetTitleItem()->GetText(), "Replay a board");
        EXPECT_EQ(CountPixels(_dialog, Rectangle(20, 440, 30, 20), OverlayColor), 30 * 20 - 1);
    }
}

TEST_F(ReplayDialogTest, AMaximumCycleAboveFiveNeverLocksABoard)
{
    // Rank 5 lies below the maximum cycle 7, so its boards count as passed and the limit of level
    // 1, round 1 locks none of them. There are still just five rank buttons.
    Open({.maxLevel = 1, .maxRound = 1, .maxCycle = 7, .cycle = 5});
    EXPECT_EQ(_dialog->GetRankButtons().size(), 5u);
    for (int board : {1, 20, 35}) {
        ShowBoard(board);
        EXPECT_EQ(_dialog->GetBoardItem()->GetFrame(), board);
        EXPECT_FALSE(_dialog->GetOkButton()->IsInactive());
    }
}

TEST_F(ReplayDialogTest, AStartBoardBeyondTheReachOpensLocked)
{
    Open({.level = 4, .round = 1});
    EXPECT_EQ(_dialog->GetBoardItem()->GetFrame(), ScoreBoardDialog::LockedFrame);
    EXPECT_TRUE(_dialog->GetOkButton()->IsInactive());
    Key(KeyEnter, 13);
    Frames(5);
    EXPECT_TRUE(IsOpen());
}

TEST_F(ReplayDialogTest, AStartRankWithoutItsButtonIsTheNearestAndCancelGivesThatBack)
{
    Open({.cycle = 9});
    // Rank 9 has no button, so the dialog falls back to rank 2. The button of the current rank is
    // the inactive one.
    EXPECT_EQ(_dialog->GetRankIndex(), 2);
    EXPECT_TRUE(_dialog->RankButton(2)->IsInactive());
    EXPECT_FALSE(_dialog->RankButton(1)->IsInactive());
    EXPECT_EQ(_dialog->GetRankItem()->GetText(), "Adventurer");
    Click(_dialog, _dialog->RankButton(1));
    Key(KeyEsc, 27);
    Frames(20);
    EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 2}));
}

TEST_F(ReplayDialogTest, TheMouseMovesTheSliderAndSwitchesTheRank)
{
    Open();
    DialogItem* slider = _dialog->GetSliderItem();
    // The track is 210 wide with a 10 wide knob: 5 + 100 pixels in is the middle.
    Click(_dialog, slider, 105, 4);
    // 100 of the 200 pixels the knob can travel give the value 50, which is board 18, or level 4,
    // round 1.
    EXPECT_EQ(slider->GetSliderValue(), 50);
    EXPECT_EQ(Shown(), (std::vector<int>{4, 1, 2}));
    EXPECT_EQ(_dialog->GetBoardItem()->GetFrame(), ScoreBoardDialog::LockedFrame);
    Click(_dialog, _dialog->RankButton(1));
    EXPECT_EQ(_dialog->GetBoardItem()->GetFrame(), 18);
    EXPECT_EQ(_dialog->GetOutlineItem()->GetFrame(), 0);
    // Pixel 0 lies before the knob's middle at 5; the value stops at 0 instead of going negative,
    // which selects the first board.
    Click(_dialog, slider, 0, 4);
    EXPECT_EQ(Shown(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(_listener.log, (Log{"set 200 50 0", "clicked 201 1", "set 200 0 0"}));
}

TEST_F(ReplayDialogTest, WithoutLayoutOrStoreBothScreensSayItAndStayUsable)
{
    OpenStore("");
    DialogAttributes look(nullptr, nullptr, nullptr);
    {
        // These dialogs have no listener either, so the calls below also cover reporting to
        // nobody. They live on the stack and are never shown.
        ReplayDialog replay(false, 2, 3, 2, 1, 1, 1, 1, 1, 1, "Ant", nullptr, _store.get(), _cast, 71, &look, nullptr);
        replay.SliderSet(200, 50);
        replay.DialogButtonClicked(71, 202, 1);
        EXPECT_EQ(replay.GetShownCycle(), 2);
        HighScoresDialog scores(2, 3, 2, 1, 1, 1, 1, 1, 1, "Ant", nullptr, nullptr, _cast, 70, &look, nullptr);
        scores.DialogButtonClicked(70, 1, 1);
        EXPECT_TRUE(scores.GetRows().empty());
    }
    // Checked before the next dialog is built without a store, so the store message has to come
    // from the high scores dialog above.
    EXPECT_TRUE(testing_support::DebugLogContains("The score dialog has no layout"));
    EXPECT_TRUE(testing_support::DebugLogContains("The score dialog has no score store"));

    // With the layout but no store every board reads as unplayed.
    ReplayDialog replay(false, 2, 3, 2, 1, 1, 1, 1, 1, 1, "Ant", _layout.get(), nullptr, _cast, 71, &look, nullptr);
    EXPECT_EQ(replay.GetRecordItem()->GetText(), "Record: 0");
    EXPECT_EQ(replay.GetHolderItem()->GetText(), "Held by: ");
}
