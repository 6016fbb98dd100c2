#include "game/board/OrvanConfigFile.h"

#include <cstdio>

#include "framework/stage/Audio.h"
#include "framework/stage/Font.h"
#include "framework/stage/Image.h"
#include "game/board/LevelInfo.h"
#include "game/board/RoundInfo.h"

namespace {

// A key built from a pattern with one or two numbers in it, such as "r%drow%d".
std::string Key(const char* pattern, int first, int second = 0)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, first, second);
    return text;
}

template <size_t N>
void DeleteImages(Image* (&images)[N])
{
    for (size_t i = 1; i < N; ++i) {
        delete images[i];
        images[i] = nullptr;
    }
}

} // namespace

OrvanConfigFile::OrvanConfigFile(const std::string& fileName, bool slowLoad)
    : ConfigFile(fileName, slowLoad, false, false)
{
    _configName = "OrvanConfigFile";
    _winOnFirstMove = ReadBool("game", "winonfirstmove");
    _boardPos = ReadPoint("game", "boardpos", 0, 0);
    _spaceDim = ValueAsDimension("game", "spacedim", Dimension(0, 0));
    _startPoints = ReadInt("game", "startpoints", 1);
    ReadLose();
    ReadGame();
    ReadLevels();
    ReadSpacesItems();
    ReadPopupPoints();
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

    delete _loseFont;
    delete _popupFont;
    for (Image** image : {&_normalSpaceImage, &_silverSpaceImage, &_goldSpaceImage, &_silverSpaceImage2,
                          &_goldSpaceImage2, &_markerImage, &_curseMatchImage1, &_curseMatchImage2,
                          &_curseMatchImage3}) {
        delete *image;
        *image = nullptr;
    }
    DeleteImages(_itemImages);
    DeleteImages(_itemMatchImages);
    DeleteImages(_buriedImages1);
    DeleteImages(_buriedImages2);
    DeleteImages(_buriedImages3);
    DeleteImages(_buriedImages4);
    DeleteImages(_buriedImages5);

    Audio::Close();
}

int OrvanConfigFile::ReadInt(const std::string& section, const std::string& key, int defaultValue)
{
    return ToInt(Value(section, key, static_cast<double>(defaultValue)));
}

bool OrvanConfigFile::ReadBool(const std::string& section, const std::string& key)
{
    return static_cast<double>(Value(section, key, 0.0)) != 0.0;
}

std::string OrvanConfigFile::ReadString(const std::string& section, const std::string& key,
                                        const std::string& defaultValue)
{
    return Value(section, key, defaultValue);
}

Point OrvanConfigFile::ReadPoint(const std::string& section, const std::string& key, int x, int y)
{
    return ValueAsPoint(section, key, Point(x, y));
}

void OrvanConfigFile::ReadLose()
{
    _loseImageName = ReadString("lose", "img", "0");
    _losePos = ReadPoint("lose", "pos", 0, 0);
    _loseWidth = ReadInt("lose", "width", 0);
    _loseJustify = ReadInt("lose", "justify", 0);
    _loseColor = ValueAsColor("lose", "col", Color(0, 0, 0, 255));
    _loseFont = NewFont("lose", "font", "fontsize", "fontstyle");
    _loseText = ReadString("lose", "text", "0");
}

