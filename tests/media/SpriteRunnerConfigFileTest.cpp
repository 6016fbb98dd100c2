/*
 * Checks how SpriteRunnerConfigFile turns a config file into scene, subtitle and animation fields,
 * and which defaults stand in for what the file leaves out. The fixture first prepares what the
 * constructor relies on: plain-text configs, a started SDL_ttf and a font under the working
 * directory. The tests then build the object from a file they wrote, or from a name with no file
 * behind it, and read its public fields. Refused values and fonts that fail to open are also
 * looked for in the debug log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <SDL_ttf.h>

#include "framework/runtime/ConfigFile.h"
#include "framework/media/Font.h"
#include "framework/media/SpriteRunnerConfigFile.h"
#include "tests/support/TestSupport.h"

using testing_support::DebugLogLines;
using testing_support::WriteFile;

namespace {

class SpriteRunnerConfig : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests write their configs as plain text, so encryption is off before the first one
        // is read.
        ConfigFile::TurnEncryption(false);
        // A fatal failure here keeps the test body from running, where no font could open without
        // SDL_ttf.
        ASSERT_EQ(TTF_Init(), 0);
        std::filesystem::create_directories("fonts");
        // The configs name the font by the relative path fonts/arial.ttf. Overwriting matters
        // because copy_file otherwise fails when a copy from an earlier test is still there.
        std::filesystem::copy_file(std::filesystem::path(ORVANDEL_DATA_DIR) / "fonts/arial.ttf", "fonts/arial.ttf",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override { TTF_Quit(); }
};

// Matches a part of a line, so a caller gives only the wording it cares about and not what the log
// puts around it.
bool Logged(const std::string& text)
{
    for (const std::string& line : DebugLogLines()) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST_F(SpriteRunnerConfig, AMissingFileGivesTheDefaultsAndNoAnimation)
{
    SpriteRunnerConfigFile scene("nosuch.cfg");
    // The default of this text is the string "0", not an empty one, and the same holds for the
    // font file below.
    EXPECT_EQ(scene._background, "0");
    EXPECT_EQ(scene._seconds, 60);
    EXPECT_EQ(scene._frameMillis, 500);
    EXPECT_EQ(scene._bgOffset, 0);
    EXPECT_TRUE(scene._bgColor == Color(0, 0, 0, 255));
    EXPECT_EQ(scene._subtitleFont, nullptr) << "no size, no font";
    EXPECT_EQ(scene._subtitleFontFile, "0");
    EXPECT_EQ(scene._num, 0);
    EXPECT_TRUE(scene._anims.empty());
}

TEST_F(SpriteRunnerConfig, ReadsTheSceneTheSubtitleAndTheKeptEntriesInOrder)
{
    // The three entries are three cases: anim0 sets values unlike the defaults, anim1 has an image
    // key with nothing after it, and anim2 has no image key at all. Only the empty one is dropped.
    WriteFile("scene.cfg",
              "[main]\r\nbackground=images/back.jpg\r\nseconds=7\r\nframemillis=250\r\nbgoffset=40\r\nbgcolor=10,20,30\r\n"
              "[subtitle]\r\npos=100,550\r\nshadow=2,3\r\ncol=255,240,176\r\nshadowcol=1,2,3\r\njustify=2\r\n"
              "width=600\r\nfont=fonts/arial.ttf\r\nfontsize=22\r\nfontstyle=1\r\n"
              "[animations]\r\nnum=3\r\n"
              "anim0img=a.png\r\nanim0frames=4\r\nanim0pos=5,6\r\nanim0shadow=1,2\r\nanim0pri=9\r\nanim0loops=-1\r\n"
              "anim0speed=80\r\nanim0begindelay=10\r\nanim0loopdelay=20\r\nanim0transparency=2\r\nanim0alpha=128\r\n"
              "anim0visible=0\r\nanim0smooth=0\r\nanim0scale=0.5\r\nanim0rotation=12.5\r\nanim0rotmillis=30\r\n"
              "anim0sequence=0,2\r\nanim0mirror=h\r\n"
              "anim1img=\r\nanim1frames=9\r\n"
              "anim2frames=3\r\nanim2visible=0.5\r\n");
    SpriteRunnerConfigFile scene("scene.cfg");
    EXPECT_EQ(scene._background, "images/back.jpg");
    EXPECT_EQ(scene._seconds, 7);
    EXPECT_EQ(scene._frameMillis, 250);
    EXPECT_EQ(scene._bgOffset, 40);
    // The file gives three numbers, and the alpha is filled in as 255.
    EXPECT_TRUE(scene._bgColor == Color(10, 20, 30, 255));
    EXPECT_EQ(scene._subtitlePos.x, 100);
    EXPECT_EQ(scene._subtitlePos.y, 550);
    EXPECT_EQ(scene._subtitleShadow.y, 3);
    EXPECT_TRUE(scene._subtitleColor == Color(255, 240, 176, 255));
    EXPECT_TRUE(scene._subtitleShadowColor == Color(1, 2, 3, 255));
    EXPECT_EQ(scene._subtitleJustify, 2);
    EXPECT_EQ(scene._subtitleWidth, 600);
    ASSERT_NE(scene._subtitleFont, nullptr);
    EXPECT_TRUE(scene._subtitleFont->IsOpen());

    // The count and the list can differ, here 3 against 2, so a loop over the sprites must use the
    // size of _anims and not _num.
    EXPECT_EQ(scene._num, 3) << "the count stays as written";
    ASSERT_EQ(scene._anims.size(), 2u) << "the entry with an empty image is dropped";
    const AnimData& a = *scene._anims[0];
    EXPECT_EQ(a.img, "a.png");
    EXPECT_EQ(a.frames, 4);
    EXPECT_EQ(a.pos.x, 5);
    EXPECT_EQ(a.shadow.y, 2);
    EXPECT_EQ(a.pri, 9);
    EXPECT_EQ(a.loops, -1);
    EXPECT_EQ(a.speed, 80);
    EXPECT_EQ(a.beginDelay, 10);
    EXPECT_EQ(a.loopDelay, 20);
    EXPECT_EQ(a.transparency, 2);
    EXPECT_EQ(a.alpha, 128);
    EXPECT_FALSE(a.visible);
    EXPECT_FALSE(a.smooth);
    EXPECT_FLOAT_EQ(a.scale, 0.5f);
    EXPECT_FLOAT_EQ(a.rotation, 12.5f);
    EXPECT_EQ(a.rotMillis, 30);
    EXPECT_EQ(a.sequence, "0,2");
    EXPECT_EQ(a.mirror, "h");

    // The third entry of the file is the second sprite, with the defaults where it says nothing.
    const AnimData& b = *scene._anims[1];
    EXPECT_EQ(b.img, "0");
    EXPECT_EQ(b.frames, 3);
    // Read as a whole number, 0.5 would be cut to 0 and the sprite would be hidden.
    EXPECT_TRUE(b.visible) << "0.5 is not 0";
    EXPECT_EQ(b.pri, 5);
    EXPECT_EQ(b.transparency, 1);
    EXPECT_EQ(b.alpha, 255);
    EXPECT_TRUE(b.smooth);
    EXPECT_FLOAT_EQ(b.scale, 1.0f);
    EXPECT_EQ(b.loops, 0);
    // An unset sequence is empty, unlike the unset image, which is "0".
    EXPECT_EQ(b.sequence, "");
}

TEST_F(SpriteRunnerConfig, AFrameTimeOfNothingOrLessIsRefusedForTheDefault)
{
    // Zero is the edge of the refused range and -250 lies inside it.
    for (const char* frameMillis : {"0", "-250"}) {
        SCOPED_TRACE(frameMillis);
        // The font file named here exists, so a null font can only come from the size 0.
        WriteFile("scene.cfg", std::string("[main]\r\nbackground=b.jpg\r\nframemillis=") + frameMillis +
                                   "\r\n[subtitle]\r\nfontsize=0\r\nfont=fonts/arial.ttf\r\n");
        SpriteRunnerConfigFile scene("scene.cfg");
        EXPECT_EQ(scene._frameMillis, 500);
        // The refused value is part of the text, so the line of the "0" pass cannot satisfy the
        // "-250" pass.
        EXPECT_TRUE(Logged(std::string("WARNING: scene.cfg main/framemillis is ") + frameMillis +
                           ", not a frame time; the default 500 ms is used"));
        EXPECT_EQ(scene._subtitleFont, nullptr) << "size 0 opens no font";
    }
}

TEST_F(SpriteRunnerConfig, ASubtitleFontThatDoesNotOpenIsLogged)
{
    WriteFile("scene.cfg", "[main]\r\nbackground=b.jpg\r\n[subtitle]\r\nfontsize=20\r\nfont=fonts/none.ttf\r\n");
    SpriteRunnerConfigFile scene("scene.cfg");
    // A font that fails to open still leaves an object, while a size of 0 leaves null. Code that
    // uses the font has to ask both questions.
    ASSERT_NE(scene._subtitleFont, nullptr);
    EXPECT_FALSE(scene._subtitleFont->IsOpen());
    EXPECT_TRUE(Logged("the subtitle font fonts/none.ttf did not open"));
}

} // namespace
