/*
 * Checks that OrvanConfigFile turns configuration text into the right member values, and that it
 * frees what it has loaded. The tests write a small file with encryption off, build a config from
 * it and compare members and log lines. Tables in the middle pair a section and key with the
 * member to be filled; the screen tests use them both to write the file and to check the result,
 * so row order matters where values are numbered. The round screen's pictures come with the
 * constructor, while dialog pictures need LoadPictures or LoadAllPictures first. Where fonts are
 * loaded, SDL_ttf has to outlive the config.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "BoardTestSupport.h"
#include "framework/runtime/ConfigFile.h"
#include "framework/runtime/DebugLifetime.h"
#include "framework/media/Audio.h"
#include "framework/media/Canvas.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/Sound.h"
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

// Lets a test spell the file out as a braced list; the list becomes a vector and gets the same
// line ends.
void WriteConfig(const std::string& path, std::initializer_list<std::string> lines) { WriteLines(path, lines); }

// Fixture that lets the tests write their files as plain text. The encryption switch is static and
// outlives a test, so TearDown turns it back on for whatever runs next in the process. A test that
// writes plain text outside this fixture would have it read with encryption on.
class OrvanConfig : public ::testing::Test {
protected:
    void SetUp() override { ConfigFile::TurnEncryption(false); }
    void TearDown() override { ConfigFile::TurnEncryption(true); }
};

} // namespace

TEST_F(OrvanConfig, DefaultsWithoutTheFileOrItsSections)
{
    // The key lives is present here but in another section, so the default of 3 shows that the
    // section name takes part in the lookup.
    WriteConfig("other.cfg", {"[elsewhere]", "lives=9"});
    // Opened once, before both passes: the first config closes the device when it is destroyed, so
    // the second one is built and destroyed without an open device.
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
        // A text without a key reads as the string "0" and not as an empty one, for file names and
        // shown texts alike.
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
    // Numbers are cut towards zero, so 2.9 gives 2 and -1.5 gives -1, and a word gives 0 rather
    // than the default of 3. The flag is judged before any such cut, which is why 0.5 is true. A
    // pair needs exactly two numbers: 25 alone and 1,2,3 both leave the defaults 15 and 30.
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
    // A component keeps its low 8 bits, so 300 becomes 300 - 256 = 44. The popup colour is
    // expected with alpha 0, where the lose colour above has 255.
    EXPECT_TRUE(config._popupColor == Color(44, 0, 0, 0));
    EXPECT_EQ(config._popupTime, 700);
}

TEST_F(OrvanConfig, FindsLevelsAndRoundsByNumber)
{
    // The input mixes whole records with gaps. In level 1, round 1 lacks row 5 but has row 6,
    // round 2 has only a later-cycle row, and round 3 has an img of 0, which still counts as
    // present; round 11 is not taken up. Level 2 is absent, level 4 has an empty img and so does
    // not exist although it has a round, level 5 has no rounds, and level 6 is left out although
    // it is complete.
    WriteConfig("orvan.cfg",
                {"[level1]", "img=images/level1.jpg", "name=Dawn Shore", "firstitemnum=2", "againpos=70,236",
                 "r1img=images/board1-1.jpg", "r1row0=111", "r1row1=121", "r1row2=111", "r1row3=101", "r1row4=111",
                 "r1row6=999", "r1goal=2", "r1time=180", "r1offset=366,172", "r1cursefreq=30", "r1curserow=6",
                 "r2img=images/board1-2.jpg", "hir2row0=1111", "r3img=0", "r3row0=11", "r11img=images/x.jpg",
                 "[level3]", "img=images/level3.jpg", "r2img=images/board3-2.jpg", "r2row0=1111", "hi4r2items=4",
                 "[level4]", "img=", "r1img=images/board4-1.jpg", "[level5]", "img=images/level5.jpg", "[level6]",
                 "img=images/level6.jpg", "r1img=images/board6-1.jpg", "r1row0=111"});
    OrvanConfigFile config("orvan.cfg", false);
    // Levels 1, 3 and 5 remain, in number order, so plain iterator steps reach them below. The
    // size is asserted first, or the steps could run past the end.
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
    // Reading stops at the first missing row, so r1row6=999 does not turn up, not even as a sixth
    // entry.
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
    // The plain rows stay empty although the round has a later-cycle row; neither list is filled
    // in from the other when the file is read.
    EXPECT_TRUE(second->_rows.empty());
    EXPECT_EQ(second->_hiRows, std::vector<std::string>{"1111"});
    EXPECT_EQ(second->_time, 0);
    EXPECT_EQ(third->_imageName, "0");
    EXPECT_EQ(third->_roundNumber, 3);
    ASSERT_EQ(three->_rounds.size(), 1u);
    EXPECT_EQ(three->_rounds.front()->_roundNumber, 2);
    EXPECT_EQ(three->_rounds.front()->_items4, 4);

    // A gap is reported once, with the missing number and the next one present. Level 4 counts as
    // a gap because of its empty img.
    EXPECT_EQ(LogCount("WARNING: orvan.cfg has no level 2, but a level 3"), 1);
    EXPECT_EQ(LogCount("WARNING: orvan.cfg has no level 4, but a level 5"), 1);
    EXPECT_EQ(LogCount("WARNING: level 3 of orvan.cfg has no round 1, but a round 2"), 1);
    EXPECT_EQ(LogCount("WARNING: level 5 of orvan.cfg has no rounds"), 1);

    // The model finds the records by their numbers, whatever their places in the lists.
    OrvanGameLogic logic(nullptr, &config);
    // Cycle 1 makes LoadBoard use the plain rows. The last check depends on it: round 2 has only a
    // later-cycle row and must be refused.
    logic._cycle = 1;
    EXPECT_EQ(logic.SelectRound(3, 2), three->_rounds.front());
    EXPECT_EQ(logic.SelectRound(3, 1), nullptr);
    ASSERT_TRUE(logic.LoadBoard(logic.SelectRound(1, 1)));
    // r1row3 is 101, and its middle 0 is the hole at column 1 of row 3.
    EXPECT_EQ(logic._cellStates[1][3], CellState::NoCell);
    logic.FillBoard();
    EXPECT_TRUE(logic.FindPossibleMoves(true));
    EXPECT_FALSE(logic.LoadBoard(second));
}

TEST_F(OrvanConfig, LoadsAndFreesItsImagesFontsAndSounds)
{
    // The audio device and the font library have to be running before the config is built, as its
    // sounds and fonts are opened along with it.
    ASSERT_TRUE(Audio::Open(1024, 22050, AUDIO_S16LSB, 2));
    ASSERT_EQ(TTF_Init(), 0);
    std::filesystem::create_directory("images");
    // Writes a 24-bit bitmap of 40 x 40 frames side by side. The ASSERT macros return without a
    // value, so the lambda has to return void, and a failure leaves only the lambda, not the test.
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
    // Only the pixel format of this 1 x 1 surface matters: 5 red, 6 green and 5 blue bits, 16
    // together, so that converted images can be told from the 24-bit files. The surface is freed
    // at once, so the default format has to outlive it.
    SDL_Surface* model = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 16, 0xF800, 0x07E0, 0x001F, 0);
    Canvas::SetDefaultPixelFormat(model->format);
    SDL_FreeSurface(model);

    const std::string font = std::string(ORVANDEL_DATA_DIR) + "/fonts/arial.ttf";
    // An empty value, as for marker, gives no image at all, while goldspaceimg names a file that
    // is not there and still gives an object. item10m1 has to end up in _curseMatchImage1, cut
    // into 20 frames, and buried3-4 in element 4 of _buriedImages3.
    std::vector<std::string> lines = {"[spacesitems]", "normalspaceimg=images/strip4.bmp", "marker=",
                                      "item10m1=images/strip20.bmp", "buried3-4=images/strip4.bmp",
                                      "item11=images/strip4.bmp", "goldspaceimg=images/none.bmp"};
    // These keys must be added before the next header, or they would fall into [lose] instead of
    // [spacesitems].
    for (int n = 1; n <= 10; ++n)
        lines.push_back("item" + std::to_string(n) + "=images/strip4.bmp");
    lines.insert(lines.end(), {"[lose]", "font=" + font, "fontsize=26.7", "[popuppoints]", "font=" + font,
                               "[sounds]", "AU_MATCH=match.wav"});
    WriteLines("orvan.cfg", lines);
    {
        OrvanConfigFile config("orvan.cfg", false);
        // The single sound key registers one map, which has to be gone again once the config is
        // destroyed at the end of the block.
        EXPECT_EQ(Sound::RegisteredMapCount(), 1);
        ASSERT_NE(config._normalSpaceImage, nullptr);
        // GetW is the width of one frame: 160 pixels in 4 columns give 40.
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
        // The size 26.7 was cut to 26. This comparison font lives inside the block as well, so it
        // is closed before TTF_Quit.
        Font expected(font, 26);
        EXPECT_EQ(config._loseFont->GetH(), expected.GetH());
        ASSERT_NE(config._popupFont, nullptr);
        EXPECT_NE(config._popupFont->GetRawFont(), nullptr);
    }
    // The block has ended and the destructor has run, so these two checks see what it released.
    EXPECT_EQ(Sound::RegisteredMapCount(), 0);
    EXPECT_FALSE(Audio::IsOpen());
    // A font cannot be closed once the library is shut down, so this waits until the config and
    // the comparison font are gone.
    TTF_Quit();
    // The default format is static; without the reset, later tests would go on converting images
    // to 16 bits.
    Canvas::SetDefaultPixelFormat(nullptr);
}

namespace {

using ImageMember = Image* OrvanConfigFile::*;
using PointMember = Point OrvanConfigFile::*;
using IntMember = int OrvanConfigFile::*;
using ColorMember = Color OrvanConfigFile::*;
using TextMember = std::string OrvanConfigFile::*;

// One picture key and the member it must fill. The member pointer lets one loop write the file
// from the table and another read the result as config.*image.member, where the dot in
// image.member binds first.
struct ImageKey {
    const char* section;
    const char* key;
    ImageMember member;
    // Frames side by side in the picture. The number also picks the bitmap through StripFor, so a
    // count other than those written in ScreenSections::SetUp needs a strip of its own there.
    int columns;
    // True for a picture that keeps the 24 bits of its file; the others are converted to the
    // 16-bit default.
    bool ownFormat;
};

// Every single image of the round screen and dialog sections, with the frames it is cut into.
const ImageKey kScreenImages[] = {
    {"bigtext", "imgnums", &OrvanConfigFile::_bigTextDigitsImage, 10, false},
    {"overlays", "top", &OrvanConfigFile::_overlayTopImage, 1, false},
    {"overlays", "left", &OrvanConfigFile::_overlayLeftImage, 1, false},
    {"overlays", "bottom", &OrvanConfigFile::_overlayBottomImage, 1, false},
    {"overlays", "right", &OrvanConfigFile::_overlayRightImage, 1, false},
    {"overlays", "logo", &OrvanConfigFile::_logoImage, 1, true},
    {"lives", "img", &OrvanConfigFile::_livesImage, 2, true},
    {"lives", "imgnums", &OrvanConfigFile::_livesDigitsImage, OrvanConfigFile::LivesDigitFrames, true},
    {"replay", "img", &OrvanConfigFile::_replayImage, 1, false},
    {"replay", "overlayimg", &OrvanConfigFile::_replayOverlayImage, 1, false},
    {"replay", "button1img", &OrvanConfigFile::_replayButton1Image, 1, false},
    {"replay", "button2imga", &OrvanConfigFile::_replayButton2ImageA, 1, false},
    {"replay", "button2imgb", &OrvanConfigFile::_replayButton2ImageB, 1, false},
    {"replay", "boardsimg", &OrvanConfigFile::_replayBoardsImage, 1, false},
    {"replay", "boardsoutlineimg", &OrvanConfigFile::_replayBoardsOutlineImage, 1, false},
    {"replay", "skullimg", &OrvanConfigFile::_replaySkullImage, 1, false},
    {"replay", "sliderimg", &OrvanConfigFile::_replaySliderImage, 1, false},
    {"replay", "sliderknobimg", &OrvanConfigFile::_replaySliderKnobImage, 1, false},
    {"endround", "img", &OrvanConfigFile::_endRoundImage, 1, false},
    {"endround", "img1", &OrvanConfigFile::_endRoundImage1, 1, false},
    {"endround", "img2", &OrvanConfigFile::_endRoundImage2, 1, false},
    {"endround", "imgtryagain", &OrvanConfigFile::_endRoundTryAgainImage, 1, false},
    {"endround", "button1img", &OrvanConfigFile::_endRoundButton1Image, 1, false},
    {"endround", "button2img", &OrvanConfigFile::_endRoundButton2Image, 1, false},
    {"endround", "arrowsimg", &OrvanConfigFile::_endRoundArrowsImage, 1, false},
    {"endround", "ximg", &OrvanConfigFile::_endRoundXImage, 1, false},
    {"endround", "rankimg", &OrvanConfigFile::_endRoundRankImage, 1, false},
    {"endround", "pathimg", &OrvanConfigFile::_endRoundPathImage, 1, false},
    {"highscores", "showlevelscoresimg", &OrvanConfigFile::_highScoresLevelScoresImage, 1, false},
    {"highscores", "showgamescoresimg", &OrvanConfigFile::_highScoresGameScoresImage, 1, false},
    {"highscores", "doneimg", &OrvanConfigFile::_highScoresDoneImage, 1, false},
    {"highscores", "level", &OrvanConfigFile::_highScoresLevelImage, 1, false},
    {"highscores", "levels", &OrvanConfigFile::_highScoresLevelsImage, 1, false},
    {"highscores", "ranks", &OrvanConfigFile::_highScoresRanksImage, 1, false},
    {"instruct", "img", &OrvanConfigFile::_instructImage, 1, false},
    {"instruct", "instructimg", &OrvanConfigFile::_instructInstructImage, 1, false},
    {"instruct", "buttonimg", &OrvanConfigFile::_instructButtonImage, 1, false},
    {"hints", "balloon", &OrvanConfigFile::_hintBalloonImage, 1, false},
    {"hints", "donesmall", &OrvanConfigFile::_hintDoneImage, 1, false},
};

// The tables indexed from 1: pattern, section, the element of N, how many and the frames.
struct ImageTable {
    const char* section;
    const char* pattern;
    // The length of an array is part of its type, so one pointer-to-member type cannot serve
    // arrays of several lengths. A function of the config and N can.
    std::function<Image*(OrvanConfigFile&, int)> element;
    // The highest N that is read. The tests fetch element 0 as well, so the array behind it needs
    // at least count + 1 elements.
    int count;
    int columns;
};

// The number may stand inside the key: radio%dimg gives radio3img for 3. A row added here is
// picked up by both the default test and the read test without further code.
const ImageTable kScreenImageTables[] = {
    {"bigtext", "img%d", [](OrvanConfigFile& c, int n) { return c._bigTextImages[n]; }, 6, 1},
    {"timer", "img%d", [](OrvanConfigFile& c, int n) { return c._timerImages[n]; }, 5, 3},
    {"timer", "imgtongue%d", [](OrvanConfigFile& c, int n) { return c._timerTongueImages[n]; }, 5, 1},
    {"timer", "imgeye%d", [](OrvanConfigFile& c, int n) { return c._timerEyeImages[n]; }, 5, 1},
    {"menubutton", "img%d", [](OrvanConfigFile& c, int n) { return c._menuButtonImages[n]; }, 5, 4},
    {"replay", "radio%dimg", [](OrvanConfigFile& c, int n) { return c._replayRadioImages[n]; }, 5, 1},
    {"hints", "hint%d", [](OrvanConfigFile& c, int n) { return c._hintImages[n]; }, 8, 1},
};

// One key with an x,y value. The read test gives the rows 1,-1 then 2,-2 and so on in table order;
// without its key a member must hold 0,0.
struct PointKey {
    const char* section;
    const char* key;
    PointMember member;
};

// Keys are spelled the way the reader looks them up, levellable and lablepos included; another
// spelling here would write a key that nothing reads. The 63 rows take the serial numbers 1 to 63
// in the read test.
const PointKey kScreenPoints[] = {
    {"bigtext", "pos", &OrvanConfigFile::_bigTextPos},
    {"bigtext", "centerpos", &OrvanConfigFile::_bigTextCenterPos},
    {"bigtext", "bonuspos", &OrvanConfigFile::_bonusPos},
    {"bigtext", "bonusdigitspos", &OrvanConfigFile::_bonusDigitsPos},
    {"bigtext", "bonusdigitsoffsetpos", &OrvanConfigFile::_bonusDigitsOffsetPos},
    {"overlays", "toppos", &OrvanConfigFile::_overlayTopPos},
    {"overlays", "leftpos", &OrvanConfigFile::_overlayLeftPos},
    {"overlays", "bottompos", &OrvanConfigFile::_overlayBottomPos},
    {"overlays", "rightpos", &OrvanConfigFile::_overlayRightPos},
    {"overlays", "logopos", &OrvanConfigFile::_logoPos},
    {"timer", "pos", &OrvanConfigFile::_timerPos},
    {"timer", "baroffset", &OrvanConfigFile::_timerBarOffset},
    {"timer", "eyepos", &OrvanConfigFile::_timerEyePos},
    {"menubutton", "pos", &OrvanConfigFile::_menuButtonPos},
    {"lives", "pos", &OrvanConfigFile::_livesPos},
    {"lives", "numspos", &OrvanConfigFile::_livesNumsPos},
    {"levellable", "pos", &OrvanConfigFile::_levelLabelPos},
    {"score", "pos", &OrvanConfigFile::_scorePos},
    {"score", "lablepos", &OrvanConfigFile::_scoreLabelPos},
    {"score", "shadow", &OrvanConfigFile::_scoreShadow},
    {"levelsdialog", "between0continuepos", &OrvanConfigFile::_between0ContinuePos},
    {"levelsdialog", "endimgpos", &OrvanConfigFile::_endImagePos},
    {"replay", "overlaypos", &OrvanConfigFile::_replayOverlayPos},
    {"replay", "button1posa", &OrvanConfigFile::_replayButton1PosA},
    {"replay", "button1posb", &OrvanConfigFile::_replayButton1PosB},
    {"replay", "button2posa", &OrvanConfigFile::_replayButton2PosA},
    {"replay", "button2posb", &OrvanConfigFile::_replayButton2PosB},
    {"replay", "radiopos", &OrvanConfigFile::_replayRadioPos},
    {"replay", "boardspos", &OrvanConfigFile::_replayBoardsPos},
    {"replay", "skullpos", &OrvanConfigFile::_replaySkullPos},
    {"replay", "sliderpos", &OrvanConfigFile::_replaySliderPos},
    {"replay", "titlepos", &OrvanConfigFile::_replayTitlePos},
    {"replay", "levelpos", &OrvanConfigFile::_replayLevelPos},
    {"replay", "yourhighestpos", &OrvanConfigFile::_replayYourHighestPos},
    {"replay", "highestpos", &OrvanConfigFile::_replayHighestPos},
    {"replay", "achievedbypos", &OrvanConfigFile::_replayAchievedByPos},
    {"endround", "dialogpos", &OrvanConfigFile::_endRoundDialogPos},
    {"endround", "img1pos", &OrvanConfigFile::_endRoundImage1Pos},
    {"endround", "img2pos", &OrvanConfigFile::_endRoundImage2Pos},
    {"endround", "imgtryagainpos", &OrvanConfigFile::_endRoundTryAgainPos},
    {"endround", "button1pos", &OrvanConfigFile::_endRoundButton1Pos},
    {"endround", "button2pos", &OrvanConfigFile::_endRoundButton2Pos},
    {"endround", "arrowspos", &OrvanConfigFile::_endRoundArrowsPos},
    {"endround", "xpos", &OrvanConfigFile::_endRoundXPos},
    {"endround", "rankpos", &OrvanConfigFile::_endRoundRankPos},
    {"endround", "levelpos", &OrvanConfigFile::_endRoundLevelPos},
    {"endround", "scorepos", &OrvanConfigFile::_endRoundScorePos},
    {"endround", "hiscorepos", &OrvanConfigFile::_endRoundHiScorePos},
    {"endround", "achievedbypos", &OrvanConfigFile::_endRoundAchievedByPos},
    {"endround", "storypos", &OrvanConfigFile::_endRoundStoryPos},
    {"highscores", "button1pos", &OrvanConfigFile::_highScoresButton1Pos},
    {"highscores", "button2pos", &OrvanConfigFile::_highScoresButton2Pos},
    {"highscores", "levelpos", &OrvanConfigFile::_highScoresLevelPos},
    {"highscores", "levelspos", &OrvanConfigFile::_highScoresLevelsPos},
    {"highscores", "rankspos", &OrvanConfigFile::_highScoresRanksPos},
    {"highscores", "scorespos5", &OrvanConfigFile::_highScoresScoresPos5},
    {"highscores", "scorespos", &OrvanConfigFile::_highScoresScoresPos},
    {"instruct", "instructpos", &OrvanConfigFile::_instructPos},
    {"instruct", "instructtextpos", &OrvanConfigFile::_instructTextPos},
    {"instruct", "buttonpos", &OrvanConfigFile::_instructButtonPos},
    {"instruct", "skullpos", &OrvanConfigFile::_instructSkullPos},
    {"hints", "hintpos", &OrvanConfigFile::_hintPos},
    {"hints", "buttonpos", &OrvanConfigFile::_hintButtonPos},
};

// One whole-number key. The read test writes its value with .9 behind it, so the member must hold
// the number cut down, not rounded.
struct IntKey {
    const char* section;
    const char* key;
    IntMember member;
};

// The rows carry on the serial numbers after the points: bigtext/speed is written as 64.9 and must
// read as 64.
const IntKey kScreenInts[] = {
    {"bigtext", "speed", &OrvanConfigFile::_bigTextSpeed},
    {"bigtext", "delayspeed", &OrvanConfigFile::_bigTextDelaySpeed},
    {"timer", "ticks", &OrvanConfigFile::_timerTicks},
    {"score", "width", &OrvanConfigFile::_scoreWidth},
    {"score", "lablewidth", &OrvanConfigFile::_scoreLabelWidth},
    {"replay", "radiospacing", &OrvanConfigFile::_replayRadioSpacing},
    {"replay", "skullspeed", &OrvanConfigFile::_replaySkullSpeed},
    {"replay", "skullloops", &OrvanConfigFile::_replaySkullLoops},
    {"replay", "sliderorientation", &OrvanConfigFile::_replaySliderOrientation},
    {"replay", "replaytextshadow", &OrvanConfigFile::_replayTextShadow},
    {"endround", "rankspace", &OrvanConfigFile::_endRoundRankSpace},
    {"endround", "textshadow", &OrvanConfigFile::_endRoundTextShadow},
    {"endround", "rankoffsety", &OrvanConfigFile::_endRoundRankOffsetY},
    {"highscores", "verticalspacing5", &OrvanConfigFile::_highScoresVerticalSpacing5},
    {"highscores", "verticalspacing", &OrvanConfigFile::_highScoresVerticalSpacing},
    {"highscores", "positionwidth", &OrvanConfigFile::_highScoresPositionWidth},
    {"highscores", "namewidth", &OrvanConfigFile::_highScoresNameWidth},
    {"highscores", "scorewidth", &OrvanConfigFile::_highScoresScoreWidth},
    {"highscores", "nameoffset", &OrvanConfigFile::_highScoresNameOffset},
    {"highscores", "scoreoffset", &OrvanConfigFile::_highScoresScoreOffset},
};

// One key with three colour components; the expected alpha is 255, both for a value that was read
// and for the default black.
struct ColorKey {
    const char* section;
    const char* key;
    ColorMember member;
};

// The serial number goes into the red component, from 84 for score/col to 94 for the last row. It
// has to stay below 256, since a component keeps only 8 bits, and rows added to the point and
// number tables use up that room too.
const ColorKey kScreenColors[] = {
    {"score", "col", &OrvanConfigFile::_scoreColor},
    {"replay", "fontcol", &OrvanConfigFile::_replayFontColor},
    {"replay", "fontshadowcol", &OrvanConfigFile::_replayFontShadowColor},
    {"replay", "titlecol", &OrvanConfigFile::_replayTitleColor},
    {"replay", "replaytextshadowcol", &OrvanConfigFile::_replayTextShadowColor},
    {"replay", "levelcol", &OrvanConfigFile::_replayLevelColor},
    {"endround", "fontcol", &OrvanConfigFile::_endRoundFontColor},
    {"endround", "fontshadowcol", &OrvanConfigFile::_endRoundFontShadowColor},
    {"endround", "storyfontcol", &OrvanConfigFile::_endRoundStoryFontColor},
    {"highscores", "textcolor", &OrvanConfigFile::_highScoresTextColor},
    {"instruct", "fontcol", &OrvanConfigFile::_instructFontColor},
};

// One text key. The read test writes the section and the key as its value, such as "replay
// titletext", so a text that lands in the wrong member tells which key it came from.
struct TextKey {
    const char* section;
    const char* key;
    TextMember member;
};

// The picture entries of [levelsdialog] are in this table because their members hold file names as
// strings, not Image objects. They follow the rule for texts, so without a key they read "0".
const TextKey kScreenTexts[] = {
    {"levelsdialog", "between0img", &OrvanConfigFile::_between0ImageName},
    {"levelsdialog", "betweenbackimg", &OrvanConfigFile::_betweenBackImageName},
    {"levelsdialog", "againimg", &OrvanConfigFile::_againImageName},
    {"levelsdialog", "menuimg", &OrvanConfigFile::_menuImageName},
    {"levelsdialog", "continueimg", &OrvanConfigFile::_continueImageName},
    {"levelsdialog", "startimg", &OrvanConfigFile::_startImageName},
    {"levelsdialog", "endimgname", &OrvanConfigFile::_endImageName},
    {"replay", "skullsound", &OrvanConfigFile::_replaySkullSound},
    {"replay", "titletext", &OrvanConfigFile::_replayTitleText},
    {"music", "AU_ENDROUND_MUSIC", &OrvanConfigFile::_endRoundMusicFile},
    {"text", "level", &OrvanConfigFile::_textLevel},
    {"text", "explorer", &OrvanConfigFile::_textExplorer},
    {"text", "adventurer", &OrvanConfigFile::_textAdventurer},
    {"text", "excavator", &OrvanConfigFile::_textExcavator},
    {"text", "surveyor", &OrvanConfigFile::_textSurveyor},
    {"text", "researcher", &OrvanConfigFile::_textResearcher},
    {"text", "points", &OrvanConfigFile::_textPoints},
    {"text", "highgame", &OrvanConfigFile::_textHighGame},
    {"text", "first", &OrvanConfigFile::_textFirst},
    {"text", "second", &OrvanConfigFile::_textSecond},
    {"text", "third", &OrvanConfigFile::_textThird},
    {"text", "th", &OrvanConfigFile::_textTh},
    {"text", "highlevel", &OrvanConfigFile::_textHighLevel},
    {"text", "yourhighest", &OrvanConfigFile::_textYourHighest},
    {"text", "highest", &OrvanConfigFile::_textHighest},
    {"text", "achievedby", &OrvanConfigFile::_textAchievedBy},
    {"text", "skip1", &OrvanConfigFile::_textSkip1},
    {"text", "score", &OrvanConfigFile::_textScore},
    {"text", "skip2", &OrvanConfigFile::_textSkip2},
    {"text", "skip3", &OrvanConfigFile::_textSkip3},
    {"text", "accept", &OrvanConfigFile::_textAccept},
    {"text", "enterreplay", &OrvanConfigFile::_textEnterReplay},
    {"text", "replay1", &OrvanConfigFile::_textReplay1},
    {"text", "replay2", &OrvanConfigFile::_textReplay2},
    {"text", "replay3", &OrvanConfigFile::_textReplay3},
    {"text", "replay4", &OrvanConfigFile::_textReplay4},
    {"text", "continue", &OrvanConfigFile::_textContinue},
    {"text", "return", &OrvanConfigFile::_textReturn},
    {"text", "autosave", &OrvanConfigFile::_textAutosave},
    {"text", "return1", &OrvanConfigFile::_textReturn1},
    {"text", "return2", &OrvanConfigFile::_textReturn2},
    {"text", "return3", &OrvanConfigFile::_textReturn3},
    {"text", "return4", &OrvanConfigFile::_textReturn4},
    {"text", "return5", &OrvanConfigFile::_textReturn5},
    {"text", "return6", &OrvanConfigFile::_textReturn6},
    {"text", "restart", &OrvanConfigFile::_textRestart},
    {"text", "endgame1", &OrvanConfigFile::_textEndGame1},
    {"text", "endgame2", &OrvanConfigFile::_textEndGame2},
    {"text", "endgame3", &OrvanConfigFile::_textEndGame3},
    {"text", "endgame4", &OrvanConfigFile::_textEndGame4},
    {"text", "alsolose", &OrvanConfigFile::_textAlsoLose},
    {"text", "empty", &OrvanConfigFile::_textEmpty},
    {"text", "badboard1", &OrvanConfigFile::_textBadBoard1},
    {"text", "badboard2", &OrvanConfigFile::_textBadBoard2},
};

// Texts that a player would otherwise see as "0": they have words of their own.
bool HasOwnDefault(const TextKey& text)
{
    // Compares member pointers, not key strings, so the two rows are known by what they fill.
    // Another text with a default other than "0" has to be added here, or the default test fails
    // on it.
    return text.member == &OrvanConfigFile::_textBadBoard1 || text.member == &OrvanConfigFile::_textBadBoard2;
}

// Puts n into a pattern with one %d. The pattern may carry the equals sign as well:
// "bigtextoffset%d=" with 3 gives "bigtextoffset3=". The buffer holds 31 characters, and a longer
// key would be cut without notice.
std::string Numbered(const char* pattern, int n)
{
    char key[32];
    std::snprintf(key, sizeof key, pattern, n);
    return key;
}

// A 24-bit strip of 40 x 40 frames.
void WriteStrip(const std::string& path, int frames)
{
    // A failed ASSERT leaves only this function. The caller is SetUp, and gtest skips the test
    // body after a fatal failure there, so no test goes on without its pictures.
    SDL_Surface* strip = SDL_CreateRGBSurface(SDL_SWSURFACE, 40 * frames, 40, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(strip, nullptr);
    SDL_FillRect(strip, nullptr, SDL_MapRGB(strip->format, 200, 90, 40));
    ASSERT_EQ(SDL_SaveBMP(strip, path.c_str()), 0);
    SDL_FreeSurface(strip);
}

// The frame count is part of the name, which ties the columns of the tables to the bitmaps that
// SetUp writes; both sides have to get the name from here.
std::string StripFor(int columns) { return "images/strip" + std::to_string(columns) + ".bmp"; }

// The game's own media context: fonts started, a 16-bit default pixel format. The marker files
// raise the log level of every new object, so that the readers' misses (level 1) are written.
class ScreenSections : public OrvanConfig {
protected:
    void SetUp() override
    {
        OrvanConfig::SetUp();
        std::filesystem::create_directory("debug");
        WriteFile("debug/Profile.all", "");
        WriteFile("debug/Profile.2", "");
        // The marker files are in place before the probe is reset, so the level is worked out with
        // them present. Without the raised level, the checks that count lines about missing keys
        // would find none.
        DebugLifetime::ResetProbe();
        DebugLifetime::SetDebugLevel("OrvanConfigFile", nullptr, 0);
        ASSERT_EQ(TTF_Init(), 0);
        SDL_Surface* model = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 16, 0xF800, 0x07E0, 0x001F, 0);
        Canvas::SetDefaultPixelFormat(model->format);
        SDL_FreeSurface(model);
        std::filesystem::create_directory("images");
        // These are the frame counts used in the picture tables. Each gets a strip 40 pixels high
        // and 40 times the count wide.
        for (int columns : {1, 2, 3, 4, 10, OrvanConfigFile::LivesDigitFrames})
            WriteStrip(StripFor(columns), columns);
    }
    void TearDown() override
    {
        // Configs are locals of the test bodies, so their fonts are already closed when TTF_Quit
        // runs. The base class comes last, in the reverse of SetUp.
        Canvas::SetDefaultPixelFormat(nullptr);
        TTF_Quit();
        DebugLifetime::ResetProbe();
        OrvanConfig::TearDown();
    }

    // Sections in file order, each with its lines.
    void Add(const std::string& section, const std::string& line) { _sections[section].push_back(line); }
    // The map yields the sections in name order, and the lines of a section in the order they were
    // added. Mixed calls to Add therefore still give one header per section with its keys together
    // below it. Add only collects; nothing is on disk until this runs, so it has to come before
    // the config is built.
    void Write()
    {
        std::vector<std::string> lines;
        for (const auto& [section, entries] : _sections) {
            lines.push_back("[" + section + "]");
            lines.insert(lines.end(), entries.begin(), entries.end());
        }
        WriteLines("orvan.cfg", lines);
    }

    // The font keys of the read test all name this one file, so differences in height come from
    // the size and style keys alone.
    const std::string _font = std::string(ORVANDEL_DATA_DIR) + "/fonts/arial.ttf";

private:
    std::map<std::string, std::vector<std::string>> _sections;
};

} // namespace

TEST_F(ScreenSections, TakeTheirDefaultsWithoutTheirKeys)
{
    // With this section the file is found and read, so the defaults below come from missing keys
    // and not from a missing file.
    WriteConfig("orvan.cfg", {"[game]", "lives=4"});
    OrvanConfigFile config("orvan.cfg", false);
    // Without this call the dialog pictures would be null merely because nobody had asked for
    // them. It also makes their keys be looked up, which the hint8 line below counts.
    config.LoadAllPictures();
    for (const ImageKey& image : kScreenImages)
        EXPECT_EQ(config.*image.member, nullptr) << image.section << "/" << image.key;
    // Starts at 0 although the keys start at 1, because the unused first element must be null as
    // well.
    for (const ImageTable& table : kScreenImageTables)
        for (int n = 0; n <= table.count; ++n)
            EXPECT_EQ(table.element(config, n), nullptr) << table.section << "/" << Numbered(table.pattern, n);
    for (const PointKey& point : kScreenPoints)
        EXPECT_EQ(config.*point.member, Point(0, 0)) << point.section << "/" << point.key;
    for (const IntKey& number : kScreenInts)
        EXPECT_EQ(config.*number.member, 0) << number.section << "/" << number.key;
    for (const ColorKey& colour : kScreenColors)
        EXPECT_TRUE(config.*colour.member == Color(0, 0, 0, 255)) << colour.section << "/" << colour.key;
    // For the texts with words of their own it is enough that they differ from "0"; the wording
    // itself is not fixed here.
    for (const TextKey& text : kScreenTexts) {
        if (HasOwnDefault(text))
            EXPECT_NE(config.*text.member, "0") << text.section << "/" << text.key;
        else
            EXPECT_EQ(config.*text.member, "0") << text.section << "/" << text.key;
    }
    EXPECT_EQ(config._bigTextScale, 0.0);
    EXPECT_EQ(config._endRoundStoryDim, Dimension(0, 0));
    for (Font* font : {config._scoreFont, config._replayFont1, config._replayFont2, config._endRoundFont1,
                       config._endRoundFont2, config._endRoundStoryFont, config._instructFont})
        EXPECT_EQ(font, nullptr);
    // The whole arrays are checked, slot 0 included, though their keys are numbered from 1.
    for (int n = 0; n < OrvanConfigFile::RankSlots; ++n) {
        EXPECT_TRUE(config._levelLabelColors[n] == Color(0, 0, 0, 255));
        EXPECT_TRUE(config._replayColors[n] == Color(0, 0, 0, 255));
        EXPECT_TRUE(config._endRoundColors[n] == Color(0, 0, 0, 255));
    }
    for (int n = 0; n < OrvanConfigFile::BigTextSlots; ++n)
        EXPECT_EQ(config._bigTextOffsets[n], 0);
    for (int n = 0; n < OrvanConfigFile::PathSlots; ++n)
        EXPECT_EQ(config._endRoundPath[n], Point(0, 0));
    // Each miss is logged once, under the reader's own name.
    EXPECT_EQ(LogCount("INFO: OrvanConfigFile timer/ticks does not exist"), 1);
    EXPECT_EQ(LogCount("INFO: OrvanConfigFile hints/hint8 does not exist"), 1);
    EXPECT_EQ(LogCount("INFO: OrvanConfigFile music/AU_ENDROUND_MUSIC does not exist"), 1);
    EXPECT_EQ(LogCount("INFO: OrvanConfigFile text/empty does not exist"), 1);
}

TEST_F(ScreenSections, ReadEveryKeyIntoItsOwnMember)
{
    for (const ImageKey& image : kScreenImages)
        Add(image.section, std::string(image.key) + "=" + StripFor(image.columns));
    for (const ImageTable& table : kScreenImageTables)
        for (int n = 1; n <= table.count; ++n)
            Add(table.section, Numbered(table.pattern, n) + "=" + StripFor(table.columns));
    // Distinct values, so that two members read from one key or a key read twice show.
    int serial = 1;
    // y is the negative of x, so exchanged coordinates show as well: the third row is written as
    // 3,-3.
    for (const PointKey& point : kScreenPoints) {
        Add(point.section, std::string(point.key) + "=" + std::to_string(serial) + "," + std::to_string(-serial));
        ++serial;
    }
    for (const IntKey& number : kScreenInts)
        Add(number.section, std::string(number.key) + "=" + std::to_string(serial++) + ".9");
    for (const ColorKey& colour : kScreenColors)
        Add(colour.section, std::string(colour.key) + "=" + std::to_string(serial++) + ",1,2");
    for (const TextKey& text : kScreenTexts)
        Add(text.section, std::string(text.key) + "=" + text.section + " " + text.key);
    for (int n = 1; n <= 6; ++n)
        Add("bigtext", Numbered("bigtextoffset%d=", n) + std::to_string(100 + n));
    // The three tables share the red values 1 to 5, so green and blue tell them apart: 10, 20 and
    // 30.
    for (int n = 1; n <= 5; ++n) {
        Add("levellable", Numbered("col%d=", n) + std::to_string(n) + ",10,10");
        Add("replay", Numbered("color%d=", n) + std::to_string(n) + ",20,20");
        Add("endround", Numbered("color%d=", n) + std::to_string(n) + ",30,30");
    }
    // The path has 36 points. x carries the number and y stays 36, so p7 must arrive as 7,36.
    for (int n = 1; n <= 36; ++n)
        Add("endround", Numbered("p%d=", n) + std::to_string(n) + ",36");
    Add("bigtext", "scale=1.25");
    Add("endround", "storydim=240,120");
    Add("score", "font=" + _font);
    Add("score", "fontsize=28");
    Add("score", "fontstyle=0");
    Add("replay", "font=" + _font);
    Add("replay", "fontsize1=20");
    Add("replay", "fontsize2=14");
    Add("replay", "fontstyle=1");
    // Only the story font has a file key in [endround]; the other two fonts of that dialog have to
    // come from the [replay] keys.
    Add("endround", "storyfont=" + _font);
    Add("endround", "storyfontsize=15");
    Add("endround", "storyfontstyle=0");
    // This font gets no fontsize key: it must fall back to 16, and the lookup leaves the one
    // logged miss counted at the end.
    Add("instruct", "font=" + _font);
    Add("instruct", "fontstyle=0");
    Write();

    {
        OrvanConfigFile config("orvan.cfg", false);
        config.LoadAllPictures();
        for (const ImageKey& image : kScreenImages) {
            SCOPED_TRACE(std::string(image.section) + "/" + image.key);
            Image* loaded = config.*image.member;
            ASSERT_NE(loaded, nullptr);
            // A strip is 40 times its column count wide, so 40 comes out only if the reader cuts
            // it into that same number, as in 400 / 10 for the digits of bigtext.
            EXPECT_EQ(loaded->GetW(), 40) << "cut into the wrong number of frames";
            const int depth = loaded->GetCanvas()->GetSurface()->format->BitsPerPixel;
            // The files have 24 bits, so any depth other than 16 means that the picture kept its
            // own format.
            EXPECT_EQ(depth != 16, image.ownFormat);
        }
        for (const ImageTable& table : kScreenImageTables) {
            EXPECT_EQ(table.element(config, 0), nullptr);
            for (int n = 1; n <= table.count; ++n) {
                Image* loaded = table.element(config, n);
                ASSERT_NE(loaded, nullptr) << table.section << "/" << Numbered(table.pattern, n);
                EXPECT_EQ(loaded->GetW(), 40) << table.section << "/" << Numbered(table.pattern, n);
            }
        }
        // The numbering restarts and has to run through points, numbers and colours in the order
        // used for writing, or the values after the first difference no longer match.
        serial = 1;
        for (const PointKey& point : kScreenPoints) {
            EXPECT_EQ(config.*point.member, Point(serial, -serial)) << point.section << "/" << point.key;
            ++serial;
        }
        // The increment may stand inside the macro because gtest evaluates the argument once.
        for (const IntKey& number : kScreenInts)
            EXPECT_EQ(config.*number.member, serial++) << number.section << "/" << number.key;
        for (const ColorKey& colour : kScreenColors)
            EXPECT_TRUE(config.*colour.member == Color(serial++, 1, 2, 255)) << colour.section << "/" << colour.key;
        for (const TextKey& text : kScreenTexts)
            EXPECT_EQ(config.*text.member, std::string(text.section) + " " + text.key);
        for (int n = 1; n <= 6; ++n)
            EXPECT_EQ(config._bigTextOffsets[n], 100 + n);
        for (int n = 1; n <= 5; ++n) {
            EXPECT_TRUE(config._levelLabelColors[n] == Color(n, 10, 10, 255)) << n;
            EXPECT_TRUE(config._replayColors[n] == Color(n, 20, 20, 255)) << n;
            EXPECT_TRUE(config._endRoundColors[n] == Color(n, 30, 30, 255)) << n;
        }
        for (int n = 1; n <= 36; ++n)
            EXPECT_EQ(config._endRoundPath[n], Point(n, 36));
        EXPECT_DOUBLE_EQ(config._bigTextScale, 1.25);
        EXPECT_EQ(config._endRoundStoryDim, Dimension(240, 120));

        // The slider knob is keyed on its top-left colour; the track is not.
        EXPECT_TRUE(config._replaySliderKnobImage->GetCanvas()->GetSurface()->flags & SDL_SRCCOLORKEY);
        EXPECT_FALSE(config._replaySliderImage->GetCanvas()->GetSurface()->flags & SDL_SRCCOLORKEY);

        // Four fonts from the replay keys: two sizes, and the end-of-round pair its own objects.
        for (Font* font : {config._scoreFont, config._replayFont1, config._replayFont2, config._endRoundFont1,
                           config._endRoundFont2, config._endRoundStoryFont, config._instructFont}) {
            ASSERT_NE(font, nullptr);
            EXPECT_TRUE(font->IsOpen());
        }
        // Equal heights but separate objects: each pair has the same file and size, yet no font is
        // shared between two members.
        EXPECT_NE(config._endRoundFont1, config._replayFont1);
        EXPECT_NE(config._endRoundFont2, config._replayFont2);
        EXPECT_EQ(config._endRoundFont1->GetH(), config._replayFont1->GetH());
        EXPECT_EQ(config._endRoundFont2->GetH(), config._replayFont2->GetH());
        // Size 20 against 14, so exchanged size keys would show.
        EXPECT_GT(config._replayFont1->GetH(), config._replayFont2->GetH());
        // A font without a size key takes 16.
        EXPECT_EQ(config._instructFont->GetH(), Font(_font, 16).GetH());
    }
    // Every key these sections read was given (the instructions font's size alone is left out).
    EXPECT_EQ(LogCount("INFO: OrvanConfigFile instruct/fontsize does not exist"), 1);
    // A miss logged in one of these sections means that the reader asks for a key that is not
    // written above, so a key newly read there has to be added to the tables or the Add calls. The
    // class name in the search text keeps text/ from matching bigtext/ as well.
    for (const char* section : {"bigtext", "overlays", "timer", "menubutton", "score", "lives", "levellable",
                                "levelsdialog", "replay", "endround", "highscores", "music", "hints", "text"})
        EXPECT_EQ(LogCount(std::string("OrvanConfigFile ") + section + "/"), 0) << section;
}

TEST_F(ScreenSections, DialogPicturesWaitForTheirFirstShowingAndAreDecodedOnce)
{
    using Pictures = OrvanConfigFile::Pictures;
    // Each group with the section its pictures come from. The loading loop below goes through them
    // in this order and expects the groups after the current one to be still unloaded.
    const std::pair<Pictures, const char*> groups[] = {{Pictures::Replay, "replay"},
                                                       {Pictures::EndRound, "endround"},
                                                       {Pictures::HighScores, "highscores"},
                                                       {Pictures::Instruct, "instruct"},
                                                       {Pictures::Hints, "hints"}};
    for (const ImageKey& image : kScreenImages)
        Add(image.section, std::string(image.key) + "=" + StripFor(image.columns));
    // The hint pictures are numbered and belong to kScreenImageTables, which the loop above does
    // not go through.
    for (int n = 1; n <= 8; ++n)
        Add("hints", Numbered("hint%d=", n) + StripFor(1));
    Write();
    // Collects the picture pointers of one section in table order, nulls included. The fixed order
    // lets two collections be compared element by element, which shows whether a load has replaced
    // an object.
    const auto sectionImages = [](OrvanConfigFile& config, const std::string& section) {
        std::vector<Image*> images;
        for (const ImageKey& image : kScreenImages)
            if (section == image.section)
                images.push_back(config.*image.member);
        if (section == "hints")
            for (int n = 1; n <= 8; ++n)
                images.push_back(config._hintImages[n]);
        return images;
    };

    OrvanConfigFile config("orvan.cfg", false);
    // The round screen's own pictures come with the file.
    EXPECT_NE(config._overlayTopImage, nullptr);
    EXPECT_NE(config._livesImage, nullptr);
    // Construction alone must leave the five groups unloaded, judged by the flag and by the
    // pointers.
    for (const auto& [group, section] : groups) {
        SCOPED_TRACE(section);
        EXPECT_FALSE(config.PicturesLoaded(group));
        for (Image* image : sectionImages(config, section))
            EXPECT_EQ(image, nullptr);
    }
    // One group is loaded at a time: after EndRound, for example, the pictures of highscores,
    // instruct and hints must still be null.
    for (size_t g = 0; g < std::size(groups); ++g) {
        const auto& [group, section] = groups[g];
        SCOPED_TRACE(section);
        config.LoadPictures(group);
        EXPECT_TRUE(config.PicturesLoaded(group));
        const std::vector<Image*> loaded = sectionImages(config, section);
        for (Image* image : loaded) {
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->GetW(), 40);
        }
        // The groups not yet shown stay undecoded.
        for (size_t later = g + 1; later < std::size(groups); ++later)
            for (Image* image : sectionImages(config, groups[later].second))
                EXPECT_EQ(image, nullptr) << groups[later].second;
        // A second showing finds the same pictures: nothing decoded again, nothing leaked.
        config.LoadPictures(group);
        EXPECT_EQ(sectionImages(config, section), loaded);
    }
    // The keyed pictures keep their transparency when they come late.
    EXPECT_TRUE(config._endRoundImage1->GetCanvas()->HasColorKey());
    EXPECT_TRUE(config._replaySliderKnobImage->GetCanvas()->HasColorKey());
}

TEST_F(ScreenSections, IndexedTablesStartAtOneAndStopAtTheirEnd)
{
    // Some keys lie just outside their tables, at 0 or one past the end such as img7 of 6 and
    // hint9 of 8, beside valid ones with gaps between them. The numbers given at 0 are not the
    // defaults, so reading one of them would show in element 0.
    WriteConfig("orvan.cfg",
                {"[bigtext]", "bigtextoffset0=9", "bigtextoffset3=20", "img0=" + StripFor(1), "img2=" + StripFor(1),
                 "img7=" + StripFor(1), "[timer]", "img2=" + StripFor(3), "imgtongue2=" + StripFor(1),
                 "imgtongue4=" + StripFor(1), "imgeye3=", "[levellable]", "col0=9,9,9", "col5=1,2,3",
                 "[endround]", "p0=5,5", "p1=10,20", "p36=30,40", "color2=7,8,9", "[hints]", "hint9=" + StripFor(1),
                 "[replay]", "radio0img=" + StripFor(1)});
    OrvanConfigFile config("orvan.cfg", false);
    // radio0img belongs to a dialog; before this call its element would be null for want of
    // loading, and the check on it below would mean nothing.
    config.LoadAllPictures();
    EXPECT_EQ(config._bigTextOffsets[0], 0);
    EXPECT_EQ(config._bigTextOffsets[3], 20);
    EXPECT_EQ(config._bigTextImages[0], nullptr);
    EXPECT_NE(config._bigTextImages[2], nullptr);
    EXPECT_EQ(config._replayRadioImages[0], nullptr);
    // One level's missing tongue leaves the others theirs; an empty value is a missing image.
    EXPECT_NE(config._timerTongueImages[2], nullptr);
    EXPECT_EQ(config._timerTongueImages[3], nullptr);
    EXPECT_NE(config._timerTongueImages[4], nullptr);
    EXPECT_EQ(config._timerEyeImages[3], nullptr);
    EXPECT_TRUE(config._levelLabelColors[0] == Color(0, 0, 0, 255));
    EXPECT_TRUE(config._levelLabelColors[5] == Color(1, 2, 3, 255));
    EXPECT_TRUE(config._endRoundColors[1] == Color(0, 0, 0, 255));
    EXPECT_TRUE(config._endRoundColors[2] == Color(7, 8, 9, 255));
    EXPECT_EQ(config._endRoundPath[0], Point(0, 0));
    EXPECT_EQ(config._endRoundPath[1], Point(10, 20));
    // The gap between p1 and p36 stays at 0,0 and does not end the reading, unlike a missing
    // layout row.
    EXPECT_EQ(config._endRoundPath[2], Point(0, 0));
    EXPECT_EQ(config._endRoundPath[36], Point(30, 40));
    // Keys past the end of a table, or at 0, are never looked up.
    for (const char* key : {"endround/p37 ", "endround/p0 ", "bigtext/img7 ", "bigtext/img0 ", "hints/hint9 ",
                            "hints/hint0 ", "timer/img6 ", "menubutton/img6 ", "levellable/col6 ", "replay/color6 "})
        EXPECT_EQ(LogCount(key), 0) << key;
    // p35 lies inside the table and is absent, so its one logged miss shows that lookups are
    // logged here and run on towards the end of the table. The space after the keys above marks
    // the end of the name, as it does in this log text.
    EXPECT_EQ(LogCount("INFO: OrvanConfigFile endround/p35 does not exist"), 1);
    EXPECT_EQ(LogCount("INFO: OrvanConfigFile timer/imgtongue3 does not exist"), 1);
}
