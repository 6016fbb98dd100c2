#pragma once

#include <string>

#include "framework/Export.h"
#include "framework/dialogs/ConfigFileDialogResizable.h"
#include "framework/geometry/Color.h"
#include "framework/geometry/Point.h"

class Font;
class Image;

// The layout of the engine's high-score and replay screens: images, positions, fonts, colours,
// the rank titles, ordinals and labels, and the name shown in an empty row of the best-games
// table. Every key is read once, here, with fallback to the parent file; the screens read the
// members directly. Missing images and fonts are null, and the screens allow for that. The reader
// owns every image and font it makes.
class FRAMEWORK_API ConfigFileHighScores : public ConfigFileDialogResizable {
public:
    // Ranks are numbered 1 to 5; slot 0 of the rank tables is unused.
    static constexpr int RankSlots = 6;

    ConfigFileHighScores(const std::string& file, ConfigFile* parent, bool slowLoad);
    ~ConfigFileHighScores() override;

    // "game"
    int _dialogFadeTime = 200;
    Point _dialogShadow{0, 0};

    // "replay"
    Image* _replayImage = nullptr;
    Image* _replayOverlayImage = nullptr;
    Image* _replayButton1Image = nullptr;
    Image* _replayButton2ImageA = nullptr;
    Image* _replayButton2ImageB = nullptr;
    Image* _replayRadioImages[RankSlots] = {};
    Image* _replayBoardsImage = nullptr;
    Image* _replayBoardsOutlineImage = nullptr;
    Image* _replaySkullImage = nullptr;
    Image* _replaySliderImage = nullptr;
    Image* _replaySliderKnobImage = nullptr;
    Point _replayOverlayPos{0, 0};
    Point _replayButton1PosA{0, 0};
    Point _replayButton1PosB{0, 0};
    Point _replayButton2PosA{0, 0};
    Point _replayButton2PosB{0, 0};
    Point _replayRadioPos{0, 0};
    Point _replayBoardsPos{0, 0};
    Point _replaySkullPos{0, 0};
    Point _replaySliderPos{0, 0};
    Point _replayTitlePos{0, 0};
    // The screens centre the caption and write its x here.
    Point _replayLevelPos{0, 0};
    Point _replayYourHighestPos{0, 0};
    Point _replayHighestPos{0, 0};
    Point _replayAchievedByPos{0, 0};
    int _replayRadioSpacing = 0;
    int _replaySkullSpeed = 0;
    int _replaySkullLoops = 0;
    int _replaySliderOrientation = 0;
    int _replayTextShadow = 0;
    std::string _replaySkullSound = "0";
    std::string _replayTitleText = "0";
    Color _replayColors[RankSlots];
    Color _replayFontColor{0, 0, 0, 255};
    Color _replayFontShadowColor{0, 0, 0, 255};
    Color _replayTitleColor{0, 0, 0, 255};
    Color _replayTextShadowColor{0, 0, 0, 255};
    Color _replayLevelColor{0, 0, 0, 255};
    Font* _replayFont1 = nullptr;
    Font* _replayFont2 = nullptr;

    // "highscores"
    Image* _highScoresLevelScoresImage = nullptr;
    Image* _highScoresGameScoresImage = nullptr;
    Image* _highScoresDoneImage = nullptr;
    Image* _highScoresLevelImage = nullptr;
    Image* _highScoresLevelsImage = nullptr;
    Image* _highScoresRanksImage = nullptr;
    Color _highScoresTextColor{0, 0, 0, 255};
    Point _highScoresButton1Pos{0, 0};
    Point _highScoresButton2Pos{0, 0};
    Point _highScoresLevelPos{0, 0};
    Point _highScoresLevelsPos{0, 0};
    Point _highScoresRanksPos{0, 0};
    Point _highScoresScoresPos5{0, 0};
    Point _highScoresScoresPos{0, 0};
    int _highScoresVerticalSpacing5 = 0;
    int _highScoresVerticalSpacing = 0;
    int _highScoresPositionWidth = 0;
    int _highScoresNameWidth = 0;
    int _highScoresScoreWidth = 0;
    int _highScoresNameOffset = 0;
    int _highScoresScoreOffset = 0;

    // "text"
    std::string _textLevel = "0";
    std::string _textExplorer = "0";
    std::string _textAdventurer = "0";
    std::string _textExcavator = "0";
    std::string _textSurveyor = "0";
    std::string _textResearcher = "0";
    std::string _textHighGame = "0";
    std::string _textFirst = "0";
    std::string _textSecond = "0";
    std::string _textThird = "0";
    std::string _textTh = "0";
    std::string _textHighLevel = "0";
    std::string _textYourHighest = "0";
    std::string _textHighest = "0";
    std::string _textAchievedBy = "0";
    std::string _textEmpty = "0";
};
