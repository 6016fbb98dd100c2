/*
 * Follows an update notice from the update check's answer, through the stored menu setting, to the
 * box on the menu and the address it opens. Most tests start a whole frame on fake ticks, put a
 * scripted check in place of its own, run to the menu, then click and look at the script's state.
 * The notice is kept in "cfg/menu.cfg", which lets a later run tell a new notice from a repeated
 * one. The check must be in place before the script reaches the menu, because the script takes it
 * over there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "framework/app/Framework.h"
#include "framework/app/WebUpdater.h"
#include "framework/dialogs/CastMemberMessageBox.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/platform/UrlLauncher.h"
#include "framework/runtime/GameTime.h"
#include "framework/shell/AppScript.h"
#include "framework/shell/ConfigFileMenu.h"
#include "framework/shell/ShellDialogId.h"
#include "framework/shell/UpdateNotice.h"
#include "framework/stage/AnimationManager.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMemberButton.h"
#include "tests/support/DialogItems.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/SurfaceCompare.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using testing_support::DebugLogContains;
using testing_support::FakeTicks;
using testing_support::FindItem;
using testing_support::RecordedLaunches;
using testing_support::ReadFile;
using testing_support::WriteFile;
using testing_support::WriteKeyedStrip;

namespace {

// Game time added by each Frame call: 50 frames are half a second and RunTo's default 300 are
// three seconds.
constexpr int FrameMs = 10;
constexpr int ButtonW = 40;
constexpr int ButtonH = 20;
const Point UpdatePos(200, 200);

// The menu's own texts for the box, as "cfg/menu.cfg" gives them by default.
const std::string UpdateAvailable = "Update Available!";
// For an update announcement this is plain text and DownloadNow is the clickable line; for a news
// item the clickable line is ClickYes.
const std::string NewerVersion = "A newer version of the game is available.";
const std::string DownloadNow = "Would you like to download it now?";
const std::string News = "Special News!";
const std::string ClickYes = "Click Yes to check it out now!";

// Fields are parted by stars. Here the address is field 1, right after the first star.
const std::string Announcement = "v2good*https://example.org/get";
// In a news item field 1 is the text and field 2 the address. <BR> starts a new line and the <B>
// tags are dropped, so the box shows "Gems on sale" and "today".
const std::string NewsItem = "news*Gems on sale<BR><B>today</B>*https://example.org/sale";

// A menu of the update button and the start button it cannot do without; stored is the "promolink" "url" line, none when empty.
std::string MenuFile(const std::string& stored)
{
    // The dropshadowdefault of 5,6 is what the box's shadow is compared with later. The stored
    // notice goes in last, under a section of its own.
    std::string text = "[background]\r\nimg=back.bmp\r\nfadetime=0\r\ndropshadowdefault=5,6\r\nnumstartbuttons=1\r\n"
                       "[update]\r\nimg=button.bmp\r\npos=" +
                       std::to_string(UpdatePos.x) + "," + std::to_string(UpdatePos.y) + "\r\n" +
                       testing_support::UsableStartButton;
    if (!stored.empty()) {
        text += "[promolink]\r\nurl=" + stored + "\r\n";
    }
    return text;
}

// An update check that ends at once, off the network, with the answer the test gives.
class ScriptedUpdater : public WebUpdater {
public:
    explicit ScriptedUpdater(std::string answer) : WebUpdater(nullptr, "", 0), _answer(std::move(answer)) {}
    std::string GetUpdaterResponse() override { return _answer; }

private:
    std::string _answer;
};

// The check ends in real time, which the fake ticks do not move, so this polls the steady clock.
// The 60 seconds turn a stuck check into a failed test instead of a hang.
bool Ends(WebUpdater* updater)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (updater->IsRunning() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !updater->IsRunning();
}

// The shell with the splash cut short; a game hands straight back to the shell.
class NoticeScript : public AppScript {
public:
    // Reads the game clock through the frame's animation manager, which must exist by then; the
    // tests build the script after OnInit.
    explicit NoticeScript(Framework* frame) : AppScript(frame, frame->_animationManager->GetGameTime()) {}

    void DoState(int state) override
    {
        // The base handler runs first, so that the ChangeState below replaces whatever it
        // scheduled: the later schedule wins.
        AppScript::DoState(state);
        if (state == AppStateSplashIn) {
            ChangeState(AppStateSplashOut);
        } else if (state == AppStateGameFirst) {
            ChangeState(AppStateGameLeave);
        }
    }
    // Counts the calls whether they come from the menu's own decision or from the update button,
    // then lets the real dialog open.
    void ShowUpdaterDialog(const std::string& notice) override
    {
        ++notices;
        AppScript::ShowUpdaterDialog(notice);
    }

    int notices = 0;
};

class NoticeFramework : public Framework {};

// What the box holds: its texts in order (the title first) and its clickable lines.
struct BoxContents {
    std::vector<std::string> texts;
    std::vector<std::string> links;
    std::vector<int> linkIds;
};

// Texts and clickable lines go to separate lists, each in the order of the box's items; links[i]
// has the id linkIds[i]. Items of other kinds, such as buttons, are left out.
BoxContents Contents(CastMemberDialog* box)
{
    BoxContents contents;
    for (DialogItem* item : box->GetItems()) {
        if (item->GetKind() == ItemText) {
            contents.texts.push_back(item->GetText());
        } else if (item->GetKind() == ItemClickableText) {
            contents.links.push_back(item->GetText());
            contents.linkIds.push_back(item->GetID());
        }
    }
    return contents;
}

class UpdateNoticeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::CopyStartupMedia();
        testing_support::WriteUsableMenu();
        // Keeps the frame from making a check of its own, so that the answer is the one the test
        // gives.
        Settings("allowwebupdater=0\r\n");
        fs::create_directories("cfg");
        fs::create_directories("debug");
        // The script's level-1 lines are written only with its marker.
        WriteFile("debug/Profile.2", "");
        WriteFile("debug/AppScript.1", "");
    }
    // The script goes first because it holds pointers into the frame and removes its box from a
    // cast on the frame's stage. Tests with several cases also call this between them; a second
    // call finds null pointers and does nothing.
    void TearDown() override
    {
        script.reset();
        app.reset();
    }
    // Writes the whole file anew, so settings from an earlier call are gone unless extra repeats
    // them. It must run before OnInit to count for that run.
    void Settings(const std::string& extra)
    {
        WriteFile("game.cfg", "[game]\r\nfullscreen=0\r\ncheckcpu=0\r\nallowloadingthread=0\r\n" + extra);
    }

    // Starts the frame with an update check that answers as told (none when answer is null),
    // or with the frame's own check when the settings ask for one, and runs to the menu.
    void Open(const std::string& menu, const std::string* answer, bool connected = true)
    {
        WriteFile("cfg/menu.cfg", menu);
        Start(answer, connected);
    }
    void Open(const std::string& menu, const std::string& answer, bool connected = true)
    {
        // Passing the address is enough, because Start copies the text into the updater before it
        // returns.
        Open(menu, &answer, connected);
    }
    // Starts on the "cfg/menu.cfg" that is there.
    void Start(const std::string* answer, bool connected = true)
    {
        // The assignment destroys any frame still held, so the last script must already be gone:
        // TearDown comes between two starts in one test.
        app = std::make_unique<NoticeFramework>();
        ASSERT_TRUE(app->OnInit(0, nullptr));
        if (answer) {
            // The pointer is null when the frame made no check, and deleting null does nothing.
            // The new updater then belongs to the frame until the script takes it.
            delete app->_webUpdater;
            auto* updater = new ScriptedUpdater(*answer);
            ASSERT_TRUE(Ends(updater));
            // Set only once the check has ended, so that nothing on its side is still running when
            // the flag is written.
            updater->_connected = connected;
            app->_webUpdater = updater;
        } else if (app->_webUpdater) {
            // Frames here pass much faster than real time, so without this wait the menu could be
            // reached before the answer had come.
            ASSERT_TRUE(Ends(app->_webUpdater));
        }
        WriteKeyedStrip("button.bmp", 4, ButtonW, ButtonH);
        WriteKeyedStrip("back.bmp", 1, ButtonW, ButtonH);
        script = std::make_unique<NoticeScript>(app.get());
        app->_animationManager->SetScript(script.get());
        ASSERT_TRUE(RunTo(AppStateMenuReady));
        // A state is current from the moment it is scheduled, before its handler has run. One more
        // frame lets the menu-ready handler do its work.
        Frame();
    }
    void Frame()
    {
        ticks.Advance(FrameMs);
        app->DoIt();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    // Looks before each frame, so it runs none when the state is already current. The last
    // comparison also counts a state reached on the final frame, and gives false when the limit
    // ran out.
    bool RunTo(int state, int limit = 300)
    {
        for (int i = 0; i < limit && script->GetState() != state; ++i) {
            Frame();
        }
        return script->GetState() == state;
    }
    // Move, press and release arrive with no frame between them; the frame afterwards lets the
    // script act on the click.
    void Click(int x, int y)
    {
        app->_animationManager->MouseMove(x, y);
        app->_animationManager->MouseDown(x, y, 1);
        app->_animationManager->MouseUp(x, y, 1);
        Frame();
    }
    // Aims at the middle of the button: 200 + 20 and 200 + 10, so 220,210.
    void ClickUpdateButton() { Click(UpdatePos.x + ButtonW / 2, UpdatePos.y + ButtonH / 2); }
    // Item positions count from the box's corner, so both are added, and 4 more pixels land inside
    // the item: a box at 100,50 with an item at 10,20 is clicked at 114,74. A missing box or item
    // fails the test but returns only from this helper.
    void ClickBoxItem(int id)
    {
        CastMemberMessageBox* box = script->_updateNotice;
        ASSERT_NE(box, nullptr);
        DialogItem* item = FindItem(box, id);
        ASSERT_NE(item, nullptr) << id;
        // A dialog takes clicks only a moment after it opened.
        Frames(50);
        Click(box->GetX() + item->GetX() + 4, box->GetY() + item->GetY() + 4);
    }
    // The null test guards the other two. A pointer alone is not enough: the box must also be in
    // the menu cast and be shown.
    bool BoxOpen()
    {
        return script->_updateNotice && script->_menuCast->Contains(script->_updateNotice) &&
               script->_updateNotice->IsShown();
    }
    // How many times the update button lights its pressed frame over the next ms.
    int BlinksOver(int ms)
    {
        CastMemberButton* button = script->_updateButton;
        int blinks = 0;
        // A press already lit at the start does not count as a new blink.
        bool lit = button->GetFrame() == ButtonFramePressed;
        for (int t = 0; t < ms; t += FrameMs) {
            Frame();
            bool now = button->GetFrame() == ButtonFramePressed;
            // Only the change from unlit to lit counts, so a press that stays lit over several
            // frames is one blink.
            blinks += now && !lit ? 1 : 0;
            lit = now;
        }
        return blinks;
    }
    // Parses the file afresh, so it tells what is on disk and not what the script's own
    // _menuConfig holds in memory.
    std::string StoredUrl()
    {
        ConfigFileMenu reread("cfg/menu.cfg", nullptr, false);
        return reread._promoLink;
    }

    // Declared first and so destroyed last: the script and then the frame go while the fake ticks
    // still stand.
    FakeTicks ticks{1000};
    std::unique_ptr<NoticeFramework> app;
    std::unique_ptr<NoticeScript> script;
};

// A box shows when the cleaned answer is a real notice and differs from the stored one. Otherwise
// the button blinks if a real notice is stored, and stays hidden if not; empty text and "0" count
// as no notice on either side. With NewsItem stored and an empty answer, for example, there is no
// box but the button blinks.
TEST_F(UpdateNoticeTest, TheMenuDecidesOnTheNoticeItTakes)
{
    struct Case {
        const char* name;
        std::string stored; // "" writes no "promolink" section
        std::string answer;
        bool connected;
        // The box, when one shows: its texts (the title first), its link line and what it opens.
        std::vector<std::string> texts;
        std::string link;
        std::string opens;
        bool buttonBlinks;
    };
    const std::vector<Case> cases = {
        {"nothing new", "", "", true, {}, "", "", false},
        {"no network", "0", "", false, {}, "", "", false},
        {"a news item", "", NewsItem, true, {News, "Gems on sale", "today"}, ClickYes, "https://example.org/sale",
         false},
        // The announcement's line break leaves an empty line above the link.
        {"an update announcement", "0", Announcement, true, {UpdateAvailable, NewerVersion, " "}, DownloadNow,
         "https://example.org/get", false},
        {"a newer notice than the stored one", NewsItem, Announcement, true, {UpdateAvailable, NewerVersion, " "},
         DownloadNow, "https://example.org/get", false},
        {"the stored notice again", Announcement, Announcement, true, {}, "", "", true},
        {"nothing new with a notice stored", NewsItem, "", false, {}, "", "", true},
        // What is left of a notice of control characters, and "0", are no notice.
        {"a notice of control characters only", "0", "\r\n\t", true, {}, "", "", false},
        {"a notice of 0", NewsItem, "0", true, {}, "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string menu = MenuFile(c.stored);
        Open(menu, c.answer, c.connected);
        EXPECT_EQ(app->_webUpdater, nullptr) << "taken once";
        EXPECT_EQ(script->_networkConnected, c.connected);
        EXPECT_TRUE(DebugLogContains(std::string("NETWORK CONNECTION = ") + (c.connected ? "1" : "0")));
        // An empty list of texts in the table stands for no box, and then the menu file must be
        // the same to the byte.
        if (c.texts.empty()) {
            EXPECT_EQ(script->_updateNotice, nullptr);
            EXPECT_EQ(ReadFile("cfg/menu.cfg"), menu) << "nothing stored";
        } else {
            ASSERT_TRUE(BoxOpen());
            CastMemberMessageBox* box = script->_updateNotice;
            EXPECT_EQ(box->GetID(), DialogIdUpdateNotice);
            EXPECT_EQ(box->GetListener(), script.get());
            EXPECT_EQ(box->GetPriority(), -1);
            EXPECT_EQ(box->GetFadeInTime(), 0);
            EXPECT_EQ(box->GetFadeOutTime(), 0);
            // Centred on a stage of 800 x 600: a box 400 wide would stand at x = 200.
            EXPECT_EQ(box->GetX(), (800 - box->GetW()) / 2);
            EXPECT_EQ(box->GetY(), (600 - box->GetH()) / 2);
            EXPECT_EQ(box->GetAttributes(), app->_dialogAttributesYesNo);
            EXPECT_EQ(box->GetShadowPos(), Point(5, 6));
            BoxContents contents = Contents(box);
            EXPECT_EQ(contents.texts, c.texts);
            EXPECT_EQ(contents.links, std::vector<std::string>{c.link});
            EXPECT_EQ(contents.linkIds, std::vector<int>{UpdateNotice::LinkLine});
            EXPECT_NE(FindItem(box, 1), nullptr) << "Yes";
            EXPECT_NE(FindItem(box, 2), nullptr) << "No";
            EXPECT_EQ(script->_noticeLink, c.opens);
            // The notice is kept with its tags and stars, not as the box shows it, so that the
            // next run can compare it with a new answer.
            EXPECT_EQ(script->_menuConfig->_promoLink, c.answer);
            EXPECT_EQ(StoredUrl(), c.answer) << "written at once";
        }
        // While a new box is open the button stays hidden. For the blinking cases, 25 blinks take
        // 25 * 200 = 5000 ms, so watching for 6000 also shows that they stop.
        EXPECT_EQ(script->_updateButton->IsVisible(), c.buttonBlinks);
        // 25 blinks of 200 ms each.
        EXPECT_EQ(BlinksOver(c.buttonBlinks ? 6000 : 1000), c.buttonBlinks ? 25 : 0);
        TearDown();
    }
}

// Yes opens the address and closes the box, the link line opens it and leaves the box up, and No,
// item 2, closes the box and opens nothing.
TEST_F(UpdateNoticeTest, YesAndTheLinkLineOpenTheNoticesAddressAndNoLightsTheButton)
{
    struct Case {
        const char* name;
        std::string notice;
        int item;
        std::vector<std::string> opened;
        bool closes;
    };
    const std::vector<Case> cases = {
        {"yes on an announcement", Announcement, UpdateNotice::YesButton, {"https://example.org/get"}, true},
        {"the link line of an announcement", Announcement, UpdateNotice::LinkLine, {"https://example.org/get"}, false},
        {"yes on a news item", NewsItem, UpdateNotice::YesButton, {"https://example.org/sale"}, true},
        {"the link line of a news item", NewsItem, UpdateNotice::LinkLine, {"https://example.org/sale"}, false},
        {"no", NewsItem, 2, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must stand before the clicks, since it collects the addresses they open. Each case has a
        // new one and so starts with an empty list.
        RecordedLaunches launches;
        Open(MenuFile("0"), c.notice);
        ASSERT_TRUE(BoxOpen());
        ClickBoxItem(c.item);
        EXPECT_EQ(launches.addresses, c.opened);
        EXPECT_EQ(BoxOpen(), !c.closes);
        // Only the No case expects no address, so an empty list tells it from the rest.
        const bool no = c.opened.empty();
        EXPECT_EQ(script->_updateButton->IsVisible(), no) << "No shows the update button";
        EXPECT_EQ(BlinksOver(1000), 0) << "without blinking";
        if (no) {
            // The button opens the stored notice again.
            Frames(50);
            ClickUpdateButton();
            ASSERT_TRUE(BoxOpen());
            EXPECT_EQ(Contents(script->_updateNotice).texts, (std::vector<std::string>{News, "Gems on sale", "today"}));
            // One call came from the menu and the second from the click on the button.
            EXPECT_EQ(script->notices, 2);
        }
        TearDown();
    }
}

TEST_F(UpdateNoticeTest, ANewBoxReplacesTheLastAndTheScriptTakesItsBoxAlong)
{
    Open(MenuFile("0"), NewsItem);
    ASSERT_TRUE(BoxOpen());
    CastMemberMessageBox* first = script->_updateNotice;
    // The flag is shared with the box and outlives it, so the test can ask whether the box is gone
    // without touching a deleted object.
    std::shared_ptr<bool> firstAlive = first->GetAliveFlag();
    script->ShowUpdaterDialog(Announcement);
    Frame();
    EXPECT_FALSE(*firstAlive) << "the last box goes";
    ASSERT_TRUE(BoxOpen());
    // The cast must name the new box as its dialog, not keep the deleted one.
    EXPECT_EQ(script->_menuCast->GetDialog(), script->_updateNotice);
    EXPECT_EQ(Contents(script->_updateNotice).texts[0], UpdateAvailable);

    // Deleted while open, the box leaves its cast before the casts go.
    CastMemberMessageBox* box = script->_updateNotice;
    std::shared_ptr<bool> alive = box->GetAliveFlag();
    // Copied now because the script that holds the pointer is about to go.
    Cast* menu = script->_menuCast;
    script.reset();
    EXPECT_FALSE(*alive);
    // An assertion that stops the test, because the lines below read through menu and may do so
    // only while the stage still holds that cast.
    ASSERT_EQ(app->_animationManager->GetCast(), menu) << "the stage keeps the menu cast";
    EXPECT_EQ(menu->GetDialog(), nullptr);
    const std::vector<CastMember*>& members = menu->GetCastMembers();
    // box is dangling by now, so it is compared only as an address and never read through.
    EXPECT_EQ(std::find(members.begin(), members.end(), box), members.end());
    // The stage paints on without the script's readers.
    EXPECT_EQ(menu->GetBackground(), nullptr);
    Frame();
}

// Does Start's steps by hand, because Start waits for the menu-ready state, and a run without a
// menu goes to its end instead.
TEST_F(UpdateNoticeTest, WithoutAMenuTheCheckIsTakenAndLoggedButNothingIsStoredOrShown)
{
    // Must be on disk before the script starts, as it is what takes the menu out of the run.
    WriteFile("cfg/splash.cfg", "[background]\r\nnomenu=1\r\n");
    const std::string menu = MenuFile("0");
    WriteFile("cfg/menu.cfg", menu);
    app = std::make_unique<NoticeFramework>();
    ASSERT_TRUE(app->OnInit(0, nullptr));
    auto* updater = new ScriptedUpdater(NewsItem);
    ASSERT_TRUE(Ends(updater));
    updater->_connected = true;
    app->_webUpdater = updater;
    script = std::make_unique<NoticeScript>(app.get());
    app->_animationManager->SetScript(script.get());
    // Without a menu state 6 runs only on the way back from the game, and the program ends.
    ASSERT_TRUE(RunTo(AppStateQuit, 1000));
    EXPECT_EQ(app->_webUpdater, nullptr);
    EXPECT_TRUE(DebugLogContains("NETWORK CONNECTION = 1"));
    // The updater is gone and the connection is logged, yet ShowUpdaterDialog was never called:
    // taking the answer does not depend on a menu, showing it does.
    EXPECT_EQ(script->notices, 0);
    EXPECT_EQ(script->_updateNotice, nullptr);
    EXPECT_EQ(ReadFile("cfg/menu.cfg"), menu);
}

TEST_F(UpdateNoticeTest, ANoticeThatCannotBeWrittenIsKeptForTheRun)
{
    const std::string menu = MenuFile("0");
    WriteFile("cfg/menu.cfg", menu);
    ConfigFileMenu config("cfg/menu.cfg", nullptr, false);
    {
        // The braces end the shortage of descriptors before the checks below, which have to open
        // files themselves. The config was read before it began, so only the write fails.
        testing_support::NoFreeDescriptors full;
        config.SetPromo(NewsItem);
    }
    EXPECT_EQ(config._promoLink, NewsItem);
    EXPECT_EQ(ReadFile("cfg/menu.cfg"), menu);
    EXPECT_TRUE(DebugLogContains("the update notice was not written; it is kept for this run"));
    // The failed write does not block later ones: with descriptors free again the next notice
    // reaches the file.
    config.SetPromo(Announcement);
    EXPECT_EQ(StoredUrl(), Announcement);
}

// Control characters are dropped before the length is counted: 2000 carriage returns followed by
// "abc" leave "abc".
TEST(UpdateNoticeText, ControlCharactersGoAndTheRestIsCappedAtWholeCharacters)
{
    // One byte below the cap of 1024. A two-byte character after it would make 1025 and is dropped
    // whole; after 1022 bytes it fits exactly, and a four-byte one after 1021 is again one too
    // many.
    const std::string a1023(1023, 'a');
    struct Case {
        const char* name;
        std::string notice;
        std::string clean;
    };
    // Only the control characters themselves go: the escape byte is dropped while the "[2J" behind
    // it stays. Some literals are split because a hex escape takes in all the hex digits that
    // follow, so "\x01c" would be a single character.
    const std::vector<Case> cases = {
        {"plain", NewsItem, NewsItem},
        {"nothing", "", ""},
        {"line ends and tabs", "news*Big\r\nsale\ttoday*https://example.org/\r\n",
         "news*Bigsaletoday*https://example.org/"},
        {"escape and delete", "a\x1b[2Jb\x7f\x01" "c", "a[2Jbc"},
        {"a control character of the wider set", "a\xc2\x85" "b\xc3\xa9", "ab\xc3\xa9"},
        {"a two-byte character that would be cut", a1023 + "\xc3\xa9", a1023},
        {"a two-byte character that just fits", a1023.substr(1) + "\xc3\xa9", a1023.substr(1) + "\xc3\xa9"},
        {"a four-byte character that would be cut", a1023.substr(2) + "\xf0\x9f\x92\x8e", a1023.substr(2)},
        {"control characters do not count", std::string(2000, '\r') + "abc", "abc"},
        {"a megabyte", std::string(1 << 20, 'a'), std::string(UpdateNotice::MaxBytes, 'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UpdateNotice::Clean(c.notice), c.clean);
    }
}

// The empty line at the end closes the headers; what a test appends is the body of the reply.
const std::string Headers = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n";

// Served the same raw reply twice, the second run must find it equal to the stored text. That
// works only if the notice is cleaned and capped before the comparison, since the raw reply still
// differs from what was kept.
TEST_F(UpdateNoticeTest, ANoticeFromTheNetworkIsStoredAndShownCleanedAndCappedAndOnlyOnce)
{
    struct Case {
        const char* name;
        std::string served;
        std::string stored;
        std::string text;
        std::string opens;
    };
    // In the long case "news*" takes 5 bytes of the cap, which leaves 1024 - 5 = 1019 for the
    // text. It has no second star, so there is no address to open. Percent signs must come through
    // unchanged, in the file and in the log alike.
    const std::vector<Case> cases = {
        {"control characters and format directives",
         "news*Big\r\nsale %s%n%x\x1b[2J today*https://example.org/sale\r\n",
         "news*Bigsale %s%n%x[2J today*https://example.org/sale", "Bigsale %s%n%x[2J today",
         "https://example.org/sale"},
        // The update check keeps 64 KB of the reply; the notice keeps 1 KB of that.
        {"a megabyte", "news*" + std::string(1 << 20, 'a'), "news*" + std::string(UpdateNotice::MaxBytes - 5, 'a'),
         std::string(UpdateNotice::MaxBytes - 5, 'a'), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Outside the loop over the runs, so that the second run starts on the file the first one
        // left.
        WriteFile("cfg/menu.cfg", MenuFile("0"));
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            testing_support::LoopbackServer server(testing_support::Answer(Headers + "KVT*" + c.served));
            // Needs the server's host, so the server is made first, and the frame reads the file
            // when it starts, so this comes before Start. The "KVT*" in front of the notice is
            // part of the reply and not of what is stored.
            Settings("allowwebupdater=1\r\nupdatehost=" + server.Host() + "\r\n");
            // Null keeps the frame's own check, so the reply really travels through the updater's
            // network code.
            Start(nullptr);
            EXPECT_TRUE(script->_networkConnected);
            EXPECT_EQ(script->_menuConfig->_promoLink, c.stored);
            EXPECT_EQ(StoredUrl(), c.stored) << "the file reads back what is kept";
            if (run == 1) {
                ASSERT_TRUE(BoxOpen());
                BoxContents contents = Contents(script->_updateNotice);
                // The title and one line: without a <BR> the news text stays in one piece.
                ASSERT_EQ(contents.texts.size(), 2u);
                EXPECT_EQ(contents.texts[1], c.text);
                EXPECT_EQ(script->_noticeLink, c.opens);
                EXPECT_FALSE(script->_updateButton->IsVisible());
                EXPECT_TRUE(DebugLogContains("Update notice stored: " + c.stored)) << "logged as text";
            } else {
                EXPECT_EQ(script->_updateNotice, nullptr) << "the same notice is not shown again";
                EXPECT_TRUE(script->_updateButton->IsVisible());
            }
            TearDown();
        }
    }
}

// The box still shows for a notice with nothing to open; a click then leaves only a line in the
// log.
TEST_F(UpdateNoticeTest, ANoticeWithoutAWebAddressOpensNothing)
{
    struct Case {
        const char* name;
        std::string notice;
        std::string line;
    };
    // The first three notices give no address at all, the third for want of any star; the last
    // gives one that is refused for its scheme.
    const std::vector<Case> cases = {
        {"a news item without field 2", "news*Gems on sale", "The update notice gives no address"},
        {"an announcement with an empty field 1", "v2good*", "The update notice gives no address"},
        {"a news item without a single separator", "Gems on sale", "The update notice gives no address"},
        {"an address that is no web link", "news*Gems*file:///etc/passwd", "not an http or https address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedLaunches launches;
        Open(MenuFile("0"), c.notice);
        ASSERT_TRUE(BoxOpen());
        // The link line goes first because it leaves the box open, while Yes closes it and would
        // leave nothing to click.
        ClickBoxItem(UpdateNotice::LinkLine);
        ClickBoxItem(UpdateNotice::YesButton);
        EXPECT_TRUE(launches.addresses.empty());
        EXPECT_FALSE(app->_animationManager->GetGameTime()->Stopped()) << "nothing to wait for";
        EXPECT_TRUE(DebugLogContains(c.line));
        TearDown();
    }
}

TEST_F(UpdateNoticeTest, ANewsTextBreaksIntoAFewLinesAndNeverAddsALink)
{
    std::string text;
    for (int n = 1; n <= 40; ++n) {
        text += (n > 1 ? "<BR>" : "") + std::string(n == 2 ? "<B>line2</B>" : "line" + std::to_string(n));
    }
    Open(MenuFile("0"), "news*" + text + "<A HREF=x>more</A>*https://example.org/sale");
    ASSERT_TRUE(BoxOpen());
    BoxContents contents = Contents(script->_updateNotice);
    // With the title at index 0, the fifteen lines fill 1 to 15, so index 15 is the last one.
    ASSERT_EQ(contents.texts.size(), 1u + 15u) << "the title and fifteen lines";
    EXPECT_EQ(contents.texts[1], "line1");
    EXPECT_EQ(contents.texts[2], "line2");
    // The breaks past the fifteenth line turn into spaces, so the last line reads "line15 line16"
    // and on to "line40".
    std::string last = "line15";
    for (int n = 16; n <= 40; ++n) {
        last += " line" + std::to_string(n);
    }
    EXPECT_EQ(contents.texts[15], last + "<A HREF=x>more</A>") << "the rest on the last line, as text";
    // The anchor in the text adds no second entry: the box's own line is the only clickable one.
    EXPECT_EQ(contents.links, std::vector<std::string>{ClickYes});
    EXPECT_EQ(contents.linkIds, std::vector<int>{UpdateNotice::LinkLine});
}

} // namespace
