/*
 * Paints progress bars and compares them pixel by pixel with pictures the tests draw themselves.
 * The first fixture paints bars that belong to no cast onto a navy canvas of its own, which
 * isolates the bar's drawing from the stage. The second puts a bar on a stage driven by a fake
 * clock and checks that each change repaints enough of the screen, and no stale pixels remain.
 * There the reference is every visible member rendered anew over the plain background, so a missed
 * repaint shows up as a difference.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "framework/runtime/Application.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMemberProgress.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/TextSurface.h"
#include "tests/stage/MemberTestSupport.h"
#include "tests/support/StageTestSupport.h"
#include "tests/support/SurfaceCompare.h"
#include "tests/support/TestSupport.h"

using namespace stage_support;
using testing_support::DebugLogContains;
using testing_support::FakeTicks;
using testing_support::NewSurface32;
using testing_support::PixelAt;
using testing_support::SurfacePtr;
using testing_support::SurfacesMatch;

namespace {

const Color White(255, 255, 255);
const Color Black(0, 0, 0);
const Color Navy(20, 30, 90);
const Color Green(40, 200, 60);
const Color Orange(250, 150, 20);
// The colour that UseTransparency(bool) makes see-through. Until that call it is painted like any
// other, which the colour test relies on.
const Color Magenta(254, 0, 254);

::testing::AssertionResult Near(const Color& actual, const Color& expected, int tolerance = 3)
{
    return testing_support::ColorsNear(actual, expected, tolerance);
}

void Fill(SDL_Surface* s, const Color& c)
{
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, c.r, c.g, c.b));
}

void Put(SDL_Surface* s, int x, int y, const Color& c)
{
    SDL_Rect r{static_cast<Sint16>(x), static_cast<Sint16>(y), 1, 1};
    SDL_FillRect(s, &r, SDL_MapRGB(s->format, c.r, c.g, c.b));
}

// A bar drawn pixel by pixel: the outline, then the filled columns of the inside, then the rest.
SurfacePtr ExpectedBar(int w, int h, int percent, Color frame, Color bar, Color under = Black)
{
    SurfacePtr s(NewSurface32(w, h));
    // Integer division cuts off part columns: 98 inner columns at 50 percent give 49, and 5 inner
    // columns at 99 percent give 495 / 100 = 4, so a narrow bar looks full only at 100.
    const int filled = (w - 2) * percent / 100;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // When a side is shorter than three pixels every pixel satisfies this, so there is no
            // inside left to fill.
            bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            // Inner columns start at x 1, hence x - 1: with 49 filled columns, x 1 to 49 take the
            // bar colour and x 50 is the first one left over.
            Put(s.get(), x, y, edge ? frame : (x - 1 < filled ? bar : under));
        }
    }
    return s;
}

// The picture over a navy canvas of the given size at (x, y).
SurfacePtr OnNavy(SDL_Surface* picture, int canvasW, int canvasH, int x, int y)
{
    SurfacePtr s(NewSurface32(canvasW, canvasH));
    Fill(s.get(), Navy);
    // SDL reads just the position from a destination rectangle; the zero width and height do not
    // limit the blit.
    SDL_Rect at{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(picture, nullptr, s.get(), &at);
    return s;
}

// Pixels of drawn that differ from background outside r.
int ChangedOutside(SDL_Surface* drawn, SDL_Surface* background, const Rectangle& r)
{
    // Counts pixels rather than stopping at the first, so a failure shows how much was drawn
    // astray. The background must be at least as large as drawn, since it is read at the same
    // coordinates.
    int changed = 0;
    for (int y = 0; y < drawn->h; ++y) {
        for (int x = 0; x < drawn->w; ++x) {
            if (r.Contains(x, y)) {
                continue;
            }
            Color a = PixelAt(drawn, x, y);
            Color b = PixelAt(background, x, y);
            changed += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    }
    return changed;
}

class CastMemberProgressTest : public FontStageTest {
protected:
    CastMemberProgressTest() : FontStageTest(14) {}

    void SetUp() override
    {
        FontStageTest::SetUp();
        // A fatal assertion in the base SetUp merely returns from that function, so without this
        // test the code would go on with a fixture that is only half set up.
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_NE(OpenScreen(), nullptr);
    }

    // A bar outside any cast: white frame, green bar, black inside.
    std::unique_ptr<CastMemberProgress> Loose(int w, int h, int x = 10, int y = 10)
    {
        return std::make_unique<CastMemberProgress>(nullptr, font.get(), White, Green, w, h, x, y, 1);
    }

    // What the member paints onto a navy canvas with no clip of the stage's.
    SurfacePtr PaintOnNavy(CastMemberProgress& member, int w = 160, int h = 60)
    {
        // The canvas starts out holding the new surface; the lines below hand it over to out.
        Canvas canvas(NewSurface32(w, h));
        canvas.Clear(Navy);
        member.Paint(&canvas);
        SurfacePtr out(canvas.GetSurface());
        // Detaches the surface before the canvas goes out of scope, so that out is left as its one
        // owner and the pixels outlive the canvas.
        canvas.SetSurface(nullptr);
        return out;
    }
};

TEST_F(CastMemberProgressTest, BarShowsOutlineInsideAndTheFilledPartByIntegerDivision)
{
    // percent is what the caller sets and shownPercent what the bar keeps: values are held to 0 to
    // 100, so 150 becomes 100 and -5 becomes 0.
    struct Case {
        int w;
        int h;
        int percent;
        int shownPercent;
    };
    // The 7 x 5 bars have just 5 inner columns, which makes the rounding visible: 50 percent fills
    // 2 of them and 99 percent fills 4.
    const std::vector<Case> cases = {
        {100, 20, 0, 0},    {100, 20, 1, 1},     {100, 20, 50, 50}, {100, 20, 99, 99},
        {100, 20, 100, 100}, {100, 20, 150, 100}, {100, 20, -5, 0},  {7, 5, 50, 50},
        {7, 5, 99, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " at " + std::to_string(c.percent));
        auto bar = Loose(c.w, c.h);
        bar->SetPercent(c.percent);
        EXPECT_EQ(bar->GetPercent(), c.shownPercent);
        SurfacePtr expected = ExpectedBar(c.w, c.h, c.shownPercent, White, Green);
        SurfacePtr painted = PaintOnNavy(*bar);
        EXPECT_TRUE(SurfacesMatch(OnNavy(expected.get(), 160, 60, 10, 10).get(), painted.get(), 0, "bar", false));
    }

    // 98 x 50 / 100 columns: the last green column is x 49, the first black one x 50.
    auto half = Loose(100, 20);
    half->SetPercent(50);
    SurfacePtr painted = PaintOnNavy(*half);
    EXPECT_TRUE(Near(PixelAt(painted.get(), 10 + 49, 10 + 10), Green));
    EXPECT_TRUE(Near(PixelAt(painted.get(), 10 + 50, 10 + 10), Black));
}

TEST_F(CastMemberProgressTest, ColoursChangeForTheNextPaint)
{
    auto bar = Loose(40, 10);
    bar->SetPercent(25);
    bar->SetUnderColor(Magenta);
    // Takes the outline colour first and the bar colour second, matching the order in ExpectedBar.
    // 25 percent of 38 inner columns is 9.
    bar->SetColor(Orange, White);
    SurfacePtr expected = ExpectedBar(40, 10, 25, Orange, White, Magenta);
    EXPECT_TRUE(SurfacesMatch(OnNavy(expected.get(), 160, 60, 10, 10).get(), PaintOnNavy(*bar).get(), 0, "colours",
                              false));
}

TEST_F(CastMemberProgressTest, BarsUnderThreePixelsAcrossAreAllOutline)
{
    struct Case {
        int w;
        int h;
    };
    for (const Case& c : std::vector<Case>{{1, 1}, {2, 9}, {9, 2}, {1, 12}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        auto bar = Loose(c.w, c.h);
        // Full on purpose: if any inside were drawn on these sizes, green would show among the
        // white.
        bar->SetPercent(100);
        SurfacePtr frameOnly(NewSurface32(c.w, c.h));
        Fill(frameOnly.get(), White);
        EXPECT_TRUE(SurfacesMatch(OnNavy(frameOnly.get(), 160, 60, 10, 10).get(), PaintOnNavy(*bar).get(), 0,
                                  "thin", false));
    }
}

TEST_F(CastMemberProgressTest, SizesUnderOnePixelAreRefusedAndLoseNothing)
{
    for (auto [w, h] : std::vector<std::pair<int, int>>{{0, 10}, {10, 0}, {-4, 6}}) {
        auto none = Loose(w, h);
        EXPECT_EQ(none->GetW(), 0);
        EXPECT_EQ(none->GetH(), 0);
        // None of these calls has a picture to work on. They must do no harm, and painting
        // afterwards must leave the canvas untouched.
        none->SetPercent(50);
        none->SetText("Nothing", 3);
        none->SetScale(2.0f);
        none->UseTransparency(true);
        SurfacePtr navy(NewSurface32(160, 60));
        Fill(navy.get(), Navy);
        EXPECT_TRUE(SurfacesMatch(navy.get(), PaintOnNavy(*none).get(), 0, "none", false));
    }
    EXPECT_TRUE(DebugLogContains("WARNING: CastMemberProgress refused a bar of 0 x 10 pixels"));
    EXPECT_TRUE(DebugLogContains("WARNING: CastMemberProgress refused a bar of -4 x 6 pixels"));

    auto bar = Loose(30, 8);
    bar->SetPercent(50);
    // A refusal on a bar that already has a size differs from one at construction: the old size,
    // percentage and picture all stay.
    bar->SetDimensions(0, 8);
    EXPECT_EQ(bar->GetW(), 30) << "a refused size keeps the bar as it was";
    SurfacePtr expected = ExpectedBar(30, 8, 50, White, Green);
    EXPECT_TRUE(SurfacesMatch(OnNavy(expected.get(), 160, 60, 10, 10).get(), PaintOnNavy(*bar).get(), 0, "kept",
                              false));
}

TEST_F(CastMemberProgressTest, ResizedBarIsDrawnWholeAtItsNewSize)
{
    auto bar = Loose(100, 20);
    bar->SetPercent(50);
    // Painted once at the old size first, so the resize has to replace a picture that already
    // exists. The result is not needed.
    PaintOnNavy(*bar);
    // Once smaller and once larger. The 50 percent carry over and are worked out anew from the
    // width: 19 of 38 inner columns, then 64 of 128.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{40, 8}, {130, 30}}) {
        bar->SetDimensions(w, h);
        EXPECT_EQ(bar->GetW(), w);
        SurfacePtr expected = ExpectedBar(w, h, 50, White, Green);
        EXPECT_TRUE(SurfacesMatch(OnNavy(expected.get(), 160, 60, 10, 10).get(), PaintOnNavy(*bar).get(), 0,
                                  "resized-" + std::to_string(w), false));
    }
}

TEST_F(CastMemberProgressTest, SetTextCutsTheLabelToNinetyCharactersAndKeepsTheNumberInRange)
{
    const std::string long95(95, 'x');
    struct Case {
        std::string label;
        int number;
        std::string text;
    };
    // The limit of 90 counts the label alone; the space and the number come on top, so the second
    // text has 94 characters. Numbers are held to 0 to 100 like the percentage, and percent signs
    // in a label are kept as plain text instead of being read as a format.
    const std::vector<Case> cases = {
        {"Level", 5, "Level 5"},
        {long95, 120, std::string(90, 'x') + " 100"},
        {"Done", -3, "Done 0"},
        {"100%d%s", 7, "100%d%s 7"},
        {"", 42, " 42"},
    };
    auto bar = Loose(100, 20);
    for (const Case& c : cases) {
        bar->SetText(c.label, c.number);
        EXPECT_EQ(bar->GetText(), c.text);
    }
}

TEST_F(CastMemberProgressTest, LabelIsCentredOnceAndLaterLabelsStartWhereTheFirstDid)
{
    const int w = 200;
    const int h = 24;
    auto bar = Loose(w, h);
    bar->SetPercent(30);
    // Setting a text colour alone must not make a label appear, which the comparison below
    // confirms before any text is set.
    bar->SetTextColor(Orange);
    SurfacePtr plainBar = ExpectedBar(w, h, 30, White, Green);
    EXPECT_TRUE(SurfacesMatch(OnNavy(plainBar.get(), 220, 60, 10, 10).get(), PaintOnNavy(*bar, 220).get(), 0,
                              "no-label", false))
        << "a bar without a label shows none";

    // The label as the bar draws it: rendered in its colour and blitted onto the bar.
    auto withLabel = [&](const std::string& text, int x) {
        SurfacePtr s = ExpectedBar(w, h, 30, White, Green);
        Canvas canvas(s.get());
        TextSurface label(text, font.get(), Orange, 255);
        // Two pixels above the vertical middle of the bar. The coordinates are the bar's own,
        // since OnNavy places the finished picture on the canvas later.
        label.Blit(&canvas, x, (h - label.GetH()) / 2 - 2);
        // The canvas only borrows s here, so it has to let go before it is destroyed and s is
        // returned.
        canvas.SetSurface(nullptr);
        return s;
    };
    TextSurface first("Level 5", font.get(), Orange, 255);
    ASSERT_GT(first.GetW(), 0);
    // Centred and then moved 10 to the left: a first label 50 pixels wide on the 200 wide bar
    // would start at 75 - 10 = 65. This x is worked out from the first label and used again for
    // the second.
    const int x = (w - first.GetW()) / 2 - 10;

    bar->SetText("Level", 5);
    EXPECT_TRUE(SurfacesMatch(OnNavy(withLabel("Level 5", x).get(), 220, 60, 10, 10).get(),
                              PaintOnNavy(*bar, 220).get(), 2, "first-label", false));

    // Centring this wider label afresh would give a smaller x. Keeping the first one stops the
    // text from jumping sideways as the number gains digits.
    bar->SetText("Level", 100);
    EXPECT_TRUE(SurfacesMatch(OnNavy(withLabel("Level 100", x).get(), 220, 60, 10, 10).get(),
                              PaintOnNavy(*bar, 220).get(), 2, "second-label", false))
        << "a wider label starts at the first one's x";

    bar->SetText("");
    EXPECT_TRUE(SurfacesMatch(OnNavy(plainBar.get(), 220, 60, 10, 10).get(), PaintOnNavy(*bar, 220).get(), 0,
                              "label-gone", false));
}

TEST_F(CastMemberProgressTest, LabelAlphaIsItsOwnUntilSetToFollowTheMember)
{
    auto bar = Loose(200, 24);
    bar->SetTextColor(Orange);
    bar->SetText("Loading", 50);
    SurfacePtr labelled = PaintOnNavy(*bar, 220);
    SurfacePtr plain = OnNavy(ExpectedBar(200, 24, 0, White, Green).get(), 220, 60, 10, 10);
    // Makes sure the label can be seen at all; otherwise the faint label would match the plain bar
    // for the wrong reason.
    ASSERT_FALSE(SurfacesMatch(plain.get(), labelled.get(), 2, "labelled", false));

    // At 1 of 255 a label pixel changes the bar by no more than the tolerance of 2 used in this
    // comparison.
    bar->SetTextAlpha(1);
    EXPECT_TRUE(SurfacesMatch(plain.get(), PaintOnNavy(*bar, 220).get(), 2, "faint-label", false))
        << "a label alpha of 1 all but hides the label";

    // Zero does not mean invisible here. It gives up the label's own alpha, so the label is drawn
    // at the member's 255 and matches the first painting exactly.
    bar->SetTextAlpha(0);
    EXPECT_TRUE(SurfacesMatch(labelled.get(), PaintOnNavy(*bar, 220).get(), 0, "member-alpha", false))
        << "the label follows the member's alpha of 255 again";

    // With the label following the member, one call has to make bar and label vanish together.
    bar->SetAlpha(0);
    SurfacePtr navy(NewSurface32(220, 60));
    Fill(navy.get(), Navy);
    EXPECT_TRUE(SurfacesMatch(navy.get(), PaintOnNavy(*bar, 220).get(), 0, "faded", false));
}

TEST_F(CastMemberProgressTest, UseTransparencyKeysTheStageColourWhateverTheFlag)
{
    // The overload with a flag acts the same for false as for true, so false does not switch the
    // transparency off.
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag ? "true" : "false");
        auto bar = Loose(20, 6);
        bar->SetUnderColor(Magenta);
        bar->SetPercent(50);
        bar->UseTransparency(flag);
        // Navy stands for the see-through part: the inside was magenta, and once keyed it lets the
        // canvas show.
        SurfacePtr expected = ExpectedBar(20, 6, 50, White, Green, Navy);
        EXPECT_TRUE(SurfacesMatch(OnNavy(expected.get(), 160, 60, 10, 10).get(), PaintOnNavy(*bar).get(), 0, "keyed",
                                  false));
    }

    auto bar = Loose(20, 6);
    bar->SetPercent(50);
    // This overload takes the colour to key. The filled columns are green, so they are the ones
    // that turn navy while the unfilled inside stays black.
    bar->UseTransparency(Green);
    SurfacePtr expected = ExpectedBar(20, 6, 50, White, Navy, Black);
    EXPECT_TRUE(SurfacesMatch(OnNavy(expected.get(), 160, 60, 10, 10).get(), PaintOnNavy(*bar).get(), 0,
                              "keyed-colour", false));
}

TEST_F(CastMemberProgressTest, PaintStaysInsideTheClipItIsGivenAndLeavesItSet)
{
    // A switch shared by the whole application; the shadow cases depend on it being on.
    Application::AllowDropShadows(true);
    struct Case {
        const char* name;
        float scale;
        Point shadow;
    };
    const std::vector<Case> cases = {
        {"full size", 1.0f, Point(0, 0)},
        {"full size with a shadow", 1.0f, Point(5, 4)},
        {"scaled with a shadow", 1.5f, Point(-4, 3)},
    };
    // Chosen to lie wholly inside the full-size bar, which spans x 10 to 89 and y 10 to 29. The
    // fill ends at x 49, so the clip covers both green and black columns.
    const Rectangle clip(30, 12, 25, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bar = Loose(80, 20, 10, 10);
        bar->SetPercent(50);
        bar->SetDropShadow(c.shadow.x, c.shadow.y, Black, 200);
        if (c.scale != 1.0f) {
            bar->SetScale(c.scale);
        }
        // The same bar painted without the clip serves as the reference, so this test checks
        // clipping alone and not whether scaling or shadow look right.
        SurfacePtr whole = PaintOnNavy(*bar);

        Canvas canvas(NewSurface32(160, 60));
        canvas.Clear(Navy);
        canvas.SetClipRect(clip);
        bar->Paint(&canvas);
        EXPECT_EQ(canvas.GetClipRect(), clip);
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 160; ++x) {
                // Inside the clip the pixels must equal the unclipped painting, not merely be
                // drawn; outside it the canvas must be exactly as it was cleared.
                Color expected = clip.Contains(x, y) ? PixelAt(whole.get(), x, y) : Navy;
                ASSERT_TRUE(Near(PixelAt(canvas.GetSurface(), x, y), expected, 0)) << x << ", " << y;
            }
        }
    }
}

TEST_F(CastMemberProgressTest, ScaledCopyIsCentredOnTheBarRoundingTowardZero)
{
    struct Case {
        const char* name;
        float scale;
        Point shadow;
        Rectangle scaled;
    };
    // A 101 x 21 bar at (200, 100).
    const std::vector<Case> cases = {
        {"full size", 1.0f, Point(0, 0), Rectangle(200, 100, 101, 21)},
        {"full size with a shadow", 1.0f, Point(-3, 4), Rectangle(200, 100, 101, 21)},
        // (101 - 202) / 2 is -50, not -51; (21 - 42) / 2 is -10, not -11.
        {"double", 2.0f, Point(0, 0), Rectangle(150, 90, 202, 42)},
        {"double with a shadow", 2.0f, Point(-3, 4), Rectangle(147, 90, 205, 46)},
        {"half", 0.5f, Point(0, 0), Rectangle(225, 105, 51, 11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bar = Loose(101, 21, 200, 100);
        bar->SetDropShadow(c.shadow.x, c.shadow.y, Black, 128);
        if (c.scale != 1.0f) {
            bar->SetScale(c.scale);
        }
        EXPECT_EQ(bar->GetScaledRect(), c.scaled);
    }
}

TEST_F(CastMemberProgressTest, ScaledCopyShowsTheWholeBarBlackInsideIncluded)
{
    auto bar = Loose(20, 6, 40, 20);
    bar->SetPercent(50);
    // Without smoothing each pixel turns into a plain block of 2 x 2, which the expected picture
    // can reproduce exactly.
    bar->UseSmoothing(false);
    bar->SetScale(2.0f);
    ASSERT_EQ(bar->GetScaledWidth(), 40);
    ASSERT_EQ(bar->GetScaledHeight(), 12);

    SurfacePtr small = ExpectedBar(20, 6, 50, White, Green);
    SurfacePtr doubled(NewSurface32(40, 12));
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 40; ++x) {
            // Halving the coordinates with integer division maps x 0 and 1 to source column 0, 2
            // and 3 to column 1, and so on.
            Put(doubled.get(), x, y, PixelAt(small.get(), x / 2, y / 2));
        }
    }
    // The copy is centred on the bar at (40, 20): 40 + (20 - 40) / 2 = 30 and 20 + (6 - 12) / 2 =
    // 17.
    EXPECT_TRUE(SurfacesMatch(OnNavy(doubled.get(), 160, 60, 30, 17).get(), PaintOnNavy(*bar).get(), 0, "doubled",
                              false))
        << "the unfilled black inside is no transparent colour of the copy";
}

TEST_F(CastMemberProgressTest, DropShadowLiesByItsWholeOffsetEitherWay)
{
    Application::AllowDropShadows(true);
    struct Case {
        const char* name;
        float scale;
        int dx;
        int dy;
    };
    const std::vector<Case> cases = {
        {"full size down right", 1.0f, 4, 3},
        {"full size up left", 1.0f, -4, -3},
        {"double down right", 2.0f, 4, 3},
        {"double up left", 2.0f, -4, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bar = Loose(40, 10, 60, 25);
        // Keeps the edges hard, so that a pixel one or two away from the bar is either full shadow
        // or plain canvas.
        bar->UseSmoothing(false);
        bar->SetDropShadow(c.dx, c.dy, Black, 255);
        if (c.scale != 1.0f) {
            bar->SetScale(c.scale);
        }
        SurfacePtr painted = PaintOnNavy(*bar, 200, 70);
        // These four describe the bar without its shadow, unlike the rectangle from GetScaledRect
        // for a scaled bar. The white corner checked below at (x, y) depends on that.
        const int x = bar->GetScaledX();
        const int y = bar->GetScaledY();
        const int w = bar->GetScaledWidth();
        const int h = bar->GetScaledHeight();
        // Moved by dy so that the row runs through the middle of the shadow, clear of its top and
        // bottom ends.
        const int midY = y + h / 2 + c.dy;
        // Just beyond the bar on the shadow's side, and just beyond it on the other side.
        const int shadowSide = c.dx > 0 ? x + w + 1 : x - 2;
        const int otherSide = c.dx > 0 ? x - 2 : x + w + 1;
        EXPECT_TRUE(Near(PixelAt(painted.get(), shadowSide, midY), Black)) << "shadow at " << shadowSide;
        EXPECT_TRUE(Near(PixelAt(painted.get(), otherSide, midY), Navy)) << "no shadow at " << otherSide;
        EXPECT_TRUE(Near(PixelAt(painted.get(), x, y), White)) << "the bar lies over its shadow";

        // The shadow was set to a full 255 of its own, so it vanishes only if the member's alpha
        // is applied to it too.
        bar->SetAlpha(0);
        SurfacePtr navy(NewSurface32(200, 70));
        Fill(navy.get(), Navy);
        EXPECT_TRUE(SurfacesMatch(navy.get(), PaintOnNavy(*bar, 200, 70).get(), 0, "faded-shadow", false))
            << "the shadow fades with the bar";
    }
}

class ProgressStageTest : public CastMemberProgressTest {
protected:
    void SetUp() override
    {
        // The base opens the screen first, because both the stage manager and the background are
        // built on _screen.
        CastMemberProgressTest::SetUp();
        stage = std::make_unique<RecordingManager>(&host, _screen, false);
        cast = stage->GetCast();
        background = std::make_unique<SolidBackground>(cast, _screen, Navy);
    }

    void TearDown() override
    {
        // The cast is reached through the stage, so the background has to be taken off it before
        // the stage is destroyed. After that nothing on the stage refers to the background and it
        // can go as well.
        cast->SetBackground(nullptr);
        stage.reset();
        background.reset();
        CastMemberProgressTest::TearDown();
    }

    void Frame()
    {
        // Emptied before the stage runs, so that sent afterwards holds the rectangles of this one
        // frame.
        stage->sent.clear();
        ticks.Advance(20);
        stage->DoIt();
    }

    // The screen equals every visible member painted from scratch, and the member paints
    // nothing outside its total screen rectangle.
    void ExpectScreenFromScratch(CastMemberProgress* member, const std::string& name)
    {
        SurfacePtr scratch(RenderFromScratch(*stage, background->plain.get()));
        // Null is passed once the member has been deleted, when there is no rectangle left to ask
        // for.
        if (member) {
            // Measured on the fresh rendering instead of the screen, so it tests the rectangle the
            // member reports and not whether the stage repainted enough.
            EXPECT_EQ(ChangedOutside(scratch.get(), background->plain.get(), member->GetTotalScreenRect()), 0)
                << name << ": drawn outside the total screen rect";
        }
        EXPECT_TRUE(SurfacesMatch(scratch.get(), _screen, 0, name, false)) << name;
    }

    // Stands in for the real clock, so the stage sees exactly 20 ms pass per Frame however long
    // the test runs.
    FakeTicks ticks{5000};
    TestHost host;
    std::unique_ptr<RecordingManager> stage;
    std::unique_ptr<SolidBackground> background;
    Cast* cast = nullptr;
};

TEST_F(ProgressStageTest, ChangesRepaintExactlyTheBar)
{
    auto* bar = new CastMemberProgress(cast, font.get(), White, Green, 160, 22, 300, 200, 5);
    // Gets the first painting of the stage and the bar out of the way, so that rectangles sent
    // later come from the change under test.
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    ExpectScreenFromScratch(bar, "settled");

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // The steps act on one bar in turn. Going from 40 to 130 still counts as a change, since the
    // bar then stands at 100.
    const std::vector<Step> steps = {
        {"percent", [&] { bar->SetPercent(40); }},
        {"percent over 100", [&] { bar->SetPercent(130); }},
        {"label", [&] { bar->SetText("Level", 7); }},
        {"colours", [&] { bar->SetColor(Orange, White); }},
        {"under colour", [&] { bar->SetUnderColor(Magenta); }},
        {"label colour", [&] { bar->SetTextColor(Black); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        std::vector<Rectangle> sent;
        // Collects over two frames, so the check does not depend on which of them carries the
        // repaint.
        for (int i = 0; i < 2; ++i) {
            Frame();
            sent.insert(sent.end(), stage->sent.begin(), stage->sent.end());
        }
        ASSERT_FALSE(sent.empty());
        for (const Rectangle& r : sent) {
            // Even a small change, such as a few more filled columns, sends the whole bar as one
            // rectangle, neither a part of it nor anything around it.
            EXPECT_EQ(r, Rectangle(300, 200, 160, 22));
        }
        ExpectScreenFromScratch(bar, step.name);
        Frame();
        EXPECT_TRUE(stage->sent.empty()) << "nothing more once it is painted";
    }
}

TEST_F(ProgressStageTest, RotatedCopyShowsTheBackgroundInItsCorners)
{
    auto* bar = new CastMemberProgress(cast, font.get(), White, Green, 40, 40, 300, 200, 5);
    // A 40 x 40 square turned by 45 degrees is as wide as its diagonal, about 56 pixels, which
    // leaves clear triangles in the corners of the surrounding square. The bar stays at 0 percent,
    // so its middle is black.
    bar->RotateTo(45, 0, nullptr);
    Frame();
    Frame();
    const int sx = bar->GetScaledX();
    const int sy = bar->GetScaledY();
    const int sw = bar->GetScaledWidth();
    const int sh = bar->GetScaledHeight();
    ASSERT_GT(sw, 50) << "a square turned by 45 degrees is wider";
    EXPECT_TRUE(Near(PixelAt(_screen, sx + sw / 2, sy + sh / 2), Black)) << "the black inside is drawn";
    // These two pixels lie inside the scaled rectangle but outside the turned bar, so navy means
    // the uncovered corners are transparent.
    EXPECT_TRUE(Near(PixelAt(_screen, sx + 2, sy + 2), Navy)) << "the corners the turn uncovers are not";
    EXPECT_TRUE(Near(PixelAt(_screen, sx + sw - 3, sy + sh - 3), Navy));
    ExpectScreenFromScratch(bar, "rotated");

    // The shadow is cast by the turned bar, not by the square around it.
    Application::AllowDropShadows(true);
    // The positions read before this call are used again below, which works because the shadow
    // leaves the bar's own scaled rectangle where it was.
    bar->SetDropShadow(6, 6, Black, 255);
    Frame();
    Frame();
    // The right tip sits at half height. Moved by (6, 6) its shadow reaches about 6 pixels beyond
    // the right edge, so 3 pixels out is still dark.
    EXPECT_TRUE(Near(PixelAt(_screen, sx + sw + 3, sy + sh / 2 + 6), Black)) << "the shadow of the right tip";
    // A shadow cast by the whole square would cover this point, since it would start at sy + 6 and
    // reach sx + sw + 6. Navy here tells the two apart.
    EXPECT_TRUE(Near(PixelAt(_screen, sx + sw + 3, sy + 8), Navy)) << "no shadow of the top right corner";
    EXPECT_TRUE(Near(PixelAt(_screen, sx + 8, sy + sh + 3), Navy)) << "no shadow of the bottom left corner";
    ExpectScreenFromScratch(bar, "rotated with a shadow");
}

// Every frame after each change equals a paint from scratch, so no change leaves a trail.
TEST_F(ProgressStageTest, NoChangeLeavesATrail)
{
    Application::AllowDropShadows(true);
    auto* bar = new CastMemberProgress(cast, font.get(), White, Green, 120, 20, 300, 200, 5);
    bar->SetText("Loading", 0);
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // The order matters, because each step starts from what the earlier ones left. Shadows move in
    // and switch sides, sizes shrink and the bar moves away, so again and again pixels that were
    // covered must be given back to the background. Some steps also change the bar while it is
    // turned, scaled or shadowed.
    const std::vector<Step> steps = {
        {"percent", [&] { bar->SetPercent(60); }},
        {"shadow down right", [&] { bar->SetDropShadow(8, 6, Black, 160); }},
        {"shadow nearer", [&] { bar->SetDropShadow(2, 1, Black, 160); }},
        {"shadow up left", [&] { bar->SetDropShadow(-7, -5, Black, 160); }},
        {"rotated at full size", [&] { bar->RotateTo(30, 0, nullptr); }},
        {"percent while rotated", [&] { bar->SetPercent(90); }},
        {"scaled up", [&] { bar->SetScale(1.7f); }},
        {"shadow off", [&] { bar->SetDropShadow(0, 0, Black, 160); }},
        {"shadow on again", [&] { bar->SetDropShadow(5, 5, Black, 160); }},
        {"scaled down", [&] { bar->SetScale(0.6f); }},
        {"resized", [&] { bar->SetDimensions(80, 14); }},
        {"unrotated", [&] { bar->RotateTo(0, 0, nullptr); }},
        {"full size", [&] { bar->SetScale(1.0f); }},
        {"moved", [&] { bar->Move(100, 80, false); }},
        {"faded", [&] { bar->SetAlpha(100); }},
        {"hidden", [&] { bar->Hide(); }},
        {"shown", [&] { bar->Show(); }},
    };
    for (const Step& step : steps) {
        step.change();
        // Two frames pass before the comparison, the same allowance for a repaint as in the test
        // of single changes.
        Frame();
        Frame();
        ExpectScreenFromScratch(bar, step.name);
    }

    // Doubles the 80 x 14 bar to 160 x 28 before it is deleted, so the area to restore is larger
    // than the member's plain size.
    bar->SetScale(2.0f);
    Frame();
    // Deleted while visible and without hiding it first, so removing the member must itself cause
    // its area to be repainted.
    delete bar;
    Frame();
    ExpectScreenFromScratch(nullptr, "deleted");
    // The check above would also pass if a leftover member were drawn both on the screen and in
    // the fresh rendering. Comparing with the bare background rules that out.
    EXPECT_TRUE(SurfacesMatch(background->plain.get(), _screen, 0, "deleted-background", false));
}

} // namespace
