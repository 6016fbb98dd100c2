/*
 * Shows a full-screen page between levels, in one of four forms: the opening story when there is
 * no level record, the lost-game screen, the closing screen for the last level in the last cycle,
 * and otherwise the ordinary page after a level. The constructor settles the form once and picks
 * background, texts and buttons to match. Background and button images are loaded here and owned
 * by the dialog, while fonts, texts and rank pictures are borrowed from the configurations, which
 * therefore have to outlive it.
 */
#include "game/flow/LevelDialog.h"

#include <algorithm>

#include "framework/dialogs/DialogItem.h"
#include "framework/runtime/StringUtils.h"
#include "framework/media/Image.h"
#include "game/board/LevelInfo.h"
#include "game/board/OrvanConfigFile.h"
#include "game/flow/StoryConfigFile.h"

namespace {

constexpr int JustifyLeft = 1;
constexpr int AlignMiddle = 2;
constexpr int AlignTop = 4;

// Stricter than a null check: an Image object exists even when its file did not load, so its
// canvas and size are tested too.
bool HasPixels(Image* image)
{
    return image && image->GetCanvas() && image->GetW() >= 1 && image->GetH() >= 1;
}

// A key the configuration did not give reads "0": no text to show, rather than a stray digit.
bool IsText(const std::string& text)
{
    return !text.empty() && text != "0";
}

} // namespace

LevelDialog::LevelDialog(int fadeTime, bool notLost, LevelInfo* level, int cycle, OrvanConfigFile* config,
                         StoryConfigFile* storyConfig, Cast* cast, int dialogId, DialogAttributes* attributes,
                         DialogListener* listener, int score)
    : CastMemberDialogImage(cast, dialogId, attributes, listener),
      _storyConfig(storyConfig),
      _cycle(std::clamp(cycle, FirstCycle, LastCycle)),
      _levelInfo(level)
{
    SetName("Level Dialog");
    if (cycle < FirstCycle) {
        DebugVar(-1, "WARNING: Level Dialog: cycle %d shown as cycle %d", cycle, _cycle);
    }
    if (!config) {
        DebugVar(-1, "WARNING: Level Dialog: no game configuration; the screen has no pictures");
    }
    UseTransparentBackground();

    // Without a level record this is the opening story, even when the game was lost.
    const bool lost = level && !notLost;
    // This is also true for a game lost on the last level, so the rank picture below tests for the
    // loss separately.
    const bool lastLevel = level && level->_number == LastLevel;

    std::string background;
    // The order of the tests matters: a loss is checked before the closing screen, so losing on
    // the last level in the last cycle still shows the lost-game picture.
    if (!level) {
        background = config ? config->_between0ImageName : "";
    } else if (lost) {
        background = config ? config->_loseImageName : "";
    } else if (IsClosingScreen()) {
        background = config ? config->_between0ImageName : "";
    } else {
        background = level->_betweenImageName;
    }
    _ownBackImage = LoadImage(background);
    if (!level) {
        AddOpeningTexts();
    } else if (lost) {
        AddScoreLine(config, score);
    }
    SetBackImage(_ownBackImage);

    // A button image that does not load still makes its button, empty, so Enter can close the
    // screen and the game goes on.
    if (lost) {
        // Reading the level's positions needs no check, because a loss is only recognised with a
        // level record present. Both buttons leave with ExitOk, so the button id is what tells
        // them apart.
        _againImage = LoadImage(config ? config->_againImageName : "");
        _toMenuImage = LoadImage(config ? config->_menuImageName : "");
        _againButton = AddButton(_againImage, level->_againPos.x, level->_againPos.y, AgainButtonId, ExitOk);
        _toMenuButton = AddButton(_toMenuImage, level->_menuPos.x, level->_menuPos.y, ToMenuButtonId, ExitOk);
    } else {
        std::string name;
        Point at;
        if (!level) {
            name = config ? config->_startImageName : "";
            at = config ? config->_between0ContinuePos : Point(0, 0);
        } else if (IsClosingScreen()) {
            name = config ? config->_endImageName : "";
            at = config ? config->_endImagePos : Point(0, 0);
        } else {
            name = config ? config->_continueImageName : "";
            at = level->_continuePos;
        }
        _continueImage = LoadImage(name);
        _continueButton = AddButton(_continueImage, at.x, at.y, ContinueButtonId, ExitOk);
        // Reached only when the game was not lost; AddRankTexts then chooses between the rank page
        // and the closing page.
        if (lastLevel) {
            AddRankTexts();
        }
    }

    // The rank picture belongs to finishing the last level in any cycle but the last, as the
    // closing screen has none. Its pictures are loaded on demand, so the load has to come before
    // the two pointers are read.
    if (!lost && lastLevel && _cycle < LastCycle && _storyConfig) {
        _storyConfig->LoadRankPictures();
        AddRankPicture(_storyConfig->_rankOverlay, _storyConfig->_rankOverlayPos);
        AddRankPicture(_storyConfig->_rankImage, _storyConfig->_rankImagePos);
    }

    SetFadeInTime(fadeTime);
    // Fading out takes 100 less than fading in: 500 in gives 400 out.
    SetFadeOutTime(fadeTime - 100);
    AllowDragging(false);
}

