#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/StageTestSupport.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/media/Image.h"
#include "tests/support/SurfaceCompare.h"
#include "tests/support/TestSupport.h"
#include "tests/support/CasePrinting.h"

using namespace stage_support;
using testing_support::DebugLogContains;
using testing_support::NewSurface32;
using testing_support::PixelAt;
using testing_support::SurfacePtr;
using testing_support::SurfacesMatch;

namespace {

const Color White(255, 255, 255);
const Color Black(0, 0, 0);
const Color Grey(200, 200, 200);
const Color Red(240, 40, 40);
const Color Green(40, 240, 40);
const Color Blue(40, 40, 240);
const Color Yellow(240, 240, 40);

::testing::AssertionResult Near(const Color& actual, const Color& expected, int tolerance = 3)
{
    return testing_support::ColorsNear(actual, expected, tolerance);
}

// What the screen shows of base under a fade of colour fade at screen alpha alpha.
Color Faded(const Color& base, int alpha, const Color& fade = Black)
{
    auto mix = [alpha](int b, int f) { return static_cast<Uint8>((b * alpha + f * (255 - alpha)) / 255); };
    return Color(mix(base.r, fade.r), mix(base.g, fade.g), mix(base.b, fade.b));
}

class CastPaintTest : public StageTest {
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        ASSERT_NE(OpenScreen(), nullptr);
        stage = std::make_unique<RecordingManager>(&host, _screen, false);
        cast = stage->GetCast();
    }

    // The stage again, on a screen opened in the given mode.
    void Restart(bool fullScreen)
    {
        cursor.reset();
        stage.reset();
        ASSERT_NE(OpenScreen(fullScreen), nullptr);
        stage = std::make_unique<RecordingManager>(&host, _screen, fullScreen);
        cast = stage->GetCast();
    }

    // Full screen repaints everything for two more frames after a whole-screen repaint; these
    // let it pass so that only the dirty areas are painted afterwards.
    void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            Frame();
        }
    }

    void TearDown() override
    {
        cursor.reset();
        stage.reset();
        images.clear();
        StageTest::TearDown();
    }

    // An 800 x 600 image in the screen's format, the areas filled in order over black.
    Image* Background(const std::vector<std::pair<Rectangle, Color>>& areas)
    {
        SDL_PixelFormat* f = _screen->format;
        SDL_Surface* s = SDL_CreateRGBSurface(0, 800, 600, 32, f->Rmask, f->Gmask, f->Bmask, 0);
        for (const auto& [area, c] : areas) {
            SDL_Rect r = *Rectangle(area).SdlRect();
            SDL_FillRect(s, &r, SDL_MapRGB(s->format, c.r, c.g, c.b));
        }
        images.push_back(std::make_unique<Image>(new Canvas(s), Rectangle(0, 0, 800, 600)));
        return images.back().get();
    }

    Image* Plain(const Color& c) { return Background({{Rectangle(0, 0, 800, 600), c}}); }

    BoxMember* Box(int x, int y, int w, int h, int priority, const Color& c)
    {
        return new BoxMember(cast, x, y, w, h, priority, c);
    }

    // A member that answers the cursor's type when it joins the cast.
    BoxMember* AddCursor(int x, int y, int w, int h, const Color& c)
    {
        cursor = std::make_unique<BoxMember>(nullptr, x, y, w, h, 1, c);
        cursor->type = MemberTypeCursor;
        cursor->SetCast(cast);
        return cursor.get();
    }

    // An off-screen canvas of the screen's size, filled white, with an empty dirty list.
    std::unique_ptr<Canvas> WhiteCanvas()
    {
        auto canvas = std::make_unique<Canvas>(NewSurface32(800, 600));
        canvas->Clear(White);
        return canvas;
    }

    void Frame()
    {
        stage->sent.clear();
        stage->DoIt();
    }

    Color At(int x, int y) { return PixelAt(_screen, x, y); }

    bool Sent(int x, int y)
    {
        for (const Rectangle& r : stage->sent) {
            if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) {
                return true;
            }
        }
        return false;
    }

    bool SentWholeScreen()
    {
        return stage->sent.size() == 1 && stage->sent[0] == Rectangle(0, 0, 800, 600);
    }

    TestHost host;
    std::vector<std::unique_ptr<Image>> images;
    std::unique_ptr<RecordingManager> stage;
    std::unique_ptr<BoxMember> cursor;
    Cast* cast = nullptr;
};

struct BackgroundCase {
    const char* name;
    int offsetY;
    float zoom;
    int zoomY;
    Color at25, at45, at75;
};

void PrintTo(const BackgroundCase& c, std::ostream* out)
{
    testing_support::PrintFields(out, "name", c.name, "offsetY", c.offsetY, "zoom", c.zoom, "zoomY", c.zoomY,
                                 "at25", c.at25, "at45", c.at45, "at75", c.at75);
}