void OrvanConfigFile::ReadGame()
{
    _masterBonusFlag = ReadBool("game", "masterbonusflag");
    _curseCycle = ReadInt("game", "cursecycle", 0);
    _silverCycle = ReadInt("game", "silvercycle", 0);
    _lives = ReadInt("game", "lives", 3);
    _incPoints = ReadInt("game", "incpoints", 1);
    _maxMultiple = ReadInt("game", "maxmultiple", 10);
    _bonusLifeScore = ReadInt("game", "bonuslifescore", 50000);
    _bonusLifeScore2 = ReadInt("game", "bonuslifescore2", 100000);
    _silverPoints = ReadInt("game", "silverpoints", 25);
    _goldPoints = ReadInt("game", "goldpoints", 50);
    _curseBonusDeduction = ReadInt("game", "cursebonusdeduction", 25);
    _curseBonus = ReadInt("game", "cursebonus", 90);
    _dialogFadeTime = ReadInt("game", "dialogfadetime", 200);
    _dialogShadow = ReadPoint("game", "dialogshadow", 0, 0);
    _bonusLifeChance = ReadInt("game", "bonuslifechance", 100);
    _bonusGoldChance = ReadInt("game", "bonusgoldchance", 50);
    _bonusTimeChance = ReadInt("game", "bonustimechance", 25);
    _bonusPointsChance = ReadInt("game", "bonuspointschance", 15);
    const Point bonusTime = ReadPoint("game", "bonustimevalues", 15, 30);
    _bonusTimeValuesX = bonusTime.x;
    _bonusTimeValuesY = bonusTime.y;
    const Point itemBonus = ReadPoint("game", "itembonuspoints", 100, 500);
    _itemBonusPointsX = itemBonus.x;
    _itemBonusPointsY = itemBonus.y;
    _itemBonusIncrement = ReadInt("game", "itembonusincrement", 10);
    const Point winBonus = ReadPoint("game", "winbonuspoints", 100, 5000);
    _winBonusPointsX = winBonus.x;
    _winBonusPointsY = winBonus.y;
    _winBonusIncrement = ReadInt("game", "winbonusincrement", 10);
}

void OrvanConfigFile::ReadLevels()
{
    for (int n = 1; n <= MaxLevels; ++n)
        if (LevelInfo* level = ReadLevel(n))
            _levels.push_back(level);

    // Records are looked up by number; a gap is legal but most likely a slip in the file.
    int expected = 1;
    for (const LevelInfo* level : _levels) {
        for (; expected < level->_number; ++expected)
            DebugVar(-1, "WARNING: %s has no level %d, but a level %d", GetFileName().c_str(), expected,
                     level->_number);
        expected = level->_number + 1;
        if (level->_rounds.empty())
            DebugVar(-1, "WARNING: level %d of %s has no rounds", level->_number, GetFileName().c_str());
        int round = 1;
        for (const RoundInfo* info : level->_rounds) {
            for (; round < info->_roundNumber; ++round)
                DebugVar(-1, "WARNING: level %d of %s has no round %d, but a round %d", level->_number,
                         GetFileName().c_str(), round, info->_roundNumber);
            round = info->_roundNumber + 1;
        }
    }
}

LevelInfo* OrvanConfigFile::ReadLevel(int number)
{
    const std::string section = Key("level%d", number);
    const std::string image = ReadString(section, "img", "");
    if (image.empty())
        return nullptr;

    auto* level = new LevelInfo;
    level->_imageName = image;
    level->_number = number;
    level->_name = ReadString(section, "name", "0");
    level->_music = ReadString(section, "music", "0");
    level->_betweenImageName = ReadString(section, "betweenimg", "0");
    level->_continuePos = ReadPoint(section, "continuepos", 0, 0);
    level->_againPos = ReadPoint(section, "againpos", 0, 0);
    level->_menuPos = ReadPoint(section, "menupos", 0, 0);
    level->_firstItemNum = ReadInt(section, "firstitemnum", 0);
    level->_statueEyesImageName = ReadString(section, "statueeyesimg", "0");
    level->_statueEyesPos = ReadPoint(section, "statueeyespos", 0, 0);
    level->_statueEyesFrames = ReadInt(section, "statueeyesframes", 0);
    level->_statueEyesAnimSpeed = ReadInt(section, "statueeyesanimspeed", 0);
    level->_statueEyesSequence1 = ReadString(section, "statueeyessequence", "0");
    level->_statueEyesSequence2 = ReadString(section, "statueeyessequence2", "0");
    level->_statueEyesSequence3 = ReadString(section, "statueeyessequence3", "0");
    level->_statueEyesSequence4 = ReadString(section, "statueeyessequence4", "0");
    level->_statueEyesSequence5 = ReadString(section, "statueeyessequence5", "0");
    level->_statueEyesSoundFrame = ReadInt(section, "statueeyessoundframe", 0);
    level->_statuePos = ReadPoint(section, "statuepos", 0, 0);
    level->_statueAlpha = ReadInt(section, "statuealpha", 0);
    level->_statuePlayingAlphaStart = ReadInt(section, "statueplayingalphastart", 0);
    level->_statuePlayingAlphaEnd = ReadInt(section, "statueplayingalphaend", 0);

    for (int r = 1; r <= MaxRounds; ++r) {
        if (ReadString(section, Key("r%dimg", r), "").empty())
            continue;
        auto* round = new RoundInfo;
        round->_imageName = ReadString(section, Key("r%dimg", r), "0");
        round->_levelNumber = number;
        round->_roundNumber = r;
        for (int j = 0; j < MaxLayoutRows; ++j) {
            const std::string row = ReadString(section, Key("r%drow%d", r, j), "");
            if (row.empty())
                break;
            round->_rows.push_back(row);
        }
        for (int j = 0; j < MaxLayoutRows; ++j) {
            const std::string row = ReadString(section, Key("hir%drow%d", r, j), "");
            if (row.empty())
                break;
            round->_hiRows.push_back(row);
        }
        round->_offset = ReadPoint(section, Key("r%doffset", r), 0, 0);
        round->_rowOffset = ReadPoint(section, Key("r%drowoffset", r), 0, 0);
        round->_goal = ReadInt(section, Key("r%dgoal", r), 0);
        round->_time = ReadInt(section, Key("r%dtime", r), 0);
        round->_items = ReadInt(section, Key("r%ditems", r), 5);
        round->_items4 = ReadInt(section, Key("hi4r%ditems", r), 5);
        round->_items5 = ReadInt(section, Key("hi5r%ditems", r), 5);
        round->_curseFreq = ReadInt(section, Key("r%dcursefreq", r), 0);
        round->_curseRow = ReadInt(section, Key("r%dcurserow", r), 0);
        round->_bonusFreq = ReadPoint(section, Key("r%dbonusfreq", r), 0, 0);
        round->_bonusTimes = ReadInt(section, Key("r%dbonustimes", r), 0);
        round->_statueImageName = ReadString(section, Key("r%dstatueimg", r), "0");
        level->_rounds.push_back(round);
    }
    return level;
}

