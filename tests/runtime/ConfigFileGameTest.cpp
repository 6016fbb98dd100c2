/*
 * Checks how the game settings are read from the [game] section of a text file, brought into
 * range, and written back by the setters. A setter either writes at once or leaves its change in
 * memory until the object is destroyed, so several tests close an inner scope before they look at
 * the file. File contents are compared byte for byte, which also fixes the layout of a rewritten
 * file.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "framework/runtime/ConfigFileGame.h"
#include "tests/support/TestSupport.h"

using testing_support::DebugLogContains;
using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

// The encryption switch is static and shared by the whole process, so it is turned off on both
// sides of a test, including one that turns it on.
class ConfigFileGameTest : public ::testing::Test {
protected:
    void SetUp() override { ConfigFile::TurnEncryption(false); }
    void TearDown() override { ConfigFile::TurnEncryption(false); }
};

} // namespace

TEST_F(ConfigFileGameTest, MissingFileGivesTheDefaultsAndWritesNothing)
{
    {
        // The scope ends before the file is looked for, so a write made during destruction would
        // be noticed too.
        ConfigFileGame settings("game.cfg");
        EXPECT_EQ(settings._musicVolume, 64);
        EXPECT_EQ(settings._soundsVolume, 64);
        EXPECT_TRUE(settings._highDetail);
        EXPECT_TRUE(settings._fullScreen);
        EXPECT_FALSE(settings._fps);
        EXPECT_TRUE(settings._checkCpu);
        EXPECT_EQ(settings._cpuThreshold, 400);
        EXPECT_EQ(settings._cpuSbThreshold, 800);
        EXPECT_EQ(settings._videoMemThreshold, 4096);
        EXPECT_EQ(settings._forceSixteen, 0);
        EXPECT_EQ(settings._testSlow, 0);
        EXPECT_TRUE(settings._allowLoadingThread);
        EXPECT_TRUE(settings._allowDoubleBuffered);
        EXPECT_EQ(settings._audioBufferSize, 1024);
        EXPECT_TRUE(settings._allowWebUpdater);
    }
    EXPECT_TRUE(DebugLogContains("FILE NOT FOUND! - game.cfg"));
    EXPECT_FALSE(Exists("game.cfg"));
}

// Volumes stay within 0 to 127 and the audio buffer within 256 to 4096, rounded down to a multiple
// of four: 1023 becomes 1020. Fractions are cut towards zero, so -7.9 gives -7. Text that is not a
// number counts as 0 before the limits apply, which makes a buffer size of abc 256.
TEST_F(ConfigFileGameTest, ValuesAreTruncatedAndClamped)
{
    struct Case {
        std::string line;
        std::function<int(const ConfigFileGame&)> member;
        int expected;
    };
    auto music = [](const ConfigFileGame& s) { return s._musicVolume; };
    auto sounds = [](const ConfigFileGame& s) { return s._soundsVolume; };
    auto buffer = [](const ConfigFileGame& s) { return s._audioBufferSize; };
    // A switch is on for any value other than zero, so 0.5 counts as on and is not truncated
    // first.
    auto detail = [](const ConfigFileGame& s) { return s._highDetail ? 1 : 0; };
    auto threshold = [](const ConfigFileGame& s) { return s._cpuThreshold; };
    const std::vector<Case> cases = {
        {"musicvol=200", music, 127},         {"musicvol=-5", music, 0},           {"musicvol=50.9", music, 50},
        {"musicvol=abc", music, 0},           {"musicvol=127", music, 127},        {"soundsvol=128", sounds, 127},
        {"soundsvol=-1", sounds, 0},          {"audiobuffersize=1000", buffer, 1000},
        {"audiobuffersize=1023", buffer, 1020}, {"audiobuffersize=100", buffer, 256},
        {"audiobuffersize=10000", buffer, 4096}, {"audiobuffersize=abc", buffer, 256},
        {"audiobuffersize=258", buffer, 256}, {"highdetail=0.5", detail, 1},       {"highdetail=0", detail, 0},
        {"cputhreshold=1e12", threshold, INT_MAX}, {"cputhreshold=-7.9", threshold, -7},
        {"musicvol=1e300", music, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string file = "# settings\r\n[game]\r\n" + c.line + "\r\n";
        WriteFile("game.cfg", file);
        {
            ConfigFileGame settings("game.cfg");
            EXPECT_EQ(c.member(settings), c.expected);
        }
        // Loading leaves the file as it was, even when the value in it was out of range.
        EXPECT_EQ(ReadFile("game.cfg"), file);
    }
}

TEST_F(ConfigFileGameTest, SettersWriteAtOnceWhenAskedTo)
{
    WriteFile("game.cfg", "# settings\r\n[game]\r\nmusicvol=10\r\nfps=1\r\n");
    ConfigFileGame settings("game.cfg");
    settings.SetMusicVolume(300, true);
    EXPECT_EQ(settings._musicVolume, 127);
    // Writing rebuilds the file: the comment line is gone, a blank line leads, and the keys come
    // out sorted, with fps kept although no setter touched it.
    EXPECT_EQ(ReadFile("game.cfg"), "\r\n[game]\r\nfps=1\r\nmusicvol=127\r\n");
    EXPECT_FALSE(settings.IsModified());

    struct Case {
        const char* name;
        std::function<void(ConfigFileGame&)> set;
        std::string expectedLines;
    };
    // Setting the detail level also stores checkcpu=0, which is why that case expects two lines.
    const std::vector<Case> cases = {
        {"sounds", [](ConfigFileGame& s) { s.SetSoundsVolume(-3, true); }, "soundsvol=0\r\n"},
        {"detail", [](ConfigFileGame& s) { s.SetHighDetail(false, true); }, "checkcpu=0\r\nhighdetail=0\r\n"},
        {"full screen", [](ConfigFileGame& s) { s.SetFullScreen(false, true); }, "fullscreen=0\r\n"},
        {"double buffer", [](ConfigFileGame& s) { s.SetAllowDoubleBuffered(false, true); },
         "allowdoublebuffered=0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from an empty file shows that only the keys that were set are written, not the
        // defaults.
        WriteFile("game.cfg", "");
        ConfigFileGame fresh("game.cfg");
        c.set(fresh);
        EXPECT_EQ(ReadFile("game.cfg"), "\r\n[game]\r\n" + c.expectedLines);
    }
}

TEST_F(ConfigFileGameTest, UnflushedSettersReachTheFileAtShutdown)
{
    WriteFile("game.cfg", "[game]\r\nhighdetail=1\r\ncheckcpu=1\r\n");
    {
        ConfigFileGame settings("game.cfg");
        settings.SetHighDetail(false, false);
        settings.SetFullScreen(true, false);
        EXPECT_FALSE(settings._highDetail);
        // The change to checkcpu reaches the file but not this object: the member stays true here,
        // and the object loaded afterwards reads false.
        EXPECT_TRUE(settings._checkCpu);
        EXPECT_EQ(ReadFile("game.cfg"), "[game]\r\nhighdetail=1\r\ncheckcpu=1\r\n");
    }
    EXPECT_EQ(ReadFile("game.cfg"), "\r\n[game]\r\ncheckcpu=0\r\nfullscreen=1\r\nhighdetail=0\r\n");
    ConfigFileGame again("game.cfg");
    EXPECT_FALSE(again._highDetail);
    EXPECT_FALSE(again._checkCpu);
}

// Even with encryption switched on, the settings are read and written as plain text, both by the
// immediate write of soundsvol and by the write of musicvol when the scope ends.
TEST_F(ConfigFileGameTest, NeverUsesAScrambledTwin)
{
    ConfigFile::TurnEncryption(true);
    WriteFile("game.cfg", "[game]\r\nmusicvol=20\r\n");
    {
        ConfigFileGame settings("game.cfg");
        EXPECT_EQ(settings._musicVolume, 20);
        settings.SetSoundsVolume(30, true);
        settings.SetMusicVolume(40, false);
    }
    EXPECT_FALSE(Exists("game.cfge"));
    EXPECT_EQ(ReadFile("game.cfg"), "\r\n[game]\r\nmusicvol=40\r\nsoundsvol=30\r\n");
}
