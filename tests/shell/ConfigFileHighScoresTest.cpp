/*
 * Checks how ConfigFileHighScores turns the text of a config file into the layout fields and
 * images of the replay and high-score screens. One test reads a file with almost nothing in it and
 * looks for the defaults; the other puts a parent file behind the first and looks at which of the
 * two supplies each value. The fixture opens the screen and makes the cfg folder first. Pictures
 * and config files have to be on disk before the layout object is built, because the fields are
 * read straight after its constructor.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

#include <SDL.h>

#include "framework/shell/ConfigFileHighScores.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"
#include "tests/support/StageTestSupport.h"
#include "tests/support/SurfaceCompare.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using testing_support::WriteFile;

namespace {

const Color Black(0, 0, 0, 255);

// One flat colour fills the whole strip, so its corner pixel looks like the rest; the tests look
// at sizes and at the key flag, not at the drawing. The surface is freed here and only the file
// stays.
void WriteStrip(const std::string& file, int w, int h)
{
    SDL_Surface* s = testing_support::NewSurface32(w, h);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 20, 60, 200));
    SDL_SaveBMP(s, file.c_str());
    SDL_FreeSurface(s);
}

// The mask leaves the flag's own bit, which turns into true when it is set. The image must not be
// null, since it is followed without a check.
bool Keyed(Image* image) { return image->GetCanvas()->GetSurface()->flags & SDL_SRCCOLORKEY; }

class ConfigFileHighScoresTest : public stage_support::StageTest {
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        OpenScreen();
        fs::create_directories("cfg");
    }
};

TEST_F(ConfigFileHighScoresTest, WhatTheFileLacksTakesItsDefault)
{
    // Each section holds a single key, so its other keys must fall back as well, and with a null
    // parent nothing else can supply them.
    WriteFile("cfg/dhs.cfg", "[replay]\nradiospacing=44\n[highscores]\nnamewidth=200\n");
    ConfigFileHighScores layout("cfg/dhs.cfg", nullptr, false);

    EXPECT_EQ(layout._dialogFadeTime, 200);
    EXPECT_EQ(layout._dialogShadow, Point(0, 0));
    EXPECT_EQ(layout._replayRadioSpacing, 44);
    EXPECT_EQ(layout._highScoresNameWidth, 200);
    EXPECT_EQ(layout._replaySkullSpeed, 0);
    EXPECT_EQ(layout._replayBoardsPos, Point(0, 0));
    EXPECT_EQ(layout._replayTitleColor, Black);
    EXPECT_EQ(layout._replayColors[5], Black);
    // A text that is absent reads as "0", not as an empty string, so a screen that wants to skip
    // it has to compare with "0".
    for (const std::string* text :
         {&layout._replaySkullSound, &layout._replayTitleText, &layout._textLevel, &layout._textExplorer,
          &layout._textAdventurer, &layout._textExcavator, &layout._textSurveyor, &layout._textResearcher,
          &layout._textHighGame, &layout._textFirst, &layout._textSecond, &layout._textThird, &layout._textTh,
          &layout._textHighLevel, &layout._textYourHighest, &layout._textHighest, &layout._textAchievedBy,
          &layout._textEmpty}) {
        EXPECT_EQ(*text, "0");
    }
    for (Image* image : {layout._replayImage, layout._replayOverlayImage, layout._replayButton1Image,
                         layout._replayButton2ImageA, layout._replayButton2ImageB, layout._replayBoardsImage,
                         layout._replayBoardsOutlineImage, layout._replaySkullImage, layout._replaySliderImage,
                         layout._replaySliderKnobImage, layout._highScoresLevelScoresImage,
                         layout._highScoresGameScoresImage, layout._highScoresDoneImage, layout._highScoresLevelImage,
                         layout._highScoresLevelsImage, layout._highScoresRanksImage}) {
        EXPECT_EQ(image, nullptr);
    }
    for (int n = 0; n < ConfigFileHighScores::RankSlots; ++n) {
        EXPECT_EQ(layout._replayRadioImages[n], nullptr) << n;
    }
    EXPECT_EQ(layout._replayFont1, nullptr);
    EXPECT_EQ(layout._replayFont2, nullptr);
}

TEST_F(ConfigFileHighScoresTest, ValuesComeFromTheFileThenItsParent)
{
    WriteStrip("knob.bmp", 22, 30);
    WriteStrip("radio.bmp", 600, 34);
    WriteStrip("boards.bmp", 37 * 4, 3);
    // The keys dialogfadetime and first stand in both files to show that the nearer one wins;
    // dialogshadow, empty, radio5img and color5 stand in the parent alone and must come through.
    WriteFile("cfg/parent.cfg",
              "[game]\ndialogfadetime=350\ndialogshadow=8,8\n"
              "[text]\nempty=- - -\nfirst=1st\n"
              "[replay]\nradio5img=radio.bmp\ncolor5=255,224,102\n");
    // Two numbers here test the conversion to int: 120.9 is cut to 120 rather than rounded to 121,
    // and 99999999999 does not fit and ends at INT_MAX.
    WriteFile("cfg/dhs.cfg",
              "[game]\ndialogfadetime=120.9\n"
              "[text]\nfirst=First\n"
              "[replay]\nsliderknobimg=knob.bmp\nsliderimg=knob.bmp\nradio1img=radio.bmp\nboardsimg=boards.bmp\n"
              "skullspeed=99999999999\nboardspos=282,82\ncolor1=140,210,255\ntitletext=Replay any board\n"
              "[highscores]\nscorespos5=34,86\nverticalspacing5=-56\n");
    // Declared before the layout that gets its address, so it is also destroyed after it.
    ConfigFile parent("cfg/parent.cfg");
    ConfigFileHighScores layout("cfg/dhs.cfg", &parent, false);

    EXPECT_EQ(layout._dialogFadeTime, 120);
    EXPECT_EQ(layout._dialogShadow, Point(8, 8));
    EXPECT_EQ(layout._textFirst, "First");
    EXPECT_EQ(layout._textEmpty, "- - -");
    EXPECT_EQ(layout._replaySkullSpeed, INT_MAX);
    EXPECT_EQ(layout._replayBoardsPos, Point(282, 82));
    EXPECT_EQ(layout._replayColors[1], Color(140, 210, 255, 255));
    EXPECT_EQ(layout._replayColors[5], Color(255, 224, 102, 255));
    EXPECT_EQ(layout._replayTitleText, "Replay any board");
    EXPECT_EQ(layout._highScoresScoresPos5, Point(34, 86));
    EXPECT_EQ(layout._highScoresVerticalSpacing5, -56);

    // Strips come whole: the screens cut them into frames themselves.
    ASSERT_NE(layout._replayBoardsImage, nullptr);
    EXPECT_EQ(layout._replayBoardsImage->GetW(), 37 * 4);
    ASSERT_NE(layout._replayRadioImages[1], nullptr);
    ASSERT_NE(layout._replayRadioImages[5], nullptr);
    // Neither file names slot 2, so it stays null between slot 1, filled from the file, and slot
    // 5, filled from the parent.
    EXPECT_EQ(layout._replayRadioImages[2], nullptr);
    // The knob is keyed on its corner pixel; the track under it is drawn whole.
    ASSERT_NE(layout._replaySliderKnobImage, nullptr);
    EXPECT_TRUE(Keyed(layout._replaySliderKnobImage));
    // Both keys name knob.bmp, so the difference in keying comes from the field being loaded and
    // not from the picture.
    EXPECT_FALSE(Keyed(layout._replaySliderImage));
}

} // namespace