class CastBackgroundTest : public CastPaintTest, public ::testing::WithParamInterface<BackgroundCase> {};

// The background is painted into the rectangle only: an offset fills the gap above it with the
// fill colour and lowers the picture; a zoom shows the enlarged copy from its origin.
TEST_P(CastBackgroundTest, PaintsOnlyInsideTheRectangle)
{
    const BackgroundCase& c = GetParam();
    cast->SetBackground(Background({{Rectangle(0, 0, 800, 50), Green}, {Rectangle(0, 50, 800, 550), Blue}}));
    Color fill = Red;
    cast->SetBackgroundOffset(c.offsetY, fill);
    if (c.zoom != 1.0f) {
        cast->ZoomBackground(c.zoom, 0, c.zoomY);
    }
    auto canvas = WhiteCanvas();
    Rectangle r(100, 20, 60, 60);
    cast->PaintBackground(canvas.get(), &r);

    SDL_Surface* s = canvas->GetSurface();
    EXPECT_TRUE(Near(PixelAt(s, 120, 25), c.at25));
    EXPECT_TRUE(Near(PixelAt(s, 120, 45), c.at45));
    EXPECT_TRUE(Near(PixelAt(s, 120, 75), c.at75));
    for (auto [x, y] : {std::pair{99, 50}, {160, 50}, {120, 19}, {120, 80}, {0, 599}}) {
        EXPECT_TRUE(Near(PixelAt(s, x, y), White)) << "outside the rectangle at " << x << ", " << y;
    }
    EXPECT_EQ(canvas->GetClipRect(), Rectangle(0, 0, 800, 600)) << "the clip is restored";
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, CastBackgroundTest,
                         ::testing::Values(BackgroundCase{"Plain", 0, 1.0f, 0, Green, Green, Blue},
                                           BackgroundCase{"Offset40", 40, 1.0f, 0, Red, Green, Green},
                                           BackgroundCase{"NegativeOffsetHasNoFill", -20, 1.0f, 0, Green, Blue,
                                                          Blue},
                                           BackgroundCase{"Zoomed", 0, 2.0f, 0, Green, Green, Green},
                                           BackgroundCase{"ZoomedFromBelow", 0, 2.0f, 60, Green, Blue, Blue}),
                         [](const ::testing::TestParamInfo<BackgroundCase>& info) { return info.param.name; });

TEST_F(CastPaintTest, ZoomShowsAtTheNextFrameAndFactorOneDropsIt)
{
    cast->SetBackground(Background({{Rectangle(0, 0, 400, 600), Red}, {Rectangle(400, 0, 400, 600), Blue}}));
    Frame();
    EXPECT_TRUE(Near(At(600, 300), Blue));

    cast->ZoomBackground(2.0f, 0, 0);
    EXPECT_TRUE(stage->RepaintAllQueued());
    Frame();
    EXPECT_TRUE(SentWholeScreen());
    EXPECT_TRUE(Near(At(100, 300), Red));
    EXPECT_TRUE(Near(At(600, 300), Red)) << "the left half fills the screen";

    // A second zoom replaces the first copy and shows it from its own origin.
    cast->ZoomBackground(2.0f, 800, 0);
    Frame();
    EXPECT_TRUE(Near(At(100, 300), Blue));
    EXPECT_TRUE(Near(At(700, 300), Blue));

    cast->ZoomBackground(1.0f, 300, 300);
    EXPECT_TRUE(stage->RepaintAllQueued());
    Frame();
    EXPECT_TRUE(SentWholeScreen());
    EXPECT_TRUE(Near(At(100, 300), Red));
    EXPECT_TRUE(Near(At(600, 300), Blue));
    EXPECT_TRUE(Near(At(0, 0), Red)) << "the plain background is drawn at the origin again";
}

TEST_F(CastPaintTest, ZoomWithoutABackgroundIsRefusedWithALogLine)
{
    cast->ZoomBackground(2.0f, 0, 0);
    EXPECT_TRUE(DebugLogContains("a background must be set before it is zoomed"));

    cast->SetBackground(Background({{Rectangle(0, 0, 400, 600), Red}, {Rectangle(400, 0, 400, 600), Blue}}));
    Frame();
    EXPECT_TRUE(Near(At(100, 300), Red));
    EXPECT_TRUE(Near(At(600, 300), Blue)) << "no zoom was kept";
}

