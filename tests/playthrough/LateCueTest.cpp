#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/flow/BonusImage.h"
#include "game/flow/ReadySetGo.h"
#include "game/flow/Statue.h"
#include "game/flow/StatueEyes.h"
#include "game/flow/TimerGauge.h"
#include "tests/playthrough/SavedGame.h"
#include "tests/support/TestSupport.h"

using game_driver::GameDriver;
using game_driver::Playing;
using saved_game::Seen;
using saved_game::Stored;
using S = OrvanScript::GameState;

namespace {

const int kMainMenuEntry = 1;

// A moment of a saved game at which the player leaves through the in-game menu while a screen
// member is still to report to the script. The shell takes the game cast off the stage about
// 0.8 s after the leave, so each moment is placed shortly before the member's report.
struct LateCueCase {
    const char* name;
    int level;
    int round;
    // Seconds of the round's time, 0 for the shipped time.
    int roundSeconds;
    bool winOnFirstMove;
    // The first move is played once the board takes clicks, before the moment is awaited.
    bool playMove;
    std::function<bool(GameDriver&)> moment;
    // Game time between the moment and the player's click on the menu button.
    unsigned int leadMs;
    // The progress saved once the menu is back: the round recorded once, or not at all.
    int savedLevel;
    int savedRound;
    int savedLives;
};

void PrintTo(const LateCueCase& c, std::ostream* out)
{
    *out << c.name;
}

OrvanScript* Script(GameDriver& game)
{
    return game.Script();
}

bool InState(GameDriver& game, int state)
{
    return game.State() == state;
}

// The banner holds its picture (the hold step of its movement) before it reports.
bool BannerHolding(GameDriver& game, int picture)
{
    constexpr int SlideHold = 1;
    constexpr int PulseHold = 2;
    ReadySetGo* banner = Script(game)->_banner;
    if (!banner || !banner->GetCast() || banner->GetPicture() != picture) {
        return false;
    }
    return banner->GetState() == (banner->GetStyle() == ReadySetGo::StyleSlide ? SlideHold : PulseHold);
}

// The shipped banners hold for 900 ms: the player leaves 300 ms before the report.
constexpr unsigned int kBannerLeadMs = 600;

const LateCueCase kCases[] = {
    {"the stage fading the board in", 1, 2, 0, false, false,
     [](GameDriver& g) { return InState(g, S::GameStateSetupRound); }, 700, 1, 2, 3},
    {"the round picture fading in", 1, 2, 0, false, false,
     [](GameDriver& g) { return InState(g, S::GameStateRoundImage); }, 700, 1, 2, 3},
    {"the timer gauge filling", 1, 2, 0, false, false,
     [](GameDriver& g) {
         return InState(g, S::GameStateOpenTimer) && Script(g)->_timerGauge->GetState() == TimerGauge::StepAnimate;
     },
     0, 1, 2, 3},
    {"the last gems dropping in", 1, 2, 0, false, false,
     [](GameDriver& g) { return InState(g, S::GameStateDropIn) && Script(g)->_counter >= Script(g)->_board->GetRows(); },
     0, 1, 2, 3},
    {"the ready banner", 1, 2, 0, false, false,
     [](GameDriver& g) { return BannerHolding(g, ReadySetGo::PictureReady); }, kBannerLeadMs, 1, 2, 3},
    {"the go banner", 1, 2, 0, false, false, [](GameDriver& g) { return BannerHolding(g, ReadySetGo::PictureGo); },
     kBannerLeadMs, 1, 2, 3},
    {"the gems falling after a move", 1, 2, 0, false, true,
     [](GameDriver& g) { return InState(g, S::GameStateRefill); }, 0, 1, 2, 3},
    {"the round-won banner", 1, 2, 0, true, true,
     [](GameDriver& g) { return BannerHolding(g, ReadySetGo::PictureRoundWon); }, kBannerLeadMs, 1, 3, 3},
    {"the bonus counter popping up", 1, 2, 0, true, true,
     [](GameDriver& g) { return InState(g, S::GameStateRoundWon) && Script(g)->_bonusImage; }, 0, 1, 3, 3},
    {"the bonus counter collecting", 1, 2, 0, true, true,
     [](GameDriver& g) {
         return Script(g)->_bonusImage && Script(g)->_bonusImage->GetState() >= BonusImage::StepFallFirst;
     },
     0, 1, 3, 3},
    {"the statue's reward", 1, 2, 0, true, true,
     [](GameDriver& g) { return Script(g)->_statue && Script(g)->_statue->GetState() == Statue::StepRewardEnd; }, 0,
     1, 3, 3},
    {"the time-up banner", 1, 2, 3, false, false,
     [](GameDriver& g) { return BannerHolding(g, ReadySetGo::PictureTimesUp); }, kBannerLeadMs, 1, 2, 2},
    {"the statue's win", 1, 5, 0, true, true,
     [](GameDriver& g) {
         Statue* statue = Script(g)->_statue;
         return statue && statue->GetState() == Statue::StepWinForward &&
                statue->_pieceIndex == statue->GetPieceCount() - 1;
     },
     0, 2, 1, 3},
    {"the statue's eyes", 1, 5, 0, true, true,
     [](GameDriver& g) { return Script(g)->_statueEyes && Script(g)->_statueEyes->GetState() == StatueEyes::StepEnd; },
     0, 2, 1, 3},
};

// The HUD's menu button, the menu's "main menu" entry and Enter on the box, as fast as the
// program takes them: the member on the stage is still at work when the player has left.
void LeaveThroughTheMenu(GameDriver& game)
{
    CastMember* button = game.Button(OrvanScript::MenuButtonId);
    ASSERT_NE(button, nullptr) << "the menu button is not there to click\n" << Seen(game);
    game.ClickMember(button);
    ASSERT_TRUE(game.RunUntil([&] { return game.DialogId() == OrvanScript::DialogIdGameMenu; }, 1000)) << Seen(game);
    // The entry as the menu reports it: a click waits for the menu's fade-in, longer than a banner stays.
    game.Script()->DialogButtonClicked(OrvanScript::DialogIdGameMenu, kMainMenuEntry, 0);
    ASSERT_TRUE(game.RunUntil([&] { return game.DialogId() == OrvanScript::DialogIdReturnToMenu; }, 1000))
        << Seen(game);
    game.Press(SDLK_RETURN, KMOD_NONE, '\r');
    ASSERT_TRUE(game.RunUntil([&] { return game.Script()->_leavingGame; }, 1000)) << Seen(game);
}

} // namespace

