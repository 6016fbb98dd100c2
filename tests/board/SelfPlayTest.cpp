/*
 * Plays random games on four board set-ups, with four seeds each, and checks after each move what
 * must hold whatever gems fall. The grids and the score are copied, a move is drawn from those the
 * logic itself offers, and the swap is driven through its cascades until nothing more matches. The
 * settled board and the listener's events are then compared with the copies. Totals over the whole
 * run show that curses and cover steps really came up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BoardTestSupport.h"
#include "framework/runtime/Random.h"

using board_testing::Board;

namespace {

// Order of the states as a cell moves on: covers, then uncovered, then plain, silver, gold.
double Rank(int state) { return state == CellState::Uncovered ? -0.5 : state; }

// Takes in both ends of the range, so a cell on its last layer, at -1, still counts as covered.
bool Covered(int state) { return state >= CellState::DeepestCover && state <= -1; }

struct Play {
    const char* name;
    std::vector<std::string> rows;
    int goal;
    int cycle;
};

} // namespace

TEST(OrvanGameLogic, RandomSelfPlayKeepsTheInvariants)
{
    const Play plays[] = {
        {"two-step with curses", std::vector<std::string>(8, "11111111"), 2, 5},
        {"one-step, covers and holes",
         {"11111111", "12233111", "11400111", "11100111", "19911111", "11111111", "11111111", "11111111"},
         1,
         1},
        {"later cycle, covers and holes",
         {"11111111", "12233111", "11400111", "11100111", "19911111", "11111111", "11111111", "11111111"},
         2,
         7},
        {"goal 0, tall", std::vector<std::string>(18, "1111111111"), 0, 2},
    };
    int moves = 0;
    int curses = 0;
    int coverSteps = 0;
    for (const Play& play : plays) {
        for (unsigned seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(testing::Message() << play.name << " seed " << seed);
            Board board;
            board.config->_curseCycle = 2;
            board.config->_silverCycle = 3;
            board.config->_maxMultiple = 6;
            RoundInfo* round = board.Load(play.rows, play.goal, play.cycle);
            round->_curseFreq = 1;
            // Seeded before the board is filled, so the first gems as well as the picks repeat for
            // a given seed.
            Random::SetSeed(seed);
            OrvanGameLogic& logic = *board.logic;
            logic.FillBoard();
            const int columns = logic._columns;
            const int rows = logic._rows;

            for (int move = 0; move < 150 && logic.FindPossibleMoves(false); ++move) {
                // One index serves both lists: _partnerMoves holds, at the same place, the cell to
                // swap with.
                const int pick = Random::RandInt(0, static_cast<int>(logic._possibleMoves.size()) - 1);
                const Point from = logic._possibleMoves[pick];
                const Point to = logic._partnerMoves[pick];
                std::vector<std::vector<int>> gems(columns), states(columns);
                for (int c = 0; c < columns; ++c) {
                    gems[c].assign(logic._gems[c], logic._gems[c] + rows);
                    states[c].assign(logic._cellStates[c], logic._cellStates[c] + rows);
                }
                const int score = logic.GetScore();
                // Cleared so that points, events and cursed cells below belong to this move alone.
                board.listener.Clear();

                ASSERT_GT(logic.Swap(from.x, from.y, to.x, to.y), 0);
                int cascades = 0;
                // The order matters: matched gems go, the columns fall and refill, and only then
                // do uncovered cells become plain, before the next search for runs.
                do {
                    logic.RemoveMatched();
                    logic.CollapseAndRefill();
                    logic.ReleaseUncovered();
                    // Stops a cascade that would never settle.
                    ASSERT_LT(++cascades, 1000);
                } while (logic.ResolveCascade() > 0);
                ++moves;

                ASSERT_EQ(board.listener.points, logic.GetScore() - score);
                ASSERT_LE(logic._movePoints, 6);
                for (const std::string& event : board.listener.events) {
                    // rfind from position 0 tests for a prefix, and the result adds 0 or 1.
                    curses += event.rfind("Cursed", 0) == 0;
                    coverSteps += event.rfind("Uncovered", 0) == 0;
                }
                for (int c = 0; c < columns; ++c) {
                    for (int r = 0; r < rows; ++r) {
                        const int before = states[c][r];
                        const int after = logic._cellStates[c][r];
                        const int gem = logic._gems[c][r];
                        ASSERT_EQ(before == CellState::NoCell, after == CellState::NoCell) << c << "," << r;
                        if (after == CellState::NoCell) {
                            ASSERT_EQ(gem, CellState::NoCell);
                            continue;
                        }
                        ASSERT_TRUE(gem >= 0 && gem <= OrvanGameLogic::CurseGem);
                        ASSERT_NE(after, CellState::Uncovered);
                        // A cell that lost its cover during the move may have a new gem; one
                        // covered before and after must have kept its own.
                        if (Covered(before) && Covered(after)) {
                            ASSERT_EQ(gem, gems[c][r]) << "covered gem moved at " << c << "," << r;
                        }
                        const auto& cursed = board.listener.cursedCells;
                        // Only a curse may set a cell back, for example from gold to plain.
                        // Elsewhere the rank may stay or rise, as from -2 to -1.
                        if (std::find(cursed.begin(), cursed.end(), Point(c, r)) == cursed.end()) {
                            ASSERT_GE(Rank(after), Rank(before)) << c << "," << r;
                        }
                    }
                }
            }
        }
    }
    // The ceiling is 4 plays x 4 seeds x 150 moves = 2400; the lower bound catches games that end
    // too early to prove much.
    EXPECT_GT(moves, 500);
    EXPECT_GT(curses, 0);
    EXPECT_GT(coverSteps, 0);
}
