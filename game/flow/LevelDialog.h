#pragma once

#include <string>

#include "framework/dialogs/CastMemberDialogImage.h"

class Image;
class LevelInfo;
class OrvanConfigFile;
class StoryConfigFile;

// The story and level screen: the opening story (no level), the picture of the coming level
// between levels (with the rank text and rank pictures before level 5), the closing screen after
// level 5 of the last rank, and the game-over screen with the final score. Its buttons only close
// it; the game script acts on their ids.
//
// The background and button images are loaded by the dialog and are its own; the configurations,
// the level record and the story's rank pictures stay their owners'.
class LevelDialog : public CastMemberDialogImage {
public:
    enum ButtonId {
        ContinueButtonId = 101,
        AgainButtonId = 102,
        ToMenuButtonId = 103,
    };

    static constexpr int FirstCycle = 1;
    static constexpr int LastCycle = 5;
    static constexpr int LastLevel = 5;
    static constexpr int RankPictureFrames = 4;

    // level null: the opening story, whatever notLost says. A cycle outside 1..5 is held to it.
    LevelDialog(int fadeTime, bool notLost, LevelInfo* level, int cycle, OrvanConfigFile* config,
                StoryConfigFile* storyConfig, Cast* cast, int dialogId, DialogAttributes* attributes,
                DialogListener* listener, int score);
    ~LevelDialog() override;

    // A press outside this screen does nothing: it is the whole screen's business, not a nudge.
    void MouseDownOutsideOfDialog() override;

    // A new image of the file, this dialog's to delete; a file that does not load gives an empty
    // image and a warning.
    Image* LoadImage(const std::string& fileName);

    DialogItem* GetContinueButton() { return _continueButton; }
    DialogItem* GetAgainButton() { return _againButton; }
    DialogItem* GetToMenuButton() { return _toMenuButton; }
    int GetCycle() const { return _cycle; }
    LevelInfo* GetLevelInfo() { return _levelInfo; }

private:
    void AddOpeningTexts();
    void AddScoreLine(OrvanConfigFile* config, int score);
    void AddRankTexts();
    void AddRankPicture(Image* image, const Point& position);
    bool IsClosingScreen() const;

    Image* _continueImage = nullptr;
    Image* _againImage = nullptr;
    Image* _toMenuImage = nullptr;
    // Not _backImage: that is the base's pointer to whichever background is shown.
    Image* _ownBackImage = nullptr;
    DialogItem* _continueButton = nullptr;
    DialogItem* _againButton = nullptr;
    DialogItem* _toMenuButton = nullptr;
    StoryConfigFile* _storyConfig = nullptr;
    int _cycle = FirstCycle;
    LevelInfo* _levelInfo = nullptr;
};
