/*
 * Opens the high scores dialog on prepared scores and layout, drives it with clicks, keys and
 * slider moves, and checks its items, its pixels and what its listener hears. The base fixture
 * supplies the cast, configuration, score store, listener log and the helpers that pass time.
 * Scores and layout entries have to be changed before Open, which calls Readers and then builds
 * the dialog from them. The last test takes away pictures, configuration and store to show what
 * the dialog does without each.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/dialogs/DialogItem.h"
#include "framework/stage/Cast.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "game/flow/OrvanHighScoresDialog.h"
#include "tests/flow/GameScoreDialogTestSupport.h"
#include "tests/support/DialogItems.h"

using namespace score_dialogs;

namespace {

// The furthest board and rank reached, the saved rank and the model's board and rank.
struct Start {
    int maxLevel = 5;
    int maxRound = 10;
    int maxCycle = 3;
    int savedCycle = 2;
    int level = 2;
    int round = 3;
    int cycle = 2;
};

class OrvanHighScoresDialogTest : public GameScoreDialogTest {
protected:
    // The dialog goes first, because it was given pointers to the configuration, store, cast and
    // look of the fixture. A dialog that has closed is still owned here, and deleting null is fine
    // when none was opened.
    void TearDown() override
    {
        delete _dialog;
        _dialog = nullptr;
        GameScoreDialogTest::TearDown();
    }

    // As the game script opens it, with its look made once and kept.
    OrvanHighScoresDialog* Open(const Start& s = Start())
    {
        Readers();
        delete _dialog;
        // Cleared after the old dialog is gone, so the log holds only what the new one reports.
        _listener.log.clear();
        if (!_look) {
            _look.reset(OrvanHighScoresDialog::MakeAttributes(_config.get(), _app.get()));
        }
        // Three triples of level, round and cycle: the furthest reached, the saved place and the
        // model's place. The saved and the model's place share their board here and differ only in
        // the cycle.
        _dialog = new OrvanHighScoresDialog(s.maxLevel, s.maxRound, s.maxCycle, s.level, s.round, s.savedCycle,
                                            s.level, s.round, s.cycle, "Ant", _config.get(), _store.get(), _cast,
                                            OrvanHighScoresDialog::DialogIdGameHighScores, _look.get(), &_listener);
        Show(_dialog);
        return _dialog;
    }

    DialogItem* DoneButton() { return testing_support::FindButton(_dialog, OrvanHighScoresDialog::DoneButtonId); }

    // Closing takes the dialog off the cast but does not delete it, so comparing the pointers is
    // enough and _dialog can still be read afterwards.
    bool IsOpen() { return _cast->GetDialog() == _dialog; }

    OrvanHighScoresDialog* _dialog = nullptr;
};

} // namespace

TEST_F(OrvanHighScoresDialogTest, OpensOnTheBestGamesOverTheReplayPictureAndTogglesToTheModelsBoard)
{
    // The extra lines are keyed by level-round-cycle. For board 2-3 at cycle 2 they give the
    // record 800, its holder Bee and Ant's own best of 650, which the board view has to show
    // below.
    WriteScores(GamesFile({{9000, "Bee", 3, 2, 1}, {5000, "Ant", 2, 3, 2}, {100, "Cy", 1, 1, 1}},
                           "sc2-3-2=800\npl2-3-2=Bee\nsc_Ant_2-3-2=650\n"));
    Open();
    // An image dialog as large as its picture, not the engine's resizable one.
    EXPECT_EQ(_dialog->GetClassMemberType(), MemberTypeDialogImage);
    EXPECT_EQ(_dialog->GetName(), "HighScoresDialog");
    ASSERT_FALSE(_dialog->ShowsPlainBackground());
    EXPECT_EQ(_dialog->GetCanvas()->GetW(), 500);
    EXPECT_EQ(_dialog->GetCanvas()->GetH(), 400);
    EXPECT_EQ(_dialog->GetFadeInTime(), FadeMs);
    EXPECT_EQ(_dialog->GetFadeOutTime(), FadeMs);
    EXPECT_EQ(_dialog->GetShadowPos().x, 6);
    EXPECT_TRUE(_dialog->AllowDragging());
    EXPECT_EQ(_dialog->GetToggleButton()->GetImage(), _config->_highScoresLevelScoresImage);
    ASSERT_NE(DoneButton(), nullptr);
    EXPECT_EQ(DoneButton()->GetImage(), _config->_highScoresDoneImage);
    EXPECT_EQ(_dialog->GetEscItem(), DoneButton());
    EXPECT_EQ(_dialog->GetEnterItem(), nullptr);

    EXPECT_TRUE(_dialog->IsShowingGameScores());
    EXPECT_EQ(_dialog->GetTitleItem()->GetText(), "Best games");
    // Three games were written, yet there are five rows; the spare ones are filled with
    // placeholders.
    ASSERT_EQ(_dialog->GetRows().size(), 5u);
    EXPECT_EQ(_dialog->GetRows()[1]->nameItem->GetText(), "Ant");
    EXPECT_TRUE(_dialog->GetRows()[0]->nameItem->IsVisible());
    EXPECT_FALSE(_dialog->GetBoardItem()->IsVisible());
    EXPECT_EQ(OverlayPixels(_dialog), 0) << "the best-games view has no overlay";
    EXPECT_EQ(KeyHoles(_dialog), 0) << "the rows' pictures are drawn keyed";

    Run(400);
    Click(_dialog, _dialog->GetToggleButton());
    Frame();
    EXPECT_TRUE(IsOpen());
    // The numbers are the dialog's id, the item's id and a last value that is 1 for a mouse click;
    // when Esc stands in for Done it is 0.
    EXPECT_EQ(_listener.log, (Log{"clicked 7 1 1"}));
    EXPECT_FALSE(_dialog->IsShowingGameScores());
    EXPECT_EQ(_dialog->GetTitleItem()->GetText(), "Board scores");
    EXPECT_EQ(_dialog->GetToggleButton()->GetImage(), _config->_highScoresGameScoresImage);
    EXPECT_FALSE(_dialog->GetRows()[0]->nameItem->IsVisible());
    EXPECT_TRUE(_dialog->GetBoardItem()->IsVisible());
    EXPECT_EQ(_dialog->GetBoardItem()->GetFrame(), 7);
    EXPECT_EQ(OverlayPixels(_dialog), 30 * 30);
    EXPECT_EQ(KeyHoles(_dialog), 0) << "the overlay, the slider and every picture are drawn keyed";

    // The caption and the rank title centred together on the picture; the x is written back
    // into the configuration, as the board chooser of every score dialog shares it.
    DialogItem* caption = _dialog->GetCaptionItem();
    DialogItem* rank = _dialog->GetRankItem();
    EXPECT_EQ(caption->GetText(), "Level 2-3");
    EXPECT_EQ(rank->GetText(), "Adventurer");
    Font* first = _config->_replayFont1;
    const int w1 = first->TextDim("Level 2-3").w;
    // The margins left and right of the pair are equal, with 10 between the texts. Were they 90
    // and 100 wide, x would be (500 - 10 - 90 - 100) / 2 = 150, and the rank would start at 250
    // and end at 350.
    const int x = (500 - 10 - w1 - first->TextDim("Adventurer").w) / 2;
    EXPECT_EQ(caption->GetX(), x);
    EXPECT_EQ(rank->GetX(), x + w1 + 10);
    EXPECT_EQ(_config->_replayLevelPos.x, x);
    EXPECT_GT(CountTextPixels(_dialog, rank, RankColors[2]), 20);
    EXPECT_EQ(_dialog->GetYourBestItem()->GetText(), "Your best: 650");
    EXPECT_EQ(_dialog->GetRecordItem()->GetText(), "Record: 800");
    EXPECT_EQ(_dialog->GetHolderItem()->GetText(), "Held by: Bee");

    Click(_dialog, _dialog->GetToggleButton());
    Frame();
    EXPECT_TRUE(_dialog->IsShowingGameScores());
    EXPECT_EQ(OverlayPixels(_dialog), 0);
    EXPECT_FALSE(_dialog->GetCaptionItem()->IsVisible());
}

// The outline frame is the saved rank less one, at most 4, so saved rank 7 gives frame 4. The
// selected button is the model's cycle, at most 5, and then at most the highest rank reached:
// cycle 4 with only two ranks reached selects rank 2.
TEST_F(OrvanHighScoresDialogTest, TheOutlineShowsTheSavedRankAndTheButtonTheModelsRankUpToTheFifth)
{
    struct Case {
        Start start;
        int outline;
        int selected;
        std::string title;
    };
    const std::vector<Case> cases = {
        // Saved at rank 3 but playing rank 2 again.
        {{.maxCycle = 3, .savedCycle = 3, .cycle = 2}, 2, 2, "Adventurer"},
        // Past the fifth rank the fifth is selected and shown.
        {{.maxCycle = 7, .savedCycle = 7, .cycle = 7}, 4, 5, "Researcher"},
        {{.maxCycle = 5, .savedCycle = 1, .cycle = 5}, 0, 5, "Researcher"},
        // A rank not reached names no button: the nearest is selected and shown.
        {{.maxCycle = 2, .savedCycle = 2, .cycle = 4}, 1, 2, "Adventurer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + " at cycle " + std::to_string(c.start.cycle));
        Open(c.start);
        EXPECT_EQ(_dialog->GetOutlineItem()->GetFrame(), c.outline);
        EXPECT_EQ(_dialog->GetRankIndex(), c.selected);
        EXPECT_EQ(_dialog->GetShownCycle(), c.selected);
        EXPECT_EQ(_dialog->GetRankButtons().size(), static_cast<size_t>(std::min(c.start.maxCycle, 5)));
        for (DialogItem* button : _dialog->GetRankButtons()) {
            // Rank buttons have the ids 201 to 205, and the selected one is the one that cannot be
            // pressed. Id 200 is the slider.
            EXPECT_EQ(button->IsInactive(), button->GetID() == 200 + c.selected) << button->GetID();
        }
        EXPECT_EQ(_dialog->GetRankItem()->GetText(), c.title);
    }
    // Only the last case logs this: a missing button is reported, while a cycle past the fifth is
    // mapped to rank 5 without a word.
    EXPECT_TRUE(testing_support::DebugLogContains("Start rank 4 has no rank button; rank 2 is shown"));
    EXPECT_FALSE(testing_support::DebugLogContains("Start rank 7")) << "later cycles are the fifth rank";

    Open(cases[0].start);
    Run(400);
    Click(_dialog, _dialog->GetToggleButton());
    // The slider moves the board, never the rank or its outline.
    _dialog->SliderSet(200, 50);
    // The slider's range ends at the furthest board, 5-10 here, so its middle falls on 4-1.
    EXPECT_EQ(_dialog->GetCaptionItem()->GetText(), "Level 4-1");
    EXPECT_EQ(_dialog->GetOutlineItem()->GetFrame(), 2);
    EXPECT_TRUE(_dialog->RankButton(2)->IsInactive());
    Click(_dialog, _dialog->RankButton(3));
    // The outline was already on the saved rank 3, so this click leaves it where it is. The click
    // on rank 1 below shows that it does follow the buttons.
    EXPECT_EQ(_dialog->GetOutlineItem()->GetFrame(), 2);
    EXPECT_TRUE(_dialog->RankButton(3)->IsInactive());
    EXPECT_FALSE(_dialog->RankButton(2)->IsInactive());
    Click(_dialog, _dialog->RankButton(1));
    EXPECT_EQ(_dialog->GetOutlineItem()->GetFrame(), 0);
    EXPECT_EQ(_dialog->GetRankItem()->GetText(), "Explorer");
    EXPECT_EQ(_listener.log, (Log{"clicked 7 1 1", "set 7 200 50", "clicked 7 203 1", "clicked 7 201 1"}));
    EXPECT_TRUE(IsOpen());
}

TEST_F(OrvanHighScoresDialogTest, TheSkullPlaysASecondAfterOpeningAndAgainAfterAPressOutside)
{
    Open();
    ExpectSkullRunsAfterASecondAndAfterAPressOutside(_dialog, _dialog->GetSkull().GetItem());
    // The press outside the dialog starts the skull but is not reported to the listener.
    EXPECT_TRUE(_listener.log.empty());
}

TEST_F(OrvanHighScoresDialogTest, DoneAndEscCloseAfterTheFadeAndEnterDoesNothing)
{
    for (const std::string how : {"enter", "done", "esc"}) {
        SCOPED_TRACE(how);
        Open();
        Run(400);
        if (how == "done") {
            Click(_dialog, DoneButton());
        } else {
            // 13 and 27 are the character codes of Enter and Esc. Enter has no item in this
            // dialog, so it must neither close it nor reach the listener.
            Key(how == "enter" ? KeyEnter : KeyEsc, how == "enter" ? 13 : 27);
        }
        Run(400);
        if (how == "enter") {
            EXPECT_TRUE(IsOpen());
            EXPECT_TRUE(_listener.log.empty());
            continue;
        }
        EXPECT_FALSE(IsOpen());
        EXPECT_EQ(_listener.log, (Log{how == "done" ? "clicked 7 2 1" : "clicked 7 2 0", "detached 7"}));
    }
}

TEST_F(OrvanHighScoresDialogTest, RowsKeepTheirPicturesWithinTheStripsAndShowNamesSafely)
{
    // The first two games have ranks outside 1 to 5, and the third has no board. In the second
    // name the escape ends after 01 because y is not a hex digit; a letter from a to f there would
    // change the character.
    WriteScores(GamesFile({
        {9000, "Ant", 5, 15, 9},
        {5000, "C\x01y and a name far too long for its column", 2, 3, 0},
        {100, "Bee", 0, 0, 1},
    }));
    Open();
    const std::vector<HighScoreRow*>& rows = _dialog->GetRows();
    ASSERT_EQ(rows.size(), 5u);
    ASSERT_NE(rows[0]->boardItem, nullptr);
    EXPECT_EQ(rows[0]->boardItem->GetFrame(), 35);
    // Rank 9 would be frame 8 and rank 0 frame -1; they are held to the strip's ends, 4 and 0.
    EXPECT_EQ(rows[0]->rankItem->GetFrame(), 4);
    EXPECT_EQ(rows[1]->boardItem->GetFrame(), 7);
    EXPECT_EQ(rows[1]->rankItem->GetFrame(), 0);
    EXPECT_EQ(rows[2]->boardItem, nullptr) << "a game of no board has no pictures";

    const std::string name = rows[1]->nameItem->GetText();
    // A search at position 0 only, so this checks the start of the name: the control character has
    // become a question mark.
    EXPECT_EQ(name.rfind("C?y ", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 3), "...");
    EXPECT_LE(_config->_replayFont2->TextDim(name).w, 120);

    EXPECT_EQ(rows[0]->placeItem->GetText(), "1st");
    // The place comes from the row's position, so it is shown even where no game fills the row.
    EXPECT_EQ(rows[3]->placeItem->GetText(), "4th");
    EXPECT_EQ(rows[4]->nameItem->GetText(), "-");
    EXPECT_EQ(rows[4]->scoreItem->GetText(), "0");
}

TEST_F(OrvanHighScoresDialogTest, WithoutItsPicturesConfigurationOrStoreItSaysSoAndStillOpensAndCloses)
{
    for (const char* key : {"img", "boardsimg", "skullimg", "radio1img", "radio2img", "radio3img"}) {
        _layout.erase({"replay", key});
    }
    Open();
    EXPECT_TRUE(_dialog->ShowsPlainBackground());
    EXPECT_EQ(_dialog->GetBoardItem(), nullptr);
    EXPECT_EQ(_dialog->GetSkull().GetItem(), nullptr);
    EXPECT_TRUE(_dialog->GetRankButtons().empty());
    Run(400);
    Click(_dialog, _dialog->GetToggleButton());
    _dialog->SliderSet(200, 99);
    EXPECT_EQ(_dialog->GetCaptionItem()->GetText(), "Level 5-10");
    Run(3000);
    // Without its picture the skull has no item, yet its animation must still come to an end.
    EXPECT_FALSE(_dialog->GetSkull().IsAnimating()) << "the skull's loops still run out";
    Key(KeyEsc, 27);
    Run(400);
    EXPECT_EQ(_listener.log, (Log{"clicked 7 1 1", "set 7 200 99", "clicked 7 2 0", "detached 7"}));

    // Declared outside the block, so the look outlives the dialog that points to it.
    DialogAttributes look(nullptr, nullptr, nullptr);
    {
        OrvanHighScoresDialog bare(2, 3, 2, 1, 1, 1, 1, 1, 1, "Ant", nullptr, nullptr, _cast, 7, &look, nullptr);
        bare.Show(0, 0, -1, -1, false, 0);
        Run(1200);
        // Calls the handlers directly with the ids of the toggle, the second rank button and the
        // slider, so each one runs with no configuration, store or listener.
        bare.DialogButtonClicked(7, 1, 1);
        bare.DialogButtonClicked(7, 202, 1);
        bare.DialogItemSet(7, 200, 50, false);
        EXPECT_TRUE(bare.GetRows().empty());
    }
    EXPECT_TRUE(testing_support::DebugLogContains("The score dialog has no layout"));
    EXPECT_TRUE(testing_support::DebugLogContains("The score dialog has no score store"));

    // With the configuration but no store every board reads as unplayed.
    OrvanHighScoresDialog unscored(2, 3, 2, 1, 1, 1, 1, 1, 1, "Ant", _config.get(), nullptr, _cast, 7, _look.get(),
                                   nullptr);
    // Read without Show, so these texts are already set by the constructor. With no store there
    // are no rows at all, unlike a store with too few games, which still gives five.
    EXPECT_EQ(unscored.GetRecordItem()->GetText(), "Record: 0");
    EXPECT_EQ(unscored.GetHolderItem()->GetText(), "Held by: ");
    EXPECT_TRUE(unscored.GetRows().empty());
}
