#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/GameSession.h"
#include "framework/runtime/Debug.h"

using game_driver::GameDriver;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double IdleSeconds = 20.0;

struct IdleFigures {
    double share = -1;
    double passesPerSecond = 0;
    double switchesPerSecond = 0;
    double wallSeconds = 0;
};

// Passes of the real loop for the stretch: the processor time of the process as a share of one
// core, and how often the loop ran and the process's threads were switched out, a second.
IdleFigures MeasureStretch(GameDriver& game)
{
    IdleFigures figures;
    const double cpuBefore = game_session::CpuSeconds();
    const long switchesBefore = game_session::ContextSwitches();
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(IdleSeconds);
    long passes = 0;
    while (Clock::now() < end && game.Step(0)) {
        ++passes;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    figures.wallSeconds = wall;
    figures.share = (game_session::CpuSeconds() - cpuBefore) / wall;
    figures.passesPerSecond = static_cast<double>(passes) / wall;
    figures.switchesPerSecond = static_cast<double>(game_session::ContextSwitches() - switchesBefore) / wall;
    return figures;
}

// The real program at rest, on the menu or on a board: real clock, real window on the X display
// the caller gives, nothing pressed. What a player's machine spends on a screen that waits.
void RunIdle(benchmark::State& state, bool onBoard)
{
    std::string dir = game_session::TempGameDir();
    IdleFigures figures;
    long rss = -1;
    bool ready = false;
    const auto still = [&](GameDriver& game) {
        return onBoard ? game_session::PlayingUncovered(game) : game_session::MenuReady(game);
    };
    {
        GameDriver game(dir + "/game");
        game_session::WriteReturningPlayer(game);
        ready = game.Start(true) && game_session::RunRealUntil(game, [&] { return game_session::MenuReady(game); }, 60);
        if (onBoard) {
            ready = ready && game_session::MenuToBoard(game, true);
        }
        // The round's banner, or the menu's opening, goes by before the stretch starts.
        game_session::RunRealUntil(game, [] { return false; }, 3);
        ready = ready && still(game);
        for (auto _ : state) {
            if (!ready) {
                break;
            }
            figures = MeasureStretch(game);
            state.SetIterationTime(figures.wallSeconds);
        }
        ready = ready && still(game);
        rss = game_session::StatusKilobytes("VmRSS");
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    const char* screen = onBoard ? "board" : "menu";
    if (!ready) {
        state.SkipWithError(onBoard ? "the board was not in play for the whole stretch"
                                    : "the menu was not up for the whole stretch");
        return;
    }
    state.counters["cpu_share"] = figures.share;
    state.counters["passes_per_s"] = figures.passesPerSecond;
    state.counters["switches_per_s"] = figures.switchesPerSecond;
    state.counters["rss_kb"] = static_cast<double>(rss);
    std::printf("Idle %s for %.0f s on a real display: %.1f%% of one core, %.0f loop passes and %.0f context "
                "switches a second\n",
                screen, IdleSeconds, figures.share * 100, figures.passesPerSecond, figures.switchesPerSecond);
}

void BM_IdleMenuCpu(benchmark::State& state) { RunIdle(state, false); }
BENCHMARK(BM_IdleMenuCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_IdleBoardCpu(benchmark::State& state) { RunIdle(state, true); }
BENCHMARK(BM_IdleBoardCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_idle needs an X display (scripts/bench runs it under xvfb-run)\n");
        return 1;
    }
    // A real window on the display; the sound stays silent.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Debug::CloseDebugFile();
    return 0;
}
