#include "framework/shell/ConfigFilePlayers.h"

#include <limits>
#include <list>
#include <utility>

#include "framework/runtime/File.h"
#include "framework/shell/PlayerName.h"

ConfigFilePlayers::ConfigFilePlayers(const std::string& fileName) : ConfigFile(fileName, nullptr, false, false, false, Absence::FirstRun)
{
    SetName("ConfigFilePlayers");
    _configName = "ConfigFilePlayers";
    _nextNumber = ToInt(Value("info", "n", 1.0));
    _currentPlayer = Value("info", "curplayer", std::string()).Text();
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
    if (!Write(Section, name, _nextNumber)) {
        return false;
    }
    // A hand-edited counter may stand at the end of the range: it stays there.
    if (_nextNumber < std::numeric_limits<int>::max()) {
        ++_nextNumber;
    }
    Write("info", "n", _nextNumber);
    Flush();
    return true;
}

bool ConfigFilePlayers::DeletePlayer(const std::string& name)
{
    if (!HasPlayer(name)) {
        return false;
    }
    DeleteKey(Section, name);
    Flush();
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
