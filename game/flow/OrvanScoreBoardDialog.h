#pragma once

#include <string>
#include <vector>

#include "framework/dialogs/CastMemberDialogImage.h"
#include "framework/geometry/Color.h"
#include "framework/geometry/Point.h"
#include "framework/shell/HighScoresDialog.h"
#include "game/flow/SkullAnimation.h"

class DialogAttributes;
class DialogItem;
class Font;
class Framework;
class HighScores;
class OrvanConfigFile;

// What the game's high-score and replay dialogs share: the board chooser of the engine's score
// screens (a slider over the 36 boards, the board's picture in its rank outline, one rank button
// per rank reached) with the board's caption, rank title and three score lines, on an image
// dialog laid out by the game configuration, with the skull of the end-of-round dialog, its drop
// shadow, fades and dragging. The numbering, slider mapping and name taming are the engine's.
//
// Boards beyond the furthest one reached are locked, but only at the highest rank reached.
// Every picture, font and text stays the configuration's; the look is the caller's.
class OrvanScoreBoardDialog : public CastMemberDialogImage {
public:
    static constexpr int BoardCount = ScoreBoardDialog::BoardCount;
    static constexpr int LockedFrame = ScoreBoardDialog::LockedFrame;
    static constexpr int RankCount = ScoreBoardDialog::RankCount;
    static constexpr int SliderId = ScoreBoardDialog::SliderId;
    static constexpr int FirstRankButtonId = ScoreBoardDialog::FirstRankButtonId;
    static constexpr int CaptionGap = ScoreBoardDialog::CaptionGap;
    static constexpr int LineWidth = ScoreBoardDialog::LineWidth;
    static constexpr int CaptionWidth = ScoreBoardDialog::CaptionWidth;

    ~OrvanScoreBoardDialog() override;

    static int GetBoardFrameNum(int level, int round) { return ScoreBoardDialog::GetBoardFrameNum(level, round); }
    static int GetLevelNum(int board) { return ScoreBoardDialog::GetLevelNum(board); }
    static int GetRoundNum(int board) { return ScoreBoardDialog::GetRoundNum(board); }
    // Ranks 1 to 4 have their own title; any other value is the last rank's.
    std::string GetRankName(int rank);

    void HandleLevelAndRank(int level, int round, int rank);
    void HandleHighScores(int level, int round, int rank);
    // Shows the board, or the locked picture when the board is locked.
    virtual void CheckLockedBoards(int board);
    bool IsLocked(int board) const;
    bool IsShownBoardLocked() const { return IsLocked(ShownBoard()); }
    // The button of that rank, or null when the dialog has none for it.
    DialogItem* RankButton(int rank);

    void Animate(unsigned int time) override;
    void MouseDownOutsideOfDialog() override;
    void DialogButtonClicked(int dialog, int item, int button) override;
    void DialogItemSet(int dialog, int item, int value, bool state) override;

    int GetShownLevel() const { return _shownLevel; }
    int GetShownRound() const { return _shownRound; }
    int GetShownCycle() const { return _shownCycle; }
    int GetRankIndex() const { return _rankIndex; }
    int GetLastOpenBoard() const { return _lastOpenBoard; }
    const std::vector<DialogItem*>& GetRankButtons() const { return _rankButtons; }
    DialogItem* GetSliderItem() { return _sliderItem; }
    DialogItem* GetBoardItem() { return _boardItem; }
    DialogItem* GetOutlineItem() { return _outlineItem; }
    DialogItem* GetCaptionItem() { return _captionItem; }
    DialogItem* GetRankItem() { return _rankItem; }
    DialogItem* GetYourBestItem() { return _yourBestItem; }
    DialogItem* GetRecordItem() { return _recordItem; }
    DialogItem* GetHolderItem() { return _holderItem; }
    const SkullAnimation& GetSkull() const { return _skull; }

protected:
    // A start cycle that names no rank button selects the nearest one, and the dialog shows that
    // rank from the start, so the selection and the shown records always agree.
    OrvanScoreBoardDialog(int maxLevel, int maxRound, int maxCycle, int savedLevel, int savedRound, int savedCycle,
                          int level, int round, int cycle, const std::string& playerName, OrvanConfigFile* config,
                          HighScores* highScores, Cast* cast, int dialogId, DialogAttributes* attributes,
                          DialogListener* listener);

    // The fonts of the look, read from the configuration's "replay" section: second, then first.
    static DialogAttributes* NewAttributes(OrvanConfigFile* config, Framework* framework);

    // Text with the given look; the text goes in as it is, never as a format.
    DialogItem* AddLabel(const std::string& text, Point at, const Color& color, Font* font, int justify, int width,
                         int shadowDepth);
    // The outline, the board picture, the rank buttons and the slider, on the start board.
    void AddBoardChooser();
    void ShowBoardChooser(bool on);
    // The last steps of construction: the skull, the drop shadow, the fades and dragging.
    void FinishLook();
    int ShownBoard() const { return GetBoardFrameNum(_shownLevel, _shownRound); }
    // How many rank buttons the dialog makes: one per rank reached, at least one.
    int RankButtonCount() const;
    const Color& RankColor(int rank) const;
    Font* FirstFont() const;
    Font* SecondFont() const;

    OrvanConfigFile* _config = nullptr;
    HighScores* _highScores = nullptr;
    int _savedLevel = 0;
    int _savedRound = 0;
    int _savedCycle = 0;
    std::string _playerName;
    int _startLevel = 0;
    int _startRound = 0;
    int _startCycle = 1;
    int _maxLevel = 0;
    int _maxRound = 0;
    int _maxCycle = 0;
    int _shownLevel = 0;
    int _shownRound = 0;
    int _shownCycle = 1;
    SkullAnimation _skull;
    DialogItem* _sliderItem = nullptr;
    int _rankIndex = 1;
    std::vector<DialogItem*> _rankButtons;
    DialogItem* _boardItem = nullptr;
    DialogItem* _outlineItem = nullptr;
    DialogItem* _captionItem = nullptr;
    DialogItem* _rankItem = nullptr;
    DialogItem* _yourBestItem = nullptr;
    DialogItem* _recordItem = nullptr;
    DialogItem* _holderItem = nullptr;
    int _lastOpenBoard = 0;
};
