#pragma once

#include <string>
#include <vector>

#include "framework/Export.h"
#include "framework/runtime/ConfigFile.h"

// The player list "players.cfg": the players' names with the creation number each got, the
// number the next one gets, and the current player. Each player's progress lives in a file named
// from the name, which goes with the player.
class FRAMEWORK_API ConfigFilePlayers : public ConfigFile {
public:
    explicit ConfigFilePlayers(const std::string& fileName);
    ~ConfigFilePlayers() override;

    // Oldest first. Names that could not be a player's file (a hand-edited list) are logged and
    // left out. Valid until the next call.
    const std::vector<std::string>& GetSortedPlayers();
    // Written to disk at once; false when the name is refused or the list could not be saved
    // (nothing changes then).
    bool AddPlayer(const std::string& name);
    // Removes the entry, saves the list, and only then deletes the player's progress file and
    // its twin; false, and nothing deleted, when the name is not listed or the list could not
    // be saved.
    bool DeletePlayer(const std::string& name);
    // Listed exactly under that name.
    bool HasPlayer(const std::string& name) const;

    static constexpr const char* Section = "players";

    std::vector<std::string> _sortedPlayers;
    int _nextNumber = 1;
    std::string _currentPlayer;
};
