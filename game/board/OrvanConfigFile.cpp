/*
 * Turns a sectioned configuration file into fields, fonts, images and a list of levels, and owns
 * the objects it makes. The constructor runs the Read methods, which go through small typed
 * helpers that supply a default for each key. Images of the replay, end of round, high score,
 * instruction and hint parts are left out at that point; LoadPictures brings them in by group,
 * each behind its own flag. Until then those parts have just their positions, colours, fonts and
 * texts. The destructor frees the objects from lists written by hand, so a new image or font
 * member needs an entry there too.
 */
#include "game/board/OrvanConfigFile.h"

#include <cstdio>
#include <initializer_list>

#include "framework/media/Audio.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "game/board/LevelInfo.h"
#include "game/board/RoundInfo.h"

namespace {

// A key built from a pattern with one or two numbers in it, such as "r%drow%d".
std::string Key(const char* pattern, int first, int second = 0)
{
    // A key longer than 63 characters would be cut short by snprintf, and the lookup would then
    // ask for a different key.
    char text[64];
    // Both numbers are passed each time; snprintf ignores an argument for which the pattern has no
    // %d. Key("level%d", 3) gives "level3" and Key("r%drow%d", 2, 0) gives "r2row0".
    std::snprintf(text, sizeof text, pattern, first, second);
    return text;
}

// N is deduced from the array type, so the loop follows the declared size without a separate count
// to keep in step.
template <size_t N>
void DeleteImages(Image* (&images)[N])
{
    // Slot 0 is skipped because the load loops start at 1 as well: picture n of the file sits at
    // index n.
    for (size_t i = 1; i < N; ++i) {
        delete images[i];
        images[i] = nullptr;
    }
}

// Takes the addresses of the members, not their values, so that each pointer can be set to null
// once its object is gone. A null member is allowed, since delete does nothing with it.
template <typename T>
void DeleteAll(std::initializer_list<T**> members)
{
    for (T** member : members) {
        delete *member;
        *member = nullptr;
    }
}

} // namespace

// No Read method uses a field filled by another one, so each section can be changed on its own.
// The late picture groups are not touched here and have to be requested through LoadPictures or
// LoadAllPictures before their images are used.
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
    ReadBigText();
    ReadOverlays();
    ReadTimer();
    ReadMenuButton();
    ReadScore();
    ReadLives();
    ReadLevelLabel();
    ReadLevelsDialog();
    ReadReplay();
    ReadEndRound();
    ReadHighScores();
    ReadMusic();
    ReadInstruct();
    ReadHints();
    ReadText();
}

void OrvanConfigFile::LoadPictures(Pictures group)
{
    // Each group has its own flag in _picturesLoaded, indexed by the enum value. The check matters
    // because the Load methods assign to raw pointers without deleting what was there: running one
    // twice would leak the first set of images.
    if (!FirstLateLoad(_picturesLoaded[static_cast<int>(group)])) {
        return;
    }
    switch (group) {
    case Pictures::Replay:
        LoadReplayPictures();
        break;
    case Pictures::EndRound:
        LoadEndRoundPictures();
        break;
    case Pictures::HighScores:
        LoadHighScoresPictures();
        break;
    case Pictures::Instruct:
        LoadInstructPictures();
        break;
    case Pictures::Hints:
        LoadHintPictures();
        break;
    // Count is the loop bound in LoadAllPictures and not a group, so there is nothing to load for
    // it.
    case Pictures::Count:
        break;
    }
}

void OrvanConfigFile::LoadAllPictures()
{
    // The cast back to Pictures relies on the groups being numbered from 0 without gaps, with
    // Count after them. Groups requested earlier pass through the same flag check in LoadPictures.
    for (int group = 0; group < static_cast<int>(Pictures::Count); ++group) {
        LoadPictures(static_cast<Pictures>(group));
    }
}

