/*
 * Exercises Canvas by drawing into small surfaces and comparing the result pixel by pixel with
 * letter patterns, or with what SDL's own blitter makes of the same input. Patterns go in through
 * Pattern and come back through SurfacesMatch or SurfaceToPattern, so a drawing and its
 * expectation can be read side by side. The blit tests run each case twice, once through
 * Canvas::Blit and once through SDL_UpperBlit on a twin surface. The default pixel format, the
 * drop shadow permission and the hidden processor features are process-wide state, so the fixture
 * or the test that changes them puts them back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <SDL.h>

#include "framework/runtime/Application.h"
#include "framework/platform/CpuFeatures.h"
#include "framework/media/Canvas.h"
#include "framework/media/PixelAccess.h"
#include "tests/support/SurfaceCompare.h"
#include "tests/support/TestSupport.h"

using testing_support::NewSurface32;
using testing_support::PixelAt;
using testing_support::SurfaceFromPattern;
using testing_support::SurfacesMatch;
using testing_support::SurfaceToPattern;

using testing_support::SurfacePtr;

namespace {

const Color Red(255, 0, 0);
const Color Green(0, 255, 0);
const Color Blue(0, 0, 255);
const Color Black(0, 0, 0);
const Color White(255, 255, 255);
const Color Key(255, 0, 255);

// Maps the letters used in the patterns to colours. Tests that need translucent or blended colours
// pass a map of their own instead.
const std::map<char, Color> Palette = {
    {'.', Black}, {'r', Red}, {'g', Green}, {'b', Blue}, {'w', White}, {'k', Key},
};

// Surfaces whose rows are longer than their pixels, as SDL gives for odd widths of narrow
// formats or for surfaces made over foreign memory.
struct PaddedSurface {
    // Each row takes w * 4 + padBytes bytes, and 64 spare bytes follow the last one: 3 by 3 with a
    // pad of 12 gives 24 * 3 + 64 = 136 bytes. All start as 0xEE, the mark that PadsUntouched
    // looks for.
    PaddedSurface(int w, int h, int padBytes, Uint32 amask = 0)
        : memory(static_cast<size_t>((w * 4 + padBytes) * h + 64), 0xEE)
    {
        surface = SDL_CreateRGBSurfaceFrom(memory.data(), w, h, 32, w * 4 + padBytes, 0x00FF0000,
                                           0x0000FF00, 0x000000FF, amask);
    }
    // A surface made over foreign memory does not own its pixels, so this frees the surface alone.
    // The vector goes after this body has run, so the pixels outlive the surface.
    ~PaddedSurface() { SDL_FreeSurface(surface); }
    // The bytes after the last row (and the pads) must stay untouched by any pixel pass.
    bool PadsUntouched(int w, int padBytes) const
    {
        // Looks at the pad behind each row. w and padBytes must be the constructor's values, since
        // together they make up the pitch.
        for (int y = 0; y < surface->h; ++y) {
            for (int i = 0; i < padBytes; ++i) {
                if (memory[static_cast<size_t>(y * surface->pitch + w * 4 + i)] != 0xEE) {
                    return false;
                }
            }
        }
        // The spare bytes behind the last row catch a pass that runs past the end of the surface.
        for (size_t i = static_cast<size_t>(surface->pitch * surface->h); i < memory.size(); ++i) {
            if (memory[i] != 0xEE) {
                return false;
            }
        }
        return true;
    }
    std::vector<Uint8> memory;
    SDL_Surface* surface = nullptr;
};

// Builds a surface from rows of Palette letters; the caller owns it, and release() hands it on to
// a Canvas.
SurfacePtr Pattern(const std::vector<std::string>& rows, bool alpha = false)
{
    return SurfacePtr(SurfaceFromPattern(rows, Palette, alpha));
}

// Writes a raw 32-bit value, bits the format leaves unused included.
void SetRaw(SDL_Surface* s, int x, int y, Uint32 value)
{
    std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, &value, sizeof value);
}

// A canvas that keeps its dirty list through UpdateRects, as the screen does.
class KeepingCanvas : public Canvas {
public:
    using Canvas::Canvas;
    void ClearDirtyRects() override { ++clears; }
    void ReallyClear() { Canvas::ClearDirtyRects(); }
    int clears = 0;
};

class CanvasTest : public ::testing::Test {
protected:
    // Both settings are static and would carry over from one test to the next, so each test starts
    // without a default format and with shadows allowed.
    void SetUp() override
    {
        Canvas::SetDefaultPixelFormat(nullptr);
        Application::AllowDropShadows(true);
    }
    // The video subsystem is shut down here when a test started it, which also covers a test that
    // left early through a failed ASSERT.
    void TearDown() override
    {
        Canvas::SetDefaultPixelFormat(nullptr);
        Application::AllowDropShadows(false);
        if (SDL_WasInit(SDL_INIT_VIDEO)) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
};

TEST_F(CanvasTest, PixelsRoundTripInEveryDepthAndHonourThePitch)
{
    struct Case {
        int depth;
        Uint32 r, g, b;
    };
    const Case cases[] = {
        {32, 0x00FF0000, 0x0000FF00, 0x000000FF},
        {24, 0xFF0000, 0x00FF00, 0x0000FF},
        {16, 0xF800, 0x07E0, 0x001F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        // Width 3 leaves padding at the end of each row for 24 and 16 bits.
        Canvas canvas(SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 2, c.depth, c.r, c.g, c.b, 0));
        ASSERT_NE(canvas.GetSurface(), nullptr);
        canvas.Clear(Black);
        EXPECT_TRUE(canvas.SetPixel(2, 0, Red));
        EXPECT_TRUE(canvas.SetPixel(0, 1, Blue));
        EXPECT_TRUE(canvas.SetPixel(2, 1, White));
        auto expected = Pattern({"..r", "b.w"});
        // The tolerance of 8 is for the 16-bit case, where a 5-bit channel drops up to 7 levels.
        EXPECT_TRUE(SurfacesMatch(expected.get(), canvas.GetSurface(), 8, "depth"));
        Color back = canvas.GetPixel(2, 1);
        EXPECT_GE(back.r, 240);
        EXPECT_GE(back.b, 240);
    }
}

TEST_F(CanvasTest, PixelAccessOutsideTheSurfaceIsRefused)
{
    Canvas canvas(NewSurface32(4, 3));
    canvas.Clear(Green);
    auto before = Pattern({"gggg", "gggg", "gggg"});
    // Covers one step past each edge, the far corner, and distances large enough to land well
    // outside the pixel memory if an offset were computed from them.
    const int outside[][2] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {4, 3}, {-100000, 5}, {100000, 1}};
    for (const auto& p : outside) {
        SCOPED_TRACE(std::to_string(p[0]) + "," + std::to_string(p[1]));
        EXPECT_FALSE(canvas.SetPixel(p[0], p[1], Red));
        // A refused read gives black with alpha 0, which cannot be mistaken for the green that
        // fills the surface.
        EXPECT_EQ(canvas.GetPixel(p[0], p[1]), Color(0, 0, 0, 0));
    }
    EXPECT_TRUE(SurfacesMatch(before.get(), canvas.GetSurface(), 0, "outside"));
    EXPECT_TRUE(testing_support::DebugLogContains("WARNING: SetPixel refused outside the surface"));

    // A canvas without a surface must answer with zeros and false instead of reaching through the
    // null pointer.
    Canvas empty(nullptr);
    EXPECT_FALSE(empty.SetPixel(0, 0, Red));
    EXPECT_EQ(empty.GetW(), 0);
    EXPECT_EQ(empty.GetH(), 0);
    EXPECT_FALSE(empty.IsLoaded());
}

// MatchColor rewrites its argument and returns the same value. In this 5-6-5 format red 13 is
// stored as 13 >> 3 = 1 and reads back as 8. The alpha of 77 passes through, as the format has no
// place for it.
TEST_F(CanvasTest, MatchColorGivesWhatTheFormatHolds)
{
    Canvas canvas(SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 2, 16, 0xF800, 0x07E0, 0x001F, 0));
    Color c(13, 7, 250, 77);
    Color matched = canvas.MatchColor(c);
    Uint32 pixel = SDL_MapRGB(canvas.GetSurface()->format, 13, 7, 250);
    Color expected(0, 0, 0, 77);
    SDL_GetRGB(pixel, canvas.GetSurface()->format, &expected.r, &expected.g, &expected.b);
    EXPECT_EQ(matched, expected);
    EXPECT_EQ(c, expected);
    EXPECT_NE(c, Color(13, 7, 250, 77));
}

TEST_F(CanvasTest, ColorKeyHidesKeyedPixelsInBlits)
{
    Canvas sprite(Pattern({"krk", "gkb"}).release());
    // The key is given with alpha 99 and read back with 255, so the alpha of a key carries no
    // meaning here.
    EXPECT_TRUE(sprite.SetColorKey(Color(255, 0, 255, 99), false));
    EXPECT_TRUE(sprite.HasColorKey());
    EXPECT_EQ(sprite.GetColorKey(), Color(255, 0, 255, 255));

    Canvas target(Pattern({"wwww", "wwww", "wwww"}).release());
    EXPECT_TRUE(target.Blit(sprite, 1, 1));
    // The sprite lands at (1, 1); its three k pixels leave the white below them standing.
    auto expected = Pattern({"wwww", "wwrw", "wgwb"});
    EXPECT_TRUE(SurfacesMatch(expected.get(), target.GetSurface(), 0, "keyed"));

    EXPECT_TRUE(sprite.ClearColorKey());
    EXPECT_FALSE(sprite.HasColorKey());
    // Drawn over the earlier result at the same place, so the k pixels that were skipped before
    // now show up.
    target.Blit(sprite, 1, 1);
    auto unkeyed = Pattern({"wwww", "wkrk", "wgkb"});
    EXPECT_TRUE(SurfacesMatch(unkeyed.get(), target.GetSurface(), 0, "unkeyed"));
}

// The top-left pixel is g, so green becomes the key and the four green pixels vanish in the blit.
// The Color overload sets the given colour instead, whatever the corner holds.
TEST_F(CanvasTest, UseTransparencyKeysOnTheTopLeftPixelAlsoWithRunLength)
{
    Canvas sprite(Pattern({"grg", "ggb"}).release());
    EXPECT_TRUE(sprite.UseTransparency(true, true));
    EXPECT_EQ(sprite.GetColorKey(), Green);
    Canvas target(Pattern({"www", "www"}).release());
    target.Blit(sprite, 0, 0);
    auto expected = Pattern({"wrw", "wwb"});
    EXPECT_TRUE(SurfacesMatch(expected.get(), target.GetSurface(), 0, "rle"));
    // A run-length surface must be locked for pixel access; GetPixel does that itself.
    EXPECT_EQ(sprite.GetPixel(1, 0), Red);
    // Classic SDL decodes a run-length surface on locking and encodes it again on unlocking, so
    // the new pixel has to come through both.
    EXPECT_TRUE(sprite.SetPixel(1, 0, Blue));
    EXPECT_EQ(sprite.GetPixel(1, 0), Blue);

    EXPECT_TRUE(sprite.UseTransparency(false, false));
    EXPECT_FALSE(sprite.HasColorKey());
    EXPECT_TRUE(sprite.UseTransparency(Red, false));
    EXPECT_EQ(sprite.GetColorKey(), Red);
}

TEST_F(CanvasTest, LockIsNeededOnlyWhereSdlSaysSo)
{
    // Lock reports whether it took a lock. A plain software surface needs none, and Unlock must
    // then cope with having nothing to undo.
    Canvas plain(NewSurface32(2, 2));
    EXPECT_FALSE(plain.Lock());
    plain.Unlock();
    Canvas rle(Pattern({"kr", "rk"}).release());
    rle.SetColorKey(Key, true);
    Canvas target(NewSurface32(2, 2));
    target.Blit(rle, 0, 0);
    // Classic SDL encodes the runs at the first blit and then wants a lock; a runtime that keeps
    // the encoding to itself does not, and a lock taken there would never be needed.
    const bool mustLock = SDL_MUSTLOCK(rle.GetSurface()) != 0;
    // The return value and SDL's own lock count must agree, and Unlock has to bring the count back
    // to 0 whether or not a lock was taken.
    EXPECT_EQ(rle.Lock(), mustLock);
    EXPECT_EQ(rle.GetSurface()->locked != 0, mustLock);
    rle.Unlock();
    EXPECT_EQ(rle.GetSurface()->locked, 0u);
}

TEST_F(CanvasTest, FillClearAndBlitsHonourTheClipRectangle)
{
    Canvas canvas(NewSurface32(5, 4));
    canvas.Clear(White);
    // Leaves columns 1 to 3 of rows 1 and 2 open to drawing.
    EXPECT_TRUE(canvas.SetClipRect(Rectangle(1, 1, 3, 2)));
    EXPECT_EQ(canvas.GetClipRect(), Rectangle(1, 1, 3, 2));
    canvas.FillRect(Rectangle(0, 0, 5, 4), Red);
    auto clipped = Pattern({"wwwww", "wrrrw", "wrrrw", "wwwww"});
    EXPECT_TRUE(SurfacesMatch(clipped.get(), canvas.GetSurface(), 0, "fill-clip"));

    Canvas src(Pattern({"bbbbb", "bbbbb"}).release());
    // The source would cover columns -1 to 3 of rows 2 and 3; the clip leaves columns 1 to 3 of
    // row 2.
    canvas.Blit(src, -1, 2);
    auto blitClipped = Pattern({"wwwww", "wrrrw", "wbbbw", "wwwww"});
    EXPECT_TRUE(SurfacesMatch(blitClipped.get(), canvas.GetSurface(), 0, "blit-clip"));

    // A null rectangle opens the whole surface again, which GetClipRect reports as its full size.
    EXPECT_TRUE(canvas.SetClipRect(nullptr));
    EXPECT_EQ(canvas.GetClipRect(), Rectangle(0, 0, 5, 4));
    // Reaches far past the lower right corner, so just columns 3 and 4 of rows 2 and 3 are filled.
    canvas.FillRect(Rectangle(3, 2, 10, 10), Green);
    auto unclipped = Pattern({"wwwww", "wrrrw", "wbbgg", "wwwgg"});
    EXPECT_TRUE(SurfacesMatch(unclipped.get(), canvas.GetSurface(), 0, "fill"));
}

TEST_F(CanvasTest, BlitOfAPartLeavesTheRectanglesAsTheyWere)
{
    Canvas src(Pattern({"rgb", "bgr", "www"}).release());
    Canvas target(NewSurface32(4, 3));
    target.Clear(Black);
    // The 5 by 5 size of the target rectangle has no effect: the size comes from part, and 2 by 2
    // pixels are drawn at (2, 1). SDL_UpperBlit writes the clipped area back into its target
    // rectangle, and that must not reach the caller's rectangles.
    Rectangle at(2, 1, 5, 5);
    Rectangle part(1, 0, 2, 2);
    EXPECT_TRUE(target.Blit(at, src, part));
    EXPECT_EQ(at, Rectangle(2, 1, 5, 5));
    EXPECT_EQ(part, Rectangle(1, 0, 2, 2));
    auto expected = Pattern({"....", "..gb", "..gr"});
    EXPECT_TRUE(SurfacesMatch(expected.get(), target.GetSurface(), 0, "part"));
    EXPECT_FALSE(target.Blit(static_cast<SDL_Surface*>(nullptr), 0, 0));
}

// Draws seven kinds of source under eight clippings, with SDL_UpperBlit as the reference. The
// sources hold the same picture and differ in key, alpha and unused byte, so a difference points
// at the blend or the clipping and not at the content.
TEST_F(CanvasTest, BlitsGiveWhatSdlGivesForEveryClipping)
{
    SurfacePtr opaque = Pattern({"rgbw", "bwrg", "gkkr"});
    SurfacePtr keyed = Pattern({"rgbw", "bwrg", "gkkr"});
    SDL_SetColorKey(keyed.get(), SDL_SRCCOLORKEY, SDL_MapRGB(keyed->format, 255, 0, 255));
    SurfacePtr faded = Pattern({"rgbw", "bwrg", "gkkr"});
    SDL_SetAlpha(faded.get(), SDL_SRCALPHA, 90);
    SurfacePtr perPixel = Pattern({"rgbw", "bwrg", "gkkr"}, true);
    // SDL compares the key with the whole pixel, the unused byte too, unless the format has an
    // alpha channel; a magenta pixel with that byte set is drawn, with and without run-length.
    SurfacePtr keyedUnused = Pattern({"rgbw", "bwrg", "gkkr"});
    // With its top byte set this pixel differs from the key 0x00FF00FF and is drawn, while its
    // neighbour at (2, 2) still equals the key and stays hidden.
    SetRaw(keyedUnused.get(), 1, 2, 0xFFFF00FF);
    SetRaw(keyedUnused.get(), 0, 0, 0xFFFF0000);
    SDL_SetColorKey(keyedUnused.get(), SDL_SRCCOLORKEY, SDL_MapRGB(keyedUnused->format, 255, 0, 255));
    SurfacePtr keyedUnusedRle = Pattern({"rgbw", "bwrg", "gkkr"});
    SetRaw(keyedUnusedRle.get(), 1, 2, 0xFFFF00FF);
    SDL_SetColorKey(keyedUnusedRle.get(), SDL_SRCCOLORKEY | SDL_RLEACCEL,
                    SDL_MapRGB(keyedUnusedRle->format, 255, 0, 255));
    // With an alpha channel the alpha byte is left out of the comparison.
    SurfacePtr keyedAlpha = Pattern({"rgbw", "bwrg", "gkkr"}, true);
    SetRaw(keyedAlpha.get(), 1, 2, 0x80FF00FF);
    // With SDL_SRCALPHA off the blit copies pixels instead of blending them, so the key decides
    // what is drawn.
    SDL_SetAlpha(keyedAlpha.get(), 0, 255);
    SDL_SetColorKey(keyedAlpha.get(), SDL_SRCCOLORKEY, SDL_MapRGB(keyedAlpha->format, 255, 0, 255));
    SDL_Surface* sources[] = {opaque.get(),      keyed.get(),          faded.get(),
                              perPixel.get(),    keyedUnused.get(),    keyedUnusedRle.get(),
                              keyedAlpha.get()};
    struct Case {
        Rectangle at;
        Rectangle part;
        Rectangle clip;
    };
    // A part that starts outside the source moves the target as well: (-1, -2, 4, 4) drawn at (1,
    // 1) shrinks to 3 by 2 pixels from (0, 0) and lands at (2, 3). The last case lies wholly to
    // the right of the target.
    const Case cases[] = {
        {Rectangle(1, 1, 0, 0), Rectangle(0, 0, 4, 3), Rectangle(0, 0, 6, 5)},
        {Rectangle(-2, -1, 0, 0), Rectangle(0, 0, 4, 3), Rectangle(0, 0, 6, 5)},
        {Rectangle(4, 3, 0, 0), Rectangle(0, 0, 4, 3), Rectangle(0, 0, 6, 5)},
        {Rectangle(1, 1, 0, 0), Rectangle(-1, -2, 4, 4), Rectangle(0, 0, 6, 5)},
        {Rectangle(0, 0, 0, 0), Rectangle(2, 1, 9, 9), Rectangle(0, 0, 6, 5)},
        {Rectangle(0, 0, 0, 0), Rectangle(0, 0, 4, 3), Rectangle(1, 1, 2, 3)},
        {Rectangle(-1, 2, 0, 0), Rectangle(1, 0, 3, 3), Rectangle(2, 0, 3, 4)},
        {Rectangle(7, 0, 0, 0), Rectangle(0, 0, 4, 3), Rectangle(0, 0, 6, 5)},
    };
    // Numbers the runs from 0 to 55. n / 8 gives the source and n % 8 the clipping, which is how
    // to find a failing run from its trace.
    int n = 0;
    for (SDL_Surface* src : sources) {
        for (const Case& c : cases) {
            SCOPED_TRACE(n);
            // Target and reference start from the same picture, so a pixel that should have stayed
            // untouched is checked too.
            Canvas target(Pattern({"......", ".w..w.", "......", "..ww..", "......"}).release());
            SurfacePtr reference = Pattern({"......", ".w..w.", "......", "..ww..", "......"});
            target.SetClipRect(c.clip);
            SDL_Rect clip = {c.clip.x, c.clip.y, static_cast<Uint16>(c.clip.w), static_cast<Uint16>(c.clip.h)};
            SDL_SetClipRect(reference.get(), &clip);
            // True is expected even where the clipping leaves nothing to draw.
            EXPECT_TRUE(target.Blit(c.at, src, c.part));
            SDL_Rect from = {c.part.x, c.part.y, static_cast<Uint16>(c.part.w), static_cast<Uint16>(c.part.h)};
            SDL_Rect to = {c.at.x, c.at.y, 0, 0};
            SDL_UpperBlit(src, &from, reference.get(), &to);
            EXPECT_TRUE(SurfacesMatch(reference.get(), target.GetSurface(), 0, "blit-" + std::to_string(n)));
            ++n;
        }
    }
    Canvas target(NewSurface32(6, 5));
    SurfacePtr reference(NewSurface32(6, 5));
    // The overload without a part draws the whole source, as a null source rectangle does for SDL.
    target.Blit(opaque.get(), 3, -1);
    SDL_Rect to = {3, -1, 0, 0};
    SDL_UpperBlit(opaque.get(), nullptr, reference.get(), &to);
    EXPECT_TRUE(SurfacesMatch(reference.get(), target.GetSurface(), 0, "whole"));
}

namespace {

// Makes a 32-bit surface with red in the third byte and, if asked, alpha in the top one. The
// caller owns it.
SDL_Surface* NewStageSurface(int w, int h, bool alpha)
{
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF,
                                alpha ? 0xFF000000 : 0);
}

// The pitch counts bytes and x counts pixels, so the row is found on a byte pointer and the cast
// comes before the index. For 32-bit surfaces.
Uint32& RawAt(SDL_Surface* s, int x, int y)
{
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
}

// Every byte, the top one too: SDL writes it differently for each kind of blend.
bool SameBytes(SDL_Surface* a, SDL_Surface* b)
{
    for (int y = 0; y < a->h; ++y) {
        if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch, static_cast<Uint8*>(b->pixels) + y * b->pitch,
                        static_cast<size_t>(a->w) * 4) != 0) {
            return false;
        }
    }
    return true;
}

// The layer over SDL2 reports 1.2.50 and later.
bool ClassicSdl()
{
    return SDL_Linked_Version()->patch < 50;
}

} // namespace

TEST_F(CanvasTest, AlphaBlitsGiveSdlsBytesForRandomSizesClipsAndOffsets)
{
    // A key on a picture with its own alpha (the board's gems) and on an opaque one under a
    // surface alpha (a glow) too.
    enum Kind { PerPixel, Surface, Both, KeyedPerPixel, KeyedSurface, Kinds };
    // The ends and the middle of the surface alpha first, then any.
    const int surfaceAlphas[] = {0, 1, 127, 128, 129, 254, 255};
    // The fixed seed repeats the same cases on each run of a build. The generator is not reset
    // between the three passes, so each pass gets cases of its own, and one draw more or less
    // shifts all that follow.
    std::mt19937 rng(40);
    auto any = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // The widest loops the processor has, then each narrower one.
    for (int narrower : {0, 1, 2}) {
        const bool hideAvx2 = narrower == 2;
        // Pass 0 hides nothing, pass 1 hides AVX-512, and pass 2 hides AVX2 as well.
        CpuFeatures::HideAvx512(narrower >= 1);
        CpuFeatures::HideAvx2(hideAvx2);
        for (int n = 0; n < 600; ++n) {
            // The kind changes with each n and the target's format after every five. For n = 7
            // that is kind 2, Both, and 7 / 5 = 1, so a target with alpha.
            const Kind kind = static_cast<Kind>(n % Kinds);
            const bool targetAlpha = (n / Kinds) % 2 == 1;
            const bool sourceAlpha = kind != Surface && kind != KeyedSurface;
            const bool keyed = kind == KeyedPerPixel || kind == KeyedSurface;
            SCOPED_TRACE("case " + std::to_string(n) + (hideAvx2 ? " sse2" : narrower == 1 ? " avx2" : "") + " kind " + std::to_string(kind) +
                         (targetAlpha ? " onto alpha" : " onto rgb"));
            SurfacePtr src(NewStageSurface(any(1, 70), any(1, 40), sourceAlpha));
            SurfacePtr reference(NewStageSurface(any(1, 90), any(1, 60), targetAlpha));
            for (int y = 0; y < src->h; ++y) {
                // Gems are mostly runs of wholly clear or wholly opaque pixels, with a soft rim.
                int pick = 0;
                // run counts down the pixels left in the current stretch; at 0 a new pick and a
                // new length are drawn. A stretch of pick 2 draws a fresh alpha for each pixel.
                for (int x = 0, run = 0; x < src->w; ++x, --run) {
                    if (run <= 0) {
                        pick = any(0, 2);
                        run = any(1, 12);
                    }
                    Uint32 a = pick == 0 ? 0 : pick == 1 ? 255 : static_cast<Uint32>(any(0, 255));
                    RawAt(src.get(), x, y) = (static_cast<Uint32>(rng()) & 0x00FFFFFF) | a << 24;
                }
            }
            // The key's colour in runs, with the unused byte of an opaque source clear and set.
            const Uint32 key = static_cast<Uint32>(rng()) & 0x00FFFFFF;
            if (keyed) {
                for (int y = 0; y < src->h; ++y) {
                    for (int x = any(0, 3); x < src->w; x += any(1, 4)) {
                        Uint32& p = RawAt(src.get(), x, y);
                        // Sources with alpha keep their alpha beside the key's colour. Opaque ones
                        // keep their top byte in about one case of four and get zero otherwise,
                        // which yields both pixels that match the key and pixels that merely look
                        // like it.
                        p = (sourceAlpha || any(0, 3) == 0 ? p & 0xFF000000 : 0) | key;
                    }
                }
            }
            // Run-length coding asked for, as the rotate-and-zoom copies ask.
            const Uint32 rle = any(0, 3) == 0 ? SDL_RLEACCEL : 0;
            if (keyed) {
                SDL_SetColorKey(src.get(), SDL_SRCCOLORKEY | rle, key);
            }
            for (int y = 0; y < reference->h; ++y) {
                for (int x = 0; x < reference->w; ++x) {
                    RawAt(reference.get(), x, y) = static_cast<Uint32>(rng());
                }
            }
            // For n from 0 to 34 index runs from 0 to 6, so each kind that uses a surface alpha
            // meets each listed value once per pass. From n = 35 on the value is random.
            int index = n / Kinds;
            int surfaceAlpha = index < 7 ? surfaceAlphas[index] : any(0, 255);
            SDL_SetAlpha(src.get(), SDL_SRCALPHA | rle, static_cast<Uint8>(kind == PerPixel ? 255 : surfaceAlpha));
            SDL_Surface* copy = NewStageSurface(reference->w, reference->h, targetAlpha);
            // Copies whole rows with their pitch, which works because both surfaces have the same
            // width and format. The canvas then owns copy, while reference stays with the test.
            std::memcpy(copy->pixels, reference->pixels, static_cast<size_t>(reference->pitch) * reference->h);
            Canvas target(copy);
            // The clip may begin outside the target, reach past it or be empty, and the blit must
            // match SDL in all of these.
            Rectangle clip(any(-5, reference->w), any(-5, reference->h), any(0, reference->w + 5),
                           any(0, reference->h + 5));
            Rectangle part(any(-8, src->w), any(-8, src->h), any(0, src->w + 8), any(0, src->h + 8));
            if (n % 5 == 0) {
                part = Rectangle(0, 0, src->w, src->h);
            }
            Rectangle at(any(-src->w, reference->w), any(-src->h, reference->h), 0, 0);
            target.SetClipRect(clip);
            SDL_Rect sdlClip = pixels::ToSdl(clip);
            SDL_SetClipRect(reference.get(), &sdlClip);
            EXPECT_TRUE(target.Blit(at, src.get(), part));
            SDL_Rect from = pixels::ToSdl(part);
            SDL_Rect to = pixels::ToSdl(at);
            SDL_UpperBlit(src.get(), &from, reference.get(), &to);
            // The comparison is exact and includes the top byte. ADD_FAILURE already records the
            // failure, so the result of SurfacesMatch is not looked at.
            if (!SameBytes(reference.get(), target.GetSurface())) {
                ADD_FAILURE() << "the blit differs from SDL's";
                SurfacesMatch(reference.get(), target.GetSurface(), 0, "alpha-" + std::to_string(n));
            }
        }
    }
    // The switches outlast this test and would narrow the loops for the tests that run after it.
    CpuFeatures::HideAvx2(false);
    CpuFeatures::HideAvx512(false);
}

TEST_F(CanvasTest, AlphaBlitsOfTheStageFormatsTakeTheFastPathOnClassicSdl)
{
    if (!ClassicSdl()) {
        GTEST_SKIP() << "the layer over SDL2 blends its own way; its blits stay with it";
    }
    // fast is the answer expected from pixels::AlphaBlendBlit: true if it took the blit on itself,
    // false if it left it to SDL.
    struct Case {
        const char* name;
        bool sourceAlpha;
        bool keyed;
        bool runLength;
        int surfaceAlpha;
        bool fast;
    };
    // Run-length coding asked for stays a request where classic SDL never codes the picture.
    const Case cases[] = {
        {"faded", false, false, false, 100, true},
        {"faded, coding asked", false, false, true, 100, true},
        {"own alpha", true, false, false, 255, true},
        {"own alpha, coding asked", true, false, true, 255, false},
        {"own alpha keyed", true, true, false, 100, true},
        {"own alpha keyed, coding asked", true, true, true, 255, true},
        {"keyed and faded", false, true, false, 100, true},
        {"keyed and faded, coding asked", false, true, true, 100, false},
        {"keyed at full alpha", false, true, false, 255, false},
    };
    for (const Case& c : cases) {
        for (bool targetAlpha : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (targetAlpha ? " onto alpha" : " onto rgb"));
            SurfacePtr src(NewStageSurface(9, 9, c.sourceAlpha));
            SurfacePtr dst(NewStageSurface(9, 9, targetAlpha));
            const Uint32 rle = c.runLength ? SDL_RLEACCEL : 0;
            if (c.keyed) {
                SDL_SetColorKey(src.get(), SDL_SRCCOLORKEY | rle, 0);
            }
            SDL_SetAlpha(src.get(), SDL_SRCALPHA | rle, static_cast<Uint8>(c.surfaceAlpha));
            // Called directly, as its return value tells which path was taken. The surfaces stay
            // blank because the pixels do not matter here.
            EXPECT_EQ(pixels::AlphaBlendBlit(src.get(), nullptr, dst.get(), nullptr), c.fast);
        }
    }
}

TEST_F(CanvasTest, BlitsAtPositionsBeyondSixteenBitsDrawNothing)
{
    Canvas src(Pattern({"rr", "rr"}).release());
    // SDL keeps positions in 16 bits, so careless narrowing would bring these back into view:
    // 65538 and -65534 both become 2, 65537 and -65535 become 1. INT_MAX becomes -1 and INT_MIN 0,
    // which would show one column of the source.
    const int positions[][2] = {{65538, 0}, {-65534, 0}, {0, 65537}, {1, -65535},
                                {32768, 1}, {1, -32769}, {INT_MAX, INT_MIN}};
    for (const auto& p : positions) {
        SCOPED_TRACE(std::to_string(p[0]) + "," + std::to_string(p[1]));
        Canvas target(Pattern({"....", "...."}).release());
        // Nothing is drawn, yet the blit counts as done and returns true.
        EXPECT_TRUE(target.Blit(src, p[0], p[1]));
        auto untouched = Pattern({"....", "...."});
        EXPECT_TRUE(SurfacesMatch(untouched.get(), target.GetSurface(), 0, "far"));
    }
}

// A blit onto itself may read pixels it has just written. With the whole picture moved to (1, 1),
// the pixel for (3, 2) comes from (2, 1). That is a hidden k at first, but the row above has
// turned it red by then if rows are copied in place from the top. The reference draws from a
// separate copy and keeps the k.
TEST_F(CanvasTest, BlitOfACanvasOntoItselfDrawsWhatACopyWould)
{
    const std::vector<std::string> rows = {"krgk", "bkkw", "gggk"};
    struct Case {
        bool rle;
        bool part;
    };
    const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rle) + std::to_string(c.part));
        Canvas canvas(Pattern(rows).release());
        canvas.SetColorKey(Key, c.rle);
        // A run-length surface is encoded by its first blit.
        Canvas elsewhere(NewSurface32(4, 3));
        elsewhere.Blit(canvas, 0, 0);

        SurfacePtr copy = Pattern(rows);
        SDL_SetColorKey(copy.get(), SDL_SRCCOLORKEY, SDL_MapRGB(copy->format, 255, 0, 255));
        SurfacePtr reference = Pattern(rows);
        SDL_Rect to{1, 1, 0, 0};
        SDL_Rect from{1, 0, 3, 2};
        SDL_UpperBlit(copy.get(), c.part ? &from : nullptr, reference.get(), &to);
        if (c.part) {
            EXPECT_TRUE(canvas.Blit(Rectangle(1, 1, 0, 0), canvas, Rectangle(1, 0, 3, 2)));
        } else {
            EXPECT_TRUE(canvas.Blit(canvas, 1, 1));
        }
        EXPECT_TRUE(SurfacesMatch(reference.get(), canvas.GetSurface(), 0, "self"));
        EXPECT_EQ(canvas.HasColorKey(), true);
        // The key and the run-length request stay as SDL keeps them for a surface keyed that way
        // (a runtime may keep the request to itself and show no flag).
        SurfacePtr asked = Pattern(rows);
        // Both surfaces share one format, so the raw key value of copy is valid here too.
        SDL_SetColorKey(asked.get(), SDL_SRCCOLORKEY | (c.rle ? SDL_RLEACCEL : 0), copy->format->colorkey);
        // SDL_RLEACCEL is left out because it marks a surface already encoded by a blit, and asked
        // has not been blitted.
        const Uint32 keyFlags = SDL_SRCCOLORKEY | SDL_RLEACCELOK;
        EXPECT_EQ(canvas.GetSurface()->flags & keyFlags, asked->flags & keyFlags);
    }
}

TEST_F(CanvasTest, DrawRectDrawsOnlyTheOutlineInsideTheSurface)
{
    struct Case {
        Rectangle r;
        std::vector<std::string> expected;
    };
    // Edges outside the surface are dropped, not moved to its border: (-2, -2, 5, 5) shows its
    // right side at x = 2 and its lower side at y = 2. A height of 1 gives a plain line, and a
    // width of 0 gives nothing.
    const Case cases[] = {
        {Rectangle(-2, -2, 5, 5), {"..r...", "..r...", "rrr...", "......", "......"}},
        {Rectangle(1, 1, 4, 3), {"......", ".rrrr.", ".r..r.", ".rrrr.", "......"}},
        {Rectangle(-1, 3, 9, 1), {"......", "......", "......", "rrrrrr", "......"}},
        {Rectangle(4, 2, 5, 9), {"......", "......", "....rr", "....r.", "....r."}},
        {Rectangle(1, 1, 0, 3), {"......", "......", "......", "......", "......"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.r.x) + "," + std::to_string(c.r.y));
        Canvas canvas(NewSurface32(6, 5));
        canvas.Clear(Black);
        canvas.DrawRect(c.r, Red);
        auto expected = Pattern(c.expected);
        EXPECT_TRUE(SurfacesMatch(expected.get(), canvas.GetSurface(), 0, "outline"))
            << ::testing::PrintToString(SurfaceToPattern(canvas.GetSurface(), Palette));
    }
}

TEST_F(CanvasTest, SurfaceAlphaBlendsTheBlit)
{
    Canvas src(Pattern({"ww", "ww"}).release());
    // White at alpha 128 over black gives about 128. The comparison below allows 2 levels because
    // blenders round differently.
    src.SetAlpha(128);
    Canvas target(NewSurface32(2, 2));
    target.Clear(Black);
    target.Blit(src, 0, 0);
    Color half(128, 128, 128);
    auto expected = SurfacePtr(SurfaceFromPattern({"hh", "hh"}, {{'h', half}}));
    EXPECT_TRUE(SurfacesMatch(expected.get(), target.GetSurface(), 2, "alpha"));
    // Values above the range are held at 255.
    src.SetAlpha(1000);
    EXPECT_EQ(src.GetSurface()->format->alpha, 255);
}

TEST_F(CanvasTest, AddDirtyRectCutsOnScreenRectanglesAndRefusesEmptyOnes)
{
    struct Case {
        Rectangle offered;
        bool taken;
        Rectangle kept;
    };
    // Rectangles that stick out on the left or top are cut: x = -5 with width 20 ends at 15, so
    // (0, 10, 15, 10) is kept. One that lies wholly outside is taken as it stands, as is one far
    // to the right. An empty one is refused and left unchanged.
    const Case cases[] = {
        {Rectangle(-5, 10, 20, 10), true, Rectangle(0, 10, 15, 10)},
        {Rectangle(10, -4, 5, 10), true, Rectangle(10, 0, 5, 6)},
        {Rectangle(-30, 10, 20, 10), true, Rectangle(-30, 10, 20, 10)},
        {Rectangle(10, 10, 0, 5), false, Rectangle(10, 10, 0, 5)},
        {Rectangle(900, 10, 20, 10), true, Rectangle(900, 10, 20, 10)},
    };
    Canvas canvas(NewSurface32(8, 8));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offered.x) + "," + std::to_string(c.offered.y));
        Rectangle* r = new Rectangle(c.offered);
        bool taken = canvas.AddDirtyRect(r);
        EXPECT_EQ(taken, c.taken);
        // When the rectangle is taken the list holds this very pointer and owns it; when it is
        // refused the caller still has to delete it.
        if (taken) {
            EXPECT_EQ(canvas.GetDirtyRects().back(), r);
            EXPECT_EQ(*r, c.kept);
        } else {
            delete r;
        }
    }
    // Four of the five offers were taken; the empty one was not.
    EXPECT_EQ(canvas.GetDirtyRects().size(), 4u);
    EXPECT_FALSE(canvas.AddDirtyRect(nullptr));
    EXPECT_FALSE(canvas.AddDirtyRect(1, 1, 0, 0));
    EXPECT_TRUE(canvas.AddDirtyRect(1, 1, 2, 2));
    ASSERT_EQ(canvas.GetDirtyRects().size(), 5u);

    Rectangle* first = canvas.GetDirtyRects().front();
    Rectangle stranger(1, 1, 1, 1);
    // The entry is looked up by its address. This one is not listed and lives on the stack, so it
    // must not be deleted even though deletion is asked for.
    canvas.ClearDirtyRect(&stranger, true);
    EXPECT_EQ(canvas.GetDirtyRects().size(), 5u);
    // With false the entry leaves the list without being deleted, so the test has to delete it.
    // With true, as below, the canvas does both.
    canvas.ClearDirtyRect(first, false);
    EXPECT_EQ(canvas.GetDirtyRects().size(), 4u);
    delete first;
    canvas.ClearDirtyRect(canvas.GetDirtyRects().front(), true);
    EXPECT_EQ(canvas.GetDirtyRects().size(), 3u);
    canvas.ClearDirtyRects();
    EXPECT_TRUE(canvas.GetDirtyRects().empty());
    // The destructor deletes what is still listed (the sanitizer build sees a leak otherwise).
    canvas.AddDirtyRect(0, 0, 3, 3);
}

// Needs a real video surface, and a KeepingCanvas so that the cut rectangles can still be read
// after UpdateRects.
TEST_F(CanvasTest, UpdateRectsCutsToTheScreenAndStopsAtAWholeScreenEntry)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Surface* screen = SDL_SetVideoMode(800, 600, 32, SDL_SWSURFACE);
    ASSERT_NE(screen, nullptr) << SDL_GetError();
    KeepingCanvas canvas(screen);

    // 800 - 790 = 10 and 600 - 595 = 5, so the size becomes 10 by 5. The second rectangle lies
    // wholly outside and is pulled in to the last pixel with size 1 by 1.
    canvas.AddDirtyRect(new Rectangle(790, 595, 50, 50));
    canvas.AddDirtyRect(new Rectangle(900, 700, 10, 10));
    canvas.UpdateRects();
    ASSERT_EQ(canvas.GetDirtyRects().size(), 2u);
    EXPECT_EQ(*canvas.GetDirtyRects()[0], Rectangle(790, 595, 10, 5));
    EXPECT_EQ(*canvas.GetDirtyRects()[1], Rectangle(799, 599, 1, 1));
    EXPECT_EQ(canvas.clears, 1);
    canvas.ReallyClear();

    // A null entry stands for the whole screen. UpdateRects stops there, which shows in the next
    // rectangle keeping its 50 by 50 size.
    canvas.GetDirtyRects().push_back(nullptr);
    canvas.AddDirtyRect(new Rectangle(790, 595, 50, 50));
    canvas.UpdateRects();
    ASSERT_EQ(canvas.GetDirtyRects().size(), 2u);
    EXPECT_EQ(*canvas.GetDirtyRects()[1], Rectangle(790, 595, 50, 50));
    // Takes the null entry out, so that ReallyClear has just the one rectangle left to delete.
    canvas.GetDirtyRects().erase(canvas.GetDirtyRects().begin());
    canvas.ReallyClear();
    EXPECT_TRUE(canvas.Flip());
    // The screen belongs to SDL, not to the canvas.
    canvas.SetSurface(nullptr);
}

// There is no screen to update, but the list must still be emptied, null entries included, or it
// would go on growing. Flip reports that it did nothing.
TEST_F(CanvasTest, UpdateRectsOfAnOffScreenCanvasOnlyEmptiesTheList)
{
    Canvas canvas(NewSurface32(10, 10));
    canvas.AddDirtyRect(1, 1, 30, 3);
    canvas.GetDirtyRects().push_back(nullptr);
    canvas.UpdateRects();
    EXPECT_TRUE(canvas.GetDirtyRects().empty());
    EXPECT_FALSE(canvas.Flip());
}

TEST_F(CanvasTest, DropShadowOfAnUnkeyedImageIsTheUncoveredOffset)
{
    Canvas image(Pattern({"rrrr", "rrrr", "rrrr", "rrrr"}).release());
    Color shade(0, 0, 0, 255);
    // The shadow surface is meant to lie shifted by the offset, so its pixel (x, y) falls under
    // image pixel (x + 2, y). Columns 0 and 1 lie under the image and stay clear; columns 2 and 3
    // stick out and are shaded.
    SDL_Surface* shadow = image.CreateDropShadow(shade, 100, 2, 0);
    ASSERT_NE(shadow, nullptr);
    // The canvas keeps the shadow it returns and frees it, so the caller must not.
    EXPECT_EQ(shadow, image.GetDropShadow());
    EXPECT_EQ(image.GetDropShadowAlpha(), 100);
    // The shade is passed by reference and comes back with the shadow's alpha in it.
    EXPECT_EQ(shade.a, 100);
    EXPECT_EQ(shadow->format->Amask, 0xFF000000u);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            Color c = PixelAt(shadow, x, y);
            EXPECT_EQ(c.a, x >= 2 ? 100 : 0) << x << "," << y;
            if (x >= 2) {
                EXPECT_EQ(c, Color(0, 0, 0, 100));
            }
        }
    }
}

TEST_F(CanvasTest, DropShadowOfAKeyedImageIsItsShapeMinusWhatItCovers)
{
    Canvas image(Pattern({"krrk", "krrk", "kkkk", "kkkk"}).release());
    image.SetColorKey(Key, false);
    Color shade(10, 20, 30, 255);
    // A shadow pixel is shaded where the image draws at (x, y) and does not draw at (x + 1, y +
    // 1). At (1, 0) the image also covers (2, 1), so it stays clear; at (2, 0) the pixel at (3, 1)
    // is keyed, so it is shaded.
    SDL_Surface* shadow = image.CreateDropShadow(shade, 200, 1, 1);
    ASSERT_NE(shadow, nullptr);
    std::map<char, Color> shades = {{'.', Color(255, 255, 255, 0)}, {'S', Color(10, 20, 30, 200)}};
    std::vector<std::string> expected = {"..S.", ".SS.", "....", "...."};
    EXPECT_EQ(SurfaceToPattern(shadow, shades, 0), expected);

    // The shadow follows the image's fade: its alpha is the product of both.
    image.SetAlpha(128);
    std::map<char, Color> faded = {{'.', Color(255, 255, 255, 0)}, {'S', Color(10, 20, 30, 100)}};
    EXPECT_EQ(SurfaceToPattern(shadow, faded, 0), expected);
    image.SetAlpha(255);
    EXPECT_EQ(SurfaceToPattern(shadow, shades, 0), expected);
}

TEST_F(CanvasTest, DropShadowOfAnyColourFollowsTheFadeDownToNothingAndBack)
{
    // White is the hard case: at fade 0 a shaded white pixel equals the (255, 255, 255, 0) of the
    // clear ones, so the shape can no longer be read from the pixels themselves.
    const Color shades[] = {White, Color(10, 20, 30)};
    for (const Color& colour : shades) {
        SCOPED_TRACE(std::to_string(colour.r));
        Canvas image(Pattern({"krrk", "krrk", "kkkk"}).release());
        image.SetColorKey(Key, false);
        Color shade = colour;
        SDL_Surface* shadow = image.CreateDropShadow(shade, 200, 1, 1);
        ASSERT_NE(shadow, nullptr);
        const std::vector<std::string> shape = {"..S.", ".SS.", "...."};
        // Each pair is the image's alpha and the shadow alpha it should give. The way back from 0
        // to 200 fails if each fade is computed from the faded result before it.
        const int fades[][2] = {{255, 200}, {128, 100}, {0, 0}, {255, 200}};
        for (const auto& fade : fades) {
            SCOPED_TRACE(fade[0]);
            // The shadow is updated in place, so the pointer obtained before the loop stays valid.
            image.SetAlpha(fade[0]);
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < 4; ++x) {
                    Color c = PixelAt(shadow, x, y);
                    if (shape[y][x] == 'S') {
                        EXPECT_EQ(c, Color(colour.r, colour.g, colour.b, fade[1])) << x << "," << y;
                    } else {
                        EXPECT_EQ(c, Color(255, 255, 255, 0)) << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST_F(CanvasTest, DropShadowTakesTheShapeThatBlitsDraw)
{
    // SDL draws a key-coloured pixel whose unused byte is set, so it casts a shadow.
    Canvas image(Pattern({"kk", "kk"}).release());
    SetRaw(image.GetSurface(), 0, 0, 0xFFFF00FF);
    image.SetColorKey(Key, false);
    Canvas target(Pattern({"..", ".."}).release());
    target.Blit(image, 0, 0);
    EXPECT_EQ(target.GetPixel(0, 0), Key);
    EXPECT_EQ(target.GetPixel(1, 0), Black);
    Color shade(0, 0, 0);
    // Pixel (0, 0) is drawn and its right neighbour is keyed, so with an offset of 1 it alone
    // casts a shadow.
    SDL_Surface* shadow = image.CreateDropShadow(shade, 90, 1, 0);
    ASSERT_NE(shadow, nullptr);
    std::map<char, Color> shades = {{'.', Color(255, 255, 255, 0)}, {'S', Color(0, 0, 0, 90)}};
    std::vector<std::string> expected = {"S.", ".."};
    EXPECT_EQ(SurfaceToPattern(shadow, shades, 0), expected);
}

TEST_F(CanvasTest, DropShadowRefusals)
{
    Canvas image(Pattern({"rr", "rr"}).release());
    Color shade(0, 0, 0);
    SDL_Surface* first = image.CreateDropShadow(shade, 64, 1, 0);
    ASSERT_NE(first, nullptr);
    // An offset of nothing would hide the shadow fully under the image. The call is refused and
    // the shadow made before stays.
    EXPECT_EQ(image.CreateDropShadow(shade, 64, 0, 0), nullptr);
    EXPECT_EQ(image.GetDropShadow(), first);

    // With shadows switched off the call also drops the existing shadow, unlike the refusal above,
    // so first must not be used from here on.
    Application::AllowDropShadows(false);
    EXPECT_EQ(image.CreateDropShadow(shade, 64, 1, 1), nullptr);
    EXPECT_EQ(image.GetDropShadow(), nullptr);
    Application::AllowDropShadows(true);

    Canvas perPixel(Pattern({"rr", "rr"}, true).release());
    EXPECT_EQ(perPixel.CreateDropShadow(shade, 64, 1, 1), nullptr);
    EXPECT_TRUE(testing_support::DebugLogContains(
        "Calling CreateDropShadow on a per-pixel alpha image is not useful or allowed."));

    Canvas sixteen(SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 3, 16, 0xF800, 0x07E0, 0x001F, 0));
    EXPECT_EQ(sixteen.CreateDropShadow(shade, 64, 1, 1), nullptr);
    EXPECT_TRUE(testing_support::DebugLogContains("WARNING: CreateDropShadow skipped"));
    // Setting the alpha must work on a canvas that has no shadow to fade, and below on one without
    // any surface.
    sixteen.SetAlpha(100);

    Canvas none(nullptr);
    EXPECT_EQ(none.CreateDropShadow(shade, 64, 1, 1), nullptr);
    none.SetAlpha(10);

    image.CreateDropShadow(shade, 64, 1, 0);
    image.DeleteDropShadow();
    EXPECT_EQ(image.GetDropShadow(), nullptr);
}

// A source surface takes the place of the canvas's own picture as the shape, so the shadow is 4
// wide although the image is 2. With an offset of (0, 1) the upper row is covered and the lower
// one is shaded.
TEST_F(CanvasTest, DropShadowComesFromTheSourceSurfaceWhenOneIsSet)
{
    Canvas image(Pattern({"rr", "rr"}).release());
    SurfacePtr larger = Pattern({"rrrr", "rrrr"});
    image.SetDropShadowSourceSurface(larger.get());
    Color shade(0, 0, 0);
    SDL_Surface* shadow = image.CreateDropShadow(shade, 50, 0, 1);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->w, 4);
    EXPECT_EQ(PixelAt(shadow, 3, 1).a, 50);
    EXPECT_EQ(PixelAt(shadow, 3, 0).a, 0);
    // Init forgets the source; the canvas never frees it.
    image.Init(Pattern({"r", "r"}).release());
    EXPECT_EQ(image.GetDropShadow(), nullptr);
    shadow = image.CreateDropShadow(shade, 50, 0, 1);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->w, 1);
}

// Runs the pixel passes over rows of 3 * 4 + 12 = 24 bytes. Stepping by width would read or write
// the 0xEE pads, which shows as a wrong picture or through PadsUntouched.
TEST_F(CanvasTest, PixelPassesWalkRowsByThePitch)
{
    const int pad = 12;
    PaddedSurface source(3, 3, pad);
    Canvas image(source.surface);
    image.Clear(Red);
    // The keyed hole lets its left neighbour cast a shadow into it, which gives the S.S of the
    // middle row.
    image.SetPixel(1, 1, Key);
    image.SetColorKey(Key, false);
    Color shade(0, 0, 0);
    SDL_Surface* shadow = image.CreateDropShadow(shade, 90, 1, 0);
    ASSERT_NE(shadow, nullptr);
    std::map<char, Color> shades = {{'.', Color(255, 255, 255, 0)}, {'S', Color(0, 0, 0, 90)}};
    std::vector<std::string> expected = {"..S", "S.S", "..S"};
    EXPECT_EQ(SurfaceToPattern(shadow, shades, 0), expected);
    image.SetAlpha(200);
    EXPECT_TRUE(source.PadsUntouched(3, pad));

    PaddedSurface alphaSurface(3, 2, pad, 0xFF000000);
    Canvas faded(alphaSurface.surface);
    faded.Clear(Red);
    faded.SetPixel(0, 0, Color(10, 10, 10, 200));
    faded.SetPixel(2, 1, Color(10, 10, 10, 0));
    // SetPerPixelAlpha stores the factor and TransformPerPixelAlpha applies it to the pixels: 200
    // becomes 100, and 0 stays 0.
    faded.SetPerPixelAlpha(128);
    faded.TransformPerPixelAlpha(&faded);
    EXPECT_EQ(faded.GetPixel(0, 0).a, 100);
    EXPECT_EQ(faded.GetPixel(2, 1).a, 0);
    EXPECT_TRUE(alphaSurface.PadsUntouched(3, pad));

    PaddedSurface frame(2, 2, pad);
    Canvas target(frame.surface);
    target.Clear(Black);
    SDL_Rect part{1, 1, 2, 2};
    // The part holds Key and red in its upper row and the copy is mirrored, so red comes first.
    // The key colour is copied like any other, although the image has it set as its colour key.
    EXPECT_TRUE(image.CopyFrame(&part, &target, true, false));
    EXPECT_EQ(target.GetPixel(1, 0), Key);
    EXPECT_EQ(target.GetPixel(0, 0), Red);
    EXPECT_TRUE(frame.PadsUntouched(2, pad));
    EXPECT_TRUE(source.PadsUntouched(3, pad));
    // The canvases took the surfaces; the memory is the test's.
    image.SetSurface(nullptr);
    faded.SetSurface(nullptr);
    target.SetSurface(nullptr);
}

// A factor of 255 changes nothing and 128 turns 255 into 128. The pass works in place, so a second
// call would scale the result again. A pixel of alpha 0 keeps its colour.
TEST_F(CanvasTest, TransformPerPixelAlphaScalesOnlyVisiblePixels)
{
    Canvas c(NewSurface32(3, 1, true));
    c.SetPixel(0, 0, Color(1, 2, 3, 200));
    c.SetPixel(1, 0, Color(4, 5, 6, 0));
    c.SetPixel(2, 0, Color(7, 8, 9, 255));
    c.SetPerPixelAlpha(255);
    c.TransformPerPixelAlpha(&c);
    EXPECT_EQ(c.GetPixel(0, 0), Color(1, 2, 3, 200));
    c.SetPerPixelAlpha(128);
    c.TransformPerPixelAlpha(&c);
    EXPECT_EQ(c.GetPixel(0, 0), Color(1, 2, 3, 100));
    EXPECT_EQ(c.GetPixel(1, 0), Color(4, 5, 6, 0));
    EXPECT_EQ(c.GetPixel(2, 0), Color(7, 8, 9, 128));

    // There is no alpha channel to scale here, so the pass is skipped with a warning.
    Canvas opaque(NewSurface32(2, 1));
    opaque.SetPerPixelAlpha(10);
    opaque.TransformPerPixelAlpha(&opaque);
    EXPECT_TRUE(testing_support::DebugLogContains("WARNING: TransformPerPixelAlpha skipped"));
}

TEST_F(CanvasTest, CopyFrameMirrorsAndTurns)
{
    Canvas grid(Pattern({"wwwwww", "wrgbww", "wbrgww"}).release());
    // The part is framed by white on all sides, so a copy that reads past it brings a w into the
    // result.
    SDL_Rect part{1, 1, 3, 2};
    struct Case {
        bool h, v;
        std::vector<std::string> expected;
    };
    // The first flag reverses each row and the second the order of the rows; both together turn
    // the part by half a circle.
    const Case cases[] = {
        {false, false, {"rgb", "brg"}},
        {true, false, {"bgr", "grb"}},
        {false, true, {"brg", "rgb"}},
        {true, true, {"grb", "bgr"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.h) + std::to_string(c.v));
        Canvas frame(NewSurface32(3, 2));
        EXPECT_TRUE(grid.CopyFrame(&part, &frame, c.h, c.v));
        auto expected = Pattern(c.expected);
        EXPECT_TRUE(SurfacesMatch(expected.get(), frame.GetSurface(), 0, "mirror"));
    }
}

TEST_F(CanvasTest, CopyFrameStaysInsideBothSurfacesAndConvertsFormats)
{
    Canvas grid(Pattern({"rg", "bw"}).release());
    Canvas frame(NewSurface32(3, 3));
    frame.Clear(Black);
    // The part is cut to what the grid has from x = 1 on, one column of two rows. The rest of the
    // frame keeps its black.
    SDL_Rect tooLarge{1, 0, 40, 40};
    EXPECT_TRUE(grid.CopyFrame(&tooLarge, &frame, false, false));
    auto expected = Pattern({"g..", "w..", "..."});
    EXPECT_TRUE(SurfacesMatch(expected.get(), frame.GetSurface(), 0, "clipped"));

    SDL_Rect whole{0, 0, 2, 2};
    // Mirroring a canvas onto itself would overwrite pixels still to be read, so it is refused and
    // nothing changes.
    EXPECT_FALSE(grid.CopyFrame(&whole, &grid, true, false));
    auto unchanged = Pattern({"rg", "bw"});
    EXPECT_TRUE(SurfacesMatch(unchanged.get(), grid.GetSurface(), 0, "self"));

    Canvas sixteen(SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 2, 16, 0xF800, 0x07E0, 0x001F, 0));
    EXPECT_TRUE(grid.CopyFrame(&whole, &sixteen, true, false));
    auto mirrored = Pattern({"gr", "wb"});
    EXPECT_TRUE(SurfacesMatch(mirrored.get(), sixteen.GetSurface(), 8, "converted"));
}

TEST_F(CanvasTest, CopyFrameScalesAlphaByTheTargetFactor)
{
    Canvas grid(NewSurface32(2, 1, true));
    grid.SetPixel(0, 0, Color(9, 9, 9, 200));
    grid.SetPixel(1, 0, Color(9, 9, 9, 50));
    Canvas frame(NewSurface32(2, 1, true));
    // The factor belongs to the target, not to the grid being copied: 200 becomes 100 and 50
    // becomes 25 in the frame, while the grid keeps its alpha.
    frame.SetPerPixelAlpha(128);
    SDL_Rect part{0, 0, 2, 1};
    grid.CopyFrame(&part, &frame, false, false);
    EXPECT_EQ(frame.GetPixel(0, 0).a, 100);
    EXPECT_EQ(frame.GetPixel(1, 0).a, 25);
    EXPECT_EQ(grid.GetPixel(0, 0).a, 200);
}

TEST_F(CanvasTest, DefaultPixelFormatIsACopyThatOutlivesItsSurface)
{
    SDL_Surface* model = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 16, 0xF800, 0x07E0, 0x001F, 0);
    Canvas::SetDefaultPixelFormat(model->format);
    // This frees the model's format too, so a default that merely kept the pointer would dangle
    // from here on.
    SDL_FreeSurface(model);

    SDL_PixelFormat copy;
    ASSERT_TRUE(Canvas::GetDefaultPixelFormat(copy));
    EXPECT_EQ(copy.BitsPerPixel, 16);
    std::unique_ptr<Canvas> made(Canvas::CreateRGBCompatible(0, 5, 4));
    ASSERT_NE(made->GetSurface(), nullptr);
    EXPECT_EQ(made->GetSurface()->format->BitsPerPixel, 16);
    EXPECT_EQ(made->GetSurface()->format->Rmask, 0xF800u);
    EXPECT_EQ(made->GetW(), 5);
    EXPECT_FALSE(made->IsLoaded());
    // The constructor falls back to the default format when given none. Unlike the canvas from
    // CreateRGBCompatible, this one counts as loaded.
    Canvas sized(7, 3, nullptr);
    EXPECT_EQ(sized.GetSurface()->format->Gmask, 0x07E0u);
    EXPECT_TRUE(sized.IsLoaded());

    SDL_Surface* other = NewSurface32(1, 1, true);
    // A format passed in wins over the 16-bit default.
    std::unique_ptr<Canvas> explicitFormat(made->CreateRGBCompatible(0, 2, 2, other->format));
    EXPECT_EQ(explicitFormat->GetSurface()->format->Amask, 0xFF000000u);
    SDL_FreeSurface(other);

    Canvas::SetDefaultPixelFormat(nullptr);
    EXPECT_FALSE(Canvas::GetDefaultPixelFormat(copy));
    // With neither a default nor a video surface to take a format from, a canvas object still
    // comes back, but its surface is null. Callers have to check the surface, not the pointer.
    std::unique_ptr<Canvas> none(Canvas::CreateRGBCompatible(0, 5, 4));
    EXPECT_EQ(none->GetSurface(), nullptr);
    Canvas noFormat(3, 3, nullptr);
    EXPECT_EQ(noFormat.GetSurface(), nullptr);
    EXPECT_TRUE(testing_support::DebugLogContains("ERROR: "));
}

TEST_F(CanvasTest, DefaultPixelFormatSurvivesAScreenModeChange)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Surface* screen = SDL_SetVideoMode(800, 600, 32, SDL_SWSURFACE);
    ASSERT_NE(screen, nullptr);
    // Without a default the video surface's format serves.
    std::unique_ptr<Canvas> fromScreen(Canvas::CreateRGBCompatible(0, 4, 4));
    ASSERT_NE(fromScreen->GetSurface(), nullptr);
    EXPECT_EQ(fromScreen->GetSurface()->format->BitsPerPixel, screen->format->BitsPerPixel);

    Canvas::LockAll();
    Canvas::SetDefaultPixelFormat(screen->format);
    // Read before the mode change, since the old screen and its format may be gone afterwards.
    Uint32 rmask = screen->format->Rmask;
    screen = SDL_SetVideoMode(800, 600, 16, SDL_SWSURFACE);
    Canvas::UnlockAll();
    ASSERT_NE(screen, nullptr);
    std::unique_ptr<Canvas> made(Canvas::CreateRGBCompatible(0, 4, 4));
    ASSERT_NE(made->GetSurface(), nullptr);
    // The screen is now asked for at 16 bits; 32 here shows that the default is the copy taken
    // before the change.
    EXPECT_EQ(made->GetSurface()->format->BitsPerPixel, 32);
    EXPECT_EQ(made->GetSurface()->format->Rmask, rmask);
}

TEST_F(CanvasTest, CreateRgbMakesAnUnloadedCanvasOfTheGivenFormat)
{
    std::unique_ptr<Canvas> c(Canvas::CreateRGB(0, 6, 2, 32, 0xFF, 0xFF00, 0xFF0000, 0));
    ASSERT_NE(c->GetSurface(), nullptr);
    EXPECT_FALSE(c->IsLoaded());
    EXPECT_EQ(c->GetSurface()->format->Rmask, 0xFFu);
    // A width of 0 still gives a canvas, but one without a surface.
    std::unique_ptr<Canvas> empty(Canvas::CreateRGB(0, 0, 2, 32, 0, 0, 0, 0));
    EXPECT_EQ(empty->GetSurface(), nullptr);
}

} // namespace
