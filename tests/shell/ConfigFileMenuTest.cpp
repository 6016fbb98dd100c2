/*
 * Checks how ConfigFileMenu builds the records of the main menu: start buttons, four fixed
 * buttons, the update button, animations and links. A missing file shows the defaults, and a file
 * with good, absent and unloadable pictures shows which records are kept. As in any use of the
 * class, the pictures must be on disk before the menu object is built, since the records are read
 * right after construction.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <SDL.h>

#include "framework/shell/ConfigFileMenu.h"
#include "framework/media/Image.h"
#include "tests/support/StageTestSupport.h"
#include "tests/support/SurfaceCompare.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using testing_support::DebugLogContains;
using testing_support::WriteFile;

namespace {

// The widths used are multiples of the frame counts, so a strip divides into whole frames.
void WriteStrip(const std::string& file, int w, int h)
{
    SDL_Surface* s = testing_support::NewSurface32(w, h);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 20, 60, 200));
    SDL_SaveBMP(s, file.c_str());
    SDL_FreeSurface(s);
}

class ConfigFileMenuTest : public stage_support::StageTest {
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        OpenScreen();
        fs::create_directories("cfg");
    }
};

TEST_F(ConfigFileMenuTest, AMissingFileGivesTheDefaultsAndTheFixedButtons)
{
    // No test step writes this file, so every value below is a default.
    ConfigFileMenu menu("cfg/menu.cfg", nullptr, false);
    EXPECT_EQ(menu._background, nullptr);
    EXPECT_EQ(menu._fadeTime, 0);
    EXPECT_EQ(menu._music, "0");
    EXPECT_EQ(menu._volumeSound, "0");
    EXPECT_EQ(menu._dropShadowDefault, Point(7, 7));
    EXPECT_TRUE(menu._startButtons.empty());
    EXPECT_TRUE(menu._animations.empty());
    EXPECT_EQ(menu._hostLink.url, "0");
    EXPECT_TRUE(menu._hostLink.useColorKey);
    EXPECT_TRUE(menu._distLink.perPixelAccuracy);
    EXPECT_EQ(menu._promoLink, "0");
    EXPECT_EQ(menu._updateAvailable, "Update Available!");
    EXPECT_EQ(menu._clickYes, "Click Yes to check it out now!");
    // The fixed buttons exist as records even without a picture, so code that draws them has to
    // test image and not the record. Their priority and alpha are 0 here, unlike the update
    // button's 1 and 255.
    for (MenuButtonRecord* fixed : {menu._playerButton, menu._optionsButton, menu._rulesButton, menu._quitButton}) {
        ASSERT_NE(fixed, nullptr);
        EXPECT_EQ(fixed->image, nullptr);
        EXPECT_EQ(fixed->priority, 0);
        EXPECT_EQ(fixed->alpha, 0);
    }
    ASSERT_NE(menu._update, nullptr);
    EXPECT_EQ(menu._update->priority, 1);
    EXPECT_EQ(menu._update->alpha, 255);
}

TEST_F(ConfigFileMenuTest, StartButtonsAndSpritesWithoutAPictureAreLeftOut)
{
    WriteStrip("b.bmp", 160, 30);
    WriteStrip("a.bmp", 240, 40);
    // Of the four start buttons the first is complete, the second has "0" for a picture, the third
    // names a file that does not exist and the fourth gives a picture and nothing else. The
    // animations repeat this with one good entry, one empty name and one missing file.
    WriteFile("cfg/menu.cfg", "[background]\r\nnumstartbuttons=4\r\nfadetime=250.9\r\n"
                              "[startbutton1]\r\nimg=b.bmp\r\npos=10,20\r\nshadow=3,4\r\npri=5\r\nalpha=128\r\n"
                              "[startbutton2]\r\nimg=0\r\n"
                              "[startbutton3]\r\nimg=missing.bmp\r\n"
                              "[startbutton4]\r\nimg=b.bmp\r\n"
                              "[animations]\r\nnum=3\r\nanim1img=a.bmp\r\nanim1frames=6\r\nanim1loops=2\r\n"
                              "anim1speed=40\r\nanim1begindelay=100\r\nanim1loopdelay=900\r\nanim1transparency=1\r\n"
                              "anim2img=\r\nanim3img=missing.bmp\r\nanim3frames=2\r\n"
                              "[hostlink]\r\nurl=https://example.org/\r\nimgusecolorkey=0\r\nimg=b.bmp\r\n");
    ConfigFileMenu menu("cfg/menu.cfg", nullptr, false);
    EXPECT_EQ(menu._fadeTime, 250);
    // Dropped entries leave no gap: index 1 holds startbutton4, so a position in the list is not
    // the number in the file.
    ASSERT_EQ(menu._startButtons.size(), 2u);
    MenuButtonRecord* first = menu._startButtons[0];
    // A button strip is cut into four frames: 160 pixels give frames 40 wide.
    EXPECT_EQ(first->image->GetNumFrames(), 4);
    EXPECT_EQ(first->image->GetW(), 40);
    EXPECT_EQ(first->position, Point(10, 20));
    EXPECT_EQ(first->shadow, Point(3, 4));
    EXPECT_EQ(first->priority, 5);
    EXPECT_EQ(first->alpha, 128);
    // Keys left out of a start button give priority 1 and full alpha.
    EXPECT_EQ(menu._startButtons[1]->priority, 1);
    EXPECT_EQ(menu._startButtons[1]->alpha, 255);
    EXPECT_TRUE(DebugLogContains("image missing.bmp not loaded"));

    ASSERT_EQ(menu._animations.size(), 1u);
    MenuAnimationRecord* sprite = menu._animations[0];
    // The frame count comes from anim1frames, so 240 pixels in 6 frames are 40 each.
    EXPECT_EQ(sprite->image->GetNumFrames(), 6);
    EXPECT_EQ(sprite->image->GetW(), 40);
    EXPECT_EQ(sprite->loops, 2);
    EXPECT_EQ(sprite->speed, 40);
    EXPECT_EQ(sprite->beginDelay, 100);
    EXPECT_EQ(sprite->loopDelay, 900);
    EXPECT_TRUE(sprite->transparency);

    EXPECT_EQ(menu._hostLink.url, "https://example.org/");
    // The default is true, as the first test shows, so a 0 in the file has to be read to get
    // false.
    EXPECT_FALSE(menu._hostLink.useColorKey);
    ASSERT_NE(menu._hostLink.image, nullptr);
    EXPECT_EQ(menu._hostLink.image->GetNumFrames(), 4);
}

} // namespace
