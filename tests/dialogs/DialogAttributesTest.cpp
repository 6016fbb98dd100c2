/*
 * Checks the table of images, colours and measures that dialogs draw with, and the plain skin. The
 * fixture starts SDL video and copies the picture files into a local images directory, so the
 * tests can load them by relative name. The first test switches image slots between loaded and
 * lent pictures. The others read back values and painted pixels.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/Skin.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"
#include "tests/support/SurfaceCompare.h"

namespace fs = std::filesystem;

namespace {

class DialogAttributesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
        fs::create_directories("images");
        // copy_file without options fails when the target exists, so a test needs a working
        // directory that does not hold these copies yet.
        for (const char* name : {"dback.gif", "dok.gif", "dcancel.jpg", "dradio.gif", "dcheck.gif", "dicon.gif"}) {
            fs::copy_file(fs::path(ORVANDEL_DATA_DIR) / "images" / name, fs::path("images") / name);
        }
    }
    void TearDown() override { SDL_Quit(); }

    void InitByName(DialogAttributes& look)
    {
        look.InitImages("images/dback.gif", "images/dok.gif", "images/dcancel.jpg", "images/dradio.gif",
                        "images/dcheck.gif", "images/dicon.gif");
    }
};

// The sanitizers check what these leave behind: each image is freed once, borrowed ones never.
TEST_F(DialogAttributesTest, OwnedImagesAreReplacedAndFreedBorrowedOnesAreOnlyForgotten)
{
    DialogAttributes look(nullptr, nullptr, nullptr);
    for (int i = 0; i < DialogAttributes::ImageCount; ++i) {
        EXPECT_EQ(look.GetImage(static_cast<DialogAttributes::ImageSlot>(i)), nullptr);
    }
    InitByName(look);
    // The second call finds every slot filled with images the look loaded itself, which it has to
    // release before storing the new ones.
    InitByName(look);
    for (int i = 0; i < DialogAttributes::ImageCount; ++i) {
        EXPECT_NE(look.GetImage(static_cast<DialogAttributes::ImageSlot>(i)), nullptr);
    }

    // Declared after the look, this image is destroyed before it, so the look's destructor must
    // not touch a borrowed pointer it still holds.
    Image lent("images/dok.gif", nullptr);
    // One image sits in five slots at once, so freeing even one borrowed slot would show up as a
    // bad or double free.
    look.InitImages(&lent, &lent, &lent, &lent, &lent, nullptr);
    EXPECT_EQ(look.GetImage(DialogAttributes::OkButton), &lent);
    look.InitBackImage("images/dback.gif");
    EXPECT_NE(look.GetImage(DialogAttributes::Background), &lent);
    EXPECT_EQ(look.GetImage(DialogAttributes::CheckBox), &lent);
    look.InitBackImage(&lent);
    EXPECT_EQ(look.GetImage(DialogAttributes::Background), &lent);
    look.InitBackImage("");
    EXPECT_EQ(look.GetImage(DialogAttributes::Background), nullptr);
}

TEST_F(DialogAttributesTest, DefaultsAndSettersOfTheLook)
{
    DialogAttributes look(nullptr, nullptr, nullptr);
    EXPECT_EQ(look._borderWidth, 1);
    EXPECT_EQ(look._shadowDepth, 0);
    EXPECT_EQ(look._textColor.r, 255);
    EXPECT_EQ(look._textShadowColor.r, 0);
    // Each colour has its own blue value, 3, 6, 9, 12 and 15, so checking blue alone tells which
    // argument reached which field.
    look.InitColors(Color(1, 2, 3), Color(4, 5, 6), Color(7, 8, 9), Color(10, 11, 12), Color(13, 14, 15));
    EXPECT_EQ(look._textColor.b, 3);
    EXPECT_EQ(look._textShadowColor.b, 6);
    EXPECT_EQ(look._borderColor1.b, 9);
    EXPECT_EQ(look._borderColor2.b, 12);
    EXPECT_EQ(look._fifthColor.b, 15);
    look.InitOtherAttributes(3, 2);
    EXPECT_EQ(look._borderWidth, 3);
    EXPECT_EQ(look._shadowDepth, 2);
}

TEST_F(DialogAttributesTest, ThePlainSkinPaintsFlatGreyInTwelvePixelUnits)
{
    Skin skin;
    EXPECT_EQ(skin.GetTrimWidth(), 12);
    EXPECT_EQ(skin.GetTrimHeight(), 12);
    EXPECT_EQ(skin.GetHeaderHeight(), 0);
    Skin other;
    EXPECT_NE(skin.GetConfigFile(), nullptr);
    // Two skins hand out the same config file object, so it is shared and not made per skin.
    EXPECT_EQ(skin.GetConfigFile(), other.GetConfigFile());

    Canvas canvas(testing_support::NewSurface32(40, 30));
    // The painted area is 24 by 12, so (23, 11) is its last pixel and (24, 11) the first one left
    // black.
    skin.PaintBackground(&canvas, 24, 12, 0);
    EXPECT_TRUE(testing_support::ColorsNear(testing_support::PixelAt(canvas.GetSurface(), 23, 11),
                                            Color(200, 200, 200, 255), 0));
    EXPECT_TRUE(testing_support::ColorsNear(testing_support::PixelAt(canvas.GetSurface(), 24, 11),
                                            Color(0, 0, 0, 255), 0));
}

} // namespace
