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

// The real program at rest on a board: real clock, real window on the X display the caller
// gives, nothing pressed. The processor time of the process over the stretch, as a share of
// one core, is what a player's machine spends on a board that waits for a move.
void BM_IdleBoardCpu(benchmark::State& state)
{
    std::string dir = game_session::TempGameDir();
    double share = -1;
    double framesPerSecond = 0;
    long rss = -1;
    bool played = false;
    {
        GameDriver game(dir + "/game");
        game_session::WriteReturningPlayer(game);
        played = game.Start(true) && game_session::RunRealUntil(game, [&] { return game_session::MenuReady(game); }, 60) &&
                 game_session::MenuToBoard(game, true);
        // The round's banner goes by before the stretch starts.
        game_session::RunRealUntil(game, [] { return false; }, 3);
        played = played && game_session::PlayingUncovered(game);
        for (auto _ : state) {
            if (!played) {
                break;
            }
            const double cpuBefore = game_session::CpuSeconds();
            const auto start = Clock::now();
            const auto end = start + std::chrono::duration<double>(IdleSeconds);
            long frames = 0;
            while (Clock::now() < end && game.Step(0)) {
                ++frames;
            }
            const double wall = std::chrono::duration<double>(Clock::now() - start).count();
            share = (game_session::CpuSeconds() - cpuBefore) / wall;
            framesPerSecond = static_cast<double>(frames) / wall;
            state.SetIterationTime(wall);
        }
        played = played && game_session::PlayingUncovered(game);
        rss = game_session::StatusKilobytes("VmRSS");
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    if (!played) {
        state.SkipWithError("the board was not in play for the whole stretch");
        return;
    }
    state.counters["cpu_share"] = share;
    state.counters["passes_per_s"] = framesPerSecond;
    state.counters["rss_kb"] = static_cast<double>(rss);
    std::printf("Idle board for %.0f s on a real display: %.1f%% of one core, %.0f loop passes a second\n",
                IdleSeconds, share * 100, framesPerSecond);
}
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
