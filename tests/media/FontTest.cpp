/*
 * Checks how Font measures and splits text and how TextSurface renders it, fades it, blits it and
 * gives it a drop shadow. The fixture starts SDL_ttf before each test and closes it afterwards, so
 * fonts have to be gone by the end of the test body. The pixel tests share one method: they read
 * the glyph coverage from a text rendered at alpha 255 and derive from it the values expected at
 * other alphas. Fonts that did not open and empty strings are covered too, and the last test loads
 * on one thread while another renders and plays.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include "framework/runtime/Application.h"
#include "framework/runtime/DebugLifetime.h"
#include "framework/media/Audio.h"
#include "framework/media/Canvas.h"
#include "framework/media/Channel.h"
#include "framework/media/Font.h"
#include "framework/media/Sound.h"
#include "framework/media/TextSurface.h"
#include "tests/support/SurfaceCompare.h"
#include "tests/support/TestSupport.h"

using namespace testing_support;

namespace {

const std::string Sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string SansMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

class FontLibrary : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    void TearDown() override
    {
        // The switch is global and some tests turn it on, so it is put back for the tests that
        // follow.
        Application::AllowDropShadows(false);
        TTF_Quit();
    }
};

// Needs a 32-bit surface and a point inside it. Rows are stepped in bytes by the pitch, which may
// exceed w * 4, and only then is x counted in pixels: with a pitch of 64, the point (3, 2) lies at
// byte 2 * 64 + 3 * 4 = 140.
Uint32 RawPixel(SDL_Surface* s, int x, int y)
{
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
}

// On a format without an alpha channel SDL_GetRGBA reports 255, so this tells something only about
// surfaces with per-pixel alpha.
Uint8 AlphaAt(SDL_Surface* s, int x, int y)
{
    Uint8 r, g, b, a;
    SDL_GetRGBA(RawPixel(s, x, y), s->format, &r, &g, &b, &a);
    return a;
}

// The rendering's coverage, read from a text rendered at full opacity.
std::vector<Uint8> Coverage(TextSurface& text)
{
    // Filled row by row, so the value for (x, y) is at y * w + x. The tests that walk a surface
    // with a running index i depend on this order.
    std::vector<Uint8> alphas;
    SDL_Surface* s = text.GetSurface();
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            alphas.push_back(AlphaAt(s, x, y));
        }
    }
    return alphas;
}

// Compares raw bytes, so both surfaces need the same 32-bit pixel layout. Each row is compared for
// w * 4 bytes and no further, as the padding up to the pitch is not part of the picture.
bool SamePixels(SDL_Surface* a, SDL_Surface* b)
{
    if (a->w != b->w || a->h != b->h) {
        return false;
    }
    for (int y = 0; y < a->h; ++y) {
        if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<Uint8*>(b->pixels) + y * b->pitch, a->w * 4) != 0) {
            return false;
        }
    }
    return true;
}

// A black 32-bit canvas without alpha, like the screen's back buffer.
Canvas* BlackCanvas(int w, int h)
{
    // The alpha mask of 0 leaves the canvas without an alpha channel. The caller owns the result;
    // the tests put it straight into a unique_ptr.
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    SDL_FillRect(s, nullptr, 0);
    return new Canvas(s);
}

} // namespace

TEST_F(FontLibrary, OpensAFontAndAnswersItsMetrics)
{
    Font font(Sans, 16);
    ASSERT_NE(font.GetRawFont(), nullptr);
    EXPECT_EQ(font.GetName(), "Font 1");
    EXPECT_GT(font.Ascent(), 0);
    EXPECT_LT(font.Descent(), 0);
    EXPECT_EQ(font.GetH(), TTF_FontHeight(font.GetRawFont()));
    // The line skip may fall one pixel short of the font height.
    EXPECT_GE(font.LineSkip(), font.GetH() - 1);
    EXPECT_EQ(font.Monospaced(), 0);

    Font mono(SansMono, 16, 0);
    EXPECT_EQ(mono.GetName(), "Font 2");
    // The answer is tested against zero and not against 1, because any other value means a
    // fixed-width font.
    EXPECT_NE(mono.Monospaced(), 0);

    font.Close();
    EXPECT_EQ(font.GetRawFont(), nullptr);
    // The second call finds the font closed already and has to leave it so; the destructor then
    // runs on the same closed font.
    font.Close();
}

TEST_F(FontLibrary, StylesAreAppliedAsGivenOrLimitedBySetStyle)
{
    // The constructor hands the style on unfiltered, while SetStyle below turns the same 9 into 0.
    Font unchecked(Sans, 16, 9);
    EXPECT_EQ(TTF_GetFontStyle(unchecked.GetRawFont()), 9);

    Font font(Sans, 16);
    // SetStyle lets 0 to 7 through and turns other values into 0; it does not mask them, or 9
    // would become 1. The 9 follows the 7 in the table, so a call that merely ignored it would
    // leave 7 and fail.
    struct Case {
        int given;
        int applied;
    } cases[] = {{3, 3}, {7, 7}, {9, 0}, {-1, 0}, {8, 0}, {0, 0}};
    for (const Case& c : cases) {
        font.SetStyle(c.given);
        EXPECT_EQ(TTF_GetFontStyle(font.GetRawFont()), c.applied) << c.given;
    }
}

TEST_F(FontLibrary, TextDimMeasuresLinesSplitAtNewlines)
{
    Font font(Sans, 16);
    Dimension shortText = font.TextDim("Gem");
    Dimension longText = font.TextDim("Gems and more gems");
    EXPECT_GT(shortText.w, 0);
    EXPECT_GT(longText.w, shortText.w);
    EXPECT_EQ(longText.h, shortText.h);

    // An empty string still takes up one line in height.
    Dimension empty = font.TextDim("");
    EXPECT_EQ(empty.w, 0);
    EXPECT_EQ(empty.h, shortText.h);

    EXPECT_EQ(font.TextDim("Gem\n").w, shortText.w);
    // A newline at the end opens another, empty line, which counts in full.
    EXPECT_EQ(font.TextDim("Gem\n").h, 2 * shortText.h);

    Dimension two = font.TextDim("Gem\nGems and more gems");
    // The width is that of the widest line, not the sum of the lines.
    EXPECT_EQ(two.w, longText.w);
    EXPECT_EQ(two.h, 2 * shortText.h);
    EXPECT_EQ(font.TextDim("\n\n").h, 3 * shortText.h);
    // Nothing but a newline breaks a line; nothing wraps.
    EXPECT_EQ(font.TextDim("Gem\rGem").h, shortText.h);
    // The carriage return stays inside the line, so both words are measured side by side.
    EXPECT_GT(font.TextDim("Gem\rGem").w, shortText.w);

    Font bold(Sans, 16, 1);
    EXPECT_GT(bold.TextDim("Gems and more gems").w, longText.w);
}

TEST_F(FontLibrary, ParseStrAppendsLinesAndSpacesThemByTheLineSkip)
{
    Font font(Sans, 16);
    int lineHeight = font.TextDim("x").h;
    std::vector<std::string> lines;
    Dimension dim;
    font.ParseStr("first line\nsecond\r", lines, dim);
    EXPECT_EQ(lines, (std::vector<std::string>{"first line", "second\r"}));
    EXPECT_EQ(dim.w, font.TextDim("first line\nsecond\r").w);
    // The first line takes its full height and each further one adds a line skip. TextDim instead
    // multiplies the line height by the number of lines, so the two heights can differ.
    EXPECT_EQ(dim.h, lineHeight + font.LineSkip());

    // Entries already in the list count for the height.
    font.ParseStr("first line\nsecond\r", lines, dim);
    EXPECT_EQ(lines.size(), 4u);
    // Four entries make three skips: with a line height of 19 and a skip of 20 that would be 19 +
    // 60 = 79. The list grows from call to call, while the dimension is written anew.
    EXPECT_EQ(dim.h, lineHeight + 3 * font.LineSkip());

    std::vector<std::string> more;
    font.ParseStr("a\n\nb\n", more);
    // Three newlines make four entries, the blank one in the middle and the one after the last
    // newline included.
    EXPECT_EQ(more, (std::vector<std::string>{"a", "", "b", ""}));
}

TEST_F(FontLibrary, AFontThatDidNotOpenMeasuresAndRendersNothing)
{
    Font font("fonts/missing.ttf", 14, 1);
    EXPECT_EQ(font.GetRawFont(), nullptr);
    EXPECT_TRUE(DebugLogContains("Cannot create fonts/missing.ttf font of size:"));
    EXPECT_EQ(font.GetName(), "Font 2");
    EXPECT_EQ(font.Ascent(), 0);
    EXPECT_EQ(font.Descent(), 0);
    EXPECT_EQ(font.GetH(), 0);
    EXPECT_EQ(font.LineSkip(), 0);
    EXPECT_EQ(font.Monospaced(), 0);
    font.SetStyle(2);
    EXPECT_EQ(font.TextDim("two\nlines"), Dimension(0, 0));
    std::vector<std::string> lines;
    // The values of 5 are there to be overwritten; left at zero, the check below could not tell
    // whether ParseStr had set them.
    Dimension dim(5, 5);
    font.ParseStr("two\nlines", lines, dim);
    // Splitting needs no open font, only measuring does.
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(dim, Dimension(0, 0));

    std::unique_ptr<Canvas> canvas(BlackCanvas(20, 20));
    // Runs the same checks for a font that failed to open and for no font at all.
    for (Font* used : {&font, static_cast<Font*>(nullptr)}) {
        TextSurface text("Score", used, Color::White(), 128);
        EXPECT_EQ(text.GetSurface(), nullptr);
        EXPECT_EQ(text.GetW(), 0);
        EXPECT_EQ(text.GetH(), 0);
        EXPECT_FALSE(text.Blit(canvas.get(), 0, 0));
        text.SetAlpha(10);
        // The alpha is remembered even though there is no surface to apply it to.
        EXPECT_EQ(text.GetAlpha(), 10);
        // Shadows are allowed here, so the null below comes from the missing surface and not from
        // the switch.
        Application::AllowDropShadows(true);
        Color shadow = Color::Black();
        EXPECT_EQ(text.CreateDropShadow(shadow, 100), nullptr);
    }
    font.Close();
}

TEST_F(FontLibrary, EmptyTextRendersNothingAndSaysSo)
{
    std::filesystem::create_directory("debug");
    WriteFile("debug/Profile.all", "");
    WriteFile("debug/Profile.5", "");
    Debug probe("probe");
    DebugLifetime::SetDebugLevel("Probe", &probe, 0);

    Font font(Sans, 16);
    // The font did open, so it is the empty string alone that leaves the surface null.
    TextSurface text("", &font, Color::White(), 255);
    EXPECT_EQ(text.GetSurface(), nullptr);
    EXPECT_EQ(text.GetW(), 0);
    EXPECT_EQ(text.GetH(), 0);
    EXPECT_TRUE(DebugLogContains("TextSurface called with empty string."));
}

TEST_F(FontLibrary, RendersTheTextWithPerPixelAlpha)
{
    Font font(Sans, 20);
    // The colour carries an alpha of 0, yet the text comes out opaque: the last argument decides
    // the alpha, not the colour.
    TextSurface text("Gems", &font, Color(200, 40, 10, 0), 255);
    SDL_Surface* s = text.GetSurface();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(text.GetName(), "Text Surface");
    EXPECT_EQ(s->format->BitsPerPixel, 32);
    EXPECT_EQ(text.GetW(), font.TextDim("Gems").w);
    EXPECT_EQ(text.GetH(), font.TextDim("Gems").h);
    EXPECT_EQ(text.SrcRect().x, 0);
    EXPECT_EQ(text.SrcRect().w, s->w);
    EXPECT_EQ(text.DstRect().h, s->h);
    EXPECT_EQ(text.GetAlpha(), 255);

    int opaque = 0;
    int clear = 0;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(RawPixel(s, x, y), s->format, &r, &g, &b, &a);
            // The colour is compared only where the glyph covers the pixel fully.
            if (a == 255) {
                ++opaque;
                EXPECT_EQ(r, 200);
                EXPECT_EQ(g, 40);
                EXPECT_EQ(b, 10);
            } else if (a == 0) {
                ++clear;
            }
        }
    }
    EXPECT_GT(opaque, 20);
    // More clear than opaque pixels means that the background was left transparent and not filled
    // as a box.
    EXPECT_GT(clear, opaque);
}

TEST_F(FontLibrary, AlphaScalesTheRenderingAndOnlyTheLastValueCounts)
{
    Font font(Sans, 20);
    Color color(255, 255, 0);
    TextSurface full("Level 3", &font, color, 255);
    TextSurface text("Level 3", &font, color, 255);
    std::vector<Uint8> coverage = Coverage(full);

    text.SetAlpha(128);
    // This pointer is used again after later SetAlpha calls, so the test relies on the surface
    // being rewritten in place.
    SDL_Surface* s = text.GetSurface();
    for (int y = 0, i = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x, ++i) {
            // Integer division rounds down: a coverage of 100 gives 100 * 128 / 255 = 50, and full
            // coverage gives 128.
            ASSERT_EQ(AlphaAt(s, x, y), coverage[i] * 128 / 255) << x << "," << y;
        }
    }
    TextSurface atStart("Level 3", &font, color, 128);
    EXPECT_TRUE(SamePixels(atStart.GetSurface(), s));

    text.SetAlpha(0);
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            ASSERT_EQ(AlphaAt(s, x, y), 0);
        }
    }
    // Coming back from 0 to the full picture shows that the scaling starts from the original
    // coverage. Scaling the current pixels would leave them at 0.
    text.SetAlpha(255);
    EXPECT_TRUE(SamePixels(full.GetSurface(), s));
}

TEST_F(FontLibrary, BlitDrawsAtTheDestinationPlusTheOffsetAtItsAlpha)
{
    Font font(Sans, 20);
    TextSurface text("Gem", &font, Color::White(), 255);
    std::vector<Uint8> coverage = Coverage(text);
    const int w = text.GetW();
    const int h = text.GetH();

    // White over black leaves the coverage, scaled by the alpha, as the grey level.
    auto expected = [&](int alpha, int dx, int dy, int cw, int ch) {
        SDL_Surface* s = NewSurface32(cw, ch);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // A coverage of 200 at alpha 128 becomes the grey level 200 * 128 / 255 = 100.
                Uint8 grey = static_cast<Uint8>(coverage[y * w + x] * alpha / 255);
                SDL_Rect dot{static_cast<Sint16>(x + dx), static_cast<Sint16>(y + dy), 1, 1};
                SDL_FillRect(s, &dot, SDL_MapRGB(s->format, grey, grey, grey));
            }
        }
        return s;
    };

    // The extra 20 pixels leave room for the text, which lands at (8, 10), without clipping.
    std::unique_ptr<Canvas> canvas(BlackCanvas(w + 20, h + 20));
    text.DstRect().SetPoint(3, 4);
    ASSERT_TRUE(text.Blit(canvas.get(), 5, 6));
    // SDL writes the clipped rectangle back into the one it is given, so an unchanged destination
    // shows that Blit does not let that reach the text's own rectangle.
    EXPECT_EQ(text.DstRect().x, 3);
    EXPECT_EQ(text.DstRect().y, 4);
    SDL_Surface* full = expected(255, 8, 10, w + 20, h + 20);
    EXPECT_TRUE(SurfacesMatch(full, canvas->GetSurface(), 2, "text-full", false));
    SDL_FreeSurface(full);

    text.SetAlpha(128);
    text.DstRect().SetPoint(0, 0);
    std::unique_ptr<Canvas> half(BlackCanvas(w, h));
    ASSERT_TRUE(text.Blit(half.get(), 0, 0));
    SDL_Surface* halfExpected = expected(128, 0, 0, w, h);
    EXPECT_TRUE(SurfacesMatch(halfExpected, half->GetSurface(), 2, "text-half", false));
    SDL_FreeSurface(halfExpected);

    text.SetAlpha(0);
    std::unique_ptr<Canvas> none(BlackCanvas(w, h));
    // A fully transparent text still counts as drawn; it just leaves the canvas black.
    ASSERT_TRUE(text.Blit(none.get(), 0, 0));
    SDL_Surface* black = NewSurface32(w, h);
    EXPECT_TRUE(SurfacesMatch(black, none->GetSurface(), 0, "text-none", false));
    SDL_FreeSurface(black);
}

TEST_F(FontLibrary, TheDropShadowFillsTheTextShapeAndFadesWithIt)
{
    Application::AllowDropShadows(true);
    Font font(Sans, 20);
    TextSurface text("Bonus", &font, Color::White(), 255);
    std::vector<Uint8> coverage = Coverage(text);
    Color shade(10, 20, 30, 255);
    SDL_Surface* shadow = text.CreateDropShadow(shade, 100);
    ASSERT_NE(shadow, nullptr);
    // The colour is passed by reference and comes back with its alpha of 255 replaced by the 100
    // of the second argument.
    EXPECT_EQ(shade.GetA(), 100);
    EXPECT_EQ(text.GetDropShadow(), shadow);
    EXPECT_EQ(text.GetDropShadowAlpha(), 100);
    ASSERT_EQ(shadow->w, text.GetW());
    ASSERT_EQ(shadow->h, text.GetH());
    EXPECT_EQ(shadow->flags & SDL_SRCCOLORKEY, 0u);

    // A shadow is flat: any coverage above 0 gets the same alpha, without the soft edges of the
    // text. Other pixels are clear and have a red of 255. A failed ASSERT leaves just this lambda,
    // not the test.
    auto expectShadowAlpha = [&](int covered) {
        for (int y = 0, i = 0; y < shadow->h; ++y) {
            for (int x = 0; x < shadow->w; ++x, ++i) {
                Uint8 r, g, b, a;
                SDL_GetRGBA(RawPixel(shadow, x, y), shadow->format, &r, &g, &b, &a);
                if (coverage[i] > 0) {
                    ASSERT_EQ(a, covered) << x << "," << y;
                    ASSERT_EQ(r, 10);
                    ASSERT_EQ(b, 30);
                } else {
                    ASSERT_EQ(a, 0);
                    ASSERT_EQ(r, 255);
                }
            }
        }
    };
    expectShadowAlpha(100);
    text.SetAlpha(128);
    // The two alphas multiply: 128 * 100 / 255 = 50.
    expectShadowAlpha(128 * 100 / 255);
    text.SetAlpha(0);
    // Even at alpha 0 the covered pixels keep the shadow's red of 10, so the shape survives and
    // can be faded in again.
    expectShadowAlpha(0);
    text.SetAlpha(255);
    expectShadowAlpha(100);

    // A second shadow replaces the first (the sanitizer build sees a leak otherwise).
    Color white = Color::White();
    // The pointer has to be fetched again, as the earlier shadow is gone after this call.
    shadow = text.CreateDropShadow(white, 60);
    ASSERT_NE(shadow, nullptr);
    text.SetAlpha(51);
    for (int y = 0, i = 0; y < shadow->h; ++y) {
        for (int x = 0; x < shadow->w; ++x, ++i) {
            if (coverage[i] > 0) {
                // Gives 3060 / 255 = 12. White has the same red of 255 as the uncovered pixels, so
                // the shape is told by coverage and not by colour.
                ASSERT_EQ(AlphaAt(shadow, x, y), 51 * 60 / 255) << "a white shadow fades too";
            }
        }
    }

    Application::AllowDropShadows(false);
    // With shadows switched off the call makes no new one and also drops the one already there.
    EXPECT_EQ(text.CreateDropShadow(shade, 80), nullptr);
    EXPECT_EQ(text.GetDropShadow(), nullptr);
}

// The loading thread opens fonts and registers sounds while the main thread renders and
// plays by name: the font lock and the registry lock keep the two apart.
TEST_F(FontLibrary, ALoadingThreadOpensFontsAndRegistersSoundsWhileTheMainThreadPlays)
{
    ASSERT_TRUE(Audio::Open(1024, 22050, AUDIO_S16LSB, 2));
    ASSERT_TRUE(Channel::Allocate(10));
    WriteWav("tick.wav", 30, 22050);
    Sound shared("tick.wav", false);
    SoundMap sharedMap{{"AU_TICK", &shared}};
    Sound::RegisterSounds(sharedMap);
    Font mainFont(Sans, 14);

    std::atomic<bool> done{false};
    std::atomic<int> loaded{0};
    std::thread loader([&] {
        for (int i = 0; i < 60; ++i) {
            // Sizes run from 10 to 17 and styles from 0 to 3; round 13, for example, opens size 15
            // in style 1.
            Font font(Sans, 10 + i % 8, i % 4);
            Dimension size = font.TextDim("Loading...");
            Sound* sound = Sound::LoadSound("tick.wav", i % 2 == 1);
            SoundMap map{{"AU_LOADED", sound}, {"AU_TICK", sound}};
            Sound::RegisterSounds(map);
            Sound::Init("AU_LOADED");
            // The names have to go before the sound is deleted, since the main thread can look
            // them up at any moment until then.
            Sound::UnRegisterSounds(map);
            delete sound;
            if (size.w > 0) {
                ++loaded;
            }
        }
        done = true;
    });

    int frames = 0;
    while (!done || frames < 20) {
        TextSurface text("Frame " + std::to_string(frames), &mainFont, Color::White(), 200);
        EXPECT_GT(text.GetW(), 0);
        EXPECT_GE(Sound::Play("AU_TICK", 0), -1);
        // AU_LOADED comes and goes with the loader's rounds, so -1 is accepted as well as a
        // channel.
        EXPECT_GE(Sound::Play("AU_LOADED", 0), -1);
        mainFont.TextDim("Score 1,000");
        ++frames;
    }
    // Has to come before the totals are read and before the locals that the loader uses by
    // reference are destroyed.
    loader.join();
    EXPECT_EQ(loaded, 60);
    EXPECT_EQ(Sound::RegisteredMapCount(), 1);

    // The map and its sound are locals, so they leave the registry before the end of the test.
    // This test opened the audio itself and closes it here, as the fixture handles only SDL_ttf
    // and the shadow switch.
    Sound::UnRegisterSounds(sharedMap);
    Channel::StopAll();
    Channel::Allocate(0);
    Audio::Close();
}
