/*
 * Gives stage tests a screen, a stage and members whose work can be counted. RecordingManager
 * notes each update and flip before passing it to the real manager, and the box and dialog members
 * count the calls they get. ClockedStageTest drives a stage frame by frame on a fake clock.
 * RenderFromScratch paints the whole cast anew on a separate surface, a picture to hold against
 * what the stage drew piece by piece.
 */
#include "tests/support/StageTestSupport.h"

#include <SDL_ttf.h>

#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/media/Image.h"
#include "tests/support/SurfaceCompare.h"

namespace stage_support {

void StageTest::SetUp()
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
}

void StageTest::TearDown()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The screen surface belongs to SDL, so the pointer is only cleared, never freed here.
    _screen = nullptr;
}

void ClockedStageTest::OpenStage(unsigned int firstTick)
{
    // Made before the stage and released after it in TearDown, so the fake clock outlives the
    // stage that runs on it.
    _ticks = std::make_unique<testing_support::FakeTicks>(firstTick);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(TTF_WasInit() ? 0 : TTF_Init(), 0);
    SDL_Surface* screen = SDL_SetVideoMode(800, 600, 32, SDL_SWSURFACE);
    ASSERT_NE(screen, nullptr);
    _stage = std::make_unique<AnimationManager>(nullptr, screen, false);
    _stage->SetFrameYield([] {});
    _cast = _stage->GetCast();
}

void ClockedStageTest::TearDown()
{
    if (_stage) {
        // The cast comes from the stage, so its members are destroyed while the stage still
        // exists. A test that never opened a stage skips this.
        _cast->DestroyCastMembers();
    }
    _stage.reset();
    _cast = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    _ticks.reset();
}

void ClockedStageTest::Frame(unsigned int ms)
{
    // The clock moves first, so the frame runs at the new time: Frames(3, 20) runs frames 20, 40
    // and 60 ms after the current tick.
    _ticks->Advance(ms);
    _stage->DoIt();
}

void ClockedStageTest::Frames(int count, unsigned int ms)
{
    for (int i = 0; i < count; ++i) {
        Frame(ms);
    }
}

void ClockedStageTest::Key(SDLKey key, unsigned short ch)
{
    _stage->KeyDown(key, KMOD_NONE, ch);
}

SDL_Surface* StageTest::OpenScreen(bool fullScreen)
{
    _screen = SDL_SetVideoMode(800, 600, 32, fullScreen ? SDL_FULLSCREEN : SDL_SWSURFACE);
    // EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns one; callers check the result themselves.
    EXPECT_NE(_screen, nullptr) << SDL_GetError();
    return _screen;
}

RecordingManager::RecordingManager(StageHost* host, SDL_Surface* screen, bool fullScreen)
    : AnimationManager(host, screen, fullScreen)
{
    SetFrameYield([] {});
}

void RecordingManager::UpdateRects()
{
    ++updates;
    for (Rectangle* r : GetDirtyRects()) {
        // Copied by value before the base class runs, so the record does not depend on what
        // happens to the dirty rectangles afterwards.
        sent.push_back(Rectangle(r->x, r->y, r->w, r->h));
    }
    AnimationManager::UpdateRects();
}

bool RecordingManager::Flip()
{
    ++flips;
    return AnimationManager::Flip();
}

bool RecordingManager::ScreenIsDoubleBuffered(const SDL_Surface* screen) const
{
    // With grantDoubleBuffer set, a screen counts as double buffered whatever its real flags; only
    // null does not.
    return grantDoubleBuffer ? screen != nullptr : AnimationManager::ScreenIsDoubleBuffered(screen);
}

BoxMember::BoxMember(Cast* cast, int x, int y, int w, int h, int priority, Color c, bool outlined)
    : CastMember(cast, x, y, priority), color(c), outline(outlined)
{
    SetDimensions(w, h);
    Show();
}

void BoxMember::Paint(Canvas* canvas)
{
    ++paints;
    if (_shadowX != 0 || _shadowY != 0) {
        Rectangle& shadow = GetShadowRect();
        // The shadow goes down first so that the box covers it where they overlap. It has a third
        // of each channel: 240 becomes 80.
        canvas->FillRect(shadow, Color(color.r / 3, color.g / 3, color.b / 3, 255));
    }
    if (outline) {
        canvas->DrawRect(GetRect(), color);
    } else {
        canvas->FillRect(GetRect(), color);
    }
}

