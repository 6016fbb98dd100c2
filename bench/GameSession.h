#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <unistd.h>

#include "framework/shell/AppScript.h"
#include "game/board/OrvanGameLogic.h"
#include "game/flow/OrvanScript.h"
#include "tests/driver/GameDriver.h"

// What the game benchmarks share: a returning player's files, the way to the menu and to a
// board, and the process's own memory and processor figures.
namespace game_session {

// Windowed, no update check, no speed probe: the network and the probe would time themselves.
inline const char* const Settings = "[game]\r\nallowwebupdater=0\r\nfullscreen=0\r\ncheckcpu=0\r\n";
inline const char* const Players = "[info]\r\nn=2\r\ncurplayer=Tester\r\n[players]\r\nTester=1\r\n";

// Level 1, round 2 (270 s on the clock), every tutorial hint seen so no balloon holds the board.
inline std::string Profile()
{
    std::string text = "[state]\r\nlevel=1\r\nround=2\r\ncycle=1\r\nlives=3\r\nbestlevel=1\r\nbestround=2\r\nbestcycle=1\r\n";
    for (int n = 1; n <= OrvanScript::HintCount; ++n) {
        text += "hint" + std::to_string(n) + "=1\r\n";
    }
    return text;
}

inline void WriteReturningPlayer(game_driver::GameDriver& game)
{
    game.WriteFile("game.cfg", Settings);
    game.WriteFile("players.cfg", Players);
    game.WriteFile("tester.plr", Profile());
}

inline bool MenuReady(const game_driver::GameDriver& game) { return game.State() == AppStateMenuReady; }

// Play has begun: the board takes the player's clicks.
inline bool Playing(const game_driver::GameDriver& game)
{
    OrvanScript* script = game.Script();
    OrvanGameLogic* logic = script ? script->GetGameLogic() : nullptr;
    return game.State() == OrvanScript::GameStatePlay && logic && !logic->_possibleMoves.empty() && script->_board &&
           game.DialogId() == 0;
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
        return RunRealUntil(game, [&] { return Playing(game); }, 60);
    }
    return game.RunUntil([&] { return Playing(game); }, 120000);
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
