/*
 * Runs the application on a copied game directory and a fake clock, from its start to the main
 * menu, then tries its developer keys inside a round. The base fixture copies the data into the
 * working directory, each test builds an application, and TearDown destroys it. Two tests go
 * through the static Application::Execute; the others call OnInit directly and so get a script
 * without entering the main loop. The key tests add sounds, a board model and a round timer, turn
 * developer mode on with the chord, and compare snapshots taken before and after a key.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "framework/dialogs/DialogAttributes.h"
#include "framework/runtime/Application.h"
#include "framework/runtime/GameTime.h"
#include "framework/runtime/Timer.h"
#include "framework/shell/AppScript.h"
#include "framework/stage/AnimationManager.h"
#include "framework/media/Font.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/OrvanGameLogic.h"
#include "game/flow/OrvanApp.h"
#include "game/flow/OrvanScript.h"
#include "tests/support/NamedSounds.h"
#include "tests/support/TestSupport.h"
#include "tests/support/CasePrinting.h"

namespace fs = std::filesystem;
using testing_support::DebugLogContains;
using testing_support::DebugLogLines;
using testing_support::FakeTicks;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

// With the limit below, a stuck run ends after 20000 x 10 ms, which is 200 seconds of game time.
constexpr unsigned FrameMs = 10;
// Far more frames than the way to the menu takes; a run that gets here is stuck.
constexpr int FrameLimit = 20000;

// The game directory as scripts/play leaves it for a player who has played before: the data
// set, the settings (without the update check, which would go to the network) and a player list.
void PrepareGameDirectory()
{
    // The targets are bare names, so everything lands in the current directory. fs::copy throws
    // when a target file already exists, so each test has to start in a directory that does not
    // hold these files yet.
    for (const char* part : {"cfg", "fonts", "images", "music", "sounds"}) {
        fs::copy(fs::path(ORVANDEL_DATA_DIR) / part, part, fs::copy_options::recursive);
    }
    WriteFile("game.cfg", "[game]\r\nallowwebupdater=0\r\n");
    WriteFile("players.cfg", "[info]\r\nn=1\r\n");
}

// The program as main runs it, stepping the injected clock one frame before every frame and
// posting a quit once the shell's main menu is ready.
class SteppedApp : public OrvanApp {
public:
    // Wraps the base DoIt: the clock moves first, then the real frame runs, then the script's new
    // state is read. A run past the limit quits with -99, so the test that expects status 0 fails
    // instead of hanging.
    void DoIt() override
    {
        if (++frames > FrameLimit) {
            Application::Quit(-99);
            return;
        }
        // Taken before the base DoIt has run even once, so it shows which script the stage already
        // had when the loop began.
        if (frames == 1) {
            stageScriptAtStart = _animationManager->GetScript();
        }
        ticks->Advance(FrameMs);
        OrvanApp::DoIt();
        const int state = GetOrvanScript()->GetState();
        // Sampled once a frame, so a state that comes and goes within one frame leaves no entry.
        // The -1 in lastState makes the first state count as a change as long as no state has that
        // value.
        if (state != lastState) {
            states.push_back(state);
            lastState = state;
        }
        // The menu state can last for several frames, so the flag keeps the quit to one event.
        // SDL_PushEvent copies the event, so a local is enough.
        if (state == AppStateMenuReady && !quitPosted) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            quitPosted = true;
        }
    }

    FakeTicks* ticks = nullptr;
    int frames = 0;
    int lastState = -1;
    std::vector<int> states;
    bool quitPosted = false;
    StageScript* stageScriptAtStart = nullptr;
};

class OrvanAppTest : public ::testing::Test {
protected:
    void SetUp() override { PrepareGameDirectory(); }
    void TearDown() override { app.reset(); }

    // Declared before app, so the clock outlives the application, which may hold a pointer to it
    // as SteppedApp does.
    FakeTicks ticks{1000};
    std::unique_ptr<OrvanApp> app;
};

TEST_F(OrvanAppTest, RunsTheShellFromTheGameScriptToTheMenuAndEndsWithStatusZeroOnAQuit)
{
    auto stepped = std::make_unique<SteppedApp>();
    stepped->ticks = &ticks;
    SteppedApp* run = stepped.get();
    app = std::move(stepped);
    EXPECT_EQ(app->GetOrvanScript(), nullptr);

    // Execute is static and is handed no application, so one has to be constructed beforehand. The
    // script must still exist after it returns, because the checks below use it.
    EXPECT_EQ(Application::Execute(0, nullptr), 0);

    ASSERT_NE(app->GetOrvanScript(), nullptr);
    EXPECT_EQ(run->stageScriptAtStart, app->GetOrvanScript());
    EXPECT_TRUE(run->quitPosted) << "the menu was not reached in " << run->frames << " frames";
    ASSERT_FALSE(run->states.empty());
    EXPECT_EQ(run->states.back(), AppStateMenuReady);
    // The caption's storage belongs to SDL, so this pointer must not be freed.
    char* title = nullptr;
    SDL_WM_GetCaption(&title, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title, "Orvandel");
    EXPECT_TRUE(DebugLogContains("Orvandel 1.215, a gem-matching game"));
    EXPECT_TRUE(DebugLogContains("Orvandel Version: 1.215"));
    EXPECT_TRUE(DebugLogContains("Exiting with code  0"));
    for (const std::string& line : DebugLogLines()) {
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
    }
}

// Without an animation manager the start gives up with -4 before a script is made.
// LoadGameResources then has no script to load for and answers 0.
TEST_F(OrvanAppTest, AStartThatFindsNoScreenMakesNoScriptAndFails)
{
    class NoScreenApp : public OrvanApp {
        AnimationManager* CreateAnimationManager(bool) override { return nullptr; }
    };
    app = std::make_unique<NoScreenApp>();
    EXPECT_EQ(Application::Execute(0, nullptr), -4);
    EXPECT_EQ(app->GetOrvanScript(), nullptr);
    EXPECT_EQ(app->LoadGameResources(false), 0);
}

TEST_F(OrvanAppTest, StartsWithTheGamesFontsAndGoldDialogLooksAndLeavesThePlainLookAlone)
{
    app = std::make_unique<OrvanApp>();
    ASSERT_TRUE(app->OnInit(0, nullptr));
    EXPECT_TRUE(Application::DropShadowsAllowed());
    EXPECT_EQ(app->GetGameName(), "Orvandel");
    ASSERT_NE(app->_fonts[Framework::FontNormal], nullptr);
    EXPECT_TRUE(app->_fonts[Framework::FontNormal]->IsOpen()) << "fonts/bnkgothm.ttf";
    const Color gold(247, 186, 54, 255);
    const Color black(0, 0, 0, 255);
    auto same = [](const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    for (DialogAttributes* look : {app->_dialogAttributes, app->_dialogAttributesYesNo}) {
        ASSERT_NE(look, nullptr);
        EXPECT_TRUE(same(look->_textColor, gold));
        EXPECT_TRUE(same(look->_textShadowColor, black));
        EXPECT_TRUE(same(look->_borderColor1, gold));
        EXPECT_TRUE(same(look->_borderColor2, black));
        EXPECT_TRUE(same(look->_fifthColor, black));
        EXPECT_EQ(look->_borderWidth, 1);
        EXPECT_EQ(look->_shadowDepth, 1);
    }
    // The engine's own look for dialogs that bring their skin.
    EXPECT_TRUE(same(app->_dialogAttributesPlain->_textColor, Color(255, 255, 255, 255)));
    EXPECT_EQ(app->_dialogAttributesPlain->_shadowDepth, 0);
}

TEST_F(OrvanAppTest, LoadingGameResourcesBeforeTheScriptExistsLoadsNothing)
{
    app = std::make_unique<OrvanApp>();
    EXPECT_EQ(app->LoadGameResources(false), 0);
    EXPECT_EQ(app->LoadGameResources(true), 0);
    ASSERT_TRUE(app->OnInit(0, nullptr));
    EXPECT_EQ(app->LoadGameResources(false), 1) << "the script's loader runs once the script exists";
}

// The file is read while the application is still alive, so a log written out only at shutdown
// would fail here.
TEST_F(OrvanAppTest, TheLogOfARunningGameReachesTheDiskWhileItIdles)
{
    app = std::make_unique<OrvanApp>();
    ASSERT_TRUE(app->OnInit(0, nullptr));
    app->DebugVar(0, "a line written while playing");
    app->OnIdle(0u);
    EXPECT_NE(ReadFile("debug.txt").find("a line written while playing"), std::string::npos);
}

// The application with its script on the started engine, in a round: the board model, the
// game configuration and a started round timer of two minutes.
class DeveloperKeysTest : public OrvanAppTest {
protected:
    void SetUp() override
    {
        // The order matters: the base copies the game files, OnInit makes the script, and the
        // model and timer then need the script's configuration and clock. A failed ASSERT skips
        // the test body, but TearDown still runs.
        OrvanAppTest::SetUp();
        app = std::make_unique<OrvanApp>();
        ASSERT_TRUE(app->OnInit(0, nullptr));
        script = app->GetOrvanScript();
        ASSERT_NE(script, nullptr);
        // Before the game's own sounds, so that the named plays find these.
        sounds = std::make_unique<testing_support::NamedSounds>(std::vector<std::string>{"AU_MATCH2"});
        ASSERT_EQ(app->LoadGameResources(false), 1);
        ASSERT_NE(script->_config, nullptr);
        script->_logic = new OrvanGameLogic(app.get(), script->_config);
        script->_logic->SetLives(5);
        script->_roundTimer = new Timer(script->GetClock(), 1, nullptr, nullptr);
        script->_roundTimer->Start(RoundMs, 1000);
    }

    void TearDown() override
    {
        // The sounds were set up on the started engine, so they go while the application still
        // exists.
        sounds.reset();
        OrvanAppTest::TearDown();
    }

    // Calls the key handler itself instead of queuing an SDL event, so the effects can be checked
    // on return. Modifiers joined with | are a plain int, hence the cast.
    void Press(SDLKey key, int mod) { app->OnKeyDown(key, static_cast<SDLMod>(mod), 0); }
    void Chord() { Press(OrvanApp::DeveloperChordKey, KMOD_LCTRL | KMOD_LALT | KMOD_LSHIFT); }

    // What the developer keys change, to compare before and after a key.
    struct Pending {
        int level, round, cycle, lives, timeLeft;
        bool win;
    };
    // Reads the script, model, timer and configuration, so all four must exist. The key tests
    // never advance the clock, so a difference in timeLeft comes from a key and not from elapsed
    // time.
    Pending Now()
    {
        return {script->_pendingLevel,        script->_pendingRound,
                script->_pendingCycle,        script->_logic->GetLives(),
                script->_roundTimer->GetTimeRemaining(), script->_config->_winOnFirstMove};
    }

    static constexpr int RoundMs = 120000;
    OrvanScript* script = nullptr;
    std::unique_ptr<testing_support::NamedSounds> sounds;
};

// The second snapshot is taken after the chord, so it covers the six keys and the chord together.
// The sounds are taken in between, to tell the chord's sound from one played by a key.
TEST_F(DeveloperKeysTest, BeforeTheChordNoKeyActsOrSoundsAndTheChordItselfOnlyTurnsTheModeOn)
{
    const Pending before = Now();
    for (auto [key, mod] : std::vector<std::pair<SDLKey, int>>{{SDLK_1, KMOD_LCTRL},
                                                               {SDLK_0, KMOD_LALT},
                                                               {SDLK_l, KMOD_LCTRL},
                                                               {SDLK_t, KMOD_LALT},
                                                               {SDLK_w, KMOD_LCTRL},
                                                               {SDLK_d, KMOD_LCTRL | KMOD_LALT}}) {
        Press(key, mod);
    }
    EXPECT_FALSE(app->InDeveloperMode());
    EXPECT_TRUE(sounds->Take().empty());
    Chord();
    EXPECT_TRUE(app->InDeveloperMode());
    EXPECT_EQ(sounds->Take(), std::vector<std::string>{"AU_MATCH2"});
    const Pending after = Now();
    EXPECT_EQ(after.level, before.level);
    EXPECT_EQ(after.round, before.round);
    EXPECT_EQ(after.cycle, before.cycle);
    EXPECT_EQ(after.lives, before.lives);
    EXPECT_EQ(after.timeLeft, before.timeLeft);
    EXPECT_EQ(after.win, before.win);
}

struct DeveloperKey {
    const char* name;
    SDLKey key;
    int mod;
    // -1: unchanged.
    int level, round, cycle;
    int livesChange;
    int timeChange;
    int win;  // -1 unchanged, 0 cleared, 1 set
    bool acts;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in DeveloperKey's
// namespace. Without it a failing row would be printed as raw bytes.
void PrintTo(const DeveloperKey& c, std::ostream* out)
{
    testing_support::PrintFields(out, "name", c.name, "key", c.key, "mod", c.mod, "level", c.level, "round", c.round,
                                 "cycle", c.cycle, "livesChange", c.livesChange, "timeChange", c.timeChange,
                                 "win", c.win, "acts", c.acts);
}

class DeveloperKeyTableTest : public DeveloperKeysTest, public ::testing::WithParamInterface<DeveloperKey> {};

// With Ctrl and Alt both held, the Ctrl meaning comes first. Ctrl+Alt+3 therefore asks for level
// 3, but Ctrl+0 names no level, so Ctrl+Alt+0 falls through to Alt+0 and asks for round 10.
TEST_P(DeveloperKeyTableTest, AKeyRunsTheFirstRowItMatchesAtOnceWithTheSound)
{
    const DeveloperKey& k = GetParam();
    Chord();
    // Drops the chord's own sound, which would otherwise be counted as the key's.
    sounds->Take();
    // A minute already taken, so that a minute more shows within the round's length.
    script->_roundTimer->Subtract(OrvanScript::TimeStepMs, true);
    // Starts the flag opposite to the expected result, true for the row that clears it and false
    // for the others, so that both setting and clearing show as a change.
    script->_config->_winOnFirstMove = k.win == 0;
    // The timer now stands at 60000 of 120000 ms, so a minute more gives 120000 and a minute less
    // gives 0.
    const Pending before = Now();
    Press(k.key, k.mod);
    const Pending after = Now();
    // A -1 falls back to the snapshot: the Alt+0 row has level -1 and round 10, so the level must
    // be as before and the round must be 10.
    EXPECT_EQ(after.level, k.level < 0 ? before.level : k.level);
    EXPECT_EQ(after.round, k.round < 0 ? before.round : k.round);
    EXPECT_EQ(after.cycle, k.cycle < 0 ? before.cycle : k.cycle);
    EXPECT_EQ(after.lives, before.lives + k.livesChange);
    EXPECT_EQ(after.timeLeft, before.timeLeft + k.timeChange);
    EXPECT_EQ(after.win, k.win < 0 ? before.win : k.win == 1);
    std::vector<std::string> played = sounds->Take();
    EXPECT_EQ(played.size(), k.acts ? 1u : 0u);
}

constexpr int Ctrl = KMOD_LCTRL;
constexpr int Alt = KMOD_LALT;
constexpr int Shift = KMOD_LSHIFT;
constexpr int Minute = static_cast<int>(OrvanScript::TimeStepMs);

// A level jump also asks for the level's first round when no round is pending.
INSTANTIATE_TEST_SUITE_P(
    Keys, DeveloperKeyTableTest,
    ::testing::Values(
        DeveloperKey{"CtrlOneIsLevelOne", SDLK_1, Ctrl, 1, 1, -1, 0, 0, -1, true},
        DeveloperKey{"RightCtrlFiveIsLevelFive", SDLK_5, KMOD_RCTRL, 5, 1, -1, 0, 0, -1, true},
        DeveloperKey{"CtrlZeroIsNoLevel", SDLK_0, Ctrl, -1, -1, -1, 0, 0, -1, false},
        DeveloperKey{"CtrlSixIsNoLevel", SDLK_6, Ctrl, -1, -1, -1, 0, 0, -1, false},
        DeveloperKey{"CtrlAltThreeIsALevelJump", SDLK_3, Ctrl | Alt, 3, 1, -1, 0, 0, -1, true},
        DeveloperKey{"AltZeroIsRoundTen", SDLK_0, Alt, -1, 10, -1, 0, 0, -1, true},
        DeveloperKey{"RightAltSevenIsRoundSeven", SDLK_7, KMOD_RALT, -1, 7, -1, 0, 0, -1, true},
        DeveloperKey{"CtrlAltZeroIsRoundTen", SDLK_0, Ctrl | Alt, -1, 10, -1, 0, 0, -1, true},
        DeveloperKey{"ShiftTwoIsCycleTwo", SDLK_2, Shift, -1, -1, 2, 0, 0, -1, true},
        DeveloperKey{"ShiftSixIsNoCycle", SDLK_6, Shift, -1, -1, -1, 0, 0, -1, false},
        DeveloperKey{"CtrlWSetsWinOnFirstMove", SDLK_w, Ctrl, -1, -1, -1, 0, 0, 1, true},
        DeveloperKey{"AltWClearsIt", SDLK_w, Alt, -1, -1, -1, 0, 0, 0, true},
        DeveloperKey{"CtrlAltWSetsIt", SDLK_w, Ctrl | Alt, -1, -1, -1, 0, 0, 1, true},
        DeveloperKey{"CtrlLAddsALife", SDLK_l, Ctrl, -1, -1, -1, 1, 0, -1, true},
        DeveloperKey{"AltLTakesOne", SDLK_l, Alt, -1, -1, -1, -1, 0, -1, true},
        DeveloperKey{"CtrlAltLAddsOne", SDLK_l, Ctrl | Alt, -1, -1, -1, 1, 0, -1, true},
        DeveloperKey{"CtrlTAddsAMinute", SDLK_t, Ctrl, -1, -1, -1, 0, Minute, -1, true},
        DeveloperKey{"AltTTakesAMinute", SDLK_t, Alt, -1, -1, -1, 0, -Minute, -1, true},
        DeveloperKey{"PlainLIsNothing", SDLK_l, 0, -1, -1, -1, 0, 0, -1, false},
        DeveloperKey{"ShiftWIsNothing", SDLK_w, Shift, -1, -1, -1, 0, 0, -1, false}),
    testing_support::CaseNamed());

} // namespace
