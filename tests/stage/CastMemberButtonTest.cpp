/*
 * Drives a CastMemberButton with scripted mouse events and fixed clock steps, then checks its
 * state frame, the pixels painted for it and the clicks its listener received. Mouse events are
 * queued on the stage and take effect in the next Frame call, so tests queue first, run a frame
 * and then compare. The fixture owns the shared listener, which records each click before running
 * an optional reaction. Blink tests instead sample the frame every 10 ms and compare the times at
 * which it changed. The last tests cover who deletes the frame grid and what happens when an image
 * has too few frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMemberButton.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "framework/stage/StageListeners.h"
#include "tests/stage/MemberTestSupport.h"
#include "tests/support/SurfaceCompare.h"
#include "tests/support/TestSupport.h"

using namespace stage_support;
using testing_support::PixelAt;

namespace {

// With its corner at (100, 100) a button covers 100 to 119 on both axes, so (110, 110) is its
// centre and (300, 300) lies well off it.
constexpr int Side = 20;
constexpr int ButtonId = 7;

// The colour of each state frame, in frame order: normal, pressed, hover, disabled. None is
// black, which the hit test takes for the transparent colour.
const Color FrameColors[] = {Color(0, 0, 255), Color(255, 0, 0), Color(0, 255, 0), Color(128, 128, 128)};

// Stores each click as an (id, button) pair and then runs the optional reaction, so a test can act
// from inside the button's own callback.
class RecordingListener : public ButtonListener {
public:
    void ButtonClicked(int id, int button) override
    {
        // The click is stored before the reaction runs, so it is counted even when the reaction
        // deletes the button.
        clicks.emplace_back(id, button);
        if (react) {
            // The handler may delete the button.
            auto handler = react;
            // Runs from a local copy, so the callable stays alive even if the reaction assigns a
            // new one to react.
            handler();
        }
    }
    std::vector<std::pair<int, int>> clicks;
    // Empty by default, which means clicks are recorded and nothing else happens.
    std::function<void()> react;
};

class CastMemberButtonTest : public MemberClockTest {
protected:
    void SetUp() override
    {
        MemberClockTest::SetUp();
        // The base SetUp must come first, because the format is borrowed from _screen.
        Canvas::SetDefaultPixelFormat(_screen->format);
        Frame(10);
    }
    void TearDown() override
    {
        MemberClockTest::TearDown();
        // Takes back the pointer borrowed from the screen surface, so no later test starts with
        // this test's format.
        Canvas::SetDefaultPixelFormat(nullptr);
    }

    // Four 20 x 20 state frames side by side, each filled with its colour.
    static ImageResource* StateGrid()
    {
        auto* grid = new ImageResource(Side, Side, 4, 1);
        for (int frame = 0; frame < 4; ++frame) {
            // Frame 2, for example, fills x from 40 to 59 with FrameColors[2], the hover green.
            grid->FillRect(Rectangle(frame * Side, 0, Side, Side), FrameColors[frame]);
        }
        return grid;
    }

    // A button of the cast at (100, 100) that owns its frame grid, telling _listener.
    CastMemberButton* NewButton()
    {
        auto* button = new CastMemberButton(_cast, ButtonId, 100, 100, 5, StateGrid());
        // The listener is a fixture member, so it is still there when a click arrives in any frame
        // the test runs.
        button->SetButtonListener(&_listener);
        return button;
    }

    // The state frame the screen shows at the button's centre, or -1 for none of them.
    int FrameOnScreen(CastMemberButton* button)
    {
        Color c = PixelAt(_screen, button->GetX() + Side / 2, button->GetY() + Side / 2);
        for (int frame = 0; frame < 4; ++frame) {
            const Color& f = FrameColors[frame];
            if (c.r == f.r && c.g == f.g && c.b == f.b) {
                return frame;
            }
        }
        return -1;
    }

    // One queued mouse event, replayed by the next frame, and what the button shows after it.
    struct MouseStep {
        const char* what;
        std::function<void(AnimationManager&)> queue;
        int frame;
        // The running total since the test began, not the clicks of this step alone.
        size_t clicks;
    };

    // Plays the steps in order on one button. State carries over from step to step, so moving or
    // removing a row changes what the later rows must expect.
    void RunSteps(CastMemberButton* button, const std::vector<MouseStep>& steps)
    {
        for (const MouseStep& step : steps) {
            SCOPED_TRACE(step.what);
            step.queue(*_stage);
            Frame(10);
            EXPECT_EQ(button->GetFrame(), step.frame);
            // Compared as well as GetFrame, so a state change that is not repainted fails too.
            EXPECT_EQ(FrameOnScreen(button), step.frame);
            EXPECT_EQ(_listener.clicks.size(), step.clicks);
        }
    }

    RecordingListener _listener;
};

using Clicks = std::vector<std::pair<int, int>>;

// These helpers capture the coordinates by value, since the returned callable runs in RunSteps
// long after the helper has returned.
auto Move(int x, int y)
{
    return [=](AnimationManager& s) { s.MouseMove(x, y); };
}
auto Down(int x, int y)
{
    return [=](AnimationManager& s) { s.MouseDown(x, y, 1); };
}
auto Up(int x, int y)
{
    return [=](AnimationManager& s) { s.MouseUp(x, y, 1); };
}
// A drag is a separate event from a move: with the button held, a drag off it shows the normal
// frame, while a plain move off leaves the pressed frame.
auto Drag(int x, int y)
{
    return [=](AnimationManager& s) { s.MouseDrag(x, y); };
}

TEST_F(CastMemberButtonTest, StateFramesFollowTheMouseAndAReleaseOverItClicks)
{
    CastMemberButton* button = NewButton();
    EXPECT_EQ(button->GetClassMemberType(), MemberTypeButton);
    EXPECT_EQ(button->GetName(), "CastMemberButton");
    EXPECT_EQ(button->GetID(), ButtonId);
    Frame(10);
    EXPECT_EQ(FrameOnScreen(button), ButtonFrameNormal);

    // A release over the button leaves it on the normal frame even though the pointer is still
    // there. The second press therefore starts from normal, and its release at (300, 300) leaves
    // the click total at 1.
    RunSteps(button,
             {
                 {"hover", Move(110, 110), ButtonFrameHover, 0},
                 {"pointer gone", Move(300, 300), ButtonFrameNormal, 0},
                 {"hover again", Move(105, 112), ButtonFrameHover, 0},
                 {"press", Down(105, 112), ButtonFramePressed, 0},
                 {"dragged off", Drag(300, 300), ButtonFrameNormal, 0},
                 {"dragged back", Drag(110, 110), ButtonFramePressed, 0},
                 {"a plain move off while held is no hover", Move(300, 300), ButtonFramePressed, 0},
                 {"and back", Move(110, 110), ButtonFramePressed, 0},
                 {"release over it", Up(110, 110), ButtonFrameNormal, 1},
                 {"pointer gone after the click", Move(300, 300), ButtonFrameNormal, 1},
                 {"press again", Down(110, 110), ButtonFramePressed, 1},
                 {"dragged off", Drag(300, 300), ButtonFrameNormal, 1},
                 {"released off it: no click", Up(300, 300), ButtonFrameNormal, 1},
             });
    // Two presses give one entry, with the button's id and mouse button 1 from the Up event.
    EXPECT_EQ(_listener.clicks, (Clicks{{ButtonId, 1}}));
}

TEST_F(CastMemberButtonTest, ADisabledButtonShowsItsFrameAndIgnoresTheMouse)
{
    CastMemberButton* button = NewButton();
    button->SetEnabled(false);
    EXPECT_FALSE(button->GetEnabled());
    Frame(10);
    EXPECT_EQ(FrameOnScreen(button), ButtonFrameDisabled);

    RunSteps(button,
             {
                 {"hover", Move(110, 110), ButtonFrameDisabled, 0},
                 {"press", Down(110, 110), ButtonFrameDisabled, 0},
                 {"dragged off", Drag(300, 300), ButtonFrameDisabled, 0},
                 {"dragged back", Drag(110, 110), ButtonFrameDisabled, 0},
                 {"release over it", Up(110, 110), ButtonFrameDisabled, 0},
                 {"pointer gone", Move(300, 300), ButtonFrameDisabled, 0},
             });
    // Calls Clicked directly, past the stage's mouse handling, to show that the button itself also
    // holds back the report while disabled.
    EXPECT_FALSE(button->Clicked(nullptr, 1));
    EXPECT_TRUE(_listener.clicks.empty());

    button->SetEnabled(true);
    Frame(10);
    EXPECT_EQ(FrameOnScreen(button), ButtonFrameNormal);
    // Press and release are queued together and replayed by one frame. Mouse button 3 must reach
    // the listener unchanged.
    _stage->MouseDown(110, 110, 3);
    _stage->MouseUp(110, 110, 3);
    Frame(10);
    EXPECT_EQ(_listener.clicks, (Clicks{{ButtonId, 3}}));
}

TEST_F(CastMemberButtonTest, ClickedAnswersFalseAndReportsOnlyToAListenerWhileEnabled)
{
    struct Case {
        const char* name;
        bool enabled;
        bool listener;
        size_t reported;
    };
    for (const Case& c : {Case{"enabled", true, true, 1}, Case{"disabled", false, true, 0},
                          Case{"no listener", true, false, 0}}) {
        SCOPED_TRACE(c.name);
        // Declared before the button, so it is destroyed after the button that points to it.
        RecordingListener listener;
        // Built on the stack with a null cast: Clicked has to work without a stage.
        CastMemberButton button(nullptr, 9, 0, 0, 5, StateGrid());
        button.SetEnabled(c.enabled);
        button.SetButtonListener(c.listener ? &listener : nullptr);
        EXPECT_FALSE(button.Clicked(nullptr, 1));
        EXPECT_EQ(listener.clicks.size(), c.reported);
    }
}

// A menu button typically closes its screen: the click handler disables or deletes it.
TEST_F(CastMemberButtonTest, AClickHandlerMayDisableOrDeleteTheButton)
{
    CastMemberButton* button = NewButton();
    _listener.react = [&] { button->SetEnabled(false); };
    // The reaction runs while the frame replays the release, so the rest of the release handling
    // follows after the button has been disabled.
    _stage->MouseDown(110, 110, 1);
    _stage->MouseUp(110, 110, 1);
    Frame(10);
    EXPECT_EQ(_listener.clicks.size(), 1u);
    EXPECT_EQ(button->GetFrame(), ButtonFrameDisabled) << "the release must not undo the disabled frame";
    EXPECT_EQ(FrameOnScreen(button), ButtonFrameDisabled);

    button->SetEnabled(true);
    // From here the button is gone once the click is delivered, so the test must neither use nor
    // delete it again.
    _listener.react = [&] { delete button; };
    _stage->MouseDown(110, 110, 1);
    _stage->MouseUp(110, 110, 1);
    Frame(10);
    // A second frame runs over the cast after the deletion, to catch a leftover reference to the
    // button.
    Frame(10);
    EXPECT_EQ(_listener.clicks.size(), 2u);
    // The deleted button has also left the cast.
    EXPECT_EQ(_cast->Size(), 0);
}

// The times (game clock, relative to the Blink call) at which the shown frame changed, with
// the frame shown from then on, over frames of 10 ms.
std::vector<std::pair<unsigned int, int>> FrameChanges(CastMemberButton* button, unsigned int start,
                                                       unsigned int ms, const std::function<void()>& frame,
                                                       const std::function<unsigned int()>& now)
{
    std::vector<std::pair<unsigned int, int>> changes;
    int shown = button->GetFrame();
    for (unsigned int t = 0; t < ms; t += 10) {
        frame();
        if (button->GetFrame() != shown) {
            shown = button->GetFrame();
            changes.emplace_back(now() - start, shown);
        }
    }
    return changes;
}

using Changes = std::vector<std::pair<unsigned int, int>>;

TEST_F(CastMemberButtonTest, BlinkLightsThePressedFrameForTheIntervalThenRestsOnTheNormalFrame)
{
    CastMemberButton* button = NewButton();
    auto frame = [this] { Frame(10); };
    auto now = [this] { return GameNow(); };

    // Read before Blink, so the first entry includes the 20 ms that pass before the first lit
    // phase.
    unsigned int start = GameNow();
    // Three lit phases of 200 ms with dark gaps of the same length: lit at 20, 420 and 820, dark
    // at 220, 620 and 1020. The window runs on to 2000 ms to show that no fourth phase follows.
    button->Blink(3, 200);
    EXPECT_EQ(FrameChanges(button, start, 2000, frame, now),
              (Changes{{20, 1}, {220, 0}, {420, 1}, {620, 0}, {820, 1}, {1020, 0}}));

    start = GameNow();
    button->Blink();
    EXPECT_EQ(FrameChanges(button, start, 1000, frame, now), (Changes{{20, 1}, {220, 0}}))
        << "a later blink keeps the last interval";

    // For ever at the default interval: still blinking 100 ms on, 100 ms off after 3 s.
    CastMemberButton* other = new CastMemberButton(_cast, 8, 200, 100, 5, StateGrid());
    // A new button is used because the first one keeps its 200 ms interval.
    start = GameNow();
    other->Blink(-1);
    Changes changes = FrameChanges(other, start, 3000, frame, now);
    // Changes at 20, 120 and so on up to 2920 would make 30 in 3000 ms, so 28 leaves room for two
    // fewer. It is an assertion because the loop below would prove nothing on an empty list.
    ASSERT_GE(changes.size(), 28u);
    for (size_t i = 0; i < changes.size(); ++i) {
        // Even entries light the button and odd ones darken it: entry 0 is (20, 1) and entry 1 is
        // (120, 0).
        EXPECT_EQ(changes[i], std::make_pair(20u + 100u * static_cast<unsigned int>(i), i % 2 == 0 ? 1 : 0));
    }
}

// Blinking for ever, or for a count the count of phases never meets, still ends: StopBlinking
// ends it at once on the normal frame, whichever phase it is in.
TEST_F(CastMemberButtonTest, StopBlinkingEndsAnEndlessBlinkOnTheNormalFrame)
{
    struct Case {
        const char* name;
        unsigned int stopAfter; // ms after the Blink call
        int shownAtStop;
    };
    // At the default interval the button is lit from 20 to 120 ms, so 50 falls inside the lit
    // phase and 150 in the gap after it. With 0 no frame runs between Blink and the stop.
    for (const Case& c : {Case{"stopped while lit", 50, ButtonFramePressed},
                          Case{"stopped between lit phases", 150, ButtonFrameNormal},
                          Case{"stopped before the first phase", 0, ButtonFrameNormal}}) {
        SCOPED_TRACE(c.name);
        CastMemberButton* button = NewButton();
        button->Blink(-1);
        for (unsigned int t = 0; t < c.stopAfter; t += 10) {
            Frame(10);
        }
        // Confirms that the stop really comes in the phase the case is named after.
        EXPECT_EQ(button->GetFrame(), c.shownAtStop);
        button->StopBlinking();
        // Checked before another frame runs: the stop itself sets the normal frame.
        EXPECT_EQ(button->GetFrame(), ButtonFrameNormal);
        Frame(10);
        EXPECT_EQ(FrameOnScreen(button), ButtonFrameNormal);
        int litFrames = 0;
        // 100 frames of 10 ms make one second, room for several lit phases if the blink were still
        // running.
        for (int f = 0; f < 100; ++f) {
            Frame(10);
            litFrames += button->GetFrame() != ButtonFrameNormal ? 1 : 0;
        }
        EXPECT_EQ(litFrames, 0) << "frames of the second after the stop that were not the normal frame";
        delete button;
        Frame(10);
    }
}

// StopBlinking resets the frame only for a running blink. Otherwise it would wipe out the disabled
// frame or the hover frame, both of which are checked here.
TEST_F(CastMemberButtonTest, StopBlinkingLeavesAButtonThatIsNotBlinkingAlone)
{
    CastMemberButton* button = NewButton();
    button->SetEnabled(false);
    button->StopBlinking();
    EXPECT_EQ(button->GetFrame(), ButtonFrameDisabled);
    button->SetEnabled(true);
    _stage->MouseMove(110, 110);
    Frame(10);
    button->StopBlinking();
    Frame(10);
    EXPECT_EQ(button->GetFrame(), ButtonFrameHover);
}

// Counts the phases never meet exactly (0 and other negatives than -1) end after one blink.
TEST_F(CastMemberButtonTest, ABlinkCountOutOfReachStillEnds)
{
    for (int count : {0, -5}) {
        SCOPED_TRACE(count);
        CastMemberButton* button = NewButton();
        unsigned int start = GameNow();
        button->Blink(count);
        // One lit phase of the default 100 ms, from 20 to 120. The rest of the 1500 ms shows that
        // the blink does not start again.
        EXPECT_EQ(FrameChanges(button, start, 1500, [this] { Frame(10); }, [this] { return GameNow(); }),
                  (Changes{{20, 1}, {120, 0}}));
        delete button;
        Frame(10);
    }
}

// The grid given to the button goes with it, also after its image was replaced (the sanitizer
// build reports a grid left behind).
TEST_F(CastMemberButtonTest, TheButtonDeletesTheFrameGridItWasGiven)
{
    // Deleted before any frame has run, so the grid must be released without the button ever being
    // painted.
    delete NewButton();

    CastMemberButton* replaced = NewButton();
    ImageResource* otherGrid = StateGrid();
    {
        Image other(otherGrid, 2, 0);
        // The Image is gone at the end of this block while the button still reports its frame, so
        // the button must not depend on the caller's object.
        replaced->SetImage(&other);
    }
    EXPECT_EQ(replaced->GetFrame(), ButtonFrameHover);
    delete replaced;
    // The replacement grid stays the caller's. It is deleted after the button, whose image still
    // reads from it.
    delete otherGrid;

    // An image of the caller's lends its frames only.
    ImageResource* callersGrid = StateGrid();
    {
        Image callers(callersGrid, 1, 0);
        CastMemberButton* borrowing = new CastMemberButton(_cast, &callers, 4, 100, 100, 5);
        EXPECT_EQ(borrowing->GetFrame(), ButtonFramePressed);
        delete borrowing;
        // The caller's image can still change frames after the button is deleted, so neither it
        // nor its grid went with the button.
        EXPECT_TRUE(callers.SetFrame(3, 0));
    }
    delete callersGrid;
    Frame(10);
}

TEST_F(CastMemberButtonTest, AnImageWithoutFourStateFramesIsReported)
{
    ImageResource* strip = new ImageResource(Side, Side, 2, 1);
    CastMemberButton* button = new CastMemberButton(_cast, 3, 100, 100, 5, strip);
    EXPECT_TRUE(testing_support::DebugLogContains("has 2 of its 4 state frames"));
    // Asks for the disabled frame, index 3, which a strip of two frames does not have. The button
    // must get through this and a painted frame.
    button->SetEnabled(false);
    Frame(10);
    delete button;
}

} // namespace
