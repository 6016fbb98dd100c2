#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "BoardTestSupport.h"
#include "framework/runtime/ConfigFile.h"
#include "framework/stage/Audio.h"
#include "framework/stage/Canvas.h"
#include "framework/stage/Font.h"
#include "framework/stage/Image.h"
#include "framework/stage/Sound.h"
#include "tests/support/TestSupport.h"

using board_testing::LogCount;
using testing_support::DebugLogContains;
using testing_support::WriteFile;

namespace {

// Configuration files have CR LF line ends.
void WriteLines(const std::string& path, const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    WriteFile(path, text);
}

void WriteConfig(const std::string& path, std::initializer_list<std::string> lines) { WriteLines(path, lines); }

class OrvanConfig : public ::testing::Test {
protected:
    void SetUp() override { ConfigFile::TurnEncryption(false); }
    void TearDown() override { ConfigFile::TurnEncryption(true); }
};

} // namespace

TEST_F(OrvanConfig, DefaultsWithoutTheFileOrItsSections)
{
    WriteConfig("other.cfg", {"[elsewhere]", "lives=9"});
    ASSERT_TRUE(Audio::Open(1024, 22050, AUDIO_S16LSB, 2));
    for (const char* file : {"other.cfg", "missing.cfg"}) {
        SCOPED_TRACE(file);
        OrvanConfigFile config(file, false);
        EXPECT_EQ(config._lives, 3);
        EXPECT_EQ(config._silverPoints, 25);
        EXPECT_EQ(config._goldPoints, 50);
        EXPECT_EQ(config._maxMultiple, 10);
        EXPECT_EQ(config._bonusLifeScore, 50000);
        EXPECT_EQ(config._bonusLifeScore2, 100000);
        EXPECT_EQ(config._curseBonusDeduction, 25);
        EXPECT_EQ(config._curseBonus, 90);
        EXPECT_EQ(config._startPoints, 1);
        EXPECT_EQ(config._incPoints, 1);
        EXPECT_EQ(config._dialogFadeTime, 200);
        EXPECT_FALSE(config._winOnFirstMove);
        EXPECT_FALSE(config._masterBonusFlag);
        EXPECT_EQ(config._curseCycle, 0);
        EXPECT_EQ(config._silverCycle, 0);
        EXPECT_EQ(config._bonusTimeValuesX, 15);
        EXPECT_EQ(config._bonusTimeValuesY, 30);
        EXPECT_EQ(config._itemBonusPointsX, 100);
        EXPECT_EQ(config._itemBonusPointsY, 500);
        EXPECT_EQ(config._winBonusPointsX, 100);
        EXPECT_EQ(config._winBonusPointsY, 5000);
        EXPECT_EQ(config._itemBonusIncrement, 10);
        EXPECT_EQ(config._winBonusIncrement, 10);
        EXPECT_EQ(config._bonusLifeChance, 100);
        EXPECT_EQ(config._bonusGoldChance, 50);
        EXPECT_EQ(config._bonusTimeChance, 25);
        EXPECT_EQ(config._bonusPointsChance, 15);
        EXPECT_EQ(config._boardPos, Point(0, 0));
        EXPECT_EQ(config._spaceDim.w, 0);
        EXPECT_EQ(config._loseImageName, "0");
        EXPECT_EQ(config._loseText, "0");
        EXPECT_TRUE(config._loseColor == Color(0, 0, 0, 255));
        EXPECT_EQ(config._loseFont, nullptr);
        EXPECT_EQ(config._popupFont, nullptr);
        EXPECT_EQ(config._normalSpaceImage, nullptr);
        EXPECT_EQ(config._itemImages[10], nullptr);
        EXPECT_TRUE(config._levels.empty());
    }
    EXPECT_TRUE(DebugLogContains("FILE NOT FOUND! - missing.cfg"));
    // The object closes the audio device it leaves behind, with or without media of its own.
    EXPECT_FALSE(Audio::IsOpen());
}

