/*
 * Drives the timed effects of a cast member (blink, fade, scale, rotation, states, time cues) in
 * steps of a test-controlled game clock and compares what the member reports with times and values
 * worked out by hand. Small CastMember subclasses stand in where the base cannot show enough: one
 * makes a real scaled surface, one logs its states, one reports its own destruction. A typical
 * test advances the clock to 1000, starts an effect, calls Frame with the milliseconds to pass,
 * then reads the member and the codes gathered in _cues. Cue times are absolute game times, so
 * tests subtract or add the start time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "framework/stage/Cast.h"
#include "framework/stage/StageListeners.h"
#include "tests/stage/MemberTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace stage_support;

namespace {

// A member whose picture can really be scaled: its copy is a plain surface of the scaled size.
class ScalableMember : public CastMember {
public:
    ScalableMember(Cast* cast, int x, int y) : CastMember(cast, x, y, 5)
    {
        _usesScaledGeometry = true;
        SetDimensions(20, 20);
        Show();
    }

    // The copy is a blank square with no alpha mask, because the tests look only at its size. The
    // side is truncated to whole pixels: zoom 1.5 gives 30, and zoom 1.00001 still gives 20.
    SDL_Surface* CreateScaledSurface(float angle, float zoom, bool) override
    {
        ++copies;
        lastAngle = angle;
        int side = static_cast<int>(20 * zoom);
        return SDL_CreateRGBSurface(SDL_SWSURFACE, side, side, 32, 0xff0000, 0xff00, 0xff, 0);
    }
    // The position is returned unscaled, so the scaled box keeps its top left corner and grows to
    // the right and down.
    int GetScaledX() override { return GetX(); }
    int GetScaledY() override { return GetY(); }
    // Must truncate the same way as the side in CreateScaledSurface, since the tests expect the
    // box and the surface to have equal widths.
    int GetScaledWidth() override { return static_cast<int>(GetW() * GetScale()); }
    int GetScaledHeight() override { return static_cast<int>(GetH() * GetScale()); }
    SDL_Surface* ScaledCopy() { return _scaledSurface; }

    // Counts the copies made, so that a test can tell whether a finished effect goes on making new
    // ones.
    int copies = 0;
    float lastAngle = 0;
};

// Records the states it runs; a state may schedule the next one, or delete the member.
class StateMember : public CastMember {
public:
    StateMember(Cast* cast) : CastMember(cast, 10, 10, 5)
    {
        SetDimensions(20, 20);
        Show();
    }

    void DoState(int state) override
    {
        runs.push_back({state, GetCurrentTime(), GetPrevState()});
        // State 1 chains into state 2 after 50 ms, which lets a test watch a state being scheduled
        // from inside a running one.
        if (state == 1) {
            ChangeState(2, 50);
        }
    }

    // One run of DoState: the state, the member's current time, and what GetPrevState returned
    // during the run. The equality operator lets whole run lists be compared with EXPECT_EQ.
    struct Run {
        int state;
        unsigned int time;
        int prevState;
        bool operator==(const Run& o) const { return state == o.state && time == o.time && prevState == o.prevState; }
    };
    std::vector<Run> runs;
};

// GoogleTest finds this by argument lookup and uses it to print readable runs when a comparison
// fails, so it has to stay in the same namespace as StateMember.
void PrintTo(const StateMember::Run& r, std::ostream* os)
{
    *os << "state " << r.state << " at " << r.time << " (prev " << r.prevState << ")";
}

// Says when it is gone; every effect it runs is a chance to touch a deleted member.
class DyingMember : public CastMember {
public:
    // The flag behind gone is written by the destructor, so it must outlive the member. The
    // default of -1 matches none of the states these tests run, which leaves deletion to a cue
    // listener.
    DyingMember(Cast* cast, bool* gone, int dieInState = -1)
        : CastMember(cast, 100, 100, 5), _gone(gone), _dieInState(dieInState)
    {
        SetDimensions(20, 20);
        Show();
    }
    ~DyingMember() override { *_gone = true; }

    void DoState(int state) override
    {
        if (state == _dieInState) {
            // Nothing of the member may be touched after this, neither here nor in the code that
            // called DoState.
            delete this;
        }
    }

private:
    bool* _gone;
    int _dieInState;
};

class CastMemberEffectsTest : public MemberClockTest {
protected:
    // Frames every step ms for ms in all, noting each change of visibility with its time after
    // the start.
    std::vector<std::pair<unsigned int, bool>> VisibilityOver(CastMember* m, unsigned int ms, unsigned int step,
                                                              unsigned int start)
    {
        std::vector<std::pair<unsigned int, bool>> changes;
        // Starting from the present visibility means a second call carries on where the first
        // ended, so StopBlinkingEndsTheBlinkAtItsNextShow can join two lists without a false
        // change at the seam.
        bool visible = m->IsVisible();
        for (unsigned int t = 0; t < ms; t += step) {
            Frame(step);
            // Visibility is sampled once after each frame, so reported times are multiples of
            // step, and two flips within one frame would go unnoticed.
            if (m->IsVisible() != visible) {
                visible = m->IsVisible();
                changes.push_back({GameNow() - start, visible});
            }
        }
        return changes;
    }
};

using Changes = std::vector<std::pair<unsigned int, bool>>;

// With 10 ms frames the first hide is seen at 20 ms. From there each hidden phase lasts the off
// time and each shown phase the on time: at 100/100, hidden at 20, shown at 120, hidden at 220,
// and so on to the third show at 520. With 50 on and 30 off, the second hidden phase runs from 100
// to 130. HideAfterBlink keeps the member hidden there, so the cue at 130 comes without a change
// of visibility.
TEST_F(CastMemberEffectsTest, ABlinkAlternatesItsPhasesAndCuesWithItsLastShow)
{
    struct Case {
        const char* name;
        int times, on, off;
        bool hideAfter;
        Changes changes;
        unsigned int cueAt;
    };
    const Case cases[] = {
        {"three at 100/100", 3, 100, 100, false,
         {{20, false}, {120, true}, {220, false}, {320, true}, {420, false}, {520, true}}, 520},
        {"two at 50 on, 30 off, hidden after", 2, 50, 30, true, {{20, false}, {50, true}, {100, false}}, 130},
        // Phases of no time still take a tick each, and the blink ends.
        {"rates of 0", 2, 0, 0, false, {{20, false}, {30, true}, {40, false}, {50, true}}, 50},
    };
    Frame(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _cues.heard.clear();
        CastMember* m = Box(10, 10);
        m->SetCueListener(&_cues);
        m->SetBlinkCue();
        m->SetBlinkRate(c.on, c.off);
        m->HideAfterBlink(c.hideAfter);
        unsigned int start = GameNow();
        m->Blink(c.times);
        // 800 ms is well past the longest blink here, 520 ms, so a phase too many would show up as
        // an extra change.
        EXPECT_EQ(VisibilityOver(m, 800, 10, start), c.changes);
        ASSERT_EQ(_cues.Codes(), std::vector<int>{CueBlinkEnded});
        EXPECT_EQ(_cues.heard[0].time - start, c.cueAt);
        delete m;
    }
}

// A stop does not cut a phase short. Asked at 50, while hidden, the member still waits for its
// show at 120. Asked at 150, while shown, it goes through one more hidden phase, 220 to 320, and
// ends there, well before the five blinks requested.
TEST_F(CastMemberEffectsTest, StopBlinkingEndsTheBlinkAtItsNextShow)
{
    struct Case {
        const char* name;
        unsigned int stopAt;
        Changes changes;
        unsigned int cueAt;
    };
    const Case cases[] = {
        {"while hidden", 50, {{20, false}, {120, true}}, 120},
        {"while shown", 150, {{20, false}, {120, true}, {220, false}, {320, true}}, 320},
    };
    Frame(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _cues.heard.clear();
        CastMember* m = Box(10, 10);
        m->SetCueListener(&_cues);
        m->SetBlinkCue();
        unsigned int start = GameNow();
        m->Blink(5);
        Changes changes = VisibilityOver(m, c.stopAt, 10, start);
        m->StopFlashing();
        Changes rest = VisibilityOver(m, 1000, 10, start);
        changes.insert(changes.end(), rest.begin(), rest.end());
        EXPECT_EQ(changes, c.changes);
        ASSERT_EQ(_cues.Codes(), std::vector<int>{CueBlinkEnded});
        EXPECT_EQ(_cues.heard[0].time - start, c.cueAt);
        delete m;
    }
}

TEST_F(CastMemberEffectsTest, ABlinkStartedFromTheEndOfTheLastOneRuns)
{
    Frame(1000);
    CastMember* m = Box(10, 10);
    m->SetCueListener(&_cues);
    m->SetBlinkCue();
    // Runs from inside the delivery of the cue, so the blink that is ending must not clear what is
    // set here. The cue is asked for again along with every new blink.
    _cues.react = [](CastMember* member, int code) {
        if (code == CueBlinkEnded) {
            member->SetBlinkCue();
            member->Blink();
        }
    };
    unsigned int start = GameNow();
    m->Blink();
    // One round takes 120 ms: the show at 120 ends a blink, and the new one hides the member at
    // 140. In 500 ms that gives cues at 120, 240, 360 and 480, hence four codes, and the last
    // change is the hide at 500.
    EXPECT_EQ(VisibilityOver(m, 500, 10, start),
              (Changes{{20, false}, {120, true}, {140, false}, {240, true}, {260, false}, {360, true},
                       {380, false}, {480, true}, {500, false}}));
    EXPECT_EQ(_cues.Codes(), (std::vector<int>{CueBlinkEnded, CueBlinkEnded, CueBlinkEnded, CueBlinkEnded}));
}

TEST_F(CastMemberEffectsTest, AFadeRunsFromItsStartAlphaToItsTargetAndCues)
{
    enum Kind { In, Out, HideIt };
    struct Case {
        const char* name;
        int startAlpha;
        Kind kind;
        int target;
        unsigned int ms;
        unsigned int half; // a frame at this time, then one at ms
        int alphaAtHalf;
        int endAlpha;
        bool visibleAtEnd;
    };
    // Half values are the midpoint between start and target: 200 down to 0 gives 100 at half time.
    // The direction in the method's name does not limit the target, so a fade in may end lower
    // than it began. A target of 300 is clamped to 255 before the fade is worked out: halfway from
    // 55 is 155, where an unclamped target would give about 177.
    const Case cases[] = {
        {"in to 128 from 0", 0, In, 128, 1000, 500, 64, 128, true},
        {"hide over no time", 255, HideIt, 0, 0, 0, 255, 0, false},
        {"hide over 200 ms", 255, HideIt, 0, 200, 100, 128, 0, false},
        {"out to 0", 200, Out, 0, 100, 50, 100, 0, true},
        {"in toward a lower target", 200, In, 100, 100, 50, 150, 100, true},
        {"out toward a higher target", 50, Out, 150, 100, 50, 100, 150, true},
        {"in beyond 255", 55, In, 300, 200, 100, 155, 255, true},
    };
    Frame(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _cues.heard.clear();
        CastMember* m = Box(10, 10);
        m->SetAlpha(c.startAlpha);
        unsigned int start = GameNow();
        switch (c.kind) {
        case In:
            m->FadeIn(c.target, c.ms, &_cues);
            break;
        case Out:
            m->FadeOut(c.target, c.ms, &_cues);
            break;
        case HideIt:
            m->FadeHide(c.ms, &_cues);
            break;
        }
        EXPECT_TRUE(m->Fading());
        // A fade over no time has no halfway point, so its case skips this block and its
        // alphaAtHalf is not checked.
        if (c.half > 0) {
            Frame(c.half);
            EXPECT_EQ(m->GetAlpha(), c.alphaAtHalf);
            EXPECT_TRUE(m->Fading());
            EXPECT_TRUE(m->IsVisible());
            EXPECT_TRUE(_cues.heard.empty());
        }
        // Lands exactly on the end of the fade. For a duration of 0 there is nothing left to wait,
        // so one ordinary 16 ms frame is run and the cue is expected at that frame's time.
        Frame(c.ms > c.half ? c.ms - c.half : 16);
        EXPECT_EQ(m->GetAlpha(), c.endAlpha);
        EXPECT_FALSE(m->Fading());
        EXPECT_EQ(m->IsVisible(), c.visibleAtEnd);
        ASSERT_EQ(_cues.Codes(), std::vector<int>{CueFadeEnded});
        EXPECT_EQ(_cues.heard[0].time, start + (c.ms > 0 ? c.ms : 16));
        // A further frame after the end shows that the cue is sent once only.
        Frame(100);
        EXPECT_EQ(_cues.heard.size(), 1u);
        delete m;
    }
}

TEST_F(CastMemberEffectsTest, FadesStartOnlyOnShownMembersAndAFadeToTheCurrentAlphaEndsAtOnce)
{
    Frame(1000);
    CastMember* m = Box(10, 10);
    m->Hide();
    // A fade asked of a hidden member is dropped, not postponed: the cue list checked further down
    // holds no entry for it.
    m->FadeIn(0, 100, &_cues);
    EXPECT_FALSE(m->Fading());

    // FadeShow shows a hidden member and brings it up from nothing.
    m->FadeShow(200, 100, &_cues);
    EXPECT_TRUE(m->IsVisible());
    EXPECT_EQ(m->GetAlpha(), 0);
    Frame(50);
    EXPECT_EQ(m->GetAlpha(), 100);
    Frame(50);
    EXPECT_EQ(m->GetAlpha(), 200);
    EXPECT_EQ(_cues.Codes(), std::vector<int>{CueFadeEnded});

    // The alpha is already 200, so the fade is over on the next tick, even one in which no time
    // passes, despite its 500 ms. The cue is still sent.
    m->FadeOut(200, 500, &_cues);
    Frame(0);
    EXPECT_FALSE(m->Fading());
    EXPECT_EQ(_cues.Codes(), (std::vector<int>{CueFadeEnded, CueFadeEnded}));
}

TEST_F(CastMemberEffectsTest, AFadeThatReplacesAFadeHideLeavesTheMemberShown)
{
    Frame(1000);
    CueRecorder first;
    CastMember* m = Box(10, 10);
    m->FadeHide(200, &first);
    Frame(100);
    EXPECT_EQ(m->GetAlpha(), 128);
    // The new fade starts from the 128 reached so far. It also drops the pending hide and the
    // first listener, which hears nothing about the fade it was given to.
    m->FadeIn(255, 100, &_cues);
    Frame(100);
    EXPECT_EQ(m->GetAlpha(), 255);
    EXPECT_TRUE(m->IsVisible());
    EXPECT_EQ(_cues.Codes(), std::vector<int>{CueFadeEnded});
    EXPECT_TRUE(first.heard.empty());
    // Nor does a later fade remember it.
    m->FadeOut(0, 100, nullptr);
    Frame(100);
    EXPECT_EQ(m->GetAlpha(), 0);
    EXPECT_TRUE(m->IsVisible());
}

// Scales are held between 0.1 and 10, and NAN ends up at the lower limit. Asking for 1 stores a
// value just above 1 that still counts as full size, and a copy is made for it as well. One member
// goes through the cases in turn, so each scale replaces the last.
TEST_F(CastMemberEffectsTest, SetScaleKeepsTheScaleInRangeAndFullSizeStillMakesACopy)
{
    struct Case {
        float asked;
        float stored;
        bool fullSize;
        int side;
    };
    const Case cases[] = {
        {1.0f, 1.0000100135803223f, true, 20},
        {2.5f, 2.5f, false, 50},
        {20.0f, 10.0f, false, 200},
        {0.01f, 0.1f, false, 2},
        {NAN, 0.1f, false, 2},
        {-3.0f, 0.1f, false, 2},
    };
    ScalableMember* m = new ScalableMember(_cast, 10, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        m->SetScale(c.asked);
        EXPECT_EQ(m->GetScale(), c.stored);
        EXPECT_EQ(m->ScaleIsFullSize(), c.fullSize);
        ASSERT_NE(m->ScaledCopy(), nullptr);
        EXPECT_EQ(m->ScaledCopy()->w, c.side);
        EXPECT_EQ(m->GetScaledRect().w, c.side);
    }

    // A plain member has no picture to scale and stays at full size exactly.
    CastMember* plain = Box(100, 10);
    plain->SetScale(2.0f);
    EXPECT_EQ(plain->GetScale(), 1.0f);
    EXPECT_TRUE(plain->ScaleIsFullSize());
}

TEST_F(CastMemberEffectsTest, ScaleToGrowsWithTheClockAndCuesAtItsTarget)
{
    Frame(1000);
    ScalableMember* m = new ScalableMember(_cast, 10, 10);
    m->ScaleTo(2.0f, 200, &_cues);
    Frame(100);
    // Halfway from 1 to 2 the scale is 1.5, and the 20 pixel picture is copied at 30.
    EXPECT_FLOAT_EQ(m->GetScale(), 1.5f);
    EXPECT_EQ(m->ScaledCopy()->w, 30);
    EXPECT_TRUE(_cues.heard.empty());
    Frame(100);
    EXPECT_FLOAT_EQ(m->GetScale(), 2.0f);
    EXPECT_EQ(m->GetScaledRect().w, 40);
    EXPECT_EQ(_cues.Codes(), std::vector<int>{CueScaleEnded});
    // Once the target is reached, later frames must leave the copy alone; the count would rise if
    // it were rebuilt on every tick.
    int copies = m->copies;
    Frame(100);
    EXPECT_EQ(m->copies, copies);

    // Over no time: there on the first tick, with no time passing.
    m->ScaleTo(0.5f, 0, &_cues);
    Frame(0);
    EXPECT_FLOAT_EQ(m->GetScale(), 0.5f);
    EXPECT_EQ(_cues.Codes(), (std::vector<int>{CueScaleEnded, CueScaleEnded}));

    // A plain member still ends its scaling, at full size.
    CastMember* plain = Box(100, 10);
    plain->ScaleTo(3.0f, 100, &_cues);
    Frame(50);
    Frame(50);
    EXPECT_EQ(plain->GetScale(), 1.0f);
    EXPECT_EQ(_cues.Codes(), (std::vector<int>{CueScaleEnded, CueScaleEnded, CueScaleEnded}));
}

// RotateTo stores the negated angle: 90 degrees over 500 ms reads -45 after 250 ms and -90 at the
// end. The same signed value is what the scaled copy is asked for.
TEST_F(CastMemberEffectsTest, RotateToTurnsTheOtherWayWithTheClockAndCuesAtItsTarget)
{
    Frame(1000);
    ScalableMember* m = new ScalableMember(_cast, 10, 10);
    m->RotateTo(90.0f, 500, &_cues);
    Frame(250);
    EXPECT_FLOAT_EQ(m->GetRotation(), -45.0f);
    EXPECT_FLOAT_EQ(m->lastAngle, -45.0f);
    EXPECT_TRUE(_cues.heard.empty());
    Frame(250);
    EXPECT_FLOAT_EQ(m->GetRotation(), -90.0f);
    EXPECT_FLOAT_EQ(m->lastAngle, -90.0f);
    EXPECT_EQ(_cues.Codes(), std::vector<int>{CueRotationEnded});
    Frame(250);
    EXPECT_EQ(_cues.heard.size(), 1u);

    m->RotateTo(0.0f, 0, &_cues);
    Frame(0);
    EXPECT_EQ(m->GetRotation(), 0.0f);
    EXPECT_EQ(_cues.Codes(), (std::vector<int>{CueRotationEnded, CueRotationEnded}));

    // Angles that are not numbers are refused with a line in the log.
    m->RotateTo(NAN, 100, &_cues);
    m->Rotate(NAN, 100);
    Frame(200);
    EXPECT_EQ(m->GetRotation(), 0.0f);
    EXPECT_EQ(_cues.heard.size(), 2u);
    EXPECT_TRUE(testing_support::DebugLogContains("RotateTo ignored an angle that is not a number"));
    EXPECT_TRUE(testing_support::DebugLogContains("Rotate ignored a step that is not a number"));
}

// Only the steps are held back while hidden; the time goes on counting. By the first frame after
// Show, 216 ms have passed of the 100 asked for, so both effects jump straight to their targets,
// the rotation sending its cue before the scale.
TEST_F(CastMemberEffectsTest, RotationAndScalingWaitWhileTheMemberIsHidden)
{
    Frame(1000);
    ScalableMember* m = new ScalableMember(_cast, 10, 10);
    m->Hide();
    m->RotateTo(90.0f, 100, &_cues);
    m->ScaleTo(2.0f, 100, &_cues);
    Frame(200);
    EXPECT_EQ(m->GetRotation(), 0.0f);
    EXPECT_EQ(m->GetScale(), 1.0f);
    EXPECT_TRUE(_cues.heard.empty());
    m->Show();
    Frame(16);
    EXPECT_FLOAT_EQ(m->GetRotation(), -90.0f);
    EXPECT_FLOAT_EQ(m->GetScale(), 2.0f);
    EXPECT_EQ(_cues.Codes(), (std::vector<int>{CueRotationEnded, CueScaleEnded}));
}

// With 30 from 150 the angle climbs to 360, is shown as such for one step, and then becomes 0.
// From 100 in steps of -30 it goes 70, 40, and then 0 where plain stepping would give 10. A member
// already at 0 stays there on its first step.
TEST_F(CastMemberEffectsTest, AContinuousRotationAskedToStopAtZeroRunsOnUntilItComesBackToZero)
{
    struct Case {
        const char* name;
        float start, increment;
        int ms;
        std::vector<float> angles; // one per step, then it stays still
    };
    std::vector<float> fine;
    // Multiples of 0.75 in this range are exact in a float, so the list can be compared for
    // equality. It runs from 350.75 to 359.75, and the step that would reach 360.5 gives 0.
    for (float a = 350.75f; a < 360.0f; a += 0.75f) {
        fine.push_back(a);
    }
    fine.push_back(0.0f);
    const Case cases[] = {
        {"30 from 150", 150, 30, 100, {180, 210, 240, 270, 300, 330, 360, 0}},
        {"30 from 0", 0, 30, 100, {0}},
        {"-30 from 100", 100, -30, 100, {70, 40, 0}},
        {"under a degree", 350, 0.75f, 10, fine},
    };
    Frame(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CastMember* m = Box(10, 10);
        // RotateTo negates its angle, so the negated start leaves the member at exactly c.start.
        m->RotateTo(-c.start, 0, nullptr);
        Frame(0);
        ASSERT_EQ(m->GetRotation(), c.start);
        m->Rotate(c.increment, c.ms);
        m->StopRotating(true);
        std::vector<float> angles;
        // Three frames beyond the expected angles prove that the rotation has really ended at 0.
        for (size_t i = 0; i < c.angles.size() + 3; ++i) {
            Frame(c.ms);
            angles.push_back(m->GetRotation());
        }
        std::vector<float> expected = c.angles;
        expected.insert(expected.end(), 3, 0.0f);
        EXPECT_EQ(angles, expected);
        delete m;
    }
}

TEST_F(CastMemberEffectsTest, AContinuousRotationStepsOncePerIntervalAndStopsWhereItIsWhenAsked)
{
    Frame(1000);
    CastMember* m = Box(10, 10);
    // A step is limited to a full turn, so 500 becomes 360. The next call replaces this rotation
    // before any frame has run.
    m->Rotate(500.0f, 100);
    EXPECT_EQ(m->GetRotatingIncrement(), 360.0f);
    m->Rotate(-20.0f, 100);
    EXPECT_EQ(m->GetRotatingMills(), 100);
    Frame(50);
    EXPECT_EQ(m->GetRotation(), 0.0f);
    Frame(50);
    // Steps of -20 wrap round: 0 becomes 340, then 320.
    EXPECT_EQ(m->GetRotation(), 340.0f);
    // A long frame is still one step.
    Frame(1000);
    EXPECT_EQ(m->GetRotation(), 320.0f);
    m->StopRotating(false);
    Frame(100);
    Frame(100);
    EXPECT_EQ(m->GetRotation(), 320.0f);
}

TEST_F(CastMemberEffectsTest, TheStateMachineRunsEachStateOnceItsDelayHasPassed)
{
    Frame(1000);
    StateMember* m = new StateMember(_cast);
    // Every member starts in state 0, which runs on its first tick.
    Frame(0);
    EXPECT_EQ(m->runs, (std::vector<StateMember::Run>{{0, 1000, 0}}));
    m->runs.clear();

    m->ChangeState(5, 200);
    EXPECT_EQ(m->GetState(), 5);
    EXPECT_EQ(m->GetNextState(), 5);
    Frame(100);
    Frame(99);
    EXPECT_TRUE(m->runs.empty());
    Frame(1);
    // The delay counts from the call at 1000, so the state is still waiting at 1199 and runs at
    // 1200. During its own run the member already reports 5 as the previous state, and afterwards
    // a next state of -1 means nothing is scheduled.
    EXPECT_EQ(m->runs, (std::vector<StateMember::Run>{{5, 1200, 5}}));
    EXPECT_EQ(m->GetPrevState(), 5);
    EXPECT_EQ(m->GetNextState(), -1);
    Frame(500);
    EXPECT_EQ(m->runs.size(), 1u);
    m->runs.clear();

    // A state schedules the next one; SetState in between shows up as the previous state.
    m->ChangeState(1, 10);
    Frame(10);
    // The clock stands at 1710, where state 1 ran and scheduled state 2 for 1760. SetState changes
    // the state at once without running it or cancelling that schedule, so state 2 runs on time
    // but sees 7 as its predecessor.
    m->SetState(7);
    Frame(49);
    Frame(1);
    EXPECT_EQ(m->runs, (std::vector<StateMember::Run>{{1, 1710, 1}, {2, 1760, 7}}));
    m->runs.clear();

    // No delay schedules nothing; nor does a member outside a cast run its states.
    m->ChangeState(3, 0);
    Frame(100);
    EXPECT_TRUE(m->runs.empty());
    m->SetCast(nullptr);
    m->ChangeState(4);
    m->Animate(GameNow() + 100);
    EXPECT_TRUE(m->runs.empty());
    // The member was taken out of its cast above, so the test has to delete it itself.
    delete m;
}

TEST_F(CastMemberEffectsTest, ATimeCueGoesOutOnceAfterItsDelayAndOnlyToAListener)
{
    Frame(1000);
    CastMember* m = Box(10, 10);
    m->SetCueListener(&_cues);
    m->SetTimeCue(300);
    Frame(150);
    Frame(149);
    EXPECT_TRUE(_cues.heard.empty());
    Frame(1);
    ASSERT_EQ(_cues.Codes(), std::vector<int>{CueTime});
    EXPECT_EQ(_cues.heard[0].time, 1300u);
    Frame(1000);
    EXPECT_EQ(_cues.heard.size(), 1u);

    // A delay of zero or less sets no cue at all, rather than one that is due at once.
    for (int none : {0, -5}) {
        m->SetTimeCue(none);
        Frame(100);
    }
    EXPECT_EQ(_cues.heard.size(), 1u);

    // Without a listener it waits for one.
    m->SetCueListener(nullptr);
    m->SetTimeCue(100);
    Frame(200);
    m->SetCueListener(&_cues);
    Frame(16);
    EXPECT_EQ(_cues.Codes(), (std::vector<int>{CueTime, CueTime}));
}

// Cues asked for through SetCueListener are dropped, while the fade and the rotation report to the
// listener passed with the call. Both routes lead to _cues here, so the codes alone tell them
// apart. The effects themselves carry on: the member still arrives at x 100.
TEST_F(CastMemberEffectsTest, CancelAllCuesSilencesMoveTimeAndBlinkButNotTheEffectListeners)
{
    Frame(1000);
    CastMember* m = Box(10, 10);
    m->SetCueListener(&_cues);
    m->SetTimeCue(1000);
    m->SetMoveCue();
    m->SetBlinkCue();
    m->MoveTo(100, 10, 100, false, 10.0f);
    m->Blink();
    m->FadeOut(0, 100, &_cues);
    m->RotateTo(10.0f, 100, &_cues);
    m->CancelAllCues();
    // 2000 ms in all, enough for the time cue at 1000 to have gone out had it not been cancelled.
    for (int i = 0; i < 20; ++i) {
        Frame(100);
    }
    EXPECT_FALSE(m->IsMoving());
    EXPECT_EQ(m->GetX(), 100);
    EXPECT_EQ(_cues.Codes(), (std::vector<int>{CueFadeEnded, CueRotationEnded}));
}

TEST_F(CastMemberEffectsTest, APausedGameClockFreezesEveryEffect)
{
    Frame(1000);
    CastMember* mover = Box(100, 10);
    CastMember* runner = Box(100, 40);
    CastMember* blinker = Box(100, 70);
    CastMember* fader = Box(100, 100);
    CastMember* turner = Box(100, 130);
    CastMember* spinner = Box(100, 160);
    ScalableMember* grower = new ScalableMember(_cast, 100, 190);
    StateMember* stepper = new StateMember(_cast);
    CastMember* clock = Box(100, 220);
    CastMember* glider = Box(600, 250);
    for (CastMember* m : std::vector<CastMember*>{mover, runner, blinker, fader, turner, spinner, grower, stepper,
                                                  clock, glider}) {
        m->SetCueListener(&_cues);
    }
    Frame(16);
    // The frame before ran state 0, with which every member starts; it is cleared so that only
    // state 9 is counted.
    stepper->runs.clear();
    mover->MoveTo(300, 10, 400, false, 10.0f);
    runner->SetVelocity(1.0f, 0.0f);
    blinker->Blink(2);
    fader->FadeOut(0, 400, &_cues);
    turner->RotateTo(40.0f, 400, &_cues);
    spinner->Rotate(10.0f, 100);
    grower->ScaleTo(3.0f, 400, &_cues);
    stepper->ChangeState(9, 300);
    clock->SetTimeCue(300);
    glider->MoveToAccelerate(100, 250, 5000, false, 0.0f, 11, 5, 40.0f, 5000);
    Frame(100);

    // Gathers one value per effect plus the number of cues heard, so a single comparison shows
    // whether anything moved during the pause.
    auto snapshot = [&] {
        return std::vector<float>{float(mover->GetX()), float(runner->GetX()), float(blinker->IsVisible()),
                                  float(fader->GetAlpha()), turner->GetRotation(), spinner->GetRotation(),
                                  grower->GetScale(), float(stepper->runs.size()), float(glider->GetX()),
                                  float(_cues.heard.size())};
    };
    std::vector<float> before = snapshot();
    // These two make sure the effects were under way before the pause: a quarter of the way from
    // 100 to 300 is 150, and a quarter of the fade from 255 leaves 192.
    EXPECT_EQ(before[0], 150);
    EXPECT_EQ(before[3], 192);

    _stage->GetGameTime()->Stop();
    // 5000 ms of frames with the game clock stopped, far longer than the 400 ms effects, which
    // would be finished if they followed the frames instead of the clock.
    for (int i = 0; i < 50; ++i) {
        Frame(100);
    }
    EXPECT_EQ(snapshot(), before);

    _stage->GetGameTime()->Start();
    Frame(100);
    // The values continue from the 100 ms before the pause as if it had not happened: at 200 of
    // 400 ms the move, fade, turn and scale are halfway, and the spinner has made its second step.
    EXPECT_EQ(mover->GetX(), 200);
    EXPECT_EQ(fader->GetAlpha(), 128);
    EXPECT_FLOAT_EQ(turner->GetRotation(), -20.0f);
    EXPECT_EQ(spinner->GetRotation(), 20.0f);
    EXPECT_FLOAT_EQ(grower->GetScale(), 2.0f);
    Frame(100);
    EXPECT_EQ(stepper->runs.size(), 1u);
    // At 300 ms of game time the state and the time cue are due, while the 400 ms effects have yet
    // to send theirs.
    EXPECT_EQ(_cues.Codes(), std::vector<int>{CueTime});
}

// Whoever sends a cue or runs a state must not touch the member afterwards, since the listener may
// have deleted it. Each case ends one effect while the others are still busy, so a step taken on
// the deleted member would have something to work on.
TEST_F(CastMemberEffectsTest, AMemberMayDeleteItselfFromAnyOfItsCues)
{
    struct Case {
        const char* name;
        int code; // the cue whose listener deletes it; 0: its own state does
        std::function<void(CastMember*, CueListener*)> start;
    };
    const Case cases[] = {
        {"end of a glide", CueMoveEnded,
         [](CastMember* m, CueListener*) {
             m->SetMoveCue();
             m->MoveTo(200, 100, 0, false, 10.0f);
         }},
        {"zero velocity", CueMoveEnded,
         [](CastMember* m, CueListener*) {
             m->SetMoveCue();
             m->SetVelocity(0.0f, 0.0f);
         }},
        {"time cue", CueTime, [](CastMember* m, CueListener*) { m->SetTimeCue(10); }},
        {"end of a blink", CueBlinkEnded,
         [](CastMember* m, CueListener*) {
             m->SetBlinkCue();
             m->SetBlinkRate(10);
             m->Blink();
         }},
        {"end of a scale", CueScaleEnded, [](CastMember* m, CueListener* l) { m->ScaleTo(2.0f, 0, l); }},
        {"end of a rotation", CueRotationEnded, [](CastMember* m, CueListener* l) { m->RotateTo(30.0f, 0, l); }},
        {"end of a fade", CueFadeEnded, [](CastMember* m, CueListener* l) { m->FadeOut(0, 0, l); }},
        {"its own state", 0, [](CastMember* m, CueListener*) { m->ChangeState(3, 10); }},
    };
    Frame(1000);
    std::vector<std::string> log;
    Receiver receiver;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _cues.heard.clear();
        bool gone = false;
        // Only the last case, with code 0, lets the member die in its own state 3; the others
        // leave that to the listener.
        DyingMember* m = new DyingMember(_cast, &gone, c.code == 0 ? 3 : -1);
        CastMember* neighbour = Box(300, 300);
        // Lets state 0 run before the effects are started.
        Frame(16);
        m->SetCueListener(&_cues);
        m->SetReceiver(&receiver);
        _cues.react = [&](CastMember* member, int code) {
            // The code is checked as well, so that a cue from one of the background effects does
            // not delete the member in the wrong place.
            if (code == c.code && member == m) {
                delete member;
            }
        };
        // Everything else it can run is running, so that a step after the cue would show.
        m->MoveTo(300, 100, 5000, false, 10.0f);
        m->Blink(50);
        m->FadeIn(10, 5000, &_cues);
        m->Rotate(1.0f, 1);
        m->ScaleTo(4.0f, 5000, &_cues);
        m->SetTimeCue(5000);
        // Comes after the long effects so that it replaces the one of its own kind, for instance
        // the 5000 ms time cue with one of 10 ms.
        c.start(m, &_cues);
        // Stops as soon as the member is gone. Ten frames give 160 ms, which covers the short
        // effects but not the 5000 ms ones.
        for (int i = 0; i < 10 && !gone; ++i) {
            Frame(16);
        }
        EXPECT_TRUE(gone);
        // From here m serves only as an address to look for and must not be dereferenced.
        EXPECT_FALSE(_cast->Contains(m));
        EXPECT_TRUE(_cast->Contains(neighbour));
        // One more frame checks that the cast still runs normally after losing a member in the
        // middle of a tick.
        Frame(16);
        // The callback refers to locals of this round of the loop, so it has to be removed before
        // they go out of scope.
        _cues.react = nullptr;
        delete neighbour;
    }
}

} // namespace
