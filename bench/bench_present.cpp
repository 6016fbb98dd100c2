#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <unistd.h>

#include "framework/platform/SdlRuntime.h"
#include "framework/runtime/Debug.h"
#include "framework/stage/AnimationManager.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMember.h"
#include "framework/media/Image.h"
#include "bench/StageScene.h"

// What it costs to bring the screen to a real display, on the SDL this process loaded: the
// present of the whole 800x600 screen and of a gem-sized area, the full repaint of the stage with
// its present, and a quiet frame. Each iteration is one frame of a 60 Hz loop and is timed in
// processor time of the whole process, so the threads a runtime draws with are counted too.
// Run on classic SDL 1.2 where the layer over SDL2 is at hand, it runs itself again on the layer
// and compares the idle menu and board of the real game (bench_idle) on both.

namespace {

using stage_scene::GemMember;
using stage_scene::GemSize;
using stage_scene::MakeBackground;
using stage_scene::PixelAt;
using stage_scene::ScreenH;
using stage_scene::ScreenW;

constexpr auto FrameTime = std::chrono::milliseconds(17);
constexpr const char* LayerChildFlag = "--on-the-layer";

using Clock = std::chrono::steady_clock;

// The rest of the frame is slept out, as the game's loop does: the layer over SDL2 presents a
// partial update only once its refresh has passed, at the next event pump.
void EndFrame(Clock::time_point start)
{
    SDL_PumpEvents();
    std::this_thread::sleep_until(start + FrameTime);
}

// What every frame below costs besides its work: the event pump and the sleep.
void BM_EmptyFrame(benchmark::State& state)
{
    for (auto _ : state) {
        EndFrame(Clock::now());
    }
}
BENCHMARK(BM_EmptyFrame)->MeasureProcessCPUTime()->Iterations(120)->Unit(benchmark::kMicrosecond);

void BM_PresentWholeScreen(benchmark::State& state)
{
    SDL_Surface* screen = SDL_GetVideoSurface();
    for (auto _ : state) {
        const auto start = Clock::now();
        SDL_UpdateRect(screen, 0, 0, 0, 0);
        EndFrame(start);
    }
}
BENCHMARK(BM_PresentWholeScreen)->MeasureProcessCPUTime()->Iterations(120)->Unit(benchmark::kMicrosecond);

void BM_PresentGemArea(benchmark::State& state)
{
    SDL_Surface* screen = SDL_GetVideoSurface();
    for (auto _ : state) {
        const auto start = Clock::now();
        SDL_UpdateRect(screen, 380, 280, GemSize, GemSize);
        EndFrame(start);
    }
}
BENCHMARK(BM_PresentGemArea)->MeasureProcessCPUTime()->Iterations(120)->Unit(benchmark::kMicrosecond);

// A shaded round gem with a soft rim and clear corners, in the screen's layout plus alpha.
SDL_Surface* MakeGem(const SDL_PixelFormat* f)
{
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, GemSize, GemSize, 32, f->Rmask, f->Gmask, f->Bmask,
                                          0xFFFFFFFFu & ~(f->Rmask | f->Gmask | f->Bmask));
    if (!s) {
        return nullptr;
    }
    const double centre = (GemSize - 1) / 2.0;
    for (int y = 0; y < GemSize; ++y) {
        for (int x = 0; x < GemSize; ++x) {
            const double cover = std::clamp((19.5 - std::hypot(x - centre, y - centre)) / 4.0, 0.0, 1.0);
            PixelAt(s, x, y) = SDL_MapRGBA(s->format, static_cast<Uint8>(40 + x * 4), 90, static_cast<Uint8>(200 - y),
                                           static_cast<Uint8>(255 * cover));
        }
    }
    return s;
}

// The stage on the video surface: a patterned background and 64 alpha gems, as in bench_stage,
// but sent to the display.
class PresentedStage {
public:
    PresentedStage() : _screen(SDL_GetVideoSurface()), _gem(MakeGem(_screen->format)), manager(nullptr, _screen, false)
    {
        manager.SetFrameYield([] {});
        if (!_gem) {
            return;
        }
        _background.reset(MakeBackground(_screen->format));
        if (!_background) {
            return;
        }
        manager.GetCast()->SetBackground(_background.get());
        for (int i = 0; i < 64; ++i) {
            new GemMember(manager.GetCast(), 30 + (i % 8) * 100, 17 + (i / 8) * 74, _gem.get());
        }
        for (int i = 0; i < 3; ++i) {
            manager.DoIt();
        }
    }