TEST_F(CastPaintTest, ChangingTheBackgroundRepaintsTheWholeScreen)
{
    cast->SetBackground(Plain(Grey));
    Frame();
    Frame();
    EXPECT_TRUE(stage->sent.empty());

    cast->SetBackground(Plain(Blue));
    EXPECT_TRUE(stage->RepaintAllQueued());
    Frame();
    EXPECT_TRUE(SentWholeScreen());
    EXPECT_TRUE(Near(At(0, 0), Blue));
    EXPECT_TRUE(Near(At(799, 599), Blue));

    // Without a background the members alone cover the screen: nothing is painted under them.
    cast->SetBackground(nullptr);
    EXPECT_TRUE(stage->RepaintAllQueued());
    Frame();
    EXPECT_TRUE(Near(At(400, 300), Blue));
}

TEST_F(CastPaintTest, MarkMoreDirtyCountsVisibleCleanMembersThatMeetTheRectangle)
{
    BoxMember* clean = Box(90, 90, 30, 30, 5, Red);
    BoxMember* hidden = Box(120, 120, 10, 10, 5, Red);
    BoxMember* dirty = Box(130, 100, 10, 10, 5, Red);
    BoxMember* far = Box(400, 400, 30, 30, 5, Red);
    BoxMember* byShadow = Box(160, 160, 20, 20, 5, Red);
    byShadow->SetDropShadow(-20, -20, Black, 128);
    hidden->Hide();
    for (BoxMember* m : {clean, hidden, far, byShadow}) {
        m->ResetDirty();
    }

    Rectangle r(100, 100, 50, 50);
    EXPECT_EQ(cast->MarkMoreDirty(&r), 2);
    EXPECT_TRUE(clean->IsDirty());
    EXPECT_TRUE(byShadow->IsDirty()) << "its shadow lies in the rectangle";
    EXPECT_TRUE(dirty->IsDirty());
    EXPECT_FALSE(hidden->IsDirty());
    EXPECT_FALSE(far->IsDirty());
    EXPECT_EQ(cast->MarkMoreDirty(&r), 0) << "members already dirty are not counted again";
}

// Marking over a whole list picks the members that marking rectangle by rectangle picks, at
// the edges where Intersects reads closed spans: a member of no width just past a rectangle's
// right edge, one touching its corner from outside, shadows, members far off the screen.
TEST_F(CastPaintTest, MarkMoreDirtyOverAListMarksWhatEachRectangleInTurnMarks)
{
    std::mt19937 rng(5);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<BoxMember*> members;
    for (int i = 0; i < 120; ++i) {
        BoxMember* m = Box(pick(-300, 900), pick(-300, 700), pick(1, 90), pick(1, 90), pick(1, 9), Red);
        if (pick(0, 3) == 0) {
            m->SetDropShadow(pick(-8, 8), pick(-8, 8), Black, 128);
        }
        if (pick(0, 4) == 0) {
            // Shown first: a member of no size cannot be shown, but one that shrinks stays so.
            m->SetDimensions(pick(0, 1) * pick(1, 5), pick(0, 1) * pick(1, 5));
        }
        if (pick(0, 5) == 0) {
            m->Hide();
        }
        members.push_back(m);
    }
    for (int round = 0; round < 30; ++round) {
        std::vector<std::unique_ptr<Rectangle>> owned;
        std::vector<Rectangle*> list;
        for (int i = pick(1, 40); i > 0; --i) {
            if (pick(0, 3) == 0) {
                // Just past the right or bottom edge of a member, or touching its corner.
                const Rectangle& t = members[static_cast<size_t>(pick(0, 119))]->GetTotalScreenRect();
                owned.push_back(std::make_unique<Rectangle>(t.x + t.w, t.y + (pick(0, 1) ? t.h : 0), pick(1, 20),
                                                            pick(1, 20)));
            } else {
                owned.push_back(std::make_unique<Rectangle>(pick(0, 790), pick(0, 590), pick(1, 150), pick(1, 150)));
            }
            list.push_back(owned.back().get());
        }
        std::vector<bool> dirtyBefore;
        for (BoxMember* m : members) {
            if (pick(0, 2) == 0) {
                m->Repaint();
            } else {
                m->ResetDirty();
            }
            dirtyBefore.push_back(m->IsDirty());
        }
        int expectedCount = 0;
        for (Rectangle* r : list) {
            expectedCount += cast->MarkMoreDirty(r);
        }
        std::vector<bool> expected;
        for (size_t i = 0; i < members.size(); ++i) {
            expected.push_back(members[i]->IsDirty());
            if (!dirtyBefore[i]) {
                members[i]->ResetDirty();
            }
        }
        EXPECT_EQ(cast->MarkMoreDirty(list), expectedCount) << "round " << round;
        for (size_t i = 0; i < members.size(); ++i) {
            ASSERT_EQ(members[i]->IsDirty(), expected[i]) << "round " << round << ", member " << i;
        }
    }
}