OrvanConfigFile::~OrvanConfigFile()
{
    // Each level is taken off the list before it is deleted, so the list does not hold a dangling
    // pointer.
    while (!_levels.empty()) {
        LevelInfo* level = _levels.front();
        _levels.pop_front();
        // LevelInfo keeps plain pointers and does not delete its rounds. They have to go first,
        // because the list that leads to them disappears with the level.
        while (!level->_rounds.empty()) {
            delete level->_rounds.front();
            level->_rounds.pop_front();
        }
        delete level;
    }

    // A font made with NewFont in one of the Read methods is freed here. Fonts built from the same
    // keys are still separate objects and are listed separately.
    DeleteAll<Font>({&_loseFont, &_popupFont, &_scoreFont, &_replayFont1, &_replayFont2, &_endRoundFont1,
                     &_endRoundFont2, &_endRoundStoryFont, &_instructFont});
    // Single images, both those from the constructor and those from the late groups. Listing a
    // member twice would do no harm, as it is null after the first pass, but two members pointing
    // to one image would delete it twice.
    DeleteAll<Image>({&_normalSpaceImage, &_silverSpaceImage, &_goldSpaceImage, &_silverSpaceImage2,
                      &_goldSpaceImage2, &_markerImage, &_curseMatchImage1, &_curseMatchImage2, &_curseMatchImage3,
                      &_bigTextDigitsImage, &_overlayTopImage, &_overlayLeftImage, &_overlayBottomImage,
                      &_overlayRightImage, &_logoImage, &_livesImage, &_livesDigitsImage, &_replayImage,
                      &_replayOverlayImage, &_replayButton1Image, &_replayButton2ImageA, &_replayButton2ImageB,
                      &_replayBoardsImage, &_replayBoardsOutlineImage, &_replaySkullImage, &_replaySliderImage,
                      &_replaySliderKnobImage, &_endRoundImage, &_endRoundImage1, &_endRoundImage2,
                      &_endRoundTryAgainImage, &_endRoundButton1Image, &_endRoundButton2Image,
                      &_endRoundArrowsImage, &_endRoundXImage, &_endRoundRankImage, &_endRoundPathImage,
                      &_highScoresLevelScoresImage, &_highScoresGameScoresImage, &_highScoresDoneImage,
                      &_highScoresLevelImage, &_highScoresLevelsImage, &_highScoresRanksImage, &_instructImage,
                      &_instructInstructImage, &_instructButtonImage, &_hintBalloonImage, &_hintDoneImage});
    // Numbered images live in arrays and need one call per array; a new array has to be added here
    // as well.
    DeleteImages(_itemImages);
    DeleteImages(_itemMatchImages);
    DeleteImages(_buriedImages1);
    DeleteImages(_buriedImages2);
    DeleteImages(_buriedImages3);
    DeleteImages(_buriedImages4);
    DeleteImages(_buriedImages5);
    DeleteImages(_bigTextImages);
    DeleteImages(_timerImages);
    DeleteImages(_timerTongueImages);
    DeleteImages(_timerEyeImages);
    DeleteImages(_menuButtonImages);
    DeleteImages(_replayRadioImages);
    DeleteImages(_hintImages);

    // Destroying the configuration also closes Audio, so its effect reaches beyond the data held
    // in this object.
    Audio::Close();
}

int OrvanConfigFile::ReadInt(const std::string& section, const std::string& key, int defaultValue)
{
    // The default is turned into a double so that the call picks the numeric form of Value, and
    // ToInt brings the result back to int. An int of 32 bits fits a double exactly, so a default
    // such as 100000 loses nothing on the way.
    return ToInt(Value(section, key, static_cast<double>(defaultValue)));
}

bool OrvanConfigFile::ReadBool(const std::string& section, const std::string& key)
{
    // The value is compared as a double, without going through ToInt, so 0.5 counts as true as
    // well as 1. The default of 0.0 makes a missing switch false.
    return static_cast<double>(Value(section, key, 0.0)) != 0.0;
}

std::string OrvanConfigFile::ReadString(const std::string& section, const std::string& key,
                                        const std::string& defaultValue)
{
    // Most callers pass "0" as the default for a name or text, so code that wants to know whether
    // one was given has to compare with "0" and not with an empty string. ReadLevel passes an
    // empty default where it tests for presence.
    return Value(section, key, defaultValue);
}

Color OrvanConfigFile::ReadColor(const std::string& section, const std::string& key)
{
    // The fallback is black with 255 as the last component, the same one that ReadLose and
    // ReadPopupPoints spell out for themselves.
    return ValueAsColor(section, key, Color(0, 0, 0, 255));
}

Point OrvanConfigFile::ReadPoint(const std::string& section, const std::string& key, int x, int y)
{
    return ValueAsPoint(section, key, Point(x, y));
}

void OrvanConfigFile::ReadLose()
{
    // Just the name of the picture is kept here, unlike the font below, which is created at once
    // and has to be freed.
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
    // The defaults in this method are real playing values, not just zeros, so a file may leave out
    // these keys and still give 3 lives or a first bonus life score of 50000.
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
    // The point is used as a pair of numbers and not as a position. Without the key, bonusTime is
    // (15, 30), which puts 15 into _bonusTimeValuesX and 30 into _bonusTimeValuesY. The item and
    // win bonuses below are unpacked in the same way.
    const Point bonusTime = ReadPoint("game", "bonustimevalues", 15, 30);
    _bonusTimeValuesX = bonusTime.x;
    _bonusTimeValuesY = bonusTime.y;
    const Point itemBonus = ReadPoint("game", "itembonuspoints", 100, 500);
    _itemBonusPointsX = itemBonus.x;
    _itemBonusPointsY = itemBonus.y;
    _itemBonusIncrement = ReadInt("game", "itembonusincrement", 10);
    // The default pair gives 100 for X and 5000 for Y; the increment has a key of its own and is
    // not part of the pair.
    const Point winBonus = ReadPoint("game", "winbonuspoints", 100, 5000);
    _winBonusPointsX = winBonus.x;
    _winBonusPointsY = winBonus.y;
    _winBonusIncrement = ReadInt("game", "winbonusincrement", 10);
}