    ~PresentedStage() { manager.GetCast()->SetBackground(nullptr); }

    bool Ready() const { return _background != nullptr; }

private:
    struct SurfaceFree {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    SDL_Surface* _screen;
    // Before the manager: the gems blit it until the manager's cast is gone.
    std::unique_ptr<SDL_Surface, SurfaceFree> _gem;

public:
    AnimationManager manager;

private:
    std::unique_ptr<Image> _background;
};

// Every frame repaints the whole stage and sends it, or (quiet) finds nothing changed and
// sends nothing.
void RunStageFrames(benchmark::State& state, bool repaint)
{
    PresentedStage stage;
    if (!stage.Ready()) {
        state.SkipWithError("the stage could not be built");
        return;
    }
    for (auto _ : state) {
        const auto start = Clock::now();
        if (repaint) {
            stage.manager.RepaintAll(false);
        }
        stage.manager.DoIt();
        EndFrame(start);
    }
}

void BM_FullRepaintPresented(benchmark::State& state) { RunStageFrames(state, true); }
BENCHMARK(BM_FullRepaintPresented)->MeasureProcessCPUTime()->Iterations(120)->Unit(benchmark::kMicrosecond);

void BM_QuietFrame(benchmark::State& state) { RunStageFrames(state, false); }
BENCHMARK(BM_QuietFrame)->MeasureProcessCPUTime()->Iterations(120)->Unit(benchmark::kMicrosecond);

// The console table, and each run's processor time per frame kept by name.
class FrameReporter : public benchmark::ConsoleReporter {
public:
    FrameReporter()
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Iteration) {
                _us[run.run_name.function_name].push_back(run.GetAdjustedCPUTime());
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median over repetitions; negative when the benchmark did not run.
    double Median(const std::string& name) const
    {
        auto it = _us.find(name);
        if (it == _us.end() || it->second.empty()) {
            return -1;
        }
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }

    // Each frame's cost beyond an empty frame's.
    void PrintNet() const
    {
        const double empty = Median("BM_EmptyFrame");
        if (empty < 0) {
            return;
        }
        const std::pair<const char*, const char*> rows[] = {
            {"BM_PresentWholeScreen", "present of the whole screen"},
            {"BM_PresentGemArea", "present of a 40x40 area"},
            {"BM_FullRepaintPresented", "full repaint with its present"},
            {"BM_QuietFrame", "quiet frame of the stage"},
        };
        std::printf("Processor time of the process per frame, beyond an empty frame (%.0f us):\n", empty);
        for (const auto& [name, label] : rows) {
            const double us = Median(name);
            if (us >= 0) {
                std::printf("  %-32s %8.0f us\n", label, std::max(0.0, us - empty));
            }
        }
    }

private:
    std::map<std::string, std::vector<double>> _us;
};

long StatusField(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) == 0) {
            return std::stol(line.substr(key.size()));
        }
    }
    return -1;
}

std::string RuntimeName()
{
    const SDL_version* v = SDL_Linked_Version();
    const std::string version = std::to_string(v->major) + "." + std::to_string(v->minor) + "." + std::to_string(v->patch);
    return (SdlRuntime::OnLayer() ? "the SDL 1.2 layer over SDL2, " : "classic SDL ") + version;
}

// The layer's library folder: ORVANDEL_SDLCOMPAT_LIBDIR, else where scripts/test unpacks it in
// the build folder this program was built in; empty when neither holds it.
std::filesystem::path LayerLibraryDir(const std::filesystem::path& self)
{
    std::error_code error;
    if (const char* given = std::getenv("ORVANDEL_SDLCOMPAT_LIBDIR")) {
        return std::filesystem::exists(std::filesystem::path(given) / "libSDL-1.2.so.0", error) ? given : "";
    }
    const std::filesystem::path root = self.parent_path().parent_path() / "sdl12-compat" / "root";
    if (!std::filesystem::exists(root, error)) {
        return {};
    }
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (error) {
            break;
        }
        if (it->path().filename() == "libSDL-1.2.so.0") {
            return it->path().parent_path();
        }
    }
    return {};
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

