#pragma once

#include <string>
#include <vector>

#include "framework/Export.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/geometry/Point.h"

class ConfigFileHighScores;
class Font;
class HighScores;

// What the high-score and replay screens share: the numbering of the 36 boards, and the board
// chooser (a slider over the boards, the board's picture with its rank outline, one rank button
// per rank reached) with the board's caption, rank title and its three score lines.
//
// Boards beyond the furthest one reached are locked, but only at the highest rank reached: the
// player has passed every board of the lower ranks.
class FRAMEWORK_API ScoreBoardDialog : public CastMemberDialogResizable {
public:
    static constexpr int BoardCount = 36;
    // The board strip holds the boards, then the locked picture.
    static constexpr int LockedFrame = BoardCount;
    static constexpr int RankCount = 5;
    static constexpr int SliderId = 200;
    static constexpr int FirstRankButtonId = 201;
    // Two texts of one line stand this far apart.
    static constexpr int CaptionGap = 10;
    static constexpr int LineWidth = 460;
    static constexpr int CaptionWidth = 180;

    ~ScoreBoardDialog() override;

    // A level other than 2 to 5 counts as level 1; the round is not checked.
    static int GetBoardFrameNum(int level, int round);
    static int GetLevelNum(int board);
    static int GetRoundNum(int board);
    static int SliderValueForBoard(int board);
    // Values outside the slider's 0 to 100 count as its nearest end.
    static int BoardForSliderValue(int value);
    // Ranks 1 to 4 have their own title; any other value is the last rank's.
    std::string GetRankName(int rank);

    void HandleLevelAndRank(int level, int round, int rank);
    void HandleHighScores(int level, int round, int rank);
    // Shows the board, or the locked picture when the board is locked.
    virtual void CheckLockedBoards(int board);
    bool IsLocked(int board) const;
    // The button of that rank, or null when the dialog has none for it.
    DialogItem* RankButton(int rank);

    void DialogButtonClicked(int dialog, int item, int button) override;
    void DialogItemSet(int dialog, int item, int value, bool state) override;

    // Text shown for a name from the score store: control characters and broken UTF-8 become '?',
    // and a name wider than width pixels in font is cut between characters and ends in "...".
    static std::string DisplayName(const std::string& name, Font* font, int width);

    int GetShownLevel() const { return _shownLevel; }
    int GetShownRound() const { return _shownRound; }
    int GetShownCycle() const { return _shownCycle; }
    int GetStartCycle() const { return _startCycle; }
    int GetRankIndex() const { return _rankIndex; }
    int GetLastOpenBoard() const { return _lastOpenBoard; }
    const std::vector<DialogItem*>& GetRankButtons() const { return _rankButtons; }
    DialogItem* GetTitleItem() { return _titleItem; }
    DialogItem* GetSliderItem() { return _sliderItem; }
    DialogItem* GetBoardItem() { return _boardItem; }
    DialogItem* GetOutlineItem() { return _outlineItem; }
    DialogItem* GetCaptionItem() { return _captionItem; }
    DialogItem* GetRankItem() { return _rankItem; }
    DialogItem* GetYourBestItem() { return _yourBestItem; }
    DialogItem* GetRecordItem() { return _recordItem; }
    DialogItem* GetHolderItem() { return _holderItem; }

protected:
    // A start cycle that names no rank button selects the nearest one, and the dialog shows that
    // rank from the start, so the selection and the shown records always agree.
    ScoreBoardDialog(int maxLevel, int maxRound, int maxCycle, int savedLevel, int savedRound, int savedCycle,
                     int level, int round, int cycle, const std::string& playerName, ConfigFileHighScores* layout,
                     HighScores* highScores, Cast* cast, int dialogId, DialogAttributes* attributes,
                     DialogListener* listener);

    // Text with the given look; the text goes in as it is, never as a format.
    DialogItem* AddLabel(const std::string& text, Point at, const Color& color, Font* font, int justify, int width,
                         int shadowDepth);
    // The outline, the board picture, the rank buttons and the slider, on the start board.
    void AddBoardChooser();
    void ShowBoardChooser(bool on);
    int ShownBoard() const { return GetBoardFrameNum(_shownLevel, _shownRound); }
    // How many rank buttons the dialog makes: one per rank reached, at least one.
    int RankButtonCount() const;
    const Color& RankColor(int rank) const;
    Font* FirstFont() const;
    Font* SecondFont() const;

    ConfigFileHighScores* _layout = nullptr;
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
    DialogItem* _titleItem = nullptr;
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

// One row of the best-games view. The three pictures are null for an empty row.
struct FRAMEWORK_API HighScoreRow {
    int place = 0;
    Point position;
    DialogItem* placeItem = nullptr;
    DialogItem* nameItem = nullptr;
    DialogItem* scoreItem = nullptr;
    DialogItem* levelItem = nullptr;
    DialogItem* boardItem = nullptr;
    DialogItem* rankItem = nullptr;
};

// The engine's stock high-score screen for 36 boards at up to five ranks. Button 1 switches
// between the ten best games and the per-board view (the board chooser with the player's own
// best, the board record and its holder); button 2 closes it.
class FRAMEWORK_API HighScoresDialog : public ScoreBoardDialog {
public:
    static constexpr int ToggleButtonId = 1;
    static constexpr int DoneButtonId = 2;
    // The short table holds at most this many scored games.
    static constexpr int ShortTableRows = 5;

    // The attributes' OK image is button 1's, their Cancel image button 2's. Nothing is owned.
    HighScoresDialog(int maxLevel, int maxRound, int maxCycle, int savedLevel, int savedRound, int savedCycle,
                     int level, int round, int cycle, const std::string& playerName, ConfigFileHighScores* layout,
                     HighScores* highScores, Cast* cast, int dialogId, DialogAttributes* attributes,
                     DialogListener* listener);
    ~HighScoresDialog() override;

    void UpdateBackground() override;
    void DialogButtonClicked(int dialog, int item, int button) override;

    void CreateGameScores();
    std::string PlaceString(int place);
    void ShowGameScores();
    void ShowLevelScores();

    bool IsShowingGameScores() const { return _showingGameScores; }
    const std::vector<HighScoreRow*>& GetRows() const { return _rows; }
    DialogItem* GetToggleButton() { return _toggleButton; }

private:
    void ShowView(bool gameScores);

    bool _showingGameScores = true;
    std::vector<HighScoreRow*> _rows;
    DialogItem* _toggleButton = nullptr;
};
