/*
 * Checks how an image draws its part of a pixel grid and what happens when several images share
 * that grid. Most tests write a tiny BMP from rows of letters, load it, take member copies, change
 * one and compare what each draws with the letters expected. A member draws from the common grid
 * until fading, keying or mirroring gives it a canvas of its own, while a key set through the
 * owner lands on the grid. Ownership is checked alongside: an image may delete its grid, and a
 * member's copy leaves it alone. Later tests cover overflowing and overlapping blits, 8-bit images
 * and image lists.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "framework/runtime/Application.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "framework/media/ImageSet.h"
#include "tests/support/SurfaceCompare.h"
#include "tests/support/TestSupport.h"

using testing_support::DebugLogContains;
using testing_support::NewSurface32;
using testing_support::PixelAt;
using testing_support::SurfaceFromPattern;
using testing_support::SurfacesMatch;

using testing_support::SurfacePtr;

namespace {

// The dot is black, the same as the canvas that Shown draws on, so a transparent pixel and a black
// one both read as a dot. The h is r at half strength, 255 * 128 / 255 = 128, for the fading
// tests.
const std::map<char, Color> Palette = {
    {'.', Color(0, 0, 0)},   {'r', Color(255, 0, 0)},     {'g', Color(0, 255, 0)},
    {'b', Color(0, 0, 255)}, {'w', Color(255, 255, 255)}, {'y', Color(255, 255, 0)},
    {'c', Color(0, 255, 255)}, {'k', Color(255, 0, 255)}, {'h', Color(128, 0, 0)},
};

// The returned pointer owns the surface. A caller that hands it to a Canvas has to call release(),
// or it would be freed twice.
SurfacePtr Pattern(const std::vector<std::string>& rows)
{
    return SurfacePtr(SurfaceFromPattern(rows, Palette));
}

void WriteBmp(const std::string& path, const std::vector<std::string>& rows)
{
    SurfacePtr s = Pattern(rows);
    // ASSERT_EQ leaves this helper but not the test that called it, so after a failed save the
    // test goes on and fails again at its load.
    ASSERT_EQ(SDL_SaveBMP(s.get(), path.c_str()), 0) << SDL_GetError();
}

// What an image shows: blitted onto a black canvas of its frame size.
SurfacePtr Shown(Image& image)
{
    SurfacePtr target(NewSurface32(image.GetW(), image.GetH()));
    // The result of the blit is ignored: an image that draws nothing comes back as a black
    // surface, and the comparison with the expected rows then fails.
    image.Blit(target.get(), 0, 0);
    return target;
}

::testing::AssertionResult Shows(Image& image, const std::vector<std::string>& rows,
                                 const std::string& name, int tolerance = 0)
{
    // The tolerance is for blended pixels, where rounding may differ a little; unblended ones are
    // compared with 0.
    SurfacePtr shown = Shown(image);
    SurfacePtr expected = Pattern(rows);
    return SurfacesMatch(expected.get(), shown.get(), tolerance, name);
}

// The default pixel format and the drop shadow switch are static settings that outlast a test, so
// SetUp sets both and TearDown puts them back for the tests that follow.
class ImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SurfacePtr model(NewSurface32(1, 1));
        Canvas::SetDefaultPixelFormat(model->format);
        Application::AllowDropShadows(true);
    }
    void TearDown() override
    {
        Canvas::SetDefaultPixelFormat(nullptr);
        Application::AllowDropShadows(false);
    }
};

// A cast member's copy of an image, as the image cast member makes it.
std::unique_ptr<Image> MemberCopy(Image& image)
{
    auto copy = std::make_unique<Image>(&image);
    // The mark has to be set before the copy goes out of scope. It is what tells a member's copy
    // from an image that deletes a grid which allows it.
    copy->MarkAsCastMemberCopy();
    return copy;
}

TEST_F(ImageTest, ImageFromAFileOwnsItsOneFrameGrid)
{
    WriteBmp("one.bmp", {"rgb", "wky"});
    auto image = std::make_unique<Image>("one.bmp", nullptr);
    EXPECT_EQ(image->GetName(), "Image-1-one.bmp");
    ASSERT_NE(image->GetCanvas(), nullptr);
    ASSERT_NE(image->GetResource(), nullptr);
    EXPECT_TRUE(image->SharesGrid());
    // Called without an argument this reads the flag: the image made this grid itself, so it is
    // also the one to delete it.
    EXPECT_TRUE(image->GetResource()->AllowImageDelete());
    EXPECT_EQ(image->GetW(), 3);
    EXPECT_EQ(image->GetH(), 2);
    EXPECT_EQ(image->GetSurfaceW(), 3);
    EXPECT_EQ(image->SrcRect(), Rectangle(0, 0, 3, 2));
    EXPECT_TRUE(Shows(*image, {"rgb", "wky"}, "file"));
    // The sanitizer build reports the grid if the image does not delete it.
    image.reset();
}

TEST_F(ImageTest, ImageThatFailedToLoadIsHarmless)
{
    // A failed load still leaves a usable object with neither canvas nor grid. The calls below
    // must then answer false, 0 or null, and the setters must simply return.
    Image image("nothing.gif", nullptr);
    EXPECT_TRUE(DebugLogContains("Image Init Failed - nothing.gif"));
    EXPECT_EQ(image.GetCanvas(), nullptr);
    EXPECT_EQ(image.GetResource(), nullptr);
    EXPECT_EQ(image.GetW(), 0);
    EXPECT_EQ(image.GetSurfaceH(), 0);
    Canvas target(NewSurface32(2, 2));
    EXPECT_FALSE(image.Blit(&target, 0, 0));
    EXPECT_FALSE(image.Blit(target.GetSurface(), 0, 0));
    EXPECT_FALSE(image.SetFrame(1, 0));
    EXPECT_FALSE(image.NextFrame());
    EXPECT_FALSE(image.ResetFrame());
    EXPECT_EQ(image.GetNumFrames(), 0);
    image.SetAlpha(10);
    image.UseTransparency(true, false);
    image.MirrorHorizontal(true);
    EXPECT_EQ(image.GetOwnCanvas(), nullptr);
    // Copying has to cope with a source that has no canvas, and the copy ends up just as empty.
    Image copy(&image);
    EXPECT_EQ(copy.GetCanvas(), nullptr);
}

TEST_F(ImageTest, FadingOneMemberLeavesTheOthersOfItsImageAlone)
{
    WriteBmp("gem.bmp", {"rr", "rr"});
    Image image("gem.bmp", nullptr);
    auto first = MemberCopy(image);
    auto second = MemberCopy(image);
    EXPECT_TRUE(first->SharesGrid());
    EXPECT_EQ(first->GetCanvas(), image.GetCanvas());

    // Surface alpha belongs to the whole SDL surface, so setting it on the shared grid would fade
    // all the views. The member therefore moves to its own canvas first. Red at 128 over black
    // gives 255 * 128 / 255 = 128, the h of the palette.
    first->SetAlpha(128);
    EXPECT_FALSE(first->SharesGrid());
    EXPECT_TRUE(second->SharesGrid());
    EXPECT_TRUE(Shows(*first, {"hh", "hh"}, "faded", 2));
    EXPECT_TRUE(Shows(*second, {"rr", "rr"}, "other"));
    EXPECT_TRUE(Shows(image, {"rr", "rr"}, "template"));
    // The flag on the grid's surface is tested directly, since views made later would inherit a
    // stray one.
    EXPECT_FALSE(image.GetCanvas()->GetSurface()->flags & SDL_SRCALPHA);

    // The member's own canvas goes with it; the grid stays with the image.
    first.reset();
    second.reset();
    EXPECT_TRUE(Shows(image, {"rr", "rr"}, "after"));
}

TEST_F(ImageTest, KeyingOrShadowingOneMemberLeavesTheOthersAlone)
{
    WriteBmp("gem.bmp", {"kr", "rr"});
    Image image("gem.bmp", nullptr);
    auto keyed = MemberCopy(image);
    auto shadowed = MemberCopy(image);
    auto plain = MemberCopy(image);

    // The k pixel drops out and black shows through, so kr becomes .r for this member alone.
    keyed->UseTransparency(true, false);
    EXPECT_TRUE(Shows(*keyed, {".r", "rr"}, "keyed"));
    EXPECT_TRUE(Shows(*plain, {"kr", "rr"}, "plain"));

    // Asking for the own canvas is enough to part the member from the grid. A second call gives
    // the same canvas, as checked below, so a shadow created on it is not lost.
    Canvas* own = shadowed->GetOwnCanvas();
    ASSERT_NE(own, image.GetCanvas());
    Color shade(0, 0, 0);
    ASSERT_NE(own->CreateDropShadow(shade, 64, 1, 1), nullptr);
    EXPECT_EQ(image.GetCanvas()->GetDropShadow(), nullptr);
    EXPECT_EQ(plain->GetCanvas()->GetDropShadow(), nullptr);
    EXPECT_EQ(shadowed->GetOwnCanvas(), own);

    auto colourKeyed = MemberCopy(image);
    // This overload names the colour to drop. The copy starts from the unkeyed grid, so k is still
    // drawn while the three red pixels vanish.
    colourKeyed->UseTransparency(Color(255, 0, 0), false);
    EXPECT_TRUE(Shows(*colourKeyed, {"k.", ".."}, "colour-keyed"));
    EXPECT_TRUE(Shows(*plain, {"kr", "rr"}, "plain-still"));
}

TEST_F(ImageTest, TheOwnerChangesTheGridForEveryViewThatSharesIt)
{
    WriteBmp("gem.bmp", {"kr", "rr"});
    Image image("gem.bmp", nullptr);
    auto before = MemberCopy(image);
    // The owner's key goes onto the grid itself, with no private copy made. That is why the member
    // taken before this call changes too.
    image.UseTransparency(true, false);
    EXPECT_TRUE(image.SharesGrid());
    auto after = MemberCopy(image);
    EXPECT_TRUE(Shows(*before, {".r", "rr"}, "before"));
    EXPECT_TRUE(Shows(*after, {".r", "rr"}, "after"));

    // A member that takes its own copy keeps the key it had.
    after->SetAlpha(255);
    // Even full alpha, which changes nothing visible, parts the member from the grid.
    EXPECT_FALSE(after->SharesGrid());
    EXPECT_TRUE(Shows(*after, {".r", "rr"}, "own-copy"));
}

TEST_F(ImageTest, MirroringAOneFrameImageGivesItItsOwnCanvas)
{
    WriteBmp("arrow.bmp", {"rgb", "wky"});
    Image image("arrow.bmp", nullptr);
    auto member = MemberCopy(image);
    auto other = MemberCopy(image);

    // Mirroring reverses each row, rgb to bgr and wky to ykw, and needs redrawn pixels, so the
    // member gets its own canvas.
    member->MirrorHorizontal(true);
    EXPECT_FALSE(member->SharesGrid());
    EXPECT_TRUE(Shows(*member, {"bgr", "ykw"}, "mirrored"));
    EXPECT_TRUE(Shows(*other, {"rgb", "wky"}, "other"));
    EXPECT_TRUE(Shows(image, {"rgb", "wky"}, "grid"));

    // The vertical flip adds to the horizontal one: the two reversed rows swap places. Switching
    // both off again must restore the rows of the grid.
    member->MirrorVertical(true);
    EXPECT_TRUE(Shows(*member, {"ykw", "bgr"}, "turned"));
    member->MirrorHorizontal(false);
    member->MirrorVertical(false);
    EXPECT_TRUE(Shows(*member, {"rgb", "wky"}, "back"));

    // Mirroring also leaves the owner's grid intact.
    image.MirrorVertical(true);
    EXPECT_TRUE(Shows(image, {"wky", "rgb"}, "owner-mirrored"));
    EXPECT_TRUE(Shows(*other, {"rgb", "wky"}, "other-after-owner"));
    // Mirroring, unlike a key, stays with the image it was set on. A copy taken from the mirrored
    // owner shows the grid as it was loaded.
    auto later = MemberCopy(image);
    EXPECT_TRUE(Shows(*later, {"rgb", "wky"}, "later"));
}

TEST_F(ImageTest, MirroringTwiceDrawsTheFrameOnce)
{
    WriteBmp("arrow.bmp", {"rgb"});
    Image image("arrow.bmp", nullptr);
    auto member = MemberCopy(image);
    member->MirrorHorizontal(true);
    // The white pixel is a marker on the member's own canvas. Had the second call redrawn the
    // frame from the grid, the marker would be gone; had it toggled the mirroring, the flag
    // checked last would be false.
    member->GetCanvas()->SetPixel(0, 0, Color(255, 255, 255));
    member->MirrorHorizontal(true);
    EXPECT_EQ(member->GetCanvas()->GetPixel(0, 0), Color(255, 255, 255));
    EXPECT_TRUE(member->IsMirroredHorizontal());
}

TEST_F(ImageTest, FramesOfAGridMirrorTurnAndStep)
{
    // Adjacent literals join, so the rows are rgbywk and ..c.rr: six pixels wide, cut into three
    // frames of 2 by 2. They are written in pairs to show the frame borders.
    WriteBmp("strip.bmp", {"rg" "by" "wk", ".." "c." "rr"});
    ImageResource grid("strip.bmp", 3, 1, nullptr);
    Image image(&grid, 1, 0);
    EXPECT_TRUE(Shows(image, {"by", "c."}, "frame1"));
    image.MirrorHorizontal(true);
    EXPECT_TRUE(Shows(image, {"yb", ".c"}, "mirrored"));
    image.MirrorVertical(true);
    EXPECT_TRUE(Shows(image, {".c", "yb"}, "turned"));

    // Stepping on keeps the mirroring.
    EXPECT_TRUE(image.NextFrame());
    // Frame 2 is wk over rr. Reversing its rows gives kw over rr, and swapping them gives rr over
    // kw.
    EXPECT_EQ(image.GetFrame(), 2);
    EXPECT_TRUE(Shows(image, {"rr", "kw"}, "next-turned"));
    EXPECT_TRUE(image.NextFrame());
    // With three columns the step after frame 2 wraps to 0.
    EXPECT_EQ(image.GetFrame(), 0);
    EXPECT_TRUE(Shows(image, {"..", "gr"}, "wrapped-turned"));

    image.MirrorHorizontal(false);
    image.MirrorVertical(false);
    EXPECT_TRUE(image.SetFrame(2, 0));
    EXPECT_TRUE(Shows(image, {"wk", "rr"}, "plain"));
}

TEST_F(ImageTest, SetFrameOutsideTheGridFallsBackToColumnZero)
{
    WriteBmp("grid.bmp", {"rrggbb", "rrggbb", "yywwcc", "yywwcc"});
    ImageResource grid("grid.bmp", 3, 2, nullptr);
    Image image(&grid, 0, 0);
    // The columns run from 0 to 2, so 5 becomes 0, while row 1 exists and is kept. The call still
    // answers true, because a frame was set.
    EXPECT_TRUE(image.SetFrame(5, 1));
    EXPECT_EQ(image.GetFrame(), 0);
    EXPECT_EQ(image.GetRow(), 1);
    EXPECT_TRUE(image.IsCurrentFrame(0, 1));
    EXPECT_FALSE(image.IsCurrentFrame(5, 1));
    EXPECT_TRUE(Shows(image, {"yy", "yy"}, "corrected"));
    // The reset returns to the first column of the current row. Going back to the frame the image
    // was made with, 0 and 0, would show rr.
    EXPECT_TRUE(image.ResetFrame());
    EXPECT_TRUE(Shows(image, {"yy", "yy"}, "reset"));

    // The constructor corrects its arguments as well, here both the column and the row.
    Image outside(&grid, 9, 9);
    EXPECT_TRUE(outside.IsCurrentFrame(0, 0));
    EXPECT_TRUE(Shows(outside, {"rr", "rr"}, "init-corrected"));
}

TEST_F(ImageTest, AlphaOfAPerPixelImageScalesEveryPixelsOwnAlpha)
{
    auto* grid = new ImageResource("", 2, 1, Canvas::KeepFileFormat());
    SDL_Surface* s = NewSurface32(4, 1, true);
    // The grid needs its surface before pixels can be set, and InitResource below then divides the
    // 4 by 1 surface into two frames of 2 by 1.
    grid->Init(s);
    Canvas& pixels = *grid;
    pixels.SetPixel(0, 0, Color(10, 20, 30, 200));
    pixels.SetPixel(1, 0, Color(10, 20, 30, 0));
    pixels.SetPixel(2, 0, Color(40, 50, 60, 255));
    pixels.SetPixel(3, 0, Color(40, 50, 60, 51));
    grid->InitResource(2, 1);
    // From here the grid belongs to the image, so the test must not delete it.
    grid->AllowImageDelete(true);
    auto image = std::make_unique<Image>(grid, 0, 0);
    // An image on a grid with alpha in its pixels has its own canvas from the start, even before
    // any fading.
    ASSERT_NE(image->GetCanvas(), grid);

    image->SetAlpha(128);
    // The two alphas are multiplied: 200 * 128 / 255 = 100.4, kept as 100. In the next frame 255
    // gives 128 and 51 gives 25.6, cut to 25.
    EXPECT_EQ(image->GetCanvas()->GetPixel(0, 0), Color(10, 20, 30, 100));
    EXPECT_EQ(image->GetCanvas()->GetPixel(1, 0).a, 0);
    image->SetFrame(1, 0);
    EXPECT_EQ(image->GetCanvas()->GetPixel(0, 0).a, 128);
    EXPECT_EQ(image->GetCanvas()->GetPixel(1, 0).a, 25);
    // Scaling starts from the grid's alpha, not from the last result, so full alpha brings back
    // exactly 255 and 51. Working from the scaled 25 could not.
    image->SetAlpha(255);
    EXPECT_EQ(image->GetCanvas()->GetPixel(0, 0).a, 255);
    EXPECT_EQ(image->GetCanvas()->GetPixel(1, 0).a, 51);
    EXPECT_EQ(grid->GetPixel(0, 0).a, 200);
    // The image made on an allowed grid without being a member's copy deletes it.
    image.reset();
}

TEST_F(ImageTest, ViewsOnASharedGridNeverDeleteIt)
{
    WriteBmp("grid.bmp", {"rrgg"});
    // The test owns this grid and does not allow images to delete it. Three views end with the
    // inner block, and a fourth must still be able to draw from it.
    auto grid = std::make_unique<ImageResource>("grid.bmp", 2, 1, nullptr);
    {
        Image a(grid.get(), 0, 0);
        Image b(grid.get(), 1, 0);
        Image c(&a);
        EXPECT_EQ(a.GetName(), "Image-IR-" + grid->GetFullName());
        EXPECT_EQ(c.GetName(), "Image-Copy-" + a.GetFullName());
        EXPECT_TRUE(Shows(b, {"gg"}, "b"));
        EXPECT_TRUE(Shows(c, {"rr"}, "c"));
    }
    Image again(grid.get(), 1, 0);
    EXPECT_TRUE(Shows(again, {"gg"}, "again"));
}

TEST_F(ImageTest, MemberCopiesLeaveTheGridToTheImage)
{
    WriteBmp("grid.bmp", {"rrgg"});
    Image* image = new Image("grid.bmp", nullptr);
    {
        auto member = MemberCopy(*image);
        // A copy of a copy is marked too, so neither may delete the grid when the block ends.
        auto another = MemberCopy(*member);
        EXPECT_TRUE(Shows(*another, {"rrgg"}, "copy-of-copy"));
    }
    EXPECT_TRUE(Shows(*image, {"rrgg"}, "image"));
    delete image;

    // The same rule on a grid made outside the image: with deletion allowed, owner deletes it at
    // the end of the test and the member inside the block must not.
    auto* grid = new ImageResource("grid.bmp", 2, 1, nullptr);
    grid->AllowImageDelete(true);
    Image owner(grid, 0, 0);
    {
        auto member = MemberCopy(owner);
        // The frame belongs to the view, so owner stays on frame 0.
        member->SetFrame(1, 0);
        EXPECT_TRUE(Shows(*member, {"gg"}, "member"));
    }
    EXPECT_TRUE(Shows(owner, {"rr"}, "owner"));
}

TEST_F(ImageTest, CanvasViewShowsItsPartAndDeletesTheCanvas)
{
    // Ownership passes from the pattern to the canvas and then to the view, so the test deletes
    // neither.
    auto* canvas = new Canvas(Pattern({"rgbw", "ykc."}).release());
    // The part starts at column 1 and is two pixels wide, giving gb over kc. GetW reports this
    // part, GetSurfaceW the whole canvas.
    Image view(canvas, Rectangle(1, 0, 2, 2));
    EXPECT_EQ(view.GetCanvas(), canvas);
    EXPECT_EQ(view.GetW(), 2);
    EXPECT_EQ(view.GetSurfaceW(), 4);
    EXPECT_EQ(view.DestRect(), Rectangle(0, 0, 2, 2));
    EXPECT_TRUE(Shows(view, {"gb", "kc"}, "view"));
    Canvas target(NewSurface32(4, 3));
    EXPECT_TRUE(view.Blit(&target, 2, 1));
    EXPECT_EQ(target.GetPixel(2, 1), Color(0, 255, 0));
    EXPECT_EQ(target.GetPixel(3, 2), Color(0, 255, 255));
    // SDL writes the clipped position into the destination rectangle it is given, so this checks
    // that the view's own rectangle was not changed by the blit.
    EXPECT_EQ(view.DestRect(), Rectangle(0, 0, 2, 2));
    EXPECT_EQ(view.GetNumFrames(), 0);
    EXPECT_FALSE(view.SetFrame(0, 0));
    // A view on a plain canvas shares it with no grid views, so the alpha is set on that very
    // canvas.
    view.SetAlpha(128);
    EXPECT_TRUE(canvas->GetSurface()->flags & SDL_SRCALPHA);
}

TEST_F(ImageTest, BlitIntoReportsWhatDoesNotFitAndCopiesTheRest)
{
    Image target(new Canvas(NewSurface32(60, 20)), Rectangle(0, 0, 60, 20));
    auto* red = new Canvas(NewSurface32(40, 10));
    red->Clear(Color(255, 0, 0));
    Image src(red, Rectangle(0, 0, 40, 10));
    // The source would end at 30 + 40 = 70 on a target 60 wide. That is logged, yet columns 30 to
    // 59 are still copied.
    target.BlitInto(&src, 30, 0);
    EXPECT_TRUE(DebugLogContains("BlitInto Failed Width Too big 70 > 60"));
    EXPECT_EQ(target.GetCanvas()->GetPixel(29, 0), Color(0, 0, 0));
    EXPECT_EQ(target.GetCanvas()->GetPixel(30, 0), Color(255, 0, 0));
    EXPECT_EQ(target.GetCanvas()->GetPixel(59, 9), Color(255, 0, 0));
    EXPECT_EQ(target.GetCanvas()->GetPixel(59, 10), Color(0, 0, 0));

    // Here the height overflows: 15 + 10 = 25 against 20.
    target.BlitInto(&src, 0, 15);
    EXPECT_TRUE(DebugLogContains("BlitInto Failed Width Too big 25 > 20"));
    target.BlitInto(nullptr, 0, 0);
}

TEST_F(ImageTest, BlitsAtPositionsBeyondSixteenBitsDrawNothing)
{
    auto* red = new Canvas(NewSurface32(2, 2));
    red->Clear(Color(255, 0, 0));
    Image image(red, Rectangle(0, 0, 2, 2));
    // SDL keeps positions in 16 bits, where 65538 and -65534 would both wrap to 2, 65537 to 1,
    // INT_MAX to -1 and INT_MIN to 0. All of these would land on the 4 by 2 target.
    const int positions[][2] = {{65538, 0}, {-65534, 0}, {0, 65537}, {INT_MAX, INT_MIN}};
    for (const auto& p : positions) {
        SCOPED_TRACE(std::to_string(p[0]) + "," + std::to_string(p[1]));
        Canvas target(NewSurface32(4, 2));
        // Lying wholly outside the target is not a failure, so both overloads answer true.
        EXPECT_TRUE(image.Blit(&target, p[0], p[1]));
        EXPECT_TRUE(image.Blit(target.GetSurface(), p[0], p[1]));
        auto untouched = Pattern({"....", "...."});
        EXPECT_TRUE(SurfacesMatch(untouched.get(), target.GetSurface(), 0, "far"));
        EXPECT_EQ(image.DestRect(), Rectangle(0, 0, 2, 2));
    }
}

TEST_F(ImageTest, BlitIntoItselfDrawsWhatACopyWould)
{
    for (bool rle : {false, true}) {
        SCOPED_TRACE(rle);
        Image image(new Canvas(Pattern({"krgk", "bkkw"}).release()), Rectangle(0, 0, 4, 2));
        image.UseTransparency(true, rle);
        Canvas elsewhere(NewSurface32(4, 2));
        // With run-length encoding SDL encodes a surface when it is first blitted, so this blit
        // lets the ones below start from an encoded surface.
        image.Blit(&elsewhere, 0, 0);
        // Source and target overlap by three columns, and a plain left-to-right copy would read
        // pixels it had just written. As from a copy, krgk shifted by one leaves the first two
        // pixels, k and r, then puts r and g: krrg.
        image.BlitInto(&image, 1, 0);
        SurfacePtr expected = Pattern({"krrg", "bbkw"});
        EXPECT_TRUE(SurfacesMatch(expected.get(), image.GetCanvas()->GetSurface(), 0, "into-self"));
        // Row 0 lands on row 1, where its keyed k leaves the b standing: brrg. Repeating it
        // through the other overload must give the same result.
        image.Blit(image.GetCanvas(), 0, 1);
        image.Blit(image.GetCanvas()->GetSurface(), 0, 1);
        expected = Pattern({"krrg", "brrg"});
        EXPECT_TRUE(SurfacesMatch(expected.get(), image.GetCanvas()->GetSurface(), 0, "onto-self"));
    }
}

// An 8-bit image kept in its file's format, whose palette holds green twice: the second green
// (entry 2) is the image's transparent entry, as an image file's own key is set.
class PalettedImageTest : public ImageTest {
protected:
    void SetUp() override
    {
        ImageTest::SetUp();
        // The base class has just set a 32-bit default format. It is cleared again so that the
        // load keeps the 8 bits asserted below.
        Canvas::SetDefaultPixelFormat(nullptr);
        SurfacePtr s(SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 2, 8, 0, 0, 0, 0));
        SDL_Color colours[] = {{0, 255, 0, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}};
        SDL_SetColors(s.get(), colours, 0, 4);
        // The digits are palette entries, so the pixels are green, red, keyed green, then red,
        // blue, green.
        const char* rows[] = {"012", "130"};
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                // Rows are found through the pitch, since SDL may pad a row beyond its three
                // pixels.
                static_cast<Uint8*>(s->pixels)[y * s->pitch + x] = static_cast<Uint8>(rows[y][x] - '0');
            }
        }
        ASSERT_EQ(SDL_SaveBMP(s.get(), "paletted.bmp"), 0) << SDL_GetError();
        image = std::make_unique<Image>("paletted.bmp", nullptr);
        ASSERT_NE(image->GetCanvas(), nullptr);
        SDL_Surface* grid = image->GetCanvas()->GetSurface();
        ASSERT_EQ(grid->format->BitsPerPixel, 8);
        // The key is set by its entry number. Looking it up by colour would find entry 0, the
        // first green.
        SDL_SetColorKey(grid, SDL_SRCCOLORKEY, 2);
    }
    std::unique_ptr<Image> image;
};

TEST_F(PalettedImageTest, MirroredKeyedOrFadedViewsKeepTheColours)
{
    ASSERT_TRUE(Shows(*image, {"gr.", "rbg"}, "grid"));

    auto mirrored = MemberCopy(*image);
    mirrored->MirrorHorizontal(true);
    EXPECT_FALSE(mirrored->SharesGrid());
    EXPECT_TRUE(Shows(*mirrored, {".rg", "gbr"}, "mirrored"));
    mirrored->MirrorVertical(true);
    EXPECT_TRUE(Shows(*mirrored, {"gbr", ".rg"}, "turned"));

    auto keyed = MemberCopy(*image);
    // A new key replaces the old one: red drops out and the second green, until now transparent,
    // is drawn.
    keyed->UseTransparency(Color(255, 0, 0), false);
    EXPECT_TRUE(Shows(*keyed, {"g.g", ".bg"}, "keyed"));

    // The copy keeps the grid's own transparent entry, not the first entry of its colour.
    auto faded = MemberCopy(*image);
    faded->SetAlpha(128);
    EXPECT_FALSE(faded->SharesGrid());
    SurfacePtr shown = Shown(*faded);
    std::map<char, Color> halves = {{'.', Color(0, 0, 0)}, {'g', Color(0, 128, 0)},
                                    {'r', Color(128, 0, 0)}, {'b', Color(0, 0, 128)}};
    std::vector<std::string> expected = {"gr.", "rbg"};
    // Had the copy keyed entry 0 instead, the rows would read .rg and rb. here.
    EXPECT_EQ(testing_support::SurfaceToPattern(shown.get(), halves, 2), expected);
    EXPECT_TRUE(Shows(*image, {"gr.", "rbg"}, "grid-after"));
}

TEST_F(ImageTest, ImageSetOwnsWhatIsListed)
{
    auto* set = new ImageSet;
    EXPECT_EQ(set->GetName(), "Image Set");
    auto* a = new Image(new Canvas(NewSurface32(1, 1)), Rectangle(0, 0, 1, 1));
    auto* b = new Image(new Canvas(NewSurface32(1, 1)), Rectangle(0, 0, 1, 1));
    auto* c = new Image(new Canvas(NewSurface32(1, 1)), Rectangle(0, 0, 1, 1));
    Image stranger(new Canvas(NewSurface32(1, 1)), Rectangle(0, 0, 1, 1));
    set->AddImage(a);
    set->AddImage(b);
    set->AddImage(c);
    // Adding an image twice or adding null leaves the list as it is. A second entry for a would
    // have it deleted twice.
    set->AddImage(a);
    set->AddImage(nullptr);
    EXPECT_EQ(set->ImageCount(), 3);
    EXPECT_EQ(set->FindImage(c), 2);
    EXPECT_EQ(set->FindImage(&stranger), -1);
    EXPECT_TRUE(set->HasImage(b));
    EXPECT_EQ(set->GetImage(1), b);
    EXPECT_EQ(set->GetImage(3), nullptr);
    EXPECT_EQ(set->GetImage(-1), nullptr);

    // Removing hands the image back without deleting it and closes the gap, so c moves from index
    // 2 to 1. An image that is not listed is ignored.
    set->RemoveImage(b);
    set->RemoveImage(&stranger);
    EXPECT_EQ(set->ImageCount(), 2);
    EXPECT_EQ(set->GetImage(1), c);
    // b is the test's again; the set deletes a and c, each once.
    delete b;
    delete set;
}

} // namespace
