/*
 * Compares FindPossibleMoves with a slow search that tries the swaps by brute force, on 600 seeded
 * boards, and then checks single rules on small boards set by hand. The search leaves its result
 * in the logic object, where _possibleMoves and _partnerMoves hold the two cells of a swap at the
 * same index.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardTestSupport.h"
#include "framework/runtime/Random.h"

using board_testing::Board;
using board_testing::ModelMoves;
using board_testing::OracleMoves;

TEST(OrvanGameLogic, MoveSearchMatchesTheBruteForceOracle)
{
    const std::vector<std::vector<std::string>> layouts = {
        std::vector<std::string>(8, "11111111"),
        {"1111111111", "1122221111", "1111011111", "1111011111", "1311111141", "1111111111"},
        {"111", "111", "111", "111", "111"},
        std::vector<std::string>(18, "1111111111"),
    };
    for (const auto& rows : layouts) {
        for (int items = 3; items <= 7; ++items) {
            for (unsigned seed = 1; seed <= 30; ++seed) {
                SCOPED_TRACE(testing::Message() << rows.front() << " items " << items << " seed " << seed);
                Board board;
                board.Load(rows)->_items = items;
                Random::SetSeed(seed);
                OrvanGameLogic& logic = *board.logic;
                logic.FillBoard();
                // Covering a few cells after the fill leaves gems that only serve as partners.
                for (int i = 0; i < 4; ++i) {
                    const int c = Random::RandInt(0, logic._columns - 1);
                    const int r = Random::RandInt(0, logic._rows - 1);
                    // Odd seeds get covers and even seeds keep the board as filled, so both kinds
                    // are searched. Holes and cells already covered are left alone.
                    if (logic._cellStates[c][r] == CellState::Plain && seed % 2)
                        logic._cellStates[c][r] = -2;
                }
                // The comparison needs a board at rest: a run already standing would make swaps
                // elsewhere look like moves.
                ASSERT_FALSE(board_testing::HasRun(logic));
                const auto oracle = OracleMoves(logic._gems, logic._cellStates, logic._columns, logic._rows);

                EXPECT_EQ(logic.FindPossibleMoves(false), !oracle.empty());
                ASSERT_EQ(ModelMoves(logic), oracle);
                EXPECT_EQ(logic.FindPossibleMoves(true), !oracle.empty());
                const auto first = ModelMoves(logic);
                ASSERT_EQ(first.size(), oracle.empty() ? 0u : 1u);
                if (!oracle.empty()) {
                    // With true the search stops at its first move, and that must be the oracle's
                    // first as well, so the order of the search is part of what is checked.
                    EXPECT_EQ(first.front(), oracle.front());
                }
            }
        }
    }
}

TEST(OrvanGameLogic, MoveSearchEdgeCases)
{
    Board board;
    board.Load({"111", "111", "111", "111"});
    OrvanGameLogic& logic = *board.logic;
    // The only move swaps (0, 0) and (0, 1) to make a column.
    board.SetGemsTopDown({
        "145",
        "156",
        "264",
        "145",
    });
    // Row 0 is the last string, so column 0 reads 1, 2, 1, 1 from the bottom. The swap turns it
    // into 2, 1, 1, 1, a run in rows 1 to 3.
    ASSERT_TRUE(logic.FindPossibleMoves(false));
    EXPECT_EQ(ModelMoves(logic), OracleMoves(logic._gems, logic._cellStates, 3, 4));
    ASSERT_EQ(logic._possibleMoves.size(), 1u);
    EXPECT_EQ(logic._possibleMoves[0], Point(0, 1));
    EXPECT_EQ(logic._partnerMoves[0], Point(0, 0));

    // A covered gem counts as a partner but cannot be moved.
    board.SetStatesTopDown({"2PP", "PPP", "PPP", "PPP"});
    EXPECT_TRUE(logic.FindPossibleMoves(false));
    // Now the cover lies on (0, 0), one of the two gems to be swapped, and the only move is gone;
    // the earlier result must be cleared too.
    board.SetStatesTopDown({"PPP", "PPP", "PPP", "2PP"});
    EXPECT_FALSE(logic.FindPossibleMoves(false));
    EXPECT_TRUE(logic._possibleMoves.empty());

    // An empty cell is nobody's partner.
    board.SetStatesTopDown({"PPP", "PPP", "PPP", "PPP"});
    board.SetGemsTopDown({".", "1", "2", "1"});
    // From the bottom column 0 is now 1, 2, 1, empty; the same swap gives 2, 1, 1, empty, just two
    // alike.
    EXPECT_FALSE(logic.FindPossibleMoves(false));
}
