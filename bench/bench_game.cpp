/*
 * Runs the whole game without a display and measures its start-up, its frames on a real board and
 * its memory. Each benchmark drives a returning player's game through GameDriver, times chosen
 * steps by the wall clock and leaves its results as named counters. The reporter keeps the runs
 * that had no error, and after the last benchmark it reads those counters back by name and prints
 * them against the targets. A counter or benchmark renamed in one place must therefore be renamed
 * in the summary too.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/GameSession.h"
#include "framework/runtime/Debug.h"
#include "framework/stage/AnimationManager.h"
#include "game/board/GameBoard.h"
#include "game/board/Item.h"
#include "game/flow/OrvanApp.h"

using game_driver::GameDriver;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double StartUpTargetMs = 1000.0;
// A share of the full repaint's time, not a time: with a full repaint of 2000 us, an idle or
// moving frame may take 100 us.
constexpr double FrameTarget = 0.05;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Takes a copy because sorting reorders it. For an even count it returns the upper of the two
// middle values, so 1, 2, 3, 4 gives 3; an empty list gives 0.
double Median(std::vector<double> v)
{
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A game directory of its own for each run, gone afterwards.
class TempDir {
public:
    TempDir() : _path(game_session::TempGameDir()) {}
    ~TempDir()
    {
        // The error code keeps a failed removal from throwing, which inside a destructor would end
        // the program.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    const std::string& Path() const { return _path; }

private:
    std::string _path;
};

// The program made and started until the menu takes clicks. The fades pass on the injected
// clock, so the wall time is what the start-up itself costs: loading, decoding, the frames.
void BM_StartUpToMenu(benchmark::State& state)
{
    std::vector<double> ms;
    for (auto _ : state) {
        TempDir dir;
        auto game = std::make_unique<GameDriver>(dir.Path() + "/game");
        game_session::WriteReturningPlayer(*game);
        // The clock starts after the driver is made and the player's files are written, so neither
        // counts as start-up.
        const auto start = Clock::now();
        const bool ready = game->Start() && game->RunUntil([&] { return game_session::MenuReady(*game); }, 120000);
        const double took = Micros(Clock::now() - start) / 1000.0;
        // The time has already been taken, so shutting down is not part of it. The game is gone
        // before dir removes its files, and this happens for a failed start as well.
        game->Finish();
        game.reset();
        if (!ready) {
            state.SkipWithError("the menu did not become ready");
            return;
        }
        ms.push_back(took);
        // The library expects seconds, while took is in milliseconds: 850 becomes 0.85.
        state.SetIterationTime(took / 1000.0);
    }
    const double median = Median(ms);
    state.counters["startup_ms"] = median;
    state.counters["startup_ratio"] = median / StartUpTargetMs;
}
// Each iteration starts a whole program, so the count is fixed at three instead of being left to
// the library, and the median is the middle one.
BENCHMARK(BM_StartUpToMenu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Gems of the board that glide back and forth between two places, as after a swap (two
// neighbours trade places) or a fall (a column drops by one cell), by the gems' own glide.
struct Glider {
    Item* item;
    // Positions are stored as numbers before anything moves. Reading them from the gems later
    // would give places that have already shifted.
    int homeX, homeY, awayX, awayY;
};

std::vector<Glider> PickGliders(GameBoard* board, bool fall)
{
    std::vector<Glider> gliders;
    const int column = board->GetColumns() / 2;
    const int row = board->GetRows() / 2;
    // An empty cell at either end drops the glider, so the list may be shorter than planned or
    // even empty; BoardFrames checks for that.
    const auto add = [&](Item* item, Item* towards) {
        if (item && towards) {
            gliders.push_back({item, item->GetX(), item->GetY(), towards->GetX(), towards->GetY()});
        }
    };
    if (fall) {
        // At most five gems of the middle column, each heading for the place of the next row's
        // gem. The last row has no next one, so a board of four rows gives three gliders.
        for (int r = 0; r + 1 < board->GetRows() && r < 5; ++r) {
            add(board->GetItem(column, r), board->GetItem(column, r + 1));
        }
    } else {
        add(board->GetItem(column, row), board->GetItem(column + 1, row));
        add(board->GetItem(column + 1, row), board->GetItem(column, row));
    }
    return gliders;
}

// Frames on a board in play, each kind timed on its own in the same run: a full repaint, an
// idle frame (no time passes, nothing moves) and the frames of a glide. The ratios are the
// idle and the moving frame against the full repaint of the same board.
void BoardFrames(benchmark::State& state, bool fall)
{
    // Declared before the game, so the directory is removed after the game has been destroyed.
    TempDir dir;
    GameDriver game(dir.Path() + "/game");
    game_session::WriteReturningPlayer(game);
    // The steps run in order and stop at the first failure: the menu is not waited for if the
    // start failed, nor the board if the menu did not come.
    if (!game.Start() || !game.RunUntil([&] { return game_session::MenuReady(game); }, 120000) ||
        !game_session::MenuToBoard(game, false)) {
        state.SkipWithError("no board to play on");
        return;
    }
    // The round's banner and the board's entry are over before the frames are timed.
    game.Run(3000);
    GameBoard* board = game.Script()->_board;
    // A missing board gives an empty list, which the check below turns into an error instead of a
    // null access.
    std::vector<Glider> gliders = board ? PickGliders(board, fall) : std::vector<Glider>{};
    if (!game_session::PlayingUncovered(game) || gliders.empty()) {
        state.SkipWithError("the board is not in play");
        return;
    }
    AnimationManager* stage = game.App()->_animationManager;
    std::vector<double> full;
    std::vector<double> idle;
    std::vector<double> moving;
    // The gems begin at home, so the first glide must lead away; flipping this after each MoveTo
    // sends them to the other place every time.
    bool away = true;
    for (auto _ : state) {
        // Asked for before the clock starts, so the timed step carries the repaint itself and not
        // the request.
        stage->RepaintAll(false);
        auto start = Clock::now();
        game.Step(0);
        full.push_back(Micros(Clock::now() - start));
        // An untimed pass, so that the idle figure does not come from the frame straight after a
        // full repaint.
        game.Step(0);

        start = Clock::now();
        game.Step(0);
        idle.push_back(Micros(Clock::now() - start));

        for (const Glider& g : gliders) {
            g.item->MoveTo(away ? g.awayX : g.homeX, away ? g.awayY : g.homeY, Item::SwapGlideMs, false,
                           Item::GlideSpeed);
        }
        away = !away;
        double glide = 0;
        int frames = 0;
        const auto anyMoving = [&] {
            return std::any_of(gliders.begin(), gliders.end(), [](const Glider& g) { return g.item->IsMoving(); });
        };
        // The limit ends the loop if a gem does not come to rest; 200 steps of 10 are 2000 on the
        // injected clock.
        while (anyMoving() && frames < 200) {
            start = Clock::now();
            game.Step(10);
            const double us = Micros(Clock::now() - start);
            // Frames are kept one by one for the median, while glide adds them up for the
            // iteration time.
            moving.push_back(us);
            glide += us;
            ++frames;
        }
        // Microseconds to seconds: 12 frames of 50 us are 600 us, or 0.0006 s. The full and idle
        // frames are left out of this time.
        state.SetIterationTime(glide / 1e6);
    }
    // Checked again after timing, because frames drawn under a dialog or after play ended would
    // not describe a board in play. No counters are set then.
    if (!game_session::PlayingUncovered(game)) {
        state.SkipWithError("the board left play during the run");
        return;
    }
    const double fullUs = Median(full);
    state.counters["full_us"] = fullUs;
    state.counters["idle_us"] = Median(idle);
    state.counters["moving_us"] = Median(moving);
    // The test avoids dividing by zero when there is no usable full repaint time. An idle frame of
    // 40 us against 2000 us gives 0.02.
    state.counters["idle_ratio"] = fullUs > 0 ? Median(idle) / fullUs : 0;
    state.counters["moving_ratio"] = fullUs > 0 ? Median(moving) / fullUs : 0;
    state.counters["gliders"] = static_cast<double>(gliders.size());
    state.counters["rss_kb"] = static_cast<double>(game_session::StatusKilobytes("VmRSS"));
    // The kernel's peak for the whole process, so it also includes what earlier benchmarks in the
    // same run used.
    state.counters["hwm_kb"] = static_cast<double>(game_session::StatusKilobytes("VmHWM"));
}

void BM_BoardFramesSwap(benchmark::State& state) { BoardFrames(state, false); }
void BM_BoardFramesFall(benchmark::State& state) { BoardFrames(state, true); }
// With no fixed iteration count, the library may call the function several times while it looks
// for a suitable one, and each call starts a new game.
BENCHMARK(BM_BoardFramesSwap)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardFramesFall)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The benchmark table's counters again, against their targets.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    // Runs are copied because the summary is printed later. Failed ones are left out of it but
    // still go to the console table.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (!run.error_occurred) {
                _runs.push_back(run);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Summary() const
    {
        std::printf("\nGame program (dummy display, injected clock):\n");
        const auto counter = [](const Run& run, const char* name) {
            auto it = run.counters.find(name);
            return it == run.counters.end() ? -1.0 : static_cast<double>(it->second);
        };
        // The value and the target go through the same format, so they appear in the same unit and
        // precision. Equal to the target counts as met.
        const auto goal = [](const char* what, const char* format, double value, double target) {
            std::printf("GOAL | %s | ", what);
            std::printf(format, value);
            std::printf(" | at most ");
            std::printf(format, target);
            std::printf(" | %s\n", value <= target ? "met" : "MISSED");
        };
        for (const Run& run : _runs) {
            const std::string name = run.run_name.str();
            // rfind with position 0 is a test for the beginning of the name. The full name can
            // carry suffixes for settings such as the iteration count, so an exact comparison
            // would fail.
            if (name.rfind("BM_StartUpToMenu", 0) == 0) {
                const double ms = counter(run, "startup_ms");
                std::printf("  start-up to the menu      %8.1f ms\n", ms);
                goal("start-up to the menu", "%.1f ms", ms, StartUpTargetMs);
            } else if (name.rfind("BM_BoardFrames", 0) == 0) {
                const bool fall = name.rfind("BM_BoardFramesFall", 0) == 0;
                const double idle = counter(run, "idle_ratio");
                const double moving = counter(run, "moving_ratio");
                std::printf("  %s: full %.1f us, idle %.1f us, moving %.1f us (%g gems gliding)\n", name.c_str(),
                            counter(run, "full_us"), counter(run, "idle_us"), counter(run, "moving_us"),
                            counter(run, "gliders"));
                std::printf("    resident on the board   %8.0f kB (peak %.0f kB)\n", counter(run, "rss_kb"),
                            counter(run, "hwm_kb"));
                goal(fall ? "an idle frame of the fall run / full repaint" : "an idle frame of the swap run / full repaint",
                     "%.3f", idle, FrameTarget);
                goal(fall ? "a 5-gem fall on the real board / full repaint" : "a swap's glide on the real board / full repaint",
                     "%.3f", moving, FrameTarget);
            }
        }
    }

private:
    std::vector<Run> _runs;
};

} // namespace

int main(int argc, char** argv)
{
    // Set before any game starts, since SDL reads these when it picks its drivers; the last
    // argument replaces values the caller may have set.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Must follow the run, because the reporter collects its results while the benchmarks report.
    reporter.Summary();
    benchmark::Shutdown();
    Debug::CloseDebugFile();
    return 0;
}