TEST_F(OrvanConfig, ConvertsNumbersPointsAndColours)
{
    struct Case {
        std::vector<std::string> lines;
        int lives;
        bool winOnFirstMove;
        int bonusTimeX, bonusTimeY;
    };
    const Case cases[] = {
        {{"lives=2.9", "winonfirstmove=0.5", "bonustimevalues=20,40"}, 2, true, 20, 40},
        {{"lives=-1.5", "winonfirstmove=0", "bonustimevalues=25"}, -1, false, 15, 30},
        {{"lives=many", "winonfirstmove=x", "bonustimevalues=1,2,3"}, 0, false, 15, 30},
    };
    for (const Case& test : cases) {
        std::vector<std::string> lines = {"[game]"};
        lines.insert(lines.end(), test.lines.begin(), test.lines.end());
        WriteLines("orvan.cfg", lines);
        SCOPED_TRACE(test.lines.front());
        OrvanConfigFile config("orvan.cfg", false);
        EXPECT_EQ(config._lives, test.lives);
        EXPECT_EQ(config._winOnFirstMove, test.winOnFirstMove);
        EXPECT_EQ(config._bonusTimeValuesX, test.bonusTimeX);
        EXPECT_EQ(config._bonusTimeValuesY, test.bonusTimeY);
    }

    WriteConfig("orvan.cfg", {"[game]", "boardpos=260,40", "spacedim=40,42", "winbonuspoints=7,8", "[lose]",
                              "img=images/over.jpg", "col=255,228,140", "justify=2", "text=Final score:",
                              "[popuppoints]", "col=300,0,0", "time=700"});
    OrvanConfigFile config("orvan.cfg", false);
    EXPECT_EQ(config._boardPos, Point(260, 40));
    EXPECT_EQ(config._spaceDim.w, 40);
    EXPECT_EQ(config._spaceDim.h, 42);
    EXPECT_EQ(config._winBonusPointsX, 7);
    EXPECT_EQ(config._winBonusPointsY, 8);
    EXPECT_EQ(config._loseImageName, "images/over.jpg");
    EXPECT_TRUE(config._loseColor == Color(255, 228, 140, 255));
    EXPECT_EQ(config._loseJustify, 2);
    EXPECT_EQ(config._loseText, "Final score:");
    EXPECT_TRUE(config._popupColor == Color(44, 0, 0, 0));
    EXPECT_EQ(config._popupTime, 700);
}

TEST_F(OrvanConfig, FindsLevelsAndRoundsByNumber)
{
    WriteConfig("orvan.cfg",
                {"[level1]", "img=images/level1.jpg", "name=Dawn Shore", "firstitemnum=2", "againpos=70,236",
                 "r1img=images/board1-1.jpg", "r1row0=111", "r1row1=121", "r1row2=111", "r1row3=101", "r1row4=111",
                 "r1row6=999", "r1goal=2", "r1time=180", "r1offset=366,172", "r1cursefreq=30", "r1curserow=6",
                 "r2img=images/board1-2.jpg", "hir2row0=1111", "r3img=0", "r3row0=11", "r11img=images/x.jpg",
                 "[level3]", "img=images/level3.jpg", "r2img=images/board3-2.jpg", "r2row0=1111", "hi4r2items=4",
                 "[level4]", "img=", "r1img=images/board4-1.jpg", "[level5]", "img=images/level5.jpg", "[level6]",
                 "img=images/level6.jpg", "r1img=images/board6-1.jpg", "r1row0=111"});
    OrvanConfigFile config("orvan.cfg", false);
    ASSERT_EQ(config._levels.size(), 3u);
    auto level = config._levels.begin();
    LevelInfo* one = *level++;
    LevelInfo* three = *level++;
    LevelInfo* five = *level;
    EXPECT_EQ(one->_number, 1);
    EXPECT_EQ(three->_number, 3);
    EXPECT_EQ(five->_number, 5);
    EXPECT_TRUE(five->_rounds.empty());
    EXPECT_EQ(one->_name, "Dawn Shore");
    EXPECT_EQ(one->_firstItemNum, 2);
    EXPECT_EQ(one->_againPos, Point(70, 236));
    EXPECT_EQ(one->_music, "0");
    EXPECT_EQ(three->_name, "0");
    EXPECT_EQ(three->_firstItemNum, 0);

    ASSERT_EQ(one->_rounds.size(), 3u);
    auto round = one->_rounds.begin();
    RoundInfo* first = *round++;
    RoundInfo* second = *round++;
    RoundInfo* third = *round;
    EXPECT_EQ(first->_rows, (std::vector<std::string>{"111", "121", "111", "101", "111"}));
    EXPECT_TRUE(first->_hiRows.empty());
    EXPECT_EQ(first->_goal, 2);
    EXPECT_EQ(first->_time, 180);
    EXPECT_EQ(first->_offset, Point(366, 172));
    EXPECT_EQ(first->_curseFreq, 30);
    EXPECT_EQ(first->_curseRow, 6);
    EXPECT_EQ(first->_items, 5);
    EXPECT_EQ(first->_statueImageName, "0");
    EXPECT_EQ(first->_levelNumber, 1);
    EXPECT_TRUE(second->_rows.empty());
    EXPECT_EQ(second->_hiRows, std::vector<std::string>{"1111"});
    EXPECT_EQ(second->_time, 0);
    EXPECT_EQ(third->_imageName, "0");
    EXPECT_EQ(third->_roundNumber, 3);
    ASSERT_EQ(three->_rounds.size(), 1u);
    EXPECT_EQ(three->_rounds.front()->_roundNumber, 2);
    EXPECT_EQ(three->_rounds.front()->_items4, 4);

    EXPECT_EQ(LogCount("WARNING: orvan.cfg has no level 2, but a level 3"), 1);
    EXPECT_EQ(LogCount("WARNING: orvan.cfg has no level 4, but a level 5"), 1);
    EXPECT_EQ(LogCount("WARNING: level 3 of orvan.cfg has no round 1, but a round 2"), 1);
    EXPECT_EQ(LogCount("WARNING: level 5 of orvan.cfg has no rounds"), 1);

    // The model finds the records by their numbers, whatever their places in the lists.
    OrvanGameLogic logic(nullptr, &config);
    logic._cycle = 1;
    EXPECT_EQ(logic.SelectRound(3, 2), three->_rounds.front());
    EXPECT_EQ(logic.SelectRound(3, 1), nullptr);
    ASSERT_TRUE(logic.LoadBoard(logic.SelectRound(1, 1)));
    EXPECT_EQ(logic._cellStates[1][3], CellState::NoCell);
    logic.FillBoard();
    EXPECT_TRUE(logic.FindPossibleMoves(true));
    EXPECT_FALSE(logic.LoadBoard(second));
}

