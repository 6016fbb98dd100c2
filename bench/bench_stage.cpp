#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <SDL.h>
#include <unistd.h>

#include "framework/geometry/Point.h"
#include "framework/runtime/Debug.h"
#include "framework/stage/AnimationManager.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMember.h"
#include "framework/media/Image.h"
#include "bench/StageScene.h"

namespace {

using stage_scene::GemMember;
using stage_scene::GemSize;
using stage_scene::MakeBackground;
using stage_scene::PixelAt;
using stage_scene::ScreenH;
using stage_scene::ScreenW;

constexpr int GemColumns = 8;
constexpr int GemRows = 8;

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A soft round gem in the screen's layout plus an alpha channel, as an image with its own alpha
// reaches the stage: an opaque shaded core, a rim that fades out over a few pixels, and fully
// transparent corners, so the blit meets all three kinds of pixel.
SDL_Surface* MakeGem(const SDL_PixelFormat* screen)
{
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, GemSize, GemSize, 32, screen->Rmask, screen->Gmask,
                                          screen->Bmask, 0xFF000000);
    if (!s) {
        return nullptr;
    }
    SDL_LockSurface(s);
    const double centre = (GemSize - 1) / 2.0;
    for (int y = 0; y < GemSize; ++y) {
        for (int x = 0; x < GemSize; ++x) {
            double d = std::hypot(x - centre, y - centre);
            double cover = std::clamp((19.5 - d) / 4.0, 0.0, 1.0);
            double light = std::clamp(1.0 - std::hypot(x - 13.0, y - 12.0) / 30.0, 0.2, 1.0);
            PixelAt(s, x, y) = SDL_MapRGBA(s->format, static_cast<Uint8>(60 * light), static_cast<Uint8>(120 * light),
                                           static_cast<Uint8>(255 * light), static_cast<Uint8>(255 * cover));
        }
    }
    SDL_UnlockSurface(s);
    return s;
}

// The stage over the video surface; counts what each frame sends to the display.
class CountingManager : public AnimationManager {
public:
    explicit CountingManager(SDL_Surface* screen) : AnimationManager(nullptr, screen, false)
    {
        SetFrameYield([] {});
    }

    void UpdateRects() override
    {
        sentRects += static_cast<long>(GetDirtyRects().size());
        for (Rectangle* r : GetDirtyRects()) {
            sentPixels += static_cast<long>(std::max(0, static_cast<int>(r->w))) * std::max(0, static_cast<int>(r->h));
        }
        AnimationManager::UpdateRects();
    }

    long sentRects = 0;
    long sentPixels = 0;
};

Point GemPosition(int i)
{
    return Point(30 + (i % GemColumns) * 100, 17 + (i / GemColumns) * 74);
}

// 64 gems spread evenly over a patterned background, far enough apart that a gem moved by a
// few pixels never meets its neighbour.
class Scene {
public:
    Scene()
        : _gem(MakeGem(SDL_GetVideoSurface()->format)), manager(SDL_GetVideoSurface()),
          _background(MakeBackground(SDL_GetVideoSurface()->format))
    {
        if (!_gem || !_background) {
            return;
        }
        Cast* cast = manager.GetCast();
        cast->SetBackground(_background.get());
        for (int i = 0; i < GemColumns * GemRows; ++i) {
            Point at = GemPosition(i);
            gems.push_back(new GemMember(cast, at.x, at.y, _gem.get()));
        }
    }

