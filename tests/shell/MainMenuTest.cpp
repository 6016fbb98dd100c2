/*
 * Drives the shell's main menu from start-up to the first game state, without real time or a real
 * browser. The fixture writes settings and a menu file, builds the framework, then attaches a
 * script that skips most of the splash and notes the states it runs. Tests act through simulated
 * mouse input and single frames on a fake clock, then look at the script's public members, the
 * player list file and the recorded link launches. A state change needs a further frame before the
 * new state has run, so tests that depend on a state's effect add one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "framework/app/Framework.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/platform/UrlLauncher.h"
#include "framework/runtime/Application.h"
#include "framework/runtime/GameTime.h"
#include "framework/shell/AppScript.h"
#include "framework/shell/ConfigFileMenu.h"
#include "framework/shell/ConfigFilePlayers.h"
#include "framework/shell/PlayAsDialog.h"
#include "framework/shell/ShellDialogId.h"
#include "framework/stage/AnimationManager.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMemberButton.h"
#include "framework/stage/CastMemberImage.h"
#include "framework/stage/CastMemberText.h"
#include "tests/support/DialogItems.h"
#include "tests/support/SurfaceCompare.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using testing_support::DebugLogContains;
using testing_support::Exists;
using testing_support::FakeTicks;
using testing_support::FindItem;
using testing_support::RecordedLaunches;
using testing_support::ReadFile;
using testing_support::WriteFile;
using testing_support::WriteKeyedStrip;

namespace {

// Fake time that passes with each frame, so 50 frames are 500 ms whatever the machine's speed.
constexpr int FrameMs = 10;
constexpr int ButtonW = 40;
constexpr int ButtonH = 20;
// The shipped player layout's welcome text and a blank.
const std::string Prefix = "Welcome, ";

using testing_support::CopyWithMedia;

// Start buttons in a column at the left, the fixed buttons in a column at x 200.
Point StartPos(int n) { return Point(10, 10 + (n - 1) * 30); }
// Rows count from 0 here but start buttons from 1: FixedPos(3) is 200,100 and StartPos(3) is
// 10,70. A step of 30 against a height of 20 leaves a gap, so a click hits one button.
Point FixedPos(int row) { return Point(200, 10 + row * 30); }

std::string Pos(Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

std::string MenuFile(const std::string& hostUrl, const std::string& distUrl)
{
    // Asks for twelve start buttons, two more than the menu accepts, so that each test opening
    // this file also goes through the limit.
    std::string text = "[background]\r\nimg=back.bmp\r\nfadetime=0\r\nnumstartbuttons=12\r\n";
    for (int n = 1; n <= 12; ++n) {
        text += "[startbutton" + std::to_string(n) + "]\r\nimg=button.bmp\r\npos=" + Pos(StartPos(n)) + "\r\n";
    }
    // The order here fixes the rows that tests pass to FixedPos: 0 player, 1 options, 2 rules, 3
    // quit. The host link, the other link and the update button follow as 4, 5 and 6.
    const char* fixed[] = {"playerbutton", "optionsbutton", "rulesbutton", "quitbutton"};
    for (int row = 0; row < 4; ++row) {
        text += std::string("[") + fixed[row] + "]\r\nimg=button.bmp\r\nalpha=255\r\npos=" + Pos(FixedPos(row)) +
                "\r\n";
    }
    text += "[hostlink]\r\nimg=button.bmp\r\npos=" + Pos(FixedPos(4)) + "\r\nurl=" + hostUrl + "\r\n";
    text += "[distlink]\r\nimg=button.bmp\r\npos=" + Pos(FixedPos(5)) + "\r\nurl=" + distUrl + "\r\n";
    text += "[update]\r\nimg=button.bmp\r\npos=" + Pos(FixedPos(6)) + "\r\n";
    text += "[welcome]\r\npos=400,10\r\nfont=fonts/arial.ttf\r\nfontsize=16\r\ncol=255,255,255\r\n";
    text += "[version]\r\npos=400,560\r\nfont=fonts/arial.ttf\r\nfontsize=12\r\n";
    // Three entries for three outcomes: endless looping, a fixed number of loops, and a picture
    // that does not exist.
    text += "[animations]\r\nnum=3\r\n"
            "anim1img=button.bmp\r\nanim1frames=4\r\nanim1speed=50\r\nanim1loops=0\r\nanim1pos=600,100\r\n"
            "anim2img=button.bmp\r\nanim2frames=4\r\nanim2speed=50\r\nanim2loops=3\r\nanim2pos=600,200\r\n"
            "anim3img=missing.bmp\r\nanim3frames=4\r\n";
    return text;
}

const std::string CometPlayers = "[info]\r\nn=2\r\ncurplayer=Comet\r\n[players]\r\nComet=1\r\n";

// The shell from start-up to the menu with the splash cut short; the game's first state is
// where the run stops.
class MenuScript : public AppScript {
public:
    // Uses the animation manager's own game time, so stopping that clock also stops the script's.
    explicit MenuScript(Framework* frame) : AppScript(frame, frame->_animationManager->GetGameTime()) {}

    void DoState(int state) override
    {
        // Noted before the base class runs the state, so a state counts as visited even if it
        // changes to another one at once.
        visited.push_back(state);
        AppScript::DoState(state);
        // The base class has already done its work for the splash here, so the cut ends the
        // waiting but not the set-up.
        if (state == AppStateSplashIn) {
            ChangeState(AppStateSplashOut);
        }
    }
    bool Visited(int state) const { return std::find(visited.begin(), visited.end(), state) != visited.end(); }

    std::vector<int> visited;
};

class MenuFramework : public Framework {};

class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::CopyStartupMedia();
        // Written before Open creates the framework, so the settings are in place by the time
        // OnInit runs.
        WriteFile("game.cfg", "[game]\r\nallowwebupdater=0\r\nfullscreen=0\r\ncheckcpu=0\r\nallowloadingthread=0\r\n");
        fs::create_directories("cfg");
        for (const char* layout : {"cfg/dplayas.cfg", "cfg/dentername.cfg", "cfg/ddelname.cfg", "cfg/skin.cfg"}) {
            CopyWithMedia(layout);
        }
    }
    void TearDown() override
    {
        // The script was built from the framework and its clock, so it goes first. A test may call
        // this itself between cases, since resetting an empty pointer does nothing.
        script.reset();
        app.reset();
    }

    // Builds the frame, then the script, and runs the shell until the menu takes input.
    void Open(const std::string& menu = MenuFile("", "0"))
    {
        // The menu file has to exist before the shell runs, because the menu is built from it on
        // the way to AppStateMenuReady.
        WriteFile("cfg/menu.cfg", menu);
        app = std::make_unique<MenuFramework>();
        ASSERT_TRUE(app->OnInit(0, nullptr));
        // One strip of four frames serves as the picture of all buttons and of the animations that
        // load. The pictures must be there before the script starts building the menu.
        WriteKeyedStrip("button.bmp", 4, ButtonW, ButtonH);
        WriteKeyedStrip("back.bmp", 1, ButtonW, ButtonH);
        script = std::make_unique<MenuScript>(app.get());
        app->_animationManager->SetScript(script.get());
        ASSERT_TRUE(RunTo(AppStateMenuReady));
        // The state is current before it has run: input opens when it runs.
        Frame();
    }
    void Frame()
    {
        // Time moves before the frame is processed, so each DoIt sees a clock that has advanced.
        ticks.Advance(FrameMs);
        app->DoIt();
    }
    bool RunTo(int state, int limit = 300)
    {
        // Tests the state before spending a frame, so a state already reached costs none. The
        // default limit of 300 frames is 3000 ms of fake time, after which the caller gets false
        // instead of an endless loop.
        for (int i = 0; i < limit; ++i) {
            if (script->GetState() == state) {
                return true;
            }
            Frame();
        }
        return script->GetState() == state;
    }
    void Click(Point p)
    {
        // Aims at the middle of the button: StartPos(3) at 10,70 is clicked at 30,80. The pointer
        // is moved there first, and the frame at the end lets the shell act on the click.
        app->_animationManager->MouseMove(p.x + ButtonW / 2, p.y + ButtonH / 2);
        app->_animationManager->MouseDown(p.x + ButtonW / 2, p.y + ButtonH / 2, 1);
        app->_animationManager->MouseUp(p.x + ButtonW / 2, p.y + ButtonH / 2, 1);
        Frame();
    }
    // The marker stands in for a missing text object, so a comparison fails with a readable value
    // rather than through a null pointer.
    std::string Welcome() { return script->_welcomeText ? script->_welcomeText->GetText() : "<none>"; }

    // Declared first and therefore destroyed last: the framework and the script never outlive the
    // fake clock they run on.
    FakeTicks ticks{1000};
    std::unique_ptr<MenuFramework> app;
    std::unique_ptr<MenuScript> script;
};

TEST_F(MainMenuTest, TheMenuIsBuiltOnceFromItsFile)
{
    WriteFile("players.cfg", CometPlayers);
    Open();
    MenuScript& s = *script;
    Cast* menu = s._menuCast;
    EXPECT_EQ(s._currentCast, menu);
    ASSERT_NE(s._menuConfig, nullptr);
    EXPECT_EQ(menu->GetBackground(), s._menuConfig->_background);

    // Twelve sections asked for, ten made.
    for (int id = 1; id <= 10; ++id) {
        ASSERT_NE(s._startButtons[id - 1], nullptr) << id;
        // The number in the section name is also the button's ID, and the array holds it one
        // lower.
        EXPECT_EQ(s._startButtons[id - 1]->GetID(), id);
        EXPECT_TRUE(menu->Contains(s._startButtons[id - 1]));
    }
    EXPECT_EQ(s._menuConfig->_startButtons.size(), 10u);
    EXPECT_TRUE(DebugLogContains("numstartbuttons 12 is more than 10"));

    struct Fixed {
        CastMemberButton* button;
        int id;
    };
    // The fixed buttons take the IDs after the ten start buttons, 11 to 17, so an ID alone tells
    // which button was pressed.
    for (const Fixed& f : {Fixed{s._quitButton, 11}, Fixed{s._optionsButton, 12}, Fixed{s._rulesButton, 13},
                           Fixed{s._hostLinkButton, 14}, Fixed{s._playerButton, 15}, Fixed{s._updateButton, 16},
                           Fixed{s._distLinkButton, 17}}) {
        ASSERT_NE(f.button, nullptr) << f.id;
        EXPECT_EQ(f.button->GetID(), f.id);
        EXPECT_TRUE(menu->Contains(f.button)) << f.id;
    }
    EXPECT_FALSE(s._updateButton->IsVisible()) << "hidden until an update notice is stored";
    EXPECT_TRUE(s._quitButton->IsVisible());
    // "" and "0" both mean that the project gives no address.
    EXPECT_FALSE(s._hostLinkButton->GetEnabled());
    EXPECT_FALSE(s._distLinkButton->GetEnabled());

    EXPECT_EQ(Welcome(), Prefix + "Comet");
    // rfind with start position 0 can match just at the beginning, so this means "starts with" and
    // leaves the version itself open.
    EXPECT_EQ(s._versionText->GetText().rfind("ver ", 0), 0u);

    // Loops 0 runs for ever, 3 three times; the entry whose picture is missing is left out.
    ASSERT_EQ(s._menuAnimations.size(), 2u);
    EXPECT_TRUE(s._menuAnimations[0]->GetLooping());
    // A loop count of 0 in the file becomes -1 in the animation, the value for running without
    // end.
    EXPECT_EQ(s._menuAnimations[0]->GetLoopTimes(), -1);
    EXPECT_EQ(s._menuAnimations[1]->GetLoopTimes(), 3);
    EXPECT_TRUE(s._menuAnimationsMade);

    // A second call must neither add members nor replace existing ones. The button pointer is
    // compared because a rebuilt menu could have the same size.
    const int members = menu->Size();
    CastMemberButton* quit = s._quitButton;
    s.CreateMenuObjects();
    EXPECT_EQ(menu->Size(), members);
    EXPECT_EQ(s._quitButton, quit);
}

TEST_F(MainMenuTest, AStartButtonHandsTheGameThePlayersProgressFile)
{
    WriteFile("players.cfg", CometPlayers);
    Open();
    // -1 stands for no start chosen yet; after the click the variant is the number of the start
    // button.
    EXPECT_EQ(script->GetGameVariant(), -1);
    Click(StartPos(3));
    ASSERT_TRUE(RunTo(AppStateGameFirst));
    EXPECT_TRUE(script->Visited(AppStateMenuLeave));
    EXPECT_EQ(script->GetGameVariant(), 3);
    // The listed name is Comet, but both the progress file and the player name handed to the game
    // are in lower case.
    EXPECT_EQ(app->GetPlayerFileName(), "comet.plr");
    EXPECT_EQ(app->GetPlayerName(), "comet");
    EXPECT_EQ(ReadFile("players.cfg"), CometPlayers) << "starting writes nothing";
}

TEST_F(MainMenuTest, WithoutAUsablePlayerAStartButtonOpensThePlayerDialog)
{
    struct Case {
        const char* name;
        const char* players; // nullptr: no file
        const char* after;   // the whole file afterwards; nullptr: still no file
    };
    const std::vector<Case> cases = {
        {"missing", nullptr, nullptr},
        {"empty", "", ""},
        // The one change: the name that is no player goes, the players stay.
        {"unlisted", "[info]\r\ncurplayer=Ghost\r\n[players]\r\nComet=1\r\n", "\r\n[players]\r\nComet=1\r\n"},
        // A hand-edited list: such a name is never used, and the file is left to its owner.
        {"refused name", "[info]\r\ncurplayer=../etc\r\n[players]\r\n../etc=1\r\n",
         "[info]\r\ncurplayer=../etc\r\n[players]\r\n../etc=1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the list left by the case before, which the "missing" case would otherwise find.
        fs::remove("players.cfg");
        if (c.players) {
            WriteFile("players.cfg", c.players);
        }
        Open();
        EXPECT_EQ(Welcome(), Prefix);
        Click(StartPos(2));
        // Gives a wrongly accepted start ten frames, or 100 ms, to leave the menu before the state
        // is checked.
        for (int i = 0; i < 10; ++i) {
            Frame();
        }
        EXPECT_EQ(script->GetState(), AppStateMenuReady) << "no game without a player";
        EXPECT_FALSE(script->Visited(AppStateMenuLeave));
        EXPECT_EQ(script->GetGameVariant(), 2) << "kept for the start that follows the choice";
        EXPECT_EQ(app->GetPlayerFileName(), "");
        ASSERT_NE(script->_playerDialog, nullptr);
        EXPECT_TRUE(script->_menuCast->Contains(script->_playerDialog));
        if (c.after) {
            EXPECT_EQ(ReadFile("players.cfg"), c.after);
        } else {
            EXPECT_FALSE(Exists("players.cfg"));
        }
        // No progress file may appear for a player who was never accepted.
        for (const auto& entry : fs::directory_iterator(".")) {
            EXPECT_NE(entry.path().extension(), ".plr") << entry.path();
        }
        // Each pass opens a complete shell, so the current one is taken down before the next Open.
        // The test library calls this once more at the end, when both pointers are already empty.
        TearDown();
    }
}

TEST_F(MainMenuTest, TheQuitButtonFadesOutAndEndsTheProgram)
{
    Open();
    Click(FixedPos(3));
    ASSERT_TRUE(RunTo(AppStateQuit));
    // RunTo returns as soon as the quit state is current; this frame runs it, and running it is
    // what ends the program.
    Frame();
    EXPECT_TRUE(script->Visited(AppStateQuitAsk));
    EXPECT_TRUE(script->Visited(AppStateQuitOut));
    EXPECT_TRUE(Application::IsQuitting());
    EXPECT_EQ(Application::GetExitCode(), 0);
}

TEST_F(MainMenuTest, AnOpenedLinkHoldsTheGameUntilTheNextInput)
{
    RecordedLaunches launches;
    Open(MenuFile("https://example.org/orvandel", "http://example.org/get?a=1&b=2"));
    ASSERT_TRUE(script->_hostLinkButton->GetEnabled());
    GameTime* clock = app->_animationManager->GetGameTime();
    Click(FixedPos(4));
    ASSERT_EQ(launches.addresses, (std::vector<std::string>{"https://example.org/orvandel"}));
    EXPECT_TRUE(clock->Stopped());
    EXPECT_TRUE(script->_pausedForLink);
    // This click is input that would resume the game, yet it opens a second link, so the clock has
    // to be stopped again afterwards.
    Click(FixedPos(5));
    ASSERT_EQ(launches.addresses,
              (std::vector<std::string>{"https://example.org/orvandel", "http://example.org/get?a=1&b=2"}));
    EXPECT_TRUE(clock->Stopped());
    EXPECT_TRUE(script->_pausedForLink);
    Frame();
    EXPECT_TRUE(clock->Stopped()) << "frames alone do not resume";
    // Moving the mouse is input enough; no click is needed to resume.
    app->_animationManager->MouseMove(5, 5);
    Frame();
    EXPECT_FALSE(clock->Stopped());
    EXPECT_FALSE(script->_pausedForLink);

    // A launch that fails holds nothing.
    launches.answer = false;
    Click(FixedPos(4));
    // The failed launch is recorded as well, so a count of three shows that it was attempted and
    // not skipped.
    EXPECT_EQ(launches.addresses.size(), 3u);
    EXPECT_FALSE(clock->Stopped());
    EXPECT_FALSE(script->_pausedForLink);
    EXPECT_TRUE(DebugLogContains("Link not opened"));
}

TEST_F(MainMenuTest, AddressesThatAreNoWebLinksAreNeverLaunched)
{
    RecordedLaunches launches;
    // The last address has 20 characters before the 2030 letters, 2050 in all, just over the limit
    // of 2048. The others fail by scheme, by having no host, or by a blank or control character.
    const std::vector<std::string> refused = {"",
                                              "0",
                                              "file:///etc/passwd",
                                              "javascript:alert(1)",
                                              "--help",
                                              "ftp://example.org/",
                                              "http://",
                                              "https://example.org/a b",
                                              "https://example.org/\n--x",
                                              "https://example.org/\x7f",
                                              "https://example.org/" + std::string(2030, 'a')};
    Open(MenuFile("file:///etc/passwd", "https://example.org/ a"));
    EXPECT_FALSE(script->_hostLinkButton->GetEnabled());
    EXPECT_FALSE(script->_distLinkButton->GetEnabled());
    // Clicks on the two disabled buttons must not reach the launcher. The loop below then hands
    // addresses to ShowURL directly, so the check is shown to be there as well and not merely in
    // the menu.
    Click(FixedPos(4));
    Click(FixedPos(5));
    for (const std::string& address : refused) {
        script->ShowURL(address);
        EXPECT_FALSE(script->_pausedForLink) << address;
    }
    EXPECT_TRUE(launches.addresses.empty());
    EXPECT_FALSE(app->_animationManager->GetGameTime()->Stopped());
    EXPECT_TRUE(DebugLogContains("not an http or https address"));
    EXPECT_TRUE(DebugLogContains("longer than 2048 bytes"));
    EXPECT_TRUE(DebugLogContains("has blanks or control characters"));
}

TEST_F(MainMenuTest, ThePlayerChosenInTheDialogIsWelcomedAndRemembered)
{
    WriteFile("players.cfg", "[info]\r\nn=3\r\ncurplayer=Comet\r\n[players]\r\nComet=1\r\nVega=2\r\n");
    Open();
    // false means that the dialog was cancelled, so the name passed along is ignored even though
    // Vega is a listed player.
    script->PlayAsDialogClosed(false, "Vega");
    EXPECT_EQ(Welcome(), Prefix + "Comet");
    script->PlayAsDialogClosed(true, "../Vega");
    EXPECT_EQ(Welcome(), Prefix + "Comet") << "a name that could reach outside the game directory";
    EXPECT_NE(ReadFile("players.cfg").find("curplayer=Comet"), std::string::npos);

    script->PlayAsDialogClosed(true, "Vega");
    EXPECT_EQ(Welcome(), Prefix + "Vega");
    // Read straight after the choice, with no frame in between, so the file cannot have been
    // written by a later state.
    EXPECT_NE(ReadFile("players.cfg").find("curplayer=Vega"), std::string::npos) << "written at once";
    Click(StartPos(1));
    ASSERT_TRUE(RunTo(AppStateGameFirst));
    EXPECT_EQ(app->GetPlayerFileName(), "vega.plr");
}

TEST_F(MainMenuTest, AWelcomeLineThatNamesNoPossibleFileNeverStarts)
{
    WriteFile("players.cfg", CometPlayers);
    Open();
    for (const std::string& name : {std::string("../../etc/passwd"), std::string("a/b"), std::string(65, 'x')}) {
        // Puts the name into the welcome line directly, past the checks made when a dialog closes.
        // The start takes its player from the text behind the prefix, so it has to check the name
        // again.
        script->_welcomeText->SetText(Prefix + name);
        Click(StartPos(1));
        Frame();
        EXPECT_EQ(script->GetState(), AppStateMenuReady) << name;
        EXPECT_EQ(app->GetPlayerFileName(), "") << name;
    }
    EXPECT_TRUE(DebugLogContains("names no player that can be started"));
}

// Adds real clicks inside the player dialog to the menu fixture, so a choice takes the whole way
// from the dialog item back to the script.
class PlayerDialogFromMenuTest : public MainMenuTest {
protected:
    void ClickItem(int id)
    {
        PlayAsDialog* dialog = script->_playerDialog;
        DialogItem* item = FindItem(dialog, id);
        // The item is looked up by ID in the dialog that is open now, and the press lands 4 pixels
        // inside it.
        ASSERT_NE(item, nullptr) << id;
        testing_support::PressAndRelease(*app->_animationManager, dialog, item, 4, 4);
        Frame();
    }
    // A dialog takes clicks only a moment after it opened.
    void Settle()
    {
        // 50 frames are 500 ms of fake time. Tests also use this after a click, to let the dialog
        // finish closing.
        for (int i = 0; i < 50; ++i) {
            Frame();
        }
    }
};

TEST_F(PlayerDialogFromMenuTest, ThePlayerButtonOpensTheDialogCentredAndCancelChangesNothing)
{
    WriteFile("players.cfg", CometPlayers);
    Open();
    Click(FixedPos(0));
    PlayAsDialog* dialog = script->_playerDialog;
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(script->_menuCast->Contains(dialog));
    EXPECT_EQ(dialog->GetID(), DialogIdPlayAs);
    // The dialog is centred on a screen of 800 by 600, whatever size its layout gives it.
    EXPECT_EQ(dialog->GetX(), (800 - dialog->GetW()) / 2);
    EXPECT_EQ(dialog->GetY(), (600 - dialog->GetH()) / 2);
    Settle();
    ClickItem(PlayAsCancel);
    Settle();
    EXPECT_FALSE(script->_menuCast->Contains(dialog)) << "closed";
    EXPECT_EQ(Welcome(), Prefix + "Comet");
    // No start button was pressed before the dialog, so cancelling leaves no variant waiting.
    EXPECT_EQ(script->GetGameVariant(), -1);
    EXPECT_EQ(script->GetState(), AppStateMenuReady);
    EXPECT_EQ(ReadFile("players.cfg"), CometPlayers);

    // The next opening replaces the dialog that was kept.
    Click(FixedPos(0));
    EXPECT_NE(script->_playerDialog, nullptr);
    EXPECT_TRUE(script->_menuCast->Contains(script->_playerDialog));
}

TEST_F(PlayerDialogFromMenuTest, APlayerChosenForAWaitingStartIsWelcomedAndStarts)
{
    WriteFile("players.cfg", "[info]\r\nn=3\r\n[players]\r\nComet=1\r\nVega=2\r\n");
    Open();
    ASSERT_EQ(Welcome(), Prefix);
    // Without a player, this start opens the dialog and stays pending as variant 1.
    Click(StartPos(1));
    ASSERT_NE(script->_playerDialog, nullptr);
    Settle();
    // Index 2 selects Vega, the second name in the list.
    script->_playerDialog->GetListboxItem()->SetListBoxIndex(2);
    ClickItem(PlayAsOk);
    // No second click on a start button is made: accepting the player is enough to carry out the
    // waiting start.
    ASSERT_TRUE(RunTo(AppStateGameFirst));
    EXPECT_EQ(Welcome(), Prefix + "Vega");
    EXPECT_EQ(script->GetGameVariant(), 1);
    EXPECT_EQ(app->GetPlayerFileName(), "vega.plr");
    EXPECT_NE(ReadFile("players.cfg").find("curplayer=Vega"), std::string::npos);
}

} // namespace
