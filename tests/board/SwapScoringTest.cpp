/*
 * Pins down what a swap and the cascades after it do to score, cells and events, on small boards
 * laid out by hand. The tests load a layout, set gems and sometimes cell states, then make a swap
 * or resolve a cascade and compare the listener's event list in exact order. Layout strings for
 * Load run from row 0 upwards, while the gem and state strings run from the top row down, so the
 * same row stands at opposite ends of the two lists. Cells are named by column, then row, with row
 * 0 at the bottom. Later steps call RemoveMatched, CollapseAndRefill and ReleaseUncovered in that
 * order, as a real move does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardTestSupport.h"

using board_testing::Board;
using Events = std::vector<std::string>;

namespace {

// Copies the grid column by column into one vector, so that a later state can be compared with it
// by value.
std::vector<int> Snapshot(int** grid, int columns, int rows)
{
    std::vector<int> cells;
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            cells.push_back(grid[c][r]);
    return cells;
}

} // namespace

TEST(OrvanGameLogic, SwapRefusesBadMovesInOrderAndUndoesMisses)
{
    Board board;
    // (1, 1) is covered and (2, 1) is a hole.
    board.Load({"1111", "1201", "1111"});
    OrvanGameLogic& logic = *board.logic;
    // Row 1 is the middle string: (0, 1) is empty, and the # marks the hole at (2, 1).
    board.SetGemsTopDown({
        "1134",
        ".7#6",
        "2345",
    });
    const auto gems = Snapshot(logic._gems, 4, 3);
    struct Case {
        int c1, r1, c2, r2;
        int result;
    };
    // Where two reasons apply, the order of the checks shows. (0, 0) with (1, 1) is diagonal and
    // meets a cover, yet gives -3; (0, 1) with (1, 1) joins an empty cell and a covered one, and
    // gives -1 rather than -2. The last two swaps are allowed but make no run, the very last
    // because both gems are 1s.
    const Case cases[] = {
        {0, 0, 2, 0, -3}, {0, 0, 1, 1, -3}, {0, 0, 0, 0, -3},  {-1, 0, 0, 0, -3}, {3, 2, 4, 2, -3},
        {0, 2, 0, 3, -3}, {0, 0, 0, 1, -1}, {0, 1, 1, 1, -1},  {1, 0, 1, 1, -2},  {2, 0, 2, 1, -2},
        {3, 0, 3, 1, 0},  {0, 2, 1, 2, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.c1 << "," << test.r1 << " with " << test.c2 << "," << test.r2);
        board.listener.Clear();
        // Reset for each case, so the 1 expected below must come from this call, even when it
        // refuses the move.
        logic._playerMove = 0;
        EXPECT_EQ(logic.Swap(test.c1, test.r1, test.c2, test.r2), test.result);
        EXPECT_EQ(logic._playerMove, 1);
        // Holds for refusals, which must not touch the gems, and for misses, which must put them
        // back.
        EXPECT_EQ(Snapshot(logic._gems, 4, 3), gems);
        EXPECT_EQ(logic._movesMade, 0);
        // A miss is reported, a refusal is silent.
        EXPECT_EQ(board.listener.events, test.result == 0 ? Events{"Swap 0 0 0"} : Events{});
    }
}

TEST(OrvanGameLogic, OneStepRowOfFourThenCascadeAndTheCapOfTheMultiple)
{
    // The same play runs with a roomy cap and a tight one; only the cascade's pay differs.
    for (int maxMultiple : {10, 2}) {
        SCOPED_TRACE(maxMultiple);
        Board board;
        board.config->_silverCycle = 3;
        board.config->_maxMultiple = maxMultiple;
        board.Load(std::vector<std::string>(4, "111111"), 1, 1);
        OrvanGameLogic& logic = *board.logic;
        board.SetGemsTopDown({
            "565656",
            "656565",
            "341434",
            "112133",
        });
        // The 1 at (2, 1) drops into row 0 and completes 1 1 1 1. Each cell earns 50 for turning
        // gold and the multiple 2 for the run: 4 x 50 + 4 x 2 = 208.
        ASSERT_EQ(logic.Swap(2, 0, 2, 1), 4);
        EXPECT_EQ(board.listener.events,
                  (Events{"Gilded 0 0 1 50", "Gilded 1 0 1 50", "Gilded 2 0 1 50", "Gilded 3 0 1 50", "Scored 0 0 2",
                          "Scored 1 0 2", "Scored 2 0 2", "Scored 3 0 2", "Score 208 208", "Swap 4 2 1"}));
        EXPECT_EQ(board.listener.points, logic.GetScore());
        EXPECT_EQ(logic._movesMade, 1);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(logic._cellStates[c][0], CellState::Gold);

        // The fall brings three 7s into the top row.
        logic.RemoveMatched();
        // The first gem of each string fills the gap left by the row of four. The second, in
        // columns 0 to 2, is for the refill after the 7s go; it makes the top row 9 8 4 8 5 6,
        // which has no run.
        board.SetSequence(0, "79");
        board.SetSequence(1, "78");
        board.SetSequence(2, "74");
        board.SetSequence(3, "8");
        logic.CollapseAndRefill();
        board.listener.Clear();
        ASSERT_EQ(logic.ResolveCascade(), 3);
        // The run of three raises the multiple from 2 to 3, unless the cap of 2 holds it.
        const int pay = maxMultiple == 10 ? 3 : 2;
        const std::string scored = " " + std::to_string(pay);
        // Three new gold cells add 150, and the pay adds 9 or 6, so the total is 367 or 364.
        const int score = 208 + 150 + 3 * pay;
        EXPECT_EQ(board.listener.events,
                  (Events{"Gilded 0 3 7 50", "Gilded 1 3 7 50", "Gilded 2 3 7 50", "Scored 0 3" + scored,
                          "Scored 1 3" + scored, "Scored 2 3" + scored,
                          "Score " + std::to_string(score) + " " + std::to_string(score)}));
        // The listener was cleared after the first 208 points, so it has seen only the cascade's
        // share.
        EXPECT_EQ(board.listener.points, score - 208);
        EXPECT_EQ(logic._movePoints, pay);

        // A cascade that finds nothing reports nothing.
        logic.RemoveMatched();
        logic.CollapseAndRefill();
        board.listener.Clear();
        EXPECT_EQ(logic.ResolveCascade(), 0);
        EXPECT_TRUE(board.listener.events.empty());
    }
}

// The swap makes a row and a column that share the corner (1, 1), which counts once: 3 + 3 - 1 =
// 5. Four of the five cells pay 3 each, giving 12; the covered one at (3, 1) is counted but not
// paid.
TEST(OrvanGameLogic, LShapeInGoalZeroPaysOnlyTheMultipleAndChangesNoCell)
{
    Board board;
    // (3, 1) carries one cover layer.
    board.Load({"1111", "1112", "1111", "1111"}, 0);
    OrvanGameLogic& logic = *board.logic;
    board.SetGemsTopDown({
        "2134",
        "3142",
        "1511",
        "4234",
    });
    const auto states = Snapshot(logic._cellStates, 4, 4);
    ASSERT_EQ(logic.Swap(0, 1, 1, 1), 5);
    EXPECT_EQ(board.listener.events,
              (Events{"Scored 1 1 3", "Scored 2 1 3", "Scored 1 2 3", "Scored 1 3 3", "Score 12 12", "Swap 5 3 1"}));
    EXPECT_EQ(Snapshot(logic._cellStates, 4, 4), states);
    logic.RemoveMatched();
    EXPECT_EQ(logic._gems[1][1], 0);
    EXPECT_EQ(logic._gems[1][3], 0);
    // The covered gem stays although it was part of the match, and goal 0 leaves its layer on.
    EXPECT_EQ(logic._gems[3][1], 1);
    EXPECT_EQ(logic._cellStates[3][1], -2);
}

// The bottom row starts as gold, plain, silver and plain, so one match of four shows how each
// state moves on under a given goal and cycle.
TEST(OrvanGameLogic, CellStepsByGoalAndCycle)
{
    enum Mode { TwoStep, OneStep, NoChange };
    // The totals are the cell steps plus 4 x 2 for the run: two steps give 25 + 50 + 25 + 50 + 8 =
    // 158, one step gives 50 + 50 + 8 = 108, and no change gives 8. Goal 1 steps by way of silver
    // in cycle 3 but not in cycle 5, so "silvercycle" is not a mere starting point for it.
    struct Case {
        int goal;
        int cycle;
        Mode mode;
        int score;
    };
    // "silvercycle" is 3 throughout; every case pays 4 cells 2 points each.
    const Case cases[] = {
        {2, 1, TwoStep, 158}, {2, 4, TwoStep, 158}, {1, 1, OneStep, 108},  {1, 3, TwoStep, 158},
        {1, 5, OneStep, 108}, {3, 1, NoChange, 8},  {3, 3, TwoStep, 158},  {0, 3, NoChange, 8},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "goal " << test.goal << " cycle " << test.cycle);
        Board board;
        board.config->_silverCycle = 3;
        // The hole at (3, 2) stands above (3, 0).
        board.Load({"1111", "1111", "1110"}, test.goal, test.cycle);
        OrvanGameLogic& logic = *board.logic;
        board.SetGemsTopDown({
            "564#",
            "6164",
            "1411",
        });
        board.SetStatesTopDown({"", "", "GPSP"});
        // The 1 from (1, 1) comes down between the others and completes the bottom row.
        ASSERT_EQ(logic.Swap(1, 0, 1, 1), 4);
        const Events paid = {"Scored 0 0 2", "Scored 1 0 2", "Scored 2 0 2", "Scored 3 0 2"};
        Events expected;
        std::vector<int> after;
        if (test.mode == TwoStep) {
            // (3, 0) takes both steps in one match, because the hole above it keeps new gems from
            // reaching it for a second one. (1, 0), open above, stops at silver.
            expected = {"Silvered 1 0 1 25", "Gilded 2 0 1 50", "Silvered 3 0 1 25", "Gilded 3 0 1 50"};
            after = {CellState::Gold, CellState::Silver, CellState::Gold, CellState::Gold};
        } else if (test.mode == OneStep) {
            // Plain turns straight to gold here, and the cell that is already silver stays silver.
            expected = {"Gilded 1 0 1 50", "Gilded 3 0 1 50"};
            after = {CellState::Gold, CellState::Gold, CellState::Silver, CellState::Gold};
        } else {
            after = {CellState::Gold, CellState::Plain, CellState::Silver, CellState::Plain};
        }
        // Steps of the cells are reported before the pay of the run, the total and the swap.
        expected.insert(expected.end(), paid.begin(), paid.end());
        expected.push_back("Score " + std::to_string(test.score) + " " + std::to_string(test.score));
        expected.push_back("Swap 4 2 1");
        EXPECT_EQ(board.listener.events, expected);
        EXPECT_EQ(logic.GetScore(), test.score);
        EXPECT_EQ(board.listener.points, test.score);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(logic._cellStates[c][0], after[c]) << c;
    }
}

// Follows two covered cells, one about to open and one with layers to spare, through a match and
// the refill after it.
TEST(OrvanGameLogic, CoversBreakOneLayerAndUncoverUntilTheRefill)
{
    Board board;
    board.config->_silverCycle = 3;
    board.Load({"24111", "11111", "11111"}, 1, 1);
    OrvanGameLogic& logic = *board.logic;
    board.SetGemsTopDown({
        "45645",
        "56165",
        "11466",
    });
    // The run is 1 1 1 in row 0, two of them under covers. Only the open cell (2, 0) is gilded and
    // paid: 50 + 1 = 51.
    ASSERT_EQ(logic.Swap(2, 0, 2, 1), 3);
    EXPECT_EQ(board.listener.events, (Events{"Uncovered 0 0 1 0 0", "Uncovered 1 0 1 0 -2", "Gilded 2 0 1 50",
                                             "Scored 2 0 1", "Score 51 51", "Swap 3 1 1"}));
    EXPECT_EQ(logic._cellStates[0][0], -1);
    EXPECT_EQ(logic._cellStates[1][0], -3);

    // Removing the match turns the -1 into Uncovered, while -3 stays a cover. Both cells keep
    // their gem; only the open cell is emptied.
    logic.RemoveMatched();
    EXPECT_EQ(logic._cellStates[0][0], CellState::Uncovered);
    EXPECT_EQ(logic._cellStates[1][0], -3);
    EXPECT_EQ(logic._gems[0][0], 1);
    EXPECT_EQ(logic._gems[1][0], 1);
    EXPECT_EQ(logic._gems[2][0], 0);

    // Column 2 lost one gem, so one new gem is enough. The 4 that the swap put at (2, 1) falls to
    // the bottom and the new 2 enters at the top.
    board.SetSequence(2, "2");
    logic.CollapseAndRefill();
    EXPECT_EQ(logic._gems[2][0], 4);
    EXPECT_EQ(logic._gems[2][2], 2);
    // The uncovered cell becomes plain only now, after the refill.
    EXPECT_TRUE(logic.ReleaseUncovered());
    EXPECT_EQ(logic._cellStates[0][0], CellState::Plain);
}

// An uncovered cell still counts towards a run, but the run neither gilds nor pays it and its gem
// stays.
TEST(OrvanGameLogic, UncoveredCellTakesNoFurtherCoverStep)
{
    Board board;
    board.config->_silverCycle = 3;
    board.Load({"1", "1", "1"}, 1, 1);
    OrvanGameLogic& logic = *board.logic;
    board.SetStatesTopDown({"P", "P", "U"});
    board.SetGemsTopDown({"9", "9", "9"});
    // Marks a cell of the column as changed, so that ResolveCascade has a place to look without a
    // swap before it.
    logic._changed[0][1] = 1;
    // Three cells match, yet only the two plain ones earn anything: 2 x 50 + 2 x 1 = 102.
    ASSERT_EQ(logic.ResolveCascade(), 3);
    EXPECT_EQ(board.listener.events, (Events{"Gilded 0 1 9 50", "Gilded 0 2 9 50", "Scored 0 1 1", "Scored 0 2 1",
                                             "Score 102 102"}));
    EXPECT_EQ(logic._cellStates[0][0], CellState::Uncovered);
    logic.RemoveMatched();
    EXPECT_EQ(logic._cellStates[0][0], CellState::Uncovered);
    EXPECT_EQ(logic._gems[0][0], 9);
}

// The swap brings the third curse gem down into row 0. A gold cell costs 100 and falls back to
// plain, and a plain one costs 25: -100 - 100 - 25 = -225. Under a hole the plain cell is gilded
// instead and pays 1, so the sum is -100 - 100 + 50 + 1 = -149.
TEST(OrvanGameLogic, CurseRunOnThePlayersMoveCostsAndBelowAHoleGilds)
{
    struct Case {
        const char* name;
        std::vector<std::string> layout;
        const char* topRow;
        Events events;
        int score;
    };
    const Case cases[] = {
        {"two gold cells and a plain one",
         {"1111", "1111", "1111"},
         "4564",
         {"Cursed 0 0 10 -100 3", "Cursed 1 0 10 -100 3", "Cursed 2 0 10 -25 1", "Scored 0 0 0", "Scored 1 0 0",
          "Scored 2 0 0", "Score -225 -225", "Swap 3 0 0"},
         -225},
        {"the plain one below a hole",
         {"1111", "1111", "1101"},
         "45#4",
         {"Cursed 0 0 10 -100 3", "Cursed 1 0 10 -100 3", "Gilded 2 0 10 50", "Scored 0 0 0", "Scored 1 0 0",
          "Scored 2 0 1", "Score -149 -149", "Swap 3 1 1"},
         -149},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Board board;
        board.Load(test.layout, 2);
        OrvanGameLogic& logic = *board.logic;
        board.SetGemsTopDown({
            test.topRow,
            "56C5",
            "CC46",
        });
        board.SetStatesTopDown({"", "", "GGPP"});
        ASSERT_EQ(logic.Swap(2, 0, 2, 1), 3);
        EXPECT_EQ(board.listener.events, test.events);
        EXPECT_EQ(logic.GetScore(), test.score);
        EXPECT_EQ(board.listener.points, test.score);
        EXPECT_EQ(logic._cellStates[0][0], CellState::Plain);
    }
}

// A curse run that falls into place by itself rewards the player: no Cursed event comes, the gold
// stays, and each of the three cells pays 93, 279 together.
TEST(OrvanGameLogic, CurseRunFromACascadePaysTheBonusAndChangesNoCell)
{
    Board board;
    board.Load({"111", "111"}, 2);
    OrvanGameLogic& logic = *board.logic;
    board.SetGemsTopDown({"...", "123"});
    board.SetStatesTopDown({"GGG", ""});
    // Each column has one empty cell at the top, so its single curse gem lands in row 1 and
    // completes the run.
    for (int c = 0; c < 3; ++c)
        board.SetSequence(c, "C");
    // Starts the cascade with a multiple of 2, as if an earlier match of the move had earned it.
    logic._movePoints = 2;
    logic.CollapseAndRefill();
    ASSERT_EQ(logic._gems[1][1], OrvanGameLogic::CurseGem);
    ASSERT_EQ(logic.ResolveCascade(), 3);
    EXPECT_EQ(board.listener.events,
              (Events{"Scored 0 1 93", "Scored 1 1 93", "Scored 2 1 93", "Score 279 279", "CurseBonus"}));
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(logic._cellStates[c][1], CellState::Gold);
}

// Row 0 is three holes and row 1 three cells not yet filled. Both rows hold equal values side by
// side, which a plain comparison of neighbours would take for a run.
TEST(OrvanGameLogic, HolesAndEmptyCellsMakeNoRun)
{
    Board board;
    board.Load({"000", "111"});
    OrvanGameLogic& logic = *board.logic;
    for (int c = 0; c < 3; ++c) {
        logic.FindMatchesAt(c, 0);
        logic.FindMatchesAt(c, 1);
    }
    EXPECT_EQ(logic.CountMatched(), 0);
    EXPECT_TRUE(board.listener.events.empty());
}

// A cell below a hole is never refilled: a curse that took its gold would leave it plain and
// empty for good, and the round could not be won. So a curse run gilds it when it can still turn
// gold, and leaves a gold one as it is.
TEST(OrvanGameLogic, CurseRunBelowAHoleGildsOnlyACellThatCanStillTurnGold)
{
    // below is what (2, 0) itself reports, and tail is what follows once the cells have been dealt
    // with. The two plain cells beside it always cost 50 together, so the total is 1 when (2, 0)
    // is gilded (-50 + 50 + 1), -50 when it is gold already, and -75 when it is cursed like its
    // neighbours.
    struct Case {
        const char* name;
        int goal;
        int cycle;
        const char* state;
        Events below;
        int finalState;
        Events tail;
        int score;
    };
    // "silvercycle" is 3, so goal 3 in cycle 1 changes no cell.
    const Case cases[] = {
        {"plain, goal 2", 2, 1, "P", {"Gilded 2 0 10 50"}, CellState::Gold,
         {"Scored 0 0 0", "Scored 1 0 0", "Scored 2 0 1", "Score 1 1", "Swap 3 1 1"}, 1},
        {"silver, goal 2", 2, 1, "S", {"Gilded 2 0 10 50"}, CellState::Gold,
         {"Scored 0 0 0", "Scored 1 0 0", "Scored 2 0 1", "Score 1 1", "Swap 3 1 1"}, 1},
        {"plain, one-step goal 1", 1, 1, "P", {"Gilded 2 0 10 50"}, CellState::Gold,
         {"Scored 0 0 0", "Scored 1 0 0", "Scored 2 0 1", "Score 1 1", "Swap 3 1 1"}, 1},
        {"gold, goal 2", 2, 1, "G", {}, CellState::Gold,
         {"Scored 0 0 0", "Scored 1 0 0", "Scored 2 0 0", "Score -50 -50", "Swap 3 0 0"}, -50},
        {"gold, goal 1", 1, 1, "G", {}, CellState::Gold,
         {"Scored 0 0 0", "Scored 1 0 0", "Scored 2 0 0", "Score -50 -50", "Swap 3 0 0"}, -50},
        {"covered", 2, 1, "2", {"Cursed 2 0 10 -25 1"}, -2,
         {"Scored 0 0 0", "Scored 1 0 0", "Score -75 -75", "Swap 3 0 0"}, -75},
        {"plain, goal 0", 0, 1, "P", {"Cursed 2 0 10 -25 1"}, CellState::Plain,
         {"Scored 0 0 0", "Scored 1 0 0", "Scored 2 0 0", "Score -75 -75", "Swap 3 0 0"}, -75},
        {"plain, goal 3 before silvercycle", 3, 1, "P", {"Cursed 2 0 10 -25 1"}, CellState::Plain,
         {"Scored 0 0 0", "Scored 1 0 0", "Scored 2 0 0", "Score -75 -75", "Swap 3 0 0"}, -75},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Board board;
        board.config->_silverCycle = 3;
        // (2, 0) and (2, 1) stand under the hole at (2, 2).
        board.Load({"1111", "1111", "1101"}, test.goal, test.cycle);
        OrvanGameLogic& logic = *board.logic;
        board.SetGemsTopDown({
            "45#4",
            "C564",
            "6CC5",
        });
        board.SetStatesTopDown({"", "", std::string("PP") + test.state + "P"});
        // The curse gem from (0, 1) comes down to join those at (1, 0) and (2, 0).
        ASSERT_EQ(logic.Swap(0, 0, 0, 1), 3);
        Events expected = {"Cursed 0 0 10 -25 1", "Cursed 1 0 10 -25 1"};
        expected.insert(expected.end(), test.below.begin(), test.below.end());
        expected.insert(expected.end(), test.tail.begin(), test.tail.end());
        EXPECT_EQ(board.listener.events, expected);
        EXPECT_EQ(logic.GetScore(), test.score);
        EXPECT_EQ(board.listener.points, test.score);
        EXPECT_EQ(logic._cellStates[2][0], test.finalState);
    }
}

// Column 2 holds two curse gems under the hole. The first run takes the lower one, the other drops
// into its place, and a second run then meets a cell that is already gold.
TEST(OrvanGameLogic, CurseGemFallenBelowAHoleNeitherPaysNorCostsAgainAndTheCellStaysWon)
{
    Board board;
    // (2, 0) and (2, 1) stand under the hole at (2, 2).
    board.Load({"1111", "1111", "1101"}, 2);
    OrvanGameLogic& logic = *board.logic;
    board.SetGemsTopDown({
        "45#4",
        "C5C4",
        "6CC5",
    });
    ASSERT_EQ(logic.Swap(0, 0, 0, 1), 3);
    ASSERT_EQ(logic._cellStates[2][0], CellState::Gold);
    const int afterFirst = logic.GetScore();

    logic.RemoveMatched();
    board.SetSequence(0, "1");
    board.SetSequence(1, "2");
    logic.CollapseAndRefill();
    logic.ReleaseUncovered();
    // The gem from (2, 1) has fallen by one, and nothing can follow it past the hole, so (2, 1)
    // stays empty.
    ASSERT_EQ(logic._gems[2][0], OrvanGameLogic::CurseGem);
    ASSERT_EQ(logic._gems[2][1], OrvanGameLogic::EmptyGem);
    ASSERT_EQ(logic.ResolveCascade(), 0);

    // The strings cover columns 0 and 1 only; the curse gem already lying at (2, 0) has to remain
    // for the next run.
    board.SetGemsTopDown({"", "C7", "6C"});
    board.listener.Clear();
    const int goalsLeft = logic.CountGoalsLeft();
    ASSERT_EQ(logic.Swap(0, 0, 0, 1), 3);
    // Only the two plain cells cost, 25 each. (2, 0) completes the run but is scored with 0.
    const std::string score = std::to_string(afterFirst - 50);
    EXPECT_EQ(board.listener.events, (Events{"Cursed 0 0 10 -25 1", "Cursed 1 0 10 -25 1", "Scored 0 0 0",
                                             "Scored 1 0 0", "Scored 2 0 0", "Score " + score + " " + score,
                                             "Swap 3 0 0"}));
    EXPECT_EQ(logic.GetScore(), afterFirst - 50);
    EXPECT_EQ(logic._cellStates[2][0], CellState::Gold);
    // The cursed cells were plain before and are plain after, so the number of goals left does not
    // move either.
    EXPECT_EQ(logic.CountGoalsLeft(), goalsLeft);

    // Its gem gone, nothing falls into it again: the round is still to be won on the other cells.
    logic.RemoveMatched();
    logic.CollapseAndRefill();
    EXPECT_EQ(logic._gems[2][0], OrvanGameLogic::EmptyGem);
    EXPECT_EQ(logic._cellStates[2][0], CellState::Gold);
}