void OrvanConfigFile::ReadLevels()
{
    // Numbers are tried in rising order, so the list ends up sorted, which the check below depends
    // on. A null from ReadLevel does not stop the loop: level 5 is still found when 3 and 4 are
    // absent.
    for (int n = 1; n <= MaxLevels; ++n)
        if (LevelInfo* level = ReadLevel(n))
            _levels.push_back(level);

    // Records are looked up by number; a gap is legal but most likely a slip in the file.
    int expected = 1;
    // With levels 1, 2 and 5, expected is 3 when level 5 comes up. The inner loop warns about 3
    // and 4, and expected then becomes 6. Numbers after the last level found are not reported,
    // since nothing in the list tells whether more were meant.
    for (const LevelInfo* level : _levels) {
        for (; expected < level->_number; ++expected)
            DebugVar(-1, "WARNING: %s has no level %d, but a level %d", GetFileName().c_str(), expected,
                     level->_number);
        expected = level->_number + 1;
        // Such a level is reported but stays in the list, so code that takes the first round of a
        // level has to allow for an empty list.
        if (level->_rounds.empty())
            DebugVar(-1, "WARNING: level %d of %s has no rounds", level->_number, GetFileName().c_str());
        // Counting starts again at 1 for each level. A level with just rounds 2 and 3 gets one
        // warning, for round 1.
        int round = 1;
        for (const RoundInfo* info : level->_rounds) {
            for (; round < info->_roundNumber; ++round)
                DebugVar(-1, "WARNING: level %d of %s has no round %d, but a round %d", level->_number,
                         GetFileName().c_str(), round, info->_roundNumber);
            round = info->_roundNumber + 1;
        }
    }
}

// Builds one level with its rounds, or returns null when the section has no picture. The caller
// takes over the new object; ReadLevels puts it into _levels, from where the destructor frees it.
LevelInfo* OrvanConfigFile::ReadLevel(int number)
{
    const std::string section = Key("level%d", number);
    // The "img" key decides whether the level exists. The empty default tells a missing key from a
    // given one, and without it the other keys of the section are not looked at.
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
    // Numbers missing from the section become 0 here, and the level is still accepted.
    level->_firstItemNum = ReadInt(section, "firstitemnum", 0);
    level->_statueEyesImageName = ReadString(section, "statueeyesimg", "0");
    level->_statueEyesPos = ReadPoint(section, "statueeyespos", 0, 0);
    level->_statueEyesFrames = ReadInt(section, "statueeyesframes", 0);
    level->_statueEyesAnimSpeed = ReadInt(section, "statueeyesanimspeed", 0);
    // The first sequence has no digit in its key, while the others end in 2 to 5.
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

    // A round without a picture is skipped, not taken as the end, so later rounds are still read.
    // Their place in the list can therefore differ from their number: with rounds 1 and 3, the
    // second entry has _roundNumber 3.
    for (int r = 1; r <= MaxRounds; ++r) {
        if (ReadString(section, Key("r%dimg", r), "").empty())
            continue;
        auto* round = new RoundInfo;
        // The test above has already found this key with a value, so the "0" default does not come
        // into play.
        round->_imageName = ReadString(section, Key("r%dimg", r), "0");
        round->_levelNumber = number;
        round->_roundNumber = r;
        // Rows are numbered from 0 and end at the first empty one. With r1row0, r1row1 and r1row3
        // in the file, round 1 gets two rows and row 3 is ignored. Stopping there keeps the
        // position in _rows equal to the number in the key.
        for (int j = 0; j < MaxLayoutRows; ++j) {
            const std::string row = ReadString(section, Key("r%drow%d", r, j), "");
            if (row.empty())
                break;
            round->_rows.push_back(row);
        }
        // The second layout has its own keys, such as hir1row0, and its own end. It may have a
        // different number of rows than _rows, or none, and it does not fall back to the first
        // layout.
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
        // These three counts default to 5 one by one; _items4 and _items5 do not take over a value
        // given for _items.
        round->_items = ReadInt(section, Key("r%ditems", r), 5);
        round->_items4 = ReadInt(section, Key("hi4r%ditems", r), 5);
        round->_items5 = ReadInt(section, Key("hi5r%ditems", r), 5);
        round->_curseFreq = ReadInt(section, Key("r%dcursefreq", r), 0);
        round->_curseRow = ReadInt(section, Key("r%dcurserow", r), 0);
        // Read as a point, so this one key carries two numbers.
        round->_bonusFreq = ReadPoint(section, Key("r%dbonusfreq", r), 0, 0);
        round->_bonusTimes = ReadInt(section, Key("r%dbonustimes", r), 0);
        round->_statueImageName = ReadString(section, Key("r%dstatueimg", r), "0");
        // From here the level holds the round. Both are reached through _levels when the
        // configuration is destroyed.
        level->_rounds.push_back(round);
    }
    return level;
}

