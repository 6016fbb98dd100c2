/*
 * Holds the values of the game configuration as plain public members, with defaults for many of
 * them, so that other classes read a setting without a call. OrvanGameLogic takes its lives, score
 * thresholds, curse rules and the level table straight from here. Values are ready once the
 * constructor has run, but the pictures of some dialogs come later: LoadPictures makes one group
 * at a time and PicturesLoaded reports which groups are there. A user of such a picture therefore
 * has to load its group first and still cope with a null member.
 */
#pragma once

#include <list>
#include <string>

#include "framework/runtime/ConfigFile.h"
#include "framework/geometry/Color.h"
#include "framework/geometry/Dimension.h"
#include "framework/geometry/Point.h"

// Only pointers to these types appear below, so a declaration is enough here. Code that looks
// inside a level includes its header itself, as OrvanGameLogic.cpp does with LevelInfo.h.
class Font;
class Image;
class LevelInfo;

// The game configuration "cfg/orvan.cfg": every value is read once, in the constructor, into a
// public member that the board and the screens read directly. The object owns its level table,
// images and fonts; every image and font member may be null.
class OrvanConfigFile : public ConfigFile {
public:
    // The pictures of the dialogs a game may never open are decoded when one of them first opens,
    // on the main thread, not with the rest of the file: until then their members are null.
    // Replay: the replay, high-score and score-board dialogs' background, overlay, buttons, board
    // chooser and skull (the end-of-round dialog shows the skull too).
    enum class Pictures { Replay, EndRound, HighScores, Instruct, Hints, Count };
    // Decodes that group's pictures the first time; later calls find them made.
    void LoadPictures(Pictures group);
    void LoadAllPictures();
    // The group must be a real one. Count is the size of the array, so passing it would read one
    // element past the end.
    bool PicturesLoaded(Pictures group) const { return _picturesLoaded[static_cast<int>(group)]; }

    // Gem kinds 1 to 9 and the curse gem 10 have their images at their own index.
    static constexpr int GemImageSlots = 11;
    // Level numbers are used directly as indexes into the LevelSlots tables, so raising this limit
    // enlarges those tables with it.
    static constexpr int MaxLevels = 5;
    static constexpr int MaxRounds = 10;
    // OrvanGameLogic::LoadBoard does not test this limit: it sizes the grids from the number of
    // rows the layout really has.
    static constexpr int MaxLayoutRows = 10;
    // Tables indexed from 1, by level, picture, rank, hint or board; element 0 is never read.
    static constexpr int BigTextSlots = 7;
    // With 5 levels this is 6 elements, of which 1 to 5 are used. Sizing a table with MaxLevels
    // instead would put level 5 past its end.
    static constexpr int LevelSlots = MaxLevels + 1;
    // Ranks run from 1 to 5.
    static constexpr int RankSlots = 6;
    // Hints run from 1 to 8.
    static constexpr int HintSlots = 9;
    // Boards run from 1 to 36.
    static constexpr int PathSlots = 37;
    // The lives count has a frame for every count from 0 to 21: lives stay within 1..21 and the
    // round screen may show one less while a life is being taken.
    static constexpr int LivesDigitFrames = 22;

    OrvanConfigFile(const std::string& fileName, bool slowLoad);
    // The level table goes with this object, so the LevelInfo and RoundInfo pointers that
    // OrvanGameLogic keeps must not be used after it. Images and fonts taken from the members have
    // the same limit.
    ~OrvanConfigFile() override;

    // Levels in increasing number, each with its rounds in increasing number.
    std::list<LevelInfo*> _levels;

    Point _boardPos;
    Dimension _spaceDim;

    // Kept as a name, with no Image member beside it, so it belongs to no Pictures group and
    // whoever shows it has to get the image.
    std::string _loseImageName;
    Point _losePos;
    int _loseWidth = 0;
    int _loseJustify = 0;
    Color _loseColor;
    Font* _loseFont = nullptr;
    std::string _loseText;

