#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "bench/GameSession.h"
#include "framework/runtime/Debug.h"
#include "game/flow/OrvanScript.h"

using game_driver::GameDriver;

// Resident memory of a fresh game: each figure comes from a child process of its own that
// starts the game, goes to the screen and settles there, so nothing an earlier session held
// or stranded counts.

namespace {

constexpr double GoalMegabytes = 34.0;
constexpr const char* ChildFlag = "--memory-child";

struct Resident {
    long vmRss = -1;
    long rssAnon = -1;
    long rssFile = -1;
};

double Megabytes(long kilobytes) { return static_cast<double>(kilobytes) / 1024.0; }

// From a board in play back to the main menu, as the player leaves through the game's menu and
// says yes to the box that asks.
bool BoardToMenu(GameDriver& game)
{
    constexpr int MainMenuEntry = 1;
    CastMember* menuButton = game.Button(OrvanScript::MenuButtonId);
    if (!menuButton) {
        return false;
    }
    game.ClickMember(menuButton);
    if (!game.RunUntil([&] { return game.DialogId() == OrvanScript::DialogIdGameMenu; }, 5000)) {
        return false;
    }
    game.Run(1000);
    if (!game.Item(MainMenuEntry)) {
        return false;
    }
    game.ClickItem(game.Dialog(), game.Item(MainMenuEntry));
    if (!game.RunUntil([&] { return game.DialogId() == OrvanScript::DialogIdReturnToMenu; }, 5000)) {
        return false;
    }
    game.Run(1000);
    game.Press(SDLK_RETURN, KMOD_NONE, '\r');
    return game.RunUntil([&] { return game_session::MenuReady(game); }, 60000);
}

// The child: the game in this process on the screen asked for, the figures printed on one line.
// "menu-after-board" is the menu again after a board of the level was played.
int RunChild(const std::string& screen, int level)
{
    std::string dir = game_session::TempGameDir();
    if (dir.empty()) {
        return 2;
    }
    bool ready = false;
    Resident r;
    {
        GameDriver game(dir + "/game");
        game_driver::WriteReturningPlayer(game, level, 2, 1, 3);
        ready = game.Start() && game.RunUntil([&] { return game_session::MenuReady(game); }, 120000);
        const bool onBoard = screen == "board";
        const bool backOnMenu = screen == "menu-after-board";
        if (ready && (onBoard || backOnMenu)) {
            ready = game_session::MenuToBoard(game, false);
        }
        if (ready && backOnMenu) {
            game.Run(3000);
            ready = BoardToMenu(game);
        }
        // Fades, banners and the loading threads' work are over, and a few seconds of the
        // screen's own animation have run.
        game.Run(5000);
        ready = ready && (onBoard ? game_session::PlayingUncovered(game) : game_session::MenuReady(game));
        r.vmRss = game_session::StatusKilobytes("VmRSS");
        r.rssAnon = game_session::StatusKilobytes("RssAnon");
        r.rssFile = game_session::StatusKilobytes("RssFile");
        if (ready && std::getenv("ORVANDEL_MEMORY_HOLD")) {
            // For a look from outside (smaps, a heap profiler) at the settled screen.
            std::fprintf(stderr, "pid %d holding on the %s\n", static_cast<int>(getpid()), screen.c_str());
            pause();
        }
        game.Finish();
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    if (!ready) {
        return 3;
    }
    std::printf("%ld %ld %ld\n", r.vmRss, r.rssAnon, r.rssFile);
    return 0;
}

// The figures of one fresh child process; false when it did not get there.
bool MeasureInChild(const std::string& screen, int level, Resident& out)
{
    int fds[2];
    if (pipe(fds) != 0) {
        return false;
    }
    const std::string levelText = std::to_string(level);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execl("/proc/self/exe", "bench_memory", ChildFlag, screen.c_str(), levelText.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return false;
    }
    // The game's own output may come first: the figures are the last line.
    const size_t end = text.find_last_not_of('\n');
    const size_t start = text.rfind('\n', end);
    const std::string last = text.substr(start == std::string::npos ? 0 : start + 1);
    return std::sscanf(last.c_str(), "%ld %ld %ld", &out.vmRss, &out.rssAnon, &out.rssFile) == 3;
}

void RunResident(benchmark::State& state, const char* screen, int level, const char* goal)
{
    Resident r;
    bool ok = false;
    for (auto _ : state) {
        ok = MeasureInChild(screen, level, r);
    }
    if (!ok) {
        state.SkipWithError("the fresh game did not settle on the screen");
        return;
    }
    state.counters["VmRSS_MB"] = Megabytes(r.vmRss);
    state.counters["RssAnon_MB"] = Megabytes(r.rssAnon);
    state.counters["RssFile_MB"] = Megabytes(r.rssFile);
    std::printf("Fresh game, %s%s: VmRSS %.1f MB = RssAnon %.1f MB + RssFile %.1f MB\n", screen,
                std::strcmp(screen, "menu") != 0 ? (" of level " + std::to_string(level)).c_str() : "",
                Megabytes(r.vmRss), Megabytes(r.rssAnon), Megabytes(r.rssFile));
    if (goal) {
        const double mb = Megabytes(r.vmRss);
        std::printf("GOAL | %s | %.1f MB | at most %.0f MB | %s\n", goal, mb, GoalMegabytes,
                    mb <= GoalMegabytes ? "met" : "MISSED");
    }
}

void BM_ResidentMenu(benchmark::State& state) { RunResident(state, "menu", 1, "resident memory, menu"); }
BENCHMARK(BM_ResidentMenu)->Iterations(1)->Unit(benchmark::kSecond);

void BM_ResidentBoardLevel1(benchmark::State& state)
{
    RunResident(state, "board", 1, "resident memory, board");
}
BENCHMARK(BM_ResidentBoardLevel1)->Iterations(1)->Unit(benchmark::kSecond);

// A later level's art is its own: what the board costs there.
void BM_ResidentBoardLevel5(benchmark::State& state) { RunResident(state, "board", 5, nullptr); }
BENCHMARK(BM_ResidentBoardLevel5)->Iterations(1)->Unit(benchmark::kSecond);

// Leaving the board frees its level's art: the menu costs what it cost before the game.
void BM_ResidentMenuAfterBoard(benchmark::State& state) { RunResident(state, "menu-after-board", 1, nullptr); }
BENCHMARK(BM_ResidentMenuAfterBoard)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], ChildFlag) == 0) {
        const int status = RunChild(argv[2], std::atoi(argv[3]));
        Debug::CloseDebugFile();
        return status;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