// A member whose paint deletes members still to be painted, or takes them off the cast: the
// walk skips them and nothing is reached through a deleted member.
TEST_F(CastPaintTest, MembersLeavingWhilePaintingAreNotPainted)
{
    struct Deleting : BoxMember {
        using BoxMember::BoxMember;
        void Paint(Canvas* canvas) override
        {
            BoxMember::Paint(canvas);
            for (CastMember* victim : victims) {
                delete victim;
            }
            victims.clear();
            if (leaving) {
                leaving->SetCast(nullptr);
                leaving = nullptr;
            }
        }
        std::vector<CastMember*> victims;
        BoxMember* leaving = nullptr;
    };
    cast->SetBackground(Plain(White));
    Settle();
    // The walk goes from the back (high priority) to the front.
    Deleting* back = new Deleting(cast, 100, 100, 100, 100, 9, Red);
    BoxMember* front = Box(150, 150, 100, 100, 2, Green);
    BoxMember* elsewhere = Box(600, 400, 50, 50, 1, Blue);
    BoxMember* leaving = Box(300, 300, 40, 40, 3, Yellow);
    back->victims = {front, elsewhere};
    back->leaving = leaving;
    Frame();
    EXPECT_EQ(cast->Size(), 1);
    EXPECT_EQ(leaving->paints, 0);
    EXPECT_TRUE(Near(At(120, 120), Red));
    for (auto [x, y] : {std::pair{220, 220}, {620, 420}, {320, 320}}) {
        EXPECT_TRUE(Near(At(x, y), White)) << "where a member left, at " << x << ", " << y;
    }
    delete leaving;
}

// A dirty member is painted into each dirty rectangle it meets, clipped to the overlap with its
// own area (its shadow included), and nowhere else.
TEST_F(CastPaintTest, DirtyMemberIsPaintedIntoEveryRectangleItMeetsAndNowhereElse)
{
    BoxMember* bar = Box(0, 100, 800, 50, 5, Green);
    BoxMember* shadowed = Box(300, 300, 50, 50, 5, Blue);
    shadowed->SetDropShadow(10, 10, Black, 128);
    BoxMember* offScreen = Box(-500, -500, 20, 20, 5, Red);
    auto canvas = WhiteCanvas();
    canvas->AddDirtyRect(new Rectangle(50, 90, 40, 40));
    canvas->AddDirtyRect(new Rectangle(500, 120, 40, 40));
    canvas->AddDirtyRect(new Rectangle(355, 355, 20, 20));
    canvas->AddDirtyRect(new Rectangle(600, 400, 30, 30));
    cast->Paint(canvas.get(), false);

    SDL_Surface* s = canvas->GetSurface();
    EXPECT_EQ(bar->paints, 2);
    EXPECT_TRUE(Near(PixelAt(s, 60, 105), Green)) << "first rectangle";
    EXPECT_TRUE(Near(PixelAt(s, 520, 140), Green)) << "second rectangle";
    EXPECT_TRUE(Near(PixelAt(s, 60, 95), White)) << "a rectangle is not filled beyond the member";
    EXPECT_TRUE(Near(PixelAt(s, 200, 120), White)) << "the member is not painted outside the rectangles";
    EXPECT_TRUE(Near(PixelAt(s, 520, 155), White));
    EXPECT_EQ(shadowed->paints, 1);
    EXPECT_TRUE(Near(PixelAt(s, 357, 357), Color(Blue.r / 3, Blue.g / 3, Blue.b / 3))) << "the shadow";
    EXPECT_TRUE(Near(PixelAt(s, 365, 365), White)) << "past the shadow";
    EXPECT_TRUE(Near(PixelAt(s, 320, 320), White));
    EXPECT_TRUE(Near(PixelAt(s, 610, 410), White));
    EXPECT_FALSE(bar->IsDirty());
    EXPECT_FALSE(shadowed->IsDirty());
    EXPECT_EQ(offScreen->paints, 0);
    EXPECT_FALSE(offScreen->IsDirty()) << "a dirty member off the screen is cleared";
    EXPECT_EQ(canvas->GetClipRect(), Rectangle(0, 0, 800, 600));
}

// Whether the overlay is laid, with or without a whole-screen repaint, an empty dirty list
// paints nothing: the members stay dirty for the next frame.
TEST_F(CastPaintTest, EmptyDirtyListPaintsNothingNotEvenTheOverlay)
{
    BoxMember* box = Box(100, 100, 50, 50, 5, Red);
    stage->SetMasterAlpha(64);
    ASSERT_TRUE(cast->FadeActive());
    for (bool all : {false, true}) {
        auto canvas = WhiteCanvas();
        cast->Paint(canvas.get(), all);
        SurfacePtr white(NewSurface32(800, 600));
        SDL_FillRect(white.get(), nullptr, SDL_MapRGB(white->format, 255, 255, 255));
        EXPECT_TRUE(SurfacesMatch(white.get(), canvas->GetSurface(), 0, "empty-list", false)) << "all " << all;
        EXPECT_EQ(box->paints, 0);
        EXPECT_TRUE(box->IsDirty());
    }
}

