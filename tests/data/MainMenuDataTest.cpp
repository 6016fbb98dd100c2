#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DataSetSupport.h"
#include "framework/platform/UrlLauncher.h"
#include "framework/shell/ConfigFileMenu.h"
#include "framework/stage/Font.h"
#include "framework/stage/Image.h"
#include "framework/stage/Music.h"
#include "framework/stage/Sound.h"
#include "game/board/OrvanConfigFile.h"
#include "tests/support/TestSupport.h"

namespace {

using MainMenuData = data_testing::ShippedConfig;

bool OnScreen(Image* image, Point pos, int frames)
{
    return pos.x >= 0 && pos.y >= 0 && pos.x + image->GetW() <= 800 && pos.y + image->GetH() <= 600 &&
           image->GetNumFrames() == frames;
}

// The shipped main menu through its own reader: every picture, strip, font, tune and sound it
// names loads, and everything stands on the 800 x 600 screen.
TEST_F(MainMenuData, LoadsEveryPictureButtonFontAndTune)
{
    ConfigFileMenu menu("cfg/menu.cfg", nullptr, false);
    ASSERT_NE(menu._background, nullptr);
    EXPECT_EQ(menu._background->GetW(), 800);
    EXPECT_EQ(menu._background->GetH(), 600);
    EXPECT_GT(menu._fadeTime, 0);

    ASSERT_EQ(menu._startButtons.size(), 1u) << "the game knows one variant";
    std::vector<MenuButtonRecord*> buttons = {menu._startButtons[0], menu._playerButton, menu._optionsButton,
                                              menu._rulesButton,     menu._quitButton,   menu._update};
    for (MenuButtonRecord* button : buttons) {
        ASSERT_NE(button->image, nullptr);
        EXPECT_TRUE(OnScreen(button->image, button->position, 4)) << button->position.x << "," << button->position.y;
        EXPECT_EQ(button->alpha, 255) << "fully drawn";
    }
    for (MenuLinkRecord* link : {&menu._hostLink, &menu._distLink}) {
        ASSERT_NE(link->image, nullptr);
        EXPECT_TRUE(OnScreen(link->image, link->position, 4));
        // No address yet: the buttons show disabled rather than open something.
        EXPECT_EQ(UrlLauncher::Check(link->url), UrlLauncher::NoLink) << link->url;
    }

    ASSERT_NE(menu._versionFont, nullptr);
    ASSERT_NE(menu._welcomeFont, nullptr);
    EXPECT_GT(menu._welcomeFont->TextDim("Welcome, Comet").w, 0);
    EXPECT_GT(menu._versionFont->TextDim("ver 1.0").w, 0);

    ASSERT_GE(menu._animations.size(), 2u);
    for (MenuAnimationRecord* sprite : menu._animations) {
        EXPECT_TRUE(OnScreen(sprite->image, sprite->position, sprite->frames));
        EXPECT_GT(sprite->frames, 1);
        EXPECT_GT(sprite->speed, 0);
        EXPECT_TRUE(sprite->transparency);
    }

    std::unique_ptr<Music> tune(Music::LoadMusic(menu._music));
    EXPECT_TRUE(tune && tune->IsValid()) << menu._music;
    std::unique_ptr<Sound> sound(Sound::LoadSound(menu._volumeSound, false));
    EXPECT_TRUE(sound && sound->IsValid()) << menu._volumeSound;
    EXPECT_FALSE(testing_support::DebugLogContains("not loaded"));
}

} // namespace
