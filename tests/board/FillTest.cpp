/*
 * Drives the game logic directly, with no view on top, through the initial fill and the fall and
 * refill during play. Each test builds its own board from layout rows, runs one operation and then
 * reads the gem and cell-state grids, both indexed by column and then by row from the bottom. The
 * fill tests also read what the listener recorded, and they depend on the seed of the shared
 * random generator, so the order of building boards and seeding matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardTestSupport.h"
#include "framework/runtime/Random.h"
#include "tests/support/TestSupport.h"

using board_testing::Board;
using board_testing::HasRun;
using board_testing::LogCount;

namespace {

// A 0 in a row is a hole: in "hole mid-column", column 3 has no cell at rows 2 and 3.
struct Layout {
    const char* name;
    std::vector<std::string> rows;
    int items;
};

// Bottom row first, as the configuration writes them.
const Layout Layouts[] = {
    {"plain 8x8", std::vector<std::string>(8, "11111111"), 7},
    {"corners cut", {"01111110", "11111111", "11111111", "11111111", "11111111", "01111110"}, 6},
    {"covers", {"12345111", "11112222", "99111111", "11111111", "11111111", "11111111"}, 5},
    {"hole mid-column", {"1111111", "1111111", "1110111", "1110111", "1111111", "1111111", "1111111"}, 5},
    {"holes at the top", {"11111", "11111", "11111", "11111", "01010"}, 4},
    {"few kinds", std::vector<std::string>(9, "111111111"), 3},
    {"wide", std::vector<std::string>(10, "111111111111111111"), 7},
};

} // namespace

TEST(OrvanGameLogic, InitialFillIsPlayableAndRunFreeOverManySeeds)
{
    for (const Layout& layout : Layouts) {
        for (unsigned seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(testing::Message() << layout.name << " seed " << seed);
            Board board;
            board.config->_curseCycle = 1;
            RoundInfo* round = board.Load(layout.rows, 2, 2);
            round->_items = layout.items;
            // Curse gems would be drawn at one in 3 outside the fill.
            round->_curseFreq = 1;
            // An unfilled twin from the same rows keeps the starting cell states for comparison.
            // It is built before SetSeed because building a board's logic reseeds the generator
            // from the clock, which would undo the seed under test.
            Board expected;
            expected.Load(layout.rows);
            Random::SetSeed(seed);

            OrvanGameLogic& logic = *board.logic;
            logic.FillBoard();
            ASSERT_EQ(board.listener.filled, 1);
            // The filled notice must be the only event: whatever the fill discards or redraws on
            // its way to a playable board stays unreported.
            EXPECT_EQ(board.listener.events.size(), 1u);
            EXPECT_EQ(board.listener.filledGrid, logic._gems);
            EXPECT_FALSE(logic._filling);
            EXPECT_EQ(logic._movesMade, 0);
            EXPECT_FALSE(HasRun(logic));
            EXPECT_TRUE(logic.FindPossibleMoves(false));
            for (int c = 0; c < logic._columns; ++c) {
                for (int r = 0; r < logic._rows; ++r) {
                    const int state = logic._cellStates[c][r];
                    // The fill may not wear down covers or change any other cell state.
                    ASSERT_EQ(state, expected.logic->_cellStates[c][r]) << c << "," << r;
                    const int gem = logic._gems[c][r];
                    if (state == CellState::NoCell)
                        ASSERT_EQ(gem, CellState::NoCell);
                    else
                        ASSERT_TRUE(gem >= 1 && gem <= 9) << c << "," << r << " holds " << gem;
                }
            }
        }
    }
}

TEST(OrvanGameLogic, FillGivesUpBoundedlyWhereNoMoveCanExist)
{
    const std::vector<std::vector<std::string>> hopeless = {
        {"11", "11"},              // too small for a run of three after any swap
        {"222", "222", "222"},     // nothing can move
        {"111"},                   // in one row of three no swap lines up three new gems
    };
    for (const auto& rows : hopeless) {
        SCOPED_TRACE(rows.front());
        Board board;
        board.Load(rows)->_items = 3;
        // The count is taken before the fill, so only the difference of one belongs to this
        // layout.
        const int errors = LogCount("no playable fill");
        board.logic->FillBoard();
        EXPECT_EQ(LogCount("no playable fill"), errors + 1);
        EXPECT_EQ(board.listener.filled, 1);
        EXPECT_FALSE(board.logic->_filling);
        EXPECT_FALSE(HasRun(*board.logic));
        EXPECT_FALSE(board.logic->FindPossibleMoves(false));
        for (int c = 0; c < board.logic->_columns; ++c)
            for (int r = 0; r < board.logic->_rows; ++r)
                EXPECT_GT(board.logic->_gems[c][r], 0);
    }
}

TEST(OrvanGameLogic, SeedsFromTheClockWhenBuilt)
{
    // The clock must be faked before anything is built, since the constructor reads it for the
    // seed.
    testing_support::FakeTicks ticks(4321);
    Board board;
    OrvanGameLogic again(nullptr, board.config.get());
    const int drawn = Random::Next();
    Random::SetSeed(4321);
    EXPECT_EQ(Random::Next(), drawn);
}

TEST(OrvanGameLogic, FallStopsAtHolesAndCoversDuringPlay)
{
    // Column 0 has a hole at row 2, column 1 a cover at row 2, column 2 an uncovered cell at row 1.
    Board board;
    board.Load({"111", "111", "021", "111"});
    OrvanGameLogic& logic = *board.logic;
    board.SetStatesTopDown({"###", "###", "##U", "###"});
    board.SetGemsTopDown({
        "456",
        "#7.",
        "..5",
        "...",
    });
    board.SetSequence(2, "33");
    logic.CollapseAndRefill();

    // Column 2 held 5 at row 1 and 6 at row 3; they drop to rows 0 and 1, and the two scripted 3s
    // fill rows 2 and 3. In columns 0 and 1 the hole and the cover block the fall, so the cells
    // beneath stay 0.
    const int expected[3][4] = {{0, 0, CellState::NoCell, 4}, {0, 0, 7, 5}, {5, 6, 3, 3}};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(logic._gems[c][r], expected[c][r]) << c << "," << r;
            // The whole of column 2 is marked changed, and nothing in the blocked columns.
            EXPECT_EQ(logic._changed[c][r], c == 2) << c << "," << r;
        }
    EXPECT_EQ(logic._playerMove, 0);
    EXPECT_TRUE(logic.ReleaseUncovered());
    EXPECT_EQ(logic._cellStates[2][1], CellState::Plain);
    // The first call turned the uncovered cell plain, so a second finds nothing to release.
    EXPECT_FALSE(logic.ReleaseUncovered());
}
