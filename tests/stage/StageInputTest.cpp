/*
 * Checks how a stage passes mouse and key input on to members, dialogs, drop receivers, an input
 * catcher and a script. The test doubles write the calls they get into one shared log, and the
 * tests compare its lines, order included, with what they expect. Mouse events wait in a queue
 * until DoIt plays them in a frame, while keys are handled at once. Time comes from a fake clock
 * that the tests advance by hand. A test therefore places members, queues events, moves the clock
 * if needed, runs a frame, and then reads the log and the state of the cast.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/stage/Cast.h"
#include "framework/stage/StageListeners.h"
#include "framework/stage/StageScript.h"
#include "tests/support/StageTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace stage_support;

namespace {

using Log = std::vector<std::string>;

// Log lines and expected lines both spell a point this way, as "120,110", so the spacing here must
// match the literals in the tests.
std::string At(int x, int y)
{
    return std::to_string(x) + "," + std::to_string(y);
}

// Joins a log into one string so that a failed comparison prints both whole sequences, one entry
// per line. An empty log gives an empty string, which is how a test states that nobody was called.
std::string Describe(const Log& log)
{
    std::string text;
    for (const std::string& line : log) {
        text += "\n  " + line;
    }
    return text;
}

// A drop target that writes down what the cast asks it.
class RecordingReceiver : public Receiver {
public:
    // The log is borrowed, not owned, and must outlive the receiver. Inside the parentheses the
    // names mean the parameters, so the move takes from the argument and not from the field.
    RecordingReceiver(std::string name, Log* log, Rectangle area, bool accepts)
        : name(std::move(name)), log(log), area(area), accepts(accepts)
    {
    }
    bool ReceiverContains(int x, int y) override
    {
        log->push_back(name + " contains " + At(x, y));
        return area.Contains(x, y);
    }
    // The two wordings let a test tell a click offer from a drop offer. The member is ignored, so
    // the answer is the same for whichever one is offered.
    bool ReceiverAccepts(CastMember*, bool dropping) override
    {
        log->push_back(name + (dropping ? " accepts drop" : " accepts click"));
        return accepts;
    }

    std::string name;
    Log* log;
    Rectangle area;
    bool accepts;
};

// A null receiver gives "none", because dynamic_cast of a null pointer is null. A receiver of some
// other class would give "none" as well.
std::string NameOf(Receiver* receiver)
{
    auto* recording = dynamic_cast<RecordingReceiver*>(receiver);
    return recording ? recording->name : "none";
}

// A member that writes down every input it hears. Its pixels are its rectangle less an
// optional transparent hole.
class InputMember : public BoxMember {
public:
    // Input is switched on here so that a fresh box can be pressed straight away. Dragging, clicks
    // and keystrokes are left for each test to allow.
    InputMember(Cast* cast, std::string name, Log* log, int x, int y, int w, int h, int priority)
        : BoxMember(cast, x, y, w, h, priority, Color(40, 80, 160)), name(std::move(name)), log(log)
    {
        AllowInput(true);
    }

    // A point in the hole does not count as the member's, though it lies in its rectangle. That is
    // how tests let input fall through to what is behind.
    bool OnPixel(int x, int y) override { return Contains(x, y) && !hole.Contains(x, y); }
    void OnMouseDown(int x, int y, int button) override { Say("down " + At(x, y) + " b" + std::to_string(button)); }
    void OnMouseUp(int x, int y, int button) override
    {
        Say("up " + At(x, y) + " b" + std::to_string(button));
        // The line is logged before the handler runs, and nothing after the call touches this
        // object, since it may be gone by then.
        if (onUp) {
            // The handler may delete this member, and itself with it.
            auto handler = onUp;
            handler(this);
        }
    }
    void OnMouseDrag(int x, int y) override { Say("drag " + At(x, y)); }
    void OnMouseEnter(int, int) override { Say("enter"); }
    void OnMouseExit(int, int) override { Say("exit"); }
    void OnMouseOver(int x, int y, bool over) override { Say((over ? "over " : "left ") + At(x, y)); }
    void OnMouseHover(int x, int y) override { Say("hover " + At(x, y)); }
    void OnMouseHoverEnded() override { Say("hover ended"); }
    void StartDragging() override { Say("start drag"); }
    bool KeyDown(SDLKey, SDLMod, unsigned short ch, bool alphaNumeric) override
    {
        Say("key down " + std::to_string(ch) + (alphaNumeric ? " alnum" : ""));
        // Read before the handler runs: the handler may delete this member, and the field could
        // not be read afterwards.
        bool taken = takesKeys;
        if (onKey) {
            // Runs a local copy, because deleting the member would destroy the stored function
            // while it is still executing.
            auto handler = onKey;
            handler(this);
        }
        return taken;
    }
    bool KeyUp(SDLKey, SDLMod, unsigned short ch, bool alphaNumeric) override
    {
        Say("key up " + std::to_string(ch) + (alphaNumeric ? " alnum" : ""));
        return takesKeys;
    }
    // The base class handles the click first, then the line and the handler follow. After the
    // handler only a constant is returned, so a member deleted there is not read again.
    bool Clicked(Receiver* receiver, int button) override
    {
        CastMember::Clicked(receiver, button);
        Say("clicked b" + std::to_string(button) + " " + NameOf(receiver));
        if (onClicked) {
            // The handler may delete this member, and itself with it.
            auto handler = onClicked;
            handler(this);
        }
        return false;
    }
    bool Dragged(Receiver* receiver) override
    {
        CastMember::Dragged(receiver);
        Say("dropped on " + NameOf(receiver));
        // Taken before the handler for the same reason as in KeyDown: the answer must still be at
        // hand when the member no longer exists.
        bool accepted = acceptsDrop;
        if (onDropped) {
            // The handler may delete this member, and itself with it.
            auto handler = onDropped;
            handler(this);
        }
        return accepted;
    }

    std::string name;
    Log* log;
    Rectangle hole;
    bool acceptsDrop = false;
    bool takesKeys = false;
    std::function<void(InputMember*)> onClicked;
    std::function<void(InputMember*)> onDropped;
    std::function<void(InputMember*)> onUp;
    std::function<void(InputMember*)> onKey;

private:
    // The name followed by a space starts each line, so a filter such as "m " picks out one member
    // and does not match another whose name merely begins with m.
    void Say(const std::string& what) { log->push_back(name + " " + what); }
};

// A dialog that writes down what the cast routes to it; it takes presses as a member would.
class LoggingDialog : public StageDialog {
public:
    // The dialog is 100 by 60 and already shown and open to input before it is attached. Placed at
    // (400, 100), it covers the point (420, 120) that the session test presses.
    LoggingDialog(Cast* cast, std::string name, Log* log, int x, int y, int priority, bool modeless)
        : StageDialog(cast, x, y, priority), name(std::move(name)), log(log), modeless(modeless)
    {
        SetDimensions(100, 60);
        AllowInput(true);
        Show();
    }

    bool IsModeless() override { return modeless; }
    // Takes the dialog out of the cast but does not delete it, so whoever detaches it still has
    // to.
    void Detach() override
    {
        Hide();
        SetCast(nullptr);
    }
    void SetMembersDirty() override {}
    void MouseDownOutsideOfDialog() override { Say("outside"); }
    // Says yes for whatever point it is given, so the caller has to have checked the bounds
    // already.
    bool OnPixel(int, int) override { return true; }
    // Logged before the base class decides, so a press that is routed here shows in the log even
    // if the base class then refuses it.
    bool MouseDown(int x, int y, int button) override
    {
        Say("down " + At(x, y));
        return CastMember::MouseDown(x, y, button);
    }
    bool MouseUp(int x, int y, int button) override
    {
        Say("up " + At(x, y));
        return CastMember::MouseUp(x, y, button);
    }
    // Returning true reports the step as taken, which the catcher's line then shows.
    bool MouseDrag(int x, int y) override
    {
        Say("drag " + At(x, y));
        return true;
    }
    // The flag tells whether the pointer is within the dialog. One that holds the mouse is also
    // told of moves outside it, and these show as "out".
    bool MouseMove(int x, int y, bool inside) override
    {
        Say("move " + At(x, y) + (inside ? " in" : " out"));
        return true;
    }
    void OnMouseHover(int x, int y) override { Say("hover " + At(x, y)); }
    void OnMouseHoverEnded() override { Say("hover ended"); }

    std::string name;
    Log* log;
    bool modeless;

private:
    void Say(const std::string& what) { log->push_back(name + " " + what); }
};

// Logs what the cast reports to its input catcher. The suffix "taken" or "free" tells whether some
// member or dialog took the event, so a test can see an event that reached nobody.
class RecordingCatcher : public InputCatcher {
public:
    explicit RecordingCatcher(Log* log) : log(log) {}
    void MouseDown(int x, int y, int button, bool taken) override
    {
        log->push_back("catcher down " + At(x, y) + " b" + std::to_string(button) + Taken(taken));
    }
    void MouseUp(int x, int y, int button, bool taken) override
    {
        log->push_back("catcher up " + At(x, y) + " b" + std::to_string(button) + Taken(taken));
    }
    void MouseDrag(int x, int y, bool taken) override { log->push_back("catcher drag " + At(x, y) + Taken(taken)); }
    void MouseMove(int x, int y, bool over) override
    {
        log->push_back("catcher move " + At(x, y) + (over ? " over" : " off"));
    }
    void MouseHover(int x, int y, bool taken) override { log->push_back("catcher hover " + At(x, y) + Taken(taken)); }
    // The flag separates a hover ended by a move to another member from one ended by a press or by
    // a move to empty stage.
    void MouseHoverEnded(int x, int y, bool ontoAnother) override
    {
        log->push_back("catcher hover ended " + At(x, y) + (ontoAnother ? " onto another" : ""));
    }

    Log* log;

private:
    // The leading space belongs to the suffix, so callers append it directly after the point or
    // the button.
    static std::string Taken(bool taken) { return taken ? " taken" : " free"; }
};

// Logs user activity with its tick count, and keys. Both key methods return false, so the script
// itself does not report a key as taken.
class RecordingScript : public StageScript {
public:
    explicit RecordingScript(Log* log) : log(log) {}
    void UserActivity(int x, int y, unsigned int ticks) override
    {
        log->push_back("activity " + At(x, y) + " @" + std::to_string(ticks));
    }
    bool KeyDown(SDLKey, SDLMod, unsigned short ch, bool alphaNumeric) override
    {
        log->push_back("script key down " + std::to_string(ch) + (alphaNumeric ? " alnum" : ""));
        return false;
    }
    bool KeyUp(SDLKey, SDLMod, unsigned short ch, bool alphaNumeric) override
    {
        log->push_back("script key up " + std::to_string(ch) + (alphaNumeric ? " alnum" : ""));
        return false;
    }

    Log* log;
};

// Lets a test take the input focus away in mid-run. It starts with focus, so tests that don't care
// need do nothing.
class FocusHost : public TestHost {
public:
    bool HasInputFocus() override { return focus; }
    bool focus = true;
};

class StageInputTest : public StageTest {
protected:
    // The first frame runs before the test body, with the catcher already set. Several tests
    // compare the whole log without clearing it first, so this frame must not leave lines in it.
    void SetUp() override
    {
        StageTest::SetUp();
        _stage = std::make_unique<RecordingManager>(&_host, OpenScreen(), false);
        _cast = _stage->GetCast();
        _cast->SetInputCatcher(&_catcher);
        _stage->DoIt();
    }
    void TearDown() override
    {
        // Scripts are locals of the test bodies and are gone by now, so the stage must let go of
        // its pointer before it is torn down.
        _stage->SetScript(nullptr);
        // The stage goes while the log and the catcher still exist. Both are declared after it, so
        // without this reset they would be destroyed first, and a late call from the cast would
        // reach dead objects.
        _stage.reset();
        StageTest::TearDown();
    }

    // The cast holds the new member, so tests don't free it unless deleting it is the point of the
    // test. The smaller the priority number, the nearer the front; among equals the later added is
    // in front.
    InputMember* Box(const std::string& name, int x, int y, int w, int h, int priority)
    {
        return new InputMember(_cast, name, &_log, x, y, w, h, priority);
    }
    LoggingDialog* Dialog(const std::string& name, int x, int y, int priority, bool modeless, bool popup)
    {
        LoggingDialog* dialog = new LoggingDialog(_cast, name, &_log, x, y, priority, modeless);
        // A failure is recorded and the helper goes on: the ASSERT macros return void and can't be
        // used in a function that returns a pointer.
        EXPECT_TRUE(_cast->AttachDialog(dialog, modeless, popup));
        return dialog;
    }
    // A press and release at one point, replayed in one frame.
    void Click(int x, int y)
    {
        // Both events are queued and then played by one DoIt, so the clock does not move between
        // press and release.
        _stage->MouseDown(x, y, 1);
        _stage->MouseUp(x, y, 1);
        _stage->DoIt();
    }
    // The lines of the log that start with the prefix.
    Log Only(const std::string& prefix)
    {
        Log out;
        for (const std::string& line : _log) {
            // A line shorter than the prefix compares as unequal and is left out. The lines that
            // match keep their order.
            if (line.compare(0, prefix.size(), prefix) == 0) {
                out.push_back(line);
            }
        }
        return out;
    }
    // The glide back pulls its start time back on the game clock, which cannot go below 0:
    // give the clock some time behind it, as in a running game.
    void LetTheGameRun()
    {
        // Takes the clock from its start at 10000 to 20000.
        _ticks.Advance(10000);
        _stage->DoIt();
        _log.clear();
    }
    // Frames of 10 ms until the member stops moving (bounded).
    void RunUntilStill(CastMember* member)
    {
        // The bound is 2000 frames, or 20 seconds of game time, so a member that never settles
        // fails the check below and does not hang the run.
        for (int frame = 0; frame < 2000 && member->IsMoving(); ++frame) {
            _ticks.Advance(10);
            _stage->DoIt();
        }
        // A fatal failure here returns from this helper only; the calling test goes on with its
        // next statement.
        ASSERT_FALSE(member->IsMoving());
    }

    // The start value explains the stamps in the expected lines: 350 ms after the start reads as
    // @10350.
    testing_support::FakeTicks _ticks{10000};
    // Declared before the stage, which holds a pointer to it, so the host is built first and
    // destroyed last.
    FocusHost _host;
    std::unique_ptr<RecordingManager> _stage;
    Cast* _cast = nullptr;
    Log _log;
    RecordingCatcher _catcher{&_log};
};

// A whole session replayed into a cast with two overlapping members and a modeless dialog:
// moves, a double click, a drag past the click radius, a press on the dialog and a rest.
TEST_F(StageInputTest, AScriptedSessionReachesTheRightListenersInOrder)
{
    RecordingScript script(&_log);
    _stage->SetScript(&script);
    // This member covers 100 to 199 on both axes and the next one 150 to 249. They share the
    // square from 150 to 199, where the one with priority 2 is in front.
    InputMember* back = Box("back", 100, 100, 100, 100, 4);
    back->AllowDragging(true);
    back->AllowClicks(true);
    InputMember* front = Box("front", 150, 150, 100, 100, 2);
    front->AllowClicks(true);
    LoggingDialog* dialog = Dialog("dialog", 400, 100, PriorityModelessDialog, true, false);
    // A press within 350 ms of a dialog's appearing is ignored, so the clock moves past that
    // before the first press.
    _ticks.Advance(350);

    _stage->MouseMove(120, 120);
    _stage->MouseMove(170, 170);
    _stage->MouseDown(170, 170, 1);
    // Released two pixels away but still over the member. As it can't be dragged, being over it is
    // what makes this a click.
    _stage->MouseUp(172, 168, 1);
    _stage->MouseDown(172, 168, 1);
    _stage->MouseUp(172, 168, 1);
    _stage->DoIt();
    // For each event the member's lines come first, then the catcher's, then the script's
    // activity. On a release the click comes before the "up". On a move the member entered hears
    // of it before the one left.
    EXPECT_EQ(Describe(_log), Describe({
                                  "back over 120,120", "catcher move 120,120 over", "activity 120,120 @10350",
                                  "front over 170,170", "back left 170,170", "catcher move 170,170 over",
                                  "activity 170,170 @10350",
                                  "front down 170,170 b1", "catcher down 170,170 b1 taken", "activity 170,170 @10350",
                                  "front clicked b1 none", "front up 172,168 b1", "catcher up 172,168 b1 taken",
                                  "activity 172,168 @10350",
                                  "front down 172,168 b1", "catcher down 172,168 b1 taken", "activity 172,168 @10350",
                                  "front clicked b1 none", "front up 172,168 b1", "catcher up 172,168 b1 taken",
                                  "activity 172,168 @10350",
                              }));

    // Dragged 15 pixels: no click, a refused drop, and the member jumps back.
    _log.clear();
    _ticks.Advance(10);
    _stage->MouseMove(110, 110);
    _stage->MouseDown(110, 110, 1);
    // From 110 to 125 is 15 pixels, more than the 10 that still count as a click, so the release
    // below becomes a drop.
    _stage->MouseDrag(125, 110);
    _stage->MouseUp(125, 110, 1);
    _stage->DoIt();
    EXPECT_EQ(Describe(_log), Describe({
                                  "back over 110,110", "front left 110,110", "catcher move 110,110 over",
                                  "activity 110,110 @10360",
                                  "back start drag", "back down 110,110 b1", "catcher down 110,110 b1 taken",
                                  "activity 110,110 @10360",
                                  "back drag 125,110", "catcher drag 125,110 taken", "activity 125,110 @10360",
                                  "back dropped on none", "back up 125,110 b1", "catcher up 125,110 b1 taken",
                                  "activity 125,110 @10360",
                              }));
    // With 15 pixels the member is near enough to jump back within the same frame, so no time has
    // to pass before this check.
    EXPECT_EQ(back->GetRect(), Rectangle(100, 100, 100, 100));
    EXPECT_EQ(back->GetPriority(), 4);

    // The modeless dialog takes presses as a member.
    _log.clear();
    _stage->MouseMove(420, 120);
    _stage->MouseDown(420, 120, 1);
    _stage->MouseUp(420, 120, 1);
    _stage->DoIt();
    EXPECT_EQ(Describe(_log), Describe({
                                  "dialog move 420,120 in", "back left 420,120", "catcher move 420,120 over",
                                  "activity 420,120 @10360",
                                  "dialog down 420,120", "catcher down 420,120 b1 taken", "activity 420,120 @10360",
                                  "dialog up 420,120", "catcher up 420,120 b1 taken", "activity 420,120 @10360",
                              }));
    EXPECT_EQ(dialog->GetPriority(), PriorityModelessDialog) << "a click leaves the dialog's place alone";
    EXPECT_EQ(front->GetPriority(), 2);

    // At rest: a hover after 1000 ms; a move on the same member keeps it, one onto another
    // member ends it.
    _log.clear();
    // The rest is counted from the last event at 10360. At 11359 it is still one short, and the
    // next millisecond makes it 1000.
    _ticks.Advance(999);
    _stage->DoIt();
    EXPECT_TRUE(_log.empty()) << Describe(_log);
    _ticks.Advance(1);
    _stage->DoIt();
    // A second frame at the same time shows that the hover is not announced again.
    _stage->DoIt();
    // Still inside the dialog, so the hover goes on and the dialog is not told again that the
    // pointer came. Only the catcher and the script hear of the move.
    _stage->MouseMove(430, 125);
    _stage->MouseMove(120, 120);
    _stage->DoIt();
    // The end of the hover comes after the lines of the move that caused it, yet before that
    // move's activity line.
    EXPECT_EQ(Describe(_log), Describe({
                                  "dialog hover 420,120", "catcher hover 420,120 taken",
                                  "catcher move 430,125 over", "activity 430,125 @11360",
                                  "back over 120,120", "dialog move 120,120 out", "catcher move 120,120 over",
                                  "dialog hover ended", "catcher hover ended 120,120 onto another",
                                  "activity 120,120 @11360",
                              }));
}

TEST_F(StageInputTest, APressGoesToTheFrontmostMemberThatTakesIt)
{
    // The function builds the scene when the loop reaches the case, not when the table is made, so
    // the scenes never stand in the cast together.
    struct Case {
        const char* name;
        std::function<void()> setUp;
        Log expected;
    };
    // Every case presses at (130, 130).
    const Case cases[] = {
        {"equal priorities: the later added wins",
         [&] {
             // The first box covers 100 to 149 and the second 120 to 169, so the point (130, 130)
             // lies in both.
             Box("a", 100, 100, 50, 50, 3);
             Box("b", 120, 120, 50, 50, 3);
         },
         {"b down 130,130 b1", "catcher down 130,130 b1 taken"}},
        {"the smaller priority number wins though added first",
         [&] {
             Box("a", 100, 100, 50, 50, 2);
             Box("b", 120, 120, 50, 50, 3);
         },
         {"a down 130,130 b1", "catcher down 130,130 b1 taken"}},
        {"a transparent pixel of the front member lets the press through",
         [&] {
             Box("back", 100, 100, 50, 50, 3);
             // The hole covers 125 to 134 on both axes, so it contains the pressed point.
             Box("front", 120, 120, 50, 50, 2)->hole = Rectangle(125, 125, 10, 10);
         },
         {"back down 130,130 b1", "catcher down 130,130 b1 taken"}},
        {"a hidden front member is passed over",
         [&] {
             Box("back", 100, 100, 50, 50, 3);
             Box("front", 120, 120, 50, 50, 2)->Hide();
         },
         {"back down 130,130 b1", "catcher down 130,130 b1 taken"}},
        {"a front member without input is passed over",
         [&] {
             Box("back", 100, 100, 50, 50, 3);
             Box("front", 120, 120, 50, 50, 2)->AllowInput(false);
         },
         {"back down 130,130 b1", "catcher down 130,130 b1 taken"}},
        {"a moving front member refuses the press",
         [&] {
             Box("back", 100, 100, 50, 50, 3);
             // The move is still running when the press comes 400 ms later. The point is inside
             // the member, which refuses only because it is moving.
             Box("front", 120, 120, 50, 50, 2)->MoveTo(125, 125, 5000, false, 0);
         },
         {"back down 130,130 b1", "catcher down 130,130 b1 taken"}},
        {"no member under the point", [&] { Box("far", 300, 300, 50, 50, 3); }, {"catcher down 130,130 b1 free"}},
        {"a pop-up holds the mouse: a press outside it reaches no member and not the catcher",
         [&] {
             Box("a", 100, 100, 50, 50, 3);
             Dialog("main", 400, 400, 5, false, false);
             // Attached on top of the main dialog, the pop-up alone holds the mouse. The main
             // dialog is not told of the outside press either.
             Dialog("popup", 600, 400, 5, false, true);
         },
         {"popup outside"}},
        {"a press inside the pop-up goes to it alone",
         [&] {
             Box("a", 100, 100, 50, 50, 3);
             Dialog("main", 400, 400, 5, false, false);
             // At (110, 110) and 100 by 60 in size, the pop-up contains the pressed point.
             Dialog("popup", 110, 110, 5, false, true);
         },
         {"popup down 130,130"}},
        {"a modal main dialog holds the mouse too",
         [&] {
             Box("a", 100, 100, 50, 50, 3);
             Dialog("main", 400, 400, 5, false, false);
         },
         {"main outside"}},
        {"beside a modeless main dialog the member gets the press",
         [&] {
             Box("a", 100, 100, 50, 50, 3);
             // The dialog lies away from the pressed point. Being modeless, it holds nothing back
             // and hears nothing of the press.
             Dialog("main", 400, 400, PriorityModelessDialog, true, false);
         },
         {"a down 130,130 b1", "catcher down 130,130 b1 taken"}},
        {"a modeless main dialog takes presses as a member, in front of the others",
         [&] {
             Box("a", 100, 100, 50, 50, 3);
             // Here the dialog covers the point. The press also reaches the catcher, which does
             // not happen with a dialog that holds the mouse.
             Dialog("main", 110, 110, PriorityModelessDialog, true, false);
         },
         {"main down 130,130", "catcher down 130,130 b1 taken"}},
    };
    for (const Case& c : cases) {
        c.setUp();
        // Past the 350 ms in which a new dialog lets no press through; otherwise the dialog cases
        // would log nothing.
        _ticks.Advance(400);
        // Cleared after the scene is built, so lines caused by attaching dialogs don't get into
        // the comparison.
        _log.clear();
        _stage->MouseDown(130, 130, 1);
        _stage->DoIt();
        EXPECT_EQ(Describe(_log), Describe(c.expected)) << c.name;
        // The press is not released in these cases, and a held press would make the next one be
        // ignored. Destroying its target ends it, and also empties the spot for the next scene.
        _cast->DestroyCastMembers();
        _stage->DoIt();
    }
}

TEST_F(StageInputTest, PressesWithin350msOfADialogAppearingReachNobody)
{
    // The limit itself is past the quiet time: 349 is still ignored and 350 goes through. The
    // member stands well away from the dialog, so the wait covers the whole stage.
    for (unsigned int delay : {0u, 349u, 350u}) {
        Box("a", 100, 100, 50, 50, 3);
        Dialog("dialog", 400, 400, PriorityModelessDialog, true, false);
        _ticks.Advance(delay);
        _log.clear();
        _stage->MouseDown(120, 120, 1);
        _stage->DoIt();
        // Left empty for the two short delays, which means that the catcher hears nothing either.
        Log expected;
        if (delay >= 350) {
            expected = {"a down 120,120 b1", "catcher down 120,120 b1 taken"};
        }
        EXPECT_EQ(Describe(_log), Describe(expected)) << delay << " ms after the dialog";
        _cast->DestroyCastMembers();
        _stage->DoIt();
    }
}

TEST_F(StageInputTest, WhileAPressIsHeldFurtherPressesAreIgnored)
{
    InputMember* a = Box("a", 100, 100, 50, 50, 3);
    a->AllowDragging(true);
    Box("b", 300, 100, 50, 50, 3);
    _stage->MouseDown(120, 120, 1);
    // The button does not matter: a second button pressed over another member leaves no line at
    // all while the first press is held.
    _stage->MouseDown(320, 120, 3);
    // The release of button 3 ends the press that button 1 began, and the member hears it with
    // button 3.
    _stage->MouseUp(320, 120, 3);
    _stage->MouseUp(320, 120, 1);
    _stage->DoIt();
    // The first release ends the press; the second finds no target.
    EXPECT_EQ(Describe(_log), Describe({"a start drag", "a down 120,120 b1", "catcher down 120,120 b1 taken",
                                        "a dropped on none", "a up 320,120 b3", "catcher up 320,120 b3 taken",
                                        "catcher up 320,120 b1 free"}));
}

TEST_F(StageInputTest, DragStepsGoToTheDraggedMemberWhereverThePointerIsElseToTheDialog)
{
    InputMember* a = Box("a", 100, 100, 50, 50, 3);
    a->AllowDragging(true);
    // With no press held and no dialog there is nobody to take this step, so the catcher hears it
    // as free.
    _stage->MouseDrag(500, 500);
    _stage->MouseDown(120, 120, 1);
    _stage->MouseDrag(700, 500);
    _stage->DoIt();
    // The member keeps its offset to the pointer: 100 + (700 - 120) = 680 across and 100 + (500 -
    // 120) = 480 down.
    EXPECT_EQ(a->GetRect(), Rectangle(680, 480, 50, 50));
    EXPECT_EQ(Describe(_log), Describe({"catcher drag 500,500 free", "a start drag", "a down 120,120 b1",
                                        "catcher down 120,120 b1 taken", "a drag 700,500",
                                        "catcher drag 700,500 taken"}));

    // A dialog that did not take the press still gets the drag steps nobody else takes,
    // modeless or not; the release goes only to a dialog that took the press.
    for (bool modeless : {true, false}) {
        _cast->DestroyCastMembers();
        _log.clear();
        Dialog("dialog", 400, 400, PriorityModelessDialog, modeless, false);
        _ticks.Advance(400);
        _stage->MouseDrag(10, 10);
        _stage->MouseUp(10, 10, 1);
        _stage->DoIt();
        EXPECT_EQ(Describe(_log), Describe({"dialog drag 10,10", "catcher drag 10,10 taken",
            "catcher up 10,10 b1 free"}))
            << (modeless ? "modeless" : "modal");
    }
}

TEST_F(StageInputTest, AMouseMoveListenerMayTakeMovesAndDragsBeforeTheCast)
{
    // Logs both questions the stage asks a move listener and answers them with fixed flags. An
    // answer of true keeps the event from the cast, and so from the catcher.
    struct Listener : MouseMoveListener {
        bool takeMoves = false;
        bool takeDrags = false;
        Log* log = nullptr;
        bool MouseMoved(int x, int y) override
        {
            log->push_back("listener moved " + At(x, y));
            return takeMoves;
        }
        bool MouseDragged(int x, int y) override
        {
            log->push_back("listener dragged " + At(x, y));
            return takeDrags;
        }
    };
    struct Case {
        bool takeMoves;
        bool takeDrags;
        Log expected;
    };
    // A drag step asks the listener about the move first and then about the drag. If it takes the
    // move, as in the second case, the question about the drag is not asked.
    const Case cases[] = {
        {false, false,
         {"listener moved 1,1", "catcher move 1,1 off", "listener moved 2,2", "listener dragged 2,2",
          "catcher drag 2,2 free"}},
        {true, false, {"listener moved 1,1", "listener moved 2,2"}},
        {false, true, {"listener moved 1,1", "catcher move 1,1 off", "listener moved 2,2", "listener dragged 2,2"}},
    };
    for (const Case& c : cases) {
        Listener listener;
        listener.takeMoves = c.takeMoves;
        listener.takeDrags = c.takeDrags;
        listener.log = &_log;
        _stage->SetMouseMoveListener(&listener);
        _log.clear();
        _stage->MouseMove(1, 1);
        _stage->MouseDrag(2, 2);
        _stage->DoIt();
        // The listener lives for one turn of the loop, so the stage must let go of it before it is
        // destroyed.
        _stage->SetMouseMoveListener(nullptr);
        EXPECT_EQ(Describe(_log), Describe(c.expected)) << c.takeMoves << c.takeDrags;
    }
}

TEST_F(StageInputTest, AMemberHearsThePointerComeOnceAndLeaveOnce)
{
    Box("m", 200, 200, 100, 100, 3);
    // The member covers 200 to 299 across. The pointer is inside at 210, 250 and 290, so it hears
    // "over" at 210 and "left" at 310, the points where the edge was crossed, and nothing in
    // between.
    for (int x : {150, 210, 250, 290, 310, 320}) {
        _stage->MouseMove(x, 250);
    }
    _stage->DoIt();
    EXPECT_EQ(Only("m "), (Log{"m over 210,250", "m left 310,250"}));
    EXPECT_EQ(Only("catcher"), (Log{"catcher move 150,250 off", "catcher move 210,250 over",
                                    "catcher move 250,250 over", "catcher move 290,250 over",
                                    "catcher move 310,250 off", "catcher move 320,250 off"}));

    // From one member straight onto its neighbour: the newcomer first, then the one left.
    _log.clear();
    // Starts at 300, exactly where the first member ends, so they share an edge but no pixel.
    Box("n", 300, 200, 100, 100, 3);
    _stage->MouseMove(250, 250);
    _stage->MouseMove(350, 250);
    _stage->DoIt();
    EXPECT_EQ(Describe(_log), Describe({"m over 250,250", "catcher move 250,250 over", "n over 350,250",
        "m left 350,250",
                                        "catcher move 350,250 over"}));
}

TEST_F(StageInputTest, ATransparentPixelIsNotOverTheMember)
{
    Box("back", 100, 100, 100, 100, 3);
    // The hole is the right half, from 150 to 199 across. At 120 the front member is solid, while
    // at 160 the pointer sees the one behind, and the front one is told that the pointer left.
    Box("front", 100, 100, 100, 100, 2)->hole = Rectangle(150, 100, 50, 100);
    _stage->MouseMove(120, 120);
    _stage->MouseMove(160, 120);
    _stage->DoIt();
    EXPECT_EQ(Only("back"), (Log{"back over 160,120"}));
    EXPECT_EQ(Only("front"), (Log{"front over 120,120", "front left 160,120"}));
}

TEST_F(StageInputTest, ADialogThatHoldsTheMouseTakesTheMovesAndTheMouseOverIsForgotten)
{
    Box("m", 100, 100, 50, 50, 3);
    _stage->MouseMove(120, 120);
    _stage->DoIt();
    // Neither modeless nor a pop-up, so it takes the mouse as soon as it is attached, away from
    // the member the pointer is over.
    LoggingDialog* dialog = Dialog("dialog", 400, 400, 5, false, false);
    _log.clear();
    // This point is over the member, but the move goes to the dialog as "out" and the member hears
    // nothing. The catcher says "over" because the dialog took the move.
    _stage->MouseMove(130, 130);
    _stage->MouseMove(410, 410);
    _stage->DoIt();
    EXPECT_EQ(Describe(_log), Describe({"dialog move 130,130 out", "catcher move 130,130 over",
        "dialog move 410,410 in",
                                        "catcher move 410,410 over"}));

    // The attach told the member the pointer left; back over it after the dialog, it hears it again.
    _log.clear();
    // A null dialog detaches the present one. The return value says whether a dialog was attached,
    // so here it is false.
    EXPECT_FALSE(_cast->AttachDialog(nullptr, false, false));
    _stage->MouseMove(125, 125);
    _stage->DoIt();
    EXPECT_EQ(Only("m "), (Log{"m over 125,125"}));
    _stage->DoIt();
    // Detaching does not delete the dialog, so the test that made it has to.
    delete dialog;
}

TEST_F(StageInputTest, WithoutInputFocusMovesAndHoversReachNobody)
{
    Box("m", 100, 100, 50, 50, 3);
    // Without focus even the catcher is left out: the whole log must stay empty, through the move
    // and through the second of rest that would otherwise bring a hover.
    _host.focus = false;
    _stage->MouseMove(120, 120);
    _stage->DoIt();
    _ticks.Advance(1000);
    _stage->DoIt();
    EXPECT_TRUE(_log.empty()) << Describe(_log);

    // Presses are not moves: they still go through.
    _stage->MouseDown(120, 120, 1);
    _stage->DoIt();
    EXPECT_EQ(Only("m "), (Log{"m down 120,120 b1"}));
}

TEST_F(StageInputTest, APointerAtRestForASecondHoversOnceUntilTheNextEvent)
{
    Box("h", 100, 100, 50, 50, 3);
    _stage->MouseMove(120, 120);
    _stage->DoIt();
    _log.clear();

    _ticks.Advance(999);
    _stage->DoIt();
    EXPECT_TRUE(_log.empty()) << Describe(_log);
    _ticks.Advance(1);
    _stage->DoIt();
    // Five more seconds of rest must not repeat the hover, since only a new event can start the
    // wait again.
    _ticks.Advance(5000);
    _stage->DoIt();
    EXPECT_EQ(Describe(_log), Describe({"h hover 120,120", "catcher hover 120,120 taken"}));

    // Any event but a move that stays on the member ends it, after the event itself.
    _log.clear();
    // This move stays on the member and keeps the hover; the press after it is what ends it.
    _stage->MouseMove(125, 125);
    _stage->MouseDown(125, 125, 1);
    _stage->DoIt();
    EXPECT_EQ(Describe(_log), Describe({"catcher move 125,125 over", "h down 125,125 b1",
        "catcher down 125,125 b1 taken",
                                        "h hover ended", "catcher hover ended 125,125"}));

    // A new hover needs another second of rest; over empty stage nobody takes it.
    _log.clear();
    // Ends the press left over from above, then moves off the member. Its lines are of no interest
    // here and are cleared before the new rest is measured.
    _stage->MouseUp(300, 300, 1);
    _stage->MouseMove(300, 300);
    _stage->DoIt();
    _log.clear();
    _ticks.Advance(999);
    _stage->DoIt();
    EXPECT_TRUE(_log.empty()) << Describe(_log);
    _ticks.Advance(1);
    _stage->DoIt();
    EXPECT_EQ(Describe(_log), Describe({"catcher hover 300,300 free"}));
}

TEST_F(StageInputTest, AHoverIgnoresTheInputSwitchesButNotVisibility)
{
    // The one behind can't be pressed, yet it gets the hover. The one in front would be chosen by
    // priority but is hidden, so it is passed over.
    Box("back", 100, 100, 50, 50, 3)->AllowInput(false);
    Box("front", 100, 100, 50, 50, 2)->Hide();
    _stage->MouseMove(120, 120);
    _stage->DoIt();
    _log.clear();
    _ticks.Advance(1000);
    _stage->DoIt();
    EXPECT_EQ(Describe(_log), Describe({"back hover 120,120", "catcher hover 120,120 taken"}));
}

TEST_F(StageInputTest, KeysReachEveryMemberThatTakesThemThenTheScript)
{
    RecordingScript script(&_log);
    _stage->SetScript(&script);
    // Added first but with the larger priority number, so it hears keys after the other. The walk
    // goes from front to back.
    InputMember* second = Box("second", 0, 0, 10, 10, 3);
    second->AllowKeystrokes(true);
    InputMember* first = Box("first", 0, 0, 10, 10, 2);
    first->AllowKeystrokes(true);
    // Taking the key does not stop it: the other member and the script still hear it, as the
    // expected lines show.
    first->takesKeys = true;
    InputMember* hidden = Box("hidden", 0, 0, 10, 10, 2);
    hidden->AllowKeystrokes(true);
    hidden->Hide();
    InputMember* deaf = Box("deaf", 0, 0, 10, 10, 2);
    deaf->AllowKeystrokes(true);
    deaf->AllowInput(false);
    // Shown and open to input but never allowed keystrokes, so no key reaches it. It is the last
    // added of those with priority 2, which is why the press below goes to it.
    Box("nokeys", 0, 0, 10, 10, 2);

    // Keys skip the queue, so their lines are in the log before a frame has run.
    EXPECT_TRUE(_stage->KeyDown(SDLK_a, KMOD_NONE, 'a'));
    EXPECT_TRUE(_stage->KeyUp(SDLK_UNKNOWN, KMOD_NONE, 233));
    // The letter a is code 97. The second key, 233, is beyond seven bits and arrives as 127
    // without the alphanumeric mark.
    EXPECT_EQ(Describe(_log), Describe({"first key down 97 alnum", "second key down 97 alnum",
        "script key down 97 alnum",
                                        "first key up 127", "second key up 127", "script key up 127"}));
    // Asked directly, the cast does not involve the script, and its answer comes from the members
    // alone: true if at least one took the key, false below when none does.
    EXPECT_TRUE(_cast->KeyDown(SDLK_a, KMOD_NONE, 'a', true)) << "one member took it";
    first->takesKeys = false;
    EXPECT_FALSE(_cast->KeyDown(SDLK_a, KMOD_NONE, 'a', true));

    // Master input off: the script still hears keys; the mouse reaches nobody, but what was
    // queued before still plays.
    _log.clear();
    _stage->MouseDown(5, 5, 1);
    // Events are refused when they are sent, not when they are played: the press before this line
    // stays in the queue, and the three mouse events after it are dropped.
    _stage->SetMasterInput(false);
    _stage->MouseUp(5, 5, 1);
    _stage->MouseDown(5, 5, 1);
    _stage->MouseMove(6, 6);
    EXPECT_TRUE(_stage->KeyDown(SDLK_5, KMOD_NONE, '5'));
    _stage->DoIt();
    // The key's line comes first although the press was sent earlier, because the press had to
    // wait for the frame.
    EXPECT_EQ(Describe(_log), Describe({"script key down 53 alnum", "nokeys down 5,5 b1", "catcher down 5,5 b1 taken",
                                        "activity 5,5 @10000"}));
    _stage->SetMasterInput(true);
}

TEST_F(StageInputTest, AKeyWalkVisitsEachMemberOnceThoughMembersLeaveDuringIt)
{
    InputMember* first = Box("first", 0, 0, 10, 10, 2);
    InputMember* second = Box("second", 0, 0, 10, 10, 3);
    InputMember* third = Box("third", 0, 0, 10, 10, 4);
    for (InputMember* m : {first, second, third}) {
        m->AllowKeystrokes(true);
    }
    // Deletes the member that is next in the walk, which must then be passed over and not reached
    // through a stale pointer. The walk has to find the third member all the same.
    first->onKey = [second](InputMember*) { delete second; };
    // Adds a member behind the last one while the walk is running. It has no line in the expected
    // log, so a newcomer does not hear the key that was under way.
    third->onKey = [this](InputMember*) { Box("late", 0, 0, 10, 10, 5)->AllowKeystrokes(true); };
    first->takesKeys = true;
    EXPECT_TRUE(_cast->KeyDown(SDLK_a, KMOD_NONE, 'a', true));
    EXPECT_EQ(Describe(_log), Describe({"first key down 97 alnum", "third key down 97 alnum"}));
    // The first, the third and the newcomer are left.
    EXPECT_EQ(_cast->Size(), 3);
}

// Checks the two static helpers that turn a key's character and modifiers into what members hear.
// Characters from 127 up become 127, and those below stay as they are.
TEST_F(StageInputTest, KeysAreFoldedToSevenBitsAndDigitsWithOnlyShiftAreNotAlphanumeric)
{
    struct Case {
        unsigned short unicode;
        int mod;
        unsigned short folded;
        bool alphaNumeric;
    };
    // Space and underscore count as alphanumeric, also with shift. A digit with one or both shift
    // keys does not, unless Num Lock is on; Ctrl changes nothing.
    const Case cases[] = {
        {'a', KMOD_NONE, 'a', true},
        {'Z', KMOD_LSHIFT, 'Z', true},
        {' ', KMOD_NONE, ' ', true},
        {'_', KMOD_RSHIFT, '_', true},
        {'0', KMOD_NONE, '0', true},
        {'5', KMOD_LSHIFT, '5', false},
        {'5', KMOD_RSHIFT, '5', false},
        {'5', KMOD_LSHIFT | KMOD_RSHIFT, '5', false},
        {'5', KMOD_NUM, '5', true},
        {'5', KMOD_NUM | KMOD_LSHIFT, '5', true},
        {'9', KMOD_LCTRL, '9', true},
        {'-', KMOD_NONE, '-', false},
        {'%', KMOD_LSHIFT, '%', false},
        {127, KMOD_NONE, 127, false},
        {128, KMOD_NONE, 127, false},
        {233, KMOD_NONE, 127, false},
        {0x263a, KMOD_NONE, 127, false},
    };
    for (const Case& c : cases) {
        // Joining two modifiers with | gives an int, so the table stores int and converts it here.
        SDLMod mod = static_cast<SDLMod>(c.mod);
        EXPECT_EQ(AnimationManager::TranslateKey(SDLK_UNKNOWN, mod, c.unicode), c.folded) << c.unicode;
        EXPECT_EQ(AnimationManager::AlphaNumeric(SDLK_UNKNOWN, mod, c.unicode), c.alphaNumeric)
            << c.unicode << " with modifiers " << c.mod;
    }
}

// A draggable member that allows clicks, at (80, 80), pressed at (100, 100).
TEST_F(StageInputTest, AShortNearReleaseIsAClickAndAnyOtherADrop)
{
    struct Case {
        int x;
        int y;
        unsigned int ms;
        bool click;
    };
    // The limits are 10 pixels on each axis and 1000 ms, both included. The point (110, 90) is 10
    // away on both axes, about 14 in a straight line, and is still a click. Eleven pixels on one
    // axis or 1001 ms makes it a drop.
    const Case cases[] = {
        {105, 96, 300, true},  {110, 90, 1000, true}, {111, 100, 300, false},
        {100, 111, 300, false}, {105, 96, 1001, false}, {89, 100, 0, false},
    };
    for (const Case& c : cases) {
        InputMember* m = Box("m", 80, 80, 40, 40, 3);
        m->AllowDragging(true);
        m->AllowClicks(true);
        _log.clear();
        _stage->MouseDown(100, 100, 1);
        _stage->DoIt();
        // While it is held, the member is lifted to the drag priority; the check at the end of the
        // loop shows that its own one comes back.
        EXPECT_EQ(m->GetPriority(), PriorityDragged);
        // The time counts from press to release, so the clock moves between the frame with the
        // press and the one with the release.
        _ticks.Advance(c.ms);
        _stage->MouseDrag(c.x, c.y);
        _stage->MouseUp(c.x, c.y, 1);
        _stage->DoIt();
        std::string release = "m up " + At(c.x, c.y) + " b1";
        Log expected = {"m start drag", "m down 100,100 b1", "m drag " + At(c.x, c.y),
                        c.click ? "m clicked b1 none" : "m dropped on none", release};
        std::string where = At(c.x, c.y) + " after " + std::to_string(c.ms) + " ms";
        EXPECT_EQ(Describe(Only("m ")), Describe(expected)) << where;
        // Either way it is back where it was pressed, at its own priority.
        EXPECT_EQ(m->GetRect(), Rectangle(80, 80, 40, 40)) << where;
        EXPECT_EQ(m->GetPriority(), 3) << where;
        EXPECT_EQ(_cast->GetDragObj(), nullptr);
        _cast->DestroyCastMembers();
    }
}

TEST_F(StageInputTest, ARefusedDropJumpsBackWithin30PixelsAndGlidesBackFromFarther)
{
    struct Case {
        int dx;
        int dy;
        bool glides;
    };
    LetTheGameRun();
    // The 30 pixels hold for each axis, not for the straight distance: (-20, 30) is about 36 away
    // and still jumps. One pixel more on either axis, in either direction, starts a glide.
    for (const Case& c : {Case{30, 0, false}, Case{-20, 30, false}, Case{31, 0, true}, Case{5, -31, true}}) {
        // Covers the places where the member can be dropped, so a press that the gliding member
        // refuses has somewhere to go.
        Box("behind", 0, 0, 400, 400, 5);
        InputMember* m = Box("m", 100, 100, 40, 40, 3);
        m->AllowDragging(true);
        _log.clear();
        _stage->MouseDown(110, 110, 1);
        _stage->MouseDrag(110 + c.dx, 110 + c.dy);
        _stage->MouseUp(110 + c.dx, 110 + c.dy, 1);
        _stage->DoIt();
        std::string what = At(c.dx, c.dy);
        EXPECT_EQ(Only("m dropped"), (Log{"m dropped on none"})) << what;
        if (!c.glides) {
            EXPECT_EQ(m->GetRect(), Rectangle(100, 100, 40, 40)) << what;
            EXPECT_EQ(m->GetPriority(), 3) << what;
            EXPECT_FALSE(m->IsMoving());
        } else {
            EXPECT_TRUE(m->IsMoving()) << what;
            EXPECT_EQ(m->GetPriority(), PriorityDragged) << what;
            // A gliding member ignores presses: they go to the member behind it.
            _log.clear();
            // The member now starts at 100 plus the offset, and 20 more is its centre, so this
            // press would hit it if it were at rest.
            _stage->MouseDown(100 + c.dx + 20, 100 + c.dy + 20, 1);
            _stage->DoIt();
            EXPECT_EQ(Only("m "), Log{}) << what;
            EXPECT_EQ(Only("behind down").size(), 1u) << what;
            // Ends the press on the member behind before the frames of the glide run.
            _stage->MouseUp(100 + c.dx + 20, 100 + c.dy + 20, 1);
            bool stayedInFront = true;
            // Written out rather than using the helper, because the priority is checked too. It is
            // read before each frame, so the frame that ends the glide and restores the priority
            // does not count against it.
            for (int frame = 0; frame < 2000 && m->IsMoving(); ++frame) {
                stayedInFront = stayedInFront && m->GetPriority() == PriorityDragged;
                _ticks.Advance(10);
                _stage->DoIt();
            }
            ASSERT_FALSE(m->IsMoving()) << what;
            EXPECT_TRUE(stayedInFront) << what;
            EXPECT_EQ(m->GetRect(), Rectangle(100, 100, 40, 40)) << what;
            EXPECT_EQ(m->GetPriority(), 3) << what;
        }
        _cast->DestroyCastMembers();
    }
}

TEST_F(StageInputTest, AnAcceptedDropStaysWhereItLandedAndCues)
{
    // Keeps the codes alone, in order, so that a second or a different cue would fail the
    // comparison.
    struct Cues : CueListener {
        std::vector<int> codes;
        void Cue(CastMember*, int code, int) override { codes.push_back(code); }
    } cues;
    InputMember* m = Box("m", 100, 100, 40, 40, 3);
    m->AllowDragging(true);
    m->acceptsDrop = true;
    m->SetCueListener(&cues);
    _stage->MouseDown(110, 110, 1);
    _stage->MouseDrag(310, 210);
    _stage->MouseUp(310, 210, 1);
    _stage->DoIt();
    EXPECT_EQ(cues.codes, (std::vector<int>{CueDropped}));
    // The pointer went 200 across and 100 down, and the member with it: from (100, 100) to (300,
    // 200).
    EXPECT_EQ(m->GetRect(), Rectangle(300, 200, 40, 40));
    // An accepted drop does not put the old priority back, unlike a refused one; the member stays
    // in front.
    EXPECT_EQ(m->GetPriority(), PriorityDragged);
    EXPECT_FALSE(m->IsMoving());
}

TEST_F(StageInputTest, ACancelledDragIsNeitherClickNorDrop)
{
    LetTheGameRun();
    // Five pixels would be a click if released, and 60 is too far for a jump back. Cancelling must
    // give neither a click nor a drop in both cases.
    for (int distance : {5, 60}) {
        InputMember* m = Box("m", 100, 100, 40, 40, 3);
        m->AllowDragging(true);
        m->AllowClicks(true);
        _log.clear();
        _stage->MouseDown(110, 110, 1);
        _stage->MouseDrag(110 + distance, 110);
        _stage->DoIt();
        // Acts at once: the lines are there without another frame. The release the member hears
        // carries the point (10000, 0), not the place of the pointer.
        _cast->CancelDragging();
        EXPECT_EQ(Describe(Only("m ")), Describe({"m start drag", "m down 110,110 b1",
            "m drag " + At(110 + distance, 110),
                                                  "m up 10000,0 b1"}));
        // The member may have to travel back first, so place and priority are checked once it is
        // still.
        RunUntilStill(m);
        EXPECT_EQ(m->GetRect(), Rectangle(100, 100, 40, 40)) << distance;
        EXPECT_EQ(m->GetPriority(), 3);
        // The press is over: the release that follows finds nobody.
        _log.clear();
        _stage->MouseUp(110 + distance, 110, 1);
        _stage->DoIt();
        EXPECT_EQ(Describe(_log), Describe({"catcher up " + At(110 + distance, 110) + " b1 free"}));
        _cast->DestroyCastMembers();
    }
}

TEST_F(StageInputTest, ATrackedMemberSeesThePointerLeaveAndComeBackAndIsClickedWhenReleasedOverIt)
{
    // It does not allow dragging, so a press tracks it: the member stays where it is and hears the
    // pointer cross its edge.
    InputMember* t = Box("t", 100, 100, 50, 50, 3);
    _stage->MouseDown(110, 110, 1);
    _stage->DoIt();
    EXPECT_EQ(_cast->GetTrackObj(), t);
    // The pointer leaves at 200, stays out at 210, returns at 112 and stays in at 113, so there is
    // one exit and one enter and no line for the other two steps.
    for (auto [x, y] : {std::pair{200, 110}, {210, 110}, {112, 112}, {113, 113}}) {
        _stage->MouseDrag(x, y);
    }
    _stage->DoIt();
    // A tracked member has no time limit: five seconds after the press the release is still a
    // click, where a draggable one would have been dropped.
    _ticks.Advance(5000);
    _stage->MouseUp(113, 113, 1);
    _stage->DoIt();
    EXPECT_EQ(Describe(Only("t ")), Describe({"t down 110,110 b1", "t exit", "t enter", "t clicked b1 none",
        "t up 113,113 b1"}));
    EXPECT_EQ(t->GetRect(), Rectangle(100, 100, 50, 50));

    _log.clear();
    _stage->MouseDown(110, 110, 1);
    _stage->MouseDrag(200, 110);
    _stage->MouseUp(200, 110, 1);
    _stage->DoIt();
    // Released outside, it hears the "up" but no click, and the cast no longer tracks it.
    EXPECT_EQ(Describe(Only("t ")), Describe({"t down 110,110 b1", "t exit", "t up 200,110 b1"}));
    EXPECT_EQ(_cast->GetTrackObj(), nullptr);

    // A cancelled track is no click, though the pointer is over the member.
    _log.clear();
    _stage->MouseDown(110, 110, 1);
    _stage->DoIt();
    _cast->CancelTracking();
    EXPECT_EQ(Describe(Only("t ")), Describe({"t down 110,110 b1", "t up 10000,0 b1"}));
    EXPECT_EQ(_cast->GetTrackObj(), nullptr);
}

TEST_F(StageInputTest, AReleaseTheMemberRefusesStillEndsThePress)
{
    InputMember* hidden = Box("hidden", 100, 100, 40, 40, 3);
    hidden->AllowDragging(true);
    InputMember* other = Box("other", 300, 100, 40, 40, 3);
    _stage->MouseDown(110, 110, 1);
    _stage->DoIt();
    // Hidden between press and release, the member refuses the release: it hears neither a drop
    // nor an "up".
    hidden->Hide();
    _stage->MouseUp(110, 110, 1);
    _stage->MouseDown(310, 110, 1);
    _stage->DoIt();
    // The catcher still hears the release as taken, and the next press is not ignored, which shows
    // that the refused release did end the first one.
    EXPECT_EQ(Describe(_log), Describe({"hidden start drag", "hidden down 110,110 b1", "catcher down 110,110 b1 taken",
                                        "catcher up 110,110 b1 taken", "other down 310,110 b1",
                                        "catcher down 310,110 b1 taken"}));
    // The second press has not been released, so its target is still being tracked.
    EXPECT_EQ(_cast->GetTrackObj(), other);
}

TEST_F(StageInputTest, APressJumpsByTheAdjustmentAndTheReleaseTakesItBack)
{
    InputMember* t = Box("t", 100, 100, 50, 50, 3);
    t->SetMouseDownAdjustment(2, 3);
    _stage->MouseDown(110, 110, 1);
    _stage->DoIt();
    // Shifted by the adjustment from (100, 100) to (102, 103) for as long as the press is held.
    EXPECT_EQ(t->GetRect(), Rectangle(102, 103, 50, 50));
    _stage->MouseUp(110, 110, 1);
    _stage->DoIt();
    EXPECT_EQ(t->GetRect(), Rectangle(100, 100, 50, 50));
}

// Only a drag lifts a member's priority, so only a drag's end may put one back.
TEST_F(StageInputTest, AClickOnATrackedMemberLeavesItsPriorityAndPlaceAlone)
{
    InputMember* older = Box("older", 100, 100, 50, 50, 3);
    InputMember* newer = Box("newer", 300, 100, 50, 50, 3);
    InputMember* raised = Box("raised", 500, 100, 50, 50, 5);
    // Its own priority is now 2. A click that put an earlier value back would bring the 5 from its
    // creation.
    raised->SetPriority(2);
    Click(110, 110);
    Click(510, 110);
    EXPECT_EQ(Only("older clicked"), Log{"older clicked b1 none"});
    // Front to back: priority 2 first, then the two with 3, the later added ahead. Had the click
    // taken the older one out and put it in again, it could have come before the newer.
    std::vector<CastMember*> expected{raised, newer, older};
    EXPECT_EQ(_cast->GetCastMembers(), expected) << "the order among equals is kept";
    EXPECT_EQ(raised->GetPriority(), 2);
}

// A drag and its return leave the member at its own priority for good: a later move that
// ends restores the same priority again.
TEST_F(StageInputTest, AfterADragThatJumpedBackALaterMoveEndsAtTheOwnPriority)
{
    InputMember* m = Box("m", 100, 100, 40, 40, 4);
    m->AllowDragging(true);
    m->AllowClicks(true);
    // Three pixels end in a click and 20 in a refused drop that jumps back, so both ways back to
    // the own priority are covered.
    for (int dx : {3, 20}) {
        _stage->MouseDown(110, 110, 1);
        _stage->MouseDrag(110 + dx, 110);
        _stage->MouseUp(110 + dx, 110, 1);
        _stage->DoIt();
        ASSERT_EQ(m->GetPriority(), 4) << dx;
        // The end of a move restores a priority as well, so a value left over from the drag would
        // show up here.
        m->MoveTo(300, 300, 100, false, 0);
        RunUntilStill(m);
        EXPECT_EQ(m->GetPriority(), 4) << "moved after a release " << dx << " pixels away";
        // Put back where it began, so that the press at (110, 110) hits it in the second round
        // too.
        m->Move(100, 100, false);
    }
}

TEST_F(StageInputTest, ADropIsOfferedTheFirstReceiverThatHoldsTheCentreThenAQuarterPoint)
{
    // A 40 x 40 member at (100, 100): centre (120, 120), quarter points at 110 and 130.
    RecordingReceiver nowhere("R1", &_log, Rectangle(0, 0, 0, 0), true);
    RecordingReceiver restricted("R0", &_log, Rectangle(0, 0, 800, 600), true);
    // Covers 125 to 134 on both axes. Of the points tried it holds just the last one, (130, 130),
    // so it is found at the very end of the search.
    RecordingReceiver corner("R2", &_log, Rectangle(125, 125, 10, 10), true);
    _cast->AddReceiver(&nowhere);
    _cast->AddReceiver(&restricted);
    _cast->AddReceiver(&corner);
    // This receiver covers the stage and would accept, but while restricted it is not even asked:
    // it has no line in the log.
    _cast->SetRestrictionOn(&restricted);
    InputMember* m = Box("m", 100, 100, 40, 40, 3);
    m->AllowDragging(true);
    EXPECT_EQ(_cast->DetermineReceiverOnDrag(m), nullptr) << "no drag runs";
    _stage->MouseDown(120, 120, 1);
    // The pointer has not moved, yet this is a drop and not a click, because the member was never
    // allowed clicks.
    _stage->MouseUp(120, 120, 1);
    _stage->DoIt();
    // The centre is tried on the receivers in turn before any quarter point. Then each receiver is
    // asked about its four points before the next one has its turn. Acceptance is asked only once
    // a point is inside.
    EXPECT_EQ(Describe(Only("R")), Describe({"R1 contains 120,120", "R2 contains 120,120", "R1 contains 110,110",
                                             "R1 contains 110,130", "R1 contains 130,110", "R1 contains 130,130",
                                             "R2 contains 110,110", "R2 contains 110,130", "R2 contains 130,110",
                                             "R2 contains 130,130", "R2 accepts drop"}));
    EXPECT_EQ(Only("m dropped"), Log{"m dropped on R2"});
    EXPECT_EQ(m->GetReceiver(), &corner);

    // A receiver that holds the centre but refuses the member does not end the search, and
    // is asked again for the quarter points.
    _log.clear();
    _cast->RemoveAllReceivers();
    _cast->RemoveAllRestricted();
    // Refuses at the centre and again at its first quarter point. After that second refusal its
    // other three points are not tried, and the search moves on to the next receiver.
    RecordingReceiver refuses("R3", &_log, Rectangle(0, 0, 800, 600), false);
    // Covers 105 to 114, so it misses the centre and holds the quarter point (110, 110).
    RecordingReceiver topLeft("R4", &_log, Rectangle(105, 105, 10, 10), true);
    _cast->AddReceiver(&refuses);
    _cast->AddReceiver(&topLeft);
    _stage->MouseDown(120, 120, 1);
    _stage->MouseUp(120, 120, 1);
    _stage->DoIt();
    EXPECT_EQ(Describe(Only("R")), Describe({"R3 contains 120,120", "R3 accepts drop", "R4 contains 120,120",
                                             "R3 contains 110,110", "R3 accepts drop", "R4 contains 110,110",
                                             "R4 accepts drop"}));
    EXPECT_EQ(Only("m dropped"), Log{"m dropped on R4"});
}

TEST_F(StageInputTest, AClickIsOfferedTheFirstUnrestrictedReceiverThatTakesIt)
{
    // The areas are left at their default because a click does not ask where the receiver is; the
    // log has no "contains" line.
    RecordingReceiver refuses("R1", &_log, Rectangle(), false);
    RecordingReceiver restricted("R2", &_log, Rectangle(), true);
    RecordingReceiver takes("R3", &_log, Rectangle(), true);
    for (Receiver* r : {static_cast<Receiver*>(&refuses), static_cast<Receiver*>(&restricted),
                        static_cast<Receiver*>(&takes)}) {
        _cast->AddReceiver(r);
    }
    // Placed between the other two, the restricted receiver would take the click if it were asked.
    _cast->SetRestrictionOn(&restricted);
    Box("m", 100, 100, 40, 40, 3);
    Click(110, 110);
    EXPECT_EQ(Describe(Only("R")), Describe({"R1 accepts click", "R3 accepts click"}));
    EXPECT_EQ(Only("m clicked"), Log{"m clicked b1 R3"});

    _log.clear();
    _cast->LiftRestrictionOn(&restricted);
    Click(110, 110);
    // With the restriction lifted, the second receiver comes before the third and takes the click.
    EXPECT_EQ(Only("m clicked"), Log{"m clicked b1 R2"});

    // Already in the list, so this makes a second entry for the same receiver; adding does not
    // look for duplicates.
    _cast->AddReceiver(&takes);
    _cast->RemoveReceiver(&takes);
    EXPECT_TRUE(_cast->ReceiversContains(&takes)) << "only the first of two entries left";
    EXPECT_FALSE(_cast->ReceiversContains(nullptr));
    EXPECT_FALSE(_cast->RestrictedContains(&restricted));
}

// Whatever a handler does to a member, nothing is called through a pointer to it afterwards.
TEST_F(StageInputTest, MembersDeletedInTheMiddleOfInputLeaveNothingBehind)
{
    // Deleting itself from its click, its drop and its release handling.
    InputMember* clicked = Box("clicked", 100, 100, 40, 40, 3);
    clicked->onClicked = [](InputMember* self) { delete self; };
    Click(110, 110);
    InputMember* dragClicked = Box("dragClicked", 100, 100, 40, 40, 3);
    // Allows both, so the click arrives by way of a drag and not of tracking, which is the other
    // path on which a member can vanish in its click handler.
    dragClicked->AllowDragging(true);
    dragClicked->AllowClicks(true);
    dragClicked->onClicked = [](InputMember* self) { delete self; };
    Click(110, 110);
    InputMember* dropped = Box("dropped", 100, 100, 40, 40, 3);
    // Clicks are not allowed here, so a press and release on the spot ends in a drop and runs the
    // drop handler.
    dropped->AllowDragging(true);
    dropped->onDropped = [](InputMember* self) { delete self; };
    Click(110, 110);
    InputMember* released = Box("released", 100, 100, 40, 40, 3);
    released->onUp = [](InputMember* self) { delete self; };
    Click(110, 110);
    EXPECT_EQ(_cast->Size(), 0);
    // The catcher hears all four releases as taken, though the member that took them no longer
    // existed at the time of the report.
    EXPECT_EQ(Only("catcher up"), (Log{"catcher up 110,110 b1 taken", "catcher up 110,110 b1 taken",
                                       "catcher up 110,110 b1 taken", "catcher up 110,110 b1 taken"}));

    // Deleted while dragged, while hovered and under the pointer, and a dialog that holds a press.
    _log.clear();
    InputMember* dragged = Box("dragged", 100, 100, 40, 40, 3);
    dragged->AllowDragging(true);
    _stage->MouseDown(110, 110, 1);
    _stage->DoIt();
    // Deleted between press and release. The cast must forget it as the dragged member, so the
    // next steps find nobody and count as free.
    delete dragged;
    _stage->MouseDrag(150, 150);
    _stage->MouseUp(150, 150, 1);
    _stage->DoIt();
    EXPECT_EQ(Describe(Only("catcher")), Describe({"catcher down 110,110 b1 taken", "catcher drag 150,150 free",
                                                   "catcher up 150,150 b1 free"}));

    InputMember* hovered = Box("hovered", 100, 100, 40, 40, 3);
    _stage->MouseMove(110, 110);
    _stage->DoIt();
    _ticks.Advance(1000);
    _stage->DoIt();
    // Both pointers are checked first, so that finding them null after the deletion proves
    // something.
    ASSERT_EQ(_cast->GetHoverObj(), hovered);
    ASSERT_EQ(_cast->GetMouseOverObj(), hovered);
    delete hovered;
    EXPECT_EQ(_cast->GetHoverObj(), nullptr);
    EXPECT_EQ(_cast->GetMouseOverObj(), nullptr);
    _log.clear();
    _stage->MouseMove(300, 300);
    _stage->DoIt();
    // The deleted member has no lines, neither "left" nor "hover ended", yet the catcher still
    // hears that the hover is over.
    EXPECT_EQ(Describe(_log), Describe({"catcher move 300,300 off", "catcher hover ended 300,300"}));

    // Neither modeless nor a pop-up, so it holds the mouse, and the cast keeps it as the dialog
    // that took the press.
    LoggingDialog* dialog = Dialog("dialog", 400, 400, 5, false, false);
    _ticks.Advance(400);
    _stage->MouseDown(410, 410, 1);
    _stage->DoIt();
    ASSERT_EQ(_cast->GetMouseDownDialog(), dialog);
    delete dialog;
    EXPECT_EQ(_cast->GetMouseDownDialog(), nullptr);
    EXPECT_EQ(_cast->GetTrackObj(), nullptr);
    EXPECT_EQ(_cast->GetDialog(), nullptr);
    _log.clear();
    // With the dialog gone its hold on the mouse is gone too: the release reaches the catcher
    // again, as free.
    _stage->MouseUp(410, 410, 1);
    _stage->DoIt();
    EXPECT_EQ(Describe(_log), Describe({"catcher up 410,410 b1 free"}));
}

TEST_F(StageInputTest, AModalDialogAppearingCancelsTheDragAndTheMouseOver)
{
    InputMember* m = Box("m", 100, 100, 40, 40, 3);
    m->AllowDragging(true);
    _stage->MouseMove(110, 110);
    _stage->MouseDown(110, 110, 1);
    _stage->MouseDrag(130, 110);
    _stage->DoIt();
    _log.clear();
    // Attached in mid-drag, it leaves the drag running and the log empty.
    Dialog("modeless", 400, 400, PriorityModelessDialog, true, false);
    EXPECT_TRUE(_log.empty()) << "a modeless dialog takes nothing away" << Describe(_log);
    EXPECT_EQ(_cast->GetDragObj(), m);

    Dialog("modal", 400, 400, 5, false, false);
    // The attach itself ends the press and the mouse-over, before another frame runs. Both calls
    // carry (10000, 10000) rather than the pointer's real place.
    EXPECT_EQ(Describe(_log), Describe({"m up 10000,10000 b1", "m left 10000,10000"}));
    // The drag had moved it 20 pixels, near enough to jump back at once.
    EXPECT_EQ(m->GetRect(), Rectangle(100, 100, 40, 40));
    EXPECT_EQ(m->GetPriority(), 3);
    EXPECT_EQ(_cast->GetDragObj(), nullptr);
    EXPECT_EQ(_cast->GetMouseOverObj(), nullptr);
}

TEST_F(StageInputTest, ACastSwitchEndsTheHoverAndDropsWhatWasQueued)
{
    Box("h", 100, 100, 50, 50, 3);
    _stage->MouseMove(120, 120);
    _stage->DoIt();
    _ticks.Advance(1000);
    _stage->DoIt();
    ASSERT_EQ(Only("h hover"), Log{"h hover 120,120"});
    _log.clear();
    Cast other(_stage.get());
    // Both casts report to the same catcher, so a press wrongly carried over to the new cast would
    // show in the log.
    other.SetInputCatcher(&_catcher);
    // Queued but not yet played when the cast changes, so neither cast gets it. The old member
    // hears only that its hover has ended.
    _stage->MouseDown(120, 120, 1);
    _stage->SetCast(&other);
    _stage->DoIt();
    // The dropped press was the pointer at work: no hover starts at once in the new cast.
    EXPECT_EQ(Describe(_log), Describe({"h hover ended"}));
    _log.clear();
    _stage->MouseMove(10, 10);
    _stage->DoIt();
    // A full second of rest after the move is needed in the new cast as well, and there the hover
    // finds no member.
    _ticks.Advance(1000);
    _stage->DoIt();
    EXPECT_EQ(Describe(_log), Describe({"catcher move 10,10 off", "catcher hover 10,10 free"}));
    // The second cast is a local and is destroyed when the test returns, so the stage must have
    // its first cast back before that.
    _stage->SetCast(_cast);
    _stage->DoIt();
}

TEST_F(StageInputTest, AMemberRemovedFromTheCastIsNotToldThePointerLeft)
{
    InputMember* m = Box("m", 100, 100, 40, 40, 3);
    _stage->MouseMove(110, 110);
    _stage->DoIt();
    // Once out of the cast, the member is no longer the one under the pointer, so the next move
    // has nobody to tell that it left.
    m->SetCast(nullptr);
    _log.clear();
    _stage->MouseMove(300, 300);
    _stage->DoIt();
    EXPECT_EQ(Describe(_log), Describe({"catcher move 300,300 off"}));
    // The cast no longer holds it and will not destroy it, so the test has to.
    delete m;
}

} // namespace
