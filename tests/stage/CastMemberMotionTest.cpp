/*
 * Moves stage members with a clock that the tests step by hand and checks position, cues and
 * priority after each step. Three kinds of motion run through it: glides that take a given time,
 * glides that cover a given distance per frame, and velocities that earn steps from elapsed time.
 * Frame(ms) advances the game clock and lets the members act, so expected positions can be worked
 * out from the milliseconds passed. A glide that has reached its target still counts as moving
 * until the following tick, and that tick sends the move cue, so many checks need one frame more
 * than the journey itself.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "framework/stage/Cast.h"
#include "framework/stage/StageListeners.h"
#include "tests/stage/MemberTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace stage_support;

namespace {

// A member that reports its moves to a shared log and can refuse positions right of maxX.
class HookMember : public CastMember {
public:
    // Gives the member a size and shows it at once, so a test can start moving it straight after
    // construction.
    HookMember(Cast* cast, int x, int y, int priority = 5) : CastMember(cast, x, y, priority)
    {
        SetDimensions(20, 20);
        Show();
    }

    // Only x is tested and y is ignored. With maxX at INT_MAX no position is refused.
    bool CanMove(int x, int) override { return x <= maxX; }
    void OnMove(int x, int y, bool animated) override
    {
        // Entries read "105,40 animated" or plain "105,40". The last test of this fixture parses
        // them back with sscanf, so the numbers must stay first and comma separated.
        moves.push_back(std::to_string(x) + "," + std::to_string(y) + (animated ? " animated" : ""));
    }
    void StartMoving() override { ++starts; }
    void MoveEnded() override
    {
        // The entry is written before the base class runs, so whatever the base does to end the
        // move lands later in the log. The priority noted is the one in force on entry.
        if (log) {
            log->push_back("ended at priority " + std::to_string(GetPriority()));
        }
        CastMember::MoveEnded();
    }

    int maxX = INT_MAX;
    int starts = 0;
    std::vector<std::string> moves;
    // Borrowed from the test, which must keep the vector alive while the member can still end a
    // move. Null records nothing.
    std::vector<std::string>* log = nullptr;
};

class LogReceiver : public Receiver {
public:
    explicit LogReceiver(std::vector<std::string>* out) : log(out) {}
    void ReceiverMoveEnded(CastMember*) override { log->push_back("receiver told"); }
    // Not owned. Sharing one vector with the member and the cue hook is what makes the order of
    // their calls visible.
    std::vector<std::string>* log;
};

class CastMemberMotionTest : public MemberClockTest {
protected:
    // Frames every step ms until the member's move has finished; answers the frames taken.
    int FramesUntilStill(CastMember* m, unsigned int step, int limit = 2000)
    {
        int frames = 0;
        // The limit keeps a move that never ends from hanging the run; such a move answers limit.
        // A member already still answers 0 and no frame is run.
        while (m->IsMoving() && frames < limit) {
            Frame(step);
            ++frames;
        }
        return frames;
    }
};

TEST_F(CastMemberMotionTest, ATimedGlideFollowsTheClockAndFinishesOnTheTickAfterArriving)
{
    // Starting from a round 1000 makes later times easy to read: the glide below is due at 1200
    // and its end is told at 1216.
    Frame(1000);
    ASSERT_EQ(GameNow(), 1000u);
    std::vector<std::string> log;
    LogReceiver receiver(&log);
    HookMember* m = new HookMember(_cast, 100, 40, 5);
    m->log = &log;
    m->SetCueListener(&_cues);
    // The cue goes into the same log as the member's and the receiver's entries, so one comparison
    // at the end checks the order of all three.
    _cues.react = [&](CastMember*, int code) { log.push_back("cue " + std::to_string(code)); };
    m->SetMoveCue();
    m->SetReceiver(&receiver);

    // With bySpeed false the 200 ms decide the pace and the 10.0f has no effect on the result: 20
    // pixels in 200 ms is 5 pixels every 50 ms.
    m->MoveTo(120, 40, 200, false, 10.0f);
    EXPECT_EQ(m->starts, 1);
    EXPECT_TRUE(m->IsMoving());

    struct Tick {
        unsigned int step;
        int x;
        bool moving;
    };
    // At 1050 a quarter of the time is gone, so x is 100 + 20 * 50 / 200 = 105. At 1200 the target
    // is reached but the move still runs; the extra 16 ms tick ends it without changing x.
    const Tick ticks[] = {{50, 105, true}, {50, 110, true}, {50, 115, true}, {50, 120, true}, {16, 120, false}};
    for (const Tick& t : ticks) {
        Frame(t.step);
        EXPECT_EQ(m->GetX(), t.x) << "at " << GameNow();
        EXPECT_EQ(m->GetY(), 40) << "at " << GameNow();
        EXPECT_EQ(m->IsMoving(), t.moving) << "at " << GameNow();
        // 1216 is 1000 + 200 + 16, the time of the last tick. A cue heard before it would have
        // come on arrival or earlier.
        if (GameNow() < 1216) {
            EXPECT_TRUE(_cues.heard.empty()) << "at " << GameNow();
        }
    }
    ASSERT_EQ(_cues.heard.size(), 1u);
    EXPECT_EQ(_cues.heard[0].code, CueMoveEnded);
    EXPECT_EQ(_cues.heard[0].time, 1216u);
    // The priority is settled before the cue, and the receiver hears last.
    EXPECT_EQ(log, (std::vector<std::string>{"ended at priority 5", "cue 1", "receiver told"}));
    // Each tick's movement is reported as animated, the arrival with the place arrived at.
    EXPECT_EQ(m->moves, (std::vector<std::string>{"105,40 animated", "110,40 animated", "115,40 animated",
                                                  "120,40 animated"}));
    EXPECT_EQ(m->PredictNextLocation().x, 120);

    // The move cue was used up: the next move ends silently.
    m->MoveTo(100, 40, 0, false, 10.0f);
    FramesUntilStill(m, 16);
    EXPECT_EQ(_cues.heard.size(), 1u);
}

TEST_F(CastMemberMotionTest, ShortAndEmptyMovesArriveAndFinishOnTheNextTick)
{
    // dx and dy are offsets from the start at (100, 100). Either ms or speed sets the pace,
    // depending on bySpeed, and step is the length of every frame in the case.
    struct Case {
        const char* name;
        int dx, dy;
        unsigned int ms;
        bool bySpeed;
        float speed;
        unsigned int step;
        int arriveFrame; // the frame that puts the member on its target
    };
    // A glide with no distance still takes its full time: 100 ms in frames of 50 arrives on frame
    // 2. By speed, 50 pixels at 5 a frame need 10 frames, while (30, 40) is 50 pixels away and a
    // speed of 100 covers it in one without overshooting. A glide over no time arrives on its
    // first frame even when the clock stands still.
    const Case cases[] = {
        {"timed over no time, no time passing", 20, -10, 0, false, 10.0f, 0, 1},
        {"timed over 1 ms", 20, -10, 1, false, 10.0f, 16, 1},
        {"timed onto its own place", 0, 0, 100, false, 10.0f, 50, 2},
        {"by speed over no distance", 0, 0, 0, true, 5.0f, 16, 1},
        {"by speed 5 over 50 pixels", 50, 0, 0, true, 5.0f, 16, 10},
        {"by speed beyond the distance", 30, 40, 0, true, 100.0f, 16, 1},
        {"by speed 0 over no distance", 0, 0, 0, true, 0.0f, 16, 1},
    };
    Frame(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _cues.heard.clear();
        CastMember* m = Box(100, 100);
        m->SetCueListener(&_cues);
        m->SetMoveCue();
        m->MoveTo(100 + c.dx, 100 + c.dy, c.ms, c.bySpeed, c.speed);
        for (int frame = 1; frame <= c.arriveFrame; ++frame) {
            Frame(c.step);
            EXPECT_TRUE(m->IsMoving()) << "frame " << frame;
            EXPECT_TRUE(_cues.heard.empty()) << "frame " << frame;
            // A glide onto its own place is on target from the start, so the check for not having
            // arrived yet must leave it out.
            if (frame < c.arriveFrame && (c.dx != 0 || c.dy != 0)) {
                // Packs both coordinates into one number, so (120, 90) becomes 1200090 and the
                // check fails only if x and y both match the target. This works because y stays
                // far below 10000 here.
                EXPECT_NE(m->GetX() * 10000 + m->GetY(), (100 + c.dx) * 10000 + 100 + c.dy) << "frame " << frame;
            }
        }
        EXPECT_EQ(m->GetX(), 100 + c.dx);
        EXPECT_EQ(m->GetY(), 100 + c.dy);
        // One frame past the arrival ends the move and sends the cue; the position must not shift
        // while that happens.
        Frame(c.step);
        EXPECT_FALSE(m->IsMoving());
        EXPECT_EQ(_cues.Codes(), std::vector<int>{CueMoveEnded});
        EXPECT_EQ(m->GetX(), 100 + c.dx);
        EXPECT_EQ(m->GetY(), 100 + c.dy);
        delete m;
    }
}

TEST_F(CastMemberMotionTest, AGlideBySpeedCoversItsSpeedEachFrameAlongTheLine)
{
    Frame(1000);
    CastMember* m = Box(100, 200);
    m->MoveTo(150, 200, 0, true, 5.0f);
    for (int frame = 1; frame < 10; ++frame) {
        Frame(16);
        // Each 16 ms frame adds exactly 5 pixels, so nine frames reach 145 and leave 5 pixels for
        // the long frame below.
        EXPECT_EQ(m->GetX(), 100 + 5 * frame);
        EXPECT_EQ(m->GetY(), 200);
    }
    // By speed, not by time: a frame after a long pause covers no more.
    Frame(5000);
    // 145 + 5 = 150. Had the 5000 ms counted as many frames' worth, the glide would already be
    // over, yet it still needs one more frame to end.
    EXPECT_EQ(m->GetX(), 150);
    EXPECT_EQ(FramesUntilStill(m, 16), 1);
}

TEST_F(CastMemberMotionTest, AVelocityEarnsItsStepsFromElapsedTimeHoweverTheTicksFall)
{
    struct Case {
        const char* name;
        std::vector<unsigned int> ticks; // after the first tick, 100 ms in all
        double stepsPerSecond;
        int x;
    };
    // 100 ms at 100 steps a second earn 10 steps, and with the first tick's step that makes 11: 10
    // + 11 * 1.5 = 26.5, shown at 27. At 50 steps a second it is 5 + 1 steps: 10 + 6 * 1.5 = 19.
    const Case cases[] = {
        {"one tick", {100}, 100, 27},
        {"every 10 ms", std::vector<unsigned int>(10, 10), 100, 27},
        {"every 16 ms", {16, 16, 16, 16, 16, 16, 4}, 100, 27},
        {"every millisecond", std::vector<unsigned int>(100, 1), 100, 27},
        {"uneven", {33, 33, 34}, 100, 27},
        {"every 7 ms", {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 2}, 100, 27},
        {"50 steps a second", {16, 16, 16, 16, 16, 16, 4}, 50, 19},
    };
    Frame(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rate belongs to the cast, not to the member, so it is set for each case before the
        // velocity starts.
        _cast->SetTicksPerSecond(c.stepsPerSecond);
        HookMember* m = new HookMember(_cast, 10, 50);
        m->SetVelocity(1.5f, 0.0f);
        EXPECT_TRUE(m->IsMoving());
        EXPECT_TRUE(m->HasVelocity());
        EXPECT_EQ(m->starts, 1);
        Frame(16);
        // The first tick takes one step: 11.5, shown at 12.
        EXPECT_EQ(m->GetX(), 12);
        for (unsigned int t : c.ticks) {
            Frame(t);
        }
        EXPECT_EQ(m->GetX(), c.x);
        EXPECT_EQ(m->GetY(), 50);
        EXPECT_EQ(m->PredictNextLocation().x, c.x);
        EXPECT_TRUE(m->IsMoving());
        ASSERT_FALSE(m->moves.empty());
        EXPECT_EQ(m->moves.back(), std::to_string(c.x) + ",50 animated");
        // This move has no target and would run on, so the member is deleted while still moving.
        delete m;
    }
    // The last case left the cast at 50; this puts back the rate the other cases use.
    _cast->SetTicksPerSecond(100);
}

TEST_F(CastMemberMotionTest, AVelocityLeavingTheAllowedAreaEndsWithoutShowingTheLastStep)
{
    struct Case {
        const char* name;
        int x, y;
        float vx, vy;
        int lastX, lastY;
    };
    // Each start lies two steps from its limit. Going right, 4990 becomes 4995, then 5000, which
    // is allowed, and 5005 is not. Going up, -990 becomes -995, then -1000, and -1005 is refused.
    const Case cases[] = {
        {"right edge", 4990, 10, 5.0f, 0.0f, 5000, 10},
        {"top edge", 10, -990, 0.0f, -5.0f, 10, -1000},
    };
    Frame(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _cues.heard.clear();
        CastMember* m = Box(c.x, c.y);
        m->SetCueListener(&_cues);
        m->SetMoveCue();
        m->SetVelocity(c.vx, c.vy);
        Frame(10); // one step
        Frame(10); // onto the edge, which is still inside
        EXPECT_EQ(m->GetX(), c.lastX);
        EXPECT_EQ(m->GetY(), c.lastY);
        Frame(10); // over the edge: not shown, the move is done
        EXPECT_EQ(m->GetX(), c.lastX);
        EXPECT_EQ(m->GetY(), c.lastY);
        EXPECT_TRUE(m->IsMoving());
        EXPECT_TRUE(_cues.heard.empty());
        // As with a glide, the cue comes one tick after the move is done, so the frame that
        // crossed the edge leaves the member still moving.
        Frame(10);
        EXPECT_FALSE(m->IsMoving());
        EXPECT_EQ(_cues.Codes(), std::vector<int>{CueMoveEnded});
        delete m;
    }
}

TEST_F(CastMemberMotionTest, ARefusedVelocityStepIsSkippedAndTheMoveGoesOn)
{
    Frame(1000);
    HookMember* m = new HookMember(_cast, 10, 50);
    // Steps of 3 from 10 give 13, 16 and 19; the next would be 22, beyond 20. The remaining seven
    // frames are refused by CanMove, and unlike a step out of the allowed area that neither ends
    // the move nor reports a position.
    m->maxX = 20;
    m->SetVelocity(3.0f, 0.0f);
    for (int i = 0; i < 10; ++i) {
        Frame(10);
    }
    EXPECT_EQ(m->GetX(), 19);
    EXPECT_TRUE(m->IsMoving());
    EXPECT_EQ(m->moves, (std::vector<std::string>{"13,50 animated", "16,50 animated", "19,50 animated"}));
}

TEST_F(CastMemberMotionTest, VelocityComponentsSwitchARunningMoveAndAZeroVelocityEndsItAtOnce)
{
    Frame(1000);
    // Setting a component starts nothing.
    CastMember* idle = Box(10, 10);
    idle->SetVelX(2.0f);
    Frame(100);
    EXPECT_EQ(idle->GetX(), 10);
    EXPECT_FALSE(idle->IsMoving());
    EXPECT_EQ(idle->GetVelX(), 2.0f);

    // A timed glide turns into a velocity move from where it is.
    CastMember* m = Box(10, 100);
    m->SetCueListener(&_cues);
    m->SetMoveCue();
    // 200 pixels in 1000 ms, so the 100 ms frame below covers 20 and puts x at 30.
    m->MoveTo(210, 100, 1000, false, 10.0f);
    Frame(100);
    EXPECT_EQ(m->GetX(), 30);
    // On a running move this takes over the motion: 2 pixels per step, and a step per 10 ms. From
    // 30 the member goes to 32, then 10 steps on to 52, then 100 steps on to 252, well past the
    // old target of 210.
    m->SetVelX(2.0f);
    Frame(10);
    EXPECT_EQ(m->GetX(), 32);
    Frame(100);
    EXPECT_EQ(m->GetX(), 52);
    Frame(1000);
    EXPECT_EQ(m->GetX(), 252);
    EXPECT_TRUE(m->IsMoving());

    // (0, 0) ends it there and then, without touching the priority.
    m->SetPriority(90);
    m->SetVelocity(0.0f, 0.0f);
    // No frame runs between the call and these checks, so both the end and its cue must happen
    // inside SetVelocity itself. A move that ends by arriving needs another tick for this.
    EXPECT_FALSE(m->IsMoving());
    EXPECT_FALSE(m->HasVelocity());
    EXPECT_EQ(_cues.Codes(), std::vector<int>{CueMoveEnded});
    EXPECT_EQ(_cues.heard[0].time, GameNow());
    // A further frame must neither carry the member on nor send a second cue.
    Frame(100);
    EXPECT_EQ(m->GetX(), 252);
    EXPECT_EQ(m->GetPriority(), 90);
    EXPECT_EQ(_cues.heard.size(), 1u);
}

TEST_F(CastMemberMotionTest, ANewGlideReplacesTheRunningOneFromWhereItIsWithoutEndingIt)
{
    Frame(1000);
    HookMember* m = new HookMember(_cast, 100, 40);
    m->SetCueListener(&_cues);
    // Asked for once, before the first glide. Being replaced does not use the cue up, so it is the
    // end of the second glide that sends it.
    m->SetMoveCue();
    m->MoveTo(200, 40, 200, false, 10.0f);
    Frame(100);
    EXPECT_EQ(m->GetX(), 150);
    // Half of the first glide has put the member at (150, 40). The new one covers 60 pixels
    // downwards in 100 ms, so 50 ms later y is 70.
    m->MoveTo(150, 100, 100, false, 10.0f);
    EXPECT_EQ(m->starts, 2);
    Frame(50);
    EXPECT_EQ(m->GetX(), 150);
    EXPECT_EQ(m->GetY(), 70);
    Frame(50);
    EXPECT_EQ(m->GetY(), 100);
    EXPECT_TRUE(_cues.heard.empty());
    Frame(16);
    EXPECT_FALSE(m->IsMoving());
    EXPECT_EQ(_cues.Codes(), std::vector<int>{CueMoveEnded});
    // Long enough for the first glide to have shown itself again if it had merely been suspended:
    // x would then head for 200.
    Frame(200);
    EXPECT_EQ(m->GetX(), 150);
    EXPECT_EQ(m->GetY(), 100);
    EXPECT_EQ(_cues.heard.size(), 1u);
}

TEST_F(CastMemberMotionTest, TheGlideHomeAfterARefusedDropStartsSlowlyThenRacesHome)
{
    // The same glide whether the game clock is young or old.
    for (unsigned int start : {1000u, 8000u}) {
        SCOPED_TRACE("started at game time " + std::to_string(start));
        _cues.heard.clear();
        // The step is the distance from the current time to start, so the starts must be in rising
        // order. The first round ends at 1000 + 20 * 16 = 1320, and the second therefore advances
        // 6680 ms.
        Frame(start - GameNow());
        CastMember* m = Box(600, 400, 5);
        m->SetCueListener(&_cues);
        m->SetMoveCue();
        // Puts the member at the priority it has while being dragged, which the end of the glide
        // must turn back into 5.
        m->SetDragPriority(PriorityDragged);
        ASSERT_EQ(m->GetPriority(), PriorityDragged);
        m->MoveToAccelerate(100, 100, 5000, false, 0.0f, 11, 5, 40.0f, 5000);

        std::vector<int> xs;
        for (int frame = 1; frame <= 18; ++frame) {
            Frame(16);
            xs.push_back(m->GetX());
        }
        // Four intervals at the pace of the clock, then faster and faster.
        EXPECT_EQ(xs[3], 593); // 64 ms of 5000
        // Index 8 holds frame 9, so this compares the pixels covered in frame 10 with those in
        // frame 18; the later frame must cover more.
        EXPECT_LT(xs[8] - xs[9], xs[16] - xs[17]);
        EXPECT_GT(xs[17], 100);
        // Frame 19 lands on the target and frame 20 ends the move. That is 320 ms in all, although
        // the glide was given 5000 ms.
        Frame(16);
        EXPECT_EQ(m->GetX(), 100);
        EXPECT_EQ(m->GetY(), 100);
        EXPECT_TRUE(_cues.heard.empty());
        Frame(16);
        EXPECT_FALSE(m->IsMoving());
        EXPECT_EQ(_cues.Codes(), std::vector<int>{CueMoveEnded});
        EXPECT_EQ(m->GetPriority(), 5);
        delete m;
    }
}

TEST_F(CastMemberMotionTest, TheEndOfAMoveUndoesOnlyAPriorityChangeMadeDuringIt)
{
    struct Case {
        const char* name;
        int priority;
        bool raiseOnDrag;
        int before;  // SetPriority before the move, 0 for none
        int during;  // SetPriority during the move, 0 for none
        bool replaced; // a second glide replaces the first after the change
        int expected;
    };
    // The end of a move puts back the priority from before a change made while it ran, so 5 lifted
    // to 90 ends at 5. A 7 set beforehand is the member's own and stays. With raising on drags
    // turned off, the 90 is kept.
    const Case cases[] = {
        {"lifted during the move", 5, true, 0, 90, false, 5},
        {"lifted, then the move replaced", 5, true, 0, 90, true, 5},
        {"set before the move", 5, true, 7, 0, false, 7},
        {"untouched", 5, true, 0, 0, false, 5},
        {"a reserved priority", PriorityModelessDialog, true, 0, 0, false, PriorityModelessDialog},
        {"not raised on drags", 5, false, 0, 90, false, 90},
    };
    Frame(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CastMember* m = Box(100, 100, c.priority);
        m->SetHighestPriorityOnDrag(c.raiseOnDrag);
        if (c.before) {
            m->SetPriority(c.before);
        }
        // Two moves in a row: the second must not undo what the first settled.
        for (int move = 0; move < 2; ++move) {
            // The first move goes right and the second comes back. The second makes no priority
            // change, so it would expose a remembered value left over from the first.
            m->MoveTo(move ? 100 : 200, 100, 100, false, 10.0f);
            Frame(50);
            if (c.during && move == 0) {
                m->SetPriority(c.during);
            }
            if (c.replaced && move == 0) {
                // This glide starts while the priority is already 90. Expecting 5 at the end means
                // the replacement must not take 90 for the priority to go back to.
                m->MoveTo(150, 150, 100, false, 10.0f);
            }
            FramesUntilStill(m, 50);
            EXPECT_EQ(m->GetPriority(), c.expected) << "after move " << move + 1;
        }
        delete m;
    }
}

TEST_F(CastMemberMotionTest, AClockBehindTheStartOfAGlideIsLoggedAndMakesNoProgress)
{
    Frame(1000);
    CastMember* m = Box(100, 40);
    m->MoveTo(200, 40, 100, false, 10.0f);
    // Calls the member directly with a time 100 ms before the glide began, while the game clock
    // itself stays at 1000. The member must stay in place and keep its move.
    m->Animate(900);
    EXPECT_EQ(m->GetX(), 100);
    EXPECT_TRUE(m->IsMoving());
    EXPECT_TRUE(testing_support::DebugLogContains("ERROR: _curTime is < _moveToStartTime"));
    // The clock goes on from 1000, so this frame is half of the 100 ms and x is 150. The bad time
    // has cost the glide nothing. Two more frames follow, one to arrive and one to end.
    Frame(50);
    EXPECT_EQ(m->GetX(), 150);
    EXPECT_EQ(FramesUntilStill(m, 50), 2);
    EXPECT_EQ(m->GetX(), 200);
}

TEST_F(CastMemberMotionTest, SpeedsAndVelocitiesThatAreNotNumbersAreLoggedAndLoseNothing)
{
    struct Case {
        const char* name;
        std::function<void(CastMember*)> call;
        const char* line;
        int x, y; // where the member is once it is still
    };
    // Glides given an unusable number still reach their target of (150, 120). A velocity has no
    // target, so an unusable one is dropped and the member stays at (100, 100).
    const Case cases[] = {
        {"glide by speed", [](CastMember* m) { m->MoveTo(150, 120, 0, true, NAN); }, "has a speed that is not a number",
         150, 120},
        {"accelerated glide by speed",
         [](CastMember* m) { m->MoveToAccelerate(150, 120, 0, true, INFINITY, 11, 5, 40.0f, 5000); },
         "has a speed that is not a number", 150, 120},
        {"accelerated step", [](CastMember* m) { m->MoveToAccelerate(150, 120, 100, false, 0.0f, 11, 0, NAN, 5000); },
         "has a step that is not a number", 150, 120},
        {"velocity", [](CastMember* m) { m->SetVelocity(NAN, 1.0f); }, "SetVelocity ignored", 100, 100},
        {"velocity component",
         [](CastMember* m) {
             m->SetVelY(-INFINITY);
             m->SetVelocity(0.0f, 0.0f);
         },
         "SetVelY ignored", 100, 100},
    };
    Frame(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HookMember* m = new HookMember(_cast, 100, 100);
        c.call(m);
        EXPECT_TRUE(testing_support::DebugLogContains(c.line));
        // Bounds the time a glide may take with its bad number replaced. The velocity cases are
        // still from the start and answer 0.
        EXPECT_LT(FramesUntilStill(m, 16), 20);
        EXPECT_EQ(m->GetX(), c.x);
        EXPECT_EQ(m->GetY(), c.y);
        EXPECT_FALSE(m->HasVelocity());
        // Every report lies on the way from the start to where it ends.
        for (const std::string& move : m->moves) {
            int x = 0, y = 0;
            // sscanf stops after the second number, so an " animated" suffix does no harm.
            ASSERT_EQ(std::sscanf(move.c_str(), "%d,%d", &x, &y), 2) << move;
            // The targets lie right of and below the start, so a simple range check on each axis
            // is enough. In the velocity cases the range shrinks to the single point (100, 100).
            EXPECT_TRUE(x >= 100 && x <= c.x && y >= 100 && y <= c.y) << move;
        }
        delete m;
    }
}

} // namespace