    // When set, CountGoalsLeft returns 0 before it looks at the board, so the goal counts as met
    // whatever the cells hold.
    bool _winOnFirstMove = false;
    bool _masterBonusFlag = false;
    // Curse gems are drawn only once the game's cycle has reached this number. 0 allows them from
    // the first cycle, but RandomGem leaves them out in cycle 4 whatever is set here.
    int _curseCycle = 0;
    int _silverCycle = 0;
    // OrvanGameLogic clamps this to 0 to 21 before use, so a larger configured number has no
    // further effect on the starting lives.
    int _lives = 3;
    int _startPoints = 1;
    int _incPoints = 1;
    int _maxMultiple = 10;
    // The score that earns the first extra life. Reset copies it into the logic's running
    // threshold, and AddScore grants no life below it.
    int _bonusLifeScore = 50000;
    // The step added to the threshold after each extra life, not a score of its own. With the
    // defaults the thresholds are 50000, then 150000, then 250000.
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
    // Indexed by the gem value itself, so a grid value has to be tested first: an empty cell is 0,
    // which has no gem picture, and a hole is -99, which is no valid index.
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

    // Entries 1 to 6 are used, and entry n belongs with entry n of _bigTextImages.
    int _bigTextOffsets[BigTextSlots] = {};
    Image* _bigTextImages[BigTextSlots] = {};
    Point _bigTextPos;
    Point _bigTextCenterPos;
    int _bigTextSpeed = 0;
    int _bigTextDelaySpeed = 0;
    double _bigTextScale = 0.0;
    Image* _bigTextDigitsImage = nullptr;
    Point _bonusPos;
    Point _bonusDigitsPos;
    Point _bonusDigitsOffsetPos;

    Image* _overlayTopImage = nullptr;
    Image* _overlayLeftImage = nullptr;
    Image* _overlayBottomImage = nullptr;
    Image* _overlayRightImage = nullptr;
    Point _overlayTopPos;
    Point _overlayLeftPos;
    Point _overlayBottomPos;
    Point _overlayRightPos;
    Image* _logoImage = nullptr;
    Point _logoPos;

    Point _timerPos;
    Point _timerBarOffset;
    int _timerTicks = 0;
    // The three timer tables take the level number as it stands: level 1 uses element 1 and level
    // 5 the last one. An element may be null like any other image here.
    Image* _timerImages[LevelSlots] = {};
    Image* _timerTongueImages[LevelSlots] = {};
    Image* _timerEyeImages[LevelSlots] = {};
    Point _timerEyePos;

    Point _menuButtonPos;
    Image* _menuButtonImages[LevelSlots] = {};

    Image* _livesImage = nullptr;
    Point _livesPos;
    // One image with LivesDigitFrames frames, where the count of lives picks the frame. Raising
    // OrvanGameLogic::MaxLives above 21 would need more frames in the picture as well as a larger
    // constant.
    Image* _livesDigitsImage = nullptr;
    Point _livesNumsPos;

    Point _levelLabelPos;
    Color _levelLabelColors[RankSlots];

    Point _scorePos;
    Point _scoreLabelPos;
    Point _scoreShadow;
    Color _scoreColor;
    int _scoreWidth = 0;
    int _scoreLabelWidth = 0;
    Font* _scoreFont = nullptr;

    // Like the other image names in this group, this is only a name: no decoded picture is held
    // for it here, and LoadPictures has no group for it.
    std::string _between0ImageName;
    Point _between0ContinuePos;
    std::string _betweenBackImageName;
    std::string _againImageName;
    std::string _menuImageName;
    std::string _continueImageName;
    std::string _startImageName;
    std::string _endImageName;
    Point _endImagePos;

