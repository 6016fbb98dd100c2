#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "framework/runtime/ConfigFile.h"
#include "framework/shell/AppScript.h"
#include "game/board/GameBoard.h"
#include "game/board/OrvanGameLogic.h"
#include "game/board/OrvanSpace.h"
#include "game/flow/OrvanScript.h"
#include "tests/driver/GameDriver.h"
#include "tests/driver/KeyColourCheck.h"

// What the play-throughs of a returning player's saved game share: the way from the menu onto
// the saved board, the states the game went through for a failure message, the progress file
// read back as the game reads it, and the check that no screen shows the key colour.
namespace saved_game {

// A case's description as a test name: "the go banner" -> TheGoBanner.
inline std::string CaseName(const char* description)
{
    std::string name;
    bool wordStart = true;
    for (const char* p = description; *p; ++p) {
        const auto ch = static_cast<unsigned char>(*p);
        if (std::isalnum(ch)) {
            name += static_cast<char>(wordStart ? std::toupper(ch) : ch);
        }
        wordStart = !std::isalnum(ch) && ch != '\'';
    }
    return name;
}

inline OrvanGameLogic* Logic(const game_driver::GameDriver& game)
{
    return game.Script() ? game.Script()->GetGameLogic() : nullptr;
}

inline std::string Seen(const game_driver::GameDriver& game)
{
    std::string out = "states seen:";
    for (int state : game.StatesSeen()) {
        out += " " + std::to_string(state);
    }
    out += game.Running() ? "; running" : "; ended";
    out += "; state " + std::to_string(game.State()) + "; dialog " + std::to_string(game.DialogId());
    const std::string log = game.ReadFile("debug.txt");
    return out + "\nthe log ends:\n" + log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
}

// The menu's play button for the saved player, up to the first state of the game.
inline bool StartFromTheMenu(game_driver::GameDriver& game)
{
    if (!game.Start() || !game.RunUntil([&] { return game.State() == AppStateMenuReady; }, 120000)) {
        return false;
    }
    game.Script()->ButtonClicked(MenuButtonStartFirst, 1);
    return game.RunUntil([&] { return game.State() >= OrvanScript::GameStateCreateObjects; }, 60000);
}

using game_driver::PlayFirstMove;

// A value of the scrambled progress file, read as the game reads it.
inline std::string Stored(const std::string& file, const std::string& section, const std::string& key)
{
    const bool scrambling = ConfigFile::EncryptionOn();
    ConfigFile::TurnEncryption(true);
    std::string value;
    {
        ConfigFile stored(file);
        value = stored.Value(section, key, "").Text();
    }
    ConfigFile::TurnEncryption(scrambling);
    return value;
}

// Every screen the player meets: no picture lets its key colour through.
inline void ExpectNoKeyColour(const game_driver::GameDriver& game, const std::string& screen)
{
    EXPECT_EQ(game_driver::KeyColourLeaks(game), "") << "on " << screen;
}

} // namespace saved_game
