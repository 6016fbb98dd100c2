#include "game/board/OrvanConfigFile.h"

#include "game/board/LevelInfo.h"
#include "game/board/RoundInfo.h"

OrvanConfigFile::OrvanConfigFile(const std::string& fileName, bool slowLoad) : ConfigFile(fileName, slowLoad)
{
    _configName = "OrvanConfigFile";
}

OrvanConfigFile::~OrvanConfigFile()
{
    while (!_levels.empty()) {
        LevelInfo* level = _levels.front();
        _levels.pop_front();
        while (!level->_rounds.empty()) {
            delete level->_rounds.front();
            level->_rounds.pop_front();
        }
        delete level;
    }
}
