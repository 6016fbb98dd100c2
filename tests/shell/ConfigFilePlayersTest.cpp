#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "framework/runtime/ConfigFile.h"
#include "framework/shell/ConfigFilePlayers.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using testing_support::DebugLogContains;
using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

using Names = std::vector<std::string>;

std::set<std::string> FilesHere()
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(ConfigFilePlayersTest, MissingOrEmptyFileGivesNoPlayersAndTouchesNothing)
{
    for (bool empty : {false, true}) {
        fs::remove("players.cfg");
        if (empty) {
            WriteFile("players.cfg", "");
        }
        {
            ConfigFilePlayers players("players.cfg");
            EXPECT_EQ(players._nextNumber, 1);
            EXPECT_EQ(players._currentPlayer, "");
            EXPECT_TRUE(players.GetSortedPlayers().empty());
            EXPECT_FALSE(players.DeletePlayer("Comet"));
        }
        EXPECT_EQ(Exists("players.cfg"), empty);
    }
}

TEST(ConfigFilePlayersTest, NewPlayersGetTheNextNumberAndReachTheDiskAtOnce)
{
    ConfigFilePlayers players("players.cfg");
    ASSERT_TRUE(players.AddPlayer("Comet"));
    ConfigFile onDisk("players.cfg");
    EXPECT_EQ(ConfigFile::ToInt(onDisk.Value("players", "Comet", 0.0)), 1);
    EXPECT_EQ(ConfigFile::ToInt(onDisk.Value("info", "n", 0.0)), 2);

    ASSERT_TRUE(players.AddPlayer("Nova"));
    EXPECT_EQ(players._nextNumber, 3);
    EXPECT_TRUE(players.DeletePlayer("Comet"));
    ASSERT_TRUE(players.AddPlayer("Aurora"));
    EXPECT_EQ(players.GetSortedPlayers(), (Names{"Nova", "Aurora"}));

    ConfigFilePlayers again("players.cfg");
    EXPECT_EQ(again._nextNumber, 4);
    EXPECT_EQ(ConfigFile::ToInt(again.Value("players", "Aurora", 0.0)), 3);
}

TEST(ConfigFilePlayersTest, ACounterAtTheEndOfTheRangeStaysThere)
{
    WriteFile("players.cfg", "[info]\nn=99999999999\n");
    ConfigFilePlayers players("players.cfg");
    ASSERT_TRUE(players.AddPlayer("Comet"));
    ASSERT_TRUE(players.AddPlayer("Nova"));
    EXPECT_EQ(players._nextNumber, std::numeric_limits<int>::max());
    EXPECT_EQ(players.GetSortedPlayers().size(), 2u);
}

TEST(ConfigFilePlayersTest, PlayersAreListedOldestFirstAndEqualNumbersReversed)
{
    WriteFile("players.cfg", "[info]\nn=10\ncurplayer=Bee\n[players]\nBee=5\nAnt=2\nCat=9\nDog=4\nEel=4\n");
    ConfigFilePlayers players("players.cfg");
    EXPECT_EQ(players._nextNumber, 10);
    EXPECT_EQ(players._currentPlayer, "Bee");
    // The store keeps its keys in order: Dog before Eel, so the two fours come out Eel, Dog.
    EXPECT_EQ(players.GetSortedPlayers(), (Names{"Ant", "Eel", "Dog", "Bee", "Cat"}));
}

TEST(ConfigFilePlayersTest, DeletingAPlayerRemovesItsProgressAndTwinAndNothingElse)
{
    ConfigFilePlayers players("players.cfg");
    players.AddPlayer("Comet");
    players.AddPlayer("Nova");
    for (const char* file : {"comet.plr", "comet.plre", "nova.plr", "nova.plre", "Comet", "comet.plr.bak"}) {
        WriteFile(file, "keep");
    }
    std::set<std::string> before = FilesHere();

    EXPECT_FALSE(players.DeletePlayer("comet")) << "only the name as listed is a player";
    EXPECT_EQ(FilesHere(), before);

    EXPECT_TRUE(players.DeletePlayer("Comet"));
    before.erase("comet.plr");
    before.erase("comet.plre");
    EXPECT_EQ(FilesHere(), before);
    EXPECT_EQ(players.GetSortedPlayers(), (Names{"Nova"}));
    ConfigFile onDisk("players.cfg");
    EXPECT_EQ(onDisk.GetKeysInSection("players"), (Names{"Nova"}));
}

TEST(ConfigFilePlayersTest, NamesThatCouldLeaveTheGameDirectoryAreNeverUsed)
{
    fs::create_directories("game");
    fs::current_path("game");
    WriteFile("../outside.plr", "keep");
    WriteFile("../outside.plre", "keep");
    WriteFile("players.cfg", "[info]\nn=4\n[players]\n../outside=1\n..=2\nComet=3\n");
    {
        ConfigFilePlayers players("players.cfg");
        EXPECT_EQ(players.GetSortedPlayers(), (Names{"Comet"}));
        EXPECT_TRUE(DebugLogContains("left out: ../outside"));
        EXPECT_TRUE(players.DeletePlayer("../outside"));
        EXPECT_FALSE(players.AddPlayer("../elsewhere"));
        EXPECT_FALSE(players.AddPlayer(".hidden"));
        EXPECT_FALSE(players.AddPlayer(std::string(65, 'a')));
        EXPECT_FALSE(players.HasPlayer("../elsewhere"));
    }
    EXPECT_EQ(ReadFile("../outside.plr"), "keep");
    EXPECT_EQ(ReadFile("../outside.plre"), "keep");
    fs::current_path("..");
}

TEST(ConfigFilePlayersTest, CaseOnlyTwinsShareOneProgressFileThatOutlivesEitherOfThem)
{
    // A hand-edited list: both names map to comet.plr.
    WriteFile("players.cfg", "[info]\nn=3\n[players]\nComet=1\ncomet=2\n");
    WriteFile("comet.plr", "progress");
    ConfigFilePlayers players("players.cfg");
    EXPECT_FALSE(players.AddPlayer("COMET"));
    EXPECT_TRUE(players.DeletePlayer("comet"));
    EXPECT_EQ(ReadFile("comet.plr"), "progress");
    EXPECT_TRUE(players.DeletePlayer("Comet"));
    EXPECT_FALSE(Exists("comet.plr"));
}

} // namespace
