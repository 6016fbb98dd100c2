#include <gtest/gtest.h>

#include <string>

#include "framework/runtime/Timer.h"
#include "framework/shell/AppScript.h"
#include "game/board/GameBoard.h"
#include "game/board/OrvanGameLogic.h"
#include "game/board/OrvanSpace.h"
#include "game/flow/OrvanScript.h"
#include "tests/driver/GameDriver.h"
#include "tests/driver/KeyColourCheck.h"
#include "tests/support/TestSupport.h"

using game_driver::GameDriver;
using game_driver::Playing;

namespace {

std::string Seen(const GameDriver& game)
{
    std::string out = "states seen:";
    for (int state : game.StatesSeen()) {
        out += " " + std::to_string(state);
    }
    return out + "; dialog " + std::to_string(game.DialogId());
}

OrvanGameLogic* Logic(const GameDriver& game) { return game.Script() ? game.Script()->GetGameLogic() : nullptr; }

void PlayFirstMove(GameDriver& game)
{
    OrvanGameLogic* logic = Logic(game);
    ASSERT_NE(logic, nullptr);
    ASSERT_FALSE(logic->_possibleMoves.empty());
    GameBoard* board = game.Script()->_board;
    ASSERT_NE(board, nullptr);
    for (const Point& cell : {logic->_possibleMoves.front(), logic->_partnerMoves.front()}) {
        OrvanSpace* space = board->GetSpace(cell.x, cell.y);
        ASSERT_NE(space, nullptr);
        game.Click(space->GetX() + space->GetW() / 2, space->GetY() + space->GetH() / 2);
    }
}

void ExpectNoKeyColour(const GameDriver& game, const std::string& screen)
{
    EXPECT_EQ(game_driver::KeyColourLeaks(game), "") << "on " << screen;
}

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
    PlayFirstMove(game);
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
