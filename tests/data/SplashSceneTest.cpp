/*
 * Checks the shipped splash scene first as data, read through SpriteRunnerConfigFile, and then as
 * a running animation inside a Framework. The play tests install a WatchedSplash as the script; it
 * lets the real frame and state code run first and then records what it finds. A fake clock moves
 * ten ticks before each DoIt, so playing the scene does not depend on real time. Start must have
 * built the app and script before PlayToTheMenu runs, and ExpectNothingLeft is meant for the
 * moment the menu is ready.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <SDL_ttf.h>

#include "DataSetSupport.h"
#include "framework/app/Framework.h"
#include "framework/runtime/ConfigFile.h"
#include "framework/runtime/ConfigFileSplash.h"
#include "framework/runtime/GameTime.h"
#include "framework/shell/AnimatedAppScript.h"
#include "framework/shell/ConfigFileMenu.h"
#include "framework/stage/AnimationManager.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMemberImage.h"
#include "framework/stage/CastMemberText.h"
#include "framework/media/Font.h"
#include "framework/media/Music.h"
#include "framework/media/SpriteRunnerConfigFile.h"
#include "tests/support/TestSupport.h"

using data_testing::LoadedImage;
using testing_support::DebugLogLines;
using testing_support::FakeTicks;
using testing_support::WriteFile;

namespace {

// Relative to the working directory, which is why CopyDataSetHere runs before any reader opens it.
const char* const kScene = "cfg/splashanim.cfg";
// Checked in both directions: a code outside this set fails, and so does a code in it that no key
// frame uses.
const std::set<int> kCommands = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 94, 95, 96, 97, 98};

// One key of a frame section. Frame and sprite come from the section's name, text is the key
// itself and code is its value, so a section with three keys gives three of these.
struct KeyFrame {
    int frame;
    int sprite;
    std::string text;
    int code;
};

// Every command of the scene's key frames, read from the scene as the animation reads it.
std::vector<KeyFrame> KeyFrames(SpriteRunnerConfigFile& scene)
{
    std::vector<KeyFrame> out;
    const std::vector<std::string> names = scene.GetSectionsThatStartWith("frame");
    // The set drops repeated section names, so a section listed twice is not read twice. It sorts
    // as text, "frame10-0" before "frame2-0", which does no harm because the caller does not
    // depend on order.
    for (const std::string& section : std::set<std::string>(names.begin(), names.end())) {
        // Five is the length of "frame": "frame12-3" leaves "12-3", which gives frame 12 and
        // sprite 3.
        const std::string tail = section.substr(5);
        const size_t dash = tail.find('-');
        // An ASSERT cannot be used in a function that returns a value, so a name without a dash is
        // reported and then read as sprite 0.
        EXPECT_NE(dash, std::string::npos) << section;
        const int frame = std::atoi(tail.substr(0, dash).c_str());
        const int sprite = dash == std::string::npos ? 0 : std::atoi(tail.substr(dash + 1).c_str());
        for (const std::string& key : scene.GetKeysInSection(section)) {
            out.push_back({frame, sprite, key, ConfigFile::ToInt(scene.Value(section, key, 0.0))});
        }
    }
    return out;
}

TEST(SplashScene, ReadsThroughTheRealReaderAndUsesEveryCommandOnItsOwnSprites)
{
    data_testing::CopyDataSetHere();
    ASSERT_EQ(TTF_Init(), 0);
    {
        // The scene holds an open font, so this block ends its life after TTF_Init and before
        // TTF_Quit.
        SpriteRunnerConfigFile scene(kScene);
        ASSERT_NE(scene._background, "0") << "a scene without a background plays nothing";
        const LoadedImage background(scene._background);
        ASSERT_TRUE(background);
        EXPECT_EQ(background.surface()->w, 800);
        EXPECT_EQ(background.surface()->h, 600);
        ASSERT_GE(scene._frameMillis, 1);
        ASSERT_LE(scene._frameMillis, 1000);
        // Whole frames per second first, then seconds: 70 ms and 5 s give 14 * 5 = 70 frames, or
        // 4900 ms. The two assertions above keep the divisor from being zero and the quotient from
        // dropping to zero.
        const int limit = 1000 / scene._frameMillis * scene._seconds;
        EXPECT_GE(limit * scene._frameMillis, 3000) << "worth watching for a few seconds";
        EXPECT_LE(limit * scene._frameMillis, 10000) << "and no longer";
        ASSERT_NE(scene._subtitleFont, nullptr);
        EXPECT_TRUE(scene._subtitleFont->IsOpen());

        ASSERT_EQ(static_cast<int>(scene._anims.size()), scene._num) << "every entry names its image";
        EXPECT_GE(scene._anims.size(), 5u);
        for (const AnimData* entry : scene._anims) {
            SCOPED_TRACE(entry->img);
            const LoadedImage image(entry->img);
            ASSERT_TRUE(image);
            ASSERT_GE(entry->frames, 1);
            EXPECT_EQ(image.surface()->w % entry->frames, 0) << "whole frames";
            if (entry->transparency == 2) {
                EXPECT_TRUE(image.HasAlphaChannel());
            }
        }

        std::set<int> used;
        for (const KeyFrame& k : KeyFrames(scene)) {
            SCOPED_TRACE(k.text);
            EXPECT_GE(k.frame, 1) << "frame 0 never runs";
            EXPECT_LT(k.frame, limit) << "nor does the limit";
            EXPECT_GE(k.sprite, 0);
            EXPECT_LT(k.sprite, static_cast<int>(scene._anims.size()));
            EXPECT_TRUE(kCommands.count(k.code)) << k.code;
            used.insert(k.code);
            // Without a comma, find returns npos and the whole text is taken. Command 94 may hold
            // the word "fadeout" in this place instead of a file name, hence its exception below.
            const std::string first = k.text.substr(0, k.text.find(','));
            if (k.code == 95 || k.code == 98 || (k.code == 94 && first != "fadeout")) {
                EXPECT_TRUE(std::filesystem::exists(first)) << first;
            }
        }
        EXPECT_EQ(used, kCommands) << "the scene shows every command the file knows";
    }
    TTF_Quit();
}

// The animation, telling the test which frames ran and what was on the stage meanwhile.
class WatchedSplash : public AnimatedAppScript {
public:
    using AnimatedAppScript::AnimatedAppScript;

    void ShowStuffAtFrame() override
    {
        // The base runs first, so the records show the stage after the frame was applied. The
        // flags below latch: once true they stay true for the rest of the run.
        AnimatedAppScript::ShowStuffAtFrame();
        frames.push_back(_frameCounter);
        musicPlayed = musicPlayed || Music::IsPlaying();
        subtitled = subtitled || (_subtitle && !_subtitle->GetText().empty());
        for (size_t i = 0; i < _sprites.size(); ++i) {
            // New entries start as false. When the sprites are gone the loop does not run, so what
            // was seen earlier is kept.
            shown.resize(_sprites.size());
            shown[i] = shown[i] || _sprites[i]->IsVisible();
        }
        // Called last, so the frame is already in the list when the callback presses a key.
        if (onFrame) {
            onFrame(_frameCounter);
        }
    }
    void DoState(int state) override
    {
        AnimatedAppScript::DoState(state);
        states.push_back(state);
    }

    std::vector<int> frames;
    std::vector<int> states;
    std::vector<bool> shown;
    bool musicPlayed = false;
    bool subtitled = false;
    std::function<void(int)> onFrame;
};

class SplashScenePlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        data_testing::CopyDataSetHere();
        // Written after the copy, so the copy cannot replace it, and before Start, so it is in
        // place when the Framework initialises.
        WriteFile("game.cfg", "[game]\r\nallowwebupdater=0\r\nfullscreen=0\r\ncheckcpu=0\r\nallowloadingthread=0\r\n");
        Start();
    }
    // Kept apart from SetUp so that one test can build a fresh app and script several times.
    void Start()
    {
        app = std::make_unique<Framework>();
        ASSERT_TRUE(app->OnInit(0, nullptr));
        app->_animationManager->SetFrameYield([] {});
        script = std::make_unique<WatchedSplash>(app.get(), app->_animationManager->GetGameTime());
        app->_animationManager->SetScript(script.get());
        SpriteRunnerConfigFile scene(kScene);
        // The max guards the division here, since this path has no assertion on the frame time.
        limit = 1000 / std::max(1, scene._frameMillis) * scene._seconds;
    }
    void TearDown() override
    {
        // The script was built on the app's raw pointer, so it goes before the app. A second call
        // finds both pointers null and does nothing.
        script.reset();
        if (app) {
            app->SetScript(nullptr);
        }
        app.reset();
    }
    // Plays until the menu has faded in; false when it never does.
    bool PlayToTheMenu()
    {
        // At most 5000 steps of 10 ticks, 50000 in all, so a splash that hangs ends in false and
        // not in an endless loop.
        for (int i = 0; i < 5000; ++i) {
            if (script->GetState() == AppStateMenuReady) {
                return true;
            }
            ticks.Advance(10);
            app->DoIt();
        }
        return false;
    }
    static int SplashWarnings()
    {
        int count = 0;
        for (const std::string& line : DebugLogLines()) {
            const bool splash = line.find("AnimatedAppScript") != std::string::npos ||
                                line.find("SpriteRunnerConfigFile") != std::string::npos;
            count += splash && line.find("WARNING") != std::string::npos ? 1 : 0;
        }
        return count;
    }
    void ExpectNothingLeft()
    {
        // What plays and shows at the menu is the menu's own: nothing of the splash is left.
        ASSERT_NE(script->_menuConfig, nullptr);
        // Music must play exactly when the menu has its own: silence is wrong with menu music, and
        // sound is wrong without it.
        EXPECT_EQ(Music::IsPlaying(), script->_menuMusic != nullptr);
        EXPECT_TRUE(script->_sprites.empty());
        EXPECT_EQ(script->_scene, nullptr);
        EXPECT_EQ(script->_menuCast->GetBackground(), script->_menuConfig->_background);
        for (CastMember* member : script->_menuCast->GetCastMembers()) {
            EXPECT_LT(member->GetID(), 100) << member->GetName();
        }
        // Leaving the splash must happen once, whether the scene ended by itself or a key cut it
        // short.
        EXPECT_EQ(std::count(script->states.begin(), script->states.end(), AppStateSplashOut), 1);
    }

    FakeTicks ticks{1000};
    std::unique_ptr<Framework> app;
    std::unique_ptr<WatchedSplash> script;
    int limit = 0;
};

TEST_F(SplashScenePlay, TheShippedScenePlaysToItsEndOnItsOwn)
{
    ASSERT_TRUE(PlayToTheMenu());
    ASSERT_GT(limit, 1);
    std::vector<int> all;
    // Frames count from 1 and stop before the limit, so a limit of 70 expects 1 to 69. Comparing
    // whole lists also catches repeated or swapped frames.
    for (int f = 1; f < limit; ++f) {
        all.push_back(f);
    }
    EXPECT_EQ(script->frames, all);
    EXPECT_TRUE(script->musicPlayed);
    EXPECT_TRUE(script->subtitled);
    EXPECT_EQ(std::count(script->shown.begin(), script->shown.end(), true), static_cast<long>(script->shown.size()))
        << "every sprite comes on";
    EXPECT_EQ(SplashWarnings(), 0);
    ExpectNothingLeft();
}

TEST_F(SplashScenePlay, TheShippedSceneCanBeSkippedAtAnyFrame)
{
    for (const int at : {1, 35, 69}) {
        SCOPED_TRACE(at);
        if (!script) {
            Start();
        }
        // A scene shorter than the chosen frame is skipped at its last one: with a limit of 50, 69
        // becomes 49.
        const int frame = std::min(at, limit - 1);
        script->onFrame = [this, frame](int f) {
            if (f == frame) {
                app->OnKeyUp(SDLK_SPACE, KMOD_NONE, ' ');
            }
        };
        ASSERT_TRUE(PlayToTheMenu());
        // The last recorded frame is the one where the key was pressed, so no splash frame ran
        // after it.
        EXPECT_EQ(script->frames.back(), frame);
        EXPECT_EQ(SplashWarnings(), 0);
        ExpectNothingLeft();
        // Empties both pointers, so the next round finds no script and calls Start.
        TearDown();
    }
}

} // namespace
