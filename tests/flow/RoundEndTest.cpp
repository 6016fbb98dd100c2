/*
 * Plays rounds from a prepared progress file and checks what follows a win or a loss: the states
 * the script runs, the dialogs it opens and the numbers it saves. A test first has PlayFrom write
 * the file and start the game, then ends the round, waits for a dialog and answers it with a key
 * or a click. From there it follows the script's record of run states, which grows as frames pass,
 * so a state can be checked even after the script has moved on. Saved values are compared apart
 * from the live ones, because much of the code is about when progress reaches the file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/runtime/ConfigFile.h"
#include "framework/shell/AppScript.h"
#include "framework/shell/HighScores.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMemberImage.h"
#include "game/board/GameBoard.h"
#include "game/board/OrvanGameLogic.h"
#include "game/flow/EndRoundDialog.h"
#include "game/flow/LevelDialog.h"
#include "game/flow/OrvanScript.h"
#include "tests/flow/RoundTestSupport.h"
#include "tests/support/CasePrinting.h"

namespace {

using round_testing::RoundTest;
using S = OrvanScript;

// Adds the steps the tests here share on top of RoundTest: starting at a chosen board, waiting for
// a dialog and waiting for a state. PlayFrom comes first, since the other two need a running
// script.
class RoundEndTest : public RoundTest {
protected:
    // From the saved place to the player's turn.
    void PlayFrom(int level, int round, int cycle, int lives, int losses = 0)
    {
        // The file has to be complete before StartGame, so the loss count is added by reading the
        // text back and writing it again with one more line. With no losses the line is left out.
        WriteProfileAt(level, round, cycle, lives);
        if (losses > 0) {
            std::string text = testing_support::ReadFile(PlayerFile);
            testing_support::WriteFile(PlayerFile, text + "conseclosses=" + std::to_string(losses) + "\r\n");
        }
        StartGame();
        // An ASSERT here leaves only PlayFrom, not the test that called it; the test goes on and
        // fails at its own later checks.
        ASSERT_TRUE(RunUntilState(S::GameStatePlay, 30000));
    }
    // Frames until this dialog is up and taking input.
    bool WaitForDialog(int id, unsigned int ms = 20000)
    {
        // The comma runs another 1200 ms once the dialog has appeared and then asks again, so a
        // dialog that closes by itself in that time counts as a failure. That extra time comes on
        // top of the limit in ms.
        return RunUntil([&] { return DialogUp() == id; }, ms) && (Run(1200), DialogUp() == id);
    }
    // The first state run after `after` that is one of these.
    int Reached(const std::vector<int>& states, unsigned int ms = 20000)
    {
        // Entries before this index are ignored, so a state that ran earlier in the test, such as
        // the play state PlayFrom waited for, can't satisfy the wait. Call this right after the
        // input whose effect is awaited.
        const size_t from = _script->ran.size();
        int found = 0;
        RunUntil([&] {
            // The new entries are scanned again from the start after each step, so a state that
            // came and went between two checks is still found. The scan stops at the earliest
            // match.
            for (size_t i = from; i < _script->ran.size() && !found; ++i) {
                for (int state : states) {
                    if (_script->ran[i].first == state) {
                        found = state;
                    }
                }
            }
            return found != 0;
        }, ms);
        // Zero means that none of the states ran in time, which is why callers compare the result
        // with the state they expect.
        return found;
    }
};

TEST_F(RoundEndTest, WinningALevelsLastRoundPlaysTheStatueThenTheLevelScreensAndTheNextLevel)
{
    // Level 1, round 5, cycle 1 with three lives: winning it must save level 2, round 1, with the
    // lives unchanged.
    PlayFrom(1, 5, 1, 3);
    WinRound();
    ASSERT_TRUE(WaitForDialog(S::DialogIdEndRound, 40000));
    for (int state : {S::GameStateStatueWin, S::GameStateStatueEyes, S::GameStateAdvanceLevel}) {
        EXPECT_TRUE(Ran(state)) << state;
    }
    // Saved as soon as the level was done.
    EXPECT_EQ(SavedInt("level"), 2);
    EXPECT_EQ(SavedInt("round"), 1);
    EXPECT_EQ(SavedInt("lives"), 3);
    EXPECT_EQ(_script->_highScores->GetHighRoundScore(1, 5, 1), _script->_logic->GetRoundScore());
    EXPECT_TRUE(testing_support::Exists("scores.cfg"));

    PressKey(SDLK_RETURN, '\r');
    ASSERT_TRUE(WaitForDialog(S::DialogIdLevel));
    EXPECT_TRUE(Ran(S::GameStateFadeOut));
    EXPECT_TRUE(Ran(S::GameStateNextBackground));
    // The coming level's screen, with its continue button.
    ASSERT_NE(_script->_levelDialog, nullptr);
    EXPECT_EQ(_script->_levelDialog->GetLevelInfo(), _script->_logic->_levelInfo);
    EXPECT_NE(_script->_levelDialog->GetContinueButton(), nullptr);
    EXPECT_EQ(_script->_levelDialog->GetAgainButton(), nullptr);

    PressKey(SDLK_RETURN, '\r');
    const size_t before = _script->ran.size();
    EXPECT_EQ(Reached({S::GameStatePlay}, 40000), S::GameStatePlay);
    EXPECT_GT(_script->ran.size(), before);
    EXPECT_TRUE(Ran(S::GameStateNextRound));
    EXPECT_EQ(_script->_logic->_level, 2);
    EXPECT_EQ(_script->_logic->_round, 1);
}

// The answer given to the skip offer, and the round, lives and loss count that both the running
// game and the file must show afterwards.
struct SkipCase {
    const char* name;
    bool accept;
    int round;
    int lives;
    int losses;
};

// GoogleTest finds this overload through the namespace of its argument, so it must stay in the
// same namespace as the struct to be used in failure messages.
void PrintTo(const SkipCase& c, std::ostream* out)
{
    testing_support::PrintFields(out, "name", c.name, "accept", c.accept, "round", c.round, "lives", c.lives,
                                 "losses", c.losses);
}

class SkipOfferTest : public RoundEndTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipOfferTest, TheThirdLossOfABoardOffersToSkipItForALife)
{
    const SkipCase& c = GetParam();
    // Starts with four lives and two losses in a row. The loss below makes that three lives and
    // three losses, and accepting the offer then costs one more life: round 3, two lives, count
    // back to 0. Refusing stays on round 2 with three lives and a count of 3.
    PlayFrom(1, 2, 1, 4, 2);
    LoseOnTime();
    ASSERT_TRUE(WaitForDialog(S::DialogIdEndRound, 40000));
    EXPECT_EQ(SavedInt("lives"), 3);
    EXPECT_EQ(SavedInt("conseclosses"), 3);
    PressKey(SDLK_RETURN, '\r');
    ASSERT_TRUE(WaitForDialog(S::DialogIdSkipBoard));
    PressKey(c.accept ? SDLK_RETURN : SDLK_ESCAPE, c.accept ? '\r' : 27);
    ASSERT_EQ(Reached({S::GameStatePlay}, 40000), S::GameStatePlay);
    // What the file holds is what the player now sees.
    EXPECT_EQ(_script->_logic->_round, c.round);
    EXPECT_EQ(_script->_logic->GetLives(), c.lives);
    EXPECT_EQ(SavedInt("round"), c.round);
    EXPECT_EQ(SavedInt("lives"), c.lives);
    EXPECT_EQ(SavedInt("conseclosses"), c.losses);
    // The picture frames count from 0, so three lives show frame 2 and two lives show frame 1.
    EXPECT_EQ(_script->_livesCount->GetFrame(), c.lives - 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, SkipOfferTest,
                         ::testing::Values(SkipCase{"Accepted", true, 3, 2, 0}, SkipCase{"Refused", false, 2, 3, 3}),
                         testing_support::CaseNamed());

TEST_F(RoundEndTest, NoSkipIsOfferedBeforeTheThirdLossNorWithTheLastLifeToSpare)
{
    // One earlier loss plus this one makes two, one short of the three that bring the offer.
    PlayFrom(1, 2, 1, 4, 1);
    LoseOnTime();
    ASSERT_TRUE(WaitForDialog(S::DialogIdEndRound, 40000));
    PressKey(SDLK_RETURN, '\r');
    // The same board again, set up without its picture's fade.
    ASSERT_EQ(Reached({S::GameStatePlay}, 40000), S::GameStatePlay);
    // Play was reached with no key pressed after the end-of-round screen, and no dialog is left
    // open over it.
    EXPECT_EQ(DialogUp(), 0);
    EXPECT_EQ(_script->_logic->_round, 2);
    EXPECT_EQ(SavedInt("conseclosses"), 2);
}

TEST_F(RoundEndTest, TheLastLifeLostEndsTheGameAndStartingOverKeepsTheBoardWithFullLives)
{
    // With a single life the loss saves 0 lives, and the level dialog comes up without the
    // end-of-round dialog before it.
    PlayFrom(1, 2, 1, 1);
    LoseOnTime();
    ASSERT_TRUE(WaitForDialog(S::DialogIdLevel, 40000));
    EXPECT_FALSE(Ran(S::GameStateEndRoundDialog));
    EXPECT_EQ(SavedInt("lives"), 0);
    // The game-over screen: again or the menu.
    ASSERT_NE(_script->_levelDialog, nullptr);
    EXPECT_EQ(_script->_levelDialog->GetContinueButton(), nullptr);
    // A click is needed to choose this button, because Enter would take the menu button instead.
    ClickItem(_script->_levelDialog, _script->_levelDialog->GetAgainButton());
    ASSERT_EQ(Reached({S::GameStatePlay}, 40000), S::GameStatePlay);
    EXPECT_TRUE(Ran(S::GameStateStartOver));
    EXPECT_EQ(_script->_logic->_round, 2);
    EXPECT_EQ(_script->_logic->GetLives(), 3);
    EXPECT_EQ(_script->_logic->GetScore(), 0);
    EXPECT_EQ(SavedInt("lives"), 3);
    EXPECT_EQ(SavedInt("round"), 2);
    EXPECT_EQ(SavedInt("roundscore"), 0);
    EXPECT_EQ(SavedInt("levelnextbonuslife"), _script->_logic->GetBonusLifeScore());
}

TEST_F(RoundEndTest, TheGameOverScreensMenuButtonLeavesForTheMenu)
{
    PlayFrom(1, 2, 1, 1);
    LoseOnTime();
    ASSERT_TRUE(WaitForDialog(S::DialogIdLevel, 40000));
    // Enter takes the last button made: the main menu.
    PressKey(SDLK_RETURN, '\r');
    ASSERT_TRUE(RunUntil([&] { return _script->GetState() == AppStateGameLeave; }, 5000));
    DestroyGame();
    // The next game starts the board again with full lives.
    EXPECT_EQ(SavedInt("lives"), 0);
}

TEST_F(RoundEndTest, TheLastBoardOfTheLastRankEndsWithTheClosingStoryAndTheMenu)
{
    // Level 5, round 10 of cycle 5: the win moves the saved place to level 1 of cycle 6, although
    // the dialog shown next still has cycle 5.
    PlayFrom(5, 10, 5, 3);
    WinRound();
    ASSERT_TRUE(WaitForDialog(S::DialogIdEndRound, 40000));
    EXPECT_EQ(SavedInt("cycle"), 6);
    EXPECT_EQ(SavedInt("level"), 1);
    PressKey(SDLK_RETURN, '\r');
    ASSERT_TRUE(WaitForDialog(S::DialogIdLevel));
    // Still the rank of the board just played: the closing screen.
    EXPECT_EQ(_script->_levelDialog->GetCycle(), 5);
    PressKey(SDLK_RETURN, '\r');
    ASSERT_TRUE(RunUntil([&] { return _script->GetState() == AppStateGameLeave; }, 5000));
    EXPECT_FALSE(Ran(S::GameStateNextRound));
}

TEST_F(RoundEndTest, TheEndOfRoundScreensMenuButtonLeavesWithTheRoundRecorded)
{
    // The win is saved as round 3 before the screen is answered, so leaving with Escape must
    // neither lose it nor move on a second time.
    PlayFrom(1, 2, 1, 3);
    WinRound();
    ASSERT_TRUE(WaitForDialog(S::DialogIdEndRound, 40000));
    PressKey(SDLK_ESCAPE, 27);
    ASSERT_TRUE(RunUntil([&] { return _script->GetState() == AppStateGameLeave; }, 5000));
    DestroyGame();
    EXPECT_EQ(SavedInt("round"), 3);
    EXPECT_EQ(SavedInt("lives"), 3);
}

// How the round ends, the state in which the game is then destroyed, and the round and lives the
// file must hold.
struct QuitCase {
    const char* name;
    bool win;
    int quitAt;
    int round;
    int lives;
};

void PrintTo(const QuitCase& c, std::ostream* out)
{
    testing_support::PrintFields(out, "name", c.name, "win", c.win, "quitAt", c.quitAt, "round", c.round,
                                 "lives", c.lives);
}

class QuitBeforeTheNextBoardTest : public RoundEndTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitBeforeTheNextBoardTest, TheProgressFileHoldsTheRoundAsScoredWhereverTheGameIsLeft)
{
    const QuitCase& c = GetParam();
    PlayFrom(1, 2, 1, 3);
    if (c.win) {
        WinRound();
    } else {
        LoseOnTime();
    }
    ASSERT_TRUE(WaitForDialog(S::DialogIdEndRound, 40000));
    // The dialog's own state is already the current one, so that case quits without answering. For
    // the others Enter continues, and the wait ends once the wanted state has run.
    if (c.quitAt != S::GameStateEndRoundDialog) {
        PressKey(SDLK_RETURN, '\r');
        ASSERT_EQ(Reached({c.quitAt}), c.quitAt);
    }
    DestroyGame();
    // And the script's destruction, as when the window closes, adds nothing.
    _stage->SetScript(nullptr);
    // The app holds two pointers to the script, and both are cleared before the script is deleted,
    // so that neither is left dangling.
    _app->_script = nullptr;
    _app->script = nullptr;
    _script.reset();
    EXPECT_EQ(SavedInt("round"), c.round);
    EXPECT_EQ(SavedInt("lives"), c.lives);
    // PlayFrom started without a loss count, so one lost round gives 1 and a won one gives 0.
    EXPECT_EQ(SavedInt("conseclosses"), c.win ? 0 : 1);
}

// The place of quitting must make no difference: every won case expects round 3 with three lives,
// and every lost case round 2 with two.
INSTANTIATE_TEST_SUITE_P(
    States, QuitBeforeTheNextBoardTest,
    ::testing::Values(QuitCase{"WonAtTheScreen", true, S::GameStateEndRoundDialog, 3, 3},
                      QuitCase{"WonWhileTheGemsFallOut", true, S::GameStateDropOut, 3, 3},
                      QuitCase{"WonAsTheCellsFlash", true, S::GameStateShowDoneCells, 3, 3},
                      QuitCase{"WonAsTheBoardGoes", true, S::GameStateDeleteBoard, 3, 3},
                      QuitCase{"WonAsThePictureFades", true, S::GameStateBoardOut, 3, 3},
                      QuitCase{"WonAtTheNextBoard", true, S::GameStateNextBoard, 3, 3},
                      QuitCase{"LostAtTheScreen", false, S::GameStateEndRoundDialog, 2, 2},
                      QuitCase{"LostWhileTheGemsFallOut", false, S::GameStateDropOut, 2, 2},
                      QuitCase{"LostAsTheRoundResets", false, S::GameStateResetRound, 2, 2},
                      QuitCase{"LostAsTheBoardIsSetUpAgain", false, S::GameStateSetupRound, 2, 2}),
    testing_support::CaseNamed());

TEST_F(RoundEndTest, AnEndOfRoundScreenClosedByForceAnswersNothingAndTouchesNothingFreed)
{
    PlayFrom(1, 2, 1, 3);
    WinRound();
    ASSERT_TRUE(WaitForDialog(S::DialogIdEndRound, 40000));
    // Taken while the screen is up; an equal size later proves that closing it ran no further
    // state.
    const size_t ran = _script->ran.size();
    _script->CloseDialogs();
    Run(2000);
    // No answer came: the machine still waits where the screen left it.
    EXPECT_EQ(_script->ran.size(), ran);
    EXPECT_EQ(_script->GetState(), S::GameStateEndRoundDialog);
    DestroyGame();
    EXPECT_EQ(_script->_endRoundDialog, nullptr);
    // A late answer of the deleted screen finds nothing to act on twice.
    _script->DialogButtonClicked(S::DialogIdEndRound, EndRoundDialog::ContinueButtonId, 0);
    Run(3000);
    // Still round 3: a second handling of the same answer would show up as a further round or a
    // changed number of lives.
    EXPECT_EQ(SavedInt("round"), 3);
    EXPECT_EQ(SavedInt("lives"), 3);
}

} // namespace