    // Null until LoadPictures(Pictures::Replay) has run, while the positions, colors and fonts
    // around it are ready after construction. A dialog may therefore lay itself out before its
    // pictures exist, but not draw them.
    Image* _replayImage = nullptr;
    Image* _replayOverlayImage = nullptr;
    Point _replayOverlayPos;
    Image* _replayButton1Image = nullptr;
    Point _replayButton1PosA;
    Point _replayButton1PosB;
    Image* _replayButton2ImageA = nullptr;
    Point _replayButton2PosA;
    Image* _replayButton2ImageB = nullptr;
    Point _replayButton2PosB;
    Image* _replayRadioImages[RankSlots] = {};
    Point _replayRadioPos;
    int _replayRadioSpacing = 0;
    Color _replayColors[RankSlots];
    Image* _replayBoardsImage = nullptr;
    Image* _replayBoardsOutlineImage = nullptr;
    Point _replayBoardsPos;
    // One image serves two dialogs, the replay dialog and the end-of-round dialog, so replacing or
    // releasing it for one affects the other.
    Image* _replaySkullImage = nullptr;
    Point _replaySkullPos;
    std::string _replaySkullSound;
    int _replaySkullSpeed = 0;
    int _replaySkullLoops = 0;
    Image* _replaySliderImage = nullptr;
    Image* _replaySliderKnobImage = nullptr;
    Point _replaySliderPos;
    int _replaySliderOrientation = 0;
    Font* _replayFont1 = nullptr;
    Font* _replayFont2 = nullptr;
    Color _replayFontColor;
    Color _replayFontShadowColor;
    std::string _replayTitleText;
    Point _replayTitlePos;
    Color _replayTitleColor;
    int _replayTextShadow = 0;
    Color _replayTextShadowColor;
    Point _replayLevelPos;
    Color _replayLevelColor;
    Point _replayYourHighestPos;
    Point _replayHighestPos;
    Point _replayAchievedByPos;

    Point _endRoundDialogPos;
    // The end-of-round pictures from here on wait for Pictures::EndRound; their positions do not.
    Image* _endRoundImage = nullptr;
    Image* _endRoundImage1 = nullptr;
    Point _endRoundImage1Pos;
    Image* _endRoundImage2 = nullptr;
    Point _endRoundImage2Pos;
    Image* _endRoundTryAgainImage = nullptr;
    Point _endRoundTryAgainPos;
    Image* _endRoundButton1Image = nullptr;
    Point _endRoundButton1Pos;
    Image* _endRoundButton2Image = nullptr;
    Point _endRoundButton2Pos;
    Image* _endRoundArrowsImage = nullptr;
    Point _endRoundArrowsPos;
    Image* _endRoundXImage = nullptr;
    Point _endRoundXPos;
    Image* _endRoundRankImage = nullptr;
    Point _endRoundRankPos;
    int _endRoundRankSpace = 0;
    Image* _endRoundPathImage = nullptr;
    // One point for each board, at the board's own number from 1 to 36. Counting boards from 0
    // would shift the whole path and read the unused first element.
    Point _endRoundPath[PathSlots];
    Font* _endRoundFont1 = nullptr;
    Font* _endRoundFont2 = nullptr;
    Color _endRoundFontColor;
    int _endRoundTextShadow = 0;
    Color _endRoundFontShadowColor;
    Point _endRoundLevelPos;
    int _endRoundRankOffsetY = 0;
    Point _endRoundScorePos;
    Point _endRoundHiScorePos;
    Point _endRoundAchievedByPos;
    Point _endRoundStoryPos;
    Dimension _endRoundStoryDim;
    Color _endRoundStoryFontColor;
    Font* _endRoundStoryFont = nullptr;
    Color _endRoundColors[RankSlots];

    Color _highScoresTextColor;
    // The high-score pictures wait for Pictures::HighScores, apart from the layout numbers below
    // them, which are read with the rest of the file.
    Image* _highScoresLevelScoresImage = nullptr;
    Image* _highScoresGameScoresImage = nullptr;
    Image* _highScoresDoneImage = nullptr;
    Point _highScoresButton1Pos;
    Point _highScoresButton2Pos;
    Image* _highScoresLevelImage = nullptr;
    Point _highScoresLevelPos;
    Image* _highScoresLevelsImage = nullptr;
    Point _highScoresLevelsPos;
    Image* _highScoresRanksImage = nullptr;
    Point _highScoresRanksPos;
    Point _highScoresScoresPos5;
    Point _highScoresScoresPos;
    int _highScoresVerticalSpacing5 = 0;
    int _highScoresVerticalSpacing = 0;
    int _highScoresPositionWidth = 0;
    int _highScoresNameWidth = 0;
    int _highScoresScoreWidth = 0;
    int _highScoresNameOffset = 0;
    int _highScoresScoreOffset = 0;

