/*
 * Plays whole sessions in the program, from start to exit, and checks them on the screen, in the
 * saved files and in the log. A test prepares or damages the files of its own game directory
 * first, then starts the game, steers it with clicks and keys, and waits for a state or dialog
 * before each next move. Stored progress and the log's errors are checked after Finish, when the
 * program has ended. The last part runs one walk into a first game against a table of damaged
 * files.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "framework/runtime/ConfigFile.h"
#include "framework/dialogs/ConfigFileMenuDialog.h"
#include "framework/shell/AppScript.h"
#include "framework/shell/EnterNameDialog.h"
#include "framework/shell/HighScores.h"
#include "framework/shell/PlayAsDialog.h"
#include "framework/shell/ShellDialogId.h"
#include "game/board/GameBoard.h"
#include "game/board/Item.h"
#include "game/board/OrvanGameLogic.h"
#include "game/board/OrvanSpace.h"
#include "game/flow/OrvanScript.h"
#include "tests/driver/GameDriver.h"
#include "tests/driver/KeyColourCheck.h"
#include "tests/playthrough/SavedGame.h"
#include "tests/support/TestSupport.h"

using game_driver::GameDriver;
using game_driver::Playing;
using S = OrvanScript::GameState;
using saved_game::ExpectNoKeyColour;
using saved_game::Logic;
using saved_game::Seen;
using saved_game::Stored;

namespace {

// The game menu's entry that goes back to the main menu.
const int kMainMenuEntry = 1;

// Ends each line with a newline, so the result is "" only for an empty list. Comparing it with ""
// makes a failure print the lines themselves.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines) {
        out += line + "\n";
    }
    return out;
}

} // namespace

TEST(PlayThrough, ASavedPlayerWinsARoundInTheRealProgramAndTheNextRoundAndTheRecordAreSaved)
{
    GameDriver game(testing_support::TestDir() + "/game");
    game_driver::WriteReturningPlayer(game, 1, 2, 1, 3);
    // The first move then wins the round, so the test needs no strategy for the board. It is set
    // before Start, while the program is not yet running.
    game.SetConfigValue("cfg/orvan.cfg", "game", "winonfirstmove", "1");

    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.RunUntil([&] { return game.State() == AppStateMenuReady; }, 120000)) << Seen(game);
    game.Run(1000);
    ExpectNoKeyColour(game, "the main menu");
    // As the menu's play button does for the player the welcome line names.
    game.Script()->ButtonClicked(MenuButtonStartFirst, 1);
    // States from GameStateCreateObjects on belong to the game and lower ones to the shell.
    // Waiting for this first tells a game that never began from a board that never became
    // playable.
    ASSERT_TRUE(game.RunUntil([&] { return game.State() >= S::GameStateCreateObjects; }, 60000)) << Seen(game);
    ASSERT_TRUE(game.RunUntil([&] { return Playing(game); }, 120000)) << Seen(game);
    EXPECT_EQ(Logic(game)->_level, 1);
    EXPECT_EQ(Logic(game)->_round, 2);
    ExpectNoKeyColour(game, "the board");

    ASSERT_TRUE(saved_game::PlayFirstMove(game)) << Seen(game);
    ASSERT_TRUE(game.RunUntil([&] { return game.DialogId() == OrvanScript::DialogIdEndRound; }, 120000))
        << Seen(game);
    // Taken while the round's logic is still there; the score table is compared with it after the
    // program has ended.
    const int roundScore = Logic(game)->GetRoundScore();
    EXPECT_GT(roundScore, 0);
    game.Run(1000);
    ExpectNoKeyColour(game, "the end of a won round");
    game.Press(SDLK_RETURN, KMOD_NONE, '\r');
    // Playing alone does not say which round is on the board. The number 3 shows that the game
    // moved on from the saved round 2.
    ASSERT_TRUE(game.RunUntil([&] { return Playing(game) && Logic(game)->_round == 3; }, 120000)) << Seen(game);

    game.PushQuit();
    // One step has to be enough to take the quit event, as the next line expects the program to
    // have stopped.
    game.Step();
    EXPECT_FALSE(game.Running());
    EXPECT_EQ(game.Finish(), 0);

    EXPECT_EQ(Stored("tester.plr", "state", "level"), "1");
    EXPECT_EQ(Stored("tester.plr", "state", "round"), "3");
    EXPECT_EQ(Stored("tester.plr", "state", "lives"), "3");
    {
        // The switch is static and so holds for all config files. It is turned on just for reading
        // the score table and turned off again for the checks that follow.
        ConfigFile::TurnEncryption(true);
        HighScores scores("");
        EXPECT_EQ(scores.GetHighRoundScore(1, 2, 1), roundScore);
        // The score tables name a player by the progress file's name.
        EXPECT_EQ(scores.GetHighRoundPlayer(1, 2, 1), "tester");
        ConfigFile::TurnEncryption(false);
    }
    EXPECT_EQ(Joined(game.LogErrors()), "");
    EXPECT_EQ(Joined(game.LogLinesWith("WARNING")) + Joined(game.LogLinesWith("did not load")), "");
}

// A progress twin cut short on the disk: the game names it in the log, plays what it still
// holds, and keeps it beside before the next save writes the whole progress.
TEST(PlayThrough, ACutProgressFileIsReportedAndKeptBesideWhenTheGameSavesOverIt)
{
    GameDriver game(testing_support::TestDir() + "/game");
    game_driver::WriteReturningPlayer(game, 1, 4, 1, 3);
    game.SetConfigValue("cfg/orvan.cfg", "game", "winonfirstmove", "1");
    // The cut takes the end of the last line, the badges.
    std::string progress = game.ReadFile("tester.plr");
    // The badges line is taken out where it stands and put back at the very end, so that the cut
    // falls on it and the level, round and lives before it survive.
    const std::string last = "badges=0\r\n";
    ASSERT_NE(progress.find(last), std::string::npos);
    progress.erase(progress.find(last), last.size());
    game.WriteFile("tester.plr", progress + last);
    const std::string plain = game.GameDir() + "/tester.plr";
    ASSERT_TRUE(ConfigFile::Encrypt(plain, plain + "e"));
    // With the plain file gone, the encrypted twin is the only progress the game can read.
    std::filesystem::remove(plain);
    const std::string twin = game.ReadFile("tester.plre");
    // Drops the last three bytes. The string is kept because the copy set aside by the game is
    // compared with it later.
    const std::string cut = twin.substr(0, twin.size() - 3);
    game.WriteFile("tester.plre", cut);

    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.RunUntil([&] { return game.State() == AppStateMenuReady; }, 120000)) << Seen(game);
    game.Script()->ButtonClicked(MenuButtonStartFirst, 1);
    ASSERT_TRUE(game.RunUntil([&] { return Playing(game); }, 120000)) << Seen(game);
    // Round 4 comes from the shortened file; a player started afresh would stand at round 1.
    EXPECT_EQ(Logic(game)->_round, 4);
    EXPECT_NE(Joined(game.LogLinesWith("WARNING: tester.plre is damaged (cut short)")), "");

    ASSERT_TRUE(saved_game::PlayFirstMove(game)) << Seen(game);
    ASSERT_TRUE(game.RunUntil([&] { return game.DialogId() == OrvanScript::DialogIdEndRound; }, 120000))
        << Seen(game);
    game.Press(SDLK_RETURN, KMOD_NONE, '\r');
    ASSERT_TRUE(game.RunUntil([&] { return Playing(game) && Logic(game)->_round == 5; }, 120000)) << Seen(game);
    game.PushQuit();
    game.Step();
    EXPECT_EQ(game.Finish(), 0);

    // Compared byte for byte: the copy kept beside is the damaged file as it was, not a repaired
    // or rewritten one.
    EXPECT_EQ(game.ReadFile("tester.plre.damaged"), cut);
    EXPECT_EQ(Stored("tester.plr", "state", "round"), "5");
    // The entry the cut had reached is back in the file, so the save wrote the whole progress and
    // not only what had been read.
    EXPECT_NE(Stored("tester.plr", "state", "badges"), "");
    // Only errors are ruled out here, because the warning about the damaged file is expected.
    EXPECT_EQ(Joined(game.LogErrors()), "");
}

TEST(PlayThrough, AFirstRunGoesFromTheSplashThroughTheMenuAndANewPlayerToAGameAndQuits)
{
    GameDriver game(testing_support::TestDir() + "/game");
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.RunUntil([&] { return game.State() == AppStateMenuReady; }, 120000)) << Seen(game);
    // The splash is over by the time the menu is ready, so this asks which states have been seen
    // and not the current one.
    EXPECT_TRUE(game.Saw(AppStateSplashAnim)) << Seen(game);

    // Play without a player: the player dialog, and in it the name entry, open by themselves.
    ASSERT_NE(game.Button(MenuButtonStartFirst), nullptr);
    game.ClickMember(game.Button(MenuButtonStartFirst));
    ASSERT_TRUE(game.RunUntil([&] { return game.DialogId() == DialogIdEnterName; }, 10000)) << Seen(game);
    // Gives the dialog time to come in before its pixels are checked and the name is typed.
    game.Run(500);
    ExpectNoKeyColour(game, "the name entry");
    game.Type("Ada");
    game.Press(SDLK_RETURN, KMOD_NONE, '\r');
    // Enter closes only the name entry. The player dialog that opened it is then on top again and
    // needs its own OK.
    ASSERT_TRUE(game.RunUntil([&] { return game.DialogId() == DialogIdPlayAs; }, 10000)) << Seen(game);
    game.Run(500);
    ExpectNoKeyColour(game, "the player list");
    ASSERT_NE(game.Item(PlayAsOk), nullptr);
    game.ClickItem(game.Dialog(), game.Item(PlayAsOk));

    // The opening story comes first on a new game; its button leads to the board.
    ASSERT_TRUE(game.RunUntil([&] { return game.DialogId() == OrvanScript::DialogIdLevel; }, 120000)) << Seen(game);
    game.Run(1000);
    ExpectNoKeyColour(game, "the opening story");
    game.Press(SDLK_RETURN, KMOD_NONE, '\r');
    ASSERT_TRUE(game.RunUntil([&] { return Playing(game); }, 120000)) << Seen(game);
    EXPECT_EQ(Logic(game)->_level, 1);
    EXPECT_EQ(Logic(game)->_round, 1);
    // A new player's first board explains itself in a balloon, which holds the round.
    ASSERT_TRUE(game.RunUntil([&] { return game.DialogId() == OrvanScript::DialogIdHint; }, 5000)) << Seen(game);
    game.Run(1000);
    ExpectNoKeyColour(game, "the first board's balloon");
    game.Press(SDLK_RETURN, KMOD_NONE, '\r');
    ASSERT_TRUE(game.RunUntil([&] { return game.DialogId() == 0; }, 5000)) << Seen(game);

    // Back to the main menu through the game's menu, then quit from there. The board's gems and
    // cells are gone once the menu is back: no screen shows them any more.
    ASSERT_NE(game.Script()->_board, nullptr);
    ASSERT_NE(game.Script()->_board->GetItem(0, 0), nullptr);
    ASSERT_NE(game.Script()->_board->GetSpace(0, 0), nullptr);
    // Serial numbers are kept instead of pointers, since the objects are to be gone when they are
    // asked about again and a pointer to them could no longer be used.
    const int gem = game.Script()->_board->GetItem(0, 0)->GetSerial();
    const int cell = game.Script()->_board->GetSpace(0, 0)->GetSerial();
    // Both names must be found while the board exists. Otherwise the empty names expected later
    // could just mean that the lookup never knew these objects.
    ASSERT_NE(Debug::ObjectName(gem), "");
    ASSERT_NE(Debug::ObjectName(cell), "");
    ASSERT_NE(game.Button(OrvanScript::MenuButtonId), nullptr);
    game.ClickMember(game.Button(OrvanScript::MenuButtonId));
    ASSERT_TRUE(game.RunUntil([&] { return game.DialogId() == OrvanScript::DialogIdGameMenu; }, 5000)) << Seen(game);
    game.Run(1000);
    ExpectNoKeyColour(game, "the game menu over a dimmed board");
    ASSERT_NE(game.Item(kMainMenuEntry), nullptr);
    game.ClickItem(game.Dialog(), game.Item(kMainMenuEntry));
    ASSERT_TRUE(game.RunUntil([&] { return game.DialogId() == OrvanScript::DialogIdReturnToMenu; }, 5000))
        << Seen(game);
    game.Run(1000);
    ExpectNoKeyColour(game, "the box that asks before leaving the board");
    game.Press(SDLK_RETURN, KMOD_NONE, '\r');
    ASSERT_TRUE(game.RunUntil([&] { return game.State() == AppStateMenuReady; }, 60000)) << Seen(game);
    EXPECT_EQ(Debug::ObjectName(gem), "") << "a gem of the board left";
    EXPECT_EQ(Debug::ObjectName(cell), "") << "a cell of the board left";
    EXPECT_FALSE(game.Script()->_menuDialogConfig->PicturesLoaded()) << "the in-game menu's pictures are kept";
    ASSERT_NE(game.Button(MenuButtonQuit), nullptr);
    game.ClickMember(game.Button(MenuButtonQuit));
    // Leaving by the button takes more than one step, unlike the pushed quit event in the tests
    // above, so the end is waited for.
    EXPECT_TRUE(game.RunUntil([&] { return !game.Running(); }, 30000)) << Seen(game);
    EXPECT_EQ(game.Finish(), 0);

    EXPECT_EQ(Stored("players.cfg", "info", "curplayer"), "Ada");
    // The file name is the player's name in lower case, while players.cfg keeps it as typed: "Ada"
    // is stored in ada.plr.
    EXPECT_EQ(Stored("ada.plr", "state", "level"), "1");
    EXPECT_EQ(Stored("ada.plr", "state", "round"), "1");
    // No move was made and no round was lost, so the new player's first round and three lives
    // stand unchanged.
    EXPECT_EQ(Stored("ada.plr", "state", "lives"), "3");
    EXPECT_EQ(Joined(game.LogErrors()), "");
    EXPECT_EQ(Joined(game.LogLinesWith("WARNING")) + Joined(game.LogLinesWith("did not load")), "");
}

namespace {

// The values serve as indexes into kDamageNames, so both lists must keep the same order and grow
// together.
enum class Damage { Deleted, Emptied, Garbled };

struct DamagedFile {
    const char* file;
    Damage damage;
    // The damage leaves no way on: the game must name the file and end instead.
    bool ends;
};

const char* const kDamageNames[] = {"Deleted", "Emptied", "Garbled"};

void PrintTo(const DamagedFile& damaged, std::ostream* out)
{
    *out << damaged.file << " " << kDamageNames[static_cast<int>(damaged.damage)];
}

// Builds a name GoogleTest accepts: cfg/menu.cfg with Deleted becomes cfg_menu_cfg_Deleted. File
// and damage together keep the names unique, which GoogleTest requires.
std::string DamageName(const testing::TestParamInfo<DamagedFile>& info)
{
    std::string name = info.param.file;
    for (char& c : name) {
        // The cast is needed because isalnum is undefined for the negative values a plain char can
        // hold.
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name + "_" + kDamageNames[static_cast<int>(info.param.damage)];
}

// Has to run before the game starts. Deleted and Emptied are separate cases: one file cannot be
// opened at all, the other opens and holds nothing.
void DamageFile(const GameDriver& game, const DamagedFile& damaged)
{
    switch (damaged.damage) {
    case Damage::Deleted:
        std::remove((game.GameDir() + "/" + damaged.file).c_str());
        break;
    case Damage::Emptied:
        game.WriteFile(damaged.file, "");
        break;
    case Damage::Garbled: {
        // The same length, every byte scrambled by a fixed sequence: neither text nor picture.
        std::string bytes = game.ReadFile(damaged.file);
        unsigned int state = 12345;
        for (char& c : bytes) {
            state = state * 1103515245u + 12345u;
            // The 0x80 makes sure the top bit of every byte flips, so no byte keeps its value and
            // plain ASCII text turns wholly into bytes of 0x80 and above. For the first byte the
            // state gives 0xDC, so a 'G', 0x47, becomes 0x9B. The fixed start value makes each run
            // garble a file the same way.
            c = static_cast<char>(c ^ static_cast<char>(0x80 | (state >> 16)));
        }
        game.WriteFile(damaged.file, bytes);
        break;
    }
    }
}

// A first-time player from the menu to the game: play, a name typed into the name entry, OK on
// the player dialog. "" when the game started, otherwise where the player was left.
std::string WalkToTheGame(GameDriver& game)
{
    // Each dead end is returned as text instead of asserted: GoogleTest's fatal assertions work
    // only in functions returning void, and the caller also puts the text into its own message.
    if (!game.Button(MenuButtonStartFirst)) {
        return "the menu has no start button";
    }
    game.ClickMember(game.Button(MenuButtonStartFirst));
    if (!game.RunUntil([&] { return game.DialogId() == DialogIdEnterName; }, 10000)) {
        return "no name entry";
    }
    game.Run(500);
    // Without the field the typed name would go nowhere, so this is told apart from a dialog that
    // does not close.
    if (!game.Item(EnterNameInput)) {
        return "the name entry has no text field";
    }
    game.Type("Ada");
    game.Press(SDLK_RETURN, KMOD_NONE, '\r');
    if (!game.RunUntil([&] { return game.DialogId() == DialogIdPlayAs; }, 10000)) {
        return "the name entry did not close on its name";
    }
    game.Run(500);
    if (!game.Item(PlayAsOk)) {
        return "the player dialog has no OK";
    }
    game.ClickItem(game.Dialog(), game.Item(PlayAsOk));
    // Getting this far is enough. The opening story comes before the first board, so waiting for
    // play would need further input.
    if (!game.RunUntil([&] { return game.State() >= S::GameStateCreateObjects; }, 60000)) {
        return "OK did not start the game";
    }
    return "";
}

class DamagedLayout : public testing::TestWithParam<DamagedFile> {};

TEST_P(DamagedLayout, NeverLeavesTheFirstPlayerOnAScreenWithNoWayOn)
{
    const DamagedFile& damaged = GetParam();
    GameDriver game(testing_support::TestDir() + "/game");
    DamageFile(game, damaged);
    ASSERT_TRUE(game.Start());
    // Either outcome ends the wait. Which of the two was right for this file is decided below.
    ASSERT_TRUE(game.RunUntil([&] { return game.State() == AppStateMenuReady || !game.Running(); }, 120000))
        << Seen(game);
    if (damaged.ends) {
        // The streamed message is evaluated only when the check fails, so the walk is tried only
        // if the game is still running, to show how far the player would have got.
        EXPECT_FALSE(game.Running()) << "the game goes on: " << WalkToTheGame(game) << "\n" << Seen(game);
        // The exit code for damaged data differs from the 0 of a normal quit, so ending in the
        // ordinary way does not pass.
        EXPECT_EQ(game.Finish(), AppScript::DamagedDataExitCode);
        EXPECT_NE(Joined(game.LogErrors()).find(damaged.file), std::string::npos) << Seen(game);
    } else {
        // Stops the test here if the program has ended, since the walk clicks and types in a
        // running game.
        ASSERT_TRUE(game.Running()) << Seen(game);
        EXPECT_EQ(WalkToTheGame(game), "") << Seen(game);
    }
}

// Every way of damaging each file the way into a first game needs, and one it does not need.
std::vector<DamagedFile> Damages()
{
    // Five files with three kinds of damage give 15 cases, and the picture added at the end makes
    // 16. The entries point at string literals, so they stay valid after this function returns.
    std::vector<DamagedFile> cases;
    for (const char* file :
         {"cfg/menu.cfg", "images/mplay.gif", "cfg/dentername.cfg", "cfg/dplayas.cfg", "images/dok.gif"}) {
        for (Damage damage : {Damage::Deleted, Damage::Emptied, Damage::Garbled}) {
            cases.push_back({file, damage, true});
        }
    }
    // The counterpart to the rest: a picture the player can do without must not end the game, and
    // the walk has to succeed.
    cases.push_back({"images/mhost.gif", Damage::Garbled, false});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EssentialFiles, DamagedLayout, testing::ValuesIn(Damages()), DamageName);

} // namespace
