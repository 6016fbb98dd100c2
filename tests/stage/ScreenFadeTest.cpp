/*
 * Checks the fades of the whole screen and the changes between window and full screen. A fade
 * moves the master alpha between 0, black, and 255, full brightness, and reports its end to a
 * CueListener; a mode change is a wish that the end of a frame carries out. The tests set a fake
 * clock, run frames with DoIt() and then read the level, the cues and the rectangles or flips by
 * which the stage showed the frame. Both kinds of work are put off to the frame, so what holds
 * between a call and the next DoIt() is checked too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/runtime/GameTime.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/media/Image.h"
#include "framework/stage/StageListeners.h"
#include "framework/stage/StageScript.h"
#include "tests/support/StageTestSupport.h"
#include "tests/support/SurfaceCompare.h"
#include "tests/support/TestSupport.h"

using namespace stage_support;

namespace {

// Writes down every cue; the optional reaction runs inside the cue.
class CueRecorder : public CueListener {
public:
    // Fades belong to the stage and not to a member, so the member is null and the extra value 0.
    // The code is noted before the reaction runs, which keeps the order right when the reaction
    // causes another cue from inside this one.
    void Cue(CastMember* member, int code, int extra) override
    {
        codes.push_back(code);
        EXPECT_EQ(member, nullptr);
        EXPECT_EQ(extra, 0);
        if (react) {
            // Cleared before the call, because a reaction that asks for the level just reached is
            // cued at once, while this call is still running; with react still set it would call
            // itself without end.
            auto reaction = react;
            react = nullptr;
            reaction(code);
        }
    }

    std::vector<int> codes;
    // Runs once, at the next cue.
    std::function<void(int)> react;
};

// Lets a test refuse double buffering and counts how often the stage has the cursor shown, which
// happens once for each mode change applied below.
class ModeHost : public TestHost {
public:
    bool AllowDoubleBufferMode() override { return allowDoubleBuffer; }
    void ShowCursor() override { ++cursorShown; }
    bool allowDoubleBuffer = true;
    int cursorShown = 0;
};

class ScreenFadeTest : public StageTest {
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        _stage = std::make_unique<RecordingManager>(&_host, OpenScreen(), false);
        // The first frame paints the screen; its rectangles are dropped so that a test finds only
        // what it caused itself.
        _stage->DoIt();
        _stage->sent.clear();
    }
    void TearDown() override
    {
        _stage.reset();
        StageTest::TearDown();
    }

    // Moves the clock to game time ms and runs a frame.
    void FrameAt(int ms)
    {
        // The time is absolute, not a step: FrameAt(500) sets tick 1500. This matches game time
        // only while the game clock has not been stopped.
        _ticks.Set(1000 + static_cast<unsigned int>(ms));
        _stage->DoIt();
    }
    // Frames 10 ms apart until the fade is over (bounded).
    void RunFade()
    {
        // The bound is 1000 frames, or 10 seconds of clock, so a fade that never ends fails the
        // assertion instead of hanging the test. That assertion leaves only this helper; the
        // calling test goes on.
        for (int frame = 0; frame < 1000 && (_stage->FadingIn() || _stage->FadingOut()); ++frame) {
            _ticks.Advance(10);
            _stage->DoIt();
        }
        ASSERT_FALSE(_stage->FadingIn() || _stage->FadingOut());
    }
    // Counts lines, not occurrences. Lines from earlier steps count as well, so a test that
    // repeats a step has to compare the counts before and after.
    static int LogLinesWith(const std::string& text)
    {
        int count = 0;
        for (const std::string& line : testing_support::DebugLogLines()) {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }
    // Wants one rectangle of exactly the screen's size; smaller ones that cover the screen
    // together do not count.
    bool WholeScreenSent() const
    {
        for (const Rectangle& r : _stage->sent) {
            if (r == Rectangle(0, 0, 800, 600)) {
                return true;
            }
        }
        return false;
    }

    // Game time 0 is system tick 1000, when the stage was made.
    testing_support::FakeTicks _ticks{1000};
    // Declared before the stage, which holds a pointer to it, so it is also destroyed after the
    // stage.
    ModeHost _host;
    std::unique_ptr<RecordingManager> _stage;
    CueRecorder _cues;
};

TEST_F(ScreenFadeTest, AFadeToTheLevelTheScreenHasCuesAtOnceAndStartsNothing)
{
    // When nothing has to run, the cue follows the method called and not the level: FadeTo at its
    // own level gives CueScreenFadedTo even at 255. The target 300 is first limited to 255 and so
    // counts as reached.
    struct Case {
        const char* name;
        int alpha;
        std::function<void(AnimationManager&, CueListener*)> fade;
        int cue;
    };
    const Case cases[] = {
        {"in at 255", 255, [](AnimationManager& s, CueListener* l) { s.FadeIn(500, l); }, CueScreenFadedIn},
        {"out at 0", 0, [](AnimationManager& s, CueListener* l) { s.FadeOut(500, l); }, CueScreenFadedOut},
        {"to 128 at 128", 128, [](AnimationManager& s, CueListener* l) { s.FadeTo(128, 500, l); }, CueScreenFadedTo},
        {"to 300 at 255", 255, [](AnimationManager& s, CueListener* l) { s.FadeTo(300, 500, l); }, CueScreenFadedTo},
    };
    for (const Case& c : cases) {
        _stage->SetMasterAlpha(c.alpha);
        CueRecorder cues;
        c.fade(*_stage, &cues);
        EXPECT_EQ(cues.codes, std::vector<int>{c.cue}) << c.name;
        EXPECT_FALSE(_stage->FadingIn() || _stage->FadingOut()) << c.name;
        // 600 ms is longer than the 500 asked for, so a fade that had started after all would cue
        // a second time by now.
        _ticks.Advance(600);
        _stage->DoIt();
        EXPECT_EQ(cues.codes.size(), 1u) << c.name;
        EXPECT_EQ(_stage->GetMasterAlpha(), c.alpha) << c.name;
    }
}

TEST_F(ScreenFadeTest, AOneSecondFadeOutIsHalfWayAtHalfASecondAndCuesOnceAtTheEnd)
{
    _stage->FadeOut(1000, &_cues);
    EXPECT_TRUE(_stage->FadingOut());
    EXPECT_FALSE(_stage->FadingIn());
    FrameAt(500);
    // The change is cut to a whole number before it is taken off: 255 * 500 / 1000 gives 127,
    // which leaves 128. At 999 ms it is 254, which leaves 1, so black comes only with the full
    // time.
    EXPECT_EQ(_stage->GetMasterAlpha(), 128);
    // The cast lays the overlay over the whole screen at the matching strength.
    Cast* cast = _stage->GetCast();
    EXPECT_EQ(cast->GetScreenAlpha(), 128);
    EXPECT_TRUE(cast->FadeActive());
    // The overlay is as strong as the brightness that is missing: 255 - 128 = 127.
    EXPECT_EQ(_stage->GetFadeCanvas()->GetSurface()->format->alpha, 127);
    EXPECT_TRUE(WholeScreenSent());

    FrameAt(999);
    EXPECT_EQ(_stage->GetMasterAlpha(), 1);
    EXPECT_TRUE(_cues.codes.empty());
    FrameAt(1000);
    EXPECT_EQ(_stage->GetMasterAlpha(), 0);
    EXPECT_EQ(_cues.codes, std::vector<int>{CueScreenFadedOut});
    EXPECT_FALSE(_stage->FadingOut());
    _stage->sent.clear();
    FrameAt(2000);
    EXPECT_EQ(_cues.codes.size(), 1u);
    EXPECT_TRUE(_stage->sent.empty()) << "a still black screen repaints nothing";

    // Back to full brightness the overlay is gone.
    _stage->FadeIn(100, &_cues);
    FrameAt(2100);
    EXPECT_EQ(_stage->GetMasterAlpha(), 255);
    EXPECT_FALSE(cast->FadeActive());
    EXPECT_EQ(_cues.codes, (std::vector<int>{CueScreenFadedOut, CueScreenFadedIn}));
}

// Starts a fade from its tick, as the shell's states do.
class FadingScript : public StageScript {
public:
    void DoScript() override
    {
        if (fade) {
            // Cleared first, so that one assignment starts one fade; otherwise each later tick
            // would start it anew.
            auto start = fade;
            fade = nullptr;
            start();
        }
    }
    std::function<void()> fade;
};

TEST_F(ScreenFadeTest, AFadeOfNoTimeEndsInTheFrameThatStartedItEvenOnAStoppedClock)
{
    FrameAt(40);
    // From here on no time passes, so the fade has to end although the clock stands where it stood
    // at the start.
    _stage->GetGameTime()->Stop();
    _stage->FadeOut(0, &_cues);
    EXPECT_TRUE(_cues.codes.empty()) << "the cue comes from the frame, not from inside the call";
    _stage->DoIt();
    EXPECT_EQ(_stage->GetMasterAlpha(), 0);
    EXPECT_EQ(_cues.codes, std::vector<int>{CueScreenFadedOut});

    FadingScript script;
    _stage->SetScript(&script);
    // The fade now starts inside the frame, from the script's tick. One DoIt() has to start and
    // finish it, so the frame must step the fade after the script has run.
    script.fade = [this] { _stage->FadeIn(0, &_cues); };
    _stage->DoIt();
    // The script is a local and the stage outlives it, so it is taken out before the test returns.
    _stage->SetScript(nullptr);
    EXPECT_EQ(_stage->GetMasterAlpha(), 255);
    EXPECT_EQ(_cues.codes, (std::vector<int>{CueScreenFadedOut, CueScreenFadedIn}));
    EXPECT_FALSE(_stage->FadingIn() || _stage->FadingOut());
}

TEST_F(ScreenFadeTest, FadeTargetsOutsideTheRangeStopAtItsEnds)
{
    struct Case {
        int target;
        int end;
        int cue;
    };
    // A fade that has run cues by the level it ends on, whichever method began it: FadeTo gives
    // CueScreenFadedIn at 255, CueScreenFadedOut at 0 and CueScreenFadedTo in between.
    for (const Case& c : {Case{300, 255, CueScreenFadedIn}, Case{-40, 0, CueScreenFadedOut},
                          Case{180, 180, CueScreenFadedTo}, Case{20, 20, CueScreenFadedTo}}) {
        _stage->SetMasterAlpha(100);
        CueRecorder cues;
        _stage->FadeTo(c.target, 100, &cues);
        EXPECT_EQ(_stage->FadingIn(), c.end > 100) << c.target;
        std::vector<int> seen;
        // Twelve frames of 10 ms run 20 ms past the end. The level is noted in each one, since
        // limiting only the final value would not do: from 100 towards 300 it would stand at 260
        // after 80 ms.
        for (int frame = 0; frame < 12; ++frame) {
            _ticks.Advance(10);
            _stage->DoIt();
            seen.push_back(_stage->GetMasterAlpha());
        }
        EXPECT_EQ(_stage->GetMasterAlpha(), c.end) << c.target;
        for (int alpha : seen) {
            EXPECT_TRUE(alpha >= 0 && alpha <= 255) << c.target << " passed " << alpha;
        }
        EXPECT_EQ(cues.codes, std::vector<int>{c.cue}) << c.target;
    }
    // Setting the level directly is limited to the same range.
    _stage->SetMasterAlpha(300);
    EXPECT_EQ(_stage->GetMasterAlpha(), 255);
    _stage->SetMasterAlpha(-5);
    EXPECT_EQ(_stage->GetMasterAlpha(), 0);
}

TEST_F(ScreenFadeTest, AFadeStartedFromTheCueOfAnEndingFadeRuns)
{
    // The second fade is started by the cue of the first, while the stage is still ending that
    // one. The stage must have put the old fade away before it cues, or it would wipe out the new
    // one.
    struct Case {
        const char* name;
        int from;
        std::function<void(AnimationManager&, CueListener*)> first;
        std::function<void(AnimationManager&, CueListener*)> second;
        std::vector<int> cues;
        int end;
    };
    const Case cases[] = {
        {"in, then out", 0, [](AnimationManager& s, CueListener* l) { s.FadeIn(100, l); },
         [](AnimationManager& s, CueListener* l) { s.FadeOut(100, l); }, {CueScreenFadedIn, CueScreenFadedOut}, 0},
        {"down to a level, then out", 255, [](AnimationManager& s, CueListener* l) { s.FadeTo(100, 100, l); },
         [](AnimationManager& s, CueListener* l) { s.FadeOut(100, l); }, {CueScreenFadedTo, CueScreenFadedOut}, 0},
        {"down to a level, then in", 255, [](AnimationManager& s, CueListener* l) { s.FadeTo(100, 100, l); },
         [](AnimationManager& s, CueListener* l) { s.FadeIn(100, l); }, {CueScreenFadedTo, CueScreenFadedIn}, 255},
        // Asked for the level just reached: its cue comes at once and nothing more follows.
        {"in, then in again", 0, [](AnimationManager& s, CueListener* l) { s.FadeIn(100, l); },
         [](AnimationManager& s, CueListener* l) { s.FadeIn(100, l); }, {CueScreenFadedIn, CueScreenFadedIn}, 255},
        {"out, then to 0", 255, [](AnimationManager& s, CueListener* l) { s.FadeOut(100, l); },
         [](AnimationManager& s, CueListener* l) { s.FadeTo(0, 100, l); }, {CueScreenFadedOut, CueScreenFadedTo}, 0},
    };
    for (const Case& c : cases) {
        _stage->SetMasterAlpha(c.from);
        CueRecorder cues;
        AnimationManager& stage = *_stage;
        auto second = c.second;
        // The reaction passes the same recorder on, so the cues of both fades end up in one list
        // in the order they came.
        cues.react = [&stage, &cues, second](int) { second(stage, &cues); };
        c.first(stage, &cues);
        // The loop sees no gap between the two fades, because the second is already running when
        // the frame that ended the first returns.
        RunFade();
        // These 250 ms are longer than either fade, so a cue that comes twice or a level that
        // still moves would show.
        for (int frame = 0; frame < 5; ++frame) {
            _ticks.Advance(50);
            _stage->DoIt();
        }
        EXPECT_EQ(cues.codes, c.cues) << c.name;
        EXPECT_EQ(_stage->GetMasterAlpha(), c.end) << c.name;
        EXPECT_FALSE(_stage->FadingIn() || _stage->FadingOut()) << c.name;
    }
}

TEST_F(ScreenFadeTest, ANewFadeReplacesARunningOneFromWhereTheScreenIs)
{
    CueRecorder first;
    CueRecorder second;
    _stage->FadeOut(1000, &first);
    FrameAt(500);
    ASSERT_EQ(_stage->GetMasterAlpha(), 128);
    _stage->FadeIn(500, &second);
    FrameAt(750);
    // The new fade starts from 128 and has 127 to go. After 250 of its 500 ms it has done 63, cut
    // down from 63.5, which makes 191.
    EXPECT_EQ(_stage->GetMasterAlpha(), 191);
    FrameAt(1000);
    EXPECT_EQ(_stage->GetMasterAlpha(), 255);
    // A fade that is replaced never reaches its end, so its listener hears nothing.
    EXPECT_TRUE(first.codes.empty());
    EXPECT_EQ(second.codes, std::vector<int>{CueScreenFadedIn});
}

TEST_F(ScreenFadeTest, AScreenModeChangeIsAppliedAtTheEndOfTheFrameAndRepaintsEverything)
{
    // Shown rectangle by rectangle, so the repaint is in what was sent, whatever video memory
    // the driver reports; the flips of a double-buffered screen are the next test's.
    _host.allowDoubleBuffer = false;
    _stage->SetLogLevel(2);
    _stage->SetScreenMode(false);
    EXPECT_FALSE(_stage->AboutToSetNewScreenMode()) << "the mode it is in already";
    _stage->ResetScreenMode();
    EXPECT_FALSE(_stage->AboutToSetNewScreenMode()) << "only a full screen is reset";

    _stage->SetScreenMode(true);
    EXPECT_TRUE(_stage->AboutToSetNewScreenMode());
    // So far it is only a wish: the screen keeps its mode until the frame ends.
    EXPECT_FALSE(_stage->IsFullScreen());
    _stage->DoIt();
    EXPECT_TRUE(_stage->IsFullScreen());
    EXPECT_FALSE(_stage->AboutToSetNewScreenMode());
    EXPECT_EQ(_host.cursorShown, 1);
    EXPECT_EQ(LogLinesWith("SET SCREEN MODE 1"), 1);
    // The change comes after this frame's painting, so the full repaint is queued and goes out
    // with the next frame.
    EXPECT_TRUE(_stage->RepaintAllQueued());
    _stage->sent.clear();
    _stage->DoIt();
    EXPECT_TRUE(WholeScreenSent());

    _stage->SetScreenMode(true);
    EXPECT_FALSE(_stage->AboutToSetNewScreenMode());
    // Asking again for full screen is no wish, but a reset is one although the mode stays the
    // same. The second ShowCursor() call shows that the mode really was set again.
    _stage->ResetScreenMode();
    EXPECT_TRUE(_stage->AboutToSetNewScreenMode());
    _stage->DoIt();
    EXPECT_TRUE(_stage->IsFullScreen());
    EXPECT_EQ(_host.cursorShown, 2);

    _stage->SetScreenMode(false);
    _stage->DoIt();
    EXPECT_FALSE(_stage->IsFullScreen());
    EXPECT_EQ(LogLinesWith("SET SCREEN MODE 0"), 1);
    // The surface is asked for anew, since a change of mode may replace the one SDL gave before.
    EXPECT_EQ(_stage->GetSurface()->flags & SDL_FULLSCREEN, 0u);
}

TEST_F(ScreenFadeTest, SeveralModeWishesInOneFrameApplyTheLastOne)
{
    // The last wish is the mode the screen already has. It must still cancel the one before it; if
    // it were just ignored as no change, the first wish would be carried out.
    _stage->SetScreenMode(true);
    _stage->SetScreenMode(false);
    _stage->DoIt();
    EXPECT_FALSE(_stage->IsFullScreen());

    _stage->SetScreenMode(true);
    _stage->DoIt();
    ASSERT_TRUE(_stage->IsFullScreen());
    _stage->SetScreenMode(false);
    _stage->SetScreenMode(true);
    _stage->DoIt();
    EXPECT_TRUE(_stage->IsFullScreen());
}

// However many full-screen frames ran, and wherever its whole-screen repaints stood, the window
// that follows shows the background and every member.
TEST_F(ScreenFadeTest, BackInAWindowTheWholeScreenIsPaintedAgain)
{
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    ASSERT_NE(info, nullptr);
    // The threshold equals the memory reported, which is enough, so the host's answer alone
    // decides on double buffering in the loop below.
    _stage->SetVideoMemThreshold(info->video_mem);
    SDL_PixelFormat* format = _stage->GetSurface()->format;
    testing_support::SurfacePtr background(PatternBackground(format));
    // The image gets a converted copy of its own, because background is needed again for the
    // reference picture.
    Image backgroundImage(new Canvas(SDL_ConvertSurface(background.get(), format, 0)), Rectangle(0, 0, 800, 600));
    Cast* cast = _stage->GetCast();
    cast->SetBackground(&backgroundImage);
    new BoxMember(cast, 300, 200, 120, 80, 3, Color(200, 40, 40, 255));

    for (bool doubleBuffer : {false, true}) {
        for (int fullScreenFrames = 1; fullScreenFrames <= 4; ++fullScreenFrames) {
            SCOPED_TRACE(testing::Message() << (doubleBuffer ? "double" : "single") << " buffered, "
                                            << fullScreenFrames << " frames in full screen");
            _host.allowDoubleBuffer = doubleBuffer;
            _stage->SetScreenMode(true);
            // The first of these frames still paints in the window and switches at its end. The
            // frame that later carries out the return paints in full screen, so the number of
            // full-screen paintings is again fullScreenFrames.
            for (int frame = 0; frame < fullScreenFrames; ++frame) {
                _stage->DoIt();
            }
            ASSERT_TRUE(_stage->IsFullScreen());
            ASSERT_EQ(_stage->IsDoubleBuffered(), doubleBuffer);
            _stage->SetScreenMode(false);
            _stage->DoIt();
            ASSERT_FALSE(_stage->IsFullScreen());
            // What went out up to the switch is dropped, so the whole-screen rectangle has to come
            // from one of the three window frames.
            _stage->sent.clear();
            for (int frame = 0; frame < 3; ++frame) {
                _stage->DoIt();
            }
            EXPECT_TRUE(WholeScreenSent());
            // The rectangle shows that the screen was sent, the comparison that its pixels are
            // right; either could hold without the other.
            testing_support::SurfacePtr expected(RenderFromScratch(*_stage, background.get()));
            EXPECT_TRUE(testing_support::SurfacesMatch(expected.get(), _stage->GetSurface(), 0, "window-again", false));
        }
    }
    // The image is a local and is destroyed before the stage, so the cast must not keep it.
    cast->SetBackground(nullptr);
}

TEST_F(ScreenFadeTest, AFullScreenIsDoubleBufferedOnlyWithVideoMemoryAndLeave)
{
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    ASSERT_NE(info, nullptr);
    struct Case {
        Uint32 threshold;
        bool allow;
        bool highDetail;
        bool doubleBuffered;
        bool memoryLine;
    };
    _stage->SetLogLevel(2);
    const Uint32 memory = info->video_mem;
    // Memory equal to the threshold suffices; one less does not. The log line appears only when
    // memory is the reason, not when the host forbids double buffering or detail is low.
    const Case cases[] = {
        {memory + 1, true, true, false, true},
        {memory, true, true, true, false},
        {memory, false, true, false, false},
        {memory, true, false, false, false},
    };
    for (const Case& c : cases) {
        std::string what = "threshold " + std::to_string(c.threshold) + (c.allow ? " allowed" : "") +
                           (c.highDetail ? " high detail" : "");
        const std::string memoryLine = "Not enough video memory -- using single buffering: " + std::to_string(memory);
        // Counted beforehand, because lines logged in earlier cases would otherwise be counted
        // again.
        int memoryLines = LogLinesWith(memoryLine);
        _host.allowDoubleBuffer = c.allow;
        _host.highDetail = c.highDetail;
        _stage->SetVideoMemThreshold(c.threshold);
        _stage->SetScreenMode(true);
        _stage->DoIt();
        ASSERT_TRUE(_stage->IsFullScreen()) << what;
        EXPECT_EQ(_stage->IsDoubleBuffered(), c.doubleBuffered) << what;
        EXPECT_EQ(LogLinesWith(memoryLine) - memoryLines, c.memoryLine ? 1 : 0) << what;
        // A double-buffered frame is shown with a flip, a single-buffered one rectangle by rectangle.
        int flips = _stage->flips;
        int updates = _stage->updates;
        _stage->DoIt();
        EXPECT_EQ(_stage->flips - flips, c.doubleBuffered ? 1 : 0) << what;
        EXPECT_EQ(_stage->updates - updates, c.doubleBuffered ? 0 : 1) << what;
        // Back to the window, or the next case's wish for full screen would be for the mode
        // already set and its settings would never be read.
        _stage->SetScreenMode(false);
        _stage->DoIt();
    }
}

} // namespace