std::string Run(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return out;
    }
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        out.append(buffer.data(), n);
    }
    pclose(pipe);
    return out;
}

// A counter of one benchmark in Google Benchmark's JSON output; negative when it is missing.
double JsonCounter(const std::string& json, const std::string& benchmark, const std::string& counter)
{
    const size_t at = json.find("\"name\": \"" + benchmark);
    if (at == std::string::npos) {
        return -1;
    }
    const size_t end = json.find('}', at);
    const std::string key = "\"" + counter + "\": ";
    const size_t field = json.find(key, at);
    if (field == std::string::npos || field > end) {
        return -1;
    }
    return std::atof(json.c_str() + field + key.size());
}

// Why a benchmark of that output gave no figure.
std::string JsonError(const std::string& json, const std::string& benchmark)
{
    const size_t at = json.find("\"name\": \"" + benchmark);
    if (at == std::string::npos) {
        return "it did not run";
    }
    const std::string key = "\"error_message\": \"";
    const size_t field = json.find(key, at);
    if (field == std::string::npos || field > json.find('}', at)) {
        return "no figure";
    }
    const size_t from = field + key.size();
    return json.substr(from, json.find('"', from) - from);
}

// The real game at rest on both runtimes, from bench_idle beside this program.
void CompareIdleOnBothRuntimes(const std::filesystem::path& self, const std::filesystem::path& layer)
{
    const std::filesystem::path idle = self.parent_path() / "bench_idle";
    if (!std::filesystem::exists(idle)) {
        std::printf("bench_idle is not built: no comparison of the idle game on both runtimes\n");
        return;
    }
    const std::string args = " --benchmark_format=json 2>/dev/null";
    const bool gpu = SdlRuntime::HasGpuRenderNode();
    std::printf("\nThe idle game on both runtimes (bench_idle, a fresh process each):\n");
    std::fflush(stdout);
    const std::string classic = Run(Quoted(idle.string()) + args);
    const std::string onLayer = Run("env LD_LIBRARY_PATH=" + Quoted(layer.string()) + " " + Quoted(idle.string()) + args);
    struct Row {
        const char* what;
        const char* benchmark;
        const char* counter;
        const char* unit;
        double scale;
    };
    const Row rows[] = {
        {"idle share, menu", "BM_IdleMenuCpu", "cpu_share", "% of a core", 100},
        {"idle share, board", "BM_IdleBoardCpu", "cpu_share", "% of a core", 100},
        {"resident, menu", "BM_IdleMenuCpu", "rss_kb", "MB", 1.0 / 1024},
        {"resident, board", "BM_IdleBoardCpu", "rss_kb", "MB", 1.0 / 1024},
    };
    for (const Row& row : rows) {
        const double a = JsonCounter(classic, row.benchmark, row.counter);
        const double b = JsonCounter(onLayer, row.benchmark, row.counter);
        if (a <= 0 || b <= 0) {
            std::printf("  %-18s not measured on %s: %s\n", row.what, a <= 0 ? "classic SDL" : "the layer",
                        JsonError(a <= 0 ? classic : onLayer, row.benchmark).c_str());
            std::printf("GOAL | on the SDL 1.2 layer over SDL2%s: %s / classic SDL 1.2 | not measured | at most 2x | "
                        "MISSED\n",
                        gpu ? ", on a GPU" : ", no GPU", row.what);
            continue;
        }
        const double ratio = b / a;
        std::printf("  %-18s classic %6.1f %s, layer %6.1f %s: %.2fx\n", row.what, a * row.scale, row.unit,
                    b * row.scale, row.unit, ratio);
        std::printf("GOAL | on the SDL 1.2 layer over SDL2%s: %s / classic SDL 1.2 | %.2fx | at most 2x | %s\n",
                    gpu ? ", on a GPU" : ", no GPU", row.what, ratio, ratio <= 2.0 ? "met" : "MISSED");
    }
}

