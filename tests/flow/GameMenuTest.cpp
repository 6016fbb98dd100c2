/*
 * Plays a round for real and checks what the in-game menu and its boxes do to it: the pause,
 * leaving, restarting and replaying. A test writes a profile and starts play from it with
 * PlayFrom, makes some moves, opens the menu, picks an entry by its id and answers the box that
 * follows with Enter or Esc. Results are read in two places: the live script (state, timer, score,
 * lives) and the saved profile. The waits between the steps matter, because a dialog must be up
 * and settled before it is clicked or answered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/ConfigFileMenuDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/dialogs/MenuDialog.h"
#include "framework/runtime/Timer.h"
#include "framework/shell/AppScript.h"
#include "framework/stage/AnimationManager.h"
#include "framework/stage/Cast.h"
#include "game/board/GameBoard.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/OrvanGameLogic.h"
#include "game/flow/OrvanScript.h"
#include "tests/flow/RoundTestSupport.h"
#include "tests/support/CasePrinting.h"

namespace {

using round_testing::RoundTest;
using S = OrvanScript;

// The steps the menu tests share. A failed ASSERT in one of these helpers returns from the helper
// alone, and the test that called it runs on.
class GameMenuTest : public RoundTest {
protected:
    // The profile has to be on disk before StartGame, so that the game begins at this level and
    // round with these lives.
    void PlayFrom(int level, int round, int lives)
    {
        WriteProfileAt(level, round, 1, lives);
        StartGame();
        ASSERT_TRUE(RunUntilState(S::GameStatePlay, 30000));
    }
    // Moves until this many were made, the board at rest in the player's turn.
    void MakeMoves(int moves)
    {
        // The count is the game's own and is read again on each pass, so asking for a number
        // already reached makes no move. A failed ASSERT returns from the function, which also
        // ends the loop.
        while (_script->_logic->_movesMade < moves) {
            ASSERT_TRUE(PlayFirstMove());
            // Back in the player's turn once the move and its cascades have settled.
            ASSERT_TRUE(RunUntil([&] {
                return _script->GetState() == S::GameStatePlay && _script->_board->MovesAllowed();
            }, 10000));
            // A win would end the round the caller wants to leave half played, so it is reported
            // here and not as a puzzling mismatch later on.
            ASSERT_FALSE(Ran(S::GameStateRoundWon)) << "the round was won by the way";
        }
        Run(300);
    }
    // Presses the menu button through the script, without a mouse click on the board, and expects
    // play to be under way.
    void OpenMenu()
    {
        _script->ButtonClicked(S::MenuButtonId, 1);
        ASSERT_TRUE(RunUntil([&] { return DialogUp() == S::DialogIdGameMenu; }, 2000));
        // The cast ignores clicks for a short time after a dialog attaches. Without this wait a
        // ChooseEntry straight afterwards would be lost.
        Run(1000);
    }
    // Null when no dialog is up, and also when the one that is up is not a CastMemberDialog.
    CastMemberDialog* Dialog() { return dynamic_cast<CastMemberDialog*>(_cast->GetDialog()); }
    DialogItem* Item(int id) { return testing_support::FindItem(Dialog(), id); }
    // Entry 1 leads to the return box, 5 to the replay chooser and 6 to the restart box, while 7
    // resumes the round.
    void ChooseEntry(int id)
    {
        DialogItem* item = Item(id);
        ASSERT_NE(item, nullptr) << "no menu entry " << id;
        ClickItem(Dialog(), item);
    }
    // The texts of the box on the stage, in their order.
    std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        // With no dialog the list stays empty and BoxSays answers false. A check that a text is
        // absent therefore means something only after waiting for the box.
        if (CastMemberDialog* dialog = Dialog()) {
            for (DialogItem* item : dialog->GetItems()) {
                if (!item->GetText().empty()) {
                    texts.push_back(item->GetText());
                }
            }
        }
        return texts;
    }
    // Looks for the text inside one item at a time, so words spread over two items are not found.
    // An empty text would match the first line there is.
    bool BoxSays(const std::string& text)
    {
        for (const std::string& line : BoxTexts()) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // The expected words come from the configuration the game itself has loaded, so rewording a
    // box there does not break these tests.
    const OrvanConfigFile& Texts() { return *_script->_config; }
};

TEST_F(GameMenuTest, TheMenuHoldsTheRoundUntilResumeAndAFocusLossDoesNotLetItGo)
{
    PlayFrom(1, 2, 3);
    OpenMenu();
    EXPECT_TRUE(_script->_paused);
    EXPECT_TRUE(_script->_board->IsHidden());
    EXPECT_TRUE(_script->_roundTimer->Paused());
    EXPECT_EQ(_stage->GetMasterAlpha(), _script->_menuDialogConfig->_dimAlpha);
    const int left = _script->_roundTimer->GetTimeRemaining();
    // Marks the end of the state log, so that the loop below looks just at states run while the
    // menu was up.
    const size_t ran = _script->ran.size();
    // Time passes both while minimized and after the restore. An unchanged timer shows that
    // getting the focus back does not restart a round the menu is holding.
    _app->OnMinimize();
    Run(2000);
    _app->OnRestore();
    Run(2000);
    EXPECT_EQ(_script->_roundTimer->GetTimeRemaining(), left);
    EXPECT_TRUE(_script->_roundTimer->Paused());
    // The round's turn only waits.
    for (size_t i = ran; i < _script->ran.size(); ++i) {
        EXPECT_EQ(_script->ran[i].first, S::GameStatePlay);
    }

    ChooseEntry(7);
    Run(1000);
    EXPECT_FALSE(_script->_paused);
    EXPECT_FALSE(_script->_board->IsHidden());
    EXPECT_EQ(_stage->GetMasterAlpha(), 255);
    // The timer has to lose time again after the resume, so some more play is needed before its
    // reading can drop below the one taken under the menu.
    Run(1000);
    EXPECT_LT(_script->_roundTimer->GetTimeRemaining(), left);
}

// The menu goes away here with no entry chosen. The release must hang on the closing itself, or
// the round would stay paused with no menu left to resume it from.
TEST_F(GameMenuTest, AGameEventThatClosesTheMenuLetsTheRoundGoOn)
{
    PlayFrom(1, 2, 3);
    OpenMenu();
    _script->CloseDialogs();
    Run(500);
    EXPECT_FALSE(_script->_paused);
    EXPECT_TRUE(_script->_roundTimer->Running());
}

// One way of leaving a round. The says and never fields hold short keys, not the texts themselves;
// the test turns them into texts of the configuration.
struct LeaveCase {
    const char* name;
    int lives;
    int moves;
    // The text the box must show and the one it must not.
    const char* says;
    const char* never;
    // The lives in the profile once the game is gone.
    int savedLives;
};

// GoogleTest finds this overload by the type's namespace and prints the fields of a failing case
// with it, in place of raw bytes.
void PrintTo(const LeaveCase& c, std::ostream* out)
{
    testing_support::PrintFields(out, "name", c.name, "lives", c.lives, "moves", c.moves, "says", c.says,
                                 "never", c.never, "savedLives", c.savedLives);
}

class ReturnToMenuTest : public GameMenuTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(ReturnToMenuTest, TheBoxSaysWhatLeavingCostsAndConfirmingChargesItOnce)
{
    const LeaveCase& c = GetParam();
    PlayFrom(1, 2, c.lives);
    MakeMoves(c.moves);
    const int score = _script->_logic->GetScore();
    OpenMenu();
    ChooseEntry(1);
    ASSERT_TRUE(RunUntil([&] { return DialogUp() == S::DialogIdReturnToMenu; }, 2000));
    Run(1000);
    // The std::string on the right makes these comparisons go by characters; two plain char
    // pointers would be compared by address. A key that is neither "autosave" nor "return1"
    // selects the return4 text.
    const std::string says = c.says == std::string("autosave") ? Texts()._textAutosave
                             : c.says == std::string("return1") ? Texts()._textReturn1
                                                                 : Texts()._textReturn4;
    EXPECT_TRUE(BoxSays(says)) << says;
    EXPECT_FALSE(BoxSays(c.never == std::string("return4") ? Texts()._textReturn4 : Texts()._textReturn1));
    EXPECT_TRUE(_script->_paused);

    PressKey(SDLK_RETURN, '\r');
    ASSERT_TRUE(RunUntil([&] { return _script->GetState() == AppStateGameLeave; }, 5000));
    // The profile is read after the game has been torn down, so a second charge made on the way
    // out would show up too.
    DestroyGame();
    EXPECT_EQ(SavedInt("lives"), c.savedLives);
    EXPECT_EQ(SavedInt("round"), 2);
    if (c.moves >= S::CostlyMove) {
        // The points of the board stay with the player.
        EXPECT_EQ(SavedInt("roundscore"), score);
    }
}

// One move costs nothing, so 3 lives stay 3. Five moves cost one life: 3 become 2, and a last life
// becomes 0. The return1 text belongs to that last life, return4 to a player with lives to spare.
INSTANTIATE_TEST_SUITE_P(
    Boxes, ReturnToMenuTest,
    ::testing::Values(LeaveCase{"BeforeTheFifthMove", 3, 1, "autosave", "return4", 3},
                      LeaveCase{"AfterFiveMovesWithLivesToSpare", 3, 5, "return4", "return1", 2},
                      LeaveCase{"AfterFiveMovesOnTheLastLife", 1, 5, "return1", "return4", 0}),
    testing_support::CaseNamed());

// Esc in the box does not lead back to the game menu: no dialog is left up and the timer runs
// again.
TEST_F(GameMenuTest, RefusingTheReturnBoxGoesBackToPlay)
{
    PlayFrom(1, 2, 3);
    OpenMenu();
    ChooseEntry(1);
    ASSERT_TRUE(RunUntil([&] { return DialogUp() == S::DialogIdReturnToMenu; }, 2000));
    Run(1000);
    PressKey(SDLK_ESCAPE, 27);
    Run(1000);
    EXPECT_EQ(DialogUp(), 0);
    EXPECT_FALSE(_script->_paused);
    EXPECT_TRUE(_script->_roundTimer->Running());
    EXPECT_EQ(_script->GetState(), S::GameStatePlay);
}

struct RestartCase {
    const char* name;
    int moves;
    // Whether the restart takes a life. The same flag decides if the box warns of it and if the
    // points are kept.
    bool costs;
};

void PrintTo(const RestartCase& c, std::ostream* out)
{
    testing_support::PrintFields(out, "name", c.name, "moves", c.moves, "costs", c.costs);
}

class RestartTest : public GameMenuTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(RestartTest, RestartingSetsTheSameBoardUpAgainAndCostsALifeOnlyFromTheFifthMove)
{
    const RestartCase& c = GetParam();
    PlayFrom(1, 2, 3);
    MakeMoves(c.moves);
    const int score = _script->_logic->GetScore();
    // With a score of 0, points kept and points given back would look the same at the end.
    ASSERT_GT(score, 0);
    OpenMenu();
    ChooseEntry(6);
    ASSERT_TRUE(RunUntil([&] { return DialogUp() == S::DialogIdRestart; }, 2000));
    Run(1000);
    EXPECT_EQ(BoxSays(Texts()._textAlsoLose), c.costs);
    PressKey(SDLK_RETURN, '\r');
    // The board is left, torn down and set up again, and play starts anew.
    ASSERT_TRUE(RunUntilState(S::GameStateLeaveBoard, 5000));
    const size_t from = _script->ran.size();
    // The first start of the board is in the log already, so play counts as begun anew only after
    // a GameStateGo logged from this point on.
    ASSERT_TRUE(RunUntil([&] {
        for (size_t i = from; i < _script->ran.size(); ++i) {
            if (_script->ran[i].first == S::GameStateGo) {
                return _script->GetState() == S::GameStatePlay;
            }
        }
        return false;
    }, 40000));
    EXPECT_EQ(_script->_logic->_round, 2);
    EXPECT_EQ(_script->_logic->GetLives(), c.costs ? 2 : 3);
    EXPECT_EQ(SavedInt("lives"), c.costs ? 2 : 3);
    // Before the fifth move the board's points are given back; from it on they are kept.
    EXPECT_EQ(_script->_logic->GetScore(), c.costs ? score : 0);
    EXPECT_FALSE(_script->_paused);
}

INSTANTIATE_TEST_SUITE_P(Moves, RestartTest,
                         ::testing::Values(RestartCase{"BeforeTheFifthMove", 1, false},
                                           RestartCase{"FromTheFifthMove", 5, true}),
                         testing_support::CaseNamed());


TEST_F(GameMenuTest, AReplayedBoardNeverTouchesTheProgressAndLeavingItGoesBackToTheSavedGame)
{
    PlayFrom(1, 2, 3);
    MakeMoves(1);
    // The whole profile as it stands after one move. It is compared again during the replay, after
    // the win and after the game is gone.
    const std::string before = testing_support::ReadFile(PlayerFile);
    OpenMenu();
    // With one move made, OK in the chooser starts the replay at once; after five moves a
    // confirmation comes first, as the next test shows.
    ChooseEntry(5);
    ASSERT_TRUE(RunUntil([&] { return DialogUp() == S::DialogIdGameReplay; }, 2000));
    Run(1500);
    EXPECT_TRUE(_script->_paused);
    // The board shown first is the one in play; OK plays it again as a replay.
    PressKey(SDLK_RETURN, '\r');
    ASSERT_TRUE(RunUntilState(S::GameStateLeaveBoard, 5000));
    const size_t from = _script->ran.size();
    ASSERT_TRUE(RunUntil([&] {
        for (size_t i = from; i < _script->ran.size(); ++i) {
            if (_script->ran[i].first == S::GameStateGo) {
                return _script->GetState() == S::GameStatePlay;
            }
        }
        return false;
    }, 40000));
    EXPECT_TRUE(_script->_replayMode);
    // A replay plays with 99 lives, whatever the profile holds; here that is 3.
    EXPECT_EQ(_script->_logic->GetLives(), 99);
    EXPECT_EQ(_script->_logic->_level, 1);
    EXPECT_EQ(_script->_logic->_round, 2);
    EXPECT_EQ(testing_support::ReadFile(PlayerFile), before);

    // Won: the replay chooser comes back in place of the end-of-round screen.
    _script->SetWinOnFirstMove();
    ASSERT_TRUE(PlayFirstMove());
    ASSERT_TRUE(RunUntil([&] { return DialogUp() == S::DialogIdGameReplay; }, 40000));
    EXPECT_FALSE(Ran(S::GameStateStatueWin));
    Run(1500);
    EXPECT_EQ(testing_support::ReadFile(PlayerFile), before);
    // Its close button leaves for the menu; the saved game is as it was.
    PressKey(SDLK_ESCAPE, 27);
    ASSERT_TRUE(RunUntil([&] { return _script->GetState() == AppStateGameLeave; }, 5000));
    DestroyGame();
    EXPECT_EQ(testing_support::ReadFile(PlayerFile), before);
}

TEST_F(GameMenuTest, ChoosingAReplayAfterFiveMovesAsksFirstAndConfirmingCostsTheBoardInPlay)
{
    PlayFrom(1, 2, 3);
    MakeMoves(5);
    OpenMenu();
    ChooseEntry(5);
    ASSERT_TRUE(RunUntil([&] { return DialogUp() == S::DialogIdGameReplay; }, 2000));
    Run(1500);
    PressKey(SDLK_RETURN, '\r');
    ASSERT_TRUE(RunUntil([&] { return DialogUp() == S::DialogIdReplayConfirm; }, 3000));
    Run(1000);
    EXPECT_TRUE(BoxSays(Texts()._textReplay4));
    EXPECT_FALSE(BoxSays(Texts()._textReplay2));
    // Choosing a board changes nothing yet. The replay mode begins with the confirmation.
    EXPECT_FALSE(_script->_replayMode);
    PressKey(SDLK_RETURN, '\r');
    ASSERT_TRUE(RunUntilState(S::GameStateLeaveBoard, 5000));
    EXPECT_TRUE(_script->_replayMode);
    EXPECT_TRUE(_script->_replayPaid);
    // The board left costs its life once; the replay itself costs nothing.
    EXPECT_EQ(SavedInt("lives"), 2);
    EXPECT_EQ(SavedInt("round"), 2);
    // Runs on until the replayed board is being set up before stopping, so that a second charge on
    // the way there or at the end would show in the saved lives.
    ASSERT_TRUE(RunUntilState(S::GameStateSetupRound, 40000));
    DestroyGame();
    EXPECT_EQ(SavedInt("lives"), 2);
}

} // namespace