    std::string _endRoundMusicFile;

    Image* _instructImage = nullptr;
    Image* _instructInstructImage = nullptr;
    Point _instructPos;
    Point _instructTextPos;
    Image* _instructButtonImage = nullptr;
    Point _instructButtonPos;
    Point _instructSkullPos;
    Font* _instructFont = nullptr;
    Color _instructFontColor;

    Image* _hintBalloonImage = nullptr;
    Image* _hintDoneImage = nullptr;
    Point _hintPos;
    Point _hintButtonPos;
    // Hint n has its picture at index n, from 1 to 8, and the elements stay null until the Hints
    // group is loaded.
    Image* _hintImages[HintSlots] = {};

    std::string _textLevel;
    std::string _textExplorer;
    std::string _textAdventurer;
    std::string _textExcavator;
    std::string _textSurveyor;
    std::string _textResearcher;
    std::string _textPoints;
    std::string _textHighGame;
    std::string _textFirst;
    std::string _textSecond;
    std::string _textThird;
    std::string _textTh;
    std::string _textHighLevel;
    std::string _textYourHighest;
    std::string _textHighest;
    std::string _textAchievedBy;
    std::string _textSkip1;
    std::string _textScore;
    std::string _textSkip2;
    std::string _textSkip3;
    std::string _textAccept;
    std::string _textEnterReplay;
    std::string _textReplay1;
    std::string _textReplay2;
    std::string _textReplay3;
    std::string _textReplay4;
    std::string _textContinue;
    std::string _textReturn;
    std::string _textAutosave;
    std::string _textReturn1;
    std::string _textReturn2;
    std::string _textReturn3;
    std::string _textReturn4;
    std::string _textReturn5;
    std::string _textReturn6;
    std::string _textRestart;
    std::string _textEndGame1;
    std::string _textEndGame2;
    std::string _textEndGame3;
    std::string _textEndGame4;
    std::string _textAlsoLose;
    std::string _textEmpty;
    // The message of a board that would not load.
    std::string _textBadBoard1;
    std::string _textBadBoard2;

private:
    int ReadInt(const std::string& section, const std::string& key, int defaultValue);
    // Takes no default, unlike ReadInt and ReadString, so a caller cannot choose the fallback for
    // a key that is absent.
    bool ReadBool(const std::string& section, const std::string& key);
    std::string ReadString(const std::string& section, const std::string& key, const std::string& defaultValue);
    Point ReadPoint(const std::string& section, const std::string& key, int x, int y);
    void ReadGame();
    void ReadLose();
    // The order of _levels matters beyond this class: OrvanGameLogic::AdvanceRound takes the first
    // entry with a larger number as the next level, and the front entry when it starts over.
    void ReadLevels();
    LevelInfo* ReadLevel(int number);
    void ReadSpacesItems();
    void ReadPopupPoints();
    // The array is passed by reference with its size in the type, so a table of any other length
    // does not compile and the slot count cannot be lost on the way.
    void ReadGemImages(Image* (&images)[GemImageSlots], const char* pattern);
    Color ReadColor(const std::string& section, const std::string& key);
    void ReadBigText();
    void ReadOverlays();
    void ReadTimer();
    void ReadMenuButton();
    void ReadScore();
    void ReadLives();
    void ReadLevelLabel();
    void ReadLevelsDialog();
    void ReadReplay();
    void ReadEndRound();
    void ReadHighScores();
    void ReadMusic();
    void ReadInstruct();
    void ReadHints();
    // A new value in Pictures needs a loader beside these five, and has to stand before Count.
    void LoadReplayPictures();
    void LoadEndRoundPictures();
    void LoadHighScoresPictures();
    void LoadInstructPictures();
    void LoadHintPictures();

    // Sized by Count and indexed by the enum value, so Count has to stay the last enumerator. The
    // empty braces start each flag as false, meaning not yet loaded.
    bool _picturesLoaded[static_cast<int>(Pictures::Count)] = {};
    void ReadText();
};