class LateCue : public testing::TestWithParam<LateCueCase> {};

TEST_P(LateCue, AMemberThatReportsAfterThePlayerLeftThroughTheMenuChangesNothing)
{
    const LateCueCase& c = GetParam();
    GameDriver game(testing_support::TestDir() + "/game");
    game_driver::WriteReturningPlayer(game, c.level, c.round, 1, 3);
    if (c.winOnFirstMove) {
        game.SetConfigValue("cfg/orvan.cfg", "game", "winonfirstmove", "1");
    }
    if (c.roundSeconds > 0) {
        game.SetConfigValue("cfg/orvan.cfg", "level" + std::to_string(c.level), "r" + std::to_string(c.round) + "time",
                            std::to_string(c.roundSeconds));
    }
    ASSERT_TRUE(saved_game::StartFromTheMenu(game)) << Seen(game);
    if (c.playMove) {
        ASSERT_TRUE(game.RunUntil([&] { return Playing(game); }, 120000)) << Seen(game);
        ASSERT_TRUE(saved_game::PlayFirstMove(game));
    }
    ASSERT_TRUE(game.RunUntil([&] { return c.moment(game); }, 120000, 1)) << Seen(game);
    game.Run(c.leadMs, 1);
    LeaveThroughTheMenu(game);
    if (HasFatalFailure()) {
        return;
    }

    // From here on only the way out and the shell's states may follow.
    std::vector<int> after;
    const bool backAtTheMenu = game.RunUntil(
        [&] {
            const int state = game.State();
            if (after.empty() || after.back() != state) {
                after.push_back(state);
            }
            return state == AppStateMenuReady;
        },
        30000);
    std::string trail;
    for (int state : after) {
        trail += " " + std::to_string(state);
    }
    for (int state : after) {
        EXPECT_TRUE(state < S::GameStateCreateObjects || state == S::GameStateLeave)
            << "state " << state << " after the player left; states after leaving:" << trail;
    }
    EXPECT_TRUE(backAtTheMenu) << "states after leaving:" << trail << "\n" << Seen(game);

    EXPECT_EQ(Stored("tester.plr", "state", "level"), std::to_string(c.savedLevel));
    EXPECT_EQ(Stored("tester.plr", "state", "round"), std::to_string(c.savedRound));
    EXPECT_EQ(Stored("tester.plr", "state", "lives"), std::to_string(c.savedLives));
}

INSTANTIATE_TEST_SUITE_P(EveryMemberThatCuesTheScript, LateCue, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LateCueCase>& info) {
                             return saved_game::CaseName(info.param.name);
                         });