void OrvanConfigFile::ReadGemImages(Image* (&images)[GemImageSlots], const char* pattern)
{
    // Gem images keep the format of their files: they carry their own alpha.
    for (int n = 1; n < GemImageSlots; ++n)
        images[n] = NewImage("spacesitems", Key(pattern, n), true, 4, 1);
}

void OrvanConfigFile::ReadSpacesItems()
{
    _itemShadow = ReadPoint("spacesitems", "itemshadow", 0, 0);
    _normalSpaceImage = NewImage("spacesitems", "normalspaceimg", false, 4, 1);
    _silverSpaceImage = NewImage("spacesitems", "silverspaceimg", false, 4, 1);
    _goldSpaceImage = NewImage("spacesitems", "goldspaceimg", false, 4, 1);
    _silverSpaceImage2 = NewImage("spacesitems", "silverspaceimg2", false, 4, 1);
    _goldSpaceImage2 = NewImage("spacesitems", "goldspaceimg2", false, 4, 1);
    _markerImage = NewImage("spacesitems", "marker", false, 4, 1);
    ReadGemImages(_itemImages, "item%d");
    ReadGemImages(_itemMatchImages, "item%dm");
    _curseMatchImage1 = NewImage("spacesitems", "item10m1", false, 20, 1);
    _curseMatchImage2 = NewImage("spacesitems", "item10m2", false, 20, 1);
    _curseMatchImage3 = NewImage("spacesitems", "item10m3", false, 20, 1);
    ReadGemImages(_buriedImages1, "buried1-%d");
    ReadGemImages(_buriedImages2, "buried2-%d");
    ReadGemImages(_buriedImages3, "buried3-%d");
    ReadGemImages(_buriedImages4, "buried4-%d");
    ReadGemImages(_buriedImages5, "buried5-%d");
}

void OrvanConfigFile::ReadPopupPoints()
{
    _popupColor = ValueAsColor("popuppoints", "col", Color(0, 0, 0, 255));
    _popupShadow = ReadPoint("popuppoints", "shadow", 0, 0);
    _popupWidth = ReadInt("popuppoints", "width", 0);
    _popupJustify = ReadInt("popuppoints", "justify", 0);
    _popupFont = NewFont("popuppoints", "font", "fontsize", "fontstyle");
    _popupTime = ReadInt("popuppoints", "time", 0);
    _popupDistance = ReadInt("popuppoints", "distance", 0);
}
