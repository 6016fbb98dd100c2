/*
 * Checks the shipped data set as a whole: the configuration files must parse with the sections
 * expected of them, and a file in the set must have something that uses it. NamedMedia reads the
 * configuration files through the engine's own store and collects the values and keys that look
 * like media names. The usage test adds to that set the names fixed in code and the configuration
 * files themselves, then looks up the shipped files in it. The text test goes through ReadConfig
 * instead, which reports the problems it met and the sections it found.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DataSetSupport.h"
#include "framework/runtime/ConfigFile.h"

using data_testing::ConfigText;
using data_testing::DataFiles;
using data_testing::LoadedImage;
using data_testing::ReadConfig;

namespace {

// Kept by hand, and both tests rely on it: a configuration file missing here is not checked as
// text, the media it names are not collected, and it is itself reported as shipped but unused.
const char* const kConfigFiles[] = {"cfg/orvan.cfg",      "cfg/skin.cfg",       "cfg/splash.cfg",
                                    "cfg/splashanim.cfg", "cfg/popup.cfg",      "cfg/menudialog.cfg",
                                    "cfg/menu.cfg",       "cfg/dplayas.cfg",    "cfg/dentername.cfg",
                                    "cfg/ddelname.cfg",   "cfg/doptions.cfg",   "cfg/dhighdetail.cfg",
                                    "cfg/drules.cfg",     "cfg/dhighscores.cfg", "cfg/story.cfg"};

// What the engine loads at start-up without a configuration file naming it.
const char* const kStockDialogImages[] = {"images/dback.gif",  "images/dok.gif",   "images/dcancel.jpg", "images/dradio.gif",
                                          "images/dcheck.gif", "images/dicon.gif", "images/dyes.gif",    "images/dno.gif"};
const char* const kDefaultFont = "fonts/arial.ttf";
// Named by the game program itself rather than by a configuration file: the window icon.
const char* const kProgramFiles[] = {"images/orvan.gif"};

bool EndsWith(const std::string& s, const std::string& tail)
{
    // The size test has to come first: for a value shorter than the tail the unsigned subtraction
    // would wrap round, and compare would throw for a start past the end.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Goes by the ending alone and minds the case: "images/dok.gif" counts, "images/DOK.GIF" does not.
bool IsMediaName(const std::string& value)
{
    for (const char* ext : {".gif", ".jpg", ".png", ".ttf", ".wav", ".ogg"}) {
        if (EndsWith(value, ext)) {
            return true;
        }
    }
    return false;
}

// Every value of every configuration file that names a media file, as the store reads them.
std::set<std::string> NamedMedia()
{
    data_testing::CopyDataSetHere();
    std::set<std::string> out;
    for (const char* name : kConfigFiles) {
        ConfigFile cfg(name);
        const std::vector<std::string> sections = cfg.GetSectionsThatStartWith("");
        // The set drops repeated section names, so a section listed twice is still read once.
        for (const std::string& section : std::set<std::string>(sections.begin(), sections.end())) {
            for (const std::string& key : cfg.GetKeysInSection(section)) {
                const std::string value = cfg.Value(section, key, "");
                if (IsMediaName(value)) {
                    out.insert(value);
                }
                // A splash key frame names its music, sounds and backgrounds in its keys.
                const std::string command = key.substr(0, key.find(','));
                // The part before the first comma is tested, so a key such as "music/a.ogg,100"
                // gives "music/a.ogg". Without a comma find returns npos and substr keeps the
                // whole key.
                if (IsMediaName(command)) {
                    out.insert(command);
                }
            }
        }
    }
    return out;
}

} // namespace

TEST(DataSet, ConfigurationFilesAreWellFormedText)
{
    for (const char* name : kConfigFiles) {
        const ConfigText cfg = ReadConfig(name);
        EXPECT_TRUE(cfg.problems.empty()) << name << ": " << (cfg.problems.empty() ? "" : cfg.problems.front()) << " ("
                                          << cfg.problems.size() << " problems)";
        EXPECT_FALSE(cfg.sections.empty()) << name;
    }
    const ConfigText orvan = ReadConfig("cfg/orvan.cfg");
    for (const char* section : {"game", "lose", "spacesitems", "popuppoints", "sounds", "music", "level1", "level2", "level3",
                                "level4", "level5", "bigtext", "overlays", "timer", "menubutton", "lives", "levellable",
                                "score", "levelsdialog", "replay", "endround", "highscores", "instruct", "hints", "text"}) {
        EXPECT_TRUE(orvan.sections.count(section)) << "cfg/orvan.cfg lacks [" << section << "]";
    }
    const ConfigText splash = ReadConfig("cfg/splash.cfg");
    for (const char* section : {"background", "arrowcursor", "handcursor", "waitcursor"}) {
        EXPECT_TRUE(splash.sections.count(section)) << "cfg/splash.cfg lacks [" << section << "]";
    }
}

// Works in one direction: it starts from the shipped files and asks whether they are named. A name
// without a file behind it does not fail the lookup, which is why the program's own images are
// also loaded.
TEST(DataSet, EveryShippedFileIsUsed)
{
    std::set<std::string> used = NamedMedia();
    for (const char* stock : kStockDialogImages) {
        used.insert(stock);
    }
    used.insert(kDefaultFont);
    for (const char* name : kProgramFiles) {
        used.insert(name);
        EXPECT_TRUE(LoadedImage(name)) << name << " does not load";
    }
    for (const char* name : kConfigFiles) {
        used.insert(name);
    }
    const std::vector<std::string> files = DataFiles();
    for (const std::string& file : files) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. No configuration file names the licence texts; the two that must ship are asked
        // for below.
        if (file.rfind("fonts/LICENSE-", 0) == 0) {
            continue;
        }
        EXPECT_TRUE(used.count(file)) << file << " is shipped but nothing names it";
    }
    const std::set<std::string> shipped(files.begin(), files.end());
    for (const char* licence : {"fonts/LICENSE-LiberationSans.txt", "fonts/LICENSE-Play.txt"}) {
        EXPECT_TRUE(shipped.count(licence)) << licence;
    }
}
