/*
 * Exercises the progression side of the game logic: score and extra lives, goals left, moving
 * through rounds, levels and cycles, and the limits on lives. Each test builds its own Board,
 * whose logic, config and listener share one game, then reads the logic's fields directly and
 * checks the listener's events or the change in log counts. Rounds follow a fixed order: select a
 * record, load it, then advance, which only moves the current numbers, so the next record has to
 * be selected and loaded again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardTestSupport.h"
#include "tests/support/TestSupport.h"

using board_testing::Board;
using board_testing::LogCount;
using Events = std::vector<std::string>;

TEST(OrvanGameLogic, ExtraLivesAtThresholdsOnePerCallAndCappedAt21)
{
    Board board;
    OrvanGameLogic& logic = *board.logic;
    EXPECT_EQ(logic._lives, 3);
    EXPECT_EQ(logic._nextLifeScore, 50000);

    EXPECT_EQ(logic.AddScore(49999), 49999);
    EXPECT_EQ(logic._lives, 3);
    // Reaching the threshold exactly is enough: 49999 + 1 = 50000 grants the life, and the next
    // threshold moves up by 100000 to 150000.
    logic.AddScore(1);
    EXPECT_EQ(logic._lives, 4);
    EXPECT_EQ(logic._nextLifeScore, 150000);

    // Past two thresholds at once: one life now, the other at the next call.
    logic.AddScore(200000);
    EXPECT_EQ(logic._lives, 5);
    EXPECT_EQ(logic._nextLifeScore, 250000);
    // Adding nothing still runs the threshold check, so the score of 250000 now meets the pending
    // threshold of 250000.
    logic.AddScore(0);
    EXPECT_EQ(logic._lives, 6);
    EXPECT_EQ(logic._nextLifeScore, 350000);
    EXPECT_EQ(board.listener.events, (Events{"Life 150000 1", "Life 250000 1", "Life 350000 1"}));
    EXPECT_EQ(logic.GetRoundScore(), 250000);

    // At the cap the life count stays put, but the threshold still advances and the listener is
    // still told.
    logic._lives = 21;
    logic.AddScore(100000);
    EXPECT_EQ(logic._lives, 21);
    EXPECT_EQ(logic._nextLifeScore, 450000);
    EXPECT_EQ(board.listener.events.back(), "Life 450000 1");

    logic.AddScore(-400000);
    EXPECT_EQ(logic.GetScore(), -50000);
    logic.Reset();
    EXPECT_EQ(logic.GetScore(), 0);
    EXPECT_EQ(logic.GetRoundScore(), 0);
    EXPECT_EQ(logic._lives, 3);
    EXPECT_EQ(logic._nextLifeScore, 50000);
}

TEST(OrvanGameLogic, CountsGoalsLeft)
{
    Board board;
    RoundInfo* round = board.Load({"111", "101", "111"}, 1);
    OrvanGameLogic& logic = *board.logic;
    // Eight cells are in play around the hole, and the two in state G already meet a goal of 1,
    // which leaves 6.
    board.SetStatesTopDown({"PGP", "", "GP2"});
    EXPECT_EQ(logic.CountGoalsLeft(), 6);
    EXPECT_EQ(logic.GetFirstGoalCell(), Point(1, 0));

    // With a goal of 0 the count is 1 rather than 0, although there is no cell to point at, hence
    // x of -1.
    round->_goal = 0;
    EXPECT_EQ(logic.CountGoalsLeft(), 1);
    EXPECT_EQ(logic.GetFirstGoalCell().x, -1);

    round->_goal = 2;
    board.SetStatesTopDown({"GGG", "G#G", "GGG"});
    EXPECT_EQ(logic.CountGoalsLeft(), 0);

    // No cell is in state G here, so the zero comes from _winOnFirstMove alone.
    board.SetStatesTopDown({"PPP", "P#P", "PPP"});
    board.config->_winOnFirstMove = true;
    EXPECT_EQ(logic.CountGoalsLeft(), 0);
}

TEST(OrvanGameLogic, AdvancesRoundsLevelsAndCycles)
{
    Board board;
    LevelInfo* one = board.AddLevel(1);
    board.AddRound(one, 1, {"111"});
    board.AddRound(one, 2, {"111"});
    LevelInfo* two = board.AddLevel(2);
    board.AddRound(two, 1, {"111"});
    OrvanGameLogic& logic = *board.logic;
    logic.SetScore(700);

    struct Step {
        int level, round;
        bool last;
        bool levelDone;
        int nextLevel, nextRound, cycle;
    };
    // Each row's next level and round are the following row's start. The last row wraps to level
    // 1, round 1 and raises the cycle to 2.
    const Step steps[] = {
        {1, 1, false, false, 1, 2, 1},
        {1, 2, true, true, 2, 1, 1},
        {2, 1, true, true, 1, 1, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "level " << step.level << " round " << step.round);
        ASSERT_TRUE(logic.LoadBoard(logic.SelectRound(step.level, step.round)));
        EXPECT_EQ(logic.IsLastRound(), step.last);
        logic.AddScore(100);
        // Read before AdvanceRound, which overwrites it when a level ends. The score goes 800,
        // 900, 1000, so the level start stays as it was after the first step and becomes 900 after
        // the second.
        const int levelStart = logic._levelStartScore;
        EXPECT_EQ(logic.AdvanceRound(), step.levelDone);
        EXPECT_EQ(logic.GetLevel(), step.nextLevel);
        EXPECT_EQ(logic._round, step.nextRound);
        EXPECT_EQ(logic._cycle, step.cycle);
        EXPECT_EQ(logic._roundStartScore, logic.GetScore());
        EXPECT_EQ(logic._levelStartScore, step.levelDone ? logic.GetScore() : levelStart);
        EXPECT_EQ(logic._roundStartNextLife, logic._nextLifeScore);
    }

    // A missing level leaves the current level alone, but a missing round in an existing level
    // still changes both numbers: level 2, round 5.
    EXPECT_EQ(logic.SelectRound(3, 1), nullptr);
    EXPECT_EQ(logic.GetLevel(), 1);
    EXPECT_EQ(logic.SelectRound(2, 5), nullptr);
    EXPECT_EQ(logic.GetLevel(), 2);
    EXPECT_EQ(logic._round, 5);
}

TEST(OrvanGameLogic, RecordsAreFoundByNumberAcrossGaps)
{
    Board board;
    LevelInfo* one = board.AddLevel(1);
    RoundInfo* first = board.AddRound(one, 1, {"111"});
    RoundInfo* third = board.AddRound(one, 3, {"111"});
    LevelInfo* three = board.AddLevel(3);
    RoundInfo* later = board.AddRound(three, 2, {"111"});
    OrvanGameLogic& logic = *board.logic;

    EXPECT_EQ(logic.SelectLevel(2), nullptr);
    EXPECT_EQ(logic.SelectLevel(3), three);
    EXPECT_EQ(logic.SelectRound(1, 3), third);
    EXPECT_EQ(logic.SelectRound(1, 2), nullptr);
    EXPECT_EQ(logic.SelectRound(3, 2), later);

    // The last selection was level 3, round 2, yet advancing goes to round 3 of level 1, so it
    // follows the loaded record and skips the absent round 2.
    ASSERT_TRUE(logic.LoadBoard(first));
    EXPECT_FALSE(logic.AdvanceRound());
    EXPECT_EQ(logic._round, 3);
    ASSERT_TRUE(logic.LoadBoard(logic.SelectRound(logic.GetLevel(), logic._round)));
    EXPECT_TRUE(logic.IsLastRound());
    EXPECT_TRUE(logic.AdvanceRound());
    EXPECT_EQ(logic.GetLevel(), 3);
    EXPECT_EQ(logic._round, 2);
    ASSERT_EQ(logic.SelectRound(logic.GetLevel(), logic._round), later);
}

TEST(OrvanGameLogic, EverythingAfterAFailedLoadIsGuarded)
{
    Board board;
    board.AddLevel(1);
    OrvanGameLogic& logic = *board.logic;
    // Level 1 has no rounds, so the selection yields null and the load fails. Errors are counted
    // from here on to leave out those of the load itself.
    ASSERT_FALSE(logic.LoadBoard(logic.SelectRound(1, 1)));
    const int errors = LogCount("ERROR: ");

    logic.FillBoard();
    EXPECT_EQ(board.listener.filled, 0);
    EXPECT_EQ(logic.CountGoalsLeft(), 1);
    EXPECT_FALSE(logic.AdvanceRound());
    EXPECT_FALSE(logic.IsLastRound());
    EXPECT_FALSE(logic.FindPossibleMoves(false));
    EXPECT_EQ(logic.Swap(0, 0, 0, 1), -3);
    EXPECT_EQ(logic.ResolveCascade(), 0);
    logic.CollapseAndRefill();
    EXPECT_FALSE(logic.ReleaseUncovered());
    // Of the nine calls above, exactly four log an error; the others return their fallback value
    // quietly.
    EXPECT_EQ(LogCount("ERROR: "), errors + 4);
}

TEST(OrvanGameLogic, LivesAreKeptWithinTheCapWhereverTheyAreSet)
{
    struct Case {
        int configured;
        int kept;
        bool warned;
    };
    const Case cases[] = {{25, 21, true}, {21, 21, false}, {3, 3, false}, {0, 0, false}, {-2, 0, true}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.configured);
        Board board;
        OrvanGameLogic& logic = *board.logic;
        const int warnings = LogCount("WARNING: ");
        board.config->_lives = test.configured;
        logic.Reset();
        EXPECT_EQ(logic._lives, test.kept);
        EXPECT_EQ(logic.GetStartLives(), test.kept);
        // Reset and GetStartLives together add one warning at most, and only for a value outside 0
        // to 21. The count is compared before SetLives is called.
        EXPECT_EQ(LogCount("WARNING: "), warnings + (test.warned ? 1 : 0));

        // Moves the lives to 5 first, so that the value left by Reset can't satisfy the checks
        // below.
        logic.SetLives(5);
        logic.SetLives(test.configured);
        EXPECT_EQ(logic._lives, test.kept);
        EXPECT_EQ(logic.GetLives(), test.kept);
    }
}

TEST(OrvanGameLogic, ExtraLifeNeverLowersLivesAboveTheCap)
{
    Board board;
    OrvanGameLogic& logic = *board.logic;
    // The game script may write the field directly.
    logic._lives = 25;
    // The score reaches 50000, so the threshold moves and the event fires, but the count must stay
    // at 25 and not be pulled down to 21.
    logic.AddScore(50000);
    EXPECT_EQ(logic._lives, 25);
    EXPECT_EQ(logic._nextLifeScore, 150000);
    EXPECT_EQ(board.listener.events, (Events{"Life 150000 1"}));
}
