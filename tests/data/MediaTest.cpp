#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "DataSetSupport.h"

using data_testing::ConfigText;
using data_testing::DataFiles;
using data_testing::DataPath;
using data_testing::LoadedImage;
using data_testing::ReadConfig;

namespace {

const char* const kConfigFiles[] = {"cfg/orvan.cfg", "cfg/skin.cfg"};

// What the engine loads at start-up without a configuration file naming it.
const char* const kStockDialogImages[] = {"images/dback.gif",  "images/dok.gif",   "images/dcancel.jpg", "images/dradio.gif",
                                          "images/dcheck.gif", "images/dicon.gif", "images/dyes.gif",    "images/dno.gif"};
const char* const kDefaultFont = "fonts/arial.ttf";

bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsMediaName(const std::string& value)
{
    for (const char* ext : {".gif", ".jpg", ".png", ".ttf", ".wav", ".ogg"}) {
        if (EndsWith(value, ext)) {
            return true;
        }
    }
    return false;
}

// Every value of every configuration file that names a media file.
std::set<std::string> NamedMedia()
{
    std::set<std::string> out;
    for (const char* name : kConfigFiles) {
        const ConfigText cfg = ReadConfig(name);
        for (const auto& [section, entries] : cfg.sections) {
            for (const auto& [key, value] : entries) {
                if (IsMediaName(value)) {
                    out.insert(value);
                }
            }
        }
    }
    return out;
}

class MediaLibraries : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    void TearDown() override
    {
        Mix_CloseAudio();
        TTF_Quit();
        SDL_Quit();
    }
};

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
                                "level4", "level5"}) {
        EXPECT_TRUE(orvan.sections.count(section)) << "cfg/orvan.cfg lacks [" << section << "]";
    }
    const ConfigText skin = ReadConfig("cfg/skin.cfg");
    for (const char* key : {"justify", "font", "fontsize", "fontstyle", "col", "shadowdepth", "shadowcol"}) {
        EXPECT_TRUE(skin.Has("controllabel", key)) << "cfg/skin.cfg controllabel/" << key;
    }
}

TEST_F(MediaLibraries, EveryNamedFileExistsAndLoads)
{
    std::set<std::string> media = NamedMedia();
    for (const char* stock : kStockDialogImages) {
        media.insert(stock);
    }
    media.insert(kDefaultFont);
    ASSERT_GT(media.size(), 100u);
    for (const std::string& name : media) {
        const std::string path = DataPath(name);
        if (EndsWith(name, ".ttf")) {
            TTF_Font* font = TTF_OpenFont(path.c_str(), 24);
            EXPECT_NE(font, nullptr) << name << ": " << TTF_GetError();
            if (font) {
                int w = 0, h = 0;
                EXPECT_EQ(TTF_SizeText(font, "Score 1,234", &w, &h), 0) << name;
                EXPECT_GT(w, 40) << name;
                TTF_CloseFont(font);
            }
        } else if (EndsWith(name, ".wav")) {
            Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
            EXPECT_NE(chunk, nullptr) << name << ": " << Mix_GetError();
            if (chunk) {
                // short sounds: a few seconds at most
                EXPECT_GT(chunk->alen, 0u) << name;
                EXPECT_LT(chunk->alen, 22050u * 4 * 3) << name;
                Mix_FreeChunk(chunk);
            }
        } else if (EndsWith(name, ".ogg")) {
            Mix_Music* music = Mix_LoadMUS(path.c_str());
            EXPECT_NE(music, nullptr) << name << ": " << Mix_GetError();
            if (music) {
                Mix_FreeMusic(music);
            }
        } else {
            LoadedImage image(name);
            EXPECT_TRUE(image) << name << ": " << IMG_GetError();
        }
    }
}

TEST(DataSet, EveryShippedFileIsUsed)
{
    std::set<std::string> used = NamedMedia();
    for (const char* stock : kStockDialogImages) {
        used.insert(stock);
    }
    used.insert(kDefaultFont);
    for (const char* name : kConfigFiles) {
        used.insert(name);
    }
    const std::vector<std::string> files = DataFiles();
    for (const std::string& file : files) {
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

TEST_F(MediaLibraries, EveryDeclaredSoundOfTheBoardAndTheGameExists)
{
    const ConfigText orvan = ReadConfig("cfg/orvan.cfg");
    std::set<std::string> names;
    for (const auto& [key, value] : orvan.sections.at("sounds")) {
        names.insert(key.rfind("DELAY_", 0) == 0 ? key.substr(6) : key);
    }
    std::vector<std::string> wanted = {"AU_MATCH",    "AU_MATCH2",     "AU_MISMATCH",       "AU_GEMCLICK",     "AU_GEMLAND",
                                       "AU_FALL",     "AU_EXTRALIFE",  "AU_TIMESUP",        "AU_CURSE_GOOD",   "AU_CURSE_BAD",
                                       "AU_BURIEDMATCHED", "AU_BURIEDUNMATCHED", "AU_BURIEDAPPEAR", "AU_READY", "AU_GO",
                                       "AU_HINT",     "AU_POPUPHINT",  "AU_BONUS",          "AU_ADDBONUS",     "AU_BOARD_OUT",
                                       "AU_GROWL",    "AU_TOCK",       "AU_STATUE_WIN3_CRACKLE", "AU_STATUE_WIN3_FLARE"};
    for (int n = 1; n <= 5; ++n) {
        for (const char* pattern : {"AU_WIN%d", "AU_STATUE_AMB%d", "AU_STATUE_FLASH%d", "AU_STATUE_FLICKER%d",
                                    "AU_STATUE_PUNCTUATE%d", "AU_STATUE_WIN%d", "AU_STATUE_WIN5_%d"}) {
            char buf[64];
            std::snprintf(buf, sizeof buf, pattern, n);
            wanted.push_back(buf);
        }
    }
    for (const std::string& name : wanted) {
        EXPECT_TRUE(names.count(name)) << name << " is not declared";
    }
    // Sounds heard at every move are read at start-up, not on first use.
    for (const char* key : {"AU_MATCH", "AU_MATCH2", "AU_MISMATCH", "AU_GEMCLICK", "AU_GEMLAND"}) {
        EXPECT_TRUE(orvan.Has("sounds", key)) << key << " should load at once";
    }
    EXPECT_EQ(orvan.Get("music", "AU_ENDROUND_MUSIC"), "music/endround.ogg");
}
