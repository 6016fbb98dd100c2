/*
 * Opens the replay dialog on a test stage, works it with clicks, keys and slider moves, and checks
 * which board and rank it hands back and what its listener hears. Open builds a fresh dialog over
 * one shared look and runs past the opening; ShowBoard, Click and Key then act on it, and Run
 * gives the fade-out time to end. Closing only detaches the dialog, so the choice can still be
 * read from the object, which the fixture deletes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/dialogs/DialogItem.h"
#include "framework/shell/HighScoresDialog.h"
#include "framework/stage/Cast.h"
#include "game/flow/OrvanReplayDialog.h"
#include "tests/flow/GameScoreDialogTestSupport.h"

using namespace score_dialogs;

namespace {

using Start = ReplayStart;

class OrvanReplayDialogTest : public GameScoreDialogTest {
protected:
    void TearDown() override
    {
        // The dialog was handed the fixture's cast, configuration, store, look and listener, so it
        // goes before the base class takes those down.
        delete _dialog;
        _dialog = nullptr;
        GameScoreDialogTest::TearDown();
    }

    // As the game script opens it: the look made once and kept, its images set at every opening.
    OrvanReplayDialog* Open(const Start& s = Start())
    {
        Readers();
        delete _dialog;
        // Cleared after the old dialog is gone and before the new one exists, so the log holds the
        // new dialog's events alone.
        _listener.log.clear();
        if (!_look) {
            // Only the first opening makes the look; a later one with the other layout relies on
            // SetImages below to change it.
            _look.reset(OrvanReplayDialog::MakeAttributes(_config.get(), _app.get(), s.layoutB));
        }
        OrvanReplayDialog::SetImages(_look.get(), _config.get(), s.layoutB);
        _dialog = new OrvanReplayDialog(s.layoutB, s.maxLevel, s.maxRound, s.maxCycle, 1, 1, s.cycle, s.level,
                                        s.round, s.cycle, "Ant", _config.get(), _store.get(), _cast,
                                        OrvanReplayDialog::DialogIdGameReplay, _look.get(), &_listener);
        Show(_dialog);
        // Clicks right after a dialog opens are refused by the cast.
        Run(400);
        return _dialog;
    }

    // Boards count from 0 across the levels: 6 is level 2 round 2 and 12 is level 3 round 2. Item
    // 200 is the slider, and its value is not the board number: board 12 stands at 34.
    void ShowBoard(int board) { _dialog->SliderSet(200, ScoreBoardDialog::SliderValueForBoard(board)); }
    std::vector<int> Shown() { return {_dialog->GetShownLevel(), _dialog->GetShownRound(), _dialog->GetShownCycle()}; }
    bool IsOpen() { return _cast->GetDialog() == _dialog; }

    OrvanReplayDialog* _dialog = nullptr;
};

} // namespace

TEST_F(OrvanReplayDialogTest, FromTheMenuTheButtonsStandAtTheirAPlacesAndAfterAReplayAtTheirBPlaces)
{
    struct Case {
        bool layoutB;
        Point ok;
        Point cancel;
        const char* cancelImage;
    };
    // One look for both, as the script keeps it: its images are set again at every opening.
    for (const Case& c : std::vector<Case>{{false, {100, 360}, {200, 360}, "a"},
                                           {true, {300, 360}, {400, 360}, "b"},
                                           {false, {100, 360}, {200, 360}, "a"}}) {
        SCOPED_TRACE(c.layoutB);
        Open({.layoutB = c.layoutB});
        EXPECT_EQ(_dialog->GetClassMemberType(), MemberTypeDialogImage);
        EXPECT_EQ(_dialog->GetName(), "ReplayDialog");
        ASSERT_FALSE(_dialog->ShowsPlainBackground());
        DialogItem* ok = _dialog->GetOkButton();
        DialogItem* cancel = _dialog->GetCancelButton();
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(ok->GetX(), c.ok.x);
        EXPECT_EQ(ok->GetY(), c.ok.y);
        EXPECT_EQ(cancel->GetX(), c.cancel.x);
        EXPECT_EQ(cancel->GetY(), c.cancel.y);
        EXPECT_EQ(ok->GetImage(), _config->_replayButton1Image);
        EXPECT_EQ(cancel->GetImage(),
                  c.layoutB ? _config->_replayButton2ImageB : _config->_replayButton2ImageA) << c.cancelImage;
        EXPECT_EQ(_dialog->GetEnterItem(), ok);
        EXPECT_EQ(_dialog->GetEscItem(), cancel);
        // The overlay stands in every state of this dialog; it and every picture are drawn keyed.
        EXPECT_EQ(OverlayPixels(_dialog), 30 * 30);
        EXPECT_EQ(KeyHoles(_dialog), 0);
        EXPECT_EQ(_dialog->GetFadeOutTime(), FadeMs);
    }
}

TEST_F(OrvanReplayDialogTest, OkAndEnterReportTheChosenBoardAndRankWithTheDialogsId)
{
    // Board 3-2 at rank 1 has 800 by Bee as its record, while Ant, the player Open names, has 650
    // there.
    WriteScores("[rounds]\nsc3-2-1=800\npl3-2-1=Bee\nsc_Ant_3-2-1=650\n");
    Open();
    // Rank 1 is chosen first because board 12 is locked at the rank the dialog opens with, and OK
    // does nothing on a locked board.
    Click(_dialog, _dialog->RankButton(1));
    ShowBoard(12);
    EXPECT_EQ(_dialog->GetCaptionItem()->GetText(), "Level 3-2");
    EXPECT_EQ(_dialog->GetRankItem()->GetText(), "Explorer");
    EXPECT_EQ(_dialog->GetYourBestItem()->GetText(), "Your best: 650");
    EXPECT_EQ(_dialog->GetHolderItem()->GetText(), "Held by: Bee");
    Click(_dialog, _dialog->GetOkButton());
    Run(400);
    EXPECT_FALSE(IsOpen());
    // The fade-out comes first: the click is heard before the detach.
    EXPECT_EQ(_listener.log, (Log{"clicked 8 201 1", "set 8 200 34", "clicked 8 1 1", "detached 8"}));
    EXPECT_EQ(Shown(), (std::vector<int>{3, 2, 1}));

    Open();
    ShowBoard(6);
    // No rank is pressed this time, so the starting rank 2 comes back with the board. A key is
    // logged with a last number of 0 where a mouse click gives 1.
    Key(KeyEnter, 13);
    Run(400);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(_listener.log, (Log{"set 8 200 18", "clicked 8 1 0", "detached 8"}));
    EXPECT_EQ(Shown(), (std::vector<int>{2, 2, 2}));
}

TEST_F(OrvanReplayDialogTest, ALockedBoardAtTheHighestRankIsNeverChosenAndCancelGivesBackTheStart)
{
    Open();
    ShowBoard(12);
    EXPECT_EQ(_dialog->GetBoardItem()->GetFrame(), ScoreBoardDialog::LockedFrame);
    EXPECT_TRUE(_dialog->GetOkButton()->IsInactive());
    EXPECT_TRUE(_dialog->IsShownBoardLocked());
    // Drops the slider's entry, so an empty log afterwards shows that neither attempt to accept
    // was reported.
    _listener.log.clear();

    // Neither the click nor Enter closes it.
    Click(_dialog, _dialog->GetOkButton());
    Key(KeyEnter, 13);
    Run(400);
    EXPECT_TRUE(IsOpen());
    EXPECT_TRUE(_listener.log.empty());

    // Back on an open board OK is active again; at the lower rank the same board is open.
    ShowBoard(7);
    EXPECT_EQ(_dialog->GetBoardItem()->GetFrame(), 7);
    EXPECT_FALSE(_dialog->GetOkButton()->IsInactive());
    ShowBoard(12);
    Click(_dialog, _dialog->RankButton(1));
    EXPECT_EQ(_dialog->GetBoardItem()->GetFrame(), 12);
    EXPECT_FALSE(_dialog->IsShownBoardLocked());

    Click(_dialog, _dialog->GetCancelButton());
    Run(400);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(_listener.log.back(), "detached 8");
    EXPECT_EQ(_listener.log[_listener.log.size() - 2], "clicked 8 2 1");
    // The board and rank chosen above, 3-2 at rank 1, are dropped in favour of the start.
    EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 2}));
}

TEST_F(OrvanReplayDialogTest, AStartBoardBeyondTheReachOpensLockedAndOnlyCancelCloses)
{
    Open({.level = 4, .round = 1});
    EXPECT_EQ(_dialog->GetBoardItem()->GetFrame(), ScoreBoardDialog::LockedFrame);
    EXPECT_TRUE(_dialog->GetOkButton()->IsInactive());
    Key(KeyEnter, 13);
    Run(400);
    EXPECT_TRUE(IsOpen());
    Key(KeyEsc, 27);
    Run(400);
    // Enter left no entry; Esc alone is reported, as Cancel's item 2 with 0 for a key.
    EXPECT_EQ(_listener.log, (Log{"clicked 8 2 0", "detached 8"}));
}

TEST_F(OrvanReplayDialogTest, AStartRankPastTheFifthSelectsTheFifth)
{
    // Rank 7 is held to 5, the last button. The reach is only board 1-1, yet 3-1 is open, because
    // the reach in rank, also 7, lies past the fifth.
    Open({.maxLevel = 1, .maxRound = 1, .maxCycle = 7, .level = 3, .round = 1, .cycle = 7});
    EXPECT_EQ(_dialog->GetRankButtons().size(), 5u);
    EXPECT_EQ(_dialog->GetRankIndex(), 5);
    EXPECT_TRUE(_dialog->RankButton(5)->IsInactive());
    EXPECT_EQ(_dialog->GetRankItem()->GetText(), "Researcher");
    EXPECT_FALSE(_dialog->IsShownBoardLocked()) << "past the fifth rank every board is open";
    Key(KeyEnter, 13);
    Run(400);
    EXPECT_EQ(Shown(), (std::vector<int>{3, 1, 5}));
}

TEST_F(OrvanReplayDialogTest, TheSkullPlaysASecondAfterOpeningAndAgainAfterAPressOutside)
{
    Readers();
    _look.reset(OrvanReplayDialog::MakeAttributes(_config.get(), _app.get(), false));
    // Built by hand since Open runs 400 ms, which would eat into the second the skull waits.
    _dialog = new OrvanReplayDialog(false, 2, 3, 2, 1, 1, 1, 1, 1, 1, "Ant", _config.get(), _store.get(), _cast,
                                    OrvanReplayDialog::DialogIdGameReplay, _look.get(), &_listener);
    Show(_dialog);
    ExpectSkullRunsAfterASecondAndAfterAPressOutside(_dialog, _dialog->GetSkull().GetItem());
}

TEST_F(OrvanReplayDialogTest, WithoutItsConfigurationItSaysSoAndNeitherButtonNorSliderBreaksIt)
{
    // Declared outside the block so that the look outlives the dialog it is given to.
    DialogAttributes look(nullptr, nullptr, nullptr);
    OrvanReplayDialog::SetImages(&look, nullptr, true);
    {
        OrvanReplayDialog bare(true, 2, 3, 2, 1, 1, 1, 1, 1, 1, "Ant", nullptr, nullptr, _cast, 8, &look, nullptr);
        bare.Show(0, 0, -1, -1, false, 0);
        Run(1200);
        // With no items made, the events are sent straight to the handlers; the press on 202 still
        // moves the rank from 1 to 2.
        bare.DialogItemSet(8, 200, 50, false);
        bare.DialogButtonClicked(8, 202, 1);
        EXPECT_EQ(bare.GetShownCycle(), 2);
        EXPECT_EQ(bare.GetOkButton(), nullptr);
        Key(KeyEnter, 13);
        Key(KeyEsc, 27);
    }
    EXPECT_TRUE(testing_support::DebugLogContains("The score dialog has no layout"));
}
