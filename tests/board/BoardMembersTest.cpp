/*
 * Runs the board's visible members on the test clock and compares their frames, positions and
 * opacity at chosen moments. The marker, the score popup, the gem pulse and the cell flash are
 * moved on by Run, so the expected frame lists are tied to the step used between two reads. The
 * cell popup and pulse tests take their cases from tables, and the other tests share one fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/board/GameMemberType.h"
#include "game/board/ScorePopup.h"
#include "tests/board/BoardViewSupport.h"
#include "tests/support/CasePrinting.h"

using namespace board_view_testing;

namespace {

class BoardMembersTest : public BoardViewTest {
protected:
    // The frame of the member after every step ms, for ms in all.
    std::vector<int> FramesOver(CastMemberImage* member, unsigned int all, unsigned int step)
    {
        std::vector<int> frames;
        for (unsigned int passed = 0; passed < all; passed += step) {
            Run(step);
            frames.push_back(member->GetFrame());
        }
        return frames;
    }
};

TEST_F(BoardMembersTest, TheMarkerBlinksOnItsCellAndStaysWhereItIsWhenItForgetsIt)
{
    Load(PlainLayout);
    OrvanSpace* cell = _board->GetSpace(1, 2);
    EXPECT_FALSE(_marker->IsPlaced());
    _marker->AttachTo(cell);
    Run(10);
    EXPECT_TRUE(_marker->IsPlaced());
    EXPECT_EQ(_marker->GetX(), cell->GetX());
    // The frame changes every 100 ms and wraps after four: the reads at 110, 210, 310, 410 and 510
    // ms give 1, 2, 3, 0 and 1.
    EXPECT_EQ(FramesOver(_marker, 500, 100), (std::vector<int>{1, 2, 3, 0, 1}));

    _marker->AttachTo(nullptr);
    EXPECT_EQ(_marker->GetAttached(), nullptr);
    EXPECT_TRUE(_marker->IsPlaced());
    EXPECT_EQ(_marker->GetY(), cell->GetY());

    _marker->AttachTo(cell);
    _marker->HideOffScreen();
    EXPECT_EQ(_marker->GetAttached(), cell);
    EXPECT_FALSE(_marker->IsPlaced());
    // A marker off the screen stops blinking although it keeps its cell, so three frame times
    // leave the frame unchanged.
    const int frame = _marker->GetFrame();
    Run(300);
    EXPECT_EQ(_marker->GetFrame(), frame);
}

TEST_F(BoardMembersTest, AScorePopupRisesInTwoHalvesFadesOutAndDeletesItself)
{
    // Odd values show the rounding: the halves of 1001 and 41 are 500 and 20, so the popup ends 40
    // pixels up at 160, not at 159.
    _config->_popupTime = 1001;
    _config->_popupDistance = 41;
    auto* popup = new ScorePopup(_config.get(), _cast, "+26", _config->_popupFont, _config->_popupColor, 300, 200);
    EXPECT_EQ(popup->GetPriority(), BoardPriority::ScorePopup);
    // Where the popup is and how opaque, read through the cast, which lets it go at the end.
    struct Seen {
        int y;
        int alpha;
    };
    auto look = [&]() -> Seen {
        for (CastMember* member : _cast->GetCastMembers()) {
            if (member->GetClassMemberType() == GameMemberTypeScorePopup) {
                return {member->GetY(), member->GetAlpha()};
            }
        }
        return {-1, -1};
    };
    // The popup still stands at its start after 100 ms; by 605 ms the first half is over, at 200 -
    // 20 = 180.
    Run(100);
    EXPECT_EQ(look().y, 200);
    // Each half takes 500 ms and 20 pixels; only the second fades.
    Run(505);
    EXPECT_NEAR(look().y, 180, 1);
    EXPECT_EQ(look().alpha, 255);
    // Midway through the second half it is 10 pixels higher, at 170, and about half faded; the
    // wide alpha bounds leave room for frame timing.
    Run(250);
    EXPECT_NEAR(look().y, 170, 1);
    EXPECT_LT(look().alpha, 200);
    EXPECT_GT(look().alpha, 60);
    // look gives y -1 once the popup has left the cast, so the last real height is kept for the
    // check after the wait.
    int last = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            const int y = look().y;
            last = y < 0 ? last : y;
            return y < 0;
        },
        400));
    EXPECT_EQ(last, 160);
}

TEST_F(BoardMembersTest, APopupOfNegativeTimeEndsAtOnceWithALogLine)
{
    _config->_popupTime = -500;
    new ScorePopup(_config.get(), _cast, "+1", _config->_popupFont, _config->_popupColor, 300, 200);
    Run(200);
    EXPECT_EQ(CountMembers(GameMemberTypeScorePopup), 0);
    EXPECT_TRUE(testing_support::DebugLogContains("WARNING: popuppoints time -500 is negative; 0 is used"));
}

// An empty shown means that no popup may appear.
struct PopupCase {
    const char* name;
    int points;
    bool highDetail;
    const char* shown;
};

void PrintTo(const PopupCase& c, std::ostream* out)
{
    testing_support::PrintFields(out, "name", c.name, "points", c.points, "highDetail", c.highDetail, "shown", c.shown);
}

class CellPopupTest : public BoardViewTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(CellPopupTest, ACellShowsItsPointsOnlyInHighDetail)
{
    const PopupCase& c = GetParam();
    Load(PlainLayout);
    _app->SetHighDetail(c.highDetail);
    OrvanSpace* cell = _board->GetSpace(3, 1);
    cell->_points = c.points;
    cell->ShowPointsPopup();
    const std::vector<std::string> expected =
        *c.shown ? std::vector<std::string>{std::string(c.shown) + "@320,410"} : std::vector<std::string>{};
    EXPECT_EQ(Popups(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CellPopupTest,
                         ::testing::Values(PopupCase{"Gain", 26, true, "+26"}, PopupCase{"Loss", -50, true, "-50"},
                                           PopupCase{"Nothing", 0, true, ""},
                                           PopupCase{"LowDetail", 26, false, ""}),
                         testing_support::CaseNamed());

// With stop set, StopLooping is called at step 5, inside the second pass.
struct PulseCase {
    const char* name;
    int effect;
    bool forever;
    bool stop;
    // Frames after each 75 ms step: 1, 2, 3, 0 per pass, resting on 0.
    int passes;
};

void PrintTo(const PulseCase& c, std::ostream* out)
{
    testing_support::PrintFields(out, "name", c.name, "effect", c.effect, "forever", c.forever, "stop", c.stop,
                                 "passes", c.passes);
}

class GemPulseTest : public BoardViewTest, public ::testing::WithParamInterface<PulseCase> {};

TEST_P(GemPulseTest, PulsesRunTheirPassesAndAStopEndsTheOneUnderWay)
{
    const PulseCase& c = GetParam();
    Load(PlainLayout);
    Fill(SwapPicture);
    Item* gem = _board->GetItem(1, 1);
    gem->PlayEffect(c.effect, c.forever);
    // The reads that follow fall 5 ms after a frame change instead of on the boundary itself.
    Run(5);
    std::vector<int> frames;
    for (int step = 0; step < 4 * 6; ++step) {
        // Step 5 is the second frame of the second pass. That pass still runs to its end, so the
        // case expects 2 passes, which is 8 steps, and 0 from then on.
        if (c.stop && step == 5) {
            gem->StopLooping();
        }
        frames.push_back(gem->GetFrame());
        Run(75);
    }
    std::vector<int> expected;
    for (int step = 0; step < 4 * 6; ++step) {
        // Steps 0 to 3 give 1, 2, 3, 0; with one pass the steps from 4 on expect the resting 0.
        // The 6 passes of ForeverRunsOn fill the 24 steps, so there the window ends, not the
        // pulse.
        expected.push_back(step < 4 * c.passes ? (step + 1) % 4 : 0);
    }
    EXPECT_EQ(frames, expected);
    EXPECT_TRUE(Shows(gem, _config->_itemImages[gem->GetKind()]));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GemPulseTest,
    ::testing::Values(PulseCase{"Once", ItemEffectPulseOnce, false, false, 1},
                      PulseCase{"HintPulse", ItemEffectHintPulse, false, false, 4},
                      PulseCase{"ForeverUntilStopped", ItemEffectHintPulse, true, true, 2},
                      PulseCase{"ForeverRunsOn", ItemEffectHintPulse, true, false, 6}),
    testing_support::CaseNamed());

TEST_F(BoardMembersTest, ACellFlashesItsFourFramesAndRestsOrHides)
{
    Load(PlainLayout);
    OrvanSpace* resting = _board->GetSpace(0, 0);
    OrvanSpace* hiding = _board->GetSpace(1, 0);
    // FlashCell leaves its cell visible when the frames are over, while Flash hides it.
    resting->FlashCell(1);
    hiding->Flash(2);
    Run(5);
    std::vector<int> frames;
    for (int step = 0; step < 5; ++step) {
        Run(100);
        frames.push_back(resting->GetFrame());
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 0}));
    EXPECT_TRUE(resting->IsVisible());
    EXPECT_FALSE(hiding->IsVisible());

    // The flag is raised by hand, so the check shows that giving a cell a picture clears it.
    _script->_sweepRunning = true;
    resting->SetImage(_config->_goldSpaceImage);
    EXPECT_FALSE(_script->_sweepRunning);
}

} // namespace
