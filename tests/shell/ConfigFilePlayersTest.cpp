/*
 * Checks the player list kept in players.cfg: how players are numbered, sorted, added and deleted,
 * and what happens to the list and the progress files when something goes wrong. Names lie in the
 * players section with their number as the value, and info/n holds the next number to give out. A
 * change is saved at once, so many tests open a second object on the same file to see what reached
 * the disk. Encryption is a switch shared by the whole process, which moves the list to the twin
 * players.cfge, so the tests that turn it on turn it off again.
 */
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

// A set makes two snapshots comparable whatever order the directory is walked in. Subfolders are
// listed by name but not entered.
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
            // The inner block destroys the object before the file is looked for, so a write on
            // destruction would be noticed as well.
            ConfigFilePlayers players("players.cfg");
            EXPECT_EQ(players._nextNumber, 1);
            EXPECT_EQ(players._currentPlayer, "");
            EXPECT_TRUE(players.GetSortedPlayers().empty());
            EXPECT_FALSE(players.DeletePlayer("Comet"));
        }
        // The missing file must not have been created, and the empty one must still be there.
        EXPECT_EQ(Exists("players.cfg"), empty);
    }
}

TEST(ConfigFilePlayersTest, NewPlayersGetTheNextNumberAndReachTheDiskAtOnce)
{
    ConfigFilePlayers players("players.cfg");
    ASSERT_TRUE(players.AddPlayer("Comet"));
    // Read while players is still alive, so the values can only come from the save inside
    // AddPlayer. Comet took 1 and the counter moved on to 2.
    ConfigFile onDisk("players.cfg");
    EXPECT_EQ(ConfigFile::ToInt(onDisk.Value("players", "Comet", 0.0)), 1);
    EXPECT_EQ(ConfigFile::ToInt(onDisk.Value("info", "n", 0.0)), 2);

    ASSERT_TRUE(players.AddPlayer("Nova"));
    EXPECT_EQ(players._nextNumber, 3);
    // Deleting a player does not give its number back: Nova has 2, Aurora gets 3 and the counter
    // ends at 4, although 1 is free again. Reusing 1 would sort Aurora before Nova.
    EXPECT_TRUE(players.DeletePlayer("Comet"));
    ASSERT_TRUE(players.AddPlayer("Aurora"));
    EXPECT_EQ(players.GetSortedPlayers(), (Names{"Nova", "Aurora"}));

    ConfigFilePlayers again("players.cfg");
    EXPECT_EQ(again._nextNumber, 4);
    EXPECT_EQ(ConfigFile::ToInt(again.Value("players", "Aurora", 0.0)), 3);
}

TEST(ConfigFilePlayersTest, ACounterAtTheEndOfTheRangeStaysThere)
{
    // The value is too large for an int and is held at the largest one. Counting on from there
    // would overflow, so the counter stays and both players are still accepted.
    WriteFile("players.cfg", "[info]\nn=99999999999\n");
    ConfigFilePlayers players("players.cfg");
    ASSERT_TRUE(players.AddPlayer("Comet"));
    ASSERT_TRUE(players.AddPlayer("Nova"));
    EXPECT_EQ(players._nextNumber, std::numeric_limits<int>::max());
    EXPECT_EQ(players.GetSortedPlayers().size(), 2u);
}

// A counter that is missing, not a number or not above every listed number would file a new
// player before older ones: the next number comes from the list then.
TEST(ConfigFilePlayersTest, ADamagedCounterGivesWayToTheListsOwnNumbers)
{
    // The highest listed number is 2, so each of these counters must give 3. Even n=2 is refused,
    // because the next player would then share Bee's number.
    for (const char* counter : {"", "n=-5\r\n", "n=abc\r\n", "n=nan\r\n", "n=0\r\n", "n=1\r\n", "n=2\r\n"}) {
        SCOPED_TRACE(counter);
        WriteFile("players.cfg", std::string("[info]\r\n") + counter + "[players]\r\nAnt=1\r\nBee=2\r\n");
        ConfigFilePlayers players("players.cfg");
        EXPECT_EQ(players._nextNumber, 3);
        ASSERT_TRUE(players.AddPlayer("Cat"));
        EXPECT_EQ(players.GetSortedPlayers(), (Names{"Ant", "Bee", "Cat"}));
        // A fresh object reads what AddPlayer saved: Cat took 3, so the counter on disk is 4.
        EXPECT_EQ(ConfigFilePlayers("players.cfg")._nextNumber, 4);
    }
    EXPECT_TRUE(DebugLogContains("WARNING: players.cfg info/n -5 is not above every player's number; 3 is used"));
}

