/*
 * Reads every setting of the high-score and replay screens once, in the constructor, and keeps
 * them as plain members. Small helpers give each kind of value one shared fallback, so an absent
 * key yields zero, the origin, black or the text "0" unless the call says otherwise. The
 * constructor goes through the sections game, replay, highscores and text in turn, and the
 * destructor frees the images and fonts it made.
 */
#include "framework/shell/ConfigFileHighScores.h"

#include <cstdio>

#include "framework/media/Font.h"
#include "framework/media/Image.h"

namespace {

const Color Black(0, 0, 0, 255);

// Builds the key for a numbered entry: "radio%dimg" with 3 gives "radio3img". The pattern must
// hold exactly one %d, and a key longer than 31 characters would be cut short.
std::string NumberedKey(const char* pattern, int n)
{
    char key[32];
    std::snprintf(key, sizeof key, pattern, n);
    return key;
}

// The file gives numbers as doubles; callers get them as int through ToInt.
int NumberOf(ConfigFile& file, const std::string& section, const std::string& key, double defaultValue)
{
    return ConfigFile::ToInt(file.Value(section, key, defaultValue));
}

// An absent key gives "0", not an empty string, which matches the members' own initial values.
std::string TextOf(ConfigFile& file, const std::string& section, const std::string& key)
{
    return file.Value(section, key, "0").Text();
}

Point PointOf(ConfigFile& file, const std::string& section, const std::string& key)
{
    return file.ValueAsPoint(section, key, Point(0, 0));
}

Color ColorOf(ConfigFile& file, const std::string& section, const std::string& key)
{
    return file.ValueAsColor(section, key, Black);
}

} // namespace

