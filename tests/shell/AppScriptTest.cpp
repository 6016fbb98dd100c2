/*
 * Drives the shell's state script through whole application runs and through hand-stepped frames,
 * then checks the states visited, the thread each load ran on and the log lines. FlowFramework
 * moves the fake clock before each engine frame and makes a FlowScript once the engine has
 * started. FlowScript records a state, lets AppScript handle it, calls the test's hook and then
 * schedules the follow-up. Tests reach the script through afterInit, since it does not exist
 * before OnInit. Gates hold the loading hooks so that a test decides when a load may finish.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/Framework.h"
#include "framework/app/LoadingThread.h"
#include "framework/app/WebUpdater.h"
#include "framework/platform/CpuCounter.h"
#include "framework/runtime/Application.h"
#include "framework/runtime/ConfigFileGame.h"
#include "framework/runtime/ConfigFileSplash.h"
#include "framework/runtime/GameTime.h"
#include "framework/shell/AppScript.h"
#include "framework/stage/AnimationManager.h"
#include "framework/stage/Cast.h"
#include "tests/support/TestSupport.h"
#include "tests/support/CasePrinting.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::DebugLogLines;
using testing_support::FakeTicks;
using testing_support::WriteFile;

namespace {

// Fake milliseconds per frame. A 100 ms delay is therefore ten frames, and tests can compare times
// exactly as long as the delays are multiples of this.
constexpr int FrameMs = 10;
// Far more frames than any run needs; a run that gets here is stuck. Frames spent while a
// loading thread works do not count, for a busy machine may give it little time; a thread that
// never ends meets the real-time limit.
constexpr int FrameLimit = 5000;
constexpr auto RealTimeLimit = 60s;

// Waits for what another thread brings about, however busy the machine; the limit only ends a
// run that would otherwise hang. False when it ran out.
bool WaitUntil(const std::function<bool()>& done)
{
    // The deadline uses the real clock, because the fake one stands still while the main thread
    // waits here.
    const auto until = std::chrono::steady_clock::now() + 60s;
    // The condition is tested before the deadline, so one that already holds returns true without
    // a sleep.
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Holds a loading hook until the test opens it.
class Gate {
public:
    void Close() { _open = false; }
    void Open() { _open = true; }
    // The result of the wait is dropped: a gate left closed lets its hook through after the limit,
    // so the loading thread still ends.
    void Pass() const { WaitUntil([this] { return _open.load(); }); }

private:
    // Atomic because the main thread opens the gate while a loading thread polls it. It starts
    // open, so tests that do not touch it are not held.
    std::atomic<bool> _open{true};
};

// Where and how a resource hook ran.
struct Load {
    // The argument the hook was called with, compared with whether threads are allowed.
    bool slow;
    bool onMainThread;
    // The script's state when the hook ran, or -1 for a game load without a script. On a loading
    // thread this depends on timing, so tests compare it just for loads on the main thread.
    int state;
};

// The two classes refer to each other, so the frame's members that use the script are defined
// after FlowScript.
class FlowScript;

// The game program's part of the frame: it makes the script once the engine has started, as
// the game does, and steps the injected clock by one frame's worth before every frame.
class FlowFramework : public Framework {
public:
    bool OnInit(int argc, char** argv) override;
    void DoIt() override
    {
        frames += ResourcesLoading() ? 0 : 1;
        if (frames > FrameLimit || std::chrono::steady_clock::now() > realLimit) {
            // Run() is asserted to return 0, so quitting with -99 marks a stuck run as failed. The
            // engine's frame is skipped.
            Application::Quit(-99);
            return;
        }
        ticks->Advance(FrameMs);
        Framework::DoIt();
    }
    int LoadGameResources(bool threaded) override;
    bool ResourcesLoading() const;

    // Owned by the fixture. It must be set before the first DoIt, which uses it without a check.
    FakeTicks* ticks = nullptr;
    std::unique_ptr<FlowScript> script;
    // Cleared by the step tests, which make a plain AppScript of their own.
    bool makeScript = true;
    // Called at the end of OnInit, when the script exists but no frame has run, so hooks and gates
    // set here are in place before the first state.
    std::function<void(FlowFramework&)> afterInit;
    // The thread that constructs the frame, which is also the one that calls Run().
    std::thread::id mainThread = std::this_thread::get_id();
    int frames = 0;
    // Counted from construction, so each frame object made in a looping test gets its full
    // allowance.
    const std::chrono::steady_clock::time_point realLimit = std::chrono::steady_clock::now() + RealTimeLimit;
    // What LoadGameResources returns: 5 is logged as five loaded resources, -3 as a failure.
    int gameResult = 5;
    Gate gameGate;
    // Guards gameLoads, which loading threads append to. Tests read it without the lock after
    // Run(), when those threads have ended.
    std::mutex lock;
    std::vector<Load> gameLoads;
};

// Plays what later belongs to the splash animation, the menu's buttons and the game: the splash
// states follow each other, the first visit of the menu presses start, the second quit, and
// the game hands back to the shell after a short while.
class FlowScript : public AppScript {
public:
    // Reads the frame's animation manager, so the script can be made only after Framework::OnInit
    // has succeeded.
    FlowScript(FlowFramework* frame) : AppScript(frame, frame->_animationManager->GetGameTime()), flow(frame) {}

    void DoState(int state) override
    {
        // Time and alpha are taken on entry, before the base can change anything. A state that
        // polls itself adds an entry per poll.
        visited.push_back(state);
        times.push_back(static_cast<unsigned int>(GetClock()->Time()));
        alphas.push_back(_frame->_animationManager->GetMasterAlpha());
        // The base goes first, so whatever the switch below schedules comes after the base's own
        // scheduling for this state.
        AppScript::DoState(state);
        // Remembered as it happens, because both thread pointers are null again by the end of a
        // run.
        threadsSeen = threadsSeen || _menuLoadingThread || _gameLoadingThread;
        // The hook runs before the switch, so on the first AppStateMenuReady it still sees
        // menuVisits as 0. One test depends on this.
        if (onState) {
            onState(*this, state);
        }
        switch (state) {
        case AppStateSplashIn:
            ChangeState(AppStateSplashLoad, _splashConfig->_fadeTime);
            break;
        case AppStateSplashLoad:
        case AppStateSplashAnim:
        case AppStateSplashDone:
            // Adding 1 works only while these states and their successor are numbered in sequence.
            // 30 ms is three frames.
            ChangeState(state + 1, 30);
            break;
        case AppStateMenuReady:
            // The count is raised before the comparison: visit one gives 1 and starts variant 1,
            // visit two gives 2 and asks to quit.
            if (++menuVisits == 1) {
                _gameVariant = 1;
                ChangeState(AppStateMenuLeave);
            } else {
                ChangeState(AppStateQuitAsk);
            }
            break;
        case AppStateGameFirst:
            // Captured during the game, since the variant is back at -1 when the run is over.
            variantInGame = GetGameVariant();
            ChangeState(AppStateGameLeave, 50);
            break;
        default:
            break;
        }
    }
    int LoadMenuResources(bool slow) override
    {
        {
            // The inner block releases the lock before the gate, so it is not held for as long as
            // a test keeps the load waiting.
            std::lock_guard<std::mutex> guard(lock);
            menuLoads.push_back({slow, std::this_thread::get_id() == flow->mainThread, GetState()});
        }
        // The gate stands before the real load, so a held thread has loaded nothing yet.
        menuGate.Pass();
        return AppScript::LoadMenuResources(slow);
    }
    // This and the next three hooks count their calls in place of the base's work, so tests can
    // check that each ran as often as it should.
    void InitGame() override { ++initGame; }
    void DestroyGame() override { ++destroyGame; }
    void DeleteSplashObjects() override { ++deleteSplash; }
    void CreateMenuObjects() override { ++createMenu; }
    void ShowUpdaterDialog(const std::string& notice) override { notices.push_back(notice); }

    // The visited states with a state's back-to-back polls counted once.
    std::vector<int> Path() const
    {
        std::vector<int> path;
        for (int state : visited) {
            // Only neighbours are merged: 6, 6, 6, 7 becomes 6, 7, while a later return to 6 is
            // kept as a new entry.
            if (path.empty() || path.back() != state) {
                path.push_back(state);
            }
        }
        return path;
    }
    // Counts raw entries, polls included, unlike Path().
    int Visits(int state) const { return static_cast<int>(std::count(visited.begin(), visited.end(), state)); }

    FlowFramework* flow;
    std::function<void(FlowScript&, int)> onState;
    std::vector<int> visited;
    // times and alphas run parallel to visited: the same index describes the same DoState call.
    std::vector<unsigned int> times;
    std::vector<int> alphas;
    bool threadsSeen = false;
    int menuVisits = 0;
    int variantInGame = 0;
    int initGame = 0;
    int destroyGame = 0;
    int deleteSplash = 0;
    int createMenu = 0;
    std::vector<std::string> notices;
    Gate menuGate;
    std::mutex lock;
    std::vector<Load> menuLoads;
};

bool FlowFramework::OnInit(int argc, char** argv)
{
    if (!Framework::OnInit(argc, argv)) {
        return false;
    }
    // Frames on the fake clock cost little real time, so a short real sleep leaves the processor
    // to the loading threads.
    _animationManager->SetFrameYield([] { std::this_thread::sleep_for(100us); });
    if (makeScript) {
        script = std::make_unique<FlowScript>(this);
        // The manager gets a plain pointer; the frame's unique_ptr keeps ownership.
        _animationManager->SetScript(script.get());
    }
    if (afterInit) {
        afterInit(*this);
    }
    return true;
}

// The script is null until OnInit has made it, and stays null in the step tests; both count as not
// loading.
bool FlowFramework::ResourcesLoading() const { return script && script->ResourcesLoading(); }

int FlowFramework::LoadGameResources(bool threaded)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        // Recorded before the gate, so gameLoads counts loads that have started, including one
        // still held.
        gameLoads.push_back({threaded, std::this_thread::get_id() == mainThread, script ? script->GetState() : -1});
    }
    gameGate.Pass();
    return gameResult;
}

// The game visit waits until the game load the menu started has ended: a busy machine may not
// have finished it there, and the next visit of the menu would then rightly start no second one.
void GameWaitsForTheMenusGameLoad(FlowScript& s, int state)
{
    // Without threads the pointer is null and there is nothing to wait for. The wait blocks the
    // main thread inside DoState, so no frame passes and the fake clock does not move.
    if (state == AppStateGameFirst && s._gameLoadingThread) {
        EXPECT_TRUE(WaitUntil([&s] { return !s._gameLoadingThread->IsRunning(); })) << "the game load never ended";
    }
}

// States 6 and 7 appear twice, once per menu visit: the first leaves 7 for 8 and the game, the
// second for 15 and the exit.
const std::vector<int> MenuRun = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 100, 12, 13, 14, 6, 7, 15, 16, 17};
// Without a menu the run goes from 5 straight to 10, and after the game from 6 to 15 without
// passing 7.
const std::vector<int> NoMenuRun = {0, 1, 2, 3, 4, 5, 10, 11, 100, 12, 13, 14, 6, 15, 16, 17};

class AppScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::CopyStartupMedia();
        testing_support::WriteUsableMenu();
        // The script's level-1 lines are written only with its marker.
        fs::create_directories("debug");
        WriteFile("debug/Profile.2", "");
        WriteFile("debug/AppScript.1", "");
    }
    void TearDown() override
    {
        // The script holds a pointer to the frame, so it goes first. Looping tests have already
        // reset app, hence the check.
        if (app) {
            app->script.reset();
        }
        app.reset();
        // The counter's scripts outlive a test, and their lambdas refer to that test's locals.
        // Left in place, a later test would call into variables that are gone.
        CpuCounter::ResetScripts();
    }

    // Must come before Run(), which reads the file at start-up. The extra lines land in the same
    // section after the defaults; the speed probe test relies on its later checkcpu=1 overriding
    // the 0.
    void Settings(bool threads, const std::string& extra = "")
    {
        WriteFile("game.cfg", std::string("[game]\r\nallowwebupdater=0\r\nfullscreen=0\r\ncheckcpu=0\r\n") +
                                  "allowloadingthread=" + (threads ? "1" : "0") + "\r\n" + extra);
    }
    void Splash(const std::string& keys)
    {
        fs::create_directories("cfg");
        WriteFile("cfg/splash.cfg", "[background]\r\n" + keys);
    }
    FlowFramework& Make()
    {
        // The new frame is built before the assignment drops an old one, so looping tests reset
        // app first and avoid having two at once.
        app = std::make_unique<FlowFramework>();
        app->ticks = &ticks;
        return *app;
    }
    // One whole run of the program, from start-up to the exit status.
    int Run()
    {
        // Execute is handed no frame, so one has to exist by now. It outlives the run, which lets
        // tests inspect it afterwards.
        if (!app) {
            Make();
        }
        return Application::Execute(0, nullptr);
    }
    // Valid once OnInit has made the script, so tests assert the result of Run() before using it.
    FlowScript& Script() { return *app->script; }
    // Counts lines that contain the text, not occurrences. Looping tests expect exact counts after
    // every run, so they depend on the log starting anew with each run.
    static int LinesWith(const std::string& text)
    {
        int count = 0;
        for (const std::string& line : DebugLogLines()) {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    // Declared before app and so destroyed after it, because the frame points at the clock.
    FakeTicks ticks{1000};
    std::unique_ptr<FlowFramework> app;
};

struct RunCase {
    const char* name;
    bool threads;
    bool noMenu;
    int gameResult;
    std::vector<int> path;
    std::vector<std::string> lines;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in RunCase's namespace.
void PrintTo(const RunCase& c, std::ostream* out)
{
    testing_support::PrintFields(out, "name", c.name, "threads", c.threads, "noMenu", c.noMenu,
                                 "gameResult", c.gameResult, "path", c.path, "lines", c.lines);
}

class AppScriptRunTest : public AppScriptTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(AppScriptRunTest, OneRunVisitsTheShellsStatesAndLoadsWhereItMay)
{
    const RunCase& c = GetParam();
    Settings(c.threads);
    if (c.noMenu) {
        Splash("nomenu=1\r\n");
    }
    Make().gameResult = c.gameResult;
    app->afterInit = [](FlowFramework& frame) { frame.script->onState = GameWaitsForTheMenusGameLoad; };
    // A fatal assertion, because after a failed start there may be no script for the lines below
    // to read.
    ASSERT_EQ(Run(), 0);
    FlowScript& script = Script();
    EXPECT_EQ(script.Path(), c.path);
    EXPECT_LT(app->frames, FrameLimit);
    EXPECT_EQ(app->_script, &script) << "state 0 made it the frame's script";

    // Threads are made only where they are allowed, and every one has ended and gone.
    EXPECT_EQ(script.threadsSeen, c.threads);
    EXPECT_EQ(script._menuLoadingThread, nullptr);
    EXPECT_EQ(script._gameLoadingThread, nullptr);
    EXPECT_FALSE(LoadingThread::KindRunning(LoadingThread::MenuResources));
    EXPECT_FALSE(LoadingThread::KindRunning(LoadingThread::GameResources));
    // With threads the menu's resources load even when there is no menu; on the main thread they
    // are skipped.
    EXPECT_TRUE(script._menuLoaded || (c.noMenu && !c.threads));
    EXPECT_TRUE(script._gameLoaded);

    // Without threads the menu loads when the splash has faded out and the game in state 11;
    // with them, on their threads: the game's once per visit of the menu, or once during the
    // splash when there is no menu.
    const size_t gameLoads = c.threads && !c.noMenu ? 2u : 1u;
    ASSERT_EQ(app->gameLoads.size(), gameLoads);
    for (const Load& load : app->gameLoads) {
        EXPECT_EQ(load.slow, c.threads);
        EXPECT_EQ(load.onMainThread, !c.threads);
        if (!c.threads) {
            EXPECT_EQ(load.state, AppStateGameStart);
        }
    }
    if (!c.threads && c.noMenu) {
        EXPECT_TRUE(script.menuLoads.empty()) << "no menu to load";
    } else {
        ASSERT_EQ(script.menuLoads.size(), 1u);
        EXPECT_EQ(script.menuLoads[0].slow, c.threads);
        EXPECT_EQ(script.menuLoads[0].onMainThread, !c.threads);
        if (!c.threads) {
            EXPECT_EQ(script.menuLoads[0].state, AppStateSplashOut);
        }
    }

    // Once each, although the menu state is entered twice.
    EXPECT_EQ(script.initGame, 1);
    EXPECT_EQ(script.destroyGame, 1);
    EXPECT_EQ(script.deleteSplash, 1);
    EXPECT_EQ(script.createMenu, c.noMenu ? 0 : 1);
    // Without a menu nobody presses start, so the variant keeps its -1 even in the game.
    EXPECT_EQ(script.variantInGame, c.noMenu ? -1 : 1);
    EXPECT_EQ(script.GetGameVariant(), -1);
    EXPECT_EQ(app->_animationManager->GetCast(), script._menuCast);
    EXPECT_EQ(LinesWith("System MHz"), 0) << "checkcpu=0 measures nothing";
    for (const std::string& line : c.lines) {
        EXPECT_EQ(LinesWith(line), 1) << line;
    }
    EXPECT_EQ(LinesWith("is already running"), 0);
    // Holds because the hook lets the first game load end before the second menu visit asks for
    // another.
    EXPECT_EQ(LinesWith("loading already"), 0);
}

// Each listed line must appear exactly once. The Threads case therefore lists no game line: its
// two menu visits each load the game and log the result twice.
INSTANTIATE_TEST_SUITE_P(
    Runs, AppScriptRunTest,
    ::testing::Values(
        RunCase{"Threads", true, false, 5, MenuRun, {"MENU Screen loaded resources: 1"}},
        RunCase{"MainThread", false, false, 5, MenuRun,
                {"MENU Screen loaded resources: 1", "GAME loaded resources: 5"}},
        RunCase{"NoMenuThreads", true, true, 5, NoMenuRun,
                {"MENU Screen loaded resources: 1", "GAME loaded resources: 5"}},
        RunCase{"NoMenuMainThread", false, true, 5, NoMenuRun, {"GAME loaded resources: 5"}},
        RunCase{"FailedGameLoadNoThreads", false, false, -3, MenuRun, {"GAME failed to load some resources: -3"}}),
    testing_support::CaseNamed());

// Threaded loads are started on both menu visits, so the success line and the failure line must
// each appear twice in their own run.
TEST_F(AppScriptTest, EveryGameLoadingThreadsResultIsLogged)
{
    for (int result : {5, -3}) {
        SCOPED_TRACE(result);
        Settings(true);
        Make().gameResult = result;
        app->afterInit = [](FlowFramework& frame) { frame.script->onState = GameWaitsForTheMenusGameLoad; };
        ASSERT_EQ(Run(), 0);
        const std::string line =
            result > 0 ? "GAME loaded resources: 5" : "GAME failed to load some resources: -3";
        EXPECT_EQ(LinesWith(line), 2) << "one thread per visit of the menu";
        app->script.reset();
        app.reset();
    }
}

TEST_F(AppScriptTest, ASlowMenuLoadingThreadKeepsTheMenuWaitingInTheDark)
{
    Settings(true);
    Make();
    app->afterInit = [](FlowFramework& frame) {
        frame.script->menuGate.Close();
        frame.script->onState = [](FlowScript& s, int state) {
            // The current entry is already counted, so this is the third poll. The base has
            // handled it by then, so the fourth is the first that can find the menu loaded.
            if (state == AppStateMenu && s.Visits(AppStateMenu) == 3) {
                s.menuGate.Open();
            }
        };
    };
    ASSERT_EQ(Run(), 0);
    FlowScript& script = Script();
    EXPECT_EQ(script.Path(), MenuRun);
    std::vector<unsigned int> polls;
    for (size_t i = 0; i < script.visited.size() && polls.size() < 3; ++i) {
        if (script.visited[i] == AppStateMenu) {
            polls.push_back(script.times[i]);
            EXPECT_EQ(script.alphas[i], 0) << "the splash has faded out and stays dark";
        }
    }
    ASSERT_EQ(polls.size(), 3u);
    // Exactly ten frames of fake time, however slow the machine is.
    EXPECT_EQ(polls[1] - polls[0], 100u);
    EXPECT_EQ(polls[2] - polls[1], 100u);
    EXPECT_GE(script.Visits(AppStateMenu), 5) << "three polls, the built menu, the return";
    EXPECT_EQ(script.createMenu, 1) << "the menu is built once, after its readers";
}

TEST_F(AppScriptTest, AGameLoadingThreadStillRunningIsNotStartedTwice)
{
    Settings(true);
    Make();
    app->gameGate.Close();
    app->afterInit = [](FlowFramework& frame) {
        frame.script->onState = [&frame](FlowScript&, int state) {
            // Opened just before the exit, which waits for the thread; a gate still closed would
            // stall it until the gate's own limit. Until then the load spans the game and the
            // second menu visit, which must log it as already loading.
            if (state == AppStateQuitAsk) {
                frame.gameGate.Open();
            }
        };
    };
    ASSERT_EQ(Run(), 0);
    FlowScript& script = Script();
    EXPECT_EQ(script.Path(), MenuRun);
    EXPECT_EQ(app->gameLoads.size(), 1u);
    EXPECT_EQ(LinesWith("is already running"), 0) << "the engine was never asked for a second one";
    EXPECT_EQ(LinesWith("loading already"), 1);
    EXPECT_EQ(LinesWith("GAME loaded resources: 5"), 1);
    EXPECT_EQ(script._gameLoadingThread, nullptr) << "the exit waited for it";
    EXPECT_FALSE(LoadingThread::KindRunning(LoadingThread::GameResources));
}

// An update check whose answer the test decides; held, it still runs.
class ScriptedUpdater : public WebUpdater {
public:
    ScriptedUpdater(Framework* frame, std::string answer, bool connected)
        : WebUpdater(frame), _answer(std::move(answer)), _connect(connected)
    {
    }
    bool IsRunning() override
    {
        // While held, the check counts as running even if its thread has finished. The scripted
        // connection replaces the real result only after both are over.
        if (held || WebUpdater::IsRunning()) {
            return true;
        }
        // The check's own work has ended, so nothing else writes the flag now.
        _connected = _connect;
        return false;
    }
    std::string GetUpdaterResponse() override { return _answer; }
    // Its own work runs on a thread that a busy machine may not have run yet.
    bool WaitForCheck() { return WaitUntil([this] { return !WebUpdater::IsRunning(); }); }

    std::atomic<bool> held{false};

private:
    std::string _answer;
    bool _connect;
};

TEST_F(AppScriptTest, TheMenuTakesTheUpdateChecksAnswerOnceItHasEnded)
{
    struct Case {
        const char* name;
        std::string answer;
        bool connected;
        bool noMenu;
        std::vector<std::string> notices;
    };
    const std::vector<Case> cases = {
        {"a notice", "Version 2 is out", true, false, {"Version 2 is out"}},
        {"nothing new", "", true, false, {}},
        {"no connection", "", false, false, {}},
        {"a notice without a menu", "Version 2 is out", true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings(true);
        if (c.noMenu) {
            Splash("nomenu=1\r\n");
        } else {
            // Keeps a nomenu setting from an earlier case out of this one. Removing a file that is
            // not there is no error.
            fs::remove("cfg/splash.cfg");
        }
        Make();
        const Case* current = &c;
        app->afterInit = [current](FlowFramework& frame) {
            // Settings writes allowwebupdater=0, so the test puts the updater in place itself.
            auto* updater = new ScriptedUpdater(&frame, current->answer, current->connected);
            frame._webUpdater = updater;
            // Whether the menu takes the answer once the check has ended, not how soon it ends.
            frame.script->onState = [updater, &frame](FlowScript&, int state) {
                // The comparison keeps the hook from using the pointer once the frame no longer
                // holds this updater.
                if (state == AppStateSplashOut && frame._webUpdater == updater) {
                    EXPECT_TRUE(updater->WaitForCheck()) << "the check never ended";
                }
            };
        };
        ASSERT_EQ(Run(), 0);
        // Without a menu the notice is dropped, yet the updater is still taken and the connection
        // still recorded.
        EXPECT_EQ(Script().notices, c.notices);
        EXPECT_EQ(app->_webUpdater, nullptr);
        EXPECT_EQ(Script()._networkConnected, c.connected);
        EXPECT_EQ(LinesWith(std::string("NETWORK CONNECTION = ") + (c.connected ? "1" : "0")), 1);
        app->script.reset();
        app.reset();
    }
}

TEST_F(AppScriptTest, AnUpdateCheckStillRunningIsLeftToTheNextVisitOfTheMenu)
{
    Settings(true);
    Make();
    app->afterInit = [](FlowFramework& frame) {
        auto* updater = new ScriptedUpdater(&frame, "Version 2 is out", true);
        updater->held = true;
        frame._webUpdater = updater;
        frame.script->onState = [updater, &frame](FlowScript& s, int state) {
            // The first menu visit: the hook runs before FlowScript counts it. The check is let go
            // during the game, so the notice has to arrive on the second visit.
            if (state == AppStateMenuReady && s.menuVisits == 0) {
                EXPECT_EQ(frame._webUpdater, updater) << "still asking: not taken";
                EXPECT_TRUE(s.notices.empty());
            }
            if (state == AppStateGameFirst) {
                updater->held = false;
                EXPECT_TRUE(updater->WaitForCheck()) << "the check never ended";
            }
        };
    };
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(Script().notices, std::vector<std::string>{"Version 2 is out"});
    EXPECT_EQ(app->_webUpdater, nullptr);
}

TEST_F(AppScriptTest, StartUpRunsTheSpeedProbeWhenAskedAndAppliesItsDetail)
{
    // The file asks for low detail, so high detail after the run can come only from the
    // measurement.
    Settings(true, "checkcpu=1\r\nhighdetail=0\r\n");
    // 1200 MHz: the wait's cycles less the overhead pass's, per 50 ms.
    const std::vector<std::uint64_t> readings = {1000, 1000 + 1200ULL * 50 * 1000 + 7000, 60001000, 60008000};
    // Position in the readings. Past the end the last one repeats, so further calls stay within
    // the vector.
    size_t next = 0;
    // Readings are used in pairs. The wait gives 60008000 - 1000 = 60007000 cycles and the
    // overhead pass 60008000 - 60001000 = 7000, leaving 60000000 in 50 ms, or 1200 per
    // microsecond.
    CpuCounter::ScriptTimeStamp(true, [&readings, &next] { return readings[std::min(next++, readings.size() - 1)]; });
    std::int64_t now = 0;
    CpuCounter::ScriptMonotonic([&now](std::int64_t* ns) {
        *ns = now;
        // Each reading moves this clock on by 1 ms, so a 50 ms wait ends after about fifty
        // readings and takes no real time.
        now += 1000000;
        return true;
    });
    Make();
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(LinesWith("System MHz = 1200"), 1);
    EXPECT_TRUE(app->GetHighDetail()) << "the measured detail, not the file's";
    EXPECT_TRUE(app->_settings->_allowDoubleBuffered);
    // The file said 1: the start-up has turned the request off in the settings once the probe has
    // run.
    EXPECT_EQ(static_cast<std::string>(app->_settings->Value("game", "checkcpu", "", false)), "0");
}

class AppScriptStepTest : public AppScriptTest {
protected:
    void SetUp() override
    {
        AppScriptTest::SetUp();
        Settings(true);
        // Must be set before OnInit, which would otherwise make and install a FlowScript.
        Make().makeScript = false;
        ASSERT_TRUE(app->OnInit(0, nullptr));
    }
    // Calls the frame directly, without Application::Execute; each step moves the fake clock by 10
    // ms.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            app->DoIt();
        }
    }
};

TEST_F(AppScriptStepTest, FadeCuesMoveOnlyTheStatesThatWaitForThem)
{
    struct Case {
        int state;
        int code;
        int next;
    };
    // -1: nothing is scheduled.
    const std::vector<Case> cases = {
        {AppStateSplashOut, CueScreenFadedOut, AppStateMenu},
        {AppStateMenuOut, CueScreenFadedOut, AppStateGameCast},
        {AppStateGameLeave, CueScreenFadedOut, AppStateMenuCast},
        {AppStateQuitOut, CueScreenFadedOut, AppStateQuit},
        {AppStateMenu, CueScreenFadedIn, AppStateMenuReady},
        {AppStateMenu, CueScreenFadedOut, -1},
        {AppStateSplashIn, CueScreenFadedOut, -1},
        {AppStateMenuReady, CueScreenFadedOut, -1},
        {AppStateGameFirst, CueScreenFadedOut, -1},
        {AppStateSplashIn, CueScreenFadedIn, -1},
        {AppStateMenuReady, CueScreenFadedIn, -1},
        {AppStateSplashOut, CueScreenFadedIn, -1},
        {AppStateSplashOut, CueFadeEnded, -1},
        {AppStateMenu, CueMoveEnded, -1},
        {AppStateGameLeave, CueScreenFadedTo, -1},
    };
    AppScript script(app.get(), app->_animationManager->GetGameTime());
    for (const Case& c : cases) {
        // No frame runs in this loop, so the long delay cannot elapse and only the cue can replace
        // the scheduled state. Scheduling anew for each case also clears what the previous one
        // left.
        script.ChangeState(c.state, 100000);
        script.Cue(nullptr, c.code, 0);
        const bool moved = script.GetNextState() != c.state;
        EXPECT_EQ(moved, c.next != -1) << "state " << c.state << " cue " << c.code;
        if (c.next != -1) {
            EXPECT_EQ(script.GetState(), c.next) << "state " << c.state << " cue " << c.code;
        }
    }
}

TEST_F(AppScriptStepTest, APlainMasterScriptWaitsInTheSplashForWhatASubclassWouldSchedule)
{
    // Without a subclass the splash is never told to go on.
    AppScript plain(app.get(), app->_animationManager->GetGameTime());
    app->_animationManager->SetScript(&plain);
    // 200 frames are two seconds of fake time.
    Frames(200);
    EXPECT_EQ(plain.GetState(), AppStateSplashIn);
    EXPECT_EQ(plain.GetNextState(), -1);
    EXPECT_EQ(plain._menuLoadingThread, nullptr);
    // The script is a local, so the manager must let go of it before it is destroyed.
    app->_animationManager->SetScript(nullptr);
}

TEST_F(AppScriptStepTest, TheScriptDeletesTheCastTheStageDoesNotShow)
{
    // Made and gone before any frame: the stage still shows the game cast and was about to
    // switch to the menu cast, which goes with the script.
    Cast* gameCast = app->_animationManager->GetCast();
    auto early = std::make_unique<AppScript>(app.get(), app->_animationManager->GetGameTime());
    EXPECT_EQ(early->_gameCast, gameCast);
    EXPECT_EQ(app->_animationManager->GetPendingCast(), early->_menuCast);
    // Deletes the menu cast that was pending, so the manager must no longer hold that pointer
    // afterwards.
    early.reset();
    EXPECT_NE(app->_animationManager->GetPendingCast(), nullptr);
    // Gives a switch that is still pending the frames in which to happen.
    Frames(3);
    EXPECT_EQ(app->_animationManager->GetCast(), gameCast) << "no switch to a deleted cast";
}

} // namespace
