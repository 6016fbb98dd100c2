/*
 * Proves that the files named by the game's configuration really load, using the engine's own
 * image, font, music and sound classes. The fixture supplies the parsed table through Config();
 * the tests take pointers or names from it, load or play them, and then read the debug log for
 * complaints that the return values did not show. Two further tests compare the table read through
 * the scrambled twin with the plain one, and check the label style in the skin's settings, which
 * needs no fixture.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <SDL_ttf.h>

#include "DataSetSupport.h"
#include "framework/runtime/ConfigFile.h"
#include "framework/media/Canvas.h"
#include "framework/media/Channel.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "framework/media/Music.h"
#include "framework/media/Sound.h"
#include "game/board/LevelInfo.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/RoundInfo.h"
#include "tests/support/TestSupport.h"

using data_testing::ShippedConfig;

namespace {

using GameConfiguration = ShippedConfig;

// What the engine loads at start-up without a configuration file naming it.
const char* const kStockDialogImages[] = {"images/dback.gif",  "images/dok.gif",   "images/dcancel.jpg", "images/dradio.gif",
                                          "images/dcheck.gif", "images/dicon.gif", "images/dyes.gif",    "images/dno.gif"};
const char* const kDefaultFont = "fonts/arial.ttf";

// Lines the engine frames as errors, or that warn.
std::vector<std::string> Complaints()
{
    return testing_support::DebugLogLinesWith({"ERROR", "WARNING", "not played"});
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines) {
        out += line + "\n";
    }
    return out;
}

// A strip the reader cut into 40 x 40 frames, one row of them, loaded from its file.
void ExpectStrip(Image* image, int frames, bool ownAlpha, const std::string& what)
{
    // Adds the strip's name to each failure below. The fatal checks leave only this function, so
    // the caller goes on to the next strip.
    SCOPED_TRACE(what);
    ASSERT_NE(image, nullptr);
    ImageResource* grid = image->GetResource();
    ASSERT_NE(grid, nullptr);
    SDL_Surface* surface = grid->GetSurface();
    ASSERT_NE(surface, nullptr) << "the file did not load";
    EXPECT_EQ(grid->GetColumns(), frames);
    EXPECT_EQ(grid->GetRows(), 1);
    // The surface is the whole strip while the image reports one frame: 4 frames make a surface of
    // 160 x 40, 20 frames one of 800 x 40, and GetW stays 40 in both.
    EXPECT_EQ(surface->w, 40 * frames);
    EXPECT_EQ(surface->h, 40);
    EXPECT_EQ(image->GetW(), 40);
    EXPECT_EQ(image->GetH(), 40);
    // An alpha mask of zero means that the pixels carry no alpha of their own.
    EXPECT_EQ(surface->format->Amask != 0, ownAlpha);
}

void ExpectFont(Font* font, const std::string& what)
{
    ASSERT_NE(font, nullptr) << what;
    EXPECT_TRUE(font->IsOpen()) << what;
    EXPECT_GT(font->GetH(), 10) << what;
}

} // namespace

TEST_F(GameConfiguration, LoadsEveryImageAndFontOfTheBoardWithoutComplaint)
{
    OrvanConfigFile& c = Config();
    ExpectStrip(c._normalSpaceImage, 4, false, "normalspaceimg");
    ExpectStrip(c._silverSpaceImage, 4, false, "silverspaceimg");
    ExpectStrip(c._goldSpaceImage, 4, false, "goldspaceimg");
    ExpectStrip(c._silverSpaceImage2, 4, false, "silverspaceimg2");
    ExpectStrip(c._goldSpaceImage2, 4, false, "goldspaceimg2");
    ExpectStrip(c._markerImage, 4, false, "marker");
    ExpectStrip(c._curseMatchImage1, 20, false, "item10m1");
    ExpectStrip(c._curseMatchImage2, 20, false, "item10m2");
    ExpectStrip(c._curseMatchImage3, 20, false, "item10m3");
    Image* const* perKind[] = {c._itemImages,    c._itemMatchImages, c._buriedImages1, c._buriedImages2,
                               c._buriedImages3, c._buriedImages4,   c._buriedImages5};
    // Runs in step with perKind, so a row added to one needs its partner in the other. The names
    // serve only to label failures: set 1 with kind 3 gives "item3m", set 2 gives "buried1-3".
    const char* const names[] = {"item%d", "item%dm", "buried1-%d", "buried2-%d", "buried3-%d", "buried4-%d", "buried5-%d"};
    for (size_t set = 0; set < std::size(perKind); ++set) {
        // Kinds count from 1, so slot 0 has to stay empty.
        EXPECT_EQ(perKind[set][0], nullptr);
        for (int kind = 1; kind < OrvanConfigFile::GemImageSlots; ++kind) {
            char key[32];
            std::snprintf(key, sizeof key, names[set], kind);
            ExpectStrip(perKind[set][kind], 4, true, key);
        }
    }
    ExpectFont(c._loseFont, "lose font");
    ExpectFont(c._popupFont, "popuppoints font");
    const std::vector<std::string> complaints = Complaints();
    EXPECT_TRUE(complaints.empty()) << Joined(complaints);
}

TEST_F(GameConfiguration, EveryPictureMusicAndStockFileTheGameNamesLoads)
{
    OrvanConfigFile& c = Config();
    std::vector<std::string> pictures = {c._loseImageName};
    // If the key were missing, "0" would go into the list as a file name and be put through the
    // load check below.
    std::vector<std::string> music = {c.Value("music", "AU_ENDROUND_MUSIC", "0")};
    for (const LevelInfo* level : c._levels) {
        pictures.push_back(level->_imageName);
        music.push_back(level->_music);
        for (const RoundInfo* round : level->_rounds) {
            pictures.push_back(round->_imageName);
        }
    }
    pictures.insert(pictures.end(), std::begin(kStockDialogImages), std::end(kStockDialogImages));
    for (const std::string& name : pictures) {
        // The pointer owns the canvas, so one picture is released before the next is loaded.
        std::unique_ptr<Canvas> picture(Canvas::LoadImg(name));
        EXPECT_TRUE(picture && picture->GetSurface()) << name;
    }
    for (const std::string& name : music) {
        std::unique_ptr<Music> tune(Music::LoadMusic(name));
        EXPECT_TRUE(tune && tune->IsValid()) << name;
    }
    Font font(kDefaultFont, 16);
    EXPECT_TRUE(font.IsOpen());
    const std::vector<std::string> complaints = Complaints();
    EXPECT_TRUE(complaints.empty()) << Joined(complaints);
}

TEST_F(GameConfiguration, EveryDeclaredSoundPlaysByItsName)
{
    const std::vector<std::string> keys = Config().GetKeysInSection("sounds");
    // Without a lower limit an empty section would let the loop below pass without testing a
    // single sound.
    ASSERT_GT(keys.size(), 40u);
    for (const std::string& key : keys) {
        // The prefix is six characters long: "DELAY_AU_FALL" is played as "AU_FALL". The value is
        // still looked up further down by the full key.
        const std::string name = key.rfind("DELAY_", 0) == 0 ? key.substr(6) : key;
        Sound::Init(name);
        EXPECT_NE(Sound::Play(name, 0), -1) << name;
        // Clears the channels before the next sound; with more than forty in a row, Play could
        // otherwise find none free and answer -1.
        Channel::StopAll();
        // short sounds: three seconds at most
        std::unique_ptr<Sound> sound(Sound::LoadSound(Config().Value("sounds", key, ""), false));
        ASSERT_TRUE(sound->IsValid()) << name;
        // The length is in bytes: 22050 frames a second, 4 bytes a frame and 3 seconds make
        // 264600.
        EXPECT_LT(sound->GetChunk()->alen, 22050u * 4 * 3) << name;
    }
    const std::vector<std::string> complaints = Complaints();
    EXPECT_TRUE(complaints.empty()) << Joined(complaints);
}

TEST_F(GameConfiguration, DeclaresTheSoundsOfTheBoardAndTheGame)
{
    std::set<std::string> names;
    for (const std::string& key : Config().GetKeysInSection("sounds")) {
        names.insert(key.rfind("DELAY_", 0) == 0 ? key.substr(6) : key);
    }
    std::vector<std::string> wanted = {"AU_MATCH",         "AU_MATCH2",          "AU_MISMATCH",     "AU_GEMCLICK",
                                       "AU_GEMLAND",       "AU_FALL",            "AU_EXTRALIFE",    "AU_TIMESUP",
                                       "AU_CURSE_GOOD",    "AU_CURSE_BAD",       "AU_BURIEDMATCHED", "AU_BURIEDUNMATCHED",
                                       "AU_BURIEDAPPEAR",  "AU_READY",           "AU_GO",           "AU_HINT",
                                       "AU_POPUPHINT",     "AU_BONUS",           "AU_ADDBONUS",     "AU_BOARD_OUT",
                                       "AU_GROWL",         "AU_TOCK",            "AU_STATUE_WIN3_CRACKLE",
                                       "AU_STATUE_WIN3_FLARE"};
    // Adds seven names per round, 35 in all, to the 24 above; n = 2 gives "AU_WIN2" and
    // "AU_STATUE_WIN5_2" among others.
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
        // The key is asked for without its prefix: a sound declared as "DELAY_AU_MATCH" satisfies
        // the loop above but is not found under this key.
        EXPECT_NO_THROW(Config().Value("sounds", key, "", false)) << key << " should load at once";
    }
    EXPECT_EQ(static_cast<std::string>(Config().Value("music", "AU_ENDROUND_MUSIC", "0")), "music/endround.ogg");
}

TEST_F(GameConfiguration, TheScrambledTwinHoldsTheSameTable)
{
    // The game reads its configuration through the scrambled twin it makes on first start.
    ConfigFile::TurnEncryption(true);
    // The switch belongs to the class and not to one store, so it is on only while the twin is
    // built and goes off before anything else is read.
    OrvanConfigFile twin("cfg/orvan.cfg", false);
    ConfigFile::TurnEncryption(false);
    EXPECT_TRUE(testing_support::Exists("cfg/orvan.cfge"));
    // The plain table is walked by hand beside the twin's, so the counts must agree first, here
    // and for the rounds; otherwise the second iterator could run past its end.
    ASSERT_EQ(twin._levels.size(), Config()._levels.size());
    auto plainLevel = Config()._levels.begin();
    for (const LevelInfo* level : twin._levels) {
        ASSERT_EQ(level->_rounds.size(), (*plainLevel)->_rounds.size());
        auto plainRound = (*plainLevel)->_rounds.begin();
        for (const RoundInfo* round : level->_rounds) {
            SCOPED_TRACE(Where(*round));
            EXPECT_EQ(round->_rows, (*plainRound)->_rows);
            EXPECT_EQ(round->_hiRows, (*plainRound)->_hiRows);
            EXPECT_EQ(round->_imageName, (*plainRound)->_imageName);
            EXPECT_EQ(round->_time, (*plainRound)->_time);
            ++plainRound;
        }
        ++plainLevel;
    }
    EXPECT_EQ(twin._lives, Config()._lives);
    EXPECT_EQ(twin.GetKeysInSection("sounds"), Config().GetKeysInSection("sounds"));
}

TEST(SkinConfiguration, GivesTheLabelHouseStyle)
{
    data_testing::CopyDataSetHere();
    ConfigFile skin("cfg/skin.cfg");
    for (const char* key : {"justify", "font", "fontsize", "fontstyle", "col", "shadowdepth", "shadowcol"}) {
        EXPECT_NO_THROW(skin.Value("controllabel", key, "", false)) << key;
    }
    // The fallback has an alpha of 0, so the 255 expected next cannot come from it: a colour that
    // is absent fails the check.
    const Color col = skin.ValueAsColor("controllabel", "col", Color(1, 2, 3, 0));
    EXPECT_EQ(col.a, 255);
    const Color shadow = skin.ValueAsColor("controllabel", "shadowcol", Color(1, 2, 3, 0));
    EXPECT_EQ(shadow.a, 255);
    EXPECT_EQ(skin.NumErrors(), 0);
    ASSERT_EQ(TTF_Init(), 0);
    {
        // The inner block closes the font before TTF_Quit, since a font must not outlive the
        // library that opened it.
        std::unique_ptr<Font> font(skin.NewFont("controllabel", "font", "fontsize", "fontstyle"));
        ExpectFont(font.get(), "controllabel font");
    }
    TTF_Quit();
}
