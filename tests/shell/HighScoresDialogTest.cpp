/*
 * Tests the high scores dialog, which switches between a table of the best games and a chooser
 * that pages through board records by slider and rank button. The numbering test covers the static
 * conversions between level and round, board frame and slider value on which the chooser's
 * expected frames rest. The other tests write a scores file, let Open build a dialog on it from a
 * Start, and then click, move the slider or press keys. They read the results from the dialog's
 * items, the listener's log and the drawn pixels.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "framework/dialogs/DialogItem.h"
#include "framework/shell/HighScoresDialog.h"
#include "framework/shell/ReplayDialog.h"
#include "framework/stage/Cast.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "tests/shell/ScoreDialogTestSupport.h"
#include "tests/support/DialogItems.h"

using namespace score_support;
using namespace score_testing;
using testing_support::FindButton;
using testing_support::ReadFile;
using Log = std::vector<std::string>;

namespace {

// Where the dialog opens: the furthest board and rank reached, the saved rank, the start board.
struct Start {
    // Level 5 round 10 is board 35, the last one, so no board is locked unless a test lowers these
    // two.
    int maxLevel = 5;
    int maxRound = 10;
    // Decides how many rank buttons there are: 3 gives three, and anything above 5 still gives
    // five.
    int maxCycle = 3;
    // Places the outline when the dialog opens, while cycle selects the rank whose records are
    // shown.
    int savedCycle = 1;
    int level = 1;
    int round = 1;
    int cycle = 1;
};

class HighScoresDialogTest : public ScoreDialogTest {
protected:
    void TearDown() override
    {
        // The dialog was built on the layout, store and cast of the base fixture, so it is deleted
        // before the base tears down.
        delete _dialog;
        _dialog = nullptr;
        ScoreDialogTest::TearDown();
    }
    HighScoresDialog* Open(const Start& s = Start(), const std::string& scores = GamesFile({}))
    {
        // A test may open several dialogs in turn. The old one goes first, because its store and
        // look are about to be replaced; deleting null on the first call does nothing.
        delete _dialog;
        OpenStore(scores);
        _look = std::make_unique<DialogAttributes>(nullptr, nullptr, nullptr);
        _look->InitImages(_layout->_replayImage, _layout->_highScoresLevelScoresImage, _layout->_highScoresDoneImage,
                          nullptr, nullptr, nullptr);
        // Level and round are passed twice, first with the saved rank and then with the start
        // rank, so in these tests only the rank can differ between the two places.
        _dialog = new HighScoresDialog(s.maxLevel, s.maxRound, s.maxCycle, s.level, s.round, s.savedCycle, s.level,
                                       s.round, s.cycle, "Ant", _layout.get(), _store.get(), _cast, 70, _look.get(),
                                       &_listener);
        Show(_dialog);
        return _dialog;
    }
    // The button is a toggle, so this works only while the game scores are showing. A failed
    // assertion leaves just this helper, and the calling test goes on.
    void ToBoardView()
    {
        Click(_dialog, _dialog->GetToggleButton());
        ASSERT_FALSE(_dialog->IsShowingGameScores());
    }
    std::vector<int> InactiveRankButtons()
    {
        // A rank button's ID is 200 plus its rank. The button of the selected rank is the inactive
        // one, so the tests expect a single ID here.
        std::vector<int> ids;
        for (DialogItem* button : _dialog->GetRankButtons()) {
            if (button->IsInactive()) {
                ids.push_back(button->GetID());
            }
        }
        return ids;
    }

    HighScoresDialog* _dialog = nullptr;
};

// The fields are score, name, level, round and rank. Three games give the short table of five
// rows, the last two being fillers.
const std::vector<Game> ThreeGames = {
    {12500, "Ant", 2, 3, 1},
    {9000, "Bee", 1, 5, 2},
    {40, "Cy", 5, 10, 5},
};

// Six games are enough to switch the dialog to the long table of ten rows.
const std::vector<Game> SixGames = {
    {600, "A", 1, 1, 1}, {500, "B", 1, 2, 1}, {400, "C", 2, 1, 1},
    {300, "D", 3, 1, 2}, {200, "E", 4, 1, 3}, {100, "F", 5, 1, 4},
};

} // namespace

// Needs no fixture, because the conversions are static and use neither a dialog nor a store.
TEST(ScoreBoardNumbering, LevelsRoundsBoardsAndSliderValuesAgree)
{
    struct Case {
        int level;
        int round;
        int board;
    };
    // The levels have 5, 6, 7, 8 and 10 rounds, so they start at boards 0, 5, 11, 18 and 26. Level
    // 4 round 8 is 18 + 8 - 1 = 25.
    const std::vector<Case> boards = {
        {1, 1, 0}, {1, 5, 4}, {2, 1, 5}, {2, 6, 10}, {3, 1, 11}, {3, 7, 17},
        {4, 1, 18}, {4, 8, 25}, {5, 1, 26}, {5, 10, 35},
        // Levels outside 2 to 5 count as level 1, and the round is taken as it is.
        {0, 0, -1}, {9, 3, 2}, {-4, 2, 1},
    };
    for (const Case& c : boards) {
        EXPECT_EQ(ScoreBoardDialog::GetBoardFrameNum(c.level, c.round), c.board) << c.level << "-" << c.round;
    }
    for (int board = 0; board < ScoreBoardDialog::BoardCount; ++board) {
        const int level = ScoreBoardDialog::GetLevelNum(board);
        const int round = ScoreBoardDialog::GetRoundNum(board);
        EXPECT_EQ(ScoreBoardDialog::GetBoardFrameNum(level, round), board);
        // Going from board to slider value and back must not drift, or a dialog opened on a board
        // would show its neighbour once the slider is read.
        EXPECT_EQ(ScoreBoardDialog::BoardForSliderValue(ScoreBoardDialog::SliderValueForBoard(board)), board);
    }
    // A board past the last is not clamped here: it stays in level 5, and 40 - 26 + 1 gives round
    // 15.
    EXPECT_EQ(ScoreBoardDialog::GetLevelNum(40), 5);
    EXPECT_EQ(ScoreBoardDialog::GetRoundNum(40), 15);

    // The expected values are the middle of each board's share of the slider, rounded down: board
    // 17 gives 17.5 * 100 / 36 = 48.6, so 48. The first and last boards sit at the very ends
    // instead, at 0 and 100.
    const std::vector<std::pair<int, int>> boardToValue = {{0, 0}, {1, 4}, {17, 48}, {34, 95}, {35, 100}};
    for (auto [board, value] : boardToValue) {
        EXPECT_EQ(ScoreBoardDialog::SliderValueForBoard(board), value) << board;
    }
    // The way back is value * 36 / 100 rounded down: 50 gives 18, and 99 gives 35.64, so 35. The
    // value 100 would give 36 and is held at 35, as are larger values, and negative ones give 0.
    const std::vector<std::pair<int, int>> valueToBoard = {{0, 0}, {50, 18}, {99, 35}, {100, 35}, {-7, 0}, {250, 35}};
    for (auto [value, board] : valueToBoard) {
        EXPECT_EQ(ScoreBoardDialog::BoardForSliderValue(value), board) << value;
    }
}

TEST_F(HighScoresDialogTest, TheShortTableShowsFiveRowsWithPicturesOnlyForScoredGames)
{
    Open(Start(), GamesFile(ThreeGames));
    const std::vector<HighScoreRow*>& rows = _dialog->GetRows();
    ASSERT_EQ(rows.size(), 5u);
    const std::vector<std::string> places = {"1st", "2nd", "3rd", "4th", "5th"};
    const std::vector<std::string> names = {"Ant", "Bee", "Cy", "-", "-"};
    const std::vector<std::string> scores = {"12,500", "9,000", "40", "0", "0"};
    // Level 2 round 3 is 5 + 3 - 1 = 7, level 1 round 5 is 4, and level 5 round 10 is 35.
    const std::vector<int> boardFrames = {7, 4, 35};
    // Strip frames count from 0 and ranks from 1, so ranks 1, 2 and 5 show frames 0, 1 and 4.
    const std::vector<int> rankFrames = {0, 1, 4};
    for (int i = 0; i < 5; ++i) {
        const HighScoreRow& row = *rows[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(row.place, i + 1);
        EXPECT_EQ(row.position.x, 40);
        EXPECT_EQ(row.position.y, 80 + 50 * i);
        ASSERT_NE(row.placeItem, nullptr);
        EXPECT_EQ(row.placeItem->GetText(), places[i]);
        EXPECT_EQ(row.nameItem->GetText(), names[i]);
        EXPECT_EQ(row.nameItem->GetX(), 40 + 70);
        EXPECT_EQ(row.scoreItem->GetText(), scores[i]);
        EXPECT_EQ(row.scoreItem->GetX(), 40 + 230);
        // Rows without a game show "-" and "0" and have no picture items at all, so the loop must
        // skip the checks below, which would dereference null.
        if (i >= 3) {
            EXPECT_EQ(row.levelItem, nullptr);
            EXPECT_EQ(row.boardItem, nullptr);
            EXPECT_EQ(row.rankItem, nullptr);
            continue;
        }
        ASSERT_NE(row.boardItem, nullptr);
        EXPECT_EQ(row.levelItem->GetY(), row.position.y + 5);
        EXPECT_EQ(row.boardItem->GetX(), 40 + 370);
        EXPECT_EQ(row.boardItem->GetY(), row.position.y + 5);
        EXPECT_EQ(row.boardItem->GetFrame(), boardFrames[i]);
        // The rank picture sits one pixel lower than the board picture; the 5 is the short table's
        // extra offset, which the long table does not have.
        EXPECT_EQ(row.rankItem->GetY(), row.position.y + 1 + 5);
        EXPECT_EQ(row.rankItem->GetFrame(), rankFrames[i]);
    }
}

TEST_F(HighScoresDialogTest, TheLongTableShowsAllTenRowsCloserTogether)
{
    Open(Start(), GamesFile(SixGames));
    const std::vector<HighScoreRow*>& rows = _dialog->GetRows();
    ASSERT_EQ(rows.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // The rows are 30 pixels apart instead of 50 and start 10 higher, so the tenth row is at
        // 340, while the short table's fifth is at 280.
        EXPECT_EQ(rows[i]->position.y, 70 + 30 * i);
        const std::vector<std::string> firstThree = {"1st", "2nd", "3rd"};
        EXPECT_EQ(rows[i]->placeItem->GetText(), i < 3 ? firstThree[i] : std::to_string(i + 1) + "th");
        EXPECT_EQ(rows[i]->boardItem != nullptr, i < 6);
    }
    EXPECT_EQ(rows[5]->boardItem->GetY(), rows[5]->position.y);
    EXPECT_EQ(rows[5]->rankItem->GetY(), rows[5]->position.y + 1);
    EXPECT_EQ(rows[9]->nameItem->GetText(), "-");
}

TEST_F(HighScoresDialogTest, ButtonOneTogglesTheViewsAndTheDialogStaysOpen)
{
    Open(Start(), GamesFile(ThreeGames));
    const Rectangle overlay(20, 440, 30, 20);
    // The two helpers are not each other's opposite. Each asks for its whole list of items to be
    // in one state, so a chooser that is only partly switched fails both.
    auto chooserVisible = [&] {
        return _dialog->GetBoardItem()->IsVisible() && _dialog->GetSliderItem()->IsVisible() &&
               _dialog->GetOutlineItem()->IsVisible() && _dialog->GetCaptionItem()->IsVisible() &&
               _dialog->GetHolderItem()->IsVisible() && _dialog->GetRankButtons()[0]->IsVisible();
    };
    auto chooserHidden = [&] {
        return !_dialog->GetBoardItem()->IsVisible() && !_dialog->GetSliderItem()->IsVisible() &&
               !_dialog->GetOutlineItem()->IsVisible() && !_dialog->GetCaptionItem()->IsVisible() &&
               !_dialog->GetRankItem()->IsVisible() && !_dialog->GetYourBestItem()->IsVisible() &&
               !_dialog->GetRankButtons()[2]->IsVisible();
    };
    EXPECT_TRUE(_dialog->IsShowingGameScores());
    EXPECT_EQ(_dialog->GetTitleItem()->GetText(), "Best games");
    EXPECT_EQ(_dialog->GetToggleButton()->GetImage(), _layout->_highScoresLevelScoresImage);
    EXPECT_TRUE(chooserHidden());
    EXPECT_TRUE(_dialog->GetRows()[0]->boardItem->IsVisible());
    EXPECT_EQ(CountPixels(_dialog, overlay, OverlayColor), 0);

    ToBoardView();
    Frame();
    // The toggle click reaches the listener like any button click, but no "detached" follows,
    // because this button does not close the dialog.
    EXPECT_EQ(_listener.log, (Log{"clicked 1 1"}));
    EXPECT_EQ(_cast->GetDialog(), _dialog);
    EXPECT_EQ(_dialog->GetTitleItem()->GetText(), "Board scores");
    EXPECT_EQ(_dialog->GetToggleButton()->GetImage(), _layout->_highScoresGameScoresImage);
    EXPECT_TRUE(chooserVisible());
    // The rows are hidden rather than removed, which is why they can still be read here and come
    // back on the second toggle.
    EXPECT_FALSE(_dialog->GetRows()[0]->nameItem->IsVisible());
    EXPECT_FALSE(_dialog->GetRows()[2]->rankItem->IsVisible());
    EXPECT_EQ(CountPixels(_dialog, overlay, OverlayColor), 30 * 20 - 1);

    Click(_dialog, _dialog->GetToggleButton());
    EXPECT_TRUE(_dialog->IsShowingGameScores());
    EXPECT_TRUE(chooserHidden());
    EXPECT_TRUE(_dialog->GetRows()[4]->nameItem->IsVisible());
    EXPECT_EQ(_dialog->GetTitleItem()->GetText(), "Best games");
    EXPECT_EQ(CountPixels(_dialog, overlay, OverlayColor), 0);
}

TEST_F(HighScoresDialogTest, TheSliderAndTheRankButtonsPageThroughTheBoardRecords)
{
    // The numbers in a key are level, round and rank. An "sc" line holds the record, "pl" its
    // holder, and "sc_Ant_" the best of the player Ant, for whom Open builds the dialog.
    const std::string rounds = "sc4-1-1=900\npl4-1-1=Bee\nsc_Ant_4-1-1=700\n"
                               "sc4-1-2=1500\npl4-1-2=Cy\nsc_Ant_4-1-2=1200\n";
    Open(Start(), GamesFile(ThreeGames, rounds));
    ToBoardView();
    struct Case {
        int value;
        std::string caption;
        int board;
        std::string yourBest;
        std::string record;
        std::string holder;
    };
    // Only level 4 round 1 has entries in the file; the two end pages show that a board without
    // them gives zeros and an empty holder.
    const std::vector<Case> pages = {
        {0, "Level 1-1", 0, "Your best: 0", "Record: 0", "Held by: "},
        {50, "Level 4-1", 18, "Your best: 700", "Record: 900", "Held by: Bee"},
        {100, "Level 5-10", 35, "Your best: 0", "Record: 0", "Held by: "},
    };
    Font* font = _layout->_replayFont1;
    for (const Case& c : pages) {
        SCOPED_TRACE(c.value);
        // 200 is the slider's ID, which comes back in the "set 200" lines of the log.
        _dialog->SliderSet(200, c.value);
        EXPECT_EQ(_dialog->GetCaptionItem()->GetText(), c.caption);
        EXPECT_EQ(_dialog->GetRankItem()->GetText(), "Explorer");
        EXPECT_EQ(_dialog->GetBoardItem()->GetFrame(), c.board);
        EXPECT_EQ(_dialog->GetYourBestItem()->GetText(), c.yourBest);
        EXPECT_EQ(_dialog->GetRecordItem()->GetText(), c.record);
        EXPECT_EQ(_dialog->GetHolderItem()->GetText(), c.holder);
        // Caption and title stand centred as a pair, 10 pixels apart.
        const int w1 = font->TextDim(c.caption).w;
        const int w2 = font->TextDim("Explorer").w;
        // With widths of 100 and 130, for example, the caption would start at (640 - 10 - 230) / 2
        // = 200 and the rank title at 200 + 100 + 10 = 310.
        EXPECT_EQ(_dialog->GetCaptionItem()->GetX(), (640 - 10 - w1 - w2) / 2);
        EXPECT_EQ(_dialog->GetRankItem()->GetX(), (640 - 10 - w1 - w2) / 2 + w1 + 10);
        EXPECT_EQ(_dialog->GetCaptionItem()->GetY(), 60);
    }
    EXPECT_EQ(_listener.log, (Log{"clicked 1 1", "set 200 0 0", "set 200 50 0", "set 200 100 0"}));

    // The last page left the slider on board 35, so it returns to level 4 round 1, the board that
    // has records for both ranks. The rank click then changes the figures and keeps the board.
    _dialog->SliderSet(200, 50);
    Click(_dialog, _dialog->RankButton(2));
    EXPECT_EQ(_dialog->GetShownCycle(), 2);
    EXPECT_EQ(_dialog->GetRankIndex(), 2);
    EXPECT_EQ(InactiveRankButtons(), (std::vector<int>{202}));
    EXPECT_EQ(_dialog->GetOutlineItem()->GetFrame(), 1);
    EXPECT_EQ(_dialog->GetRankItem()->GetText(), "Adventurer");
    EXPECT_EQ(_dialog->GetCaptionItem()->GetText(), "Level 4-1");
    EXPECT_EQ(_dialog->GetYourBestItem()->GetText(), "Your best: 1,200");
    EXPECT_EQ(_dialog->GetRecordItem()->GetText(), "Record: 1,500");
    EXPECT_EQ(_dialog->GetHolderItem()->GetText(), "Held by: Cy");
    EXPECT_EQ(_listener.log.back(), "clicked 202 1");
    EXPECT_EQ(_cast->GetDialog(), _dialog);
}

TEST_F(HighScoresDialogTest, TheDialogOpensOnTheStartBoardAndRank)
{
    struct Case {
        int level;
        int round;
        int slider;
        int board;
    };
    for (const Case& c : std::vector<Case>{{1, 1, 0, 0}, {1, 2, 4, 1}, {5, 10, 100, 35}}) {
        SCOPED_TRACE(c.board);
        // The saved rank and the start rank differ on purpose: 3 puts the outline on frame 2,
        // while 2 makes button 202 the selected one. Fields not named here keep the defaults of
        // Start.
        Open({.savedCycle = 3, .level = c.level, .round = c.round, .cycle = 2});
        EXPECT_EQ(_dialog->GetSliderItem()->GetSliderValue(), c.slider);
        EXPECT_EQ(_dialog->GetBoardItem()->GetFrame(), c.board);
        EXPECT_EQ(_dialog->GetOutlineItem()->GetFrame(), 2) << "the outline starts on the saved rank";
        EXPECT_EQ(_dialog->GetRankButtons().size(), 3u);
        EXPECT_EQ(InactiveRankButtons(), (std::vector<int>{202}));
        EXPECT_EQ(_dialog->GetRankItem()->GetText(), "Adventurer");
    }
}

TEST_F(HighScoresDialogTest, BoardsBeyondTheFurthestAreLockedOnlyAtTheHighestRank)
{
    Open({.maxLevel = 2, .maxRound = 3, .maxCycle = 2, .cycle = 2});
    // Level 2 round 3 is board 5 + 3 - 1 = 7.
    EXPECT_EQ(_dialog->GetLastOpenBoard(), 7);
    ToBoardView();
    const int board12 = ScoreBoardDialog::SliderValueForBoard(12);
    _dialog->SliderSet(200, board12);
    EXPECT_EQ(_dialog->GetBoardItem()->GetFrame(), ScoreBoardDialog::LockedFrame);
    _dialog->SliderSet(200, ScoreBoardDialog::SliderValueForBoard(7));
    EXPECT_EQ(_dialog->GetBoardItem()->GetFrame(), 7);
    _dialog->SliderSet(200, board12);
    // The slider stays on board 12. Rank 1 is below the highest rank reached, so the furthest
    // board does not limit it and the picture appears.
    Click(_dialog, _dialog->RankButton(1));
    EXPECT_EQ(_dialog->GetBoardItem()->GetFrame(), 12);
    // Returning to rank 2 brings the lock back, so locking is decided again on a rank change and
    // not only when the slider moves.
    Click(_dialog, _dialog->RankButton(2));
    EXPECT_EQ(_dialog->GetBoardItem()->GetFrame(), ScoreBoardDialog::LockedFrame);
}

TEST_F(HighScoresDialogTest, AMaximumCycleAboveFiveMakesFiveRankButtonsAndLocksNothing)
{
    Open({.maxLevel = 1, .maxRound = 1, .maxCycle = 7, .savedCycle = 7});
    EXPECT_EQ(_dialog->GetRankButtons().size(), 5u);
    // The furthest board given is the very first, yet a maximum cycle above 5 opens the boards up
    // to the last.
    EXPECT_EQ(_dialog->GetLastOpenBoard(), 35);
    // The saved rank 7 is past the strip, so the outline stops at its last frame, 4.
    EXPECT_EQ(_dialog->GetOutlineItem()->GetFrame(), 4);
    ToBoardView();
    for (int rank = 1; rank <= 5; ++rank) {
        // Rank 1 is already selected when the dialog opens, so the loop goes to rank 2 first and
        // returns, which makes rank 1 a real change too. For the other ranks both clicks go to the
        // same button.
        Click(_dialog, _dialog->RankButton(rank == 1 ? 2 : rank));
        Click(_dialog, _dialog->RankButton(rank));
        _dialog->SliderSet(200, 100);
        EXPECT_EQ(_dialog->GetBoardItem()->GetFrame(), 35) << rank;
    }
}

TEST_F(HighScoresDialogTest, AStartRankWithoutItsButtonSelectsTheNearestOne)
{
    struct Case {
        int cycle;
        int selected;
    };
    // The default maximum cycle of 3 gives buttons 1 to 3, so 0 and -2 go up to 1, and 4 and 9
    // come down to 3.
    for (const Case& c : std::vector<Case>{{0, 1}, {-2, 1}, {2, 2}, {4, 3}, {9, 3}}) {
        SCOPED_TRACE(c.cycle);
        Open({.cycle = c.cycle});
        EXPECT_EQ(_dialog->GetRankIndex(), c.selected);
        EXPECT_EQ(_dialog->GetShownCycle(), c.selected);
        EXPECT_EQ(InactiveRankButtons(), (std::vector<int>{200 + c.selected}));
        EXPECT_EQ(_dialog->GetRankItem()->GetText(), _dialog->GetRankName(c.selected));
    }
}

TEST_F(HighScoresDialogTest, PictureFramesAndRankColoursStayWithinTheirStrips)
{
    // Level 5 round 20 works out as board 26 + 20 - 1 = 45 and is held at 35. The ranks 9 and 6
    // are held at frame 4, and 0 and -3 at frame 0.
    const std::vector<Game> games = {
        {900, "A", 5, 20, 9}, {800, "B", 1, 1, 0}, {700, "C", 1, 2, -3}, {600, "D", 1, 3, 6},
    };
    Open({.maxCycle = 7, .savedCycle = 0, .level = 5, .round = 20, .cycle = 5}, GamesFile(games));
    const std::vector<HighScoreRow*>& rows = _dialog->GetRows();
    EXPECT_EQ(rows[0]->boardItem->GetFrame(), 35);
    const std::vector<int> rankFrames = {4, 0, 0, 4};
    for (size_t i = 0; i < rankFrames.size(); ++i) {
        EXPECT_EQ(rows[i]->rankItem->GetFrame(), rankFrames[i]) << i;
    }
    EXPECT_EQ(_dialog->GetOutlineItem()->GetFrame(), 0);
    EXPECT_EQ(_dialog->GetBoardItem()->GetFrame(), 35) << "a board past the last shows the last, not the lock";

    ToBoardView();
    // Ranks 1 to 4 have their own title and colour; any other shows the last rank's.
    for (int rank : {1, 2, 3, 4, 5, 0, 6, 9, -1}) {
        SCOPED_TRACE(rank);
        const int slot = rank >= 1 && rank <= 4 ? rank : 5;
        // Called directly, because no button stands for ranks such as 0, 9 or -1. The frame after
        // it redraws the dialog, so that the pixel count sees the new colour.
        _dialog->HandleLevelAndRank(2, 2, rank);
        Frame();
        EXPECT_EQ(_dialog->GetRankItem()->GetText(), _dialog->GetRankName(slot));
        EXPECT_GT(CountPixels(_dialog, _dialog->GetRankItem(), RankColors[slot]), 0);
    }
}

TEST_F(HighScoresDialogTest, NamesAreCutToTheirColumnAndShownWithoutControlCharacters)
{
    const std::string longName = "Bartholomew Fitzgerald-Smythe the Third";
    std::string wide;
    for (int i = 0; i < 30; ++i) {
        // These characters take 2 and 3 bytes in UTF-8, so a cut that counted bytes alone could
        // land inside one.
        wide += "\xC3\x84\xE2\x82\xAC";  // A umlaut, euro sign
    }
    // The tab, escape, delete and 0xff bytes each become a question mark. The percent sequences
    // must come through unchanged, which shows that the name is not used as a format string.
    const std::string controls = "Ev\til\x1bName\x7f\xff%s%n";
    const std::string rounds = "sc1-1-1=50\npl1-1-1=Bee\x07\n";
    const std::string file = GamesFile({{900, longName, 1, 1, 1}, {800, wide, 1, 2, 1}, {700, controls, 1, 3, 1}}, rounds);
    Open(Start(), file);
    Font* font = _layout->_replayFont2;
    const std::vector<HighScoreRow*>& rows = _dialog->GetRows();

    for (int i : {0, 1}) {
        const std::string* name = i == 0 ? &longName : &wide;
        const std::string shown = rows[i]->nameItem->GetText();
        SCOPED_TRACE(shown);
        ASSERT_GE(shown.size(), 4u);
        EXPECT_EQ(shown.substr(shown.size() - 3), "...");
        // The name column starts at 70 and the score column at 230, so a width of 150 leaves at
        // least 10 pixels between them.
        EXPECT_LE(font->TextDim(shown).w, 150);
        EXPECT_GT(font->TextDim(shown).w, 100) << "no more is cut than needed";
        const std::string kept = shown.substr(0, shown.size() - 3);
        EXPECT_EQ(name->compare(0, kept.size(), kept), 0);
        // This is the first byte that was cut off. Bytes 0x80 to 0xBF continue a UTF-8 character,
        // so finding one here would mean its beginning was kept and the rest lost.
        const unsigned char next = static_cast<unsigned char>((*name)[kept.size()]);
        EXPECT_FALSE(next >= 0x80 && next <= 0xBF) << "the cut falls between two characters";
    }
    EXPECT_EQ(rows[2]->nameItem->GetText(), "Ev?il?Name??%s%n");
    EXPECT_EQ(_store->GetHighGameScores()[0]->name, longName) << "the store keeps the whole name";
    // The file must still match byte for byte: cutting and replacing happen for display and are
    // not written back.
    EXPECT_EQ(ReadFile("scores.cfg"), file);

    ToBoardView();
    EXPECT_EQ(_dialog->GetHolderItem()->GetText(), "Held by: Bee?");
}

TEST_F(HighScoresDialogTest, EscAndTheDoneButtonCloseEnterDoesNothing)
{
    Open();
    Key(KeyEnter, 13);
    Frames(5);
    EXPECT_EQ(_cast->GetDialog(), _dialog);
    EXPECT_TRUE(_listener.log.empty());
    Key(KeyEsc, 27);
    Frames(20);
    EXPECT_NE(_cast->GetDialog(), _dialog);
    // Here the detach is logged before the click, the reverse of the delete, enter name and high
    // detail dialogs.
    EXPECT_EQ(_listener.log, (Log{"detached", "clicked 2 0"}));

    _listener.log.clear();
    // Opening again deletes the closed dialog and builds a new one, so that the done button is
    // tried on a dialog that is showing.
    Open();
    Click(_dialog, FindButton(_dialog, HighScoresDialog::DoneButtonId));
    Frames(20);
    EXPECT_NE(_cast->GetDialog(), _dialog);
    EXPECT_EQ(_listener.log, (Log{"detached", "clicked 2 1"}));
}

// The shipped art has the frame counts the screens cut it into, and both screens open on it.
TEST_F(HighScoresDialogTest, TheShippedLayoutFitsBothScreens)
{
    namespace fs = std::filesystem;
    const fs::path data(ORVANDEL_DATA_DIR);
    const std::string cfg = ReadFile((data / "cfg" / "dhighscores.cfg").string());
    ASSERT_FALSE(cfg.empty());
    std::istringstream lines(cfg);
    // Copies the images and fonts that the layout names to the same relative paths, where the
    // layout will look for them.
    for (std::string line; std::getline(lines, line);) {
        // The shipped files end their lines in CR LF.
        std::string value = line.substr(line.find('=') + 1);
        // getline removes only the LF, so without this a CR would stay at the end of the path and
        // copy_file would not find the file. The cast is needed because isspace is undefined for
        // negative values.
        while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) {
            value.pop_back();
        }
        // On a line without an equals sign, find gives npos, npos + 1 wraps to 0, and value is the
        // whole line. The first test keeps such lines from being taken for paths.
        if (line.find('=') != std::string::npos && (value.rfind("images/", 0) == 0 || value.rfind("fonts/", 0) == 0)) {
            fs::copy_file(data / value, value, fs::copy_options::overwrite_existing);
        }
    }
    testing_support::WriteFile("cfg/dscores.cfg", cfg);
    // A maximum cycle of 5 is needed for the fifth rank button, which is read by index below.
    Open({.maxCycle = 5}, GamesFile(ThreeGames));
    ASSERT_NE(_layout->_replayFont1, nullptr);
    struct Strip {
        DialogItem* item;
        int frames;
    };
    const HighScoreRow& row = *_dialog->GetRows()[0];
    // The chooser's board strip has 37 frames, one for each of the 36 boards and one for the lock.
    // The table's strip has no lock and so has 36.
    for (const Strip& strip : std::vector<Strip>{{_dialog->GetBoardItem(), 37},
                                                 {_dialog->GetOutlineItem(), 5},
                                                 {row.boardItem, 36},
                                                 {row.rankItem, 5},
                                                 {_dialog->GetRankButtons()[4], 4}}) {
        ASSERT_NE(strip.item, nullptr) << strip.frames;
        // A frame width is a whole number, so multiplying back gives the image width only if the
        // strip divides evenly: 3700 pixels in 37 frames do, while 3710 would come back as 3700.
        EXPECT_EQ(strip.item->GetFrameWidth() * strip.frames, strip.item->GetImage()->GetW()) << strip.frames;
    }
    EXPECT_EQ(_dialog->GetRankButtons().size(), 5u);
    ASSERT_NE(_dialog->GetSliderItem(), nullptr);
    ToBoardView();
    Frame();
    EXPECT_EQ(_cast->GetDialog(), _dialog);
    // The first dialog gives up the cast before the replay dialog is shown on it. Clearing the
    // pointer keeps TearDown from deleting it twice.
    delete _dialog;
    _dialog = nullptr;

    // Declared before the replay dialog that is given its address, so it is destroyed after it.
    DialogAttributes replayLook(nullptr, nullptr, nullptr);
    replayLook.InitImages(_layout->_replayImage, _layout->_replayButton1Image, _layout->_replayButton2ImageA, nullptr,
                          nullptr, nullptr);
    auto replay = std::make_unique<ReplayDialog>(false, 5, 10, 5, 1, 1, 1, 1, 1, 1, "Ant", _layout.get(), _store.get(),
                                                 _cast, 71, &replayLook, &_listener);
    Show(replay.get());
    EXPECT_EQ(_cast->GetDialog(), replay.get());
    ASSERT_NE(replay->GetOkButton(), nullptr);
    ASSERT_NE(replay->GetCancelButton(), nullptr);
    EXPECT_EQ(replay->GetRankButtons().size(), 5u);
}