// A list that is there but empty or garbled is reported and kept aside before the next save;
// the whole plain list beside a damaged twin is read instead.
TEST(ConfigFilePlayersTest, ADamagedListIsReportedAndKeptAsideBeforeItIsSavedOver)
{
    const std::string plain = "[info]\r\nn=3\r\n[players]\r\nComet=1\r\nNova=2\r\n";
    // The twin text is the damaged content, withPlain puts a whole players.cfg beside it, and log
    // is a part of the line expected in the log. An empty listed means that the case makes no
    // statement about the names.
    struct Case {
        const char* name;
        std::string twin;
        bool withPlain;
        const char* log;
        Names listed;
    };
    const std::vector<Case> cases = {
        {"emptied", "", false, "WARNING: players.cfge is damaged (empty)", {}},
        {"garbled", "\x93\xa7q\x01\xffz", false, "WARNING: players.cfge is damaged (", {}},
        {"plain text in the twin", plain, false, "WARNING: players.cfge is damaged (without info/n)", {}},
        {"emptied beside a whole plain list", "", true, "WARNING: players.cfg is read in place of its damaged twin",
         {"Comet", "Nova"}},
    };
    // From here the list is looked for in players.cfge, though the objects are still opened as
    // players.cfg.
    ConfigFile::TurnEncryption(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files of the previous case would decide this one, above all a kept .damaged copy.
        // Removing a file that is not there is no error.
        for (const char* file : {"players.cfg", "players.cfge", "players.cfge.damaged"}) {
            fs::remove(file);
        }
        WriteFile("players.cfge", c.twin);
        if (c.withPlain) {
            WriteFile("players.cfg", plain);
        }
        ConfigFilePlayers players("players.cfg");
        EXPECT_TRUE(DebugLogContains(c.log)) << c.log;
        const Names listed = players.GetSortedPlayers();
        if (!c.listed.empty()) {
            EXPECT_EQ(listed, c.listed);
        }
        ASSERT_TRUE(players.AddPlayer("Vega"));
        // The copy kept aside must hold the old content byte for byte, even when that is empty.
        EXPECT_EQ(ReadFile("players.cfge.damaged"), c.twin);
        // Adding Vega replaced the damaged twin, so a new object must find a whole list.
        ConfigFilePlayers again("players.cfg");
        EXPECT_FALSE(again.IsDamaged());
        EXPECT_TRUE(again.HasPlayer("Vega"));
    }
    ConfigFile::TurnEncryption(false);
}

// A list that cannot be saved (a folder where its temporary file goes) adds no player and
// deletes no progress: both are refused, and the list on disk stays as it was.
TEST(ConfigFilePlayersTest, ABlockedSaveAddsNoPlayerAndDeletesNoProgress)
{
    for (bool scrambled : {false, true}) {
        SCOPED_TRACE(scrambled ? "twin" : "plain");
        ConfigFile::TurnEncryption(scrambled);
        for (const char* file : {"players.cfg", "players.cfge"}) {
            fs::remove(file);
        }
        {
            // The block ends this object before the list is read and the save is blocked, so the
            // second object starts from the file alone.
            ConfigFilePlayers players("players.cfg");
            ASSERT_TRUE(players.AddPlayer("Comet"));
        }
        WriteFile("comet.plr", "progress");
        WriteFile("comet.plre", "progress");
        const std::string list = scrambled ? "players.cfge" : "players.cfg";
        const std::string before = ReadFile(list);
        // A folder under the temporary file's name cannot be opened for writing, so the save fails
        // before it reaches the real list.
        fs::create_directory(list + ".tmp");
        {
            ConfigFilePlayers players("players.cfg");
            EXPECT_FALSE(players.AddPlayer("Nova"));
            EXPECT_FALSE(players.HasPlayer("Nova"));
            // A delete that removed the progress first and then failed to save would leave Comet
            // listed with nothing behind it; both progress files are therefore checked after the
            // refusal.
            EXPECT_FALSE(players.DeletePlayer("Comet"));
            EXPECT_TRUE(players.HasPlayer("Comet"));
            EXPECT_EQ(ReadFile("comet.plr"), "progress");
            EXPECT_EQ(ReadFile("comet.plre"), "progress");
            EXPECT_EQ(ReadFile(list), before);
            EXPECT_TRUE(DebugLogContains("ERROR: players.cfg could not be saved; the player is not added: Nova"));

            // The folder is empty, so fs::remove takes it away. The same object must then be able
            // to save, which shows that a refusal leaves it usable.
            fs::remove(list + ".tmp");
            ASSERT_TRUE(players.AddPlayer("Nova"));
        }
        EXPECT_EQ(ConfigFilePlayers("players.cfg").GetSortedPlayers(), (Names{"Comet", "Nova"}));
    }
    ConfigFile::TurnEncryption(false);
}

TEST(ConfigFilePlayersTest, PlayersAreListedOldestFirstAndEqualNumbersReversed)
{
    // The file order differs from the number order, so the expected list of 2, 4, 4, 5, 9 can only
    // come from sorting by number.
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
    // Progress files carry the player's name in lower case. The plain "Comet" and the .bak file
    // are near misses that a delete must leave alone.
    for (const char* file : {"comet.plr", "comet.plre", "nova.plr", "nova.plre", "Comet", "comet.plr.bak"}) {
        WriteFile(file, "keep");
    }
    // Taken after the adds, so it includes players.cfg; the later comparisons are about which
    // files exist, not about their content.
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
    // The extra folder puts "../outside" inside the test's own directory. The current path belongs
    // to the whole process, so it is set back at the end.
    fs::create_directories("game");
    fs::current_path("game");
    WriteFile("../outside.plr", "keep");
    WriteFile("../outside.plre", "keep");
    WriteFile("players.cfg", "[info]\nn=4\n[players]\n../outside=1\n..=2\nComet=3\n");
    {
        ConfigFilePlayers players("players.cfg");
        EXPECT_EQ(players.GetSortedPlayers(), (Names{"Comet"}));
        EXPECT_TRUE(DebugLogContains("left out: ../outside"));
        // An entry with such a name can still be deleted from the list, which returns true, but
        // the files it points to must survive, as the reads below check.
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
    // COMET would map to comet.plr too and so share the progress of a player already listed.
    EXPECT_FALSE(players.AddPlayer("COMET"));
    // Comet still uses the file after this delete, so it stays; the next delete removes the last
    // name that maps to it, and the file goes with it.
    EXPECT_TRUE(players.DeletePlayer("comet"));
    EXPECT_EQ(ReadFile("comet.plr"), "progress");
    EXPECT_TRUE(players.DeletePlayer("Comet"));
    EXPECT_FALSE(Exists("comet.plr"));
}

} // namespace