// Taking a reference to an array of exactly GemImageSlots pointers makes passing an array of
// another size an error at build time. The pattern needs one %d for the slot: "item%dm" with 1
// gives "item1m", which goes into images[1].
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
    // These three are kept apart from the numbered arrays: they are made with 20 where the gem
    // images use 4, and without the flag for own alpha. Their keys end in a further digit, so they
    // do not clash with the "item%dm" pattern.
    _curseMatchImage1 = NewImage("spacesitems", "item10m1", false, 20, 1);
    _curseMatchImage2 = NewImage("spacesitems", "item10m2", false, 20, 1);
    _curseMatchImage3 = NewImage("spacesitems", "item10m3", false, 20, 1);
    // The digit after "buried" is fixed text and picks the array; the %d is the slot. Slot 2 of
    // this array comes from "buried1-2".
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
    // The last three arguments are key names in the same section, not values.
    _popupFont = NewFont("popuppoints", "font", "fontsize", "fontstyle");
    _popupTime = ReadInt("popuppoints", "time", 0);
    _popupDistance = ReadInt("popuppoints", "distance", 0);
}

void OrvanConfigFile::ReadBigText()
{
    // Offset n and image n belong to the same slot, so the two loops have to cover the same range.
    for (int n = 1; n < BigTextSlots; ++n)
        _bigTextOffsets[n] = ReadInt("bigtext", Key("bigtextoffset%d", n), 0);
    for (int n = 1; n < BigTextSlots; ++n)
        _bigTextImages[n] = NewImage("bigtext", Key("img%d", n), false, 1, 1);
    _bigTextPos = ReadPoint("bigtext", "pos", 0, 0);
    _bigTextCenterPos = ReadPoint("bigtext", "centerpos", 0, 0);
    _bigTextSpeed = ReadInt("bigtext", "speed", 0);
    _bigTextDelaySpeed = ReadInt("bigtext", "delayspeed", 0);
    // Read as a double without ReadInt, so that a scale such as 0.5 keeps its fraction.
    _bigTextScale = static_cast<double>(Value("bigtext", "scale", 0.0));
    _bigTextDigitsImage = NewImage("bigtext", "imgnums", false, 10, 1);
    _bonusPos = ReadPoint("bigtext", "bonuspos", 0, 0);
    _bonusDigitsPos = ReadPoint("bigtext", "bonusdigitspos", 0, 0);
    _bonusDigitsOffsetPos = ReadPoint("bigtext", "bonusdigitsoffsetpos", 0, 0);
}

void OrvanConfigFile::ReadOverlays()
{
    // The four border pictures are loaded together with the board data in the constructor, not in
    // a late group, and each has its own position key.
    _overlayTopImage = NewImage("overlays", "top", false, 1, 1);
    _overlayLeftImage = NewImage("overlays", "left", false, 1, 1);
    _overlayBottomImage = NewImage("overlays", "bottom", false, 1, 1);
    _overlayRightImage = NewImage("overlays", "right", false, 1, 1);
    _overlayTopPos = ReadPoint("overlays", "toppos", 0, 0);
    _overlayLeftPos = ReadPoint("overlays", "leftpos", 0, 0);
    _overlayBottomPos = ReadPoint("overlays", "bottompos", 0, 0);
    _overlayRightPos = ReadPoint("overlays", "rightpos", 0, 0);
    // The logo carries its own alpha.
    _logoImage = NewImage("overlays", "logo", true, 1, 1);
    _logoPos = ReadPoint("overlays", "logopos", 0, 0);
}

void OrvanConfigFile::ReadTimer()
{
    _timerPos = ReadPoint("timer", "pos", 0, 0);
    _timerBarOffset = ReadPoint("timer", "baroffset", 0, 0);
    _timerTicks = ReadInt("timer", "ticks", 0);
    // One slot number joins the bar, tongue and eye pictures. The bar is made with 3 where the
    // other two have 1, so the three cannot be swapped for each other.
    for (int n = 1; n < LevelSlots; ++n) {
        _timerImages[n] = NewImage("timer", Key("img%d", n), false, 3, 1);
        _timerTongueImages[n] = NewImage("timer", Key("imgtongue%d", n), false, 1, 1);
        _timerEyeImages[n] = NewImage("timer", Key("imgeye%d", n), false, 1, 1);
    }
    _timerEyePos = ReadPoint("timer", "eyepos", 0, 0);
}

