/*
 * Checks ConfigFileSplash through its fields, once with no file to read and once with a file that
 * sets most of them. Construction does the reading, so a test puts the file in place first and
 * then looks at the fields.
 */
#include <gtest/gtest.h>

#include "framework/runtime/ConfigFileSplash.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(ConfigFileSplashTest, AMissingFileGivesTheDefaults)
{
    ConfigFileSplash splash("cfg/splash.cfg");
    EXPECT_EQ(splash._fadeTime, 0);
    // An unset music or image holds the text "0", so testing for an empty string does not detect
    // it.
    EXPECT_EQ(splash._music, "0");
    EXPECT_EQ(splash._image, "0");
    EXPECT_FALSE(splash._noMenu);
    EXPECT_EQ(splash._defaultFont, "fonts/arial.ttf");
    EXPECT_FALSE(splash._cursorsUsePerPixelAlpha);
    EXPECT_EQ(splash._cursorShadow.x, 4);
    EXPECT_EQ(splash._cursorShadow.y, 4);
    for (const ConfigFileSplash::CursorLook* look : {&splash._arrowCursor, &splash._handCursor, &splash._waitCursor}) {
        EXPECT_EQ(look->image, "0");
        EXPECT_EQ(look->frames, 0);
        EXPECT_EQ(look->hotSpot.x, 0);
        EXPECT_EQ(look->loopDelay, 32);
    }
    EXPECT_TRUE(testing_support::DebugLogContains("FILE NOT FOUND! - cfg/splash.cfg"));
}

TEST(ConfigFileSplashTest, ReadsEveryKeyTruncatingNumbers)
{
    // The values differ from the defaults, so a key that is not picked up shows: cusrorshadow, in
    // this spelling, turns 4 into -2. Fractions are dropped, 750.9 to 750, and a flag counts as
    // set at 2 as well as at 1.
    testing_support::WriteFile("splash.cfg", "[background]\r\nimg=images/splash.jpg\r\nfadetime=750.9\r\n"
                                             "music=music/splash.ogg\r\nnomenu=1\r\ndefaultfont=fonts/b.ttf\r\n"
                                             "cursorsuseperpixelalpha=2\r\ncusrorshadow=3,-2\r\n"
                                             "[waitcursor]\r\nimg=images/wait.png\r\nframes=8\r\n"
                                             "hotspot=7,9\r\nloopdelay=0\r\n");
    ConfigFileSplash splash("splash.cfg");
    EXPECT_EQ(splash._image, "images/splash.jpg");
    EXPECT_EQ(splash._fadeTime, 750);
    EXPECT_EQ(splash._music, "music/splash.ogg");
    EXPECT_TRUE(splash._noMenu);
    EXPECT_EQ(splash._defaultFont, "fonts/b.ttf");
    EXPECT_TRUE(splash._cursorsUsePerPixelAlpha);
    EXPECT_EQ(splash._cursorShadow.y, -2);
    EXPECT_EQ(splash._waitCursor.image, "images/wait.png");
    EXPECT_EQ(splash._waitCursor.frames, 8);
    EXPECT_EQ(splash._waitCursor.hotSpot.y, 9);
    EXPECT_EQ(splash._waitCursor.loopDelay, 0);
    // The file has no arrow cursor section, so 32 stays, while the explicit 0 above must not be
    // taken for a missing value.
    EXPECT_EQ(splash._arrowCursor.loopDelay, 32);
}

} // namespace
