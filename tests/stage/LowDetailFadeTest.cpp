#include <gtest/gtest.h>

#include <memory>

#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/media/Image.h"
#include "tests/support/StageTestSupport.h"
#include "tests/support/SurfaceCompare.h"
#include "tests/support/TestSupport.h"

using namespace stage_support;
using testing_support::PixelAt;

namespace {

class LowDetailFadeTest : public StageTest {
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        _host.highDetail = false;
        SDL_Surface* screen = OpenScreen();
        _stage = std::make_unique<RecordingManager>(&_host, screen, false);
        SDL_Surface* plain = SDL_CreateRGBSurface(0, 800, 600, 32, screen->format->Rmask, screen->format->Gmask,
                                                  screen->format->Bmask, 0);
        SDL_FillRect(plain, nullptr, SDL_MapRGB(plain->format, 200, 100, 50));
        _background = new Image(new Canvas(plain), Rectangle(0, 0, 800, 600));
        _stage->GetCast()->SetBackground(_background);
        _box = new BoxMember(_stage->GetCast(), 300, 200, 60, 60, 2, Color(0, 255, 0));
        _stage->DoIt();
    }
    void TearDown() override
    {
        _stage.reset();
        delete _background;
        StageTest::TearDown();
    }

    testing_support::FakeTicks _ticks{1000};
    TestHost _host;
    std::unique_ptr<RecordingManager> _stage;
    Image* _background = nullptr;
    BoxMember* _box = nullptr;
};

// In low detail a full fade shows the background breaking into darker blocks, members hidden;
// they come back when the screen is at full brightness again.
TEST_F(LowDetailFadeTest, AFullFadeShowsTheBackgroundAsDarkeningBlocks)
{
    _stage->FadeOut(1000, nullptr);
    _ticks.Advance(216);
    int paints = _box->paints;
    _stage->DoIt();
    ASSERT_EQ(_stage->GetMasterAlpha(), 200);
    // Blocks of 256 - 200 = 56 pixels at 72 % of the background's brightness, over the member too.
    Color inside = PixelAt(_stage->GetSurface(), 320, 220);
    EXPECT_NEAR(inside.r, 144, 1);
    EXPECT_NEAR(inside.g, 72, 1);
    EXPECT_NEAR(inside.b, 36, 1);
    EXPECT_EQ(_box->paints, paints);

    _ticks.Advance(1000);
    _stage->DoIt();
    ASSERT_EQ(_stage->GetMasterAlpha(), 0);
    EXPECT_EQ(PixelAt(_stage->GetSurface(), 320, 220), Color(0, 0, 0, 255));

    _stage->FadeIn(100, nullptr);
    _ticks.Advance(100);
    _stage->DoIt();
    ASSERT_EQ(_stage->GetMasterAlpha(), 255);
    EXPECT_EQ(PixelAt(_stage->GetSurface(), 320, 220), Color(0, 255, 0, 255));
}

// A fade between two partial levels is no full fade: in low detail it shows no darkening at all.
TEST_F(LowDetailFadeTest, APartialFadeShowsNothing)
{
    _stage->FadeTo(128, 100, nullptr);
    _ticks.Advance(100);
    _stage->DoIt();
    ASSERT_EQ(_stage->GetMasterAlpha(), 128);
    EXPECT_EQ(PixelAt(_stage->GetSurface(), 320, 220), Color(0, 255, 0, 255));
    EXPECT_EQ(PixelAt(_stage->GetSurface(), 10, 10), Color(200, 100, 50, 255));
}

} // namespace