struct OverlayCase {
    int fadePriority;
    bool darkBack, darkMiddle, darkFront;
};

void PrintTo(const OverlayCase& c, std::ostream* out)
{
    testing_support::PrintFields(out, "fadePriority", c.fadePriority, "darkBack", c.darkBack,
                                 "darkMiddle", c.darkMiddle, "darkFront", c.darkFront);
}

class CastOverlayTest : public CastPaintTest, public ::testing::WithParamInterface<OverlayCase> {};

// The overlay darkens the background and every member whose priority number is at or above the
// fade priority; members in front of it are painted over it.
TEST_P(CastOverlayTest, DarkensMembersAtOrBehindTheFadePriority)
{
    const OverlayCase& c = GetParam();
    cast->SetBackground(Plain(Grey));
    Box(100, 100, 80, 80, 60, Red);
    Box(300, 100, 80, 80, 50, Green);
    Box(500, 100, 80, 80, 40, Blue);
    stage->SetMasterAlpha(64);
    Frame();
    // Moved while the fade shows, the overlay is laid again over the whole screen.
    stage->SetFadePriority(c.fadePriority);
    EXPECT_EQ(cast->GetFadePriority(), c.fadePriority);
    Frame();
    EXPECT_TRUE(SentWholeScreen());

    EXPECT_TRUE(Near(At(10, 10), Faded(Grey, 64))) << "background";
    EXPECT_TRUE(Near(At(140, 140), c.darkBack ? Faded(Red, 64) : Red)) << "priority 60";
    EXPECT_TRUE(Near(At(340, 140), c.darkMiddle ? Faded(Green, 64) : Green)) << "priority 50";
    EXPECT_TRUE(Near(At(540, 140), c.darkFront ? Faded(Blue, 64) : Blue)) << "priority 40";

    // Frames without changes leave the picture as it is: the overlay is not laid twice.
    Frame();
    Frame();
    EXPECT_TRUE(stage->sent.empty());
    EXPECT_TRUE(Near(At(10, 10), Faded(Grey, 64)));
    EXPECT_TRUE(Near(At(140, 140), c.darkBack ? Faded(Red, 64) : Red));
}

INSTANTIATE_TEST_SUITE_P(Priorities, CastOverlayTest,
                         ::testing::Values(OverlayCase{-2, true, true, true}, OverlayCase{40, true, true, true},
                                           OverlayCase{41, true, true, false}, OverlayCase{50, true, true, false},
                                           OverlayCase{51, true, false, false}, OverlayCase{61, false, false, false}),
                         [](const ::testing::TestParamInfo<OverlayCase>& info) {
                             int p = info.param.fadePriority;
                             return p < 0 ? "Minus" + std::to_string(-p) : std::to_string(p);
                         });

TEST_F(CastPaintTest, MasterAlphaSetsTheOverlayStrength)
{
    cast->SetBackground(Plain(Grey));
    BoxMember* box = Box(100, 100, 80, 80, 5, Red);
    for (int alpha : {200, 64, 0}) {
        stage->SetMasterAlpha(alpha);
        EXPECT_EQ(stage->GetFadeCanvas()->GetSurface()->format->alpha, 255 - alpha);
        Frame();
        EXPECT_TRUE(SentWholeScreen());
        EXPECT_TRUE(Near(At(10, 10), Faded(Grey, alpha))) << "alpha " << alpha;
        EXPECT_TRUE(Near(At(140, 140), Faded(Red, alpha))) << "alpha " << alpha;
    }

    // A member that changes under the fade is darkened once, however many frames it changes.
    for (const Color& c : {Green, Blue, Yellow}) {
        stage->SetMasterAlpha(64);
        Frame();
        box->SetColor(c);
        Frame();
        EXPECT_FALSE(SentWholeScreen());
        EXPECT_TRUE(Near(At(140, 140), Faded(c, 64)));
        EXPECT_TRUE(Near(At(10, 10), Faded(Grey, 64)));
    }

    stage->SetMasterAlpha(255);
    EXPECT_FALSE(cast->FadeActive());
    Frame();
    EXPECT_TRUE(SentWholeScreen());
    EXPECT_TRUE(Near(At(10, 10), Grey));
    EXPECT_TRUE(Near(At(140, 140), Yellow));
}

