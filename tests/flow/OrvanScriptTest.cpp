/*
 * Runs the game script on a dummy-screen stage under a fake clock, sets its fields directly and
 * checks the cast members, sounds, log lines and progress file that result. The fixture opens the
 * application, writes pictures and a configuration, opens the stage and makes the script; unless a
 * derived fixture clears _makeGame, it also loads the resources and then makes the game objects,
 * which refuse to be made earlier. Frame moves the clock and lets the stage run once. Stored reads
 * progress back from disk in plain form, since MakeScript switches off the scrambling that a new
 * script turns on.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "framework/app/Framework.h"
#include "framework/app/LoadingThread.h"
#include "framework/dialogs/ConfigFileMenuDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/dialogs/MenuDialog.h"
#include "framework/runtime/ConfigFile.h"
#include "framework/runtime/Timer.h"
#include "framework/shell/HighScores.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMemberButton.h"
#include "framework/stage/CastMemberImage.h"
#include "framework/stage/CastMemberText.h"
#include "framework/media/Image.h"
#include "framework/media/Music.h"
#include "game/board/GameBoard.h"
#include "game/board/LevelInfo.h"
#include "game/board/Marker.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/OrvanGameLogic.h"
#include "game/board/OrvanSpace.h"
#include "game/board/RoundInfo.h"
#include "game/flow/OrvanScript.h"
#include "tests/support/DialogItems.h"
#include "tests/support/AppStageSupport.h"
#include "tests/support/NamedSounds.h"
#include "tests/support/StageTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/CasePrinting.h"

using namespace std::chrono_literals;
using testing_support::DebugLogContains;
using testing_support::Exists;
using testing_support::WriteFile;

namespace {

// A strip of frames side by side, each its own colour.
void WriteStrip(const std::string& path, int frames, int w, int h)
{
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w * frames, h, 24, 0xff0000, 0x00ff00, 0x0000ff, 0);
    for (int f = 0; f < frames; ++f) {
        SDL_Rect r{static_cast<Sint16>(f * w), 0, static_cast<Uint16>(w), static_cast<Uint16>(h)};
        // Red climbs and blue falls with the frame number: frame 0 is (20, 120, 200) and frame 3
        // is (50, 120, 176). Up to 24 frames fit before red passes 255 and the cast to a byte
        // wraps.
        SDL_FillRect(s, &r, SDL_MapRGB(s->format, static_cast<Uint8>(20 + 10 * f), 120, static_cast<Uint8>(200 - 8 * f)));
    }
    SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
}

// The game configuration of the screen's members, with pictures of their own.
void WriteGameConfig()
{
    // SDL_SaveBMP does not make folders, so these have to exist before the first strip is written.
    // The paths are relative to the working directory, as are the picture paths in the
    // configuration below.
    std::filesystem::create_directories("images");
    std::filesystem::create_directories("cfg");
    WriteStrip("images/cell.bmp", 4, 40, 40);
    WriteStrip("images/marker.bmp", 4, 40, 40);
    WriteStrip("images/bar.bmp", 1, 800, 40);
    WriteStrip("images/side.bmp", 1, 40, 520);
    WriteStrip("images/logo.bmp", 1, 60, 30);
    WriteStrip("images/lives.bmp", 2, 30, 30);
    WriteStrip("images/nums.bmp", OrvanConfigFile::LivesDigitFrames, 20, 30);
    WriteStrip("images/menu.bmp", 4, 60, 24);
    testing_support::WriteWav("tune.wav", 200, 300);
    std::string text = "[spacesitems]\r\nnormalspaceimg=images/cell.bmp\r\nsilverspaceimg=images/cell.bmp\r\n"
                       "goldspaceimg=images/cell.bmp\r\nmarker=images/marker.bmp\r\n"
                       "[overlays]\r\ntop=images/bar.bmp\r\ntoppos=0,0\r\nleft=images/side.bmp\r\nleftpos=0,40\r\n"
                       "bottom=images/bar.bmp\r\nbottompos=0,560\r\nright=images/side.bmp\r\nrightpos=760,40\r\n"
                       "logo=images/logo.bmp\r\nlogopos=10,5\r\n"
                       "[lives]\r\nimg=images/lives.bmp\r\npos=20,500\r\nimgnums=images/nums.bmp\r\nnumspos=60,500\r\n"
                       "[menubutton]\r\npos=700,8\r\n";
    for (int level = 1; level <= OrvanConfigFile::MaxLevels; ++level) {
        text += "img" + std::to_string(level) + "=images/menu.bmp\r\n";
    }
    text += "[score]\r\nfont=" + std::string(ORVANDEL_DATA_DIR) +
            "/fonts/arial.ttf\r\nfontsize=14\r\nfontstyle=0\r\ncol=255,255,255\r\nshadow=2,2\r\npos=600,20\r\n"
            "width=120\r\nlablepos=600,2\r\nlablewidth=120\r\n"
            "[text]\r\nscore=Score\r\nempty=nobody\r\n"
            "[music]\r\nAU_ENDROUND_MUSIC=tune.wav\r\n";
    WriteFile("cfg/orvan.cfg", text);
}

// The game's application as far as the script needs it: the resource hook goes to the script.
class GameFramework : public Framework {
public:
    // A loading thread reaches the script through this hook, and gets 0, the answer for nothing
    // loaded, when no script is set.
    int LoadGameResources(bool slow) override { return script ? script->LoadGameResources(slow) : 0; }
    // Not owned. MakeScript clears it before the old script goes and sets it again once the new
    // one stands.
    OrvanScript* script = nullptr;
};

// The game script on a stage of the dummy screen, past the shell's start-up, with its game
// resources and objects made unless a test wants to make them itself.
class OrvanScriptTest : public stage_support::AppStageTest<GameFramework> {
protected:
    void SetUp() override
    {
        AppStageTest::SetUp();
        OpenApp();
        // A fatal failure inside a called helper ends only that helper, so it has to be asked for
        // here before the application is used.
        if (HasFatalFailure()) {
            return;
        }
        WriteGameConfig();
        OpenStage({"AU_EXTRALIFE"});
        _gameCast = _cast;
        MakeScript();
        if (_makeGame) {
            // Loading comes first because CreateGameObjects returns false until the resources are
            // there. The 1 says that this call did the loading; a repeated call gives 0.
            ASSERT_EQ(_script->LoadGameResources(false), 1);
            ASSERT_TRUE(_script->CreateGameObjects());
            _logic = _script->_logic;
            _logic->Reset();
        }
    }

    void TearDown() override
    {
        // The script was built with the application and the stage's game time, so it goes while
        // both still exist.
        _script.reset();
        AppStageTest::TearDown();
    }

    // As the shell has it when a game starts: the game cast shown and the script ticked.
    void MakeScript()
    {
        _app->script = nullptr;
        _script.reset();
        _script = std::make_unique<OrvanScript>(_app.get(), _stage->GetGameTime());
        // The script's constructor turns scrambling on for the whole program; with it off again,
        // the tests can look for tester.plr under its own name and write it as plain text.
        ConfigFile::TurnEncryption(false);
        _app->script = _script.get();
        _stage->SetCast(_gameCast);
        _stage->SetScript(_script.get());
        // Past the shell's states, in the one game state that does nothing by itself.
        constexpr int IdleGameState = 127;
        _script->ChangeState(IdleGameState);
    }

    void Frame(unsigned int ms)
    {
        _ticks.Advance(ms);
        _stage->DoIt();
    }

    void At(int level, int round, int cycle)
    {
        _logic->_level = level;
        _logic->_round = round;
        _logic->_cycle = cycle;
    }

    // Level 1 round 1 with these rows (bottom first) and the board view over it.
    void LoadBoard(const std::vector<std::string>& rows)
    {
        auto* level = new LevelInfo;
        level->_number = 1;
        level->_firstItemNum = 1;
        auto* round = new RoundInfo;
        round->_roundNumber = 1;
        round->_levelNumber = 1;
        round->_rows = rows;
        round->_goal = 1;
        round->_items = 7;
        level->_rounds.push_back(round);
        _script->_config->_levels.push_back(level);
        _logic->_cycle = 1;
        _logic->SelectRound(1, 1);
        ASSERT_TRUE(_logic->LoadBoard(round));
    }
    void ShowBoard()
    {
        // Needs LoadBoard first, since the view is built over the logic's board. Clearing
        // _boardGone by hand tells the script that a board is on screen.
        _script->_board = new GameBoard(_script.get(), _logic, _script->_config, _script->_marker, Point(200, 450));
        _script->_boardGone = false;
    }

    // The player's progress file, opened as a game start opens it.
    void OpenProgress(const std::string& file = "tester.plr")
    {
        // OpenPlayerConfig works from the application's file name, and an empty one means no
        // player.
        _app->_playerFile = file;
        _script->OpenPlayerConfig();
    }
    static int Stored(const std::string& file, const std::string& key)
    {
        // A new reader sees what reached the disk, not what the script holds in memory. A missing
        // key gives -1, so it cannot pass for a stored 0.
        ConfigFile stored(file);
        return ConfigFile::ToInt(static_cast<double>(stored.Value("state", key, -1.0)));
    }

    // Read in SetUp, so a derived fixture has to change it in its constructor.
    bool _makeGame = true;
    // Stands still between calls of Frame, so the time that passes in a test is the sum of its
    // frames.
    testing_support::FakeTicks _ticks{20000};
    std::unique_ptr<OrvanScript> _script;
    Cast* _gameCast = nullptr;
    // A shortcut to the script's logic. It stays null when _makeGame is false and must not be used
    // once DestroyGame or the script's destructor has run.
    OrvanGameLogic* _logic = nullptr;
};

// The script before anything of the game is loaded.
class OrvanScriptResourcesTest : public OrvanScriptTest {
protected:
    OrvanScriptResourcesTest() { _makeGame = false; }
};

TEST_F(OrvanScriptResourcesTest, TheScriptTakesTheStagesCastAsItsGameCastAndStartsAtItsStartValues)
{
    EXPECT_EQ(_script->_framework, _app.get());
    EXPECT_EQ(_script->_gameCast, _gameCast);
    EXPECT_NE(_script->_menuCast, nullptr);
    EXPECT_NE(_script->_menuCast, _gameCast);
    EXPECT_EQ(_script->_bestCycle, 1);
    EXPECT_EQ(_script->_bestLevel, 1);
    EXPECT_EQ(_script->_bestRound, 1);
    EXPECT_TRUE(_script->_roundLost);
    EXPECT_TRUE(_script->_hudFresh);
    EXPECT_TRUE(_script->_boardGone);
    EXPECT_FALSE(_script->_resourcesLoaded);
    for (bool shown : _script->_hintShown) {
        EXPECT_FALSE(shown);
    }
    // The logic appears only with CreateGameObjects and the configuration only with
    // LoadGameResources.
    EXPECT_EQ(_script->_logic, nullptr);
    EXPECT_EQ(_script->_config, nullptr);
}

TEST_F(OrvanScriptResourcesTest, AScriptWhoseApplicationHasNoStageHasNoGameCastAndStaysSafe)
{
    _app->_animationManager = nullptr;
    {
        // The inner block makes the script's destructor run too while the application has no
        // stage. The first three calls have no result to compare; getting through them is the
        // check.
        OrvanScript alone(_app.get(), _stage->GetGameTime());
        EXPECT_EQ(alone._gameCast, nullptr);
        alone.CloseDialogs();
        alone.CreateRoundHud(1);
        alone.ClearBoard();
        EXPECT_EQ(alone.GetGameLogic(), nullptr);
    }
    _app->_animationManager = _stage.get();
}

// Every configuration file written from then on goes to its scrambled twin, whatever the
// setting was before the script.
TEST_F(OrvanScriptResourcesTest, ConfigurationFilesWrittenAfterTheScriptExistsGoToTheirScrambledTwinsOnly)
{
    // Off beforehand, so the EXPECT_TRUE below can only be the new constructor's doing.
    ConfigFile::TurnEncryption(false);
    _script.reset();
    _script = std::make_unique<OrvanScript>(_app.get(), _stage->GetGameTime());
    EXPECT_TRUE(ConfigFile::EncryptionOn());
    {
        ConfigFile progress("tester.plr");
        ASSERT_TRUE(progress.Write("state", "level", 3));
        ASSERT_TRUE(progress.Flush());
    }
    // The twin's name is the plain name with an e added. Reading goes the same way: the second
    // reader asks for tester.plr and finds the 3, not the default 0.
    EXPECT_TRUE(Exists("tester.plre"));
    EXPECT_FALSE(Exists("tester.plr"));
    ConfigFile again("tester.plr");
    EXPECT_EQ(again.Value("state", "level", "0").Text(), "3");
}

TEST_F(OrvanScriptResourcesTest, LoadingTwiceMakesTheReadersOnceAndTheSecondCallMakesNothing)
{
    EXPECT_EQ(_script->LoadGameResources(false), 1);
    EXPECT_TRUE(_script->_resourcesLoaded);
    ConfigFileMenuDialog* menu = _script->_menuDialogConfig;
    OrvanConfigFile* config = _script->_config;
    Music* music = _script->_endRoundMusic;
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(config, nullptr);
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsValid());
    EXPECT_EQ(config->_textEmpty, "nobody");

    EXPECT_EQ(_script->LoadGameResources(false), 0);
    EXPECT_EQ(_script->_menuDialogConfig, menu);
    EXPECT_EQ(_script->_config, config);
    EXPECT_EQ(_script->_endRoundMusic, music);
}

// The loading thread makes the readers while the main loop runs frames; the game objects wait
// for the flag and are then made from what the thread loaded.
TEST_F(OrvanScriptResourcesTest, TheGameObjectsWaitForResourcesLoadedOnTheLoadingThread)
{
    // Refused while the flag is down, and the three objects checked here stay unmade, so the call
    // can be tried again later.
    EXPECT_FALSE(_script->CreateGameObjects());
    EXPECT_EQ(_script->_highScores, nullptr);
    EXPECT_EQ(_script->_logic, nullptr);
    EXPECT_EQ(_script->_messageBoxes, nullptr);

    LoadingThread thread(_app.get(), LoadingThread::GameResources);
    // A real deadline, since the fake clock moves only with Frame: a load that never ends fails
    // the test after 60 seconds instead of hanging it.
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (!_script->_resourcesLoaded && std::chrono::steady_clock::now() < until) {
        Frame(10);
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(_script->_resourcesLoaded);
    // The flag is raised inside the thread's work, so the thread may still be running when it is
    // seen; its return value is read only after it has ended.
    while (thread.IsRunning() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.GetReturnValue(), 1);
    ASSERT_NE(_script->_config, nullptr);
    EXPECT_NE(_script->_menuDialogConfig, nullptr);
    EXPECT_NE(_script->_endRoundMusic, nullptr);

    ASSERT_TRUE(_script->CreateGameObjects());
    ASSERT_NE(_script->_highScores, nullptr);
    ASSERT_FALSE(_script->_highScores->GetHighGameScores().empty());
    // The name comes from the configuration's empty text, so the scores were made from what the
    // thread read.
    EXPECT_EQ(_script->_highScores->GetHighGameScores().front()->name, "nobody");
    ASSERT_NE(_script->_logic, nullptr);
    EXPECT_EQ(_script->_logic->_config, _script->_config);
    EXPECT_NE(_script->_messageBoxes, nullptr);
}

// The script deletes what its destructor reaches while a loading thread may still be at work.
TEST_F(OrvanScriptResourcesTest, AScriptDestroyedWhileItsResourcesLoadWaitsForTheThread)
{
    _script->_gameLoadingThread = new LoadingThread(_app.get(), LoadingThread::GameResources);
    _script.reset();
    // Cleared only after the destructor has returned, because the thread may call the script
    // through this pointer until then.
    _app->script = nullptr;
    EXPECT_FALSE(LoadingThread::KindRunning(LoadingThread::GameResources));
}

TEST_F(OrvanScriptTest, DestructionTakesEveryMemberOfTheGameScreenWithIt)
{
    _script->CreateOverlays();
    _script->CreateRoundHud(1);
    LoadBoard({"111", "111", "111"});
    ShowBoard();
    _script->BuildBackground(false);
    ASSERT_NE(_gameCast->GetBackground(), nullptr);
    // The screen has to be full first; otherwise the empty cast at the end would prove nothing.
    ASSERT_GT(_gameCast->GetCastMembers().size(), 9u);
    Frame(10);
    _script.reset();
    _app->script = nullptr;
    Frame(10);
    EXPECT_TRUE(_gameCast->GetCastMembers().empty());
    EXPECT_EQ(_gameCast->GetBackground(), nullptr);
}

// One call of ShowHint: the hint asked for, the board and mode it is asked on, and whether it was
// seen before.
struct HintRule {
    const char* name;
    int hint;
    int level;
    int round;
    int cycle;
    bool replay;
    bool seen;
    // The hint passes every refusal rule and is recorded as seen.
    bool passes;
};

// GoogleTest finds this by name and uses it to print the case in a failure message, instead of the
// raw bytes of the struct. The other case types have one for the same reason.
void PrintTo(const HintRule& c, std::ostream* out)
{
    testing_support::PrintFields(out, "name", c.name, "hint", c.hint, "level", c.level, "round", c.round,
                                 "cycle", c.cycle, "replay", c.replay, "seen", c.seen, "passes", c.passes);
}

class HintRuleTest : public OrvanScriptTest, public ::testing::WithParamInterface<HintRule> {};

TEST_P(HintRuleTest, AHintIsRefusedOutsideItsBoardInReplayModeAndOnceSeen)
{
    const HintRule& r = GetParam();
    At(r.level, r.round, r.cycle);
    _script->_replayMode = r.replay;
    _script->_hintShown[r.hint] = r.seen;
    // A refused hint sets the kind to 0 and leaves its seen flag as it was. Hint 4 on round 2
    // gives false, 0 and false; hint 2 seen before gives false and 0 but stays seen.
    EXPECT_EQ(_script->ShowHint(r.hint, 100, 100), r.passes);
    EXPECT_EQ(_script->_hintKind, r.passes ? r.hint : 0);
    EXPECT_EQ(_script->_hintShown[r.hint], r.seen || r.passes);
    for (int other = 1; other <= OrvanScript::HintCount; ++other) {
        if (other != r.hint) {
            EXPECT_FALSE(_script->_hintShown[other]) << other;
        }
    }
}

// Several rows differ from a neighbour in one setting: hint 2 passes on the first board, and the
// same call is refused with replay or seen turned on. Hint 8 is the row where having been seen
// does not matter.
INSTANTIATE_TEST_SUITE_P(
    Rules, HintRuleTest,
    ::testing::Values(HintRule{"Hint2OnTheFirstBoard", 2, 1, 1, 1, false, false, true},
                      HintRule{"Hint2InReplayMode", 2, 1, 1, 1, true, false, false},
                      HintRule{"Hint2SeenBefore", 2, 1, 1, 1, false, true, false},
                      HintRule{"Hint4OnRoundTwo", 4, 1, 2, 1, false, false, false},
                      HintRule{"Hint1InCycleTwo", 1, 1, 1, 2, false, false, false},
                      HintRule{"Hint8Repeats", 8, 1, 1, 1, false, true, true},
                      HintRule{"Hint8OnLevelTwo", 8, 2, 1, 1, false, false, false},
                      HintRule{"Hint7InCycleTwo", 7, 1, 1, 2, false, false, true},
                      HintRule{"Hint7InCycleOne", 7, 1, 1, 1, false, false, false},
                      HintRule{"Hint5OnAnyBoardOfCycleOne", 5, 3, 4, 1, false, false, true},
                      HintRule{"Hint6InCycleThree", 6, 1, 1, 3, false, false, false}),
    testing_support::CaseNamed());

TEST_F(OrvanScriptTest, AHintNumberOutOfRangeIsLoggedAndRefused)
{
    At(1, 1, 1);
    // One number past each end: 9 follows the last hint and 0 precedes the first. Hint numbers
    // index the seen flags, so a bad one has to be refused before it is used.
    EXPECT_FALSE(_script->ShowHint(9, 0, 0));
    EXPECT_FALSE(_script->ShowHint(0, 0, 0));
    EXPECT_TRUE(DebugLogContains("WARNING: there is no hint 9"));
}

TEST_F(OrvanScriptTest, AnExtraLifeShowsAndSoundsOutsideReplayModeOnly)
{
    _script->CreateRoundHud(1);
    // The logic holds the new count before the call, and the HUD takes its frame from there: 4
    // lives show frame 3.
    _logic->SetLives(4);
    _script->AwardExtraLife(150000, 1);
    EXPECT_EQ(_sounds->Take(), std::vector<std::string>{"AU_EXTRALIFE"});
    EXPECT_EQ(_script->_livesCount->GetFrame(), 3);
    _script->_replayMode = true;
    _logic->SetLives(5);
    _script->AwardExtraLife(250000, 1);
    EXPECT_TRUE(_sounds->Take().empty());
    EXPECT_EQ(_script->_livesCount->GetFrame(), 3);
}

struct LifeCase {
    const char* name;
    int lives;
    bool replay;
    bool add;
    int expected;
    // The HUD shows the change: lives count at lives - 1, and the sound for a life added.
    bool shown;
};

void PrintTo(const LifeCase& c, std::ostream* out)
{
    testing_support::PrintFields(out, "name", c.name, "lives", c.lives, "replay", c.replay, "add", c.add,
                                 "expected", c.expected, "shown", c.shown);
}

class LifeOperationTest : public OrvanScriptTest, public ::testing::WithParamInterface<LifeCase> {};

TEST_P(LifeOperationTest, LivesStayWithinOneAndTwentyOneAndEveryChangeOutsideReplayIsSaved)
{
    const LifeCase& c = GetParam();
    OpenProgress();
    _script->CreateRoundHud(1);
    _logic->SetLives(c.lives);
    _script->_replayMode = c.replay;
    const int frameBefore = _script->_livesCount->GetFrame();
    if (c.add) {
        _script->AddLife();
    } else {
        _script->RemoveLife();
    }
    EXPECT_EQ(_logic->GetLives(), c.expected);
    // Adding to 5 lives gives 6 and frame 5. At the cap of 21, or at the last life, the number and
    // the frame stay and no sound is played, yet the count is still saved.
    EXPECT_EQ(_script->_livesCount->GetFrame(), c.shown ? c.expected - 1 : frameBefore);
    EXPECT_EQ(_sounds->Take().size(), c.shown && c.add ? 1u : 0u);
    if (c.replay) {
        // Opening the progress of a new player writes no file, so one found here would come from
        // the operation.
        EXPECT_FALSE(Exists("tester.plr"));
    } else {
        EXPECT_EQ(Stored("tester.plr", "lives"), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, LifeOperationTest,
    ::testing::Values(LifeCase{"AddBelowTheCap", 5, false, true, 6, true},
                      LifeCase{"AddAtTheCap", 21, false, true, 21, false},
                      LifeCase{"RemoveAboveOne", 5, false, false, 4, true},
                      LifeCase{"RemoveAtOne", 1, false, false, 1, false},
                      LifeCase{"AddInReplay", 5, true, true, 5, false},
                      LifeCase{"RemoveInReplay", 5, true, false, 5, false}),
    testing_support::CaseNamed());

struct ClampCase {
    int level;
    int round;
    int expected;
};

void PrintTo(const ClampCase& c, std::ostream* out)
{
    testing_support::PrintFields(out, "level", c.level, "round", c.round, "expected", c.expected);
}

class ClampRoundTest : public OrvanScriptTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(ClampRoundTest, APendingRoundIsHeldToTheRoundsOfItsLevel)
{
    const ClampCase& c = GetParam();
    // Levels 1 to 4 hold a round to 5, 6, 7 and 8: level 1 round 6 pends 5, while level 3 round 2
    // passes as it is. Level 5 sets no limit here, so 99 stays.
    _script->ClampRound(c.level, c.round);
    EXPECT_EQ(_script->_pendingRound, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Levels, ClampRoundTest,
                         ::testing::Values(ClampCase{1, 6, 5}, ClampCase{2, 7, 6}, ClampCase{3, 9, 7},
                                           ClampCase{4, 8, 8}, ClampCase{3, 2, 2}, ClampCase{5, 99, 99}),
                         [](const ::testing::TestParamInfo<ClampCase>& info) {
                             // Test names take only letters, digits and underscores and have to
                             // differ, so the name is built from both numbers, as in Level1Round6.
                             return "Level" + std::to_string(info.param.level) + "Round" +
                                    std::to_string(info.param.round);
                         });

TEST_F(OrvanScriptTest, JumpsPendTheirBoardAndALevelJumpStartsAtRoundOneUnlessARoundIsPending)
{
    _script->JumpToCycle(2);
    EXPECT_EQ(_script->_pendingCycle, 2);
    EXPECT_TRUE(_script->_boardJump);
    EXPECT_FALSE(_script->_levelJump);
    // No round is pending yet, so the level jump fills in round 1.
    _script->JumpToLevel(3);
    EXPECT_EQ(_script->_pendingLevel, 3);
    EXPECT_EQ(_script->_pendingRound, 1);
    EXPECT_TRUE(_script->_levelJump);
    // Round 4 replaces the pending 1, and the next level jump finds it pending and leaves it.
    _script->JumpToRound(4);
    _script->JumpToLevel(2);
    EXPECT_EQ(_script->_pendingLevel, 2);
    EXPECT_EQ(_script->_pendingRound, 4);
}

TEST_F(OrvanScriptTest, TimeIsAddedAndTakenOnlyOnAStartedRoundTimerWithinItsDuration)
{
    // Time is changed before there is anything to change: here without a timer, and below with one
    // that has not started.
    _script->AddTime();
    _script->SubtractTime();
    _script->CreateRoundHud(1);
    Timer* timer = _script->_roundTimer;
    ASSERT_NE(timer, nullptr);
    _script->SubtractTime();
    timer->Start(120000, 100);
    Frame(10);
    const int full = timer->GetTimeRemaining();
    _script->SubtractTime();
    EXPECT_EQ(timer->GetTimeRemaining(), full - 60000);
    // The first call gives back the minute taken; the second would go past the duration and
    // changes nothing.
    _script->AddTime();
    _script->AddTime();
    EXPECT_EQ(timer->GetTimeRemaining(), full);
}

TEST_F(OrvanScriptTest, WinningOnTheFirstMoveIsTheConfigurationsSwitch)
{
    _script->SetWinOnFirstMove();
    EXPECT_TRUE(_script->_config->_winOnFirstMove);
    _script->ClearWinOnFirstMove();
    EXPECT_FALSE(_script->_config->_winOnFirstMove);
}

TEST_F(OrvanScriptTest, ThePlayersBaseNameIsTheFileNameUpToItsFirstDot)
{
    for (const auto& [file, base] : std::vector<std::pair<std::string, std::string>>{
             {"anna.plr", "anna"}, {"anna.b.plr", "anna"}, {"anna", "anna"}, {"", ""}}) {
        _app->_playerFile = file;
        EXPECT_EQ(_script->GetPlayerBaseName(), base) << file;
    }
}

TEST_F(OrvanScriptTest, TheMenuButtonAsksForTheInGameMenu)
{
    _script->CreateRoundHud(1);
    ASSERT_NE(_script->_menuButton, nullptr);
    EXPECT_EQ(_script->_menuButton->GetID(), OrvanScript::MenuButtonId);
    // Without a board in play the menu has nothing to hold.
    _script->ButtonClicked(OrvanScript::MenuButtonId, 1);
    EXPECT_EQ(_gameCast->GetDialog(), nullptr);
    EXPECT_FALSE(_script->_paused);
}

TEST_F(OrvanScriptTest, OverlaysAndTheMarkerAreMadeOncePerGame)
{
    _script->CreateOverlays();
    const Point places[] = {{0, 0}, {0, 40}, {0, 560}, {760, 40}, {10, 5}};
    for (int i = 0; i < OrvanScript::OverlayCount; ++i) {
        CastMemberImage* overlay = _script->_overlays[i];
        ASSERT_NE(overlay, nullptr) << i;
        EXPECT_TRUE(_gameCast->Contains(overlay));
        EXPECT_EQ(overlay->GetPriority(), 1);
        EXPECT_EQ(overlay->GetX(), places[i].x) << i;
        EXPECT_EQ(overlay->GetY(), places[i].y) << i;
        // The frame pieces let the board show through their key colour.
        const SDL_Surface* surface = overlay->GetImage()->GetCanvas()->GetSurface();
        ASSERT_NE(surface, nullptr) << i;
        EXPECT_EQ((surface->flags & SDL_SRCCOLORKEY) != 0, i < OrvanScript::OverlayCount - 1) << i;
    }
    ASSERT_NE(_script->_marker, nullptr);
    EXPECT_FALSE(_script->_marker->IsVisible());
    EXPECT_EQ(_script->_marker->GetPriority(), 3);
    // The second call has to leave this number as it is, or overlays would lie on the cast twice.
    const size_t members = _gameCast->GetCastMembers().size();
    _script->CreateOverlays();
    EXPECT_EQ(_gameCast->GetCastMembers().size(), members);
}

struct HudCase {
    const char* name;
    bool replay;
    bool shownLess;
    bool newStatue;
    int iconFrame;
    // -1: the count is hidden.
    int countFrame;
};

void PrintTo(const HudCase& c, std::ostream* out)
{
    testing_support::PrintFields(out, "name", c.name, "replay", c.replay, "shownLess", c.shownLess,
                                 "newStatue", c.newStatue, "iconFrame", c.iconFrame, "countFrame", c.countFrame);
}

class RoundHudTest : public OrvanScriptTest, public ::testing::WithParamInterface<HudCase> {};

TEST_P(RoundHudTest, TheLivesShowTheLifeInPlayOrTheReplay)
{
    const HudCase& c = GetParam();
    // With 4 lives the count shows 4 as it stands, or 3 while one life is in play on the board. A
    // new statue brings back the full 4 even then, and a replay hides the count and turns the icon
    // to its second frame.
    _logic->SetLives(4);
    _script->_replayMode = c.replay;
    _script->_livesShownLess = c.shownLess;
    _script->_newStatue = c.newStatue;
    _script->CreateRoundHud(2);
    EXPECT_EQ(_script->_livesIcon->GetFrame(), c.iconFrame);
    EXPECT_TRUE(_script->_livesIcon->IsVisible());
    EXPECT_EQ(_script->_livesCount->IsVisible(), c.countFrame >= 0);
    if (c.countFrame >= 0) {
        EXPECT_EQ(_script->_livesCount->GetFrame(), c.countFrame);
    }
}

INSTANTIATE_TEST_SUITE_P(Lives, RoundHudTest,
                         ::testing::Values(HudCase{"NoBoardInPlay", false, false, false, 0, 4},
                                           HudCase{"LifeInPlay", false, true, false, 0, 3},
                                           HudCase{"NewStatueShowsAll", false, true, true, 0, 4},
                                           HudCase{"Replay", true, false, false, 1, -1}),
                         testing_support::CaseNamed());

TEST_F(OrvanScriptTest, TheRoundHudIsMadeOnceAndShownAgainAfterTheBoardWasCleared)
{
    _script->CreateRoundHud(1);
    CastMemberText* label = _script->_scoreLabel;
    CastMemberText* score = _script->_scoreText;
    CastMemberButton* button = _script->_menuButton;
    ASSERT_NE(label, nullptr);
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(label->GetText(), "Score");
    EXPECT_EQ(score->GetText(), "0");
    EXPECT_EQ(score->GetPriority(), 85);
    EXPECT_EQ(_script->_livesIcon->GetPriority(), 72);
    EXPECT_EQ(_script->_livesCount->GetPriority(), 71);
    LoadBoard({"11", "11"});
    ShowBoard();
    _script->ClearBoard();
    EXPECT_TRUE(_script->_boardGone);
    for (CastMember* member : std::vector<CastMember*>{label, score, button, _script->_livesIcon, _script->_livesCount}) {
        EXPECT_FALSE(member->IsVisible());
    }
    // The board view survives the clearing without its spaces, so only what lies on it is gone.
    EXPECT_EQ(_script->_board->GetSpace(0, 0), nullptr);
    // Same pointers and the same number of members: the second call shows the hidden ones instead
    // of adding new ones.
    const size_t members = _gameCast->GetCastMembers().size();
    _script->CreateRoundHud(2);
    EXPECT_EQ(_script->_scoreLabel, label);
    EXPECT_EQ(_script->_scoreText, score);
    EXPECT_EQ(_script->_menuButton, button);
    EXPECT_EQ(_gameCast->GetCastMembers().size(), members);
    for (CastMember* member : std::vector<CastMember*>{label, score, button, _script->_livesIcon, _script->_livesCount}) {
        EXPECT_TRUE(member->IsVisible());
    }
}

// A 3 x 3 board with silver at (0,1) and (2,2) and gold at (1,0).
class SweepTest : public OrvanScriptTest {
protected:
    void SetUp() override
    {
        OrvanScriptTest::SetUp();
        LoadBoard({"111", "111", "111"});
        // Indexed by column and then row, with row 0 at the bottom. The states are set before
        // ShowBoard so that the view is built over them.
        _logic->_cellStates[0][1] = CellState::Silver;
        _logic->_cellStates[1][0] = CellState::Gold;
        _logic->_cellStates[2][2] = CellState::Silver;
        ShowBoard();
        Frame(10);
    }

    // The cells that began a flash in each of the next frames, as "column,row@frame".
    std::vector<std::string> FlashesOver(int frames)
    {
        std::vector<std::string> out;
        // Shared with earlier calls, so a cell whose flash outlasts one call is not reported again
        // by the next.
        std::vector<bool>& seen = _flashed;
        for (int f = 1; f <= frames; ++f) {
            Frame(10);
            for (int c = 0; c < 3; ++c) {
                for (int r = 0; r < 3; ++r) {
                    OrvanSpace* space = _script->_board->GetSpace(c, r);
                    // A cell is numbered c * 3 + r: (1,0) is 3 and (2,2) is 8, the last of nine. A
                    // missing space is passed over.
                    if (space && space->GetState() != 0 && !seen[static_cast<size_t>(c * 3 + r)]) {
                        seen[static_cast<size_t>(c * 3 + r)] = true;
                        out.push_back(std::to_string(c) + "," + std::to_string(r) + "@" + std::to_string(f));
                    }
                }
            }
        }
        return out;
    }

    // The game times at which a sweep began, from the first.
    std::vector<unsigned int> SweepStartsOver(unsigned int ms)
    {
        std::vector<unsigned int> starts;
        // Begins with the present state, so a sweep already under way is not counted as a start.
        bool running = _script->_sweepRunning;
        for (unsigned int passed = 0; passed < ms; passed += 100) {
            Frame(100);
            if (_script->_sweepRunning && !running) {
                starts.push_back(_ticks.Now());
            }
            running = _script->_sweepRunning;
        }
        // Runs from the back so that the first time, which is taken off the others, is itself
        // changed last: 20100 and 24100 become 0 and 4000. With no starts the loop is never
        // entered, and front is not called on an empty vector.
        for (size_t i = starts.size(); i-- > 0;) {
            starts[i] -= starts.front();
        }
        return starts;
    }

    std::vector<bool> _flashed = std::vector<bool>(9, false);
};

TEST_F(SweepTest, InHighDetailTheSweepFlashesOneCellAFrameColumnByColumnFromTheBottomUp)
{
    _app->SetHighDetail(true);
    _script->RestartSweep();
    // A plain cell uses up its frame without flashing. Column 0 takes frames 1 to 3, with silver
    // at row 1 on frame 2; column 1 begins on frame 4 with its gold; (2,2) is the ninth cell and
    // so is still to come.
    EXPECT_EQ(FlashesOver(8), (std::vector<std::string>{"0,1@2", "1,0@4"}));
    EXPECT_TRUE(_script->_sweepRunning);
    // Frames are counted anew in each call, so the ninth frame reads as 1. The sweep ends on its
    // last cell.
    EXPECT_EQ(FlashesOver(1), std::vector<std::string>{"2,2@1"});
    EXPECT_FALSE(_script->_sweepRunning);
}

TEST_F(SweepTest, InLowDetailNoSweepRunsAndWithoutABoardViewASweepDoesNothing)
{
    _app->SetHighDetail(false);
    _script->RestartSweep();
    _script->_roundOver = true;
    EXPECT_TRUE(FlashesOver(12).empty());
    EXPECT_FALSE(_script->_sweepRunning);

    _app->SetHighDetail(true);
    _script->_roundOver = false;
    _script->DeleteBoard();
    _script->RestartSweep();
    Frame(10);
    Frame(10);
    EXPECT_EQ(_script->_sweepColumn, 0);
    EXPECT_EQ(_script->_sweepRow, 0);
}

TEST_F(SweepTest, AfterTheRoundSweepsStartAtOnceFourSecondsLaterThenEverySevenUntilTheBoardIsLeft)
{
    _app->SetHighDetail(true);
    _script->_roundOver = true;
    // Gaps of 4000 and then 7000 twice: 4000 + 7000 = 11000, and 18000 after that. The next would
    // be due at 25000, outside the 20000 watched.
    EXPECT_EQ(SweepStartsOver(20000), (std::vector<unsigned int>{0, 4000, 11000, 18000}));
    _script->_leaveBoard = true;
    EXPECT_TRUE(SweepStartsOver(15000).empty());

    _app->SetHighDetail(false);
    _script->ResetRound();
    EXPECT_EQ(_script->_board, nullptr);
    _script->_roundOver = true;
    EXPECT_TRUE(SweepStartsOver(15000).empty());
}

struct LeaveCase {
    const char* name;
    bool inProgress;
    bool replay;
    int moves;
    // The game ends with the script's destruction, as when the window is closed.
    bool byDestruction;
    bool costsALife;
};

void PrintTo(const LeaveCase& c, std::ostream* out)
{
    testing_support::PrintFields(out, "name", c.name, "inProgress", c.inProgress, "replay", c.replay, "moves", c.moves,
                                 "byDestruction", c.byDestruction, "costsALife", c.costsALife);
}

class LeaveGameTest : public OrvanScriptTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveGameTest, LeavingABoardFromTheFifthMoveOnCostsALifeAndKeepsThePoints)
{
    const LeaveCase& c = GetParam();
    OpenProgress();
    ASSERT_FALSE(Exists("tester.plr"));
    _logic->SetLives(3);
    _logic->_movesMade = c.moves;
    _logic->_score = 1234;
    _logic->_nextLifeScore = 50000;
    _script->_roundInProgress = c.inProgress;
    _script->_replayMode = c.replay;
    if (c.byDestruction) {
        _script.reset();
        _app->script = nullptr;
    } else {
        _script->DestroyGame();
        EXPECT_EQ(_script->_logic, nullptr);
        // The flag falls only where the life is charged; the case at the fourth move leaves it up.
        EXPECT_EQ(_script->_roundInProgress, c.inProgress && !c.costsALife);
    }
    ASSERT_EQ(Exists("tester.plr"), c.costsALife);
    if (c.costsALife) {
        // One of the 3 lives is gone, while the score and the mark for the next bonus life are
        // stored as they stood.
        EXPECT_EQ(Stored("tester.plr", "lives"), 2);
        EXPECT_EQ(Stored("tester.plr", "roundscore"), 1234);
        EXPECT_EQ(Stored("tester.plr", "roundnextbonuslife"), 50000);
    }
}

// Moves 4 and 5 mark the border. The two cases with 9 moves are past it and still cost nothing,
// because of the replay or because no round is in progress.
INSTANTIATE_TEST_SUITE_P(
    Moves, LeaveGameTest,
    ::testing::Values(LeaveCase{"AtTheFourthMove", true, false, 4, false, false},
                      LeaveCase{"AtTheFifthMove", true, false, 5, false, true},
                      LeaveCase{"AtTheFifthMoveByClosingTheWindow", true, false, 5, true, true},
                      LeaveCase{"LaterInReplay", true, true, 9, false, false},
                      LeaveCase{"LaterWithoutARoundInProgress", false, false, 9, false, false}),
    testing_support::CaseNamed());

// The replay (5) and restart (6) items follow the flags only while the menu is up.
TEST_F(OrvanScriptTest, RestartAndReplaySwitchTheInGameMenusItemsWhileItIsUp)
{
    WriteFile("cfg/menudialog.cfg", "[buttons]\r\nbutton1img=images/menu.bmp\r\nbutton1id=5\r\n"
                                    "button2img=images/menu.bmp\r\nbutton2id=6\r\n");
    // The reader made by LoadGameResources gives way to one for this small menu; it is deleted
    // first because the field is about to lose it.
    delete _script->_menuDialogConfig;
    _script->_menuDialogConfig = new ConfigFileMenuDialog("cfg/menudialog.cfg", false);
    auto* menu = new MenuDialog(_script->_menuDialogConfig, _gameCast, 103, _script.get(), true, 0);
    _script->_gameMenu = menu;
    auto inactive = [&](int id) {
        DialogItem* item = testing_support::FindButton(menu, id);
        if (!item) {
            // The false returned here would satisfy an EXPECT_FALSE, so the missing item is
            // reported as a failure by itself.
            ADD_FAILURE() << "no item " << id;
            return false;
        }
        return item->IsInactive();
    };
    ASSERT_EQ(menu->GetButtons().size(), 2u);

    // The menu exists but is not on the cast, so both calls leave its items as they are.
    _script->AllowRestart(false);
    _script->AllowReplay(false);
    EXPECT_FALSE(inactive(5));
    EXPECT_FALSE(inactive(6));

    ASSERT_TRUE(_gameCast->AttachDialog(menu, false, false));
    _script->AllowRestart(false);
    EXPECT_FALSE(_script->_restartAllowed);
    EXPECT_TRUE(inactive(6));
    EXPECT_FALSE(inactive(5));
    _script->AllowReplay(false);
    EXPECT_TRUE(inactive(5));
    _script->AllowRestart(true);
    _script->AllowReplay(true);
    EXPECT_TRUE(_script->_restartAllowed);
    EXPECT_TRUE(_script->_replayAllowed);
    EXPECT_FALSE(inactive(5));
    EXPECT_FALSE(inactive(6));
}

TEST_F(OrvanScriptTest, ClosingDialogsDisposesOfThem)
{
    auto* dialog = new stage_support::TestDialog(_gameCast, 10, 10, false);
    ASSERT_TRUE(_gameCast->AttachDialog(dialog, false, false));
    _script->CloseDialogs();
    // CloseDialogs detaches this dialog but does not delete it, so the count can still be read and
    // the test deletes it itself.
    EXPECT_EQ(dialog->detached, 1);
    EXPECT_EQ(_gameCast->GetDialog(), nullptr);
    delete dialog;
}

TEST_F(OrvanScriptTest, SavingWritesTheProgressThroughTheProgressFileAndNothingInReplayMode)
{
    OpenProgress();
    _script->_replayMode = true;
    _script->SavePlayerState();
    EXPECT_FALSE(Exists("tester.plr"));

    _script->_replayMode = false;
    At(2, 3, 1);
    _logic->SetLives(4);
    _script->_bestLevel = 2;
    _script->_hintShown[3] = true;
    _script->SavePlayerState();
    ASSERT_TRUE(Exists("tester.plr"));
    ConfigFile stored("tester.plr");
    // One save writes the full set of 21 keys, unseen hints included: hint4 is a stored 0, where a
    // missing key would read as -1.
    EXPECT_EQ(stored.GetKeysInSection("state").size(), 21u);
    EXPECT_EQ(Stored("tester.plr", "level"), 2);
    EXPECT_EQ(Stored("tester.plr", "round"), 3);
    EXPECT_EQ(Stored("tester.plr", "lives"), 4);
    EXPECT_EQ(Stored("tester.plr", "bestlevel"), 2);
    EXPECT_EQ(Stored("tester.plr", "hint3"), 1);
    EXPECT_EQ(Stored("tester.plr", "hint4"), 0);
}

TEST_F(OrvanScriptTest, ASaveThatFailsIsLoggedAndTheGameGoesOn)
{
    OpenProgress();
    _logic->SetLives(4);
    {
        // Uses up the file descriptors so that the save cannot open its file. The block gives them
        // back before the log and the file are read and the save is tried again.
        testing_support::NoFreeDescriptors full;
        _script->SavePlayerState();
    }
    EXPECT_TRUE(DebugLogContains("WARNING: The progress could not be saved to tester.plr"));
    EXPECT_EQ(_logic->GetLives(), 4);
    _script->SavePlayerState();
    EXPECT_EQ(Stored("tester.plr", "lives"), 4);
}

TEST_F(OrvanScriptTest, OpeningTheProgressReadsItAndSavesAtOnceWhenTheGameRestarts)
{
    // No lives left means a restart: the stored level 2 and round 3 stay, the lives go back to
    // their starting number and the 500 points to 0.
    WriteFile("tester.plr", "[state]\r\nlevel=2\r\nround=3\r\nlives=0\r\nroundscore=500\r\nbestlevel=2\r\n");
    OpenProgress();
    EXPECT_EQ(_logic->_level, 2);
    EXPECT_EQ(_logic->_round, 3);
    EXPECT_EQ(_logic->GetLives(), _logic->GetStartLives());
    EXPECT_EQ(_logic->GetScore(), 0);
    EXPECT_EQ(_script->_bestLevel, 2);
    // Already on disk without the test calling SavePlayerState, so closing the game now would not
    // bring the 0 lives back.
    EXPECT_EQ(Stored("tester.plr", "lives"), _logic->GetStartLives());

    // The file is opened again at every game start: what changed in between is read.
    WriteFile("tester.plr", "[state]\r\nlevel=1\r\nround=4\r\nlives=2\r\n");
    OpenProgress();
    EXPECT_EQ(_logic->_round, 4);
    EXPECT_EQ(_logic->GetLives(), 2);
}

TEST_F(OrvanScriptTest, WithoutAPlayerNoProgressFileIsOpenedAndNothingIsWritten)
{
    OpenProgress("");
    EXPECT_EQ(_script->_playerConfig, nullptr);
    EXPECT_TRUE(DebugLogContains("WARNING: No player: the progress is neither read nor saved"));
    _script->SavePlayerState();
    _script->DumpPlayerConfig();
    // The names an empty player could lead to: e is the scrambled twin of an empty file name, .plr
    // the extension alone.
    EXPECT_FALSE(Exists("e"));
    EXPECT_FALSE(Exists(".plr"));
}

TEST_F(OrvanScriptTest, TheFurthestBoardMovesOnOutsideReplayModeOnly)
{
    _script->_bestCycle = 2;
    _script->_bestLevel = 1;
    _script->_bestRound = 3;
    // Level 1 round 4 in cycle 2 is one round past the best, so only the round has to move.
    At(1, 4, 2);
    _script->_replayMode = true;
    _script->UpdateBestProgress();
    EXPECT_EQ(_script->_bestRound, 3);
    _script->_replayMode = false;
    _script->UpdateBestProgress();
    EXPECT_EQ(_script->_bestRound, 4);
}

} // namespace
