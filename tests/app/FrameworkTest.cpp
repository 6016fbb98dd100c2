/*
 * Exercises the application framework from start-up to shutdown, using real files in the working
 * directory and a real SDL set-up. The base fixture lays out media and a settings file, Start
 * builds the framework and initialises it, and TearDown destroys it. Tests that need only the
 * constructor skip Start, and one goes through Application::Execute to see the exit code. Results
 * are read from the framework's members, the stage's event queue and the debug log. A second
 * fixture adds playing music and a running clock for the focus tests, and a local socket host
 * stands in for an update server that gives no answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include "framework/app/Framework.h"
#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/SkinFactory.h"
#include "framework/runtime/ConfigFileGame.h"
#include "framework/runtime/ConfigFileSplash.h"
#include "framework/runtime/Event.h"
#include "framework/runtime/GameTime.h"
#include "framework/stage/AnimationManager.h"
#include "framework/media/Audio.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMemberCursor.h"
#include "framework/media/Channel.h"
#include "framework/media/Font.h"
#include "framework/media/Music.h"
#include "framework/stage/StageScript.h"
#include "tests/support/TestSupport.h"
#include "tests/support/CasePrinting.h"

namespace fs = std::filesystem;
using testing_support::DebugLogContains;
using testing_support::DebugLogLines;
using testing_support::WriteFile;

namespace {

// Turns the update check off, so that an ordinary test starts no updater. Extra text lands in the
// [game] section unless it opens a section of its own.
void WriteSettings(const std::string& extra = "")
{
    WriteFile("game.cfg", "[game]\r\nallowwebupdater=0\r\n" + extra);
}

class TestFramework : public Framework {
public:
    // Has to be set before start-up, since it is read when the framework asks for its stage.
    bool failScreen = false;
    int gameResult = 0;

    AnimationManager* CreateAnimationManager(bool unused) override
    {
        return failScreen ? nullptr : Framework::CreateAnimationManager(unused);
    }
    // Loads nothing and hands back the chosen result, so start-up does not depend on a game's own
    // resources.
    int LoadGameResources(bool) override { return gameResult; }
    void SetUpdaterWait(unsigned ms) { _updaterWaitMs = ms; }
};

// A script whose state the test sets by hand, and which counts how often it is asked to wait for
// its threads.
class StateScript : public StageScript {
public:
    int state = 0;
    int waits = 0;
    int GetState() override { return state; }
    void WaitOnThreads() override { ++waits; }
};

class FrameworkTest : public ::testing::Test {
protected:
    // Both must be in place before a framework initialises; a test that wants other settings
    // overwrites game.cfg before it calls Start.
    void SetUp() override
    {
        testing_support::CopyStartupMedia();
        WriteSettings();
    }
    void TearDown() override { app.reset(); }

    // A failed ASSERT here ends only this helper and not the test that called it, so the test goes
    // on with whatever start-up left behind.
    void Start()
    {
        app = std::make_unique<TestFramework>();
        ASSERT_TRUE(app->OnInit(0, nullptr));
    }

    AnimationManager* Stage() { return app->_animationManager; }

    std::unique_ptr<TestFramework> app;
};

// Gives the first line that contains the text, or lines.size() when there is none, which callers
// must check before using it as an index.
size_t IndexOfLine(const std::vector<std::string>& lines, const std::string& text)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(text) != std::string::npos) {
            return i;
        }
    }
    return lines.size();
}

TEST_F(FrameworkTest, StartsTheScreenStageAudioFontsAndDialogLooksAndLogsTheVideoFactsInOrder)
{
    Start();
    ASSERT_NE(Stage(), nullptr);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(Stage()->GetHost(), app.get());
    // Compares pointers: the software pixel format is the paint surface's own and not a copy with
    // equal fields.
    EXPECT_EQ(app->GetSWPixelFormat(), Stage()->GetPaintCanvas()->GetSurface()->format);
    EXPECT_TRUE(Audio::IsOpen());
    EXPECT_EQ(Channel::ChannelCount(), 10);
    EXPECT_NE(TTF_WasInit(), 0);
    for (Font* font : app->_fonts) {
        ASSERT_NE(font, nullptr);
        EXPECT_TRUE(font->IsOpen());
    }
    EXPECT_EQ(app->GetFPSFont(), app->_fonts[Framework::FontSmallBold]);
    ASSERT_NE(app->_dialogAttributes, nullptr);
    EXPECT_NE(app->_dialogAttributes->GetImage(DialogAttributes::OkButton), nullptr);
    EXPECT_EQ(app->_dialogAttributes->_bodyFont, app->_fonts[Framework::FontDialog]);
    EXPECT_EQ(app->_dialogAttributes->_titleFont, app->_fonts[Framework::FontBold]);
    EXPECT_EQ(app->_dialogAttributes->_borderWidth, 2);
    EXPECT_EQ(app->_dialogAttributes->_borderColor1.g, 182);
    EXPECT_NE(app->_dialogAttributesYesNo->GetImage(DialogAttributes::CancelButton), nullptr);
    EXPECT_EQ(app->_dialogAttributesPlain->GetImage(DialogAttributes::Background), nullptr);
    EXPECT_NE(app->_dialogAttributesPlain->GetImage(DialogAttributes::CheckBox), nullptr);
    EXPECT_EQ(app->_dialogAttributesPlain->_borderWidth, 1);
    // Follows from allowwebupdater=0 in the settings written by SetUp.
    EXPECT_EQ(app->_webUpdater, nullptr);

    std::vector<std::string> lines = DebugLogLines();
    std::vector<std::string> ordered = {"Hardware Surfaces available: ", "Video memory available: ",
                                        "Best supported Display Mode: BitsPP: ",
                                        "Video memory available after screen surface created: ",
                                        "fullScreen set: ", "doublebuf set: ", "hwsurface set: ",
                                        "Display format: BitsPerPixel:  32", "Display format: Rmask: ",
                                        "Display format: Ashift: "};
    size_t last = 0;
    for (const std::string& text : ordered) {
        size_t at = IndexOfLine(lines, text);
        ASSERT_LT(at, lines.size()) << text;
        // Equal positions pass, so two of the texts may share one log line; only a step backwards
        // fails.
        EXPECT_GE(at, last) << text;
        last = at;
    }
    EXPECT_FALSE(DebugLogContains("ERROR"));
}

TEST_F(FrameworkTest, TheStageTakesNoInputUntilTheShellTurnsItOn)
{
    Start();
    app->OnLButtonDown(10, 10);
    EXPECT_EQ(Stage()->QueuedEvents(), 0u);
    Stage()->SetMasterInput(true);
    app->OnLButtonDown(10, 10);
    EXPECT_EQ(Stage()->QueuedEvents(), 1u);
}

// The constructed object is the one that the static Execute runs. With no stage, initialisation
// fails, and the code reaches both the return value and the log.
TEST_F(FrameworkTest, NoScreenEndsStartUpWithMinusFourAndAClearLine)
{
    app = std::make_unique<TestFramework>();
    app->failScreen = true;
    EXPECT_EQ(Application::Execute(0, nullptr), -4);
    EXPECT_TRUE(DebugLogContains("No screen and no stage: start-up ends"));
    EXPECT_TRUE(DebugLogContains("Exiting (Possibly Abnormally) with code -4"));
    app.reset();
}

TEST_F(FrameworkTest, WithoutASoundDeviceTheGameRunsSilentAndSaysSoOnce)
{
    setenv("SDL_AUDIODRIVER", "no-such-device", 1);
    Start();
    // The environment belongs to the whole process, so the dummy driver is put back before any
    // check can end the test early and leave the bad name to later tests.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(Audio::IsOpen());
    EXPECT_NE(Stage(), nullptr);
    EXPECT_NE(app->_fonts[Framework::FontNormal], nullptr);
    std::vector<std::string> lines = DebugLogLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("Failed to Open Audio") != std::string::npos; }),
              1);
    EXPECT_FALSE(DebugLogContains("Could not Allocate"));
    // Without a device the volume call reports 0. The pause calls that follow have no expectation
    // of their own; they only have to come through without sound.
    EXPECT_EQ(app->SetVolumeSounds(50), 0);
    app->PauseGame();
    app->UnPauseGame();
}

TEST_F(FrameworkTest, ShutdownClosesAudioAndTheFontLibraryAndTheLog)
{
    Start();
    app.reset();
    EXPECT_FALSE(Audio::IsOpen());
    EXPECT_EQ(Channel::ChannelCount(), 0);
    EXPECT_EQ(TTF_WasInit(), 0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_FALSE(Debug::IsLogOpen());
    EXPECT_EQ(Framework::GetApp(), nullptr);
}

TEST_F(FrameworkTest, ExitWaitsForTheScriptsThreads)
{
    Start();
    StateScript script;
    app->SetScript(&script);
    app->OnExit();
    EXPECT_EQ(script.waits, 1);
}

// Builds SDL's activation event by hand. The state tells keyboard focus (SDL_APPINPUTFOCUS) from
// being minimised (SDL_APPACTIVE); a gain of 0 means lost and 1 means regained.
void SendActive(Framework& app, Uint8 state, Uint8 gain)
{
    SDL_Event e{};
    e.type = SDL_ACTIVEEVENT;
    e.active.state = state;
    e.active.gain = gain;
    app.OnEvent(&e);
}

class FocusTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        testing_support::WriteWav("tune.wav", 4000, 440);
        // Start comes before the music is loaded because it opens the audio device. The clock is
        // then set running, so that a stopped clock later on can only come from the event under
        // test.
        Start();
        Stage()->SetScript(&script);
        music = Music::LoadMusic("tune.wav");
        ASSERT_NE(music, nullptr);
        ASSERT_TRUE(Music::Play(music, -1));
        Clock()->Start();
    }
    // The music is stopped and deleted while audio is still open; destroying the framework closes
    // it.
    void TearDown() override
    {
        Music::Stop();
        delete music;
        FrameworkTest::TearDown();
    }
    GameTime* Clock() { return Stage()->GetGameTime(); }

    StateScript script;
    Music* music = nullptr;
};

struct FocusCase {
    int state;
    bool clockStopsOnBlur;
};

// GoogleTest finds this overload by its argument type and prints the fields by name when a case
// fails, in place of raw bytes.
void PrintTo(const FocusCase& c, std::ostream* out)
{
    testing_support::PrintFields(out, "state", c.state, "clockStopsOnBlur", c.clockStopsOnBlur);
}

class FocusByStateTest : public FocusTest, public ::testing::WithParamInterface<FocusCase> {};

// The script's state decides whether a lost focus stops the clock and queues a full repaint; these
// two go together, while the music pauses in each case. Regaining focus leaves the clock and the
// music running in both groups.
TEST_P(FocusByStateTest, LosingFocusHoldsTheShellsClockButNotAGamesAndPausesTheSoundEitherWay)
{
    script.state = GetParam().state;
    // One stage pass first, so that a repaint left over from start-up is not mistaken for one
    // queued by the lost focus.
    Stage()->DoIt();
    SendActive(*app, SDL_APPINPUTFOCUS, 0);
    EXPECT_FALSE(app->HasInputFocus());
    EXPECT_EQ(Clock()->Stopped(), GetParam().clockStopsOnBlur);
    EXPECT_EQ(Stage()->RepaintAllQueued(), GetParam().clockStopsOnBlur);
    EXPECT_TRUE(Music::IsPaused());
    SendActive(*app, SDL_APPINPUTFOCUS, 1);
    EXPECT_TRUE(app->HasInputFocus());
    EXPECT_FALSE(Clock()->Stopped());
    EXPECT_FALSE(Music::IsPaused());
}

// The values 99 and 100 sit on either side of the border between shell and game states; moving
// that border breaks one of them.
INSTANTIATE_TEST_SUITE_P(States, FocusByStateTest,
                         ::testing::Values(FocusCase{5, true}, FocusCase{99, true}, FocusCase{100, false},
                                           FocusCase{150, false}),
                         [](const ::testing::TestParamInfo<FocusCase>& info) {
                             return (info.param.clockStopsOnBlur ? "ShellState" : "GameState") +
                                    std::to_string(info.param.state);
                         });

TEST_F(FocusTest, MinimiseHoldsTheClockAtAnyStateAndRestoreStartsItUnlessPaused)
{
    // At this state a lost focus alone would leave the clock running, so a stopped clock here is
    // the work of the minimise event.
    script.state = 150;
    SendActive(*app, SDL_APPACTIVE, 0);
    EXPECT_TRUE(Clock()->Stopped());
    EXPECT_TRUE(Music::IsPaused());
    SendActive(*app, SDL_APPACTIVE, 1);
    EXPECT_FALSE(Clock()->Stopped());
    EXPECT_FALSE(Music::IsPaused());
    EXPECT_TRUE(Stage()->RepaintAllQueued());

    app->PauseGame();
    EXPECT_TRUE(Clock()->Stopped());
    EXPECT_TRUE(Music::IsPaused());
    // A pause made through PauseGame outlasts minimise and restore as far as the clock goes,
    // though the restore does set the music playing again.
    SendActive(*app, SDL_APPACTIVE, 0);
    SendActive(*app, SDL_APPACTIVE, 1);
    EXPECT_TRUE(Clock()->Stopped());
    EXPECT_FALSE(Music::IsPaused());
    // The same holds for focus at a shell state, where regaining it would otherwise start the
    // clock; only UnPauseGame does so here.
    script.state = 5;
    SendActive(*app, SDL_APPINPUTFOCUS, 0);
    SendActive(*app, SDL_APPINPUTFOCUS, 1);
    EXPECT_TRUE(Clock()->Stopped());
    app->UnPauseGame();
    EXPECT_FALSE(Clock()->Stopped());
}

TEST_F(FrameworkTest, TheAverageFrameRateCountsOnceTwentyRatesAreIn)
{
    app = std::make_unique<TestFramework>();
    // Nineteen rates are one short of a full window, so the average still reads 0 while the plain
    // rate is already known.
    for (int i = 0; i < 19; ++i) {
        app->SetFPS(30);
    }
    EXPECT_EQ(app->GetMovingAverageFPS(), 0);
    EXPECT_EQ(app->GetFPS(), 30);
    app->SetFPS(30);
    EXPECT_EQ(app->GetMovingAverageFPS(), 30);
    app->SetFPS(50);
    // The window holds the last twenty rates: (19 x 30 + 50) / 20 = 31. An average over all 21
    // would be about 30.95.
    EXPECT_EQ(app->GetMovingAverageFPS(), 31);
    EXPECT_EQ(app->GetFPS(), 50);
}

// The constructor registers the framework as the skin source and the destructor withdraws it, so
// neither half needs Start.
TEST_F(FrameworkTest, DialogsGetTheirSkinsFromTheApplicationWhileItLives)
{
    app = std::make_unique<TestFramework>();
    EXPECT_EQ(SkinFactory::Current(), app.get());
    app.reset();
    EXPECT_EQ(SkinFactory::Current(), nullptr);
}

TEST_F(FrameworkTest, ThePlayerNameIsTheFileNameUpToItsFirstDot)
{
    app = std::make_unique<TestFramework>();
    // Covers a second dot, where only the part before the first one counts, as well as a name with
    // no dot and an empty name.
    for (auto [file, name] : std::vector<std::pair<std::string, std::string>>{
             {"anna.plr", "anna"}, {"x.y.plr", "x"}, {"nodot", "nodot"}, {"", ""}}) {
        app->_playerFile = file;
        EXPECT_EQ(app->GetPlayerFileName(), file);
        EXPECT_EQ(app->GetPlayerName(), name);
    }
}

// A one-row strip of frames, 16 x 16 each, saved as BMP (the image loader reads it).
void WriteStrip(const std::string& path, int frames)
{
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 16 * frames, 16, 32, 0xff0000, 0xff00, 0xff, 0);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 250, 250, 250));
    SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
}

TEST_F(FrameworkTest, TheCursorFollowsTheMouseAndAHeldButtonMakesTheMoveADrag)
{
    Start();
    WriteStrip("arrow.bmp", 2);
    WriteStrip("hand.bmp", 1);
    WriteStrip("wait.bmp", 4);
    WriteFile("splash.cfg", "[background]\r\ncusrorshadow=3,5\r\n"
                            "[arrowcursor]\r\nimg=arrow.bmp\r\nframes=2\r\nhotspot=1,2\r\nloopdelay=500\r\n"
                            "[handcursor]\r\nimg=hand.bmp\r\nframes=1\r\nhotspot=6,0\r\n"
                            "[waitcursor]\r\nimg=wait.bmp\r\nframes=4\r\nhotspot=8,8\r\n");
    // The configuration file and the strips it names have to be on disk before this object is
    // built and the cursors are made from it.
    ConfigFileSplash splash("splash.cfg");
    app->CreateCursors(&splash, Stage()->GetCast());
    ASSERT_NE(app->_cursor, nullptr);
    // Without this the stage would drop the moves and the queue checked below would stay empty.
    Stage()->SetMasterInput(true);

    app->OnMouseMove(100, 200, 0, 0, false, false, false);
    app->OnMouseMove(110, 210, 0, 0, true, false, false);
    app->OnMouseMove(120, 220, 0, 0, false, false, true);
    // The picture is placed so that its hotspot (1,2) lies under the mouse: the last move to
    // (120,220) puts its corner at (119,218).
    EXPECT_EQ(app->_cursor->GetX(), 120 - 1);
    EXPECT_EQ(app->_cursor->GetY(), 220 - 2);
    const std::vector<Event*>& queued = Stage()->GetQueuedEvents();
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(queued[0]->GetType(), Event::MouseMove);
    // The second move has the first button flag set and the third move the last one; either is
    // enough to make a drag.
    EXPECT_EQ(queued[1]->GetType(), Event::MouseDrag);
    EXPECT_EQ(queued[2]->GetType(), Event::MouseDrag);

    app->HideCursor();
    EXPECT_FALSE(app->CursorVisible());
    EXPECT_FALSE(app->_cursor->IsVisible());
    // The cast is exchanged while the cursor is hidden, to show that ShowCursor moves the cursor
    // into the cast now on stage.
    Cast* first = Stage()->GetCast();
    auto* other = new Cast(Stage());
    Stage()->SetCast(other);
    Stage()->DoIt();
    app->ShowCursor();
    EXPECT_EQ(app->_cursor->GetCast(), other);
    EXPECT_TRUE(app->_cursor->IsVisible());
    // The cursor now belongs to the second cast, so it goes before that cast does, and clearing
    // the pointer keeps the framework from using a deleted cursor. The first cast is back on stage
    // before the second is deleted.
    delete app->_cursor;
    app->_cursor = nullptr;
    Stage()->SetCast(first);
    Stage()->DoIt();
    delete other;
}

TEST_F(FrameworkTest, AMissingArrowCursorFallsBackToTheSystemPointer)
{
    Start();
    WriteFile("splash.cfg", "[arrowcursor]\r\nimg=missing.gif\r\nframes=2\r\n");
    ConfigFileSplash splash("splash.cfg");
    app->CreateCursors(&splash, Stage()->GetCast());
    EXPECT_EQ(app->_cursor, nullptr);
    // Start-up had hidden the system pointer, so the fallback has to switch it on again.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    EXPECT_TRUE(DebugLogContains("No software cursor: the system cursor is shown instead"));
}

TEST_F(FrameworkTest, DropShadowToggleReportsTheOldSwitchAndRepaintsOnAChange)
{
    Start();
    // Fixes the starting value, and the stage pass after it clears any waiting repaint, so the
    // first toggle to the same value can show that it queues none.
    Application::AllowDropShadows(false);
    Stage()->DoIt();
    EXPECT_FALSE(app->ToggleDropShadows(false));
    EXPECT_FALSE(Stage()->RepaintAllQueued());
    EXPECT_FALSE(app->ToggleDropShadows(true));
    EXPECT_TRUE(Application::DropShadowsAllowed());
    EXPECT_TRUE(Stage()->RepaintAllQueued());
}

} // namespace

namespace {

// A host that takes the connection and never answers.
class SilentHost {
public:
    SilentHost()
    {
        _fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port stays 0, which lets the system pick a free one; getsockname then reads back
        // which it was, so test runs do not collide over a fixed number.
        socklen_t size = sizeof address;
        bind(_fd, reinterpret_cast<sockaddr*>(&address), size);
        // Listening is enough for the system to complete a connection. As accept is not called and
        // nothing is sent, a client connects and then waits for a reply.
        listen(_fd, 4);
        getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &size);
        _port = ntohs(address.sin_port);
    }
    ~SilentHost() { close(_fd); }
    int Port() const { return _port; }

private:
    int _fd;
    int _port = 0;
};

TEST_F(FrameworkTest, ShutdownWaitsForABlockedUpdateCheckWarnsOnceAndLeavesItToEndAlone)
{
    SilentHost host;
    WriteFile("game.cfg", "[game]\r\nallowwebupdater=1\r\nupdatehost=127.0.0.1:" + std::to_string(host.Port()) + "\r\n");
    Start();
    ASSERT_NE(app->_webUpdater, nullptr);
    // The updater is given 100 ms to finish, while the two-second limit below leaves room for the
    // rest of the shutdown on a slow machine.
    app->SetUpdaterWait(100);
    auto started = std::chrono::steady_clock::now();
    app.reset();
    auto took = std::chrono::steady_clock::now() - started;
    EXPECT_LT(took, std::chrono::seconds(2));
    // The log closed with the framework; reopen it only to read it.
    std::vector<std::string> lines = DebugLogLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("Web Updater Did not Quit Properly!") != std::string::npos; }),
              1);
}

TEST_F(FrameworkTest, AnUpdateCheckWithNoHostEndsAtOnceAndShutdownDoesNotWait)
{
    // The updater is allowed but has no updatehost entry, so its check has nothing to connect to.
    WriteFile("game.cfg", "[game]\r\nallowwebupdater=1\r\n");
    Start();
    ASSERT_NE(app->_webUpdater, nullptr);
    app->SetUpdaterWait(60000);
    auto started = std::chrono::steady_clock::now();
    app.reset();
    // Waiting for the check would take the whole minute.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    EXPECT_FALSE(DebugLogContains("Web Updater Did not Quit Properly!"));
}

} // namespace