TEST_F(CastPaintTest, MasterAlphaIsKeptWithinRange)
{
    stage->SetMasterAlpha(300);
    EXPECT_EQ(stage->GetMasterAlpha(), 255);
    EXPECT_FALSE(cast->FadeActive());
    stage->SetMasterAlpha(-20);
    EXPECT_EQ(stage->GetMasterAlpha(), 0);
    EXPECT_EQ(cast->GetScreenAlpha(), 0);
    EXPECT_TRUE(cast->FadeActive());
    EXPECT_EQ(stage->GetFadeCanvas()->GetSurface()->format->alpha, 255);
}

TEST_F(CastPaintTest, FadeCanvasIsOpaqueBlackAtTheAlphaItIsMadeFor)
{
    for (auto [alpha, surfaceAlpha] : {std::pair{255, 0}, {100, 155}, {0, 255}, {300, 0}, {-20, 255}}) {
        std::unique_ptr<Canvas> fade(stage->CreateFadeCanvas(alpha));
        ASSERT_NE(fade, nullptr);
        SDL_Surface* s = fade->GetSurface();
        EXPECT_EQ(s->w, 800);
        EXPECT_EQ(s->h, 600);
        EXPECT_EQ(s->format->BitsPerPixel, _screen->format->BitsPerPixel);
        EXPECT_EQ(s->format->Rmask, _screen->format->Rmask);
        EXPECT_EQ(s->format->Bmask, _screen->format->Bmask);
        EXPECT_TRUE(s->flags & SDL_SRCALPHA);
        EXPECT_EQ(s->format->alpha, surfaceAlpha) << "alpha " << alpha;
        EXPECT_TRUE(Near(PixelAt(s, 0, 0), Black));
        EXPECT_TRUE(Near(PixelAt(s, 799, 599), Black));
    }
}

// The fade colour lives in the shared fade canvas, so a cast made on it later fades to it too.
TEST_F(CastPaintTest, FadeColourHoldsForEveryCastOnTheFadeCanvas)
{
    Image* black = Plain(Black);
    cast->SetBackground(black);
    stage->SetFadeColor(White);
    stage->SetMasterAlpha(128);
    Frame();
    EXPECT_TRUE(Near(At(10, 10), Faded(Black, 128, White)));

    // Changed while the fade shows, the new colour is laid over the whole screen at once.
    stage->SetFadeColor(Red);
    Frame();
    EXPECT_TRUE(SentWholeScreen());
    EXPECT_TRUE(Near(At(10, 10), Faded(Black, 128, Red)));

    Cast* first = cast;
    Cast* second = new Cast(stage.get());
    second->SetBackground(black);
    stage->SetCast(second);
    Frame();
    stage->SetMasterAlpha(100);
    Frame();
    EXPECT_TRUE(Near(At(10, 10), Faded(Black, 100, Red)));
    delete first;
    cast = second;
}

// A full screen of pixels is held only while the overlay shows; made again, it has the colour
// and strength of the one that was freed, so the fade looks the same.
TEST_F(CastPaintTest, TheFadeCanvasIsHeldOnlyWhileTheOverlayShowsAndIsRemadeAlike)
{
    cast->SetBackground(Plain(Grey));
    Box(100, 100, 80, 80, 5, Blue);
    Frame();
    EXPECT_EQ(stage->GetFadeCanvas(), nullptr) << "full brightness needs no overlay";

    stage->SetFadeColor(Red);
    EXPECT_EQ(stage->GetFadeCanvas(), nullptr) << "the colour waits for the next overlay";
    std::vector<Color> first;
    for (int round = 0; round < 2; ++round) {
        stage->SetMasterAlpha(100);
        Canvas* fade = stage->GetFadeCanvas();
        ASSERT_NE(fade, nullptr) << "round " << round;
        EXPECT_EQ(fade->GetSurface()->format->alpha, 155) << "round " << round;
        EXPECT_TRUE(Near(PixelAt(fade->GetSurface(), 400, 300), Red)) << "round " << round;
        Frame();
        std::vector<Color> seen{At(10, 10), At(140, 140)};
        EXPECT_TRUE(Near(seen[0], Faded(Grey, 100, Red))) << "round " << round;
        EXPECT_TRUE(Near(seen[1], Faded(Blue, 100, Red))) << "round " << round;
        if (round == 0) {
            first = seen;
        } else {
            EXPECT_EQ(seen[0], first[0]);
            EXPECT_EQ(seen[1], first[1]);
        }

        stage->SetMasterAlpha(255);
        EXPECT_EQ(stage->GetFadeCanvas(), nullptr) << "round " << round;
        Frame();
        EXPECT_TRUE(Near(At(10, 10), Grey));
        EXPECT_TRUE(Near(At(140, 140), Blue));
    }
}