void OrvanConfigFile::ReadMenuButton()
{
    // A single position serves the whole array of button pictures.
    _menuButtonPos = ReadPoint("menubutton", "pos", 0, 0);
    for (int n = 1; n < LevelSlots; ++n)
        _menuButtonImages[n] = NewImage("menubutton", Key("img%d", n), false, 4, 1);
}

void OrvanConfigFile::ReadScore()
{
    _scorePos = ReadPoint("score", "pos", 0, 0);
    // The spelling "lable" is part of the file format, here and in "lablewidth" and the section
    // "levellable". Changing it in the code alone would make the lookups fall back to their
    // defaults.
    _scoreLabelPos = ReadPoint("score", "lablepos", 0, 0);
    _scoreShadow = ReadPoint("score", "shadow", 0, 0);
    _scoreColor = ReadColor("score", "col");
    _scoreWidth = ReadInt("score", "width", 0);
    _scoreLabelWidth = ReadInt("score", "lablewidth", 0);
    _scoreFont = NewFont("score", "font", "fontsize", "fontstyle");
}

void OrvanConfigFile::ReadLives()
{
    _livesImage = NewImage("lives", "img", true, 2, 1);
    _livesPos = ReadPoint("lives", "pos", 0, 0);
    // The digit picture takes its count from LivesDigitFrames, while the big text digits use 10,
    // so the two sets are not interchangeable.
    _livesDigitsImage = NewImage("lives", "imgnums", true, LivesDigitFrames, 1);
    _livesNumsPos = ReadPoint("lives", "numspos", 0, 0);
}

void OrvanConfigFile::ReadLevelLabel()
{
    // One position is shared by the label, while the colours below are held per slot from 1 to
    // RankSlots - 1.
    _levelLabelPos = ReadPoint("levellable", "pos", 0, 0);
    for (int n = 1; n < RankSlots; ++n)
        _levelLabelColors[n] = ReadColor("levellable", Key("col%d", n));
}

void OrvanConfigFile::ReadLevelsDialog()
{
    // This section yields names and positions but creates no images, so the destructor has nothing
    // to free for it. A missing name is stored as "0".
    _between0ImageName = ReadString("levelsdialog", "between0img", "0");
    _between0ContinuePos = ReadPoint("levelsdialog", "between0continuepos", 0, 0);
    _betweenBackImageName = ReadString("levelsdialog", "betweenbackimg", "0");
    _againImageName = ReadString("levelsdialog", "againimg", "0");
    _menuImageName = ReadString("levelsdialog", "menuimg", "0");
    _continueImageName = ReadString("levelsdialog", "continueimg", "0");
    _startImageName = ReadString("levelsdialog", "startimg", "0");
    _endImageName = ReadString("levelsdialog", "endimgname", "0");
    _endImagePos = ReadPoint("levelsdialog", "endimgpos", 0, 0);
}

// Reads the part of the replay section that is needed without its pictures. LoadReplayPictures
// reads the image keys from the same section later, so a change to the section may concern both
// methods.
void OrvanConfigFile::ReadReplay()
{
    _replayOverlayPos = ReadPoint("replay", "overlaypos", 0, 0);
    _replayButton1PosA = ReadPoint("replay", "button1posa", 0, 0);
    _replayButton1PosB = ReadPoint("replay", "button1posb", 0, 0);
    _replayButton2PosA = ReadPoint("replay", "button2posa", 0, 0);
    _replayButton2PosB = ReadPoint("replay", "button2posb", 0, 0);
    _replayRadioPos = ReadPoint("replay", "radiopos", 0, 0);
    _replayRadioSpacing = ReadInt("replay", "radiospacing", 0);
    for (int n = 1; n < RankSlots; ++n)
        _replayColors[n] = ReadColor("replay", Key("color%d", n));
    _replayBoardsPos = ReadPoint("replay", "boardspos", 0, 0);
    _replaySkullPos = ReadPoint("replay", "skullpos", 0, 0);
    _replaySkullSound = ReadString("replay", "skullsound", "0");
    _replaySkullSpeed = ReadInt("replay", "skullspeed", 0);
    _replaySkullLoops = ReadInt("replay", "skullloops", 0);
    _replaySliderPos = ReadPoint("replay", "sliderpos", 0, 0);
    _replaySliderOrientation = ReadInt("replay", "sliderorientation", 0);
    // Both fonts share the family and style keys and differ in the size key alone.
    _replayFont1 = NewFont("replay", "font", "fontsize1", "fontstyle");
    _replayFont2 = NewFont("replay", "font", "fontsize2", "fontstyle");
    _replayFontColor = ReadColor("replay", "fontcol");
    _replayFontShadowColor = ReadColor("replay", "fontshadowcol");
    _replayTitleText = ReadString("replay", "titletext", "0");
    _replayTitlePos = ReadPoint("replay", "titlepos", 0, 0);
    _replayTitleColor = ReadColor("replay", "titlecol");
    _replayTextShadow = ReadInt("replay", "replaytextshadow", 0);
    _replayTextShadowColor = ReadColor("replay", "replaytextshadowcol");
    _replayLevelPos = ReadPoint("replay", "levelpos", 0, 0);
    _replayLevelColor = ReadColor("replay", "levelcol");
    _replayYourHighestPos = ReadPoint("replay", "yourhighestpos", 0, 0);
    _replayHighestPos = ReadPoint("replay", "highestpos", 0, 0);
    _replayAchievedByPos = ReadPoint("replay", "achievedbypos", 0, 0);
}

