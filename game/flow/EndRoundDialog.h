#pragma once

#include <string>

#include "framework/dialogs/CastMemberDialogImage.h"
#include "framework/geometry/Color.h"
#include "framework/geometry/Point.h"
#include "game/flow/SkullAnimation.h"

class DialogAttributes;
class DialogItem;
class Font;
class Framework;
class HighScores;
class OrvanConfigFile;
class StoryConfigFile;

// The summary after a board: the board's caption beside the player's rank title, the round's
// points with the board record and its holder, the path of boards travelled so far in the
// rank's markers, the rank picture, the board's story (or a consolation and the try-again
// picture after a lost round), a skull that plays a few loops from a second after opening and
// again after every click outside the dialog, and on the very last board a cross over the rank
// and a blinking arrow to the next one.
//
// Button 1 (continue, Enter) and button 2 (main menu, Esc) both close the dialog; the listener
// decides what follows. Every picture, font and text stays the configurations'; the look is
// the caller's and must outlive the dialog.
class EndRoundDialog : public CastMemberDialogImage {
public:
    static constexpr int DialogIdEndRound = 100;
    static constexpr int ContinueButtonId = 1;
    static constexpr int MenuButtonId = 2;
    static constexpr int RankCount = 5;
    static constexpr int BoardCount = 36;
    // The path strip holds the 36 markers of each rank, rank after rank.
    static constexpr int PathFrames = BoardCount * RankCount;
    static constexpr int LastLevel = 5;
    static constexpr int LastRound = 10;
    static constexpr unsigned int ArrowBlinkMs = 750;
    // Caption and rank title stand this far apart, centred together.
    static constexpr int CaptionGap = 10;
    static constexpr int CaptionWidth = 180;
    static constexpr int ScoreLineWidth = 250;

    EndRoundDialog(Framework* framework, bool lost, int roundScore, int level, int round, int cycle,
                   const std::string& playerName, OrvanConfigFile* config, StoryConfigFile* storyConfig,
                   HighScores* highScores, Cast* cast, int dialogId, DialogAttributes* attributes,
                   DialogListener* listener);
    ~EndRoundDialog() override;

    // The look the game script makes once and keeps: the replay section's second and first font,
    // the end-of-round picture with its two buttons. The caller owns it; the images stay the
    // configuration's.
    static DialogAttributes* MakeAttributes(OrvanConfigFile* config, Framework* framework);

    void Animate(unsigned int time) override;
    void MouseDownOutsideOfDialog() override;
    void UpdateBackground() override;

    // The builders the constructor runs, once each.
    void HandleLevelAndRank(int level, int round, int cycle);
    void HandleHighScores(int level, int round, int cycle);
    void AddPathMarkers(int level, int round, int cycle);

    // Ranks 1 to 4 have their own title; any other value is the last rank's.
    std::string GetRankName(int rank);
    // The board's index 0 to 35 in play order: a level outside 2 to 5 counts as level 1, and an
    // index outside the 36 boards as the nearest end.
    static int GetBoardFrameNum(int level, int round);

    int GetCycle() const { return _cycle; }
    DialogItem* GetCaptionItem() { return _captionItem; }
    DialogItem* GetRankItem() { return _rankItem; }
    DialogItem* GetScoreItem() { return _scoreItem; }
    DialogItem* GetRecordItem() { return _recordItem; }
    DialogItem* GetHolderItem() { return _holderItem; }
    DialogItem* GetArrowItem() { return _arrowItem; }
    DialogItem* GetCrossItem() { return _crossItem; }
    DialogItem* GetSkullItem() { return _skull.GetItem(); }
    bool SkullAnimating() const { return _skull.IsAnimating(); }
    int GetSkullFrames() const { return _skull.GetFrames(); }
    int GetSkullFrame() const { return _skull.GetFrame(); }

private:
    bool IsLastBoard() const { return _level == LastLevel && _round == LastRound; }
    void AddStoryText();
    // A text item with the dialog's text shadow, or null without a font.
    DialogItem* AddLabel(const std::string& text, Point at, const Color& color, Font* font, int justify, int width);

    Framework* _framework = nullptr;
    OrvanConfigFile* _config = nullptr;
    StoryConfigFile* _storyConfig = nullptr;
    HighScores* _highScores = nullptr;
    int _level = 1;
    int _round = 1;
    int _cycle = 1;
    std::string _playerName;
    int _roundScore = 0;
    bool _lost = false;
    DialogItem* _captionItem = nullptr;
    DialogItem* _rankItem = nullptr;
    DialogItem* _scoreItem = nullptr;
    DialogItem* _recordItem = nullptr;
    DialogItem* _holderItem = nullptr;
    DialogItem* _arrowItem = nullptr;
    DialogItem* _crossItem = nullptr;
    bool _arrowVisible = false;
    unsigned int _arrowTime = 0;
    SkullAnimation _skull;
};