// A cast left faded while another is shown gives the canvas back, and when it is shown again it
// is laid over as it was: same colour, same strength.
TEST_F(CastPaintTest, ACastLeftFadedLetsGoOfTheCanvasUntilItIsShownAgain)
{
    Image* black = Plain(Black);
    cast->SetBackground(black);
    stage->SetFadeColor(White);
    stage->SetMasterAlpha(100);
    Frame();
    const Color faded = At(10, 10);
    EXPECT_TRUE(Near(faded, Faded(Black, 100, White)));

    Cast* first = cast;
    Cast* second = new Cast(stage.get());
    second->SetBackground(black);
    stage->SetCast(second);
    Frame();
    stage->SetMasterAlpha(255);
    Frame();
    EXPECT_TRUE(first->FadeActive());
    EXPECT_FALSE(second->FadeActive());
    EXPECT_EQ(stage->GetFadeCanvas(), nullptr);
    EXPECT_TRUE(Near(At(10, 10), Black));

    stage->SetCast(first);
    Frame();
    ASSERT_NE(stage->GetFadeCanvas(), nullptr);
    EXPECT_EQ(At(10, 10), faded);
    delete second;
}

class CastLowDetailTest : public CastPaintTest, public ::testing::WithParamInterface<int> {};

// In low detail the overlay keeps the strength it had, and the mosaic needs a full screen fade,
// which setting the alpha does not start: the picture is painted at full brightness.
TEST_P(CastLowDetailTest, AlphaAloneShowsNoDarkening)
{
    const int alpha = GetParam();
    host.highDetail = false;
    cast->SetBackground(Plain(Grey));
    BoxMember* box = Box(100, 100, 80, 80, 5, Red);
    Frame();
    int paints = box->paints;

    stage->SetMasterAlpha(alpha);
    EXPECT_TRUE(cast->FadeActive());
    EXPECT_EQ(stage->GetFadeCanvas()->GetSurface()->format->alpha, 0);
    Frame();
    EXPECT_TRUE(SentWholeScreen());
    EXPECT_GT(box->paints, paints) << "members are painted";
    EXPECT_TRUE(Near(At(10, 10), Grey));
    EXPECT_TRUE(Near(At(140, 140), Red));
    EXPECT_FALSE(cast->FadeSpecial(stage.get()));
    EXPECT_TRUE(Near(At(10, 10), Grey));
}

INSTANTIATE_TEST_SUITE_P(Alphas, CastLowDetailTest, ::testing::Values(200, 128, 0),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Alpha" + std::to_string(info.param);
                         });

// The cursor is no member: it is painted after every member and after the overlay.
TEST_F(CastPaintTest, CursorMemberBecomesTheCursorAndIsPaintedOverEverything)
{
    cast->SetBackground(Plain(Grey));
    BoxMember* front = Box(100, 100, 100, 100, 1, Blue);
    BoxMember* pointer = AddCursor(150, 150, 20, 20, Yellow);
    EXPECT_EQ(cast->GetCursor(), pointer);
    EXPECT_EQ(cast->Size(), 1);
    stage->SetMasterAlpha(64);
    Frame();
    EXPECT_TRUE(Near(At(160, 160), Yellow)) << "over the front member and undarkened";
    EXPECT_TRUE(Near(At(120, 120), Faded(Blue, 64)));

    // Standing still over a screen that does not change it is not sent again; once the member
    // under it repaints, it is painted again over that.
    int paints = front->paints;
    Frame();
    EXPECT_FALSE(Sent(160, 160));
    EXPECT_EQ(front->paints, paints);
    front->Repaint();
    Frame();
    EXPECT_TRUE(Sent(160, 160));
    EXPECT_GT(front->paints, paints);
    EXPECT_TRUE(Near(At(160, 160), Yellow));
    EXPECT_TRUE(Near(At(120, 120), Faded(Blue, 64)));
}

TEST_F(CastPaintTest, CursorIsPaintedWithoutTheFramesClip)
{
    BoxMember* pointer = AddCursor(100, 100, 20, 20, Yellow);
    cast->ClearDirtyRects(true);
    auto canvas = WhiteCanvas();
    canvas->SetClipRect(Rectangle(0, 0, 10, 10));
    cast->PaintCursor(canvas.get(), false);

    EXPECT_EQ(pointer->paints, 1);
    EXPECT_TRUE(Near(PixelAt(canvas->GetSurface(), 100, 100), Yellow));
    EXPECT_TRUE(Near(PixelAt(canvas->GetSurface(), 119, 119), Yellow));
    EXPECT_EQ(canvas->GetClipRect(), Rectangle(0, 0, 10, 10)) << "the clip is restored";
    ASSERT_EQ(cast->GetDirtyRects().size(), 1u) << "the next frame repaints where it was";
    EXPECT_EQ(*cast->GetDirtyRects()[0], Rectangle(100, 100, 20, 20));
}

