#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/GameSession.h"
#include "framework/runtime/Debug.h"
#include "game/flow/OrvanScript.h"

using game_driver::GameDriver;
using Clock = std::chrono::steady_clock;

namespace {

// Long enough that the clock's 10 ms ticks of processor time are a small part of a share of
// one or two percent; ORVANDEL_IDLE_SECONDS sets another length (the side-by-side runs use 30).
double StretchSeconds()
{
    const char* text = std::getenv("ORVANDEL_IDLE_SECONDS");
    const double seconds = text ? std::atof(text) : 0;
    return seconds > 0 ? seconds : 20.0;
}

// A player's pace in the play stretch: a swap every 0.6 s of real time.
constexpr double SwapEverySeconds = 0.6;

enum class Stretch { Menu, Board, Play };

struct IdleFigures {
    double share = -1;
    double passesPerSecond = 0;
    double switchesPerSecond = 0;
    double wallSeconds = 0;
    int swaps = 0;
};

// Passes of the real loop for the stretch: the processor time of the process as a share of one
// core, and how often the loop ran and the process's threads were switched out, a second. In
// play a legal swap is clicked whenever 0.6 s have passed since the last and the board takes
// one (a cascade may still be running).
IdleFigures MeasureStretch(GameDriver& game, bool play)
{
    IdleFigures figures;
    const double cpuBefore = game_session::CpuSeconds();
    const long switchesBefore = game_session::ContextSwitches();
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(StretchSeconds());
    const auto swapGap = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(SwapEverySeconds));
    auto nextSwap = start + swapGap;
    long passes = 0;
    while (Clock::now() < end && game.Running()) {
        if (play && Clock::now() >= nextSwap && game_session::PlayingUncovered(game)) {
            // The two clicks take six passes of the loop.
            if (game_driver::PlayFirstMove(game)) {
                ++figures.swaps;
                passes += 6;
            }
            nextSwap += swapGap;
            continue;
        }
        if (!game.Step(0)) {
            break;
        }
        ++passes;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    figures.wallSeconds = wall;
    figures.share = (game_session::CpuSeconds() - cpuBefore) / wall;
    figures.passesPerSecond = static_cast<double>(passes) / wall;
    figures.switchesPerSecond = static_cast<double>(game_session::ContextSwitches() - switchesBefore) / wall;
    return figures;
}

// The peer's share in percent of one core for a stretch: what scripts/bench measured beside
// this run when the peer game is installed (ORVANDEL_PEER_BOARD / ORVANDEL_PEER_PLAY), else the
// figure recorded when the goals were set.
struct PeerFigure {
    double percent;
    const char* source;
};

PeerFigure Peer(bool play)
{
    const char* measured = std::getenv(play ? "ORVANDEL_PEER_PLAY" : "ORVANDEL_PEER_BOARD");
    if (measured && std::atof(measured) > 0) {
        return {std::atof(measured), "peer measured beside this run"};
    }
    return {play ? 2.2 : 1.5, "peer's recorded figure"};
}

// The goal of a stretch: the menu and the waiting board at most the peer's waiting board, play
// at most 1.5 times the peer's play.
void PrintGoal(Stretch stretch, double percent)
{
    const bool play = stretch == Stretch::Play;
    const PeerFigure peer = Peer(play);
    const double goal = play ? peer.percent * 1.5 : peer.percent;
    const char* what = stretch == Stretch::Menu    ? "processor share, main menu"
                       : stretch == Stretch::Board ? "processor share, board waiting for a move"
                                                   : "processor share, play (a swap every 0.6 s)";
    std::printf("GOAL | %s | %.2f %% | at most %.2f %% (%s%s %.2f %%) | %s\n", what, percent, goal,
                play ? "1.5 x the " : "the ", peer.source, peer.percent, percent <= goal ? "met" : "MISSED");
}

// The real program on the menu, on a board waiting for a move, or on a board in play: real
// clock, real window on the X display the caller gives. What a player's machine spends.
void RunStretch(benchmark::State& state, Stretch stretch)
{
    std::string dir = game_session::TempGameDir();
    IdleFigures figures;
    long rss = -1;
    bool ready = false;
    const bool onBoard = stretch != Stretch::Menu;
    const auto still = [&](GameDriver& game) {
        return onBoard ? game.Running() && game.Script() && game.Script()->_board
                       : game_session::MenuReady(game);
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
        ready = ready && (onBoard ? game_session::PlayingUncovered(game) : still(game));
        for (auto _ : state) {
            if (!ready) {
                break;
            }
            figures = MeasureStretch(game, stretch == Stretch::Play);
            state.SetIterationTime(figures.wallSeconds);
        }
        // A waiting board stays in play; a played one may end its round meanwhile, but is
        // still the game's board.
        ready = ready && (stretch == Stretch::Board ? game_session::PlayingUncovered(game) : still(game));
        ready = ready && (stretch != Stretch::Play || figures.swaps > 0);
        rss = game_session::StatusKilobytes("VmRSS");
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    const char* screen = stretch == Stretch::Menu ? "menu" : stretch == Stretch::Board ? "board" : "play";
    if (!ready) {
        state.SkipWithError(stretch == Stretch::Menu    ? "the menu was not up for the whole stretch"
                            : stretch == Stretch::Board ? "the board was not in play for the whole stretch"
                                                        : "no swap was played on the board");
        return;
    }
    state.counters["cpu_share"] = figures.share;
    state.counters["passes_per_s"] = figures.passesPerSecond;
    state.counters["switches_per_s"] = figures.switchesPerSecond;
    state.counters["rss_kb"] = static_cast<double>(rss);
    if (stretch == Stretch::Play) {
        state.counters["swaps_per_s"] = figures.swaps / figures.wallSeconds;
    }
    std::printf("Real display, %s for %.0f s: %.2f%% of one core, %.0f loop passes and %.0f context switches a "
                "second",
                screen, figures.wallSeconds, figures.share * 100, figures.passesPerSecond, figures.switchesPerSecond);
    if (stretch == Stretch::Play) {
        std::printf(", %d swaps", figures.swaps);
    }
    std::printf("\n");
    PrintGoal(stretch, figures.share * 100);
}

void BM_IdleMenuCpu(benchmark::State& state) { RunStretch(state, Stretch::Menu); }
BENCHMARK(BM_IdleMenuCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_IdleBoardCpu(benchmark::State& state) { RunStretch(state, Stretch::Board); }
BENCHMARK(BM_IdleBoardCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_PlayBoardCpu(benchmark::State& state) { RunStretch(state, Stretch::Play); }
BENCHMARK(BM_PlayBoardCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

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
