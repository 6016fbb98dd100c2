/*
 * Times the drawing work on software surfaces: full-screen and colour-keyed blits, a drop shadow,
 * a fade step and the loading of images. Each benchmark paints its own test pictures before its
 * timed loop, so no image files are needed beforehand. A plain memory copy of one screen's bytes
 * stands beside the full-screen blit as a yardstick. The program moves into a temporary directory
 * and sets the default pixel format before any benchmark runs, then closes the log, moves back and
 * deletes the directory.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "framework/runtime/Application.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"

namespace {

constexpr int ScreenW = 800;
constexpr int ScreenH = 600;
constexpr int Frame = 40;

// Without alpha the fourth mask is 0, so SDL gives the surface no alpha channel and the top byte
// of each pixel is unused.
SDL_Surface* Surface32(int w, int h, bool alpha = false)
{
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF,
                                alpha ? 0xFF000000 : 0);
}

// Blocks of 8 by 8 pixels coloured by their position. The cast wraps at 256, so the pattern
// repeats every 32 blocks: x = 256 has the same red as x = 0.
void Paint(Canvas& c)
{
    for (int y = 0; y < c.GetH(); y += 8) {
        for (int x = 0; x < c.GetW(); x += 8) {
            c.FillRect(Rectangle(x, y, 8, 8), Color(static_cast<Uint8>(x), static_cast<Uint8>(y), 90));
        }
    }
}

// A gem: an opaque disc on a keyed background.
void PaintGem(Canvas& c, int left, int top)
{
    c.FillRect(Rectangle(left, top, Frame, Frame), Color(255, 0, 255));
    for (int y = 0; y < Frame; ++y) {
        for (int x = 0; x < Frame; ++x) {
            int dx = x - Frame / 2;
            int dy = y - Frame / 2;
            // The centre is at 20 and the comparison is strict, so the disc spans 3 to 37 in both
            // directions and leaves a border of the key colour on each side.
            if (dx * dx + dy * dy < 18 * 18) {
                c.SetPixel(left + x, top + y, Color(40, static_cast<Uint8>(100 + x), 200));
            }
        }
    }
}

void BM_FullScreenBlit(benchmark::State& state)
{
    Canvas screen(Surface32(ScreenW, ScreenH));
    Canvas background(Surface32(ScreenW, ScreenH));
    Paint(background);
    for (auto _ : state) {
        screen.Blit(background, 0, 0);
        benchmark::ClobberMemory();
    }
    // Four bytes a pixel make 1,920,000 bytes per pass, the same amount the memcpy benchmark
    // moves, so their throughputs compare directly.
    state.SetBytesProcessed(state.iterations() * ScreenW * ScreenH * 4);
}
BENCHMARK(BM_FullScreenBlit);

void BM_FullScreenMemcpy(benchmark::State& state)
{
    std::vector<Uint8> from(static_cast<size_t>(ScreenW) * ScreenH * 4, 0x5A);
    // Both buffers are written here, before timing, so the loop does not pay for first touching
    // their memory.
    std::vector<Uint8> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(from.size()));
}
BENCHMARK(BM_FullScreenMemcpy);

void BM_KeyedFrameBlits64(benchmark::State& state)
{
    Canvas screen(Surface32(ScreenW, ScreenH));
    Paint(screen);
    auto* gridSurface = Surface32(Frame * 4, Frame);
    ImageResource grid("", 4, 1, nullptr);
    grid.Init(gridSurface);
    // The frames are drawn after Init has supplied the surface and before InitResource is told of
    // the 4 by 1 layout. BM_PerPixelAlpha40 keeps the same order.
    for (int i = 0; i < 4; ++i) {
        PaintGem(grid, i * Frame, 0);
    }
    grid.InitResource(4, 1);
    // The images are built on a pointer to grid, so they are declared after it and destroyed
    // before it.
    std::vector<std::unique_ptr<Image>> gems;
    for (int i = 0; i < 64; ++i) {
        auto gem = std::make_unique<Image>(&grid, i % 4, 0);
        gem->UseTransparency(true, false);
        gems.push_back(std::move(gem));
    }
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i) {
            // Eight rows of eight, 40 pixels apart: the last gem lands at 100 + 7 * 40 = 380 and
            // ends at 420, inside the screen, so no blit is clipped.
            gems[i]->Blit(&screen, 100 + (i % 8) * Frame, 100 + (i / 8) * Frame);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_KeyedFrameBlits64);

void BM_DropShadow40(benchmark::State& state)
{
    Application::AllowDropShadows(true);
    Canvas gem(Surface32(Frame, Frame));
    PaintGem(gem, 0, 0);
    // This must be the colour PaintGem fills the square with, or the corners around the disc would
    // count as part of the gem.
    gem.SetColorKey(Color(255, 0, 255), false);
    Color shade(0, 0, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(gem.CreateDropShadow(shade, 64, 3, 3));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DropShadow40);

// The fade of an image with its own alpha channel: the frame is copied again and its alpha
// scaled, as every step of a member's fade does.
void BM_PerPixelAlpha40(benchmark::State& state)
{
    // The default format set in main has no alpha mask, while this picture depends on its own
    // alpha, so it passes KeepFileFormat where the gem grid passes nullptr.
    ImageResource grid("", 1, 1, Canvas::KeepFileFormat());
    grid.Init(Surface32(Frame, Frame, true));
    for (int y = 0; y < Frame; ++y) {
        for (int x = 0; x < Frame; ++x) {
            // Alpha rises from 0 at the left edge to 39 * 6 = 234 at the right, which still fits a
            // byte.
            grid.SetPixel(x, y, Color(200, 100, 50, static_cast<Uint8>(x * 6)));
        }
    }
    grid.InitResource(1, 1);
    Image image(&grid, 0, 0);
    int alpha = 0;
    for (auto _ : state) {
        image.SetAlpha(alpha);
        // Consecutive steps differ, so no call repeats the value before it: 252 is followed by 259
        // % 255 = 4. As 7 and 255 share no factor, the cycle passes through every value from 0 to
        // 254.
        alpha = (alpha + 7) % 255;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PerPixelAlpha40);

void WriteSheet(const std::string& path)
{
    Canvas sheet(Surface32(Frame * 8, Frame * 6));
    Paint(sheet);
    SDL_SaveBMP(sheet.GetSurface(), path.c_str());
}

void BM_LoadImageThroughTwin(benchmark::State& state)
{
    WriteSheet("sheet.bmp");
    // The first load is there to leave the twin behind. With the bitmap then removed, later loads
    // of the same name can succeed only through the twin.
    SDL_FreeSurface(Canvas::LoadImgToSurface("sheet.bmp"));
    std::filesystem::remove("sheet.bmp");
    for (auto _ : state) {
        SDL_Surface* s = Canvas::LoadImgToSurface("sheet.bmp");
        if (!s) {
            state.SkipWithError("the twin did not load");
            break;
        }
        SDL_FreeSurface(s);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoadImageThroughTwin);

void BM_LoadPlainImageDirectly(benchmark::State& state)
{
    // A name of its own, so the twin left for sheet.bmp plays no part here.
    WriteSheet("plain.bmp");
    for (auto _ : state) {
        // The canvas is freed at the end of each pass, so the time covers loading and releasing
        // it.
        std::unique_ptr<Canvas> c(Canvas::LoadImg("plain.bmp"));
        benchmark::DoNotOptimize(c.get());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoadPlainImageDirectly);

} // namespace

int main(int argc, char** argv)
{
    // Twins and the debug log are written into the working directory: keep them out of the
    // caller's folder.
    std::filesystem::path home = std::filesystem::current_path();
    // mkdtemp overwrites the six X characters in place, so stem then names the directory it
    // created.
    std::string stem = (std::filesystem::temp_directory_path() / "orvandel-bench-XXXXXX").string();
    if (!mkdtemp(stem.data())) {
        return 1;
    }
    std::filesystem::current_path(stem);
    // Frames are made in the default format, which the screen sets in the game.
    SDL_Surface* model = Surface32(1, 1);
    Canvas::SetDefaultPixelFormat(model->format);
    SDL_FreeSurface(model);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The log lies in the temporary directory, so it is closed, and the working directory moved
    // away, before the tree is deleted.
    Debug::CloseDebugFile();
    std::filesystem::current_path(home);
    // With an error code the removal does not throw on a file system error, so failed tidying
    // leaves the exit status at 0.
    std::error_code ignored;
    std::filesystem::remove_all(stem, ignored);
    return 0;
}
