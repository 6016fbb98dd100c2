#pragma once

#include <string>
#include <vector>

#include "framework/geometry/Point.h"

// One round of a level, as the game configuration gives it.
class RoundInfo {
public:
    RoundInfo();

    std::string _imageName;
    // Layout rows, bottom row first; _hiRows serve from cycle 4 on.
    std::vector<std::string> _rows;
    std::vector<std::string> _hiRows;
    Point _offset;
    Point _rowOffset;
    int _goal = 0;
    int _time = 0;
    int _items = 5;
    int _items4 = 5;
    int _items5 = 5;
    int _curseFreq = 0;
    int _curseRow = 0;
    Point _bonusFreq;
    int _bonusTimes = 0;
    int _roundNumber = 0;
    int _levelNumber = 0;
    std::string _statueImageName;
};