LevelDialog::~LevelDialog()
{
    // The items and the base point at these images: both let go of them first.
    Clear();
    // The base destructor runs after this body and must find null here, not a pointer to a deleted
    // image. The rank pictures are not deleted, since they come from the story configuration.
    _backImage = nullptr;
    delete _ownBackImage;
    delete _continueImage;
    delete _againImage;
    delete _toMenuImage;
}

// Deliberately does nothing, not even the base class's handling, so a click beside the buttons has
// no effect on the screen.
void LevelDialog::MouseDownOutsideOfDialog() {}

// Returns a new Image even when nothing could be loaded, never null, and the caller has to delete
// it. Failure is only logged, which lets the buttons be made in any case.
Image* LevelDialog::LoadImage(const std::string& fileName)
{
    Image* image = new Image(fileName, nullptr);
    if (!HasPixels(image)) {
        DebugVar(-1, "WARNING: Level Dialog: image \"%s\" did not load; shown without it", fileName.c_str());
    }
    return image;
}

bool LevelDialog::IsClosingScreen() const
{
    return _levelInfo && _levelInfo->_number == LastLevel && _cycle == LastCycle;
}

void LevelDialog::AddOpeningTexts()
{
    if (!_storyConfig) {
        DebugVar(-1, "WARNING: Level Dialog: no story configuration; the opening story has no text");
        return;
    }
    StoryConfigFile& story = *_storyConfig;
    // Pages without text are skipped one by one, so a gap in the configuration does not stop the
    // later pages from appearing.
    for (int n = 0; n < StoryConfigFile::OpeningTextCount; ++n) {
        if (!IsText(story._openingTexts[n])) {
            continue;
        }
        // The middle page is set in the second story font.
        Font* font = n == 1 ? story._betweenFont2 : story._betweenFont;
        AddTextBox(story._openingTexts[n], story._openingPos[n].x, story._openingPos[n].y, story._betweenFontColor,
                   font, JustifyLeft, story._openingDim[n], AlignTop);
    }
}

// The line is first made empty to get its place, width and justification, then filled with text
// and score. A null item means there is no font, and the screen goes on without the score.
void LevelDialog::AddScoreLine(OrvanConfigFile* config, int score)
{
    if (!config) {
        return;
    }
    DialogItem* line = AddText("", config->_losePos.x, config->_losePos.y, config->_loseColor, config->_loseFont,
                               config->_loseJustify, config->_loseWidth);
    if (!line) {
        DebugVar(-1, "WARNING: Level Dialog: no [lose] font; the final score is not shown");
        return;
    }
    line->SetTextProperties(config->_loseText + " " + StringUtils::FormatNum(score), config->_loseFont,
                            config->_loseColor, 0);
}

void LevelDialog::AddRankTexts()
{
    if (!_storyConfig) {
        DebugVar(-1, "WARNING: Level Dialog: no story configuration; the rank text is not shown");
        return;
    }
    StoryConfigFile& story = *_storyConfig;
    const std::string rankText = story.RankText(_cycle);
    // Before the last cycle there is a single text, centred vertically in its box. In the last
    // cycle the rank text is aligned to the top instead and a second closing text follows, each
    // shown only if configured.
    if (_cycle < LastCycle) {
        if (IsText(rankText)) {
            AddTextBox(rankText, story._rankTextPos.x, story._rankTextPos.y, story._betweenFontColor,
                       story._betweenFont, JustifyLeft, story._rankTextDim, AlignMiddle);
        }
        return;
    }
    if (IsText(rankText)) {
        AddTextBox(rankText, story._rankTextPos.x, story._rankTextPos.y, story._betweenFontColor, story._betweenFont,
                   JustifyLeft, story._rankTextDim, AlignTop);
    }
    if (IsText(story._finalText2)) {
        AddTextBox(story._finalText2, story._finalText2Pos.x, story._finalText2Pos.y, story._betweenFontColor,
                   story._betweenFont, JustifyLeft, story._finalText2Dim, AlignTop);
    }
}

void LevelDialog::AddRankPicture(Image* image, const Point& position)
{
    DialogItem* picture = AddImage(image, position.x, position.y, RankPictureFrames, 0, true);
    if (!picture) {
        // The story configuration has said why it has no picture.
        DebugVar(1, "No rank picture at %d,%d", position.x, position.y);
        return;
    }
    // Frames count from 0 and cycles from 1, so cycle 3 shows frame 2. The overlay and the rank
    // image both go through here and thus always show the same cycle.
    picture->SetFrame(_cycle - 1);
}
