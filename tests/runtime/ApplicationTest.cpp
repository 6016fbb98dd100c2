/*
 * Runs the application's main loop against real SDL events and checks the exact order of handler
 * calls, the exit code and the closing log lines. A test builds a Recorder, which starts SDL, then
 * queues events, sets hooks or limits, calls Run and compares the recorded calls with a list
 * written by hand. The queue needs SDL running, so the application has to exist before the first
 * Push. The fixture shuts SDL down afterwards. The message handler tests use the same idea with
 * nodes that write to one shared journal, which shows how a message climbs from child to parent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_syswm.h>

#include "framework/runtime/Application.h"
#include "framework/runtime/EventHandler.h"
#include "framework/runtime/MessageHandler.h"
#include "tests/support/TestSupport.h"

using testing_support::DebugLogLines;
using testing_support::FakeTicks;

namespace {

// Writes down every handler call; DoIt ends the loop after a few passes so no test can hang.
class Recorder : public EventHandler {
public:
    // Holds one string per call: the handler's name, then a space and its arguments joined by
    // commas, as in "KeyDown 97,1,65".
    std::vector<std::string> calls;
    // Counts DoIt calls, so a pass that quits before reaching DoIt is not counted.
    int passes = 0;
    // With the default of 1 the loop ends after its first DoIt. Tests that expect something else
    // to stop the loop raise it, so that a quit from here cannot hide a failure.
    int maxPasses = 1;
    int exits = 0;
    // Combined with the base class's own result, so it can turn a successful start into a failed
    // one but not the reverse.
    bool initResult = true;
    bool filterAll = false;
    // The hooks are empty unless a test sets them. They run inside the handler, which lets a test
    // push events or quit while the loop is running.
    std::function<void(Recorder&)> onInit;
    std::function<void(Recorder&, int pass)> afterPass;
    std::function<void(Recorder&, SDLKey)> onKey;

    // The hook runs before the base class, and the base class runs even when initResult is false
    // because it is the left operand of the &&.
    bool OnInit(int argc, char** argv) override
    {
        calls.push_back("Init");
        if (onInit) {
            onInit(*this);
        }
        return EventHandler::OnInit(argc, argv) && initResult;
    }
    void OnExit() override
    {
        ++exits;
        calls.push_back("Exit");
        EventHandler::OnExit();
    }
    // The pass number given to the hook starts at 1. The limit is checked after the hook, so
    // events pushed by the hook in the last allowed pass are not expected to be handled.
    void DoIt() override
    {
        ++passes;
        calls.push_back("DoIt");
        if (afterPass) {
            afterPass(*this, passes);
        }
        if (passes >= maxPasses) {
            Application::Quit(0);
        }
    }
    void OnIdle(unsigned elapsed) override { Note("Idle " + std::to_string(elapsed)); }
    bool FilterEvent(SDL_Event*) override { return filterAll; }

    void OnInputFocus() override { Note("InputFocus"); }
    void OnInputBlur() override { Note("InputBlur"); }
    void OnMouseFocus() override { Note("MouseFocus"); }
    void OnMouseBlur() override { Note("MouseBlur"); }
    void ResetScreenMode() override { Note("ResetScreenMode"); }
    void OnMinimize() override { Note("Minimize"); }
    void OnRestore() override { Note("Restore"); }
    // The key is recorded before the hook runs, so a key whose hook quits the application still
    // appears in the list.
    void OnKeyDown(SDLKey sym, SDLMod mod, Uint16 unicode) override
    {
        Note("KeyDown " + Args({static_cast<int>(sym), static_cast<int>(mod), unicode}));
        if (onKey) {
            onKey(*this, sym);
        }
    }
    void OnKeyUp(SDLKey sym, SDLMod mod, Uint16 unicode) override
    {
        Note("KeyUp " + Args({static_cast<int>(sym), static_cast<int>(mod), unicode}));
    }
    // The buttons are written left, right, middle, while SDL numbers them left 1, middle 2, right
    // 3. The flags become 1 or 0.
    void OnMouseMove(Uint16 x, Uint16 y, Sint16 xrel, Sint16 yrel, bool left, bool right, bool middle) override
    {
        Note("MouseMove " + Args({x, y, xrel, yrel, left, right, middle}));
    }
    void OnLButtonDown(Uint16 x, Uint16 y) override { Note("LButtonDown " + Args({x, y})); }
    void OnLButtonUp(Uint16 x, Uint16 y) override { Note("LButtonUp " + Args({x, y})); }
    void OnRButtonDown(Uint16 x, Uint16 y) override { Note("RButtonDown " + Args({x, y})); }
    void OnRButtonUp(Uint16 x, Uint16 y) override { Note("RButtonUp " + Args({x, y})); }
    void OnMButtonDown(Uint16 x, Uint16 y) override { Note("MButtonDown " + Args({x, y})); }
    void OnMButtonUp(Uint16 x, Uint16 y) override { Note("MButtonUp " + Args({x, y})); }
    void OnJoyAxis(Uint8 which, Uint8 axis, Sint16 value) override { Note("JoyAxis " + Args({which, axis, value})); }
    void OnJoyButtonDown(Uint8 which, Uint8 button) override { Note("JoyButtonDown " + Args({which, button})); }
    void OnJoyButtonUp(Uint8 which, Uint8 button) override { Note("JoyButtonUp " + Args({which, button})); }
    void OnJoyHat(Uint8 which, Uint8 hat, Uint8 value) override { Note("JoyHat " + Args({which, hat, value})); }
    void OnJoyBall(Uint8 which, Uint8 ball, Sint16 xrel, Sint16 yrel) override
    {
        Note("JoyBall " + Args({which, ball, xrel, yrel}));
    }
    void OnResize(int w, int h) override { Note("Resize " + Args({w, h})); }
    void OnExpose() override { Note("Expose"); }
    // The pointers are reduced to 1 for set and 0 for null, since their addresses differ from run
    // to run and could not be compared with fixed text.
    void OnUser(Uint8 type, int code, void* data1, void* data2) override
    {
        Note("User " + Args({type, code, data1 != nullptr, data2 != nullptr}));
    }

private:
    void Note(const std::string& call) { calls.push_back(call); }
    // The comma goes in only once the text has content, so {1, 2, -300} gives "1,2,-300". Taking
    // ints makes the small SDL types print as numbers instead of characters.
    static std::string Args(std::initializer_list<int> values)
    {
        std::string text;
        for (int v : values) {
            text += (text.empty() ? "" : ",") + std::to_string(v);
        }
        return text;
    }
};

// Builds one SDL event of each kind the tests push.
namespace make {

// SDL_Event is a union whose variants all start with the type byte, so e.type and e.key.type are
// the same storage.
SDL_Event Key(Uint8 type, SDLKey sym, SDLMod mod = KMOD_NONE, Uint16 unicode = 0)
{
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.keysym.unicode = unicode;
    return e;
}

// The buttons are a bit mask made with SDL_BUTTON(n), which is 1 shifted left by n - 1: left and
// middle together are 1 | 2 = 3.
SDL_Event Motion(Uint16 x, Uint16 y, Sint16 xrel = 0, Sint16 yrel = 0, Uint8 buttons = 0)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    e.motion.state = buttons;
    return e;
}

SDL_Event Button(Uint8 type, Uint8 button, Uint16 x, Uint16 y)
{
    SDL_Event e{};
    e.type = type;
    e.button.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The state is a mask that may hold several SDL_APP flags, and the one gain value applies to them
// together: 1 for gained, 0 for lost.
SDL_Event Active(Uint8 state, Uint8 gain)
{
    SDL_Event e{};
    e.type = SDL_ACTIVEEVENT;
    e.active.type = SDL_ACTIVEEVENT;
    e.active.state = state;
    e.active.gain = gain;
    return e;
}

// Sets just the type. Events that carry data get their variant filled in by the caller.
SDL_Event Of(Uint8 type)
{
    SDL_Event e{};
    e.type = type;
    return e;
}

} // namespace make

// SDL copies the event into its queue, so the parameter may go out of scope. A failed assertion
// leaves this helper but not the calling test, which carries on and is reported as failed.
void Push(SDL_Event event)
{
    ASSERT_EQ(SDL_PushEvent(&event), 0) << SDL_GetError();
}

// Every test that builds an application started SDL; leave it stopped for the next one.
class ApplicationLoop : public ::testing::Test {
protected:
    // Runs after the test body has returned, so a Recorder local to the test is already destroyed
    // when SDL stops.
    void TearDown() override { SDL_Quit(); }

    // Takes no application: Execute finds the live one by itself, which is what the tests with
    // none or two of them rely on.
    int Run() { return Application::Execute(0, nullptr); }

    // Compares whole entries, so a name matches only calls recorded without arguments; removing
    // "Idle" would leave "Idle 0" in place. The order of the rest is kept.
    static std::vector<std::string> Without(const std::vector<std::string>& calls, const std::string& name)
    {
        std::vector<std::string> kept;
        for (const std::string& call : calls) {
            if (call != name) {
                kept.push_back(call);
            }
        }
        return kept;
    }
};

} // namespace

// Everything is queued before the loop starts, so a single pass handles it all: Init, the handlers
// in queue order, one DoIt, Exit. There is no Idle entry because the pass had events. Mouse motion
// is left out, as it does not keep its place in the queue.
TEST_F(ApplicationLoop, EveryEventReachesItsHandlerInOrder)
{
    Recorder app;
    // A null call marks an event that must leave no entry.
    struct Case {
        SDL_Event event;
        const char* call;
    };
    SDL_Event joyAxis = make::Of(SDL_JOYAXISMOTION);
    // The values follow SDL's field order: type, device, axis, value. They come back as "JoyAxis
    // 1,2,-300".
    joyAxis.jaxis = {SDL_JOYAXISMOTION, 1, 2, -300};
    SDL_Event joyBall = make::Of(SDL_JOYBALLMOTION);
    joyBall.jball = {SDL_JOYBALLMOTION, 1, 3, -4, 5};
    SDL_Event joyHat = make::Of(SDL_JOYHATMOTION);
    joyHat.jhat = {SDL_JOYHATMOTION, 2, 0, SDL_HAT_LEFT};
    SDL_Event joyDown = make::Of(SDL_JOYBUTTONDOWN);
    joyDown.jbutton = {SDL_JOYBUTTONDOWN, 1, 7, SDL_PRESSED};
    SDL_Event joyUp = make::Of(SDL_JOYBUTTONUP);
    joyUp.jbutton = {SDL_JOYBUTTONUP, 1, 7, SDL_RELEASED};
    SDL_Event resize = make::Of(SDL_VIDEORESIZE);
    resize.resize = {SDL_VIDEORESIZE, 640, 480};
    // The event carries only a pointer to this message, so it has to stay alive until Run returns.
    // The same holds for payload below.
    SDL_SysWMmsg windowMessage{};
    SDL_Event windowEvent = make::Of(SDL_SYSWMEVENT);
    windowEvent.syswm.msg = &windowMessage;
    int payload = 0;
    // SDL_USEREVENT is 24, so this type is 26, the first number expected in the User entry.
    SDL_Event user = make::Of(SDL_USEREVENT + 2);
    user.user = {static_cast<Uint8>(SDL_USEREVENT + 2), 42, &payload, nullptr};

    const Case cases[] = {
        {make::Key(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT, 'A'), "KeyDown 97,1,65"},
        {make::Key(SDL_KEYUP, SDLK_a, KMOD_NONE, 'a'), "KeyUp 97,0,97"},
        {make::Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), "LButtonDown 10,20"},
        {make::Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 11, 21), "LButtonUp 11,21"},
        {make::Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 2), "MButtonDown 1,2"},
        {make::Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 3, 4), "MButtonUp 3,4"},
        {make::Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 6), "RButtonDown 5,6"},
        {make::Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 7, 8), "RButtonUp 7,8"},
        // The wheel comes as buttons 4 and 5, which no handler takes.
        {make::Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELUP, 1, 1), nullptr},
        {make::Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_WHEELDOWN, 1, 1), nullptr},
        {joyAxis, "JoyAxis 1,2,-300"},
        {joyBall, "JoyBall 1,3,-4,5"},
        {joyHat, "JoyHat 2,0,8"},
        {joyDown, "JoyButtonDown 1,7"},
        {joyUp, "JoyButtonUp 1,7"},
        {resize, "Resize 640,480"},
        {make::Of(SDL_VIDEOEXPOSE), "Expose"},
        {windowEvent, nullptr},
        {user, "User 26,42,1,0"},
    };
    std::vector<std::string> expected = {"Init"};
    for (const Case& c : cases) {
        Push(c.event);
        if (c.call) {
            expected.push_back(c.call);
        }
    }
    expected.insert(expected.end(), {"DoIt", "Exit"});

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(app.calls, expected);
}

// Feeds OnEvent directly without running the loop, so no Init, DoIt or Exit appears. With several
// flags in one event the order is mouse focus, input focus, then active. Gaining the active state
// resets the screen mode before Restore, while losing it gives Minimize alone.
TEST_F(ApplicationLoop, ActiveEventsCallFocusHandlersInOrder)
{
    struct Case {
        Uint8 state;
        Uint8 gain;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {SDL_APPINPUTFOCUS | SDL_APPACTIVE, 0, {"InputBlur", "Minimize"}},
        {SDL_APPMOUSEFOCUS | SDL_APPINPUTFOCUS | SDL_APPACTIVE, 1,
         {"MouseFocus", "InputFocus", "ResetScreenMode", "Restore"}},
        {SDL_APPMOUSEFOCUS, 0, {"MouseBlur"}},
        {SDL_APPINPUTFOCUS, 1, {"InputFocus"}},
        {SDL_APPACTIVE, 1, {"ResetScreenMode", "Restore"}},
    };
    Recorder app;
    for (const Case& c : cases) {
        app.calls.clear();
        SDL_Event event = make::Active(c.state, c.gain);
        app.OnEvent(&event);
        EXPECT_EQ(app.calls, c.calls) << "state " << int(c.state) << " gain " << int(c.gain);
    }

    app.calls.clear();
    // The same kind of key event that is recorded elsewhere must now leave the list empty.
    app.filterAll = true;
    SDL_Event key = make::Key(SDL_KEYDOWN, SDLK_b);
    app.OnEvent(&key);
    EXPECT_TRUE(app.calls.empty()) << "a filtered event is consumed";
}

// Motions within a pass collapse into the last one, which is delivered after the other events. In
// the first pass 1,1 and 2,2 vanish and 300,200 follows the key; in the second 5,5 vanishes and
// 6,7 remains.
TEST_F(ApplicationLoop, OnlyTheLastMotionOfAPassIsHandledAfterTheOthers)
{
    Recorder app;
    // The third pass finds an empty queue, which brings in the "Idle 0" entry.
    app.maxPasses = 3;
    Push(make::Motion(1, 1));
    Push(make::Motion(2, 2));
    Push(make::Key(SDL_KEYDOWN, SDLK_x));
    // Left and middle are held, so the entry ends in 1,0,1. The later SDL_BUTTON(3) is the right
    // button and gives 0,1,0.
    Push(make::Motion(300, 200, -3, 4, SDL_BUTTON(1) | SDL_BUTTON(2)));
    app.afterPass = [](Recorder&, int pass) {
        if (pass == 1) {
            Push(make::Motion(5, 5));
            Push(make::Motion(6, 7, 0, 0, SDL_BUTTON(3)));
        }
    };

    EXPECT_EQ(Run(), 0);
    std::vector<std::string> expected = {
        "Init",
        "KeyDown 120,0,0", "MouseMove 300,200,-3,4,1,0,1", "DoIt",
        "MouseMove 6,7,0,0,0,1,0", "DoIt",
        "Idle 0", "DoIt",
        "Exit",
    };
    EXPECT_EQ(app.calls, expected);
}

// The idle time counts from the first pass of an idle spell, not from the previous pass. The clock
// reads 5000, 5007 and 5012 in the first three passes, giving 0, 7 and 12. The expose event
// handled in pass four ends the spell, so pass five starts again at 0 and pass six reports 5.
TEST_F(ApplicationLoop, IdlePassesReportTheTimeSinceTheSpellBegan)
{
    // The clock is faked before the application is built, because the seed is expected to equal
    // the tick count of 5000.
    FakeTicks ticks(5000);
    Recorder app;
    EXPECT_EQ(app.GetSeed(), 5000u);
    app.maxPasses = 6;
    app.afterPass = [&ticks](Recorder&, int pass) {
        // The uneven step tells the two ways of counting apart: time since the previous pass would
        // read 0, 7, 5.
        ticks.Advance(pass == 1 ? 7 : 5);
        if (pass == 3) {
            Push(make::Of(SDL_VIDEOEXPOSE));
        }
    };

    EXPECT_EQ(Run(), 0);
    std::vector<std::string> expected = {"Idle 0", "Idle 7", "Idle 12", "Expose", "Idle 0", "Idle 5"};
    EXPECT_EQ(Without(Without(Without(app.calls, "DoIt"), "Init"), "Exit"), expected);
}

// Quitting in a handler does not drop the rest of the queue: the second key is still delivered,
// then DoIt is skipped and Exit follows.
TEST_F(ApplicationLoop, QuitFromAHandlerFinishesThePassAndSkipsDoIt)
{
    Recorder app;
    app.maxPasses = 10;
    app.onKey = [](Recorder&, SDLKey sym) {
        if (sym == SDLK_q) {
            Application::Quit(5);
        }
    };
    Push(make::Key(SDL_KEYDOWN, SDLK_q));
    Push(make::Key(SDL_KEYDOWN, SDLK_w));

    EXPECT_EQ(Run(), 5);
    std::vector<std::string> expected = {"Init", "KeyDown 113,0,0", "KeyDown 119,0,0", "Exit"};
    EXPECT_EQ(app.calls, expected);

    std::vector<std::string> lines = DebugLogLines();
    // Guards the iterator arithmetic below, which needs at least three lines.
    ASSERT_GE(lines.size(), 3u);
    std::vector<std::string> frame(lines.end() - 3, lines.end());
    EXPECT_EQ(frame[0], "***ERROR***");
    EXPECT_EQ(frame[1], "***ERROR***" + app.GetFullName() + ": -1 Exiting (Possibly Abnormally) with code 5");
    EXPECT_EQ(frame[2], "***ERROR***");
}

// A normal run writes exactly six lines, and the fatal size check protects the indexing after it.
// The two spaces before the final 0 belong to the expected text.
TEST_F(ApplicationLoop, NormalQuitLogsTheBannerAndCodeZero)
{
    Recorder app;
    EXPECT_EQ(Run(), 0);
    std::vector<std::string> lines = DebugLogLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2], "Framework version: 1.053");
    EXPECT_EQ(lines[5], app.GetFullName() + ": Exiting with code  0");
}

// Unlike a Quit called from a handler, SDL_QUIT stops the pass where it stands: the motion waiting
// for the end of the pass is dropped, the key queued behind it is not delivered, and DoIt does not
// run.
TEST_F(ApplicationLoop, QuitEventEndsTheLoopAtOnce)
{
    Recorder app;
    app.maxPasses = 10;
    Push(make::Key(SDL_KEYDOWN, SDLK_a));
    Push(make::Motion(9, 9));
    Push(make::Of(SDL_QUIT));
    Push(make::Key(SDL_KEYDOWN, SDLK_b));

    EXPECT_EQ(Run(), 0);
    std::vector<std::string> expected = {"Init", "KeyDown 97,0,0", "Exit"};
    EXPECT_EQ(app.calls, expected);
}

// OnInit still reports success here, so it is the quit request that keeps the loop from starting.
// The queued key is left unhandled, yet Exit runs and the code is passed through.
TEST_F(ApplicationLoop, QuitInsideOnInitRunsNoPass)
{
    Recorder app;
    app.onInit = [](Recorder&) { Application::Quit(3); };
    Push(make::Key(SDL_KEYDOWN, SDLK_a));

    EXPECT_EQ(Run(), 3);
    std::vector<std::string> expected = {"Init", "Exit"};
    EXPECT_EQ(app.calls, expected);
}

TEST_F(ApplicationLoop, FailedInitExitsOnceWithMinusFour)
{
    Recorder app;
    app.initResult = false;
    Push(make::Key(SDL_KEYDOWN, SDLK_a));

    EXPECT_EQ(Run(), -4);
    std::vector<std::string> expected = {"Init", "Exit"};
    EXPECT_EQ(app.calls, expected);
    EXPECT_EQ(app.exits, 1);
    EXPECT_TRUE(testing_support::DebugLogContains("-1 Exiting (Possibly Abnormally) with code -4"));
}

// The second half shows that destroying an application also unregisters it; a stale pointer would
// make the last Run use a dead object. The unique_ptr allows that destruction in the middle of the
// test.
TEST_F(ApplicationLoop, WithoutALiveApplicationExecuteReturnsMinusThree)
{
    EXPECT_EQ(Application::GetApplication(), nullptr);
    EXPECT_EQ(Run(), -3);

    auto app = std::make_unique<Recorder>();
    EXPECT_EQ(Application::GetApplication(), app.get());
    app.reset();
    EXPECT_EQ(Application::GetApplication(), nullptr);
    EXPECT_EQ(Run(), -3);
}

// Before Run the application counts as quitting, with code -2. The loop still makes its one pass
// and returns 0, so Execute has to clear that state first.
TEST_F(ApplicationLoop, TheNewerApplicationWinsAndStartsClean)
{
    Recorder first;
    Recorder second;
    EXPECT_EQ(Application::GetApplication(), &second);
    EXPECT_TRUE(Application::IsQuitting());
    EXPECT_EQ(Application::GetExitCode(), -2);

    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(first.calls.empty());
    EXPECT_EQ(second.passes, 1);
}

TEST(Application, DialogDropShadowsNeedBothSwitches)
{
    // The columns are the general switch, the dialog switch and the expected dialog result, which
    // is true only when both are on.
    const bool cases[][3] = {
        {false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const auto& c : cases) {
        Application::AllowDropShadows(c[0]);
        Application::AllowDialogDropShadows(c[1]);
        EXPECT_EQ(Application::DropShadowsAllowed(), c[0]);
        EXPECT_EQ(Application::DialogDropShadowsAllowed(), c[2]);
    }
    // The switches are static and outlive this test, so they are put back to off.
    Application::AllowDropShadows(false);
    Application::AllowDialogDropShadows(false);
}

namespace {

// Writes what it sees to a journal held by reference, so the journal must outlive the node.
class Node : public MessageHandler {
public:
    // The parent is set here and not through the base constructor, because virtual calls made
    // during base construction would not reach this class's OnMessage. The name comes first since
    // SetParent already causes journal entries that use it.
    explicit Node(std::vector<std::string>& journal, const std::string& name, MessageHandler* parent = nullptr)
        : MessageHandler(nullptr), _journal(journal)
    {
        SetName(name);
        SetParent(parent);
    }
    // Records before passing the message on, so the journal shows the climb from the sender
    // upwards.
    bool OnMessage(unsigned id, void* first, void* second, void* third, void* fourth) override
    {
        _journal.push_back(GetName() + " sees " + std::to_string(id));
        return MessageHandler::OnMessage(id, first, second, third, fourth);
    }
    void OnAddChild(MessageHandler* child) override
    {
        _journal.push_back(GetName() + " adds " + static_cast<Debug*>(child)->GetName());
    }
    void OnRemoveChild(MessageHandler* child) override
    {
        _journal.push_back(GetName() + " removes " + static_cast<Debug*>(child)->GetName());
    }

private:
    std::vector<std::string>& _journal;
};

} // namespace

TEST(MessageHandler, ParentChainCarriesChildMessages)
{
    // Declared first so that it is destroyed last: the remaining nodes still write to it when they
    // are destroyed at the end of the test.
    std::vector<std::string> journal;
    Node root(journal, "root");
    Node other(journal, "other");
    Node mid(journal, "mid", &root);
    auto leaf = std::make_unique<Node>(journal, "leaf", &mid);
    EXPECT_EQ(leaf->GetParent(), &mid);
    EXPECT_TRUE(leaf->HasParent());
    EXPECT_FALSE(root.HasParent());

    // An id nobody answers climbs to the root and comes back false.
    EXPECT_FALSE(leaf->SendMessage(77, &root, nullptr, nullptr, nullptr));
    // One addressed to the root is answered there (an AddChild for the root itself).
    EXPECT_TRUE(leaf->SendMessage(MessageHandler::MSGID_AddChild, &root, leaf.get(), nullptr, nullptr));

    // Changing parents sends a removal up to root first and then an addition up to other.
    mid.SetParent(&other);
    // The removal is addressed to mid and answered there, so other does not see it.
    leaf.reset();

    // The numbers are message ids: 0 is AddChild, 1 is RemoveChild and 77 is one that no node
    // answers.
    std::vector<std::string> expected = {
        // mid joins root: sent from mid itself, not addressed to it, answered by root.
        "mid sees 0", "root sees 0", "root adds mid",
        "leaf sees 0", "mid sees 0", "mid adds leaf",
        "leaf sees 77", "mid sees 77", "root sees 77",
        "leaf sees 0", "mid sees 0", "root sees 0", "root adds leaf",
        "mid sees 1", "root sees 1", "root removes mid",
        "mid sees 0", "other sees 0", "other adds mid",
        // A destroyed child's own OnMessage override is gone; the parent still hears of it.
        "mid sees 1", "mid removes leaf",
    };
    EXPECT_EQ(journal, expected);
}

TEST(MessageHandler, BuiltInIdsComeFirst)
{
    EXPECT_EQ(MessageHandler::MSGID_AddChild, 0u);
    EXPECT_EQ(MessageHandler::MSGID_RemoveChild, 1u);
    // Only a lower bound is checked, since ids handed out earlier in the same process move the
    // counter on.
    unsigned first = MessageHandler::GetNextMSGID();
    EXPECT_GE(first, 2u);
    EXPECT_EQ(MessageHandler::GetNextMSGID(), first + 1);
}

TEST_F(ApplicationLoop, StartsNoSdlTimerThread)
{
    // Clears whatever SDL state is left, so the checks below see just what building the
    // application starts.
    SDL_Quit();
    Recorder app;
    // SDL's timer subsystem runs a thread that wakes every millisecond for callbacks the engine
    // never uses: an idle game would never sleep. Ticks and delays need no subsystem.
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_TIMER), 0u);
}
