/*
 * Checks the shipped main menu twice: as records from its reader, and as a running shell. The
 * first test reads the menu file directly and checks the pictures, fonts, tune and sound it names,
 * along with their places on the screen. The second copies the data set, writes its own settings
 * and player list, starts the framework and drives a script on a fake clock until the menu is
 * ready. It then inspects what the script built. Both finish by searching the debug log for media
 * that did not load.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DataSetSupport.h"
#include "framework/app/Framework.h"
#include "framework/platform/UrlLauncher.h"
#include "framework/shell/AppScript.h"
#include "framework/stage/AnimationManager.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMemberButton.h"
#include "framework/stage/CastMemberText.h"
#include "framework/shell/ConfigFileMenu.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/Music.h"
#include "framework/media/Sound.h"
#include "game/board/OrvanConfigFile.h"
#include "tests/support/TestSupport.h"

namespace {

using MainMenuData = data_testing::ShippedConfig;

// The image must not be null. Touching the right or bottom edge is allowed, and the frame count
// must match exactly, so a strip cut into the wrong number of frames fails even when it fits.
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

    // Asserted before the list below takes element 0, which would be invalid in an empty vector.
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

    // The pointer is tested before IsValid, so a load that returns null fails the check instead of
    // crashing the test.
    std::unique_ptr<Music> tune(Music::LoadMusic(menu._music));
    EXPECT_TRUE(tune && tune->IsValid()) << menu._music;
    std::unique_ptr<Sound> sound(Sound::LoadSound(menu._volumeSound, false));
    EXPECT_TRUE(sound && sound->IsValid()) << menu._volumeSound;
    EXPECT_FALSE(testing_support::DebugLogContains("not loaded"));
}

// The shell on the shipped data set from start-up to the menu, the splash cut short.
class ShortSplashScript : public AppScript {
public:
    // Reads the game time from the frame's animation manager, so the frame must be initialised
    // before the script is made.
    explicit ShortSplashScript(Framework* frame) : AppScript(frame, frame->_animationManager->GetGameTime()) {}
    void DoState(int state) override
    {
        AppScript::DoState(state);
        // The base class enters the splash state first, and only then is the script moved on to
        // the fade-out, so the usual set-up of the state still happens.
        if (state == AppStateSplashIn) {
            ChangeState(AppStateSplashOut);
        }
    }
};

class MenuFrame : public Framework {};

TEST(ShippedMenu, BuildsOnTheScreenWithTheWelcomeOfThePlayerLayout)
{
    data_testing::CopyDataSetHere();
    // Written after the data set is copied, so that these settings replace any file of the same
    // name, and before OnInit starts the framework.
    testing_support::WriteFile("game.cfg", "[game]\r\nallowwebupdater=0\r\nfullscreen=0\r\ncheckcpu=0\r\n"
                                           "allowloadingthread=0\r\n");
    // The current player named here is the one expected in the welcome text below.
    testing_support::WriteFile("players.cfg", "[info]\r\nn=2\r\ncurplayer=Comet\r\n[players]\r\nComet=1\r\n");
    testing_support::FakeTicks ticks(1000);
    auto frame = std::make_unique<MenuFrame>();
    ASSERT_TRUE(frame->OnInit(0, nullptr));
    auto script = std::make_unique<ShortSplashScript>(frame.get());
    frame->_animationManager->SetScript(script.get());
    // Each pass moves the fake clock 10 ms, so the menu has 4000 ms of game time to appear. The
    // limit turns a stuck script into a failed assertion instead of an endless loop.
    for (int i = 0; i < 400 && script->GetState() != AppStateMenuReady; ++i) {
        ticks.Advance(10);
        frame->DoIt();
    }
    ASSERT_EQ(script->GetState(), AppStateMenuReady);
    ASSERT_NE(script->_welcomeText, nullptr);
    EXPECT_EQ(script->_welcomeText->GetText(), "Welcome, Comet");
    ASSERT_NE(script->_startButtons[0], nullptr);
    // The shipped menu has one start button, so the second slot must stay empty.
    EXPECT_EQ(script->_startButtons[1], nullptr);
    EXPECT_FALSE(script->_hostLinkButton->GetEnabled());
    EXPECT_FALSE(script->_distLinkButton->GetEnabled());
    EXPECT_FALSE(script->_updateButton->IsVisible());
    EXPECT_EQ(script->_menuAnimations.size(), 3u);
    EXPECT_NE(script->_menuMusic, nullptr);
    EXPECT_NE(script->_menuCast->GetBackground(), nullptr);
    EXPECT_FALSE(testing_support::DebugLogContains("not loaded"));
    EXPECT_FALSE(testing_support::DebugLogContains("of its 4 state frames"));
    // The script was built on the frame and keeps working with it, so it is destroyed first.
    script.reset();
    frame.reset();
}

} // namespace
