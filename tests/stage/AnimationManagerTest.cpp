/*
 * Runs a stage frame by frame under a hand-driven clock and checks what each frame paints, sends
 * to the screen and ticks. Most checks follow one path: dirty rectangles are queued, merged,
 * possibly widened to the whole screen, then painted and recorded in the stage's sent list.
 * Requests such as a cast switch or a new screen mode are made between frames and show their
 * result after the next DoIt. The fixture's Stage() must run before a test uses the stage, and
 * sent has to be cleared wherever a test wants one frame's output alone.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "framework/runtime/GameTime.h"
#include "framework/runtime/Timer.h"
#include "framework/runtime/TimerListener.h"
#include "framework/stage/Cast.h"
#include "framework/stage/StageScript.h"
#include "tests/support/StageTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace stage_support;

namespace {

// Copies the rectangles out by value, so the result stays usable after the stage clears its list
// of pointers.
std::vector<Rectangle> Values(const std::vector<Rectangle*>& list)
{
    std::vector<Rectangle> out;
    for (Rectangle* r : list) {
        out.push_back(Rectangle(r->x, r->y, r->w, r->h));
    }
    return out;
}

// Turns a list into text so that a failed comparison prints the coordinates. Order counts: the
// same rectangles in another order give a different text.
std::string Describe(const std::vector<Rectangle>& list)
{
    std::string text;
    for (const Rectangle& r : list) {
        text += "(" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
                std::to_string(r.h) + ") ";
    }
    return text;
}

// The merge as first described: find the first overlapping pair in scan order, join it and scan
// again from the start, until a whole scan finds none.
std::vector<Rectangle> LiteralMerge(std::vector<Rectangle> list)
{
    // Each join removes one entry, so the loop ends after at most size - 1 joins. With fewer than
    // two rectangles there is no pair to test and the list comes back as it was.
    bool merged = true;
    while (merged && list.size() >= 2) {
        merged = false;
        for (size_t i = 0; i < list.size() && !merged; ++i) {
            for (size_t j = i + 1; j < list.size(); ++j) {
                if (Rectangle::Intersects(list[i], list[j])) {
                    list[i].Union(list[j]);
                    // j is greater than i, so erasing it leaves the grown rectangle at its own
                    // place; the others keep their order, which the comparison with the stage's
                    // list relies on.
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
        }
    }
    return list;
}

class AnimationManagerTest : public StageTest {
protected:
    // The stage owns the screen surface, which must go before the video subsystem does.
    void TearDown() override
    {
        _stage.reset();
        StageTest::TearDown();
    }

    // A stage whose first whole-screen repaint is done.
    RecordingManager& Stage(bool fullScreen = false)
    {
        _stage = std::make_unique<RecordingManager>(&_host, OpenScreen(fullScreen), fullScreen);
        // The first frame uses up the initial whole-screen repaint, and clearing sent keeps it out
        // of the test's counts. In full screen the repaint lasts more frames, so such a test must
        // run those off itself.
        _stage->DoIt();
        _stage->sent.clear();
        return *_stage;
    }

    // The paint list after the frame's merge; share: the whole-screen share, none by default.
    std::vector<Rectangle> MergedList(const std::vector<Rectangle>& input, double share = 2.0)
    {
        RecordingManager& stage = *_stage;
        stage.SetWholeScreenShare(share);
        for (const Rectangle& r : input) {
            Rectangle* copy = new Rectangle(r.x, r.y, r.w, r.h);
            // An accepted rectangle is left to the stage. A refused one would still belong to the
            // caller, which is why acceptance is checked here.
            EXPECT_TRUE(stage.AddDirtyRect(copy));
        }
        stage.ProcessDirtyRects(false);
        std::vector<Rectangle> out = Values(stage.GetDirtyRects());
        // The stage is used again for the next case, so nothing of this list may stay queued.
        stage.ClearDirtyRects();
        return out;
    }

    testing_support::FakeTicks _ticks{1000};
    // Declared before _stage because the stage is given its address: members are destroyed in
    // reverse order, so the host outlives the stage.
    TestHost _host;
    std::unique_ptr<RecordingManager> _stage;
};

TEST_F(AnimationManagerTest, OverlappingDirtyRectanglesMergeUntilNoneOverlap)
{
    Stage();
    struct Case {
        std::vector<Rectangle> input;
        std::vector<Rectangle> merged;
    };
    // Rectangles that only touch stay apart: the first of the second case ends at x = 10, where
    // the other begins. In the last case the first rectangle grows to x = 45 by joining the fifth,
    // to 50 with the third and to 105 with the fourth. Only then does it reach the second, which
    // starts at 100, and ends at 110.
    const Case cases[] = {
        {{Rectangle(0, 0, 10, 10), Rectangle(5, 5, 10, 10)}, {Rectangle(0, 0, 15, 15)}},
        {{Rectangle(0, 0, 10, 10), Rectangle(10, 0, 5, 5)}, {Rectangle(0, 0, 10, 10), Rectangle(10, 0, 5, 5)}},
        // The first merge joins the first and the third; the grown one then takes the second.
        {{Rectangle(0, 0, 10, 10), Rectangle(20, 0, 10, 10), Rectangle(5, 0, 20, 5)}, {Rectangle(0, 0, 30, 10)}},
        // A later merge grows a rectangle over an earlier one that it did not meet before.
        {{Rectangle(0, 0, 10, 10), Rectangle(100, 0, 10, 10), Rectangle(40, 0, 10, 10), Rectangle(45, 0, 60, 5),
          Rectangle(5, 0, 40, 2)},
         {Rectangle(0, 0, 110, 10)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(MergedList(c.input)), Describe(c.merged)) << Describe(c.input);
    }
}

TEST_F(AnimationManagerTest, MergeGivesTheSameListAsTheLiteralRescan)
{
    Stage();
    // The fixed seed makes a failing round come back on the next run of the same build.
    std::mt19937 rng(7);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 300; ++round) {
        std::vector<Rectangle> input;
        int count = pick(2, 60);
        // The spread sets the density: 60 rectangles within 50 pixels nearly all join, while over
        // 800 many stay apart. Some reach past the 800 by 600 screen, and the merge must return
        // those unclipped.
        int spread = pick(50, 800);
        for (int i = 0; i < count; ++i) {
            input.push_back(Rectangle(pick(0, spread), pick(0, spread * 3 / 4), pick(1, 60), pick(1, 60)));
        }
        ASSERT_EQ(Describe(MergedList(input)), Describe(LiteralMerge(input))) << "round " << round;
    }
}

// Merged rectangles that cover the share of the screen become one whole-screen rectangle;
// what counts is their area on the screen after the merge, and a single rectangle stays.
TEST_F(AnimationManagerTest, DirtyAreaPastTheShareRepaintsTheWholeScreen)
{
    Stage();
    const std::vector<Rectangle> whole{Rectangle(0, 0, 800, 600)};
    struct Case {
        const char* name;
        std::vector<Rectangle> input;
        bool wholeScreen;
    };
    // A quarter of the screen: 120000 pixels.
    const Case cases[] = {
        {"exactly the share", {Rectangle(0, 0, 300, 200), Rectangle(400, 0, 300, 200)}, true},
        {"one row short", {Rectangle(0, 0, 300, 200), Rectangle(400, 0, 300, 199)}, false},
        {"a single rectangle stays", {Rectangle(0, 0, 800, 599)}, false},
        {"the share on the screen", {Rectangle(600, 0, 400, 300), Rectangle(0, 300, 200, 300)}, true},
        {"only the part on the screen counts", {Rectangle(600, 0, 400, 300), Rectangle(0, 300, 100, 100)}, false},
        {"overlaps count once",
         {Rectangle(0, 0, 200, 300), Rectangle(100, 0, 200, 300), Rectangle(500, 0, 100, 100)},
         false},
    };
    for (const Case& c : cases) {
        std::vector<Rectangle> merged = MergedList(c.input, 0.25);
        if (c.wholeScreen) {
            EXPECT_EQ(Describe(merged), Describe(whole)) << c.name;
        } else {
            // Below the share the result must equal the plain merge of the same input, parts
            // beyond the screen edge included.
            EXPECT_EQ(Describe(merged), Describe(MergedList(c.input))) << c.name;
        }
    }
}

TEST_F(AnimationManagerTest, WholeScreenRepaintLastsOneFrameInAWindowAndThreeInFullScreen)
{
    for (bool fullScreen : {false, true}) {
        RecordingManager& stage = Stage(fullScreen);
        // Asking twice must still queue one rectangle, not two.
        stage.RepaintAll(false);
        stage.RepaintAll(false);
        ASSERT_EQ(stage.GetPaintCanvas()->GetDirtyRects().size(), 1u);
        EXPECT_EQ(Values(stage.GetPaintCanvas()->GetDirtyRects())[0], Rectangle(0, 0, 800, 600));
        Rectangle* refused = new Rectangle(10, 10, 5, 5);
        // While the whole screen is queued a smaller rectangle adds nothing and is refused; it
        // then remains the caller's to delete.
        EXPECT_FALSE(stage.AddDirtyRect(refused));
        delete refused;

        std::vector<bool> queuedAfterFrame;
        for (int frame = 0; frame < 4; ++frame) {
            stage.DoIt();
            queuedAfterFrame.push_back(stage.RepaintAllQueued());
        }
        // The flag is read after each frame, so three full-screen repaints show as true, true,
        // false: two remain after the first, one after the second, none after the third.
        std::vector<bool> expected = fullScreen ? std::vector<bool>{true, true, false, false}
                                                : std::vector<bool>{false, false, false, false};
        EXPECT_EQ(queuedAfterFrame, expected) << (fullScreen ? "full screen" : "window");
        // Each mode starts from a fresh fixture. The closing SetUp is matched by the TearDown the
        // test framework runs after the body.
        TearDown();
        SetUp();
    }
}

TEST_F(AnimationManagerTest, AnIdleFrameRepaintsAndSendsNothing)
{
    RecordingManager& stage = Stage();
    BoxMember* box = new BoxMember(stage.GetCast(), 100, 100, 40, 40, 3, Color(200, 0, 0));
    // Two frames let the new box be painted and settle, so that the count taken below is a resting
    // value.
    stage.DoIt();
    stage.DoIt();
    int paints = box->paints;
    stage.sent.clear();
    for (int frame = 0; frame < 5; ++frame) {
        stage.DoIt();
    }
    EXPECT_TRUE(stage.sent.empty()) << Describe(stage.sent);
    EXPECT_EQ(box->paints, paints);
    // Two settling frames and five idle ones make 7: members are ticked in every frame, even when
    // nothing is painted.
    EXPECT_EQ(box->ticks, 7);
}

TEST_F(AnimationManagerTest, AMemberDirtyInTwoFramesIsSentInBoth)
{
    RecordingManager& stage = Stage();
    BoxMember* box = new BoxMember(stage.GetCast(), 100, 100, 40, 40, 3, Color(200, 0, 0));
    // Asking for a repaint from within the frame's own tick must neither be lost nor be dropped as
    // a repeat of the frame before; exactly one rectangle of the box's size is expected each time.
    box->onAnimate = [](BoxMember* self) { self->Repaint(); };
    for (int frame = 0; frame < 2; ++frame) {
        stage.sent.clear();
        stage.DoIt();
        EXPECT_EQ(Describe(stage.sent), Describe({Rectangle(100, 100, 40, 40)})) << "frame " << frame;
    }
}

TEST_F(AnimationManagerTest, WithTheBackBufferAnAreaIsRepaintedInTwoFramesThenForgotten)
{
    RecordingManager& stage = Stage(true);
    // Runs off the rest of the full-screen repaint, which would otherwise paint the box whatever
    // the cast's own list holds.
    for (int frame = 0; frame < 3; ++frame) {
        stage.DoIt();
    }
    ASSERT_FALSE(stage.RepaintAllQueued());
    Cast* cast = stage.GetCast();
    BoxMember* box = new BoxMember(cast, 20, 20, 10, 10, 2, Color(0, 200, 0));
    for (int frame = 0; frame < 3; ++frame) {
        stage.DoIt();
    }
    ASSERT_TRUE(cast->GetDirtyRects().empty());
    // The area spans 10 to 40 both ways and so contains the box at 20 to 30. The list was empty
    // before, so the sizes recorded below count this rectangle alone.
    ASSERT_TRUE(cast->AddDirtyRect(new Rectangle(10, 10, 30, 30)));
    std::vector<size_t> castRects;
    std::vector<int> paints;
    for (int frame = 0; frame < 3; ++frame) {
        int before = box->paints;
        stage.DoIt();
        castRects.push_back(cast->GetDirtyRects().size());
        paints.push_back(box->paints - before);
    }
    // The member under the area is repainted in two frames, both pages of the screen.
    EXPECT_EQ(paints, (std::vector<int>{1, 1, 0}));
    // The sizes are read after the frame: the area is kept once for the second page, and is gone
    // by the end of the second frame although that frame still paints it.
    EXPECT_EQ(castRects, (std::vector<size_t>{1, 0, 0}));
}

TEST_F(AnimationManagerTest, ACastSwitchTakesEffectAtTheNextFrameAndRepaintsEverything)
{
    RecordingManager& stage = Stage();
    Cast* first = stage.GetCast();
    // The last request before a frame wins. Here that is the cast already shown, so the frame has
    // nothing to switch or send.
    stage.SetCast(nullptr);
    stage.SetCast(first);
    stage.DoIt();
    EXPECT_TRUE(stage.sent.empty());

    Cast* second = new Cast(&stage);
    stage.SetCast(second);
    EXPECT_EQ(stage.GetCast(), first);
    stage.DoIt();
    EXPECT_EQ(stage.GetCast(), second);
    EXPECT_EQ(Describe(stage.sent), Describe({Rectangle(0, 0, 800, 600)}));
    // The switch back needs a frame to take effect; until then the stage still uses the second
    // cast, which must not be deleted yet.
    stage.SetCast(first);
    stage.DoIt();
    delete second;
}

TEST_F(AnimationManagerTest, TimersThatCanLeaveDoSoOnePerFrameInListOrder)
{
    RecordingManager& stage = Stage();
    Timer a(stage.GetGameTime(), 1, &stage, nullptr);
    Timer b(stage.GetGameTime(), 2, &stage, nullptr);
    a.Start(5000, 1000);
    b.Start(5000, 1000);
    stage.DoIt();
    ASSERT_EQ(stage.GetTimers().size(), 2u);
    // Stopped in the opposite order to their starts, so that b being left after one frame shows
    // the list order deciding, not the order of the stops.
    b.Stop(false);
    a.Stop(false);
    stage.DoIt();
    ASSERT_EQ(stage.GetTimers().size(), 1u);
    EXPECT_EQ(stage.GetTimers()[0], &b);
    stage.DoIt();
    EXPECT_TRUE(stage.GetTimers().empty());
}

TEST_F(AnimationManagerTest, EachFrameTicksTheTimersThenTheScriptThenTheMembers)
{
    RecordingManager& stage = Stage();
    std::vector<std::string> order;
    struct OrderScript : StageScript {
        std::vector<std::string>* order;
        void DoScript() override { order->push_back("script"); }
    } script;
    script.order = &order;
    stage.SetScript(&script);
    struct OrderListener : TimerListener {
        std::vector<std::string>* order;
        void TimerTicked(int, unsigned int, int) override { order->push_back("timer"); }
    } listener;
    listener.order = &order;
    Timer timer(stage.GetGameTime(), 1, &stage, &listener);
    timer.Start(60000, 1);
    BoxMember* box = new BoxMember(stage.GetCast(), 0, 0, 10, 10, 1, Color(1, 2, 3));
    box->onAnimate = [&order](BoxMember*) { order.push_back("member"); };
    stage.DoIt();
    // Five milliseconds pass with an interval of 1, yet one "timer" entry is expected below: a
    // late timer ticks once in the frame and does not catch up.
    _ticks.Advance(5);
    order.clear();
    stage.DoIt();
    EXPECT_EQ(order, (std::vector<std::string>{"timer", "script", "member"}));
    EXPECT_EQ(box->lastTime, static_cast<unsigned int>(stage.GetGameTime()->Time()));
    // The script is a local and the stage lives on until TearDown, so the pointer must be
    // withdrawn first.
    stage.SetScript(nullptr);
}

} // namespace

// PlanFrameWait works from its three arguments alone, so no stage or screen is set up. A nextDue
// of -1 stands for nothing due.
TEST(AnimationManagerPacing, AQuietFrameWaitsForInputUntilTheNextDueAndAPaintingFrameSleepsOutItsRefresh)
{
    using Wait = AnimationManager::FrameWait;
    const unsigned int cap = AnimationManager::IdleWaitCapMs;
    const unsigned int refresh = AnimationManager::DisplayRefreshMs;
    struct Case {
        bool quiet;
        int nextDue;
        unsigned int frameMs;
        Wait wait;
    } cases[] = {
        // Painting: the rest of the refresh, whatever is due; nothing once the frame has used it up.
        {false, -1, 0, {refresh, false}},
        {false, 500, 5, {refresh - 5, false}},
        {false, 2, refresh, {0, false}},
        {false, -1, refresh + 40, {0, false}},
        // Quiet: input or the next due, never past the cap, never a wait of nothing.
        {true, -1, 0, {cap, true}},
        {true, 0, 0, {1, true}},
        {true, 3, 9, {3, true}},
        {true, 5000, 0, {cap, true}},
    };
    for (const Case& c : cases) {
        const Wait wait = AnimationManager::PlanFrameWait(c.quiet, c.nextDue, c.frameMs);
        EXPECT_EQ(wait, c.wait) << c.quiet << " " << c.nextDue << " " << c.frameMs << ": " << wait.ms << " "
                                << wait.untilInput;
    }
}

TEST_F(AnimationManagerTest, AFrameIsQuietOnlyWhenItPaintsNothingTakesNoInputAndRunsNoFade)
{
    RecordingManager& stage = Stage();
    BoxMember* box = new BoxMember(stage.GetCast(), 100, 100, 40, 40, 3, Color(200, 0, 0));
    stage.DoIt();
    stage.DoIt();
    EXPECT_TRUE(stage.LastFrameQuiet());

    box->Repaint();
    stage.DoIt();
    EXPECT_FALSE(stage.LastFrameQuiet()) << "a member painted";
    stage.DoIt();
    EXPECT_TRUE(stage.LastFrameQuiet());

    // The point lies outside the box, which begins at 100, 100.
    stage.MouseMove(5, 5);
    stage.DoIt();
    EXPECT_FALSE(stage.LastFrameQuiet()) << "input was taken";
    // This frame lets the input pass, so that the next check rests on the fade and not on the
    // mouse move.
    stage.DoIt();

    stage.FadeOut(100, nullptr);
    stage.DoIt();
    EXPECT_FALSE(stage.LastFrameQuiet()) << "a fade runs";
}

TEST_F(AnimationManagerTest, TheNextDueIsTheNearestRunningTimer)
{
    RecordingManager& stage = Stage();
    Timer soon(stage.GetGameTime(), 1, &stage, nullptr);
    Timer later(stage.GetGameTime(), 2, &stage, nullptr);
    soon.Start(60000, 40);
    later.Start(60000, 500);
    stage.DoIt();
    _ticks.Advance(10);
    // The pointer's hover, 1 s after the last input, is due later than both.
    EXPECT_EQ(stage.NextDueMs(), 31);
    soon.Pause();
    EXPECT_EQ(stage.NextDueMs(), 491);
}

// The full screen is painted through the back buffer only when SDL gave hardware pages to flip;
// a software screen is painted directly and sent rectangle by rectangle, whatever the settings
// asked for.
TEST_F(AnimationManagerTest, AFullScreenWithoutHardwarePagesIsPaintedDirectly)
{
    for (bool granted : {false, true}) {
        SCOPED_TRACE(granted ? "hardware pages" : "a software screen");
        // Begins in a window, so the change to full screen goes through SetScreenMode and is
        // carried out by the next DoIt.
        RecordingManager& stage = Stage();
        stage.grantDoubleBuffer = granted;
        stage.SetVideoMemThreshold(0);
        BoxMember* box = new BoxMember(stage.GetCast(), 100, 100, 40, 40, 3, Color(200, 0, 0));
        stage.SetScreenMode(true);
        stage.DoIt();
        ASSERT_TRUE(stage.IsFullScreen());
        // The new mode repaints the whole screen: on both pages of a flip, once on a single page.
        EXPECT_EQ(stage.GetRepaintCountdown(), granted ? 2 : 0);
        std::vector<size_t> sentPerFrame;
        // Four frames outlast the repaint that the new mode brings, so the move below is measured
        // on a screen at rest. On a software screen one rectangle goes out in the first of them
        // and none later.
        for (int frame = 0; frame < 4; ++frame) {
            stage.sent.clear();
            stage.DoIt();
            sentPerFrame.push_back(stage.sent.size());
        }
        if (!granted) {
            EXPECT_EQ(sentPerFrame, (std::vector<size_t>{1, 0, 0, 0}));
        }
        EXPECT_EQ(stage.IsDoubleBuffered(), granted);
        EXPECT_EQ(stage.GetPaintCanvas() == &stage, !granted);

        // The old place covers x 100 to 140 and the new one 104 to 144. They overlap, so they go
        // out as one rectangle 44 wide, which also wipes the strip the box left.
        box->Move(104, 100, false);
        // Earlier frames have flipped already, so only the difference counts.
        const int flips = stage.flips;
        stage.sent.clear();
        stage.DoIt();
        EXPECT_EQ(stage.flips - flips, granted ? 1 : 0);
        if (!granted) {
            EXPECT_EQ(Describe(stage.sent), Describe({Rectangle(100, 100, 44, 40)}));
        }
        TearDown();
        SetUp();
    }
}
