#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/playthrough/SavedGame.h"
#include "tests/support/TestSupport.h"

using game_driver::GameDriver;
using game_driver::Playing;
using saved_game::Seen;

namespace {

// The hint balloon on the stage, 0 for none.
int HintShown(const GameDriver& game)
{
    return game.DialogId() == OrvanScript::DialogIdHint ? game.Script()->_hintKind : 0;
}

// A saved game whose progress file has not yet seen these hints.
void WriteSavedGameWithHintsToCome(const GameDriver& game, int level, int round, const std::vector<int>& unseen)
{
    game_driver::WriteReturningPlayer(game, level, round, 1, 3);
    std::string progress = game.ReadFile("tester.plr");
    for (int hint : unseen) {
        const std::string seen = "hint" + std::to_string(hint) + "=1";
        const size_t at = progress.find(seen);
        ASSERT_NE(at, std::string::npos);
        progress.replace(at, seen.size(), "hint" + std::to_string(hint) + "=0");
    }
    game.WriteFile("tester.plr", progress);
}

struct CoverHintCase {
    const char* name;
    int round;
    std::vector<int> unseen;
    // The balloons the board's drop-in shows, in order, before play begins.
    std::vector<int> shown;
};

} // namespace

TEST(BoardSetUp, TheCoverHintsShowOnceEachBeforePlayOnABoardWithCoveredCells)
{
    const CoverHintCase cases[] = {
        // Round 3 has cells of two cover layers; such a cell is covered too.
        {"two layers, the one-layer hint seen", 3, {6}, {6}},
        {"two layers, neither hint seen", 3, {5, 6}, {5, 6}},
        {"two layers, both seen", 3, {}, {}},
        {"one layer only", 2, {5, 6}, {5}},
    };
    int index = 0;
    for (const CoverHintCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameDriver game(testing_support::TestDir() + "/game" + std::to_string(index++));
        WriteSavedGameWithHintsToCome(game, 1, c.round, c.unseen);
        ASSERT_TRUE(saved_game::StartFromTheMenu(game)) << Seen(game);

        std::vector<int> shown;
        ASSERT_TRUE(game.RunUntil(
            [&] {
                const int hint = HintShown(game);
                if (hint != 0 && (shown.empty() || shown.back() != hint)) {
                    shown.push_back(hint);
                    // The balloon's button, once it has come in.
                    game.Run(1000);
                    game.Press(SDLK_RETURN, KMOD_NONE, '\r');
                }
                return Playing(game);
            },
            120000))
            << Seen(game);
        EXPECT_EQ(shown, c.shown);
        for (int hint : c.shown) {
            EXPECT_EQ(saved_game::Stored("tester.plr", "state", "hint" + std::to_string(hint)), "1");
        }
    }
}
