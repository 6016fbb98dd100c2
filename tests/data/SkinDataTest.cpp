#include <gtest/gtest.h>

#include <SDL.h>

#include "DataSetSupport.h"
#include "framework/dialogs/SkinTiled.h"
#include "framework/geometry/Color.h"
#include "framework/media/Canvas.h"
#include "tests/support/SurfaceCompare.h"

namespace {

// The shipped pop-up skin cuts into 3 x 3 whole pieces and frames a body in them: every pixel of a
// painted body is drawn, the gold rim runs along the top and the fill is the deep blue field.
TEST(PopupSkin, CutsIntoWholePiecesAndFramesABody)
{
    data_testing::CopyDataSetHere();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // The pieces are cut in the screen's format.
    ASSERT_NE(SDL_SetVideoMode(320, 240, 32, SDL_SWSURFACE), nullptr);
    {
        SkinTiled skin;
        ASSERT_TRUE(skin.HasTiles());
        EXPECT_EQ(skin.GetTileColumns(), 3);
        EXPECT_EQ(skin.GetTileRows(), 3);
        EXPECT_EQ(skin.GetTrimWidth(), 16);
        EXPECT_EQ(skin.GetTrimHeight(), 16);
        EXPECT_EQ(skin.GetHeaderHeight(), 0);

        const Color unpainted(255, 0, 255, 255);
        Canvas canvas(96, 64, nullptr);
        canvas.FillRect(Rectangle(0, 0, 96, 64), unpainted);
        skin.PaintBackground(&canvas, 96, 64, 0);
        skin.PaintEdges(&canvas, 96, 64, 0);
        skin.PaintCorners(&canvas, 96, 64, 0);
        int left = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 96; ++x) {
                left += testing_support::PixelAt(canvas.GetSurface(), x, y) == unpainted ? 1 : 0;
            }
        }
        EXPECT_EQ(left, 0);
        Color rim = testing_support::PixelAt(canvas.GetSurface(), 48, 2);
        EXPECT_GT(rim.r, 180);
        EXPECT_GT(rim.g, 140);
        EXPECT_LT(rim.b, 110);
        Color field = testing_support::PixelAt(canvas.GetSurface(), 40, 33);
        EXPECT_GT(field.b, field.r + 40);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