void BoxMember::Animate(unsigned int time)
{
    ++ticks;
    lastTime = time;
    CastMember::Animate(time);
    // Called after the base class has animated, so the test's hook sees the member as this tick
    // left it.
    if (onAnimate) {
        onAnimate(this);
    }
}

void BoxMember::RemovedFromCast()
{
    ++removedTold;
    CastMember::RemovedFromCast();
}

TestDialog::TestDialog(Cast* cast, int x, int y, bool isModeless) : StageDialog(cast, x, y, 5), modeless(isModeless)
{
    SetDimensions(100, 60);
    Show();
}

void TestDialog::Detach()
{
    ++detached;
    // Hidden while it still has its cast, which the next call takes away.
    Hide();
    SetCast(nullptr);
}

bool TestDialog::MouseUp(int, int, int)
{
    return true;
}

SDL_Surface* RenderFromScratch(AnimationManager& stage, SDL_Surface* background)
{
    SDL_Surface* screen = stage.GetSurface();
    SDL_Surface* out = SDL_CreateRGBSurface(0, screen->w, screen->h, 32, screen->format->Rmask,
                                            screen->format->Gmask, screen->format->Bmask, 0);
    Canvas canvas(out);
    if (background) {
        SDL_BlitSurface(background, nullptr, out, nullptr);
    }
    Cast* cast = stage.GetCast();
    bool overlay = cast->FadeActive() && stage.GetFadeCanvas();
    bool overlayDone = false;
    Rectangle whole(0, 0, screen->w, screen->h);
    std::vector<CastMember*>& members = cast->GetCastMembers();
    // The list is walked from its end, so the first member is painted last and ends up on top.
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        // The fade overlay goes in once, before the first member with a priority below the fade's,
        // even a hidden one. With a fade at 5 and members met as 9, 6, 3, it covers 9 and 6 and
        // lies under 3.
        if (overlay && !overlayDone && cast->GetFadePriority() > (*it)->GetPriority()) {
            overlayDone = true;
            canvas.Blit(whole, *stage.GetFadeCanvas(), whole);
        }
        if ((*it)->IsVisible()) {
            (*it)->Paint(&canvas);
        }
    }
    // No member had a lower priority than the fade, so the overlay covers them all.
    if (overlay && !overlayDone) {
        canvas.Blit(whole, *stage.GetFadeCanvas(), whole);
    }
    // The canvas lets go of the surface before it is destroyed, since the caller receives it.
    canvas.SetSurface(nullptr);
    return out;
}

SDL_Surface* PatternBackground(SDL_PixelFormat* fmt)
{
    SDL_Surface* s = SDL_CreateRGBSurface(0, 800, 600, 32, fmt->Rmask, fmt->Gmask, fmt->Bmask, 0);
    SDL_LockSurface(s);
    for (int y = 0; y < 600; ++y) {
        // The pitch counts bytes, so the row's address is worked out in bytes before the cast to
        // 32-bit pixels.
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < 800; ++x) {
            // The casts wrap at 256: at x = 40, y = 10 red is 290 - 256 = 34, green 30 and blue
            // 34. Neighbouring pixels differ, so background copied from the wrong place shows.
            row[x] = SDL_MapRGB(s->format, static_cast<Uint8>(x * 7 + y), static_cast<Uint8>(y * 3),
                                static_cast<Uint8>((x ^ y) & 0xFF));
        }
    }
    SDL_UnlockSurface(s);
    return s;
}

SolidBackground::SolidBackground(Cast* cast, SDL_Surface* screen, Color color)
{
    SDL_PixelFormat* f = screen->format;
    plain.reset(SDL_CreateRGBSurface(0, 800, 600, 32, f->Rmask, f->Gmask, f->Bmask, 0));
    SDL_FillRect(plain.get(), nullptr, SDL_MapRGB(plain->format, color.r, color.g, color.b));
    // The image's canvas gets a converted copy, leaving plain a separate surface owned by this
    // object.
    image = std::make_unique<Image>(new Canvas(SDL_ConvertSurface(plain.get(), f, 0)), Rectangle(0, 0, 800, 600));
    cast->SetBackground(image.get());
}

SolidBackground::~SolidBackground() = default;

} // namespace stage_support
