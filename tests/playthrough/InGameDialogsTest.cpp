/*
 * Opens the in-game menu over a running round of a saved game and checks what is left once it has
 * been used. One test, run for each row of a table, opens a dialog from the menu, sees the round
 * held, closes the dialog and expects board, timer and opacity back. The other leaves for the main
 * menu, starts a second game and compares the pixels of its menu with those of the first. Both
 * depend on waiting for each dialog's id and then letting it settle before the next input.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "framework/runtime/Timer.h"
#include "framework/shell/OptionsDialog.h"
#include "framework/shell/RulesDialog.h"
#include "framework/shell/ShellDialogId.h"
#include "framework/stage/AnimationManager.h"
#include "framework/dialogs/ConfigFileMenuDialog.h"
#include "game/board/GameBoard.h"
#include "game/flow/OrvanApp.h"
#include "tests/playthrough/SavedGame.h"
#include "tests/support/SurfaceCompare.h"
#include "tests/support/TestSupport.h"

using game_driver::GameDriver;
using game_driver::Playing;
using saved_game::Seen;

namespace {

// The in-game menu's entries that open a dialog over the paused round.
struct MenuDialogCase {
    // Serves both as the printed form of the case and, through CaseName, as part of the test's
    // name, so it has to be unique.
    const char* name;
    int menuEntry;
    int dialogId;
    // Read only when byButton is true, so the 0 in the last two rows is never looked up.
    int closingItem;
    // Closed by its button, or by the Esc key.
    bool byButton;
};

const MenuDialogCase kMenuDialogCases[] = {
    {"options by OK", 2, DialogIdOptions, OptionsOk, true},
    {"options by Esc", 2, DialogIdOptions, OptionsOk, false},
    {"rules by Done", 3, DialogIdRules, RulesDone, true},
    {"rules by Esc", 3, DialogIdRules, RulesDone, false},
    // The game's own dialogs, which listen to the script themselves.
    {"high scores by Esc", 4, OrvanScript::DialogIdGameHighScores, 0, false},
    {"replay chooser by Esc", 5, OrvanScript::DialogIdGameReplay, 0, false},
};

// GoogleTest finds this through the argument's namespace, so it has to stay in the same one as
// MenuDialogCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const MenuDialogCase& c, std::ostream* out)
{
    *out << c.name;
}

} // namespace

class InGameDialogs : public testing::TestWithParam<MenuDialogCase> {};

TEST_P(InGameDialogs, ADialogOpenedFromTheGameMenuGivesTheRoundBackWhenItCloses)
{
    const MenuDialogCase& c = GetParam();
    GameDriver game(testing_support::TestDir() + "/game");
    game_driver::WriteReturningPlayer(game, 1, 2, 1, 3);
    ASSERT_TRUE(saved_game::StartFromTheMenu(game)) << Seen(game);
    ASSERT_TRUE(game.RunUntil([&] { return Playing(game); }, 120000)) << Seen(game);
    OrvanScript* script = game.Script();

    game.ClickMember(game.Button(OrvanScript::MenuButtonId));
    ASSERT_TRUE(game.RunUntil([&] { return game.DialogId() == OrvanScript::DialogIdGameMenu; }, 5000)) << Seen(game);
    // The menu takes a click only after its fade-in, so the entry is not clicked at once.
    game.Run(1000);
    ASSERT_NE(game.Item(c.menuEntry), nullptr);
    game.ClickItem(game.Dialog(), game.Item(c.menuEntry));
    // The menu has an id of its own, so this wait cannot be met by the menu still being open.
    ASSERT_TRUE(game.RunUntil([&] { return game.DialogId() == c.dialogId; }, 5000)) << Seen(game);
    game.Run(1000);
    // The hold is checked before the dialog closes. Otherwise the checks at the end would also
    // pass if the round had never been paused.
    EXPECT_TRUE(script->_paused);
    EXPECT_TRUE(script->_board->IsHidden());
    EXPECT_TRUE(script->_roundTimer->Paused());

    if (c.byButton) {
        ASSERT_NE(game.Item(c.closingItem), nullptr);
        game.ClickItem(game.Dialog(), game.Item(c.closingItem));
    } else {
        game.Press(SDLK_ESCAPE, KMOD_NONE, 27);
    }
    // Id 0 means that no dialog is left: closing leads back to the round and not to the menu the
    // dialog was opened from.
    ASSERT_TRUE(game.RunUntil([&] { return game.DialogId() == 0; }, 5000)) << Seen(game);
    game.Run(1000);
    EXPECT_FALSE(script->_paused) << Seen(game);
    EXPECT_FALSE(script->_board->IsHidden());
    EXPECT_TRUE(script->_roundTimer->Running());
    EXPECT_FALSE(script->_roundTimer->Paused());
    // 255 is full opacity, so a board left dimmed after the dialog fails here.
    EXPECT_EQ(script->_gameCast->GetAnimationManager()->GetMasterAlpha(), 255);
    EXPECT_TRUE(Playing(game)) << Seen(game);
}

INSTANTIATE_TEST_SUITE_P(EveryDialogOfTheGameMenu, InGameDialogs, testing::ValuesIn(kMenuDialogCases),
                         [](const testing::TestParamInfo<MenuDialogCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, while names such as "options by OK" contain spaces.
                             return saved_game::CaseName(info.param.name);
                         });

namespace {

// The in-game menu opened over the round and left to settle; its pixels as shown.
std::vector<Color> OpenGameMenu(GameDriver& game)
{
    game.ClickMember(game.Button(OrvanScript::MenuButtonId));
    if (!game.RunUntil([&] { return game.DialogId() == OrvanScript::DialogIdGameMenu; }, 5000)) {
        // An empty list stands for a menu that did not open. The caller must check for it, since
        // two empty lists would compare as equal.
        return {};
    }
    game.Run(1000);
    CastMember* menu = game.Dialog();
    SDL_Surface* screen = game.App()->_animationManager->GetSurface();
    std::vector<Color> pixels;
    // Samples every second pixel both ways, a quarter of the menu: one of 200 by 100 gives 100 *
    // 50 = 5000 colours. The fixed order lets two lists be compared index by index.
    for (int y = menu->GetY(); y < menu->GetY() + menu->GetH(); y += 2) {
        for (int x = menu->GetX(); x < menu->GetX() + menu->GetW(); x += 2) {
            pixels.push_back(testing_support::PixelAt(screen, x, y));
        }
    }
    return pixels;
}

} // namespace

// The in-game menu's pictures are given back when the game is left; the next game's menu,
// decoded again, looks the same.
TEST(InGameMenu, TheNextGamesMenuLooksLikeTheFirstOnceItsPicturesWereGivenBack)
{
    constexpr int MainMenuEntry = 1;
    GameDriver game(testing_support::TestDir() + "/game");
    game_driver::WriteReturningPlayer(game, 1, 2, 1, 3);
    ASSERT_TRUE(saved_game::StartFromTheMenu(game)) << Seen(game);
    ASSERT_TRUE(game.RunUntil([&] { return Playing(game); }, 120000)) << Seen(game);
    const std::vector<Color> first = OpenGameMenu(game);
    ASSERT_FALSE(first.empty()) << Seen(game);

    game.ClickItem(game.Dialog(), game.Item(MainMenuEntry));
    ASSERT_TRUE(game.RunUntil([&] { return game.DialogId() == OrvanScript::DialogIdReturnToMenu; }, 5000))
        << Seen(game);
    game.Run(1000);
    game.Press(SDLK_RETURN, KMOD_NONE, '\r');
    ASSERT_TRUE(game.RunUntil([&] { return game.State() == AppStateMenuReady; }, 60000)) << Seen(game);
    // Shows that the pictures really are gone. Otherwise the second menu could be drawn from the
    // ones still in memory and the comparison would prove nothing.
    EXPECT_FALSE(game.Script()->_menuDialogConfig->PicturesLoaded());

    game.Script()->ButtonClicked(MenuButtonStartFirst, 1);
    ASSERT_TRUE(game.RunUntil([&] { return Playing(game); }, 120000)) << Seen(game);
    const std::vector<Color> second = OpenGameMenu(game);
    // Has to stop the test, because the loop below indexes second by the length of first. It also
    // catches a second menu that did not open.
    ASSERT_EQ(second.size(), first.size()) << Seen(game);
    size_t differing = 0;
    for (size_t n = 0; n < first.size(); ++n) {
        // Colours must match exactly. Counting the differences gives one message for the whole
        // menu instead of one for each pixel.
        differing += first[n] == second[n] ? 0 : 1;
    }
    EXPECT_EQ(differing, 0u) << "of " << first.size() << " pixels of the menu";
}