TEST_F(CastPaintTest, HiddenCursorIsNeitherPaintedNorDirty)
{
    cast->SetBackground(Plain(Grey));
    BoxMember* pointer = AddCursor(100, 100, 20, 20, Yellow);
    Frame();
    pointer->Hide();
    Frame();
    EXPECT_TRUE(Near(At(110, 110), Grey));

    int paints = pointer->paints;
    cast->AddCursorDirty();
    EXPECT_TRUE(cast->GetDirtyRects().empty());
    Frame();
    Frame();
    EXPECT_TRUE(stage->sent.empty());
    EXPECT_EQ(pointer->paints, paints);
    EXPECT_TRUE(Near(At(110, 110), Grey));

    // Shown again off the screen, it has no place to repaint.
    pointer->Move(-100, -100, false);
    pointer->Show();
    cast->ClearDirtyRects(true);
    cast->AddCursorDirty();
    EXPECT_TRUE(cast->GetDirtyRects().empty());
    Frame();
    EXPECT_TRUE(stage->sent.empty());
}

// In a window the stage paints the screen itself; in double-buffered full screen it paints the
// back buffer and copies the dirty areas over.
class CastScreenModeTest : public CastPaintTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        CastPaintTest::SetUp();
        Restart(GetParam());
    }
    bool Windowed() { return !GetParam(); }
};

TEST_P(CastScreenModeTest, MemberUnderTwoDirtyAreasIsRepaintedInBoth)
{
    cast->SetBackground(Plain(Grey));
    BoxMember* bar = Box(0, 100, 800, 50, 5, Green);
    BoxMember* left = Box(50, 110, 20, 20, 1, Red);
    BoxMember* right = Box(600, 110, 20, 20, 1, Red);
    Settle();
    ASSERT_TRUE(Near(At(60, 120), Red));

    // A colour the bar shows only where it is repainted.
    bar->color = Yellow;
    left->Hide();
    right->Hide();
    Frame();
    EXPECT_TRUE(Near(At(60, 120), Yellow));
    EXPECT_TRUE(Near(At(610, 120), Yellow)) << "the bar is repainted under the second area too";
    EXPECT_TRUE(Near(At(300, 120), Green)) << "and nowhere else";
    if (Windowed()) {
        ASSERT_EQ(stage->sent.size(), 2u);
        EXPECT_EQ(stage->sent[0], Rectangle(50, 110, 20, 20));
        EXPECT_EQ(stage->sent[1], Rectangle(600, 110, 20, 20));
    }
}

TEST_P(CastScreenModeTest, MovedCursorRepaintsItsOldAndNewPlace)
{
    cast->SetBackground(Plain(Grey));
    Box(90, 90, 60, 60, 5, Green);
    BoxMember* pointer = AddCursor(100, 100, 20, 20, Yellow);
    Settle();
    ASSERT_TRUE(Near(At(110, 110), Yellow));

    pointer->Move(400, 300, false);
    Frame();
    EXPECT_TRUE(Near(At(110, 110), Green)) << "the member under the old place shows again";
    EXPECT_TRUE(Near(At(410, 310), Yellow));
    if (Windowed()) {
        EXPECT_TRUE(Sent(110, 110));
        EXPECT_TRUE(Sent(410, 310));
    }

    Frame();
    Frame();
    EXPECT_TRUE(Near(At(410, 310), Yellow));
    EXPECT_TRUE(Near(At(110, 110), Green));
    if (Windowed()) {
        EXPECT_FALSE(Sent(410, 310)) << "standing still over an unchanged screen, it is not sent again";
        EXPECT_FALSE(Sent(110, 110));
    }
}

// A still cursor over a screen where nothing changed is neither painted nor sent; once a member
// changes wholly inside the cursor's spot, only pixels that changed reach the display.
TEST_F(CastPaintTest, AStillCursorIsSentOnlyWhenThePixelsUnderItChange)
{
    cast->SetBackground(Plain(Grey));
    BoxMember* under = Box(150, 150, 10, 10, 1, Blue);
    BoxMember* pointer = AddCursor(145, 145, 20, 20, Yellow);
    pointer->outline = true;
    Settle();
    ASSERT_TRUE(Near(At(155, 155), Blue));

    int paints = pointer->paints;
    Frame();
    EXPECT_EQ(pointer->paints, paints);
    EXPECT_TRUE(stage->sent.empty()) << "nothing changed";
    EXPECT_TRUE(stage->LastFrameQuiet());

    under->SetColor(Red);
    Frame();
    EXPECT_TRUE(Near(At(155, 155), Red));
    EXPECT_TRUE(Sent(155, 155)) << "the member under the cursor changed";

    Frame();
    EXPECT_TRUE(stage->sent.empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, CastScreenModeTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "FullScreen" : "Window";
                         });

} // namespace