// Called through LoadPictures, whose flag protects the pointers assigned here from being
// overwritten by a second load.
void OrvanConfigFile::LoadReplayPictures()
{
    _replayImage = NewImage("replay", "img", false, 1, 1);
    _replayOverlayImage = NewImage("replay", "overlayimg", false, 1, 1);
    _replayButton1Image = NewImage("replay", "button1img", false, 1, 1);
    _replayButton2ImageA = NewImage("replay", "button2imga", false, 1, 1);
    _replayButton2ImageB = NewImage("replay", "button2imgb", false, 1, 1);
    for (int n = 1; n < RankSlots; ++n)
        _replayRadioImages[n] = NewImage("replay", Key("radio%dimg", n), false, 1, 1);
    _replayBoardsImage = NewImage("replay", "boardsimg", false, 1, 1);
    _replayBoardsOutlineImage = NewImage("replay", "boardsoutlineimg", false, 1, 1);
    _replaySkullImage = NewImage("replay", "skullimg", false, 1, 1);
    _replaySliderImage = NewImage("replay", "sliderimg", false, 1, 1);
    _replaySliderKnobImage = NewImage("replay", "sliderknobimg", false, 1, 1);
    // The image pointer may be null, so it is tested before the call. Of the replay pictures, just
    // the slider knob has its transparency set here.
    if (_replaySliderKnobImage)
        _replaySliderKnobImage->UseTransparency(true, false);
}

void OrvanConfigFile::ReadEndRound()
{
    _endRoundDialogPos = ReadPoint("endround", "dialogpos", 0, 0);
    _endRoundImage1Pos = ReadPoint("endround", "img1pos", 0, 0);
    _endRoundImage2Pos = ReadPoint("endround", "img2pos", 0, 0);
    _endRoundTryAgainPos = ReadPoint("endround", "imgtryagainpos", 0, 0);
    _endRoundButton1Pos = ReadPoint("endround", "button1pos", 0, 0);
    _endRoundButton2Pos = ReadPoint("endround", "button2pos", 0, 0);
    _endRoundArrowsPos = ReadPoint("endround", "arrowspos", 0, 0);
    _endRoundXPos = ReadPoint("endround", "xpos", 0, 0);
    _endRoundRankPos = ReadPoint("endround", "rankpos", 0, 0);
    _endRoundRankSpace = ReadInt("endround", "rankspace", 0);
    // Path points are read in the constructor although the path picture comes with the late group.
    // Slot n is read from "p" and the number, so "p1" fills _endRoundPath[1].
    for (int n = 1; n < PathSlots; ++n)
        _endRoundPath[n] = ReadPoint("endround", Key("p%d", n), 0, 0);
    // The dialog draws with fonts of the replay look, as objects of its own.
    _endRoundFont1 = NewFont("replay", "font", "fontsize1", "fontstyle");
    // The destructor deletes these fonts as well as _replayFont1 and _replayFont2. Copying the
    // replay pointers instead of making new fonts would delete the same objects twice.
    _endRoundFont2 = NewFont("replay", "font", "fontsize2", "fontstyle");
    _endRoundFontColor = ReadColor("endround", "fontcol");
    _endRoundTextShadow = ReadInt("endround", "textshadow", 0);
    _endRoundFontShadowColor = ReadColor("endround", "fontshadowcol");
    _endRoundLevelPos = ReadPoint("endround", "levelpos", 0, 0);
    _endRoundRankOffsetY = ReadInt("endround", "rankoffsety", 0);
    _endRoundScorePos = ReadPoint("endround", "scorepos", 0, 0);
    _endRoundHiScorePos = ReadPoint("endround", "hiscorepos", 0, 0);
    _endRoundAchievedByPos = ReadPoint("endround", "achievedbypos", 0, 0);
    _endRoundStoryPos = ReadPoint("endround", "storypos", 0, 0);
    // The story text gets a size as well as a position; without the key both sides are 0.
    _endRoundStoryDim = ValueAsDimension("endround", "storydim", Dimension(0, 0));
    _endRoundStoryFontColor = ReadColor("endround", "storyfontcol");
    _endRoundStoryFont = NewFont("endround", "storyfont", "storyfontsize", "storyfontstyle");
    for (int n = 1; n < RankSlots; ++n)
        _endRoundColors[n] = ReadColor("endround", Key("color%d", n));
}

