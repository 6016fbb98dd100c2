#pragma once

#include <list>
#include <string>

#include "framework/runtime/ConfigFile.h"
#include "framework/geometry/Color.h"
#include "framework/geometry/Dimension.h"
#include "framework/geometry/Point.h"

class Font;
class Image;
class LevelInfo;

// The game configuration "cfg/orvan.cfg": every value is read once, in the constructor, into a
// public member that the board and the screens read directly. The object owns its level table,
// images and fonts; every image and font member may be null.
class OrvanConfigFile : public ConfigFile {
public:
    // Gem kinds 1 to 9 and the curse gem 10 have their images at their own index.
    static constexpr int GemImageSlots = 11;
    static constexpr int MaxLevels = 5;
    static constexpr int MaxRounds = 10;
    static constexpr int MaxLayoutRows = 10;

    OrvanConfigFile(const std::string& fileName, bool slowLoad);
    ~OrvanConfigFile() override;

    // Levels in increasing number, each with its rounds in increasing number.
    std::list<LevelInfo*> _levels;

    Point _boardPos;
    Dimension _spaceDim;

    std::string _loseImageName;
    Point _losePos;
    int _loseWidth = 0;
    int _loseJustify = 0;
    Color _loseColor;
    Font* _loseFont = nullptr;
    std::string _loseText;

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
    int _dialogFadeTime = 200;
    Point _dialogShadow;
    int _bonusLifeChance = 100;
    int _bonusGoldChance = 50;
    int _bonusTimeChance = 25;
    int _bonusPointsChance = 15;
    int _bonusTimeValuesX = 15;
    int _bonusTimeValuesY = 30;
    int _itemBonusPointsX = 100;
    int _itemBonusPointsY = 500;
    int _itemBonusIncrement = 10;
    int _winBonusPointsX = 100;
    int _winBonusPointsY = 5000;
    int _winBonusIncrement = 10;

    Point _itemShadow;
    Image* _normalSpaceImage = nullptr;
    Image* _silverSpaceImage = nullptr;
    Image* _goldSpaceImage = nullptr;
    Image* _silverSpaceImage2 = nullptr;
    Image* _goldSpaceImage2 = nullptr;
    Image* _markerImage = nullptr;
    Image* _itemImages[GemImageSlots] = {};
    Image* _itemMatchImages[GemImageSlots] = {};
    Image* _curseMatchImage1 = nullptr;
    Image* _curseMatchImage2 = nullptr;
    Image* _curseMatchImage3 = nullptr;
    Image* _buriedImages1[GemImageSlots] = {};
    Image* _buriedImages2[GemImageSlots] = {};
    Image* _buriedImages3[GemImageSlots] = {};
    Image* _buriedImages4[GemImageSlots] = {};
    Image* _buriedImages5[GemImageSlots] = {};

    Color _popupColor;
    Point _popupShadow;
    int _popupWidth = 0;
    int _popupJustify = 0;
    Font* _popupFont = nullptr;
    int _popupTime = 0;
    int _popupDistance = 0;

private:
    int ReadInt(const std::string& section, const std::string& key, int defaultValue);
    bool ReadBool(const std::string& section, const std::string& key);
    std::string ReadString(const std::string& section, const std::string& key, const std::string& defaultValue);
    Point ReadPoint(const std::string& section, const std::string& key, int x, int y);
    void ReadGame();
    void ReadLose();
    void ReadLevels();
    LevelInfo* ReadLevel(int number);
    void ReadSpacesItems();
    void ReadPopupPoints();
    void ReadGemImages(Image* (&images)[GemImageSlots], const char* pattern);
};