TEST_F(OrvanConfig, LoadsAndFreesItsImagesFontsAndSounds)
{
    ASSERT_TRUE(Audio::Open(1024, 22050, AUDIO_S16LSB, 2));
    ASSERT_EQ(TTF_Init(), 0);
    std::filesystem::create_directory("images");
    auto writeStrip = [](const std::string& path, int frames) {
        SDL_Surface* strip = SDL_CreateRGBSurface(SDL_SWSURFACE, 40 * frames, 40, 24, 0xFF0000, 0xFF00, 0xFF, 0);
        ASSERT_NE(strip, nullptr);
        SDL_FillRect(strip, nullptr, SDL_MapRGB(strip->format, 90, 120, 200));
        ASSERT_EQ(SDL_SaveBMP(strip, path.c_str()), 0);
        SDL_FreeSurface(strip);
    };
    writeStrip("images/strip4.bmp", 4);
    writeStrip("images/strip20.bmp", 20);
    testing_support::WriteWav("match.wav", 50, 22050);
    SDL_Surface* model = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 16, 0xF800, 0x07E0, 0x001F, 0);
    Canvas::SetDefaultPixelFormat(model->format);
    SDL_FreeSurface(model);

    const std::string font = std::string(ORVANDEL_DATA_DIR) + "/fonts/arial.ttf";
    std::vector<std::string> lines = {"[spacesitems]", "normalspaceimg=images/strip4.bmp", "marker=",
                                      "item10m1=images/strip20.bmp", "buried3-4=images/strip4.bmp",
                                      "item11=images/strip4.bmp", "goldspaceimg=images/none.bmp"};
    for (int n = 1; n <= 10; ++n)
        lines.push_back("item" + std::to_string(n) + "=images/strip4.bmp");
    lines.insert(lines.end(), {"[lose]", "font=" + font, "fontsize=26.7", "[popuppoints]", "font=" + font,
                               "[sounds]", "AU_MATCH=match.wav"});
    WriteLines("orvan.cfg", lines);
    {
        OrvanConfigFile config("orvan.cfg", false);
        EXPECT_EQ(Sound::RegisteredMapCount(), 1);
        ASSERT_NE(config._normalSpaceImage, nullptr);
        EXPECT_EQ(config._normalSpaceImage->GetW(), 40);
        EXPECT_EQ(config._normalSpaceImage->GetCanvas()->GetSurface()->format->BitsPerPixel, 16);
        EXPECT_EQ(config._markerImage, nullptr);
        EXPECT_EQ(config._silverSpaceImage, nullptr);
        // A named file that does not load still gives an image, which reports the failure.
        EXPECT_NE(config._goldSpaceImage, nullptr);
        EXPECT_EQ(config._itemImages[0], nullptr);
        for (int n = 1; n <= 10; ++n) {
            ASSERT_NE(config._itemImages[n], nullptr) << n;
            EXPECT_EQ(config._itemImages[n]->GetW(), 40);
        }
        // Gems keep the format of their files.
        EXPECT_NE(config._itemImages[10]->GetCanvas()->GetSurface()->format->BitsPerPixel, 16);
        EXPECT_EQ(config._itemMatchImages[1], nullptr);
        ASSERT_NE(config._curseMatchImage1, nullptr);
        EXPECT_EQ(config._curseMatchImage1->GetW(), 40);
        ASSERT_NE(config._buriedImages3[4], nullptr);
        EXPECT_EQ(config._buriedImages3[3], nullptr);
        ASSERT_NE(config._loseFont, nullptr);
        EXPECT_NE(config._loseFont->GetRawFont(), nullptr);
        Font expected(font, 26);
        EXPECT_EQ(config._loseFont->GetH(), expected.GetH());
        ASSERT_NE(config._popupFont, nullptr);
        EXPECT_NE(config._popupFont->GetRawFont(), nullptr);
    }
    EXPECT_EQ(Sound::RegisteredMapCount(), 0);
    EXPECT_FALSE(Audio::IsOpen());
    TTF_Quit();
    Canvas::SetDefaultPixelFormat(nullptr);
}
