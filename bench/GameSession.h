#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "framework/shell/AppScript.h"
#include "game/flow/OrvanScript.h"
#include "tests/driver/GameDriver.h"

// What the game benchmarks share: a returning player's files, the way to the menu and to a
// board, and the process's own memory and processor figures.
namespace game_session {

// Level 1, round 2 (270 s on the clock), every tutorial hint seen so no balloon holds the board.
inline void WriteReturningPlayer(game_driver::GameDriver& game)
{
    game_driver::WriteReturningPlayer(game, 1, 2, 1, 3);
}

inline bool MenuReady(const game_driver::GameDriver& game) { return game.State() == AppStateMenuReady; }

// Play has begun and nothing covers the board.
inline bool PlayingUncovered(const game_driver::GameDriver& game)
{
    return game_driver::Playing(game) && game.DialogId() == 0;
}

// On the real clock the driver's step counts nothing: passes until done or the deadline.
inline bool RunRealUntil(game_driver::GameDriver& game, const std::function<bool()>& done, double seconds)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (!game.Step(0) || std::chrono::steady_clock::now() > limit) {
            return done();
        }
    }
    return true;
}

// From the menu to the first frame of play, as the menu's play button does for the player the
// welcome line names.
inline bool MenuToBoard(game_driver::GameDriver& game, bool realTime)
{
    game.Script()->ButtonClicked(MenuButtonStartFirst, 1);
    if (realTime) {
        return RunRealUntil(game, [&] { return PlayingUncovered(game); }, 60);
    }
    return game.RunUntil([&] { return PlayingUncovered(game); }, 120000);
}

// A field of /proc/self/status in kilobytes; -1 when it cannot be read.
inline long StatusKilobytes(const std::string& field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, field.size() + 1, field + ":") == 0) {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return -1;
}

// The process's user and system time, in seconds.
inline double CpuSeconds()
{
    std::ifstream in("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The name in parentheses may hold blanks: the fields are counted from its end.
    std::size_t at = text.rfind(')');
    if (at == std::string::npos) {
        return -1;
    }
    unsigned long utime = 0;
    unsigned long stime = 0;
    if (std::sscanf(text.c_str() + at + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime,
                    &stime) != 2) {
        return -1;
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Voluntary and forced context switches of every thread of the process so far; -1 when they
// cannot be read.
inline long ContextSwitches()
{
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) {
        return -1;
    }
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

// A fresh game directory under the system's temporary folder; removed by the caller.
inline std::string TempGameDir()
{
    std::string stem = (std::filesystem::temp_directory_path() / "orvandel-bench-XXXXXX").string();
    if (!mkdtemp(stem.data())) {
        return "";
    }
    return stem;
}

} // namespace game_session
