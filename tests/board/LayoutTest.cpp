/*
 * Checks how a round's layout strings become the cell and gem grids, and how gems are then drawn
 * and dealt to the columns. The tests build a Board, give a round record to LoadBoard through Load
 * or directly, and read the fields of the logic object. The cycle is set before the load because
 * it picks the rows, while curse settings put on the round afterwards still count.
 * Random::SetDrawSource fixes the draws where an exact gem is expected; the source is shared, so
 * nullptr hands it back before varied draws are needed.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "BoardTestSupport.h"
#include "framework/runtime/Random.h"
#include "tests/support/TestSupport.h"

using board_testing::Board;
using board_testing::LogCount;
using board_testing::RawFor;
using testing_support::DebugLogContains;

TEST(OrvanGameLogic, LaysOutTheFourByTwoExample)
{
    Board board;
    // The first string is row 0 and each character is a column: '0' gives NoCell, '1' gives 0, and
    // '2' and '3' give their negatives, so the '2' of the second string becomes -2 at [1][1].
    RoundInfo* round = board.Load({"0110", "1231"});
    OrvanGameLogic& logic = *board.logic;
    ASSERT_EQ(logic._roundInfo, round);
    ASSERT_EQ(logic._columns, 4);
    ASSERT_EQ(logic._rows, 2);
    const int expectedStates[4][2] = {{CellState::NoCell, 0}, {0, -2}, {0, -3}, {CellState::NoCell, 0}};
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 2; ++r) {
            EXPECT_EQ(logic._cellStates[c][r], expectedStates[c][r]) << c << "," << r;
            EXPECT_EQ(logic._gems[c][r], expectedStates[c][r] == CellState::NoCell ? CellState::NoCell : 0);
        }
    }
    EXPECT_TRUE(logic._deepCover);
    // The 3 at column 2 of row 1 is what counts as deep; the 2 beside it comes first in the row
    // and is passed over.
    EXPECT_EQ(logic._firstDeepCell, Point(2, 1));
    EXPECT_FALSE(logic._roundOver);
}

TEST(OrvanGameLogic, LayoutRulesAroundTheRows)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<std::string> hiRows;
        int cycle;
        bool loads;
        int columns;
        std::vector<int> bottomRowStates;
        const char* logLine;
    };
    // The width comes from row 0 of the rows in use, so "11" over "1140" makes 2 columns and drops
    // the "40". From cycle 4 the later-cycle rows take over if there are any: "202" then gives 3
    // columns of -2, NoCell and -2, while cycle 3 still reads "11".
    const Case cases[] = {
        {"short row stays plain", {"1111", "11"}, {}, 1, true, 4, {0, 0, 0, 0}, nullptr},
        {"long row is cut", {"11", "1140"}, {}, 1, true, 2, {0, 0}, "longer than the board"},
        {"non-digits are plain", {"1a:4 "}, {}, 1, true, 5, {0, 0, 0, -4, 0}, "character code 97"},
        {"hi rows from cycle 4", {"11"}, {"202"}, 4, true, 3, {-2, CellState::NoCell, -2}, nullptr},
        {"hi rows unused before", {"11"}, {"202"}, 3, true, 2, {0, 0}, nullptr},
        {"missing hi rows fall back", {"121"}, {}, 5, true, 3, {0, -2, 0}, "no later-cycle layout"},
        {"no rows refused", {}, {"111"}, 1, false, 0, {}, "has no layout rows"},
        {"empty first row refused", {""}, {}, 1, false, 0, {}, "has no layout rows"},
        {"no rows in either refused", {}, {}, 4, false, 0, {}, "has no layout rows"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Board board;
        LevelInfo* level = board.AddLevel(1);
        RoundInfo* round = board.AddRound(level, 1, test.rows);
        round->_hiRows = test.hiRows;
        board.logic->_cycle = test.cycle;
        // Several cases share a log line, so the count before the load is kept and has to grow; a
        // line left by an earlier case proves nothing.
        const int logged = test.logLine ? LogCount(test.logLine) : 0;
        EXPECT_EQ(board.logic->LoadBoard(round), test.loads);
        if (test.loads) {
            ASSERT_EQ(board.logic->_columns, test.columns);
            for (int c = 0; c < test.columns; ++c)
                EXPECT_EQ(board.logic->_cellStates[c][0], test.bottomRowStates[c]) << c;
        } else {
            EXPECT_EQ(board.logic->_roundInfo, nullptr);
        }
        if (test.logLine) {
            EXPECT_GT(LogCount(test.logLine), logged);
        }
    }
}

TEST(OrvanGameLogic, LoadBoardRefusesMissingRecordsAndKeepsThePreviousGrids)
{
    Board board;
    board.Load({"111", "111", "111"});
    // This gem marks the old grid, so the checks below can tell whether a refused load touched it.
    board.logic->_gems[1][1] = 4;

    EXPECT_FALSE(board.logic->LoadBoard(nullptr));
    EXPECT_EQ(board.logic->_roundInfo, nullptr);
    // The record names level 7 but joins no level's list, so the load fails at the level lookup
    // and the test has to delete the record itself.
    auto* orphan = new RoundInfo;
    orphan->_levelNumber = 7;
    orphan->_rows = {"11"};
    board.logic->_round = 2;
    EXPECT_FALSE(board.logic->LoadBoard(orphan));
    EXPECT_EQ(board.logic->_levelInfo, nullptr);
    EXPECT_EQ(board.logic->_columns, 3);
    EXPECT_EQ(board.logic->_gems[1][1], 4);
    EXPECT_TRUE(DebugLogContains("level 7, which does not exist"));
    delete orphan;
}

TEST(OrvanGameLogic, GemRangeFollowsLevelCycleAndClamps)
{
    struct Case {
        int level;
        int cycle;
        int items;
        int items4;
        int items5;
        int firstItemNum;
        int lo;
        int hi;
        bool warns;
    };
    // The kinds run upward from the first item, are capped, and move down to end by 9: first 5
    // with 7 kinds would give 5 to 11 and becomes 3 to 9. The range keeps at least 3 kinds and
    // starts at 1 or above, so first -4 with -2 items gives 1 to 3, and first 12 with 5 items
    // gives 5 to 9.
    const Case cases[] = {
        {1, 1, 5, 9, 9, 1, 1, 5, false},
        {1, 3, 9, 5, 5, 1, 1, 7, false},  // capped at 7 on level 1
        {1, 1, 9, 5, 5, 5, 3, 9, false},  // would end at 11
        {2, 1, 9, 5, 5, 1, 1, 6, false},  // capped at 6 from level 2
        {1, 4, 9, 4, 9, 1, 1, 4, false},  // cycle 4 counts _items4
        {1, 5, 9, 9, 5, 2, 2, 6, false},  // cycle 5 counts _items5
        {1, 6, 9, 9, 5, 1, 1, 6, false},  // one kind more from cycle 6
        {2, 7, 9, 9, 5, 1, 1, 7, false},  // _items5 + 1, within the cap of 6, plus one
        {1, 7, 9, 9, 9, 1, 1, 8, false},
        {1, 6, 9, 9, 7, 3, 3, 9, false},  // 3 + 7 would reach 10: 7 kinds from 3
        {1, 1, 1, 5, 5, 0, 1, 3, true},   // one kind from 0 would spin for ever
        {1, 1, -2, 5, 5, -4, 1, 3, true},
        {1, 1, 5, 5, 5, 12, 5, 9, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "level " << test.level << " cycle " << test.cycle << " items "
                                        << test.items << " first " << test.firstItemNum);
        Board board;
        board.AddLevel(1, test.firstItemNum);
        LevelInfo* level = board.AddLevel(2, test.firstItemNum);
        LevelInfo* chosen = test.level == 1 ? board.config->_levels.front() : level;
        RoundInfo* round = board.AddRound(chosen, 1, {"11111", "11111", "11111", "11111"});
        round->_items = test.items;
        round->_items4 = test.items4;
        round->_items5 = test.items5;
        board.logic->_cycle = test.cycle;
        ASSERT_TRUE(board.logic->LoadBoard(round));

        Random::SetDrawSource([] { return 0; });
        EXPECT_EQ(board.logic->RandomGem(0), test.lo);
        Random::SetDrawSource([] { return Random::Max; });
        EXPECT_EQ(board.logic->RandomGem(0), test.hi);
        // FillBoard needs varied draws; a fixed source would offer it the same gem over and over.
        Random::SetDrawSource(nullptr);

        const int warnings = LogCount("WARNING");
        board.logic->FillBoard();
        std::set<int> kinds(board.logic->_gemString.begin(), board.logic->_gemString.end());
        EXPECT_EQ(*kinds.begin(), test.lo);
        EXPECT_EQ(*kinds.rbegin(), test.hi);
        EXPECT_EQ(LogCount("WARNING") > warnings, test.warns);
    }
}

TEST(OrvanGameLogic, CurseGemsFollowFrequencyCycleAndRow)
{
    struct Case {
        int cycle;
        int curseCycle;
        int frequency;
        int curseRow;
        int position;
        bool curse;
    };
    const Case cases[] = {
        {2, 2, 1, 0, 0, true},   // 1 counts as one in 3
        {2, 2, 2, 0, 0, true},
        {2, 2, 5, 0, 0, true},
        {2, 2, 0, 0, 0, false},
        {2, 3, 3, 0, 0, false},  // before the curse cycle
        {4, 2, 3, 0, 0, false},  // never in cycle 4
        {5, 2, 3, 0, 0, true},
        {2, 2, 3, 2, 9, false},  // place 9 / 5 = 1, below the curse row
        {2, 2, 3, 2, 10, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "cycle " << test.cycle << " frequency " << test.frequency
                                        << " position " << test.position);
        Board board;
        board.config->_curseCycle = test.curseCycle;
        RoundInfo* round = board.Load({"11111"}, 1, test.cycle);
        round->_curseFreq = test.frequency;
        round->_curseRow = test.curseRow;
        // The highest raw value lands on a curse wherever one is possible, so the outcome depends
        // on the cycle, frequency and row rules alone.
        Random::SetDrawSource([] { return Random::Max; });
        EXPECT_EQ(board.logic->RandomGem(test.position) == OrvanGameLogic::CurseGem, test.curse);
    }

    Random::SetDrawSource(nullptr);
    Board board;
    board.config->_curseCycle = 1;
    board.Load({"11111"})->_curseFreq = 1;
    int curses = 0;
    // One in 3 of 30000 draws is 10000. The margin of 0.02 allows 600 either way, over seven
    // standard deviations of about 82, so chance alone hardly fails the test.
    const int draws = 30000;
    for (int i = 0; i < draws; ++i)
        curses += board.logic->RandomGem(i) == OrvanGameLogic::CurseGem;
    EXPECT_NEAR(curses / double(draws), 1.0 / 3, 0.02);
}

TEST(OrvanGameLogic, DealsHundredGemsPerColumnThenDrawsFresh)
{
    Board board;
    board.Load({"11111", "11111", "11111"});
    OrvanGameLogic& logic = *board.logic;
    logic.FillBoard();
    ASSERT_EQ(logic._gemString.size(), 500u);
    // The string is dealt across the columns: gem 7 goes to column 7 % 5 = 2 at place 7 / 5 = 1.
    for (int k = 0; k < 500; ++k)
        ASSERT_EQ(logic._sequences[k % 5][k / 5], logic._gemString[k]) << k;

    // A column hands out its sequence in order, skipping empties, and curses when refused.
    board.SetSequence(2, "30C50");
    EXPECT_EQ(logic.NextGem(2, false), 3);
    EXPECT_EQ(logic.NextGem(2, false), 5);
    // Position 4 shows that the second call passed over the empty at place 1 and the curse at
    // place 2 before it took the 5 at place 3.
    EXPECT_EQ(logic._readPos[2], 4);
    board.SetSequence(2, "C4");
    EXPECT_EQ(logic.NextGem(2, true), OrvanGameLogic::CurseGem);

    // With the read position at the end, gems come from fresh draws; RawFor(2, 1, 5) is the raw
    // value that draws 2 from the range 1 to 5. The position must stay where it is and not run
    // past the sequence.
    logic._readPos[3] = OrvanGameLogic::SequenceLength;
    std::vector<int> raws = {RawFor(2, 1, 5), RawFor(4, 1, 5)};
    size_t next = 0;
    Random::SetDrawSource([&] { return raws[next++ % raws.size()]; });
    EXPECT_EQ(logic.NextGem(3, true), 2);
    EXPECT_EQ(logic.NextGem(3, true), 4);
    EXPECT_EQ(logic._readPos[3], OrvanGameLogic::SequenceLength);
}