// The base constructor is given the file and parent first, so the lookups below can already be
// made.
ConfigFileHighScores::ConfigFileHighScores(const std::string& file, ConfigFile* parent, bool slowLoad)
    : ConfigFileDialogResizable(file, parent, slowLoad)
{
    SetName("ConfigFileHighScores");
    _configName = "ConfigFileHighScores";

    // The fade time is the one number here whose fallback is not zero: without the key it is 200.
    _dialogFadeTime = NumberOf(*this, "game", "dialogfadetime", 200);
    _dialogShadow = PointOf(*this, "game", "dialogshadow");

    const std::string replay = "replay";
    _replayImage = NewImage(replay, "img", false, 1, 1);
    _replayOverlayImage = NewImage(replay, "overlayimg", false, 1, 1);
    _replayButton1Image = NewImage(replay, "button1img", false, 1, 1);
    _replayButton2ImageA = NewImage(replay, "button2imga", false, 1, 1);
    _replayButton2ImageB = NewImage(replay, "button2imgb", false, 1, 1);
    // Starts at 1 so that a rank number can be used directly as the index: radio1img to radio5img
    // fill slots 1 to 5, and slot 0 stays null.
    for (int n = 1; n < RankSlots; ++n) {
        _replayRadioImages[n] = NewImage(replay, NumberedKey("radio%dimg", n), false, 1, 1);
    }
    _replayBoardsImage = NewImage(replay, "boardsimg", false, 1, 1);
    _replayBoardsOutlineImage = NewImage(replay, "boardsoutlineimg", false, 1, 1);
    _replaySkullImage = NewImage(replay, "skullimg", false, 1, 1);
    _replaySliderImage = NewImage(replay, "sliderimg", false, 1, 1);
    _replaySliderKnobImage = NewImage(replay, "sliderknobimg", false, 1, 1);
    // The knob is drawn over the track as a sprite of its own; its corners must not hide it.
    if (_replaySliderKnobImage) {
        // Guarded because NewImage may have given null for the knob.
        _replaySliderKnobImage->UseTransparency(true, false);
    }

    _replayOverlayPos = PointOf(*this, replay, "overlaypos");
    _replayButton1PosA = PointOf(*this, replay, "button1posa");
    _replayButton1PosB = PointOf(*this, replay, "button1posb");
    _replayButton2PosA = PointOf(*this, replay, "button2posa");
    _replayButton2PosB = PointOf(*this, replay, "button2posb");
    _replayRadioPos = PointOf(*this, replay, "radiopos");
    _replayBoardsPos = PointOf(*this, replay, "boardspos");
    _replaySkullPos = PointOf(*this, replay, "skullpos");
    _replaySliderPos = PointOf(*this, replay, "sliderpos");
    _replayTitlePos = PointOf(*this, replay, "titlepos");
    _replayLevelPos = PointOf(*this, replay, "levelpos");
    _replayYourHighestPos = PointOf(*this, replay, "yourhighestpos");
    _replayHighestPos = PointOf(*this, replay, "highestpos");
    _replayAchievedByPos = PointOf(*this, replay, "achievedbypos");

    _replayRadioSpacing = NumberOf(*this, replay, "radiospacing", 0);
    _replaySkullSpeed = NumberOf(*this, replay, "skullspeed", 0);
    _replaySkullLoops = NumberOf(*this, replay, "skullloops", 0);
    _replaySliderOrientation = NumberOf(*this, replay, "sliderorientation", 0);
    _replayTextShadow = NumberOf(*this, replay, "replaytextshadow", 0);

    _replaySkullSound = TextOf(*this, replay, "skullsound");
    _replayTitleText = TextOf(*this, replay, "titletext");

    // Filled like the radio images: color1 to color5 go to slots 1 to 5, and slot 0 keeps its
    // default colour.
    for (int n = 1; n < RankSlots; ++n) {
        _replayColors[n] = ColorOf(*this, replay, NumberedKey("color%d", n));
    }
    _replayFontColor = ColorOf(*this, replay, "fontcol");
    _replayFontShadowColor = ColorOf(*this, replay, "fontshadowcol");
    _replayTitleColor = ColorOf(*this, replay, "titlecol");
    _replayTextShadowColor = ColorOf(*this, replay, "replaytextshadowcol");
    _replayLevelColor = ColorOf(*this, replay, "levelcol");

    // Both fonts use the same font and style keys and differ only in the size key, so changing the
    // font in the file changes both.
    _replayFont1 = NewFont(replay, "font", "fontsize1", "fontstyle");
    _replayFont2 = NewFont(replay, "font", "fontsize2", "fontstyle");

    const std::string scores = "highscores";
    _highScoresLevelScoresImage = NewImage(scores, "showlevelscoresimg", false, 1, 1);
    _highScoresGameScoresImage = NewImage(scores, "showgamescoresimg", false, 1, 1);
    _highScoresDoneImage = NewImage(scores, "doneimg", false, 1, 1);
    // These three image keys have no "img" ending. The key "level" also occurs in the text
    // section, where it holds a caption, so the section name is what tells them apart.
    _highScoresLevelImage = NewImage(scores, "level", false, 1, 1);
    _highScoresLevelsImage = NewImage(scores, "levels", false, 1, 1);
    _highScoresRanksImage = NewImage(scores, "ranks", false, 1, 1);
    _highScoresTextColor = ColorOf(*this, scores, "textcolor");
    _highScoresButton1Pos = PointOf(*this, scores, "button1pos");
    _highScoresButton2Pos = PointOf(*this, scores, "button2pos");
    _highScoresLevelPos = PointOf(*this, scores, "levelpos");
    _highScoresLevelsPos = PointOf(*this, scores, "levelspos");
    _highScoresRanksPos = PointOf(*this, scores, "rankspos");
    // Position and vertical spacing each come in two versions, with and without a 5 in the key,
    // and neither falls back to the other: an absent key gives the origin or zero.
    _highScoresScoresPos5 = PointOf(*this, scores, "scorespos5");
    _highScoresScoresPos = PointOf(*this, scores, "scorespos");
    _highScoresVerticalSpacing5 = NumberOf(*this, scores, "verticalspacing5", 0);
    _highScoresVerticalSpacing = NumberOf(*this, scores, "verticalspacing", 0);
    _highScoresPositionWidth = NumberOf(*this, scores, "positionwidth", 0);
    _highScoresNameWidth = NumberOf(*this, scores, "namewidth", 0);
    _highScoresScoreWidth = NumberOf(*this, scores, "scorewidth", 0);
    _highScoresNameOffset = NumberOf(*this, scores, "nameoffset", 0);
    _highScoresScoreOffset = NumberOf(*this, scores, "scoreoffset", 0);

    const std::string text = "text";
    _textLevel = TextOf(*this, text, "level");
    _textExplorer = TextOf(*this, text, "explorer");
    _textAdventurer = TextOf(*this, text, "adventurer");
    _textExcavator = TextOf(*this, text, "excavator");
    _textSurveyor = TextOf(*this, text, "surveyor");
    _textResearcher = TextOf(*this, text, "researcher");
    _textHighGame = TextOf(*this, text, "highgame");
    _textFirst = TextOf(*this, text, "first");
    _textSecond = TextOf(*this, text, "second");
    _textThird = TextOf(*this, text, "third");
    _textTh = TextOf(*this, text, "th");
    _textHighLevel = TextOf(*this, text, "highlevel");
    _textYourHighest = TextOf(*this, text, "yourhighest");
    _textHighest = TextOf(*this, text, "highest");
    _textAchievedBy = TextOf(*this, text, "achievedby");
    _textEmpty = TextOf(*this, text, "empty");
}

ConfigFileHighScores::~ConfigFileHighScores()
{
    // The table holds the addresses of the members, so the loop can clear each pointer as well as
    // free its image. A newly added image member has to be entered here too, or it would leak.
    Image** images[] = {&_replayImage, &_replayOverlayImage, &_replayButton1Image, &_replayButton2ImageA,
                        &_replayButton2ImageB, &_replayBoardsImage, &_replayBoardsOutlineImage, &_replaySkullImage,
                        &_replaySliderImage, &_replaySliderKnobImage, &_highScoresLevelScoresImage,
                        &_highScoresGameScoresImage, &_highScoresDoneImage, &_highScoresLevelImage,
                        &_highScoresLevelsImage, &_highScoresRanksImage};
    for (Image** image : images) {
        delete *image;
        *image = nullptr;
    }
    // The radio images are an array and so have a loop of their own. It includes the unused slot
    // 0, where deleting null does nothing.
    for (Image*& image : _replayRadioImages) {
        delete image;
        image = nullptr;
    }
    delete _replayFont1;
    delete _replayFont2;
    _replayFont1 = _replayFont2 = nullptr;
}
