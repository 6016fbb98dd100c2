#pragma once

#include <list>
#include <string>

#include "framework/runtime/ConfigFile.h"

class LevelInfo;

// The game configuration "cfg/orvan.cfg": every value is read once, in the constructor, into a
// public member that the board and the screens read directly.
class OrvanConfigFile : public ConfigFile {
public:
    OrvanConfigFile(const std::string& fileName, bool slowLoad);
    ~OrvanConfigFile() override;

    // Levels in increasing number, each owning nothing; this object deletes levels and rounds.
    std::list<LevelInfo*> _levels;

    bool _winOnFirstMove = false;
    bool _masterBonusFlag = false;
    int _curseCycle = 0;
    int _silverCycle = 0;
    int _lives = 3;
    int _startPoints = 1;
    int _incPoints = 1;
    int _maxMultiple = 10;
    int _bonusLifeScore = 50000;
    int _bonusLifeScore2 = 100000;
    int _silverPoints = 25;
    int _goldPoints = 50;
    int _curseBonusDeduction = 25;
    int _curseBonus = 90;
};