void OrvanConfigFile::LoadEndRoundPictures()
{
    _endRoundImage = NewImage("endround", "img", false, 1, 1);
    _endRoundImage1 = NewImage("endround", "img1", false, 1, 1);
    _endRoundImage2 = NewImage("endround", "img2", false, 1, 1);
    _endRoundTryAgainImage = NewImage("endround", "imgtryagain", false, 1, 1);
    // These three are drawn into the dialog's keyed background: copied with their corner colour
    // they would punch holes in it.
    for (Image* picture : {_endRoundImage1, _endRoundImage2, _endRoundTryAgainImage}) {
        // The loop copies the pointers when it starts, so it has to come after the three images
        // are assigned. A null picture is passed over, and the remaining ones are still handled.
        if (picture)
            picture->UseTransparency(true, false);
    }
    _endRoundButton1Image = NewImage("endround", "button1img", false, 1, 1);
    _endRoundButton2Image = NewImage("endround", "button2img", false, 1, 1);
    _endRoundArrowsImage = NewImage("endround", "arrowsimg", false, 1, 1);
    _endRoundXImage = NewImage("endround", "ximg", false, 1, 1);
    _endRoundRankImage = NewImage("endround", "rankimg", false, 1, 1);
    _endRoundPathImage = NewImage("endround", "pathimg", false, 1, 1);
}

void OrvanConfigFile::ReadHighScores()
{
    _highScoresTextColor = ReadColor("highscores", "textcolor");
    _highScoresButton1Pos = ReadPoint("highscores", "button1pos", 0, 0);
    _highScoresButton2Pos = ReadPoint("highscores", "button2pos", 0, 0);
    _highScoresLevelPos = ReadPoint("highscores", "levelpos", 0, 0);
    _highScoresLevelsPos = ReadPoint("highscores", "levelspos", 0, 0);
    _highScoresRanksPos = ReadPoint("highscores", "rankspos", 0, 0);
    // Position and line spacing come in two sets, with and without a 5 in the key. Neither falls
    // back to the other, so a file that gives one set leaves the other at zero.
    _highScoresScoresPos5 = ReadPoint("highscores", "scorespos5", 0, 0);
    _highScoresScoresPos = ReadPoint("highscores", "scorespos", 0, 0);
    _highScoresVerticalSpacing5 = ReadInt("highscores", "verticalspacing5", 0);
    _highScoresVerticalSpacing = ReadInt("highscores", "verticalspacing", 0);
    _highScoresPositionWidth = ReadInt("highscores", "positionwidth", 0);
    _highScoresNameWidth = ReadInt("highscores", "namewidth", 0);
    _highScoresScoreWidth = ReadInt("highscores", "scorewidth", 0);
    _highScoresNameOffset = ReadInt("highscores", "nameoffset", 0);
    _highScoresScoreOffset = ReadInt("highscores", "scoreoffset", 0);
}

void OrvanConfigFile::LoadHighScoresPictures()
{
    // Here the file keys describe the buttons as showing level or game scores, while the members
    // drop the "show"; match them by the key when editing the data.
    _highScoresLevelScoresImage = NewImage("highscores", "showlevelscoresimg", false, 1, 1);
    _highScoresGameScoresImage = NewImage("highscores", "showgamescoresimg", false, 1, 1);
    _highScoresDoneImage = NewImage("highscores", "doneimg", false, 1, 1);
    _highScoresLevelImage = NewImage("highscores", "level", false, 1, 1);
    _highScoresLevelsImage = NewImage("highscores", "levels", false, 1, 1);
    _highScoresRanksImage = NewImage("highscores", "ranks", false, 1, 1);
}

void OrvanConfigFile::ReadMusic()
{
    // Just the file name is stored, with "0" for none; nothing is opened or played here.
    _endRoundMusicFile = ReadString("music", "AU_ENDROUND_MUSIC", "0");
}

void OrvanConfigFile::ReadInstruct()
{
    _instructPos = ReadPoint("instruct", "instructpos", 0, 0);
    _instructTextPos = ReadPoint("instruct", "instructtextpos", 0, 0);
    _instructButtonPos = ReadPoint("instruct", "buttonpos", 0, 0);
    _instructSkullPos = ReadPoint("instruct", "skullpos", 0, 0);
    // The font is made at once, even if the instruction pictures are not requested, and is freed
    // by the destructor either way.
    _instructFont = NewFont("instruct", "font", "fontsize", "fontstyle");
    _instructFontColor = ReadColor("instruct", "fontcol");
}

