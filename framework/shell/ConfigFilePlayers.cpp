#include "framework/shell/ConfigFilePlayers.h"

#include <algorithm>
#include <limits>
#include <list>
#include <utility>

#include "framework/runtime/File.h"
#include "framework/shell/PlayerName.h"

ConfigFilePlayers::ConfigFilePlayers(const std::string& fileName)
    : ConfigFile(fileName, std::vector<std::string>{"info/n"})
{
    SetName("ConfigFilePlayers");
    _configName = "ConfigFilePlayers";
    _nextNumber = ToInt(Value("info", "n", 1.0));
    _currentPlayer = Value("info", "curplayer", std::string()).Text();

    // A counter that is not above every listed number would put a new player before older ones.
    int highest = 0;
    for (const std::string& name : GetKeysInSection(Section)) {
        highest = std::max(highest, ToInt(Value(Section, name, 0.0)));
    }
    const int next = highest < std::numeric_limits<int>::max() ? highest + 1 : highest;
    if (_nextNumber < next) {
        DebugVar(-1, "WARNING: %s info/n %d is not above every player's number; %d is used", GetFileName().c_str(),
                 _nextNumber, next);
        _nextNumber = next;
    }
}

ConfigFilePlayers::~ConfigFilePlayers() = default;

bool ConfigFilePlayers::HasPlayer(const std::string& name) const
{
    for (const std::string& key : GetKeysInSection(Section)) {
        if (key == name) {
            return true;
        }
    }
    return false;
}

const std::vector<std::string>& ConfigFilePlayers::GetSortedPlayers()
{
    // Descending by number; a name goes before the first smaller one, so equal numbers keep the
    // store's order here and come out reversed below.
    std::list<std::pair<std::string, int>> working;
    for (const std::string& name : GetKeysInSection(Section)) {
        if (!PlayerName::IsAcceptable(name)) {
            DebugVar(-1, "WARNING: %s lists a player name that cannot be used; it is left out: %s",
                     GetFileName().c_str(), name.c_str());
            continue;
        }
        int number = ToInt(Value(Section, name, 0.0));
        auto at = working.begin();
        while (at != working.end() && at->second >= number) {
            ++at;
        }
        working.insert(at, {name, number});
    }
    _sortedPlayers.clear();
    for (const auto& entry : working) {
        _sortedPlayers.insert(_sortedPlayers.begin(), entry.first);
    }
    return _sortedPlayers;
}

bool ConfigFilePlayers::AddPlayer(const std::string& name)
{
    if (!PlayerName::IsAcceptable(name)) {
        DebugVar(-1, "WARNING: A player name that cannot be used is not added: %s", name.c_str());
        return false;
    }
    for (const std::string& other : GetKeysInSection(Section)) {
        if (PlayerName::SameFile(other, name)) {
            DebugVar(-1, "WARNING: %s is already a player; not added again: %s", other.c_str(), name.c_str());
            return false;
        }
    }
    const int number = _nextNumber;
    if (!Write(Section, name, number)) {
        return false;
    }
    // A hand-edited counter may stand at the end of the range: it stays there.
    if (_nextNumber < std::numeric_limits<int>::max()) {
        ++_nextNumber;
    }
    Write("info", "n", _nextNumber);
    if (Flush()) {
        return true;
    }
    // Not on disk, so not a player: a later save must not bring it back unseen.
    DebugVar(-1, "ERROR: %s could not be saved; the player is not added: %s", GetFileName().c_str(), name.c_str());
    DeleteKey(Section, name);
    _nextNumber = number;
    Write("info", "n", _nextNumber);
    return false;
}

bool ConfigFilePlayers::DeletePlayer(const std::string& name)
{
    if (!HasPlayer(name)) {
        return false;
    }
    const std::string number = Value(Section, name, std::string()).Text();
    DeleteKey(Section, name);
    if (!Flush()) {
        // The list on disk still names the player, so the progress stays with it.
        DebugVar(-1, "ERROR: %s could not be saved; the player and the progress are kept: %s",
                 GetFileName().c_str(), name.c_str());
        Write(Section, name, number);
        return false;
    }
    if (!PlayerName::IsAcceptable(name)) {
        DebugVar(-1, "WARNING: The player name cannot be a file name; no progress file is deleted for it: %s",
                 name.c_str());
        return true;
    }
    // A hand-edited list may hold two names of one file: the progress stays with the other.
    for (const std::string& other : GetKeysInSection(Section)) {
        if (PlayerName::SameFile(other, name)) {
            DebugVar(-1, "WARNING: The progress file of %s is also %s's; it is kept", name.c_str(), other.c_str());
            return true;
        }
    }
    const std::string progress = PlayerName::FileName(name);
    File::Delete(progress.c_str());
    File::Delete((progress + "e").c_str());
    return true;
}
