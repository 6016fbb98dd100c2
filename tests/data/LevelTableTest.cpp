/*
 * Checks the shipped table of levels and rounds, first as data and then through the game logic
 * that plays it. The early tests fix the number of levels and rounds, the ranges of their values
 * and the shape of both layouts of each round. Others check where covers first appear and that
 * each board lies on its picture, clear of the HUD. The last one loads and fills the boards for
 * several cycles with fixed random seeds and compares the result with the layout text. Throughout,
 * a layout is indexed as row then column with row 0 at the bottom, while the logic's own arrays
 * are indexed as column then row.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DataSetSupport.h"
#include "framework/runtime/Random.h"
#include "framework/media/Canvas.h"
#include "game/board/LevelInfo.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/OrvanGameLogic.h"
#include "game/board/RoundInfo.h"

using data_testing::ShippedConfig;

namespace {

using LevelTable = ShippedConfig;

// Looks for a digit from lowest up to '9', so asking for '2' also finds a '3'. The digit '1' is a
// plain cell and '0' is no cell.
bool HasCoverOfDigit(const std::vector<std::string>& rows, char lowest)
{
    for (const std::string& row : rows) {
        for (char ch : row) {
            if (ch >= lowest && ch <= '9') {
                return true;
            }
        }
    }
    return false;
}

// Rules a layout must keep for the board to play: shape, entry from the top, holes, covers.
void CheckLayout(const RoundInfo& r, const std::vector<std::string>& rows, const char* which)
{
    // The fatal checks in this helper leave only the helper: the calling test goes on with its
    // next layout, and the trace tells which round and which of its two layouts failed.
    SCOPED_TRACE(ShippedConfig::Where(r) + " " + which);
    ASSERT_FALSE(rows.empty());
    ASSERT_LE(rows.size(), 10u);
    const int width = static_cast<int>(rows[0].size());
    const int height = static_cast<int>(rows.size());
    // A run needs three cells, so a narrower board could not hold a horizontal one.
    ASSERT_GE(width, 3);
    for (const std::string& row : rows) {
        // Equal row lengths are settled before anything else, because the lambda below indexes any
        // row with a column taken from the first one.
        ASSERT_EQ(static_cast<int>(row.size()), width) << row;
        for (char ch : row) {
            ASSERT_TRUE(ch >= '0' && ch <= '9') << row;
        }
    }
    auto cell = [&](int c, int j) { return rows[j][c] != '0'; };
    for (int c = 0; c < width; ++c) {
        bool any = false;
        for (int j = 0; j < height; ++j) {
            any = any || cell(c, j);
        }
        // A column with no cells at all is allowed; it only shapes the board.
        if (!any) {
            continue;
        }
        // gems only enter through the top row
        EXPECT_TRUE(cell(c, height - 1)) << "column " << c << " has cells but none in the top row";
        // For each hole, counts the cells lower in the same column. From the bottom up, 1,0,1 has
        // one plain cell under the hole and passes; 1,1,0,1 has two and fails; 2,0,1 fails because
        // the cell under the hole has a cover.
        for (int j = 0; j < height; ++j) {
            if (cell(c, j)) {
                continue;
            }
            int below = 0;
            for (int k = 0; k < j; ++k) {
                below += cell(c, k);
                if (cell(c, k)) {
                    EXPECT_EQ(rows[k][c], '1') << "a cover under the hole of column " << c;
                }
            }
            EXPECT_LE(below, 1) << "more than one cell under the hole at column " << c << " row " << j;
        }
    }
    for (int j = 0; j < height; ++j) {
        for (int c = 0; c < width; ++c) {
            if (!cell(c, j)) {
                continue;
            }
            // In a round of goal 0 each cell must be the plain '1', so covers belong to the other
            // goals only.
            if (r._goal == 0) {
                EXPECT_EQ(rows[j][c], '1') << "a cover in a round of goal 0";
            }
            // every cell lies on a line of three cells, or no run could ever clear it
            bool line = false;
            // Tries the three horizontal windows that contain this cell, starting at c - 2, c - 1
            // and c. The bounds come first in the condition, so in column 0 only the window over
            // columns 0 to 2 is read.
            for (int s = c - 2; s <= c; ++s) {
                line = line || (s >= 0 && s + 2 < width && cell(s, j) && cell(s + 1, j) && cell(s + 2, j));
            }
            // The same search upwards; a cell needs just one full window in either direction.
            for (int s = j - 2; s <= j; ++s) {
                line = line || (s >= 0 && s + 2 < height && cell(c, s) && cell(c, s + 1) && cell(c, s + 2));
            }
            EXPECT_TRUE(line) << "cell " << c << "," << j << " lies on no line of three";
        }
    }
}

} // namespace

TEST_F(LevelTable, HasFiveLevelsOfFiveSixSevenEightAndTenRounds)
{
    const std::vector<LevelInfo*> levels = Levels();
    ASSERT_EQ(levels.size(), 5u);
    // These add up to the 36 boards counted below, so adding or removing a round means changing
    // both.
    const size_t expected[] = {5, 6, 7, 8, 10};
    int boards = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i]->_number, static_cast<int>(i) + 1);
        EXPECT_EQ(levels[i]->_rounds.size(), expected[i]) << "level " << i + 1;
        // Starts again at 1 for each level, so rounds must be stored in order without gaps or
        // repeats.
        int number = 1;
        for (const RoundInfo* r : levels[i]->_rounds) {
            EXPECT_EQ(r->_roundNumber, number++) << "level " << i + 1;
            EXPECT_EQ(r->_levelNumber, levels[i]->_number);
            ++boards;
        }
    }
    EXPECT_EQ(boards, 36);
}

TEST_F(LevelTable, GameValuesAndRoundValuesAreInRange)
{
    OrvanConfigFile& config = Config();
    EXPECT_GE(config._silverCycle, 2);
    EXPECT_GE(config._curseCycle, 2);
    EXPECT_GE(config._lives, 1);
    EXPECT_EQ(config._spaceDim.w, 40);
    EXPECT_EQ(config._spaceDim.h, 40);
    for (const LevelInfo* level : Levels()) {
        EXPECT_GE(level->_firstItemNum, 1) << "level " << level->_number;
        EXPECT_NE(level->_name, "0") << "level " << level->_number;
        for (const RoundInfo* r : level->_rounds) {
            SCOPED_TRACE(Where(*r));
            EXPECT_TRUE(r->_goal >= 0 && r->_goal <= 2);
            EXPECT_GE(r->_time, 60);
            for (int items : {r->_items, r->_items4, r->_items5}) {
                EXPECT_GE(items, 4);
                // The gems of a round run from the first item number to first + items - 1, and the
                // highest allowed is 9. Starting at 4, six kinds give 4 to 9 and just fit; seven
                // would need a gem 10.
                EXPECT_LE(level->_firstItemNum + items, 10);
            }
            EXPECT_GE(r->_curseFreq, 0);
            EXPECT_GE(r->_curseRow, 0);
        }
    }
}

TEST_F(LevelTable, EveryLayoutObeysTheBoardRules)
{
    for (const LevelInfo* level : Levels()) {
        for (const RoundInfo* r : level->_rounds) {
            CheckLayout(*r, r->_rows, "rows");
            CheckLayout(*r, r->_hiRows, "hirows");
            // the later layout keeps the cells the board's picture shows
            ASSERT_EQ(r->_rows.size(), r->_hiRows.size()) << Where(*r);
            // The sizes are asserted equal before each index is used, so the comparison cannot run
            // past the shorter layout.
            for (size_t j = 0; j < r->_rows.size(); ++j) {
                ASSERT_EQ(r->_rows[j].size(), r->_hiRows[j].size()) << Where(*r);
                for (size_t c = 0; c < r->_rows[j].size(); ++c) {
                    // Only the presence of a cell is compared; the two layouts may differ in their
                    // cover digits.
                    EXPECT_EQ(r->_rows[j][c] == '0', r->_hiRows[j][c] == '0') << Where(*r) << " cell " << c << "," << j;
                }
            }
        }
    }
}

TEST_F(LevelTable, TheFirstCycleTeachesTheBoard)
{
    const std::vector<LevelInfo*> levels = Levels();
    ASSERT_FALSE(levels.empty());
    // The last check below reads the second and third rounds, so three must exist.
    ASSERT_GE(levels[0]->_rounds.size(), 3u);
    const std::vector<RoundInfo*> first(levels[0]->_rounds.begin(), levels[0]->_rounds.end());
    EXPECT_EQ(first[0]->_goal, 1);
    EXPECT_FALSE(HasCoverOfDigit(first[0]->_rows, '2')) << "the first board should be plain";
    bool covers = false;
    bool deep = false;
    for (const LevelInfo* level : levels) {
        for (const RoundInfo* r : level->_rounds) {
            // Only the rows layout is searched, since that is the one the first cycle plays.
            covers = covers || HasCoverOfDigit(r->_rows, '2');
            deep = deep || HasCoverOfDigit(r->_rows, '3');
        }
    }
    EXPECT_TRUE(covers) << "no board of the first cycle has covers";
    EXPECT_TRUE(deep) << "no board of the first cycle has a cover of two layers";
    // level 1 already shows covers before its last board, for the tutorial hints
    EXPECT_TRUE(HasCoverOfDigit(first[1]->_rows, '2') || HasCoverOfDigit(first[2]->_rows, '2'));
}

TEST_F(LevelTable, EveryBoardStandsOnItsPictureBesideTheHud)
{
    for (const LevelInfo* level : Levels()) {
        for (const RoundInfo* r : level->_rounds) {
            SCOPED_TRACE(Where(*r));
            std::unique_ptr<Canvas> picture(Canvas::LoadImg(r->_imageName));
            ASSERT_TRUE(picture && picture->GetSurface()) << r->_imageName;
            const int pictureW = picture->GetW();
            const int pictureH = picture->GetH();
            const int width = static_cast<int>(r->_rows[0].size());
            const int height = static_cast<int>(r->_rows.size());
            // cell (c, j) stands at (origin x + 40 c, origin y - 40 j); the origin is the
            // round's offset plus its row offset
            const int originX = r->_offset.x + r->_rowOffset.x;
            const int originY = r->_offset.y + r->_rowOffset.y;
            // Rows are stacked upwards, so the top edge belongs to the last row: with the origin
            // at y 400 and 8 rows it is 400 - 280 = 120. The bottom edge is one cell below the
            // origin, at 440.
            const int top = originY - 40 * (height - 1);
            EXPECT_GE(originX, r->_offset.x);
            EXPECT_GE(top, r->_offset.y);
            EXPECT_LE(originX + 40 * width, r->_offset.x + pictureW);
            EXPECT_LE(originY + 40, r->_offset.y + pictureH);
            // the HUD has the left 250 pixels; the board and its picture stay on the screen
            EXPECT_GE(r->_offset.x, 250);
            EXPECT_GE(r->_offset.y, 0);
            EXPECT_LE(r->_offset.x + pictureW, 800);
            EXPECT_LE(r->_offset.y + pictureH, 600);
        }
    }
}

TEST_F(LevelTable, EveryBoardFillsPlayablyInEveryLayout)
{
    OrvanGameLogic logic(nullptr, &Config());
    // Cycle 1 plays the rows layout and the other three play hirows, so both are filled.
    for (int cycle : {1, 4, 6, 7}) {
        for (const LevelInfo* level : Levels()) {
            for (const RoundInfo* r : level->_rounds) {
                SCOPED_TRACE(Where(*r) + " cycle " + std::to_string(cycle));
                // Gives each board its own repeatable seed: cycle 4, level 2, round 3 makes 4000 +
                // 40 + 3 = 4043. Rounds stay below 20 and levels below 50, so no two boards share
                // one and a failure can be reproduced.
                Random::SetSeed(static_cast<unsigned>(cycle * 1000 + level->_number * 20 + r->_roundNumber));
                // Set before the round is selected and loaded, since the layout expected below
                // depends on the cycle.
                logic._cycle = cycle;
                RoundInfo* round = logic.SelectRound(level->_number, r->_roundNumber);
                ASSERT_EQ(round, r);
                // Loading comes before filling: the column and row counts are checked against the
                // layout text first, so the loops below index both within bounds.
                ASSERT_TRUE(logic.LoadBoard(round));
                const std::vector<std::string>& rows = cycle <= 3 ? r->_rows : r->_hiRows;
                ASSERT_EQ(logic._columns, static_cast<int>(rows[0].size()));
                ASSERT_EQ(logic._rows, static_cast<int>(rows.size()));
                logic.FillBoard();
                // A fresh board must offer a move and still have something to clear, or the round
                // would be stuck or over at once.
                EXPECT_TRUE(logic.FindPossibleMoves(true));
                EXPECT_GT(logic.CountGoalsLeft(), 0);
                const int lowest = level->_firstItemNum;
                for (int c = 0; c < logic._columns; ++c) {
                    for (int j = 0; j < logic._rows; ++j) {
                        const int gem = logic._gems[c][j];
                        EXPECT_EQ(logic._cellStates[c][j] == CellState::NoCell, rows[j][c] == '0');
                        if (logic._cellStates[c][j] == CellState::NoCell) {
                            continue;
                        }
                        EXPECT_GE(gem, 1);
                        EXPECT_LE(gem, 9) << "no curse gem in a fresh board";
                        // The exact range is checked in the first cycle only: a level starting at
                        // 2 with 5 items may show gems 2 to 6. The other cycles are held just to 1
                        // to 9.
                        if (cycle == 1) {
                            EXPECT_GE(gem, lowest);
                            EXPECT_LT(gem, lowest + r->_items);
                        }
                    }
                }
            }
        }
    }
}