void OrvanConfigFile::LoadInstructPictures()
{
    // Three keys of one section that are easy to mix up: "img" and "instructimg" are separate
    // pictures, and "buttonimg" pairs with the "buttonpos" read earlier.
    _instructImage = NewImage("instruct", "img", false, 1, 1);
    _instructInstructImage = NewImage("instruct", "instructimg", false, 1, 1);
    _instructButtonImage = NewImage("instruct", "buttonimg", false, 1, 1);
}

void OrvanConfigFile::ReadHints()
{
    // One position for the hint and one for its button apply to the whole set, as the numbered
    // hints have no position keys.
    _hintPos = ReadPoint("hints", "hintpos", 0, 0);
    _hintButtonPos = ReadPoint("hints", "buttonpos", 0, 0);
}

void OrvanConfigFile::LoadHintPictures()
{
    // The balloon and the button picture are shared by the hints, so they stand outside the
    // numbered array.
    _hintBalloonImage = NewImage("hints", "balloon", false, 1, 1);
    _hintDoneImage = NewImage("hints", "donesmall", false, 1, 1);
    for (int n = 1; n < HintSlots; ++n)
        _hintImages[n] = NewImage("hints", Key("hint%d", n), false, 1, 1);
}

void OrvanConfigFile::ReadText()
{
    // Each row ties a key of the "text" section to the string member it fills, by way of a pointer
    // to member. A new text needs a member and one row here, and no further code as long as "0"
    // will do for a missing key.
    const struct {
        const char* key;
        std::string OrvanConfigFile::*member;
    } texts[] = {
        {"level", &OrvanConfigFile::_textLevel},
        {"explorer", &OrvanConfigFile::_textExplorer},
        {"adventurer", &OrvanConfigFile::_textAdventurer},
        {"excavator", &OrvanConfigFile::_textExcavator},
        {"surveyor", &OrvanConfigFile::_textSurveyor},
        {"researcher", &OrvanConfigFile::_textResearcher},
        {"points", &OrvanConfigFile::_textPoints},
        {"highgame", &OrvanConfigFile::_textHighGame},
        {"first", &OrvanConfigFile::_textFirst},
        {"second", &OrvanConfigFile::_textSecond},
        {"third", &OrvanConfigFile::_textThird},
        {"th", &OrvanConfigFile::_textTh},
        {"highlevel", &OrvanConfigFile::_textHighLevel},
        {"yourhighest", &OrvanConfigFile::_textYourHighest},
        {"highest", &OrvanConfigFile::_textHighest},
        {"achievedby", &OrvanConfigFile::_textAchievedBy},
        {"skip1", &OrvanConfigFile::_textSkip1},
        {"score", &OrvanConfigFile::_textScore},
        {"skip2", &OrvanConfigFile::_textSkip2},
        {"skip3", &OrvanConfigFile::_textSkip3},
        {"accept", &OrvanConfigFile::_textAccept},
        {"enterreplay", &OrvanConfigFile::_textEnterReplay},
        {"replay1", &OrvanConfigFile::_textReplay1},
        {"replay2", &OrvanConfigFile::_textReplay2},
        {"replay3", &OrvanConfigFile::_textReplay3},
        {"replay4", &OrvanConfigFile::_textReplay4},
        {"continue", &OrvanConfigFile::_textContinue},
        {"return", &OrvanConfigFile::_textReturn},
        {"autosave", &OrvanConfigFile::_textAutosave},
        {"return1", &OrvanConfigFile::_textReturn1},
        {"return2", &OrvanConfigFile::_textReturn2},
        {"return3", &OrvanConfigFile::_textReturn3},
        {"return4", &OrvanConfigFile::_textReturn4},
        {"return5", &OrvanConfigFile::_textReturn5},
        {"return6", &OrvanConfigFile::_textReturn6},
        {"restart", &OrvanConfigFile::_textRestart},
        {"endgame1", &OrvanConfigFile::_textEndGame1},
        {"endgame2", &OrvanConfigFile::_textEndGame2},
        {"endgame3", &OrvanConfigFile::_textEndGame3},
        {"endgame4", &OrvanConfigFile::_textEndGame4},
        {"alsolose", &OrvanConfigFile::_textAlsoLose},
        {"empty", &OrvanConfigFile::_textEmpty},
    };
    // The pointer to member is applied to this object, so each pass fills one field. With the
    // first row, the value of "level" goes to _textLevel.
    for (const auto& text : texts)
        this->*text.member = ReadString("text", text.key, "0");
    // Data sets older than the message still say something a player can read.
    _textBadBoard1 = ReadString("text", "badboard1", "This board could not be loaded.");
    // The two board messages stay out of the table because its loop gives the same "0" default to
    // each row, while these need a full sentence of their own.
    _textBadBoard2 = ReadString("text", "badboard2", "Your progress is kept. Back to the menu.");
}
