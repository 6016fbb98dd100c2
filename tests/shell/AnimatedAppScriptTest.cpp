/*
 * Plays splash animations from scene files written to disk and checks what is on the stage and in
 * the mixer, when each state and frame ran, and what was logged. A test writes its scene first,
 * then calls Start, which builds the framework and the recording script, and then steps a fake
 * clock until a state or frame is reached. Each step moves the clock and runs the framework once,
 * so the times compare exactly. The script notes states and frames as they run and calls a hook in
 * which a test can look at a frame's results. Most tests end by checking that nothing of the
 * splash is left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "framework/app/Framework.h"
#include "framework/runtime/ConfigFile.h"
#include "framework/runtime/GameTime.h"
#include "framework/shell/AnimatedAppScript.h"
#include "framework/stage/AnimationManager.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMemberImage.h"
#include "framework/stage/CastMemberText.h"
#include "framework/media/Channel.h"
#include "framework/media/Image.h"
#include "framework/media/Music.h"
#include "framework/media/Sound.h"
#include "framework/media/SpriteRunnerConfigFile.h"
#include "tests/support/TestSupport.h"
#include "tests/support/CasePrinting.h"

namespace fs = std::filesystem;
using testing_support::DebugLogLines;
using testing_support::FakeTicks;
using testing_support::WriteFile;
using testing_support::WriteWav;

namespace {

// One step of fake time. The frame times and delays that the tests compare exactly are multiples
// of it, so a coarser step would shift the recorded times.
constexpr unsigned int StepMs = 10;
// Bounds the waiting loops: 20000 steps of 10 ms are 200 seconds of fake time, after which a run
// that never gets there returns false instead of hanging.
constexpr int StepLimit = 20000;

// A strip of frames side by side, each filled with its own colour.
void WriteStrip(const std::string& file, int frames, int w, int h)
{
    // The strip is one surface of w * frames by h pixels: four frames of 20 by 20 make an image 80
    // wide and 20 high.
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w * frames, h, 24, 0xff0000, 0x00ff00, 0x0000ff, 0);
    for (int f = 0; f < frames; ++f) {
        SDL_Rect r{static_cast<Sint16>(f * w), 0, static_cast<Uint16>(w), static_cast<Uint16>(h)};
        // Red rises by 50 and blue falls by 40 per frame, so frame 0 is 40,200,255 and frame 3 is
        // 190,200,135. From a sixth frame on, red would pass 255 and wrap in the cast.
        SDL_FillRect(s, &r, SDL_MapRGB(s->format, static_cast<Uint8>(40 + 50 * f), 200, static_cast<Uint8>(255 - 40 * f)));
    }
    SDL_SaveBMP(s, file.c_str());
    SDL_FreeSurface(s);
}

// Counts log lines that contain the text; a line holding it twice still counts once. Tests compare
// with an exact number, so a message repeated on every frame fails as surely as a missing one.
int LinesWith(const std::string& text)
{
    int count = 0;
    for (const std::string& line : DebugLogLines()) {
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

// The chunks the mixer plays now.
std::vector<Mix_Chunk*> PlayingChunks()
{
    // Filled in channel order. A chunk playing on two channels is listed twice, so comparing with
    // a list of one also proves that it plays only once.
    std::vector<Mix_Chunk*> out;
    for (int channel = 0; channel < Channel::ChannelCount(); ++channel) {
        if (Mix_Playing(channel)) {
            out.push_back(Mix_GetChunk(channel));
        }
    }
    return out;
}

// The animated master script, telling the test which frames ran and which states came.
class SplashScript : public AnimatedAppScript {
public:
    using AnimatedAppScript::AnimatedAppScript;

    void DoState(int state) override
    {
        // The base class goes first, so a state is listed only after its work has been done.
        AnimatedAppScript::DoState(state);
        states.push_back(state);
        stateTimes.push_back(static_cast<unsigned int>(GetClock()->Time()));
    }
    void ShowStuffAtFrame() override
    {
        // Number and time are noted before the base class plays the frame, and the hook is called
        // after it, so the hook sees the sprites, music and text as the frame's commands left
        // them.
        frames.push_back(_frameCounter);
        frameTimes.push_back(static_cast<unsigned int>(GetClock()->Time()));
        AnimatedAppScript::ShowStuffAtFrame();
        if (onFrame) {
            onFrame(_frameCounter);
        }
    }
    // Counts how often DoState ran for the state, not how often it was asked for; a state that was
    // replaced while still waiting is not counted.
    int Visits(int state) const { return static_cast<int>(std::count(states.begin(), states.end(), state)); }
    // Null for an index out of range, and for every index once the splash has emptied its sprite
    // list.
    CastMemberImage* Sprite(size_t i) { return i < _sprites.size() ? _sprites[i] : nullptr; }

    // When a state first ran; 0 when it never did.
    unsigned int TimeOf(int state) const
    {
        for (size_t i = 0; i < states.size(); ++i) {
            if (states[i] == state) {
                return stateTimes[i];
            }
        }
        return 0;
    }

    // states and stateTimes grow together, one entry per run, so the same index belongs to the
    // same run. The same holds for frames and frameTimes.
    std::vector<int> states;
    std::vector<unsigned int> stateTimes;
    std::vector<int> frames;
    std::vector<unsigned int> frameTimes;
    // Called with the frame number at the end of each frame, if a test has set it.
    std::function<void(int)> onFrame;
};

// Owns the framework and the script of one run and writes the files they load. Scene has to come
// before Start, and Start before any stepping. A test that plays several scenes calls TearDown
// itself between them.
class AnimatedAppScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::CopyStartupMedia();
        testing_support::WriteUsableMenu();
        fs::create_directories("debug");
        WriteFile("debug/Profile.2", "");
        WriteFile("debug/AnimatedAppScript.1", "");
        WriteFile("game.cfg", "[game]\r\nallowwebupdater=0\r\nfullscreen=0\r\ncheckcpu=0\r\nallowloadingthread=0\r\n");
        fs::create_directories("cfg");
        // The fade time used unless a test writes this file again before Start, as the test
        // without a fade time and the skip tests do.
        WriteFile("cfg/splash.cfg", "[background]\r\nfadetime=100\r\nmusic=0\r\n");
        WriteStrip("back.bmp", 1, 800, 600);
        WriteStrip("back2.bmp", 1, 800, 600);
        WriteStrip("four.bmp", 4, 20, 20);
        WriteStrip("one.bmp", 1, 30, 10);
        WriteWav("ping.wav", 20000, 800);
        WriteWav("tune.wav", 20000, 300);
        WriteWav("tune2.wav", 20000, 400);
    }
    // The script was built with a pointer to the framework, so it goes first. Tests with several
    // scenes call this by hand and the test runner calls it once more at the end, so it has to
    // cope with an app that is already gone.
    void TearDown() override
    {
        script.reset();
        if (app) {
            app->SetScript(nullptr);
        }
        app.reset();
    }

    // The scene: "main" with the background, the sprites and any further sections.
    static void Scene(const std::string& main, const std::string& rest)
    {
        // Writes the whole file anew, so nothing of an earlier scene remains. The main lines land
        // directly under the [main] heading, so rest has to open with a section heading of its
        // own.
        WriteFile("cfg/splashanim.cfg", "[main]\r\n" + main + "\r\n" + rest);
    }
    // Sprite 0 has four frames and starts visible at 10,10; sprite 1 has a single frame and starts
    // hidden at 100,100. Frame sections appended to this name the sprites by these numbers.
    static std::string TwoSprites()
    {
        return "[animations]\r\nnum=2\r\n"
               "anim0img=four.bmp\r\nanim0frames=4\r\nanim0pos=10,10\r\nanim0transparency=0\r\n"
               "anim1img=one.bmp\r\nanim1pos=100,100\r\nanim1visible=0\r\nanim1transparency=0\r\n";
    }

    void Start()
    {
        app = std::make_unique<Framework>();
        ASSERT_TRUE(app->OnInit(0, nullptr));
        // Time comes from the fake clock here, so the yield between frames is replaced by one that
        // does nothing.
        app->_animationManager->SetFrameYield([] {});
        // The script runs on the animation manager's game time, which is also the clock whose
        // times it records.
        script = std::make_unique<SplashScript>(app.get(), app->_animationManager->GetGameTime());
        app->_animationManager->SetScript(script.get());
    }
    void Step(unsigned int ms = StepMs)
    {
        // The screen fades need no fine steps; the frames and their delays do.
        const int state = script ? script->GetState() : -1;
        // Only a step of the default size is swapped in the fade states; a caller that passes
        // another size gets exactly that. With fadeStepMs at 200 an 8000 ms fade takes about 40
        // steps instead of 800.
        if (ms == StepMs && (state == AppStateSplashLoad || state == AppStateSplashOut || state == AppStateMenu)) {
            ms = fadeStepMs;
        }
        // The clock moves before the framework runs, so this pass already sees the new time.
        ticks.Advance(ms);
        app->DoIt();
    }
    // Steps until the script's current state is the one asked for; false when it never came.
    bool RunUntil(int state)
    {
        // The state is tested before stepping, so a script that is already there returns at once
        // and no time passes.
        for (int i = 0; i < StepLimit; ++i) {
            if (script->GetState() == state) {
                return true;
            }
            Step();
        }
        return false;
    }
    bool RunUntilFrame(int frame)
    {
        for (int i = 0; i < StepLimit; ++i) {
            // Later frames count too, so asking for a frame that has already run returns at once.
            // A frame beyond the scene's last one uses up the step limit and gives false.
            if (!script->frames.empty() && script->frames.back() >= frame) {
                return true;
            }
            Step();
        }
        return false;
    }
    // RunToMenu, failing when a step blocks for seconds: the mixer waits for a fading music
    // before it frees or replaces it. Halting the music lets a blocked step end.
    bool RunToMenuPromptly()
    {
        // The run goes to a second thread because a blocked step cannot time itself out. The five
        // seconds are real time, unlike the fake clock that the run steps.
        std::future<bool> run = std::async(std::launch::async, [this] { return RunToMenu(); });
        if (run.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // The halt frees the blocked step, and the wait must follow before returning: the
            // other thread still uses this fixture, which would otherwise be torn down under it.
            Mix_HaltMusic();
            run.wait();
            ADD_FAILURE() << "a step waited for the music to fade out";
            return false;
        }
        return run.get();
    }
    // The whole splash: the menu is up once the screen has faded in.
    bool RunToMenu()
    {
        if (!RunUntil(AppStateMenuReady)) {
            return false;
        }
        Step();
        return true;
    }

    // After the splash: nothing of it is left on the stage or in the mixer.
    void ExpectSplashGone()
    {
        EXPECT_FALSE(Music::IsPlaying());
        EXPECT_TRUE(PlayingChunks().empty());
        EXPECT_TRUE(script->_sprites.empty());
        EXPECT_EQ(script->_scene, nullptr);
        EXPECT_EQ(script->_subtitle, nullptr);
        // Sprites get their number plus 100 as ID, so sprite 0 is 100 and sprite 1 is 101. Members
        // below 100 belong to the menu and may stay.
        for (CastMember* member : script->_menuCast->GetCastMembers()) {
            EXPECT_LT(member->GetID(), 100) << "a sprite stayed: " << member->GetName();
        }
        EXPECT_EQ(script->_menuCast->GetBackground(), nullptr);
        EXPECT_FALSE(app->_animationManager->FadingIn());
        EXPECT_FALSE(app->_animationManager->FadingOut());
        // One visit each: a skip that left an earlier state change waiting would bring the splash
        // to its end a second time.
        EXPECT_EQ(script->Visits(AppStateSplashOut), 1);
        EXPECT_EQ(script->Visits(AppStateMenu), 1);
        EXPECT_EQ(script->GetNextState(), -1) << "nothing left waiting";
    }

    // Declared before the app and the script, so the fake clock is destroyed after them.
    FakeTicks ticks{1000};
    unsigned int fadeStepMs = StepMs;
    std::unique_ptr<Framework> app;
    std::unique_ptr<SplashScript> script;
};

// A section name holds the frame and the sprite, so frame00003-00001 is frame 3 for sprite 1. Each
// entry in it reads arguments=command: 300,200,200=3 moves the sprite to 300,200 in 200 ms. Most
// effects are checked at the frame that starts them, while those that take time are checked again
// once it has passed.
TEST_F(AnimatedAppScriptTest, SpriteCommandsChangeTheSpritesAtTheirFrames)
{
    Scene("background=back.bmp\r\nseconds=2\r\nframemillis=100\r\n",
          TwoSprites() +
              "[frame00001-00000]\r\nfadein,150=0\r\n"
              "[frame00002-00000]\r\n300,200,200=3\r\n"
              "[frame00003-00000]\r\n2.5,0=4\r\n"
              "[frame00003-00001]\r\nshow=0\r\n128=1\r\n3=2\r\n"
              "[frame00004-00000]\r\n2=8\r\n"
              "[frame00004-00001]\r\nv=9\r\n45,0=6\r\n"
              "[frame00005-00000]\r\n0,1,2,9=8\r\n"
              "[frame00005-00001]\r\n10,0=5\r\n"
              "[frame00006-00000]\r\n-1=8\r\n"
              "[frame00006-00001]\r\n0,0=5\r\nh=9\r\n"
              "[frame00007-00000]\r\nfadeout=0\r\n"
              "[frame00008-00001]\r\nhide=0\r\noff=9\r\n");
    Start();
    // What one frame should have done to sprites 0 and 1. The hook below picks the entry by its
    // frame number.
    struct Check {
        int frame;
        std::function<void(CastMemberImage*, CastMemberImage*)> expect;
    };
    const std::vector<Check> checks = {
        {1,
         [](CastMemberImage* a, CastMemberImage* b) {
             EXPECT_TRUE(a->IsVisible());
             EXPECT_EQ(a->GetAlpha(), 0) << "a fade-in starts from nothing";
             EXPECT_TRUE(a->Fading());
             EXPECT_FALSE(b->IsVisible()) << "anim1visible=0";
             EXPECT_EQ(a->GetID(), 100);
             EXPECT_EQ(b->GetID(), 101);
         }},
        {2, [](CastMemberImage* a, CastMemberImage*) { EXPECT_TRUE(a->IsMoving()); }},
        {3,
         [](CastMemberImage* a, CastMemberImage* b) {
             // The fade of 150 ms began at frame 1. Frames are 100 ms apart, so it is still
             // running at frame 2 and over by frame 3.
             EXPECT_EQ(a->GetAlpha(), 255) << "faded in over 150 ms";
             EXPECT_TRUE(b->IsVisible());
             EXPECT_EQ(b->GetAlpha(), 128);
             EXPECT_EQ(b->GetPriority(), 3);
         }},
        {4,
         [](CastMemberImage* a, CastMemberImage* b) {
             EXPECT_EQ(a->GetX(), 300) << "the move of frame 2 took 200 ms";
             EXPECT_EQ(a->GetY(), 200);
             // A sequence of a single number, 2=8, holds the sprite on that frame and ends its
             // looping.
             EXPECT_EQ(a->GetFrame(), 2);
             EXPECT_FALSE(a->GetLooping());
             EXPECT_NEAR(a->GetScale(), 2.5f, 0.01f) << "scaled at frame 3 in no time";
             EXPECT_TRUE(b->GetImage()->IsMirroredVertical());
         }},
        {5,
         [](CastMemberImage* a, CastMemberImage* b) {
             EXPECT_TRUE(a->GetLooping()) << "a sequence loops a sprite that did not";
             EXPECT_EQ(a->GetLoopSpeed(), 100);
             // The scene asks for 0,1,2,9. The strip has frames 0 to 3, so the 9 is brought down
             // to 3.
             EXPECT_EQ(a->GetFrameSequenceString(), "0,1,2,3") << "9 is past the last frame";
             EXPECT_NEAR(std::fabs(b->GetRotation()), 45.0f, 0.01f) << "turned at frame 4 in no time";
             EXPECT_NEAR(b->GetRotatingIncrement(), 10.0f, 0.01f);
         }},
        {6,
         [](CastMemberImage* a, CastMemberImage* b) {
             EXPECT_EQ(a->GetFrameSequenceString(), "None") << "-1 clears the sequence";
             EXPECT_FALSE(b->GetImage()->IsMirroredVertical() && !b->GetImage()->IsMirroredHorizontal());
             EXPECT_TRUE(b->GetImage()->IsMirroredHorizontal());
         }},
        {7,
         [](CastMemberImage* a, CastMemberImage*) {
             EXPECT_TRUE(a->Fading());
             EXPECT_EQ(a->GetAlpha(), 255) << "a fade-out starts from full";
         }},
        {8,
         [](CastMemberImage* a, CastMemberImage* b) {
             // Frame 7 began the fade-out from 255, so one frame later some of it must be gone.
             EXPECT_LT(a->GetAlpha(), 255);
             EXPECT_FALSE(b->IsVisible());
             EXPECT_FALSE(b->GetImage()->IsMirroredHorizontal());
             EXPECT_FALSE(b->GetImage()->IsMirroredVertical());
         }},
    };
    int checked = 0;
    // Runs inside RunToMenu, so the locals it captures by reference are still alive whenever it is
    // called.
    script->onFrame = [&](int frame) {
        for (const Check& c : checks) {
            if (c.frame == frame) {
                SCOPED_TRACE(frame);
                c.expect(script->Sprite(0), script->Sprite(1));
                ++checked;
            }
        }
    };
    ASSERT_TRUE(RunToMenu());
    // A frame that never ran would skip its checks without a sound; comparing the counts turns
    // that into a failure.
    EXPECT_EQ(checked, static_cast<int>(checks.size()));
    ExpectSplashGone();
}


// Worked through with whole-number division: 1000 / 100 is 10, times 1 second gives a limit of 10
// and frames 1 to 9. 1000 / 300 is 3, times 2 gives 6 and frames 1 to 5. 1000 / 1500 is 0, so no
// frame runs, yet the splash must still reach the menu.
TEST_F(AnimatedAppScriptTest, FramesRunOneEveryFrameMillisUpToTheLimitThenTheSplashMovesOn)
{
    struct Case {
        int frameMillis;
        int seconds;
        int frames;
    };
    // The limit is (1000 / framemillis) x seconds; frames 1 to limit - 1 run.
    const std::vector<Case> cases = {{100, 1, 9}, {300, 2, 5}, {1500, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameMillis);
        // The sound is placed in frame 0, which is not among the frames that run, since they count
        // from 1.
        Scene("background=back.bmp\r\nseconds=" + std::to_string(c.seconds) + "\r\nframemillis=" +
                  std::to_string(c.frameMillis) + "\r\n",
              TwoSprites() + "[frame00000-00000]\r\nping.wav=98\r\n");
        Start();
        ASSERT_TRUE(RunToMenu());
        std::vector<int> expected;
        for (int f = 1; f <= c.frames; ++f) {
            expected.push_back(f);
        }
        EXPECT_EQ(script->frames, expected);
        for (size_t i = 1; i < script->frameTimes.size(); ++i) {
            EXPECT_EQ(script->frameTimes[i] - script->frameTimes[i - 1], static_cast<unsigned int>(c.frameMillis));
        }
        // The frame clock ticks once more after the last frame, and that tick finds the limit
        // reached. With 100 ms frames the tick comes 100 ms after frame 9 and the done state 500
        // ms after the tick. Without any frames the first run of the animation state takes the
        // tick's place.
        const unsigned int lastTick = c.frames > 0 ? script->frameTimes.back() + c.frameMillis
                                                   : script->TimeOf(AppStateSplashAnim);
        EXPECT_EQ(script->TimeOf(AppStateSplashDone) - lastTick, 500u);
        EXPECT_EQ(script->Visits(AppStateSplashDone), 1);
        ExpectSplashGone();
        // Releases the script and the framework before the next case starts its own; the files on
        // disk stay and the next Scene overwrites its file.
        TearDown();
    }
}

TEST_F(AnimatedAppScriptTest, ASplashWithoutFadeTimeStillPlaysItsFrames)
{
    // Replaces the file from SetUp, leaving out fadetime. 1000 / 250 is 4 for the one second, so
    // frames 1 to 3 are expected.
    WriteFile("cfg/splash.cfg", "[background]\r\nmusic=0\r\n");
    Scene("background=back.bmp\r\nseconds=1\r\nframemillis=250\r\n", TwoSprites());
    Start();
    ASSERT_TRUE(RunToMenu());
    EXPECT_EQ(script->frames, (std::vector<int>{1, 2, 3}));
    ExpectSplashGone();
}

TEST_F(AnimatedAppScriptTest, AFrameTimeOfNothingOrLessPlaysTheSceneAtTheDefaultFrameTime)
{
    // 500 ms frames: two a second, for the scene's three seconds.
    for (const char* frameMillis : {"0", "-1"}) {
        SCOPED_TRACE(frameMillis);
        Scene(std::string("background=back.bmp\r\nseconds=3\r\nframemillis=") + frameMillis + "\r\n", TwoSprites());
        Start();
        ASSERT_TRUE(RunToMenu());
        ASSERT_EQ(script->frames, (std::vector<int>{1, 2, 3, 4, 5}));
        // Two frames a second for three seconds give a limit of 6 and so frames 1 to 5, with four
        // gaps of 500 ms between the first and the last.
        EXPECT_EQ(script->frameTimes.back() - script->frameTimes.front(), 4 * 500u);
        // The rejected value is part of the text searched for, so the line of one case is not
        // counted for the other.
        EXPECT_EQ(LinesWith(std::string("framemillis is ") + frameMillis + ", not a frame time"), 1);
        ExpectSplashGone();
        TearDown();
    }
}

TEST_F(AnimatedAppScriptTest, ASceneWithoutBackgroundMakesNoSpritesAndMovesOnAfterALittleWhile)
{
    // First a file that has sprites and a sound but no background entry, then no file at all. Both
    // must end the same way, without running a frame.
    for (const bool file : {true, false}) {
        SCOPED_TRACE(file);
        if (file) {
            Scene("seconds=5\r\n", TwoSprites() + "[frame00001-00000]\r\nping.wav=98\r\n");
        } else {
            fs::remove("cfg/splashanim.cfg");
        }
        Start();
        ASSERT_TRUE(RunToMenu());
        EXPECT_TRUE(script->frames.empty());
        EXPECT_EQ(script->TimeOf(AppStateSplashDone) - script->TimeOf(AppStateSplashLoad), 50u);
        ExpectSplashGone();
        TearDown();
    }
}

// Covers entries that are given and defaults where they are left out, read before the first frame
// can change them.
TEST_F(AnimatedAppScriptTest, SpritesStartAsTheirEntriesSay)
{
    Scene("background=back.bmp\r\nseconds=1\r\nframemillis=100\r\n",
          "[animations]\r\nnum=3\r\n"
          "anim0img=four.bmp\r\nanim0frames=4\r\nanim0pos=40,50\r\nanim0shadow=3,4\r\nanim0pri=7\r\nanim0alpha=100\r\n"
          "anim0loops=2\r\nanim0speed=50\r\nanim0smooth=0\r\nanim0scale=1.5\r\nanim0rotation=30\r\n"
          "anim0mirror=h\r\nanim0sequence=1,3\r\n"
          "anim1img=four.bmp\r\nanim1frames=4\r\nanim1rotation=5\r\nanim1rotmillis=100\r\nanim1sequence=2\r\n"
          "anim1visible=0.5\r\nanim1mirror=v\r\n"
          "anim2img=one.bmp\r\nanim2visible=0\r\nanim2loops=-1\r\nanim2speed=10\r\n");
    Start();
    ASSERT_TRUE(RunUntil(AppStateSplashLoad));
    Step();
    CastMemberImage* a = script->Sprite(0);
    CastMemberImage* b = script->Sprite(1);
    CastMemberImage* c = script->Sprite(2);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->GetX(), 40);
    EXPECT_EQ(a->GetY(), 50);
    EXPECT_EQ(a->GetPriority(), 7);
    EXPECT_EQ(a->GetAlpha(), 100);
    EXPECT_EQ(a->GetShadowPos().x, 3);
    EXPECT_EQ(a->GetShadowPos().y, 4);
    EXPECT_TRUE(a->GetLooping());
    EXPECT_EQ(a->GetLoopTimes(), 2);
    EXPECT_EQ(a->GetLoopSpeed(), 50) << "already looping: the sequence keeps its speed";
    EXPECT_EQ(a->GetFrameSequenceString(), "1,3");
    EXPECT_NEAR(a->GetScale(), 1.5f, 0.01f);
    // Without a rotmillis entry the rotation is a fixed angle. Only its size is compared, so the
    // sign in which it is stored does not matter.
    EXPECT_NEAR(std::fabs(a->GetRotation()), 30.0f, 0.01f);
    EXPECT_TRUE(a->GetImage()->IsMirroredHorizontal());
    EXPECT_TRUE(a->IsVisible());
    EXPECT_FALSE(a->AllowInput());
    EXPECT_FALSE(a->AllowDragging());
    EXPECT_FALSE(a->AllowClicks());
    EXPECT_TRUE(a->IsDeletedOnRemovedFromCast());

    // Sprite 1 has no pri entry, so this is the default priority.
    EXPECT_EQ(b->GetPriority(), 5);
    EXPECT_TRUE(b->IsVisible()) << "0.5 is not 0";
    // With rotmillis given, the same rotation entry sets the size of a turning step instead of a
    // fixed angle.
    EXPECT_NEAR(b->GetRotatingIncrement(), 5.0f, 0.01f);
    // A start sequence of one number behaves like the command: the sprite stays on frame 2 and
    // does not loop.
    EXPECT_FALSE(b->GetLooping());
    EXPECT_EQ(b->GetFrame(), 2);
    EXPECT_TRUE(b->GetImage()->IsMirroredVertical());

    EXPECT_FALSE(c->IsVisible());
    EXPECT_FALSE(c->GetLooping()) << "one frame does not loop";
    EXPECT_EQ(script->_menuCast->GetBackground(), script->_backgroundImage);
    ASSERT_NE(script->_backgroundImage, nullptr);
    EXPECT_EQ(script->_backgroundImage->GetW(), 800);
}

// hide and show are both command 0 for sprite 1 in frame 1, so only show, the later one, may
// remain. 128=1 is another kind of command and is untouched.
TEST_F(AnimatedAppScriptTest, OfTwoCommandsOfOneKindInAFrameTheLastReadStays)
{
    Scene("background=back.bmp\r\nseconds=1\r\nframemillis=100\r\n",
          TwoSprites() + "[frame00001-00001]\r\nhide=0\r\nshow=0\r\n128=1\r\n");
    Start();
    ASSERT_TRUE(RunUntil(AppStateSplashLoad));
    ASSERT_EQ(script->_keyFrames.count(1), 1u);
    const std::vector<KeyframeChange*>& changes = script->_keyFrames[1];
    ASSERT_EQ(changes.size(), 2u) << "the store names the section once per key: no change twice";
    EXPECT_EQ(changes[0]->arguments, "128");
    EXPECT_EQ(changes[1]->arguments, "show");
    // The dropped entry is gone from the loaded scene as well, not just from the list of changes.
    // The keys come back as 128 before show, although the file has show first.
    EXPECT_EQ(script->_scene->GetKeysInSection("frame00001-00001"), (std::vector<std::string>{"128", "show"}));
    EXPECT_EQ(LinesWith("DELETING DUPLICATE FRAME!! 0"), 1);
    ASSERT_TRUE(RunUntilFrame(1));
    EXPECT_TRUE(script->Sprite(1)->IsVisible());
    // Showing the sprite leaves its alpha at the 128 set by the other command.
    EXPECT_EQ(script->Sprite(1)->GetAlpha(), 128);

    script->DeleteKeyFrame(1);
    // Deleting a frame that has no changes must be harmless.
    script->DeleteKeyFrame(99);
    EXPECT_EQ(script->_keyFrames.count(1), 0u);
}

// In these scenes 94 is music, 95 the background, 96 the subtitle text and 98 a sound. Empty
// arguments undo: =96 clears the text and =95 brings back the background the scene began with.
TEST_F(AnimatedAppScriptTest, MusicSoundsSubtitlesAndBackgroundsComeAtTheirFrames)
{
    Scene("background=back.bmp\r\nseconds=2\r\nframemillis=100\r\n",
          TwoSprites() +
              "[subtitle]\r\npos=50,500\r\nshadow=2,2\r\ncol=255,255,0\r\nshadowcol=0,0,0\r\njustify=2\r\nwidth=700\r\n"
              "font=fonts/arial.ttf\r\nfontsize=20\r\nfontstyle=1\r\n"
              "[frame00001-00000]\r\ntune.wav=94\r\nWelcome=96\r\nping.wav=98\r\n"
              "[frame00002-00000]\r\nfadeout,20000=94\r\n"
              "[frame00003-00000]\r\ntune2.wav,1000,2=94\r\n=96\r\n"
              "[frame00004-00000]\r\nping.wav,1=98\r\nback2.bmp=95\r\n1.5,10,20=97\r\n"
              "[frame00005-00000]\r\nLater=96\r\n=95\r\n");
    Start();
    Image* firstBackground = nullptr;
    CastMemberText* subtitle = nullptr;
    script->onFrame = [&](int frame) {
        SCOPED_TRACE(frame);
        // Looks for the name before using the brackets, because the brackets would insert an empty
        // entry and upset the count of loaded sounds at frame 4.
        Sound* ping = script->_sounds.count("ping.wav") ? script->_sounds["ping.wav"] : nullptr;
        switch (frame) {
        case 1:
            EXPECT_TRUE(Music::IsPlaying());
            ASSERT_NE(script->_music, nullptr);
            EXPECT_EQ(script->_music->GetName(), "Musictune.wav");
            ASSERT_NE(ping, nullptr);
            EXPECT_EQ(PlayingChunks(), std::vector<Mix_Chunk*>{ping->GetChunk()});
            // Silences the first ping, so that a chunk playing at frame 4 can only come from the
            // second command.
            Channel::StopAll();
            subtitle = script->_subtitle;
            ASSERT_NE(subtitle, nullptr);
            EXPECT_EQ(subtitle->GetText(), "Welcome");
            EXPECT_EQ(subtitle->GetX(), 50);
            EXPECT_EQ(subtitle->GetY(), 500);
            EXPECT_TRUE(subtitle->IsVisible());
            EXPECT_TRUE(script->_menuCast->Contains(subtitle));
            firstBackground = script->_backgroundImage;
            EXPECT_EQ(script->_menuCast->GetBackground(), firstBackground);
            break;
        case 2:
            // The fade of 20000 ms is far from over when frame 3 replaces the music 100 ms later,
            // which is the case where the mixer could block.
            EXPECT_TRUE(Music::IsFadingOut());
            EXPECT_EQ(script->_music->GetName(), "Musictune.wav") << "a fade-out keeps the music";
            break;
        case 3:
            EXPECT_TRUE(Music::IsFadingIn());
            EXPECT_EQ(script->_music->GetName(), "Musictune2.wav");
            // The same text member is used again with new text; no second one is made.
            EXPECT_EQ(script->_subtitle, subtitle);
            EXPECT_EQ(subtitle->GetText(), "");
            break;
        case 4:
            EXPECT_EQ(script->_sounds.size(), 1u) << "loaded once";
            EXPECT_EQ(PlayingChunks(), std::vector<Mix_Chunk*>{ping->GetChunk()}) << "played again";
            EXPECT_NE(script->_backgroundImage, firstBackground);
            EXPECT_EQ(script->_menuCast->GetBackground(), script->_backgroundImage);
            break;
        case 5:
            EXPECT_EQ(subtitle->GetText(), "Later");
            EXPECT_EQ(script->_menuCast->GetBackground(), script->_backgroundImage) << "the scene's own again";
            // Called by hand in the middle of the scene: it has to empty the subtitle and stop the
            // music, and the splash must still end properly afterwards.
            script->ResetGlobalAnimationDefaults();
            EXPECT_EQ(subtitle->GetText(), "");
            EXPECT_FALSE(Music::IsPlaying());
            break;
        default:
            break;
        }
    };
    ASSERT_TRUE(RunToMenuPromptly()) << "replacing a music that fades out must not wait for the fade";
    ExpectSplashGone();
}

// Skips the animation with a key when the run gets somewhere: a state, or a frame.
struct SkipCase {
    const char* name;
    SDLKey key;
    // Waited for only when frame is 0; a row with a frame leaves it at 0.
    int state;
    int frame;
};

// Found by the test library through its name and used to print a row field by field when a case
// fails.
void PrintTo(const SkipCase& c, std::ostream* out)
{
    testing_support::PrintFields(out, "name", c.name, "key", c.key, "state", c.state, "frame", c.frame);
}

class AnimatedAppScriptSkipTest : public AnimatedAppScriptTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(AnimatedAppScriptSkipTest, SkippingLeavesNothingOfTheSplashBehind)
{
    const SkipCase& c = GetParam();
    // The music's fade-outs take seconds of the mixer's own time.
    WriteFile("cfg/splash.cfg", "[background]\r\nfadetime=8000\r\nmusic=0\r\n");
    // Shortens the run through the long screen fades only; the animation itself keeps its 10 ms
    // steps, which the exact delay checked after a skip depends on.
    fadeStepMs = 200;
    // Frame 2 starts a move of 3000 ms and fades of 1000 and 5000 ms. The move is longer than the
    // whole two-second scene, so a skip after it has started always finds it unfinished.
    Scene("background=back.bmp\r\nseconds=2\r\nframemillis=100\r\n",
          TwoSprites() +
              "[frame00001-00000]\r\ntune.wav=94\r\nping.wav,-1=98\r\nfadein,100=0\r\n"
              "[frame00002-00000]\r\nfadeout,5000=94\r\nfadeout,1000=0\r\n"
              "[frame00002-00001]\r\n50,50,3000=3\r\n");
    Start();
    if (c.frame > 0) {
        ASSERT_TRUE(RunUntilFrame(c.frame));
    } else {
        ASSERT_TRUE(RunUntil(c.state));
    }
    // State, waiting state and frame count are taken before the key, so that the checks below can
    // tell what the key changed.
    const int state = script->GetState();
    const int next = script->GetNextState();
    const size_t framesBefore = script->frames.size();
    const unsigned int pressed = static_cast<unsigned int>(script->GetClock()->Time());
    // Goes in through the framework, so the way from there to the script is tested as well;
    // another test calls the script's KeyUp directly.
    app->OnKeyUp(c.key, KMOD_NONE, 0);
    if (state == AppStateSplashAnim) {
        EXPECT_EQ(script->GetState(), AppStateSplashDone);
        ASSERT_TRUE(RunToMenuPromptly());
        EXPECT_EQ(script->frames.size(), framesBefore) << "no frame runs after the skip";
        // The key only asks for the done state, which then runs in the next step, 10 ms later.
        EXPECT_EQ(script->TimeOf(AppStateSplashDone) - pressed, 10u);
    } else {
        EXPECT_EQ(script->GetState(), state) << "only the frames are cut short";
        EXPECT_EQ(script->GetNextState(), next);
        ASSERT_TRUE(RunToMenuPromptly());
    }
    ExpectSplashGone();
}

// Frames 3 and 4 come after frame 2 has started its fade-outs. Frame 19 is the last: 1000 / 100
// times 2 seconds gives a limit of 20. The rows with frame 0 press the key in a state where no
// frames run.
INSTANTIATE_TEST_SUITE_P(
    Keys, AnimatedAppScriptSkipTest,
    ::testing::Values(SkipCase{"SpaceDuringTheFadeIn", SDLK_SPACE, AppStateSplashLoad, 0},
                      SkipCase{"ReturnAtTheFirstFrame", SDLK_RETURN, 0, 1},
                      SkipCase{"EscapeWhileTheSpriteAndTheMusicFadeOut", SDLK_ESCAPE, 0, 3},
                      SkipCase{"SpaceWhileTheSpriteAndTheMusicFadeOut", SDLK_SPACE, 0, 4},
                      SkipCase{"ReturnAtTheLastFrame", SDLK_RETURN, 0, 19},
                      SkipCase{"EscapeAfterTheLastFrame", SDLK_ESCAPE, AppStateSplashDone, 0},
                      SkipCase{"SpaceDuringTheFadeOut", SDLK_SPACE, AppStateSplashOut, 0}),
    testing_support::CaseNamed());

TEST_F(AnimatedAppScriptTest, TheSkipKeysAreTakenInEveryStateAndOtherKeysAreNot)
{
    Scene("background=back.bmp\r\nseconds=2\r\nframemillis=100\r\n", TwoSprites());
    Start();
    for (int state : {AppStateSplashLoad, AppStateSplashDone, AppStateMenu, AppStateGameFirst}) {
        for (SDLKey key : {SDLK_RETURN, SDLK_SPACE, SDLK_ESCAPE, SDLK_a, SDLK_F1}) {
            // The state becomes current at once but is due only 100000 ms later, so it also stays
            // the next state. A key that changed anything would show in one of the two.
            script->ChangeState(state, 100000);
            const bool skipKey = key == SDLK_RETURN || key == SDLK_SPACE || key == SDLK_ESCAPE;
            // The return value tells whether the key was taken. The skip keys are taken here
            // although they change nothing in these states.
            EXPECT_EQ(script->KeyUp(key, KMOD_NONE, 0, false), skipKey) << state << " " << key;
            EXPECT_EQ(script->GetState(), state);
            EXPECT_EQ(script->GetNextState(), state);
            EXPECT_FALSE(script->KeyDown(key, KMOD_NONE, 0, false));
        }
    }
    // Only while the animation state is current does a skip key replace the waiting state; another
    // key leaves it waiting.
    script->ChangeState(AppStateSplashAnim, 100);
    EXPECT_FALSE(script->KeyUp(SDLK_a, KMOD_NONE, 0, false));
    EXPECT_EQ(script->GetNextState(), AppStateSplashAnim);
    EXPECT_TRUE(script->KeyUp(SDLK_SPACE, KMOD_NONE, 0, false));
    EXPECT_EQ(script->GetNextState(), AppStateSplashDone);
}

// Each mistake should cost no more than its own command or sprite: the limit is 10, so frames 1 to
// 9 still have to run. Frame 3 also sends commands to sprites 1 and 2, whose entries are faulty,
// to show that they do not stop the scene.
TEST_F(AnimatedAppScriptTest, ASceneFullOfMistakesIsPlayedAroundThemToItsEnd)
{
    Scene("background=back.bmp\r\nseconds=1\r\nframemillis=100\r\n",
          "[animations]\r\nnum=4\r\n"
          "anim0img=four.bmp\r\nanim0frames=4\r\nanim0pos=10,10\r\nanim0transparency=0\r\n"
          "anim1img=four.bmp\r\nanim1frames=0\r\n"
          "anim2img=missing.bmp\r\nanim2frames=2\r\nanim2loops=-1\r\nanim2speed=40\r\n"
          "anim3img=one.bmp\r\nanim3pos=70,80\r\nanim3loops=3\r\nanim3speed=-20\r\n"
          "[frame00001-00000]\r\nfadein,-5=0\r\n10,10,-100=3\r\n2,-1=4\r\n5,-9=6\r\n-40,2=7\r\n"
          "[frame00002-00000]\r\n5=3\r\n3=4\r\nnosuch.wav=98\r\nnosuch.ogg=94\r\n"
          "[frame00002-00007]\r\nshow=0\r\n"
          "[frame00002--0003]\r\nshow=0\r\n"
          "[frame00003-00001]\r\nshow=0\r\n300,300,100=3\r\n1,2,3=8\r\nh=9\r\n"
          "[frame00003-00002]\r\nfadein=0\r\n2=8\r\n"
          "[frame00004-00000]\r\nmissingback.bmp=95\r\nwobble=0\r\nsideways=9\r\nx=42\r\nfadeout,-3=94\r\n"
          "[frame00005-00000]\r\nshow=0\r\n");
    Start();
    ASSERT_TRUE(RunToMenu());
    EXPECT_EQ(script->frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Part of a log line with the number of times it must appear. Sprites count from 0 to 3 here,
    // so both 7 and -3 are out of range.
    const std::vector<std::pair<std::string, int>> lines = {
        {"sprite 1 (four.bmp) has 0 frames", 1},
        {"the image missing.bmp of sprite 2 did not load", 1},
        {"Sprite 3 (one.bmp) has a loop time below 0", 1},
        {"(fadein,-5) skipped: a time below 0", 1},
        {"(10,10,-100) skipped: a time below 0", 1},
        {"(2,-1) skipped: a time below 0", 1},
        {"(5,-9) skipped: a time below 0", 1},
        {"(-40,2) skipped: a time below 0", 1},
        {"(5) skipped: it needs 2 values", 1},
        {"(3) skipped: it needs 2 values", 1},
        {"The splash sound nosuch.wav did not load", 1},
        {"(nosuch.ogg) skipped: the music nosuch.ogg did not load", 1},
        {"Frame 2 names sprite 7, but the scene has 4 sprites", 1},
        {"Frame 2 names sprite -3, but the scene has 4 sprites", 1},
        {"The splash background missingback.bmp did not load", 1},
        {"(wobble) skipped: an unknown word", 1},
        {"(sideways) skipped: an unknown word", 1},
        {"command 42 (x) skipped: an unknown command", 1},
        {"(fadeout,-3) skipped: a time below 0", 1},
    };
    for (const auto& [text, count] : lines) {
        EXPECT_EQ(LinesWith(text), count) << text;
    }
    ExpectSplashGone();
}

TEST_F(AnimatedAppScriptTest, TheSpritesOfAMistakenSceneStayWhereTheyWere)
{
    // Both commands carry a time below 0 and must be dropped whole, not carried out at once: the
    // sprite keeps the position from its entry and its full alpha.
    Scene("background=back.bmp\r\nseconds=1\r\nframemillis=100\r\n",
          TwoSprites() + "[frame00001-00000]\r\n300,300,-100=3\r\nfadeout,-5=0\r\n");
    Start();
    // Two frames after the commands, so a move or fade that had been started by mistake would have
    // had 200 ms to show.
    ASSERT_TRUE(RunUntilFrame(3));
    CastMemberImage* a = script->Sprite(0);
    EXPECT_EQ(a->GetX(), 10);
    EXPECT_FALSE(a->IsMoving());
    EXPECT_EQ(a->GetAlpha(), 255);
    EXPECT_FALSE(a->Fading());
}

} // namespace
