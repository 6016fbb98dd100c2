/*
 * Checks the mouse cursor member: which image it shows, where its hot spot puts it, how it
 * animates and how it shares its life with a cast. Pictures are written as BMP files and loaded
 * back, and most tests then move the cursor, run a frame and read pixels from the screen. A cast
 * holds its cursor in a slot apart from its members, so the cursor is painted last and the tests
 * delete it themselves. The repaint tests compare the screen with a picture drawn from scratch and
 * with the rectangles the stage sent, which must be cleared before the frame under test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "framework/runtime/Application.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMemberCursor.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "tests/stage/MemberTestSupport.h"
#include "tests/support/StageTestSupport.h"
#include "tests/support/SurfaceCompare.h"
#include "tests/support/TestSupport.h"

using namespace stage_support;
using testing_support::DebugLogContains;
using testing_support::NewSurface32;
using testing_support::PixelAt;
using testing_support::SurfacePtr;
using testing_support::SurfacesMatch;

namespace {

// The colours lie much further apart than the tolerance of 2 used by Near, so a match tells which
// picture was painted.
const Color Navy(20, 30, 90);
const Color Magenta(255, 0, 255);
const Color Red(240, 40, 40);
const Color Orange(240, 140, 20);
const Color Green(40, 240, 40);
const Color Teal(20, 160, 160);
const Color Blue(40, 40, 240);
const Color Yellow(240, 240, 40);
const Color White(250, 250, 250);
const Color Grey(128, 128, 128);

::testing::AssertionResult Near(const Color& actual, const Color& expected, int tolerance = 2)
{
    return testing_support::ColorsNear(actual, expected, tolerance);
}

// The right and bottom edges are outside: a rectangle at x = 97 with width 10 covers 97 to 106.
bool Inside(const Rectangle& r, int x, int y)
{
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

// How many pixels differ between two surfaces of the same 32-bit format outside every one of
// the rectangles.
int ChangedOutside(SDL_Surface* before, SDL_Surface* after, const std::vector<Rectangle>& rects)
{
    int count = 0;
    // SDL asks for a surface to be locked before its pixels are read directly.
    SDL_LockSurface(before);
    SDL_LockSurface(after);
    for (int y = 0; y < after->h; ++y) {
        // Rows are found by pitch, in bytes, because a row may be longer than its pixels.
        const Uint32* a = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(before->pixels) + y * before->pitch);
        const Uint32* b = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(after->pixels) + y * after->pitch);
        for (int x = 0; x < after->w; ++x) {
            if (a[x] == b[x]) {
                continue;
            }
            bool inside = false;
            for (const Rectangle& r : rects) {
                inside = inside || Inside(r, x, y);
            }
            // A pixel covered by several overlapping rectangles is still handled once.
            count += inside ? 0 : 1;
        }
    }
    SDL_UnlockSurface(after);
    SDL_UnlockSurface(before);
    return count;
}

// A cursor picture: frames side by side, each w x h in its own colour inside a one-pixel
// magenta rim (the top-left pixel, so the key when the cursor is keyed). The image owns its grid.
Image* CursorImage(const std::string& file, const std::vector<Color>& frames, int w, int h)
{
    SurfacePtr s(NewSurface32(w * static_cast<int>(frames.size()), h));
    for (size_t i = 0; i < frames.size(); ++i) {
        SDL_Rect rim{static_cast<Sint16>(i * w), 0, static_cast<Uint16>(w), static_cast<Uint16>(h)};
        // Fills the whole frame with magenta first, and the smaller fill then leaves the rim.
        // Frame 1 of the 14 pixel hand covers x from 14 to 27, and its inside covers 15 to 26.
        SDL_FillRect(s.get(), &rim, SDL_MapRGB(s->format, Magenta.r, Magenta.g, Magenta.b));
        SDL_Rect inner{static_cast<Sint16>(i * w + 1), 1, static_cast<Uint16>(w - 2), static_cast<Uint16>(h - 2)};
        SDL_FillRect(s.get(), &inner, SDL_MapRGB(s->format, frames[i].r, frames[i].g, frames[i].b));
    }
    // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
    EXPECT_EQ(SDL_SaveBMP(s.get(), file.c_str()), 0) << SDL_GetError();
    auto* grid = new ImageResource(file, static_cast<int>(frames.size()), 1, nullptr);
    grid->AllowImageDelete(true);
    return new Image(grid, 0, 0);
}

// Three cursors as the framework makes them: a one-frame 10 x 12 arrow with its hot spot at
// (3, 2), a two-frame 14 x 14 hand at (6, 1) and a three-frame 20 x 16 wait cursor at (10, 8).
class CastMemberCursorTest : public MemberClockTest {
protected:
    void SetUp() override
    {
        MemberClockTest::SetUp();
        Canvas::SetDefaultPixelFormat(_screen->format);
    }

    void TearDown() override
    {
        // Destroys the stage and its cast while the default pixel format and the screen are still
        // in place.
        _stage.reset();
        Canvas::SetDefaultPixelFormat(nullptr);
        // The drop shadow switch is shared by the whole program, so it is turned off for the tests
        // that follow.
        Application::AllowDropShadows(false);
        MemberClockTest::TearDown();
    }

    // The caller has to delete the cursor, as the cast does not. The wait cursor runs at 32 ms a
    // frame, and waitDelay is its pause after each pass.
    CastMemberCursor* MakeCursor(Cast* cast, int waitDelay = 100)
    {
        return new CastMemberCursor(cast, CursorImage("arrow.bmp", {White}, 10, 12), Point(3, 2),
                                    CursorImage("hand.bmp", {Yellow, Orange}, 14, 14), Point(6, 1),
                                    CursorImage("wait.bmp", {Red, Green, Blue}, 20, 16), Point(10, 8), 32, 50,
                                    waitDelay);
    }

    // The pixel of surface at (dx, dy) from the cursor's top-left corner.
    Color ShownAt(SDL_Surface* surface, CastMemberCursor& cursor, int dx, int dy)
    {
        return PixelAt(surface, cursor.GetX() + dx, cursor.GetY() + dy);
    }

    // The picture from scratch: the background, the members, then the cursor on top.
    SurfacePtr Expected(SDL_Surface* background, CastMemberCursor* cursor)
    {
        SurfacePtr out(RenderFromScratch(*_stage, background));
        if (cursor && cursor->IsVisible()) {
            Canvas canvas(out.get());
            // The cursor is not among the cast's members, so it is painted here, after them.
            cursor->Paint(&canvas);
            // Detaches the surface before the canvas goes out of scope, since the surface is
            // returned to the caller.
            canvas.SetSurface(nullptr);
        }
        return out;
    }
};

} // namespace

TEST_F(CastMemberCursorTest, EachKindShowsItsImageWithItsHotSpotOnTheMouse)
{
    CastMemberCursor* cursor = MakeCursor(_cast);
    EXPECT_EQ(cursor->GetName(), "CastMemberCursor");
    EXPECT_EQ(cursor->GetClassMemberType(), MemberTypeCursor);
    EXPECT_EQ(cursor->GetCursor(), CursorKindFirst);
    EXPECT_FALSE(cursor->AllowInput());
    EXPECT_FALSE(cursor->AllowDragging());
    EXPECT_TRUE(cursor->IsVisible());
    // Before the first Move the corner itself is at (-100, -100), off the screen, with no hot spot
    // subtracted.
    EXPECT_EQ(cursor->GetRect(), Rectangle(-100, -100, 10, 12));

    cursor->Move(100, 50, false);
    // The corner is the mouse position less the hot spot: 100 - 3 = 97 and 50 - 2 = 48.
    EXPECT_EQ(cursor->GetRect(), Rectangle(97, 48, 10, 12));
    // What the cast marks for the cursor is where it draws.
    EXPECT_EQ(cursor->GetScaledRect(), Rectangle(97, 48, 10, 12));
    EXPECT_EQ(cursor->GetScaledX(), 97);
    EXPECT_EQ(cursor->GetScaledY(), 48);

    // Belongs to the test, which deletes it after the cursor.
    Image* custom = CursorImage("custom.bmp", {Teal}, 8, 8);
    struct Case {
        int asked;
        bool withCustom;
        int kind;
        Rectangle rect;
        Color inside;
    };
    // Each rectangle is (100, 50) less the hot spot: the hand gives 94 and 49, the wait cursor 90
    // and 42, the custom image 99 and 49. Numbers without an image, here 0, 7 and 4 with no custom
    // image set, end on the first cursor. The custom rows come last because the image stays
    // installed once it is set.
    const std::vector<Case> cases = {
        {2, false, CursorKindSecond, Rectangle(94, 49, 14, 14), Yellow},
        {3, false, CursorKindThird, Rectangle(90, 42, 20, 16), Red},
        {4, false, CursorKindFirst, Rectangle(97, 48, 10, 12), White},
        {0, false, CursorKindFirst, Rectangle(97, 48, 10, 12), White},
        {7, false, CursorKindFirst, Rectangle(97, 48, 10, 12), White},
        {4, true, CursorKindCustom, Rectangle(99, 49, 8, 8), Teal},
        {1, true, CursorKindFirst, Rectangle(97, 48, 10, 12), White},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("SetCursor(" + std::to_string(c.asked) + (c.withCustom ? ") with a custom image" : ")"));
        if (c.withCustom) {
            cursor->InitCustomCursor(custom, Point(1, 1), 0);
        }
        cursor->SetCursor(c.asked);
        EXPECT_EQ(cursor->GetCursor(), c.kind);
        EXPECT_EQ(cursor->GetName(), "CastMemberCursor");
        // A new hot spot lands on the mouse at once, not only at the next motion.
        EXPECT_EQ(cursor->GetRect(), c.rect);
        // 16 ms is half of a wait cursor frame, so that cursor still shows its first frame, red.
        Frame(16);
        EXPECT_TRUE(Near(ShownAt(_screen, *cursor, 2, 2), c.inside));
        // The rim is visible because the cursor has not been given a transparent background here.
        EXPECT_TRUE(Near(ShownAt(_screen, *cursor, 0, 0), Magenta));
        cursor->Move(100, 50, false);
        EXPECT_EQ(cursor->GetRect(), c.rect) << "the next motion keeps the hot spot on the mouse";
    }
    // The cursor goes first, as it still has the custom image set.
    delete cursor;
    delete custom;
}

TEST_F(CastMemberCursorTest, FramesLoopForEverWithTheDelayAfterEachPass)
{
    CastMemberCursor* cursor = MakeCursor(_cast, 100);
    cursor->Move(200, 200, false);
    cursor->SetCursor(CursorKindThird);
    EXPECT_TRUE(cursor->GetLooping());
    EXPECT_EQ(cursor->GetLoopSpeed(), 32);

    struct Change {
        unsigned int time;
        int frame;
    };
    std::vector<Change> changes;
    int frame = cursor->GetFrame();
    unsigned int start = GameNow();
    // 240 frames of 4 ms cover 960 ms. The step divides both 32 and 100, so each change falls
    // exactly on a frame and the times can be compared without a tolerance.
    for (int i = 0; i < 240; ++i) {
        Frame(4);
        if (cursor->GetFrame() != frame) {
            frame = cursor->GetFrame();
            changes.push_back({GameNow() - start, frame});
        }
    }
    // Three frames of 32 ms, and after each pass the 100 ms delay: 196 ms a pass.
    const std::vector<Change> expected = {{32, 1},  {64, 2},  {96, 0},  {228, 1}, {260, 2},
                                          {292, 0}, {424, 1}, {456, 2}, {488, 0}, {620, 1},
                                          {652, 2}, {684, 0}, {816, 1}, {848, 2}, {880, 0}};
    // Stops on a different length, because the loop indexes both lists.
    ASSERT_EQ(changes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(changes[i].time, expected[i].time) << "change " << i;
        EXPECT_EQ(changes[i].frame, expected[i].frame) << "change " << i;
    }
    EXPECT_TRUE(cursor->GetLooping());
    EXPECT_TRUE(Near(ShownAt(_screen, *cursor, 3, 3), Red));
    // Runs exactly to the next change: 80 ms have passed since 880, so this frame takes the
    // remaining 52 and reaches 1012, where green appears.
    Frame(132 - (GameNow() - start - 880));
    EXPECT_TRUE(Near(ShownAt(_screen, *cursor, 3, 3), Green)) << "the frame shown is the frame reached";

    // A pass count of 0 is a cursor's for ever too, whoever asks.
    cursor->Loop(32, 0, 0, 0);
    // A count of 0 is read back as -1, the value for an endless loop.
    EXPECT_EQ(cursor->GetLoopTimes(), -1);
    // The one-frame arrow does not loop, and a loop of the wait cursor does not carry over.
    cursor->SetCursor(CursorKindFirst);
    EXPECT_FALSE(cursor->GetLooping());
    cursor->SetCursor(CursorKindSecond);
    // 160 ms of frames, after which the two-frame hand must still be looping.
    for (int i = 0; i < 20; ++i) {
        Frame(8);
    }
    EXPECT_TRUE(cursor->GetLooping());
    delete cursor;
}

TEST_F(CastMemberCursorTest, ConstructedInACastItTakesTheCursorSlotNotAMemberPlace)
{
    // A member that sorts in front of the cursor's own priority.
    new BoxMember(_cast, 80, 30, 60, 60, -120, Grey);
    // Counted before the cursor is built, so the later comparison shows that the cursor adds no
    // member.
    int members = _cast->Size();
    CastMemberCursor* cursor = MakeCursor(_cast);
    EXPECT_EQ(_cast->GetCursor(), cursor);
    EXPECT_FALSE(_cast->Contains(cursor));
    EXPECT_EQ(_cast->Size(), members);
    EXPECT_EQ(cursor->GetCast(), _cast);
    EXPECT_EQ(cursor->GetPriority(), PriorityCursor);
    EXPECT_EQ(cursor->GetPrevPri(), PriorityCursor);

    cursor->Move(100, 50, false);
    Frame(16);
    // The cursor lies wholly inside the grey box, which sorts in front of it by priority, so white
    // here comes from the cursor being painted last and not from sorting.
    EXPECT_TRUE(Near(ShownAt(_screen, *cursor, 2, 2), White)) << "the cursor is painted over every member";
    EXPECT_TRUE(Near(PixelAt(_screen, 85, 35), Grey));

    // The cast's own teardown of its members leaves the cursor to its owner.
    _cast->DestroyCastMembers();
    EXPECT_EQ(_cast->Size(), 0);
    EXPECT_EQ(_cast->GetCursor(), cursor);
    delete cursor;
    // The cursor's destructor clears the slot, so the frame that follows has no cursor to reach
    // for.
    EXPECT_EQ(_cast->GetCursor(), nullptr);
    Frame(16);
}

// Applies one change after another to the same cursor and box. The changes add up, and after each
// one the cursor must still be in its slot, at its own priority and painted in front.
TEST_F(CastMemberCursorTest, StaysInTheCursorSlotInFrontWhateverChangesPriorities)
{
    struct Case {
        const char* name;
        std::function<void(CastMemberCursor&, BoxMember&)> change;
    };
    const std::vector<Case> cases = {
        {"its own priority set to 5", [](CastMemberCursor& c, BoxMember&) { c.SetPriority(5); }},
        {"its own priority set to -150", [](CastMemberCursor& c, BoxMember&) { c.SetPriority(-150); }},
        {"a drag lift of its own",
         [](CastMemberCursor& c, BoxMember&) {
             c.SetHighestPriorityOnDrag(true);
             c.SetDragPriority(PriorityDragged);
         }},
        {"joining its cast again", [this](CastMemberCursor& c, BoxMember&) { c.SetCast(_cast); }},
        {"a member lifted in front of it", [](CastMemberCursor&, BoxMember& m) { m.SetDragPriority(-200); }},
        {"a member sorted back", [](CastMemberCursor&, BoxMember& m) { m.SetPriority(3); }},
    };
    CastMemberCursor* cursor = MakeCursor(_cast);
    // Covers the place where the cursor is moved to, so the pixel check tells which of the two is
    // in front.
    BoxMember* box = new BoxMember(_cast, 80, 30, 60, 60, 2, Grey);
    cursor->Move(100, 50, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(*cursor, *box);
        // SetPriority and SetDragPriority on the cursor must leave no mark on either the current
        // or the previous priority.
        EXPECT_EQ(cursor->GetPriority(), PriorityCursor);
        EXPECT_EQ(cursor->GetPrevPri(), PriorityCursor);
        EXPECT_EQ(_cast->GetCursor(), cursor);
        EXPECT_FALSE(_cast->Contains(cursor));
        EXPECT_TRUE(_cast->Contains(box));
        Frame(16);
        EXPECT_TRUE(Near(ShownAt(_screen, *cursor, 2, 2), White));
    }
    delete cursor;
}

TEST_F(CastMemberCursorTest, ShutsDownInEitherOrderWithoutTouchingWhatIsGone)
{
    // Each case ends with everything deleted; the sanitizer build reports any use of what is gone.
    auto useLoose = [](CastMemberCursor* cursor) {
        EXPECT_EQ(cursor->GetCast(), nullptr);
        cursor->Move(40, 40, false);
        cursor->SetCursor(CursorKindThird);
        cursor->Animate(500);
        cursor->SetPriority(3);
        cursor->Hide();
        cursor->Show();
        cursor->UseTransparentBackground();
    };
    // Runs the cast's frame calls by hand, with or without a cursor in the slot.
    auto frameOf = [](Cast* cast) {
        cast->Animate(0);
        cast->AddCursorDirty();
        cast->ClearDirtyRects(true);
    };
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Case> cases = {
        {"the cast first, then the cursor",
         [&] {
             Cast* cast = new Cast(_stage.get());
             CastMemberCursor* cursor = MakeCursor(cast);
             cursor->Move(60, 60, false);
             frameOf(cast);
             // The cast lets go of its cursor when it is destroyed, but does not delete it.
             delete cast;
             useLoose(cursor);
             delete cursor;
         }},
        {"the cursor first, then the cast",
         [&] {
             Cast* cast = new Cast(_stage.get());
             CastMemberCursor* cursor = MakeCursor(cast);
             cursor->Move(60, 60, false);
             frameOf(cast);
             delete cursor;
             EXPECT_EQ(cast->GetCursor(), nullptr);
             // Repeated with an empty slot, to show that the cast kept no pointer to the deleted
             // cursor.
             frameOf(cast);
             delete cast;
         }},
        {"the stage and its cast first, then the cursor",
         [&] {
             CastMemberCursor* cursor = MakeCursor(_cast);
             cursor->Move(60, 60, false);
             Frame(16);
             _stage.reset();
             // The cast went with the stage, so the pointer is cleared. The loop below builds both
             // again before the next case.
             _cast = nullptr;
             useLoose(cursor);
             delete cursor;
         }},
        {"a second cursor takes the slot, then the cast goes",
         [&] {
             Cast* cast = new Cast(_stage.get());
             CastMemberCursor* first = MakeCursor(cast);
             CastMemberCursor* second = MakeCursor(cast);
             // The newer cursor takes over the slot. The older one is detached but not deleted, so
             // both are still the test's to delete.
             EXPECT_EQ(cast->GetCursor(), second);
             EXPECT_EQ(first->GetCast(), nullptr);
             delete cast;
             useLoose(first);
             delete first;
             delete second;
         }},
        {"moved to another cast, then the old one goes",
         [&] {
             Cast* cast = new Cast(_stage.get());
             CastMemberCursor* cursor = MakeCursor(cast);
             cursor->SetCast(_cast);
             // SetCast moves the cursor from slot to slot: the old cast's is emptied, and the new
             // cast holds it as its cursor and not as a member.
             EXPECT_EQ(cast->GetCursor(), nullptr);
             EXPECT_EQ(_cast->GetCursor(), cursor);
             EXPECT_FALSE(_cast->Contains(cursor));
             delete cast;
             // The old cast is gone by now, so moving and painting must go through the new one.
             cursor->Move(70, 70, false);
             Frame(16);
             delete cursor;
             Frame(16);
         }},
        {"taken out of its cast, then both go",
         [&] {
             Cast* cast = new Cast(_stage.get());
             CastMemberCursor* cursor = MakeCursor(cast);
             // Joining no cast at all empties the slot as well.
             cursor->SetCast(nullptr);
             EXPECT_EQ(cast->GetCursor(), nullptr);
             delete cast;
             useLoose(cursor);
             delete cursor;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case may destroy the stage, and the cases after it need a stage and cast again.
        if (!_stage) {
            _stage = std::make_unique<RecordingManager>(&_host, _screen, false);
            _cast = _stage->GetCast();
        }
        c.run();
    }
}

TEST_F(CastMemberCursorTest, DestroyingTheCursorLeavesTheCustomImageToItsOwner)
{
    SolidBackground background(_cast, _screen, Navy);
    Image* custom = CursorImage("custom.bmp", {Teal}, 8, 8);
    CastMemberCursor* cursor = MakeCursor(_cast);
    cursor->Move(100, 100, false);
    cursor->InitCustomCursor(custom, Point(4, 4), 0);
    EXPECT_EQ(cursor->GetCursor(), CursorKindFirst) << "nothing changes before it is asked for";
    cursor->SetCursor(CursorKindCustom);
    cursor->UseTransparentBackground();
    Frame(16);
    // With hot spot (4, 4) the corner is at (96, 96), so the mouse position shows pixel (4, 4) of
    // the image, inside the rim.
    EXPECT_TRUE(Near(PixelAt(_screen, 100, 100), Teal));
    delete cursor;
    Frame(16);
    // The frame after the deletion has to repaint the background where the cursor was.
    EXPECT_TRUE(Near(PixelAt(_screen, 100, 100), Navy));

    SurfacePtr shown(NewSurface32(8, 8));
    // Drawing the custom image once more shows that it still has its pixels after the cursor is
    // gone.
    ASSERT_TRUE(custom->Blit(shown.get(), 0, 0));
    EXPECT_TRUE(Near(PixelAt(shown.get(), 3, 3), Teal));
    delete custom;
}

TEST_F(CastMemberCursorTest, AShownCustomImageIsReplacedAtOnceWhenItChanges)
{
    Image* custom = CursorImage("custom.bmp", {Teal}, 8, 8);
    CastMemberCursor* cursor = MakeCursor(_cast);
    cursor->Move(100, 100, false);
    cursor->InitCustomCursor(custom, Point(4, 4), 0);
    cursor->SetCursor(CursorKindCustom);
    // The owner takes its image back before it deletes it: the cursor must no longer show it.
    cursor->InitCustomCursor(nullptr, Point(0, 0), 0);
    EXPECT_EQ(cursor->GetCursor(), CursorKindFirst);
    // Deleted before the next frame, so a cursor that still held the image would read freed memory
    // while painting.
    delete custom;
    Frame(16);
    EXPECT_TRUE(Near(ShownAt(_screen, *cursor, 2, 2), White));
    // The arrow's own hot spot applies again: 100 - 3 = 97 and 100 - 2 = 98.
    EXPECT_EQ(cursor->GetRect(), Rectangle(97, 98, 10, 12));
    delete cursor;
}

TEST_F(CastMemberCursorTest, TransparentBackgroundKeysEveryImageItShows)
{
    SolidBackground background(_cast, _screen, Navy);
    CastMemberCursor* cursor = MakeCursor(_cast);
    // Asked for once, before the kinds change, so the setting has to reach images that are shown
    // later.
    cursor->UseTransparentBackground();
    EXPECT_TRUE(cursor->HasTransparentBackground());
    cursor->Move(300, 300, false);
    // The first kind comes round again at the end, to cover a return to an image that was already
    // shown keyed.
    for (int kind : {CursorKindFirst, CursorKindThird, CursorKindSecond, CursorKindFirst}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        cursor->SetCursor(kind);
        Frame(16);
        EXPECT_TRUE(Near(ShownAt(_screen, *cursor, 0, 0), Navy)) << "the rim is keyed out";
        EXPECT_FALSE(Near(ShownAt(_screen, *cursor, 2, 2), Navy)) << "the inside is drawn";
    }
    delete cursor;
}

TEST_F(CastMemberCursorTest, MissingImagesFallBackToTheFirstWithALogLine)
{
    CastMemberCursor* cursor =
        new CastMemberCursor(_cast, CursorImage("arrow.bmp", {White}, 10, 12), Point(3, 2), nullptr, Point(1, 1),
                             nullptr, Point(2, 2), 32, 32, 32);
    cursor->Move(100, 50, false);
    cursor->SetCursor(CursorKindSecond);
    EXPECT_EQ(cursor->GetCursor(), CursorKindFirst);
    EXPECT_TRUE(DebugLogContains("has no image for cursor 2"));
    // The hot spot falls back together with the image: (3, 2) gives (97, 48), where the missing
    // image's (1, 1) would have given (99, 49).
    EXPECT_EQ(cursor->GetRect(), Rectangle(97, 48, 10, 12));
    Frame(16);
    EXPECT_TRUE(Near(ShownAt(_screen, *cursor, 2, 2), White));
    delete cursor;

    // With no image at all there is nothing to fall back to. The cursor still takes the slot, but
    // it has to stay invisible through moves, kind changes and frames.
    CastMemberCursor* blank =
        new CastMemberCursor(_cast, nullptr, Point(0, 0), nullptr, Point(0, 0), nullptr, Point(0, 0), 0, 0, 0);
    EXPECT_EQ(_cast->GetCursor(), blank);
    blank->Move(10, 10, false);
    blank->SetCursor(CursorKindThird);
    Frame(16);
    EXPECT_FALSE(blank->IsVisible());
    delete blank;
    Frame(16);
}

// Walks the cursor along a path and checks three things after each frame: the hot spot is on the
// mouse, the whole screen equals a fresh drawing, and no pixel changed outside the rectangles
// sent.
TEST_F(CastMemberCursorTest, FollowsTheMouseFrameByFrameWithItsOldPlaceRepainted)
{
    // An action on the cursor, and the mouse position to queue on the stage after it.
    struct Step {
        std::function<void(CastMemberCursor&)> act;
        int mouseX;
        int mouseY;
    };
    // Moves as the framework makes them: the cursor first, then the stage's queued input.
    auto move = [](int x, int y) { return Step{[x, y](CastMemberCursor& c) { c.Move(x, y, false); }, x, y}; };
    // Changes the picture while the mouse stays where it was, so the position is given again.
    auto kind = [](int k, int x, int y) { return Step{[k](CastMemberCursor& c) { c.SetCursor(k); }, x, y}; };
    // Mixes short moves, where old and new places overlap, with long jumps, changes of image size,
    // and a move made while hidden. At (0, 0) the arrow's corner is at (-3, -2), so part of it is
    // cut off by the screen edge.
    const std::vector<Step> path = {
        move(100, 50),
        move(103, 52),
        move(130, 70),
        kind(CursorKindSecond, 130, 70),
        move(131, 71),
        move(300, 200),
        kind(CursorKindThird, 300, 200),
        move(296, 197),
        {[](CastMemberCursor& c) { c.Hide(); }, 296, 197},
        move(120, 60),
        {[](CastMemberCursor& c) { c.Show(); }, 120, 60},
        kind(CursorKindFirst, 120, 60),
        move(0, 0),
        move(798, 598),
    };
    struct Case {
        const char* name;
        int shadowX;
        int shadowY;
    };
    const std::vector<Case> cases = {
        {"no shadow", 0, 0},
        {"shadow down and right", 4, 4},
        {"shadow up and left", -3, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The switch is set to match each case before its stage and cursor are built.
        Application::AllowDropShadows(c.shadowX != 0 || c.shadowY != 0);
        _stage = std::make_unique<RecordingManager>(&_host, _screen, false);
        // Each case gets a new stage, so the cast has to be fetched again before anything joins
        // it.
        _cast = _stage->GetCast();
        SolidBackground background(_cast, _screen, Navy);
        // Lies under part of the path, so the cursor must also restore a member and not just the
        // plain background.
        new BoxMember(_cast, 110, 40, 40, 40, 5, Grey);
        CastMemberCursor* cursor = MakeCursor(_cast);
        if (c.shadowX != 0 || c.shadowY != 0) {
            cursor->SetDropShadow(c.shadowX, c.shadowY, Color(0, 0, 0, 255), 48);
        }
        // Paints the starting picture, so that the steps measure later changes and not the first
        // full paint.
        Frame(16);
        for (size_t i = 0; i < path.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const Step& step = path[i];
            step.act(*cursor);
            _stage->MouseMove(step.mouseX, step.mouseY);
            // A copy of the screen before the frame, for the comparison of changed pixels below.
            SurfacePtr before(SDL_ConvertSurface(_screen, _screen->format, 0));
            // Emptied just before the frame, so the list holds that frame's rectangles and no
            // earlier ones.
            _stage->sent.clear();
            Frame(16);

            if (cursor->IsVisible()) {
                // Read in each step, because the hot spot changes with the kind.
                Point hot = cursor->GetHotSpot();
                EXPECT_EQ(cursor->GetX(), step.mouseX - hot.x);
                EXPECT_EQ(cursor->GetY(), step.mouseY - hot.y);
                if (step.mouseX < 700) {
                    EXPECT_FALSE(Near(PixelAt(_screen, step.mouseX, step.mouseY), Navy))
                        << "the hot spot lies on the mouse";
                }
            }
            SurfacePtr expected = Expected(background.plain.get(), cursor);
            EXPECT_TRUE(SurfacesMatch(expected.get(), _screen, 2,
                                      std::string("follow-") + std::to_string(c.shadowX) + "-" + std::to_string(i),
                                      false));
            // Nothing changes on the screen outside what the frame sends.
            int outside = ChangedOutside(before.get(), _screen, _stage->sent);
            EXPECT_EQ(outside, 0) << "pixels changed outside the rectangles sent";
        }
        // The cursor is deleted while its stage still exists, and the stage is then dropped before
        // the next case.
        delete cursor;
        _stage.reset();
    }
}

TEST_F(CastMemberCursorTest, AStillCursorOverAScreenThatDoesNotChangeSendsNothing)
{
    SolidBackground background(_cast, _screen, Navy);
    // Smaller than the wait cursor and wholly under it.
    BoxMember* under = new BoxMember(_cast, 295, 195, 6, 6, 5, Grey);
    CastMemberCursor* cursor = MakeCursor(_cast, 100);
    cursor->Move(300, 200, false);
    // The arrow has one frame and does not loop, so it causes no repaint of its own.
    cursor->SetCursor(CursorKindFirst);
    _stage->MouseMove(300, 200);
    // Two frames let the first paint and the queued mouse move settle before the sent list is
    // emptied.
    Frame(16);
    Frame(16);
    _stage->sent.clear();
    for (int i = 0; i < 5; ++i) {
        Frame(16);
    }
    EXPECT_TRUE(_stage->sent.empty()) << "a frame that changes nothing sends nothing, the cursor's spot included";
    EXPECT_TRUE(_stage->LastFrameQuiet());
    // Moving on after such frames, the cursor leaves no trace at its old place.
    cursor->Move(340, 230, false);
    _stage->MouseMove(340, 230);
    Frame(16);
    // The old place must be repainted even though the quiet frames before the move sent nothing.
    EXPECT_TRUE(SurfacesMatch(Expected(background.plain.get(), cursor).get(), _screen, 2, "still-cursor-moved", false));
    cursor->Move(300, 200, false);
    _stage->MouseMove(300, 200);
    Frame(16);
    Frame(16);

    // What changes under the cursor is still painted, with the cursor over it.
    cursor->SetCursor(CursorKindThird);
    Frame(16);
    under->SetColor(Teal);
    _stage->sent.clear();
    // Read after the colour change, so a higher count means that the next frame painted the
    // member.
    const int paints = under->paints;
    // 16 + 1 = 17 ms since the wait cursor was chosen, short of its 32 ms frame, so the repaint
    // comes from the member and not from the animation.
    Frame(1);
    EXPECT_GT(under->paints, paints) << "a member that changed under the cursor is painted";
    // Wholly covered by the cursor's picture, it changes no pixel the display shows.
    EXPECT_TRUE(SurfacesMatch(Expected(background.plain.get(), cursor).get(), _screen, 2, "still-cursor-under", false));

    // A cursor frame of its own is sent too.
    const int frame = cursor->GetFrame();
    _stage->sent.clear();
    // Brings the wait cursor to 57 ms, past its change at 32 and before the one at 64, so it has
    // moved on by one frame.
    Frame(40);
    EXPECT_NE(cursor->GetFrame(), frame);
    EXPECT_FALSE(_stage->sent.empty()) << "the cursor's next frame is sent";
    EXPECT_TRUE(SurfacesMatch(Expected(background.plain.get(), cursor).get(), _screen, 2, "still-cursor-frame", false));
    delete cursor;
}