    ~Scene() { manager.GetCast()->SetBackground(nullptr); }

    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Runs a few frames and checks that the screen shows the background and the gems; a frame
    // that paints nothing would otherwise be timed as a fast one.
    bool Settle()
    {
        if (!_gem || !_background) {
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            manager.DoIt();
        }
        SDL_Surface* screen = manager.GetSurface();
        SDL_Surface* background = _background->GetCanvas()->GetSurface();
        const Uint32 rgb = screen->format->Rmask | screen->format->Gmask | screen->format->Bmask;
        GemMember* first = gems.front();
        int cx = first->GetX() + GemSize / 2;
        int cy = first->GetY() + GemSize / 2;
        bool gemShows = (PixelAt(screen, cx, cy) & rgb) == (PixelAt(_gem.get(), GemSize / 2, GemSize / 2) & rgb);
        bool backgroundShows = (PixelAt(screen, 5, 5) & rgb) == (PixelAt(background, 5, 5) & rgb);
        manager.sentRects = 0;
        manager.sentPixels = 0;
        return gemShows && backgroundShows;
    }

    void ReportSent(benchmark::State& state)
    {
        double frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
        state.counters["rects/frame"] = static_cast<double>(manager.sentRects) / frames;
        state.counters["px/frame"] = static_cast<double>(manager.sentPixels) / frames;
        state.SetItemsProcessed(state.iterations());
    }

private:
    // Declared first: the members blit it until the manager (and its cast) is gone.
    SurfacePtr _gem;

public:
    CountingManager manager;
    std::vector<GemMember*> gems;

private:
    std::unique_ptr<Image> _background;
};

void BM_FullRepaint(benchmark::State& state)
{
    Scene scene;
    if (!scene.Settle()) {
        state.SkipWithError("the stage did not paint the scene");
        return;
    }
    for (auto _ : state) {
        scene.manager.RepaintAll(false);
        scene.manager.DoIt();
        benchmark::ClobberMemory();
    }
    scene.ReportSent(state);
}
BENCHMARK(BM_FullRepaint);

void BM_FrameMemcpy(benchmark::State& state)
{
    std::vector<Uint8> from(static_cast<size_t>(ScreenW) * ScreenH * 4, 0x5A);
    std::vector<Uint8> to(from.size(), 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(from.size()));
}
BENCHMARK(BM_FrameMemcpy);

void BM_IdleFrame(benchmark::State& state)
{
    Scene scene;
    if (!scene.Settle()) {
        state.SkipWithError("the stage did not paint the scene");
        return;
    }
    for (auto _ : state) {
        scene.manager.DoIt();
        benchmark::ClobberMemory();
    }
    scene.ReportSent(state);
}
BENCHMARK(BM_IdleFrame);

void BM_MovedMembers(benchmark::State& state)
{
    Scene scene;
    if (!scene.Settle()) {
        state.SkipWithError("the stage did not paint the scene");
        return;
    }
    // Back and forth, so the gems stay where they are on average however many frames run.
    int step = 3;
    for (auto _ : state) {
        for (GemMember* gem : scene.gems) {
            gem->Move(gem->GetX() + step, gem->GetY(), false);
        }
        scene.manager.DoIt();
        step = -step;
        benchmark::ClobberMemory();
    }
    scene.ReportSent(state);
}
BENCHMARK(BM_MovedMembers);

// A few of the 64 moved, spread over the screen: the frame should shrink with the work.
void BM_MovedSomeMembers(benchmark::State& state)
{
    Scene scene;
    if (!scene.Settle()) {
        state.SkipWithError("the stage did not paint the scene");
        return;
    }
    std::vector<GemMember*> moved;
    size_t stride = scene.gems.size() / static_cast<size_t>(state.range(0));
    for (size_t i = 0; i < scene.gems.size(); i += stride) {
        moved.push_back(scene.gems[i]);
    }
    int step = 3;
    for (auto _ : state) {
        for (GemMember* gem : moved) {
            gem->Move(gem->GetX() + step, gem->GetY(), false);
        }
        scene.manager.DoIt();
        step = -step;
        benchmark::ClobberMemory();
    }
    scene.ReportSent(state);
}
BENCHMARK(BM_MovedSomeMembers)->ArgName("moved")->Arg(4)->Arg(16);

