#include <gtest/gtest.h>

#include <string>

#include "framework/runtime/Timer.h"
#include "framework/shell/AppScript.h"
#include "game/board/GameBoard.h"
#include "game/board/OrvanGameLogic.h"
#include "game/board/OrvanSpace.h"
#include "game/flow/OrvanScript.h"
#include "tests/driver/GameDriver.h"
#include "tests/playthrough/SavedGame.h"
#include "tests/support/TestSupport.h"

using game_driver::GameDriver;
using game_driver::Playing;
using saved_game::ExpectNoKeyColour;
using saved_game::Logic;
using saved_game::Seen;

namespace {

// A dialog of this id has opened and finished fading in.
bool Opened(GameDriver& game, int dialogId)
{
    if (!game.RunUntil([&] { return game.DialogId() == dialogId; }, 120000)) {
        return false;
    }
    game.Run(1000);
    return true;
}

} // namespace

// The last board of the first level lost on time and then won leads through both ends of a
// round, the level screen and the next level's board: screens the other play-throughs do not
// reach, each with pictures of its own.
TEST(ScreenKeyColour, NoScreenFromALostRoundToTheNextLevelLetsTheKeyColourThrough)
{
    GameDriver game(testing_support::TestDir() + "/game");
    game_driver::WriteReturningPlayer(game, 1, 5, 1, 3);
    game.SetConfigValue("cfg/orvan.cfg", "game", "winonfirstmove", "1");
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.RunUntil([&] { return game.State() == AppStateMenuReady; }, 120000)) << Seen(game);
    game.Script()->ButtonClicked(MenuButtonStartFirst, 1);
    ASSERT_TRUE(game.RunUntil([&] { return Playing(game); }, 120000)) << Seen(game);
    ASSERT_EQ(Logic(game)->_round, 5);

    // The time runs out: a lost round, with the stamp drawn into the dialog.
    Timer* timer = game.Script()->_roundTimer;
    ASSERT_NE(timer, nullptr);
    timer->Subtract(static_cast<unsigned int>(timer->GetTimeRemaining() - 1000), true);
    ASSERT_TRUE(Opened(game, OrvanScript::DialogIdEndRound)) << Seen(game);
    EXPECT_TRUE(game.Saw(OrvanScript::GameStateRoundLost)) << Seen(game);
    ExpectNoKeyColour(game, "the end of a lost round");

    game.Press(SDLK_RETURN, KMOD_NONE, '\r');
    ASSERT_TRUE(game.RunUntil([&] { return game.DialogId() == 0 && Playing(game); }, 120000)) << Seen(game);
    ExpectNoKeyColour(game, "the lost board played again");
    ASSERT_TRUE(saved_game::PlayFirstMove(game)) << Seen(game);
    ASSERT_TRUE(Opened(game, OrvanScript::DialogIdEndRound)) << Seen(game);
    ExpectNoKeyColour(game, "the end of the level's last round");

    game.Press(SDLK_RETURN, KMOD_NONE, '\r');
    ASSERT_TRUE(Opened(game, OrvanScript::DialogIdLevel)) << Seen(game);
    ExpectNoKeyColour(game, "the level screen");

    game.Press(SDLK_RETURN, KMOD_NONE, '\r');
    ASSERT_TRUE(game.RunUntil([&] { return game.DialogId() == 0 && Playing(game); }, 120000)) << Seen(game);
    EXPECT_EQ(Logic(game)->_level, 2);
    ExpectNoKeyColour(game, "the next level's board");
    EXPECT_EQ(game.Finish(), 0);
}
