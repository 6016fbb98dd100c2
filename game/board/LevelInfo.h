#pragma once

#include <list>
#include <string>

#include "framework/geometry/Point.h"

class RoundInfo;

// One level of the game configuration with its rounds in increasing number. The rounds are
// owned by the game configuration, which deletes them before the level.
class LevelInfo {
public:
    LevelInfo();

    std::list<RoundInfo*> _rounds;
    std::string _name;
    std::string _imageName;
    std::string _music;
    int _number = 0;
    std::string _betweenImageName;
    Point _continuePos;
    Point _againPos;
    Point _menuPos;
    int _firstItemNum = 0;
    std::string _statueEyesImageName;
    Point _statueEyesPos;
    int _statueEyesFrames = 0;
    int _statueEyesAnimSpeed = 0;
    std::string _statueEyesSequence1;
    std::string _statueEyesSequence2;
    std::string _statueEyesSequence3;
    std::string _statueEyesSequence4;
    std::string _statueEyesSequence5;
    int _statueEyesSoundFrame = 0;
    Point _statuePos;
    int _statueAlpha = 0;
    int _statuePlayingAlphaStart = 0;
    int _statuePlayingAlphaEnd = 0;
};