// What a frame of moved gems cannot do without, painted straight onto a screen-sized surface
// with the calls the stage paints with: the background under each moved gem's old and new
// place (43 x 40), and the 64 gem blits.
void BM_PaintFloorBackground64(benchmark::State& state)
{
    SDL_PixelFormat* fmt = SDL_GetVideoSurface()->format;
    Canvas target(SDL_CreateRGBSurface(SDL_SWSURFACE, ScreenW, ScreenH, 32, fmt->Rmask, fmt->Gmask, fmt->Bmask, 0));
    std::unique_ptr<Image> background(MakeBackground(fmt));
    std::vector<Rectangle> areas;
    for (int i = 0; i < GemColumns * GemRows; ++i) {
        Point at = GemPosition(i);
        areas.emplace_back(at.x, at.y, GemSize + 3, GemSize);
    }
    for (auto _ : state) {
        for (const Rectangle& r : areas) {
            target.SetClipRect(r);
            background->Blit(&target, 0, 0);
        }
        target.SetClipRect(nullptr);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaintFloorBackground64);

void BM_PaintFloorGems64(benchmark::State& state)
{
    SDL_PixelFormat* fmt = SDL_GetVideoSurface()->format;
    Canvas target(SDL_CreateRGBSurface(SDL_SWSURFACE, ScreenW, ScreenH, 32, fmt->Rmask, fmt->Gmask, fmt->Bmask, 0));
    std::unique_ptr<Image> background(MakeBackground(fmt));
    background->Blit(&target, 0, 0);
    SurfacePtr gem(MakeGem(fmt));
    for (auto _ : state) {
        for (int i = 0; i < GemColumns * GemRows; ++i) {
            Point at = GemPosition(i);
            target.Blit(gem.get(), at.x, at.y);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaintFloorGems64);

enum class Layout { Clusters, Chain };

// Small rectangles queued on the stage in one frame. Clusters: random 12 x 12 squares inside 16
// boxes of 64 x 64, so each box collapses to few rectangles. Chain: a staircase of squares, each
// meeting the next, queued in shuffled order so merges cascade across the list; longer lists lay
// more staircases over the first, shifted by a few pixels.
std::vector<Rectangle> DirtyLayout(Layout layout, int count)
{
    std::mt19937 rng(7);
    std::vector<Rectangle> rects;
    rects.reserve(static_cast<size_t>(count));
    if (layout == Layout::Clusters) {
        std::uniform_int_distribution<int> offset(0, 64 - 12);
        for (int i = 0; i < count; ++i) {
            int box = i % 16;
            int left = 60 + (box % 4) * 180;
            int top = 40 + (box / 4) * 140;
            rects.emplace_back(left + offset(rng), top + offset(rng), 12, 12);
        }
    } else {
        int perRun = std::min((ScreenW - 12) / 10, (ScreenH - 12) / 10);
        for (int i = 0; i < count; ++i) {
            int run = i / perRun;
            int k = i % perRun;
            rects.emplace_back(k * 10 + (run % 5) * 2, k * 10, 12, 12);
        }
        std::shuffle(rects.begin(), rects.end(), rng);
    }
    return rects;
}

// Each frame queues the rectangles on the stage and runs.
void QueuedFrames(benchmark::State& state, Scene& scene, const std::vector<Rectangle>& rects)
{
    for (auto _ : state) {
        for (const Rectangle& r : rects) {
            Rectangle* queued = new Rectangle(r);
            if (!scene.manager.AddDirtyRect(queued)) {
                delete queued;
            }
        }
        scene.manager.DoIt();
        benchmark::ClobberMemory();
    }
    scene.ReportSent(state);
}

void BM_DirtyRectMerge(benchmark::State& state)
{
    Layout layout = state.range(0) == 0 ? Layout::Clusters : Layout::Chain;
    int count = static_cast<int>(state.range(1));
    Scene scene;
    if (!scene.Settle()) {
        state.SkipWithError("the stage did not paint the scene");
        return;
    }
    std::vector<Rectangle> rects = DirtyLayout(layout, count);
    QueuedFrames(state, scene, rects);
    state.SetLabel(layout == Layout::Clusters ? "clusters" : "chain");
}
BENCHMARK(BM_DirtyRectMerge)->ArgNames({"chain", "rects"})->ArgsProduct({{0, 1}, {64, 256, 1024}});

// Tiles of 50 x 50 queued dirty in one frame, a share of the 192 that cover the screen, picked
// in a fixed shuffled order; touching tiles do not overlap, so they stay apart. With the
// fallback off, the rows show where painting the rectangles starts to cost more than painting
// the whole screen once: the stage's whole-screen share belongs just before that point.
constexpr int ShareTile = 50;

std::vector<Rectangle> ShareLayout(int percent)
{
    std::vector<Rectangle> tiles;
    for (int y = 0; y < ScreenH; y += ShareTile) {
        for (int x = 0; x < ScreenW; x += ShareTile) {
            tiles.emplace_back(x, y, ShareTile, ShareTile);
        }
    }
    std::mt19937 rng(11);
    std::shuffle(tiles.begin(), tiles.end(), rng);
    tiles.resize(tiles.size() * static_cast<size_t>(percent) / 100);
    return tiles;
}

void BM_DirtyShare(benchmark::State& state)
{
    const int percent = static_cast<int>(state.range(0));
    const bool fallback = state.range(1) != 0;
    Scene scene;
    if (!scene.Settle()) {
        state.SkipWithError("the stage did not paint the scene");
        return;
    }
    if (!fallback) {
        scene.manager.SetWholeScreenShare(2.0);
    }
    std::vector<Rectangle> rects = ShareLayout(percent);
    QueuedFrames(state, scene, rects);
}
BENCHMARK(BM_DirtyShare)->ArgNames({"share", "fallback"})->ArgsProduct({{10, 20, 30, 40, 50, 60, 70, 80, 90}, {0, 1}});

// The console table, and the CPU time of every plain run kept by name for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            double ns = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            if (run.run_type == Run::RT_Iteration) {
                _times[run.run_name.str()].push_back(ns);
            } else if (run.aggregate_name == "median") {
                // Only the aggregates are shown when the repetitions themselves are not.
                _medians[run.run_name.str()] = ns;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median over repetitions; negative when the benchmark did not run.
    double Time(const std::string& name) const
    {
        auto it = _times.find(name);
        if (it == _times.end() || it->second.empty()) {
            auto median = _medians.find(name);
            return median == _medians.end() ? -1 : median->second;
        }
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }

private:
    std::map<std::string, std::vector<double>> _times;
    std::map<std::string, double> _medians;
};

void PrintSummary(const RatioReporter& reporter)
{
    struct Row {
        const char* name;
        const char* label;
    };
    const Row rows[] = {{"BM_FullRepaint", "full repaint"},
                        {"BM_FrameMemcpy", "memcpy of a frame"},
                        {"BM_IdleFrame", "idle frame"},
                        {"BM_MovedMembers", "64 members moved"},
                        {"BM_MovedSomeMembers/moved:4", "4 members moved"},
                        {"BM_MovedSomeMembers/moved:16", "16 members moved"},
                        {"BM_PaintFloorBackground64", "  floor: background"},
                        {"BM_PaintFloorGems64", "  floor: gem blits"}};
    std::printf("\nStage frame, CPU time per frame (median of repetitions):\n");
    for (const Row& row : rows) {
        double t = reporter.Time(row.name);
        if (t >= 0) {
            std::printf("  %-20s %10.1f us\n", row.label, t / 1000.0);
        }
    }
    double full = reporter.Time("BM_FullRepaint");
    auto ratio = [&](const char* label, const char* over, const char* under, double target) {
        double a = reporter.Time(over);
        double b = reporter.Time(under);
        if (a < 0 || b <= 0) {
            return;
        }
        double r = a / b;
        if (target > 0) {
            std::printf("  %-28s %8.3f  (target at most %.2f: %s)\n", label, r, target,
                        r <= target ? "met" : "MISSED");
        } else {
            std::printf("  %-28s %8.3f\n", label, r);
        }
    };
    if (full > 0) {
        std::printf("Ratios:\n");
    }
    ratio("full repaint / memcpy", "BM_FullRepaint", "BM_FrameMemcpy", 0);
    ratio("idle frame / full repaint", "BM_IdleFrame", "BM_FullRepaint", 0.05);
    ratio("moved members / full repaint", "BM_MovedMembers", "BM_FullRepaint", 0.30);
    ratio("4 moved / full repaint", "BM_MovedSomeMembers/moved:4", "BM_FullRepaint", 0);
    ratio("16 moved / full repaint", "BM_MovedSomeMembers/moved:16", "BM_FullRepaint", 0);
    // The share of a moved frame no stage can save: its pixels alone, against the full repaint.
    double background = reporter.Time("BM_PaintFloorBackground64");
    double gemBlits = reporter.Time("BM_PaintFloorGems64");
    if (full > 0 && background >= 0 && gemBlits >= 0) {
        std::printf("  %-28s %8.3f\n", "paint floor / full repaint", (background + gemBlits) / full);
    }
    if (full > 0 && reporter.Time("BM_DirtyShare/share:10/fallback:0") >= 0) {
        std::printf("Dirty share of the screen / full repaint (rectangles only; with the whole-screen fallback):\n");
        for (int percent = 10; percent <= 90; percent += 10) {
            double only = reporter.Time("BM_DirtyShare/share:" + std::to_string(percent) + "/fallback:0");
            double with = reporter.Time("BM_DirtyShare/share:" + std::to_string(percent) + "/fallback:1");
            if (only >= 0 && with >= 0) {
                std::printf("  %3d %%  %8.3f  %8.3f\n", percent, only / full, with / full);
            }
        }
    }
    auto goal = [&](const char* what, double figure, double most) {
        if (figure >= 0) {
            std::printf("GOAL | %s | %.2f | at most %.2f | %s\n", what, figure, most,
                        figure <= most ? "met" : "MISSED");
        }
    };
    double memcpyTime = reporter.Time("BM_FrameMemcpy");
    double moved = reporter.Time("BM_MovedMembers");
    if (full > 0 && memcpyTime > 0) {
        goal("full repaint (background + 64 alpha gems) / memcpy of the frame", full / memcpyTime, 2.0);
    }
    if (full > 0 && moved >= 0) {
        goal("64 gems moved 3 px / full repaint", moved / full, 0.30);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The debug log is written into the working directory: keep it out of the caller's folder.
    std::filesystem::path home = std::filesystem::current_path();
    std::string stem = (std::filesystem::temp_directory_path() / "orvandel-bench-XXXXXX").string();
    if (!mkdtemp(stem.data())) {
        return 1;
    }
    std::filesystem::current_path(stem);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    int status = 1;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "cannot start SDL video: %s\n", SDL_GetError());
    } else if (SDL_Surface* screen = SDL_SetVideoMode(ScreenW, ScreenH, 32, SDL_SWSURFACE); !screen) {
        std::fprintf(stderr, "cannot open the %dx%d screen: %s\n", ScreenW, ScreenH, SDL_GetError());
    } else {
        Canvas::SetDefaultPixelFormat(screen->format);
        benchmark::Initialize(&argc, argv);
        if (!benchmark::ReportUnrecognizedArguments(argc, argv)) {
            RatioReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                                         : benchmark::ConsoleReporter::OO_Tabular);
            benchmark::RunSpecifiedBenchmarks(&reporter);
            PrintSummary(reporter);
            status = 0;
        }
        benchmark::Shutdown();
    }
    SDL_Quit();
    Debug::CloseDebugFile();
    std::filesystem::current_path(home);
    std::error_code ignored;
    std::filesystem::remove_all(stem, ignored);
    return status;
}