// scripts/bench runs every benchmark without a display: this one brings its own virtual one.
bool ReExecOnVirtualDisplay(char** argv)
{
    if (std::getenv("DISPLAY") || std::getenv("ORVANDEL_BENCH_XVFB")) {
        return false;
    }
    setenv("ORVANDEL_BENCH_XVFB", "1", 1);
    // Every xvfb-run -a looks for a free display from 99 up; started side by side, two may take
    // the same one and one of them runs without a server. This one looks elsewhere.
    std::string first = std::to_string(200 + getpid() % 5000);
    std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-n"),
                               first.data(), const_cast<char*>("-s"), const_cast<char*>("-screen 0 1024x768x24")};
    for (char** a = argv; *a; ++a) {
        args.push_back(*a);
    }
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());
    std::fprintf(stderr, "bench_present needs an X display, and xvfb-run cannot be started\n");
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (ReExecOnVirtualDisplay(argv)) {
        return 1;
    }
    bool layerChild = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]) == LayerChildFlag) {
            layerChild = true;
        } else {
            args.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(args.size());
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    // The debug log is written into the working directory: keep it out of the caller's folder.
    const std::filesystem::path home = std::filesystem::current_path();
    std::string stem = (std::filesystem::temp_directory_path() / "orvandel-bench-XXXXXX").string();
    if (!mkdtemp(stem.data())) {
        return 1;
    }
    std::filesystem::current_path(stem);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // What the framework tells SDL before it starts, so the presents are the game's.
    SdlRuntime::PrepareVideo();
    const long residentBefore = StatusField("VmRSS");
    int status = 1;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "cannot start SDL video: %s\n", SDL_GetError());
    } else if (SDL_Surface* screen = SDL_SetVideoMode(ScreenW, ScreenH, 32, 0); !screen) {
        std::fprintf(stderr, "cannot open the %dx%d window: %s\n", ScreenW, ScreenH, SDL_GetError());
    } else {
        Canvas::SetDefaultPixelFormat(screen->format);
        SDL_UpdateRect(screen, 0, 0, 0, 0);
        std::printf("== presents on %s: the window and its runtime add %ld kB resident, %ld threads\n",
                    RuntimeName().c_str(), StatusField("VmRSS") - residentBefore, StatusField("Threads"));
        std::fflush(stdout);
        benchmark::Initialize(&count, args.data());
        if (!benchmark::ReportUnrecognizedArguments(count, args.data())) {
            FrameReporter reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            reporter.PrintNet();
            status = 0;
        }
        benchmark::Shutdown();
    }
    SDL_Quit();
    Debug::CloseDebugFile();
    std::filesystem::current_path(home);
    std::error_code ignored;
    std::filesystem::remove_all(stem, ignored);
    if (status != 0 || layerChild || SdlRuntime::OnLayer()) {
        return status;
    }
    const std::filesystem::path layer = LayerLibraryDir(self);
    if (layer.empty()) {
        std::printf("\nThe SDL 1.2 layer over SDL2 is not unpacked (scripts/test does it, or set "
                    "ORVANDEL_SDLCOMPAT_LIBDIR): classic SDL only\n");
        return status;
    }
    std::string again = "env LD_LIBRARY_PATH=" + Quoted(layer.string()) + " " + Quoted(self.string()) + " " + LayerChildFlag;
    for (int i = 1; i < argc; ++i) {
        again += " " + Quoted(argv[i]);
    }
    std::printf("\n");
    std::fflush(stdout);
    if (std::system(again.c_str()) != 0) {
        status = 1;
    }
    if (!SdlRuntime::HasGpuRenderNode()) {
        // What the layer chooses when the framework does not steer it, for comparison.
        std::printf("\nThe same with the layer's own choice, OpenGL on the software rasteriser:\n");
        std::fflush(stdout);
        if (std::system(("SDL_RENDER_DRIVER=opengl SDL_FRAMEBUFFER_ACCELERATION=1 " + again).c_str()) != 0) {
            status = 1;
        }
    }
    CompareIdleOnBothRuntimes(self, layer);
    return status;
}
