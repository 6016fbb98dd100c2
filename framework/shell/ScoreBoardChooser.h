#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "framework/Export.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/geometry/Color.h"
#include "framework/geometry/Point.h"
#include "framework/runtime/StringUtils.h"
#include "framework/shell/HighScores.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"

class Font;
class HighScores;

// The numbering of the 36 boards of the score screens, their slider's scale and the taming of
// names read from the score file.
struct FRAMEWORK_API ScoreBoards {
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

    // A level other than 2 to 5 counts as level 1; the round is not checked.
    static int GetBoardFrameNum(int level, int round);
    static int GetLevelNum(int board);
    static int GetRoundNum(int board);
    static int SliderValueForBoard(int board);
    // Values outside the slider's 0 to 100 count as its nearest end.
    static int BoardForSliderValue(int value);

    // Text shown for a name from the score store: control characters and broken UTF-8 become '?',
    // and a name wider than width pixels in font is cut between characters and ends in "...".
    static std::string DisplayName(const std::string& name, Font* font, int width);
    static int TextWidth(Font* font, const std::string& text);
};

// The board chooser of the score screens on the dialog class Base: a slider over the boards, the
// board's picture in its rank outline, one rank button per rank reached, with the board's caption,
// rank title and three score lines. Layout is a configuration that reads a "replay" section and
// the rank and score texts under the names used here; nothing of it is owned.
//
// Boards beyond the furthest one reached are locked, but only at the highest rank reached: the
// player has passed every board of the lower ranks.
template <class Base, class Layout>
class ScoreBoardChooser : public Base, public ScoreBoards {
public:
    ~ScoreBoardChooser() override = default;

    // Ranks 1 to 4 have their own title; any other value is the last rank's.
    std::string GetRankName(int rank);
    void HandleLevelAndRank(int level, int round, int rank);
    void HandleHighScores(int level, int round, int rank);
    // Shows the board, or the locked picture when the board is locked.
    virtual void CheckLockedBoards(int board);
    bool IsLocked(int board) const { return _maxCycle == _shownCycle && board > _lastOpenBoard; }
    bool IsShownBoardLocked() const { return IsLocked(ShownBoard()); }
    // The button of that rank, or null when the dialog has none for it.
    DialogItem* RankButton(int rank);

    void DialogButtonClicked(int dialog, int item, int button) override;
    void DialogItemSet(int dialog, int item, int value, bool state) override;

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
    static constexpr int JustifyLeft = 1;
    static constexpr int JustifyCenter = 2;
    static constexpr int JustifyRight = 3;
    static constexpr int OutlineFrames = RankCount;
    // The outline stands this far up and left of the board picture.
    static constexpr int OutlineOffsetX = -2;
    static constexpr int OutlineOffsetY = -4;

    // A start cycle past the fifth is played at the fifth rank; one that names no rank button
    // selects the nearest, and the dialog shows that rank from the start, so the selection and
    // the shown records always agree. The last arguments go to Base.
    template <class... BaseArgs>
    ScoreBoardChooser(int maxLevel, int maxRound, int maxCycle, int savedLevel, int savedRound, int savedCycle,
                      int level, int round, int cycle, const std::string& playerName, Layout* layout,
                      HighScores* highScores, BaseArgs&&... baseArgs);

    // Text with the given look; the text goes in as it is, never as a format.
    DialogItem* AddLabel(const std::string& text, Point at, const Color& color, Font* font, int justify, int width,
                         int shadowDepth);
    // The outline, the board picture, the rank buttons and the slider, on the start board.
    void AddBoardChooser();
    void ShowBoardChooser(bool on);
    int ShownBoard() const { return GetBoardFrameNum(_shownLevel, _shownRound); }
    // How many rank buttons the dialog makes: one per rank reached, at least one.
    int RankButtonCount() const { return std::clamp(_maxCycle, 1, RankCount); }
    // The colour goes with the title: ranks outside 1 to 4 take the last rank's.
    const Color& RankColor(int rank) const { return _layout->_replayColors[rank >= 1 && rank <= 4 ? rank : RankCount]; }
    Font* FirstFont() const { return _layout ? _layout->_replayFont1 : nullptr; }
    Font* SecondFont() const { return _layout ? _layout->_replayFont2 : nullptr; }

    Layout* _layout = nullptr;
    HighScores* _highScores = nullptr;
    // On a dialog drawn over a keyed canvas every picture is keyed on its corner before it is
    // drawn: unkeyed, its key colour would punch holes through the dialog.
    bool _keyPictures = false;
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

template <class Base, class Layout>
template <class... BaseArgs>
ScoreBoardChooser<Base, Layout>::ScoreBoardChooser(int maxLevel, int maxRound, int maxCycle, int savedLevel,
                                                   int savedRound, int savedCycle, int level, int round, int cycle,
                                                   const std::string& playerName, Layout* layout,
                                                   HighScores* highScores, BaseArgs&&... baseArgs)
    : Base(std::forward<BaseArgs>(baseArgs)...), _layout(layout), _highScores(highScores), _savedLevel(savedLevel),
      _savedRound(savedRound), _savedCycle(std::min(savedCycle, RankCount)), _playerName(playerName),
      _startLevel(level), _startRound(round), _maxLevel(maxLevel), _maxRound(maxRound), _maxCycle(maxCycle)
{
    const int rank = std::min(cycle, RankCount);
    _startCycle = std::clamp(rank, 1, RankButtonCount());
    if (_startCycle != rank) {
        this->DebugVar(-1, "WARNING: Start rank %d has no rank button; rank %d is shown", cycle, _startCycle);
    }
    _lastOpenBoard = maxCycle > RankCount ? BoardCount - 1 : GetBoardFrameNum(maxLevel, maxRound);
    _shownLevel = _startLevel;
    _shownRound = _startRound;
    _shownCycle = _startCycle;
    _rankIndex = _startCycle;
    if (!layout) {
        this->DebugVar(-1, "ERROR: The score dialog has no layout");
    } else {
        this->_secondColor = layout->_replayTextShadowColor;
    }
    if (!highScores) {
        this->DebugVar(-1, "ERROR: The score dialog has no score store");
    }
    this->UseTransparentBackground();
}

template <class Base, class Layout>
std::string ScoreBoardChooser<Base, Layout>::GetRankName(int rank)
{
    if (!_layout) {
        return std::string();
    }
    switch (rank) {
    case 1:
        return _layout->_textExplorer;
    case 2:
        return _layout->_textAdventurer;
    case 3:
        return _layout->_textExcavator;
    case 4:
        return _layout->_textSurveyor;
    default:
        return _layout->_textResearcher;
    }
}

template <class Base, class Layout>
DialogItem* ScoreBoardChooser<Base, Layout>::AddLabel(const std::string& text, Point at, const Color& color,
                                                      Font* font, int justify, int width, int shadowDepth)
{
    DialogItem* item = this->AddText(std::string(), at.x, at.y, color, font, justify, width);
    if (item) {
        item->SetTextProperties(text, font, color, shadowDepth);
    }
    return item;
}

template <class Base, class Layout>
void ScoreBoardChooser<Base, Layout>::HandleLevelAndRank(int level, int round, int rank)
{
    if (!_layout) {
        return;
    }
    Font* font = FirstFont();
    const std::string caption = _layout->_textLevel + " " + std::to_string(level) + "-" + std::to_string(round);
    const std::string title = GetRankName(rank);
    const int w1 = TextWidth(font, caption);
    const int w2 = TextWidth(font, title);
    const int width = this->_backImage ? this->_backImage->GetW() : 0;
    const int x = (width - CaptionGap - w1 - w2) / 2;
    _layout->_replayLevelPos.x = x;
    const int y = _layout->_replayLevelPos.y;
    const int shadow = _layout->_replayTextShadow;
    const Color& color = RankColor(rank);
    if (!_captionItem && !_rankItem) {
        _captionItem = AddLabel(caption, Point(x, y), _layout->_replayLevelColor, font, JustifyLeft, CaptionWidth,
                                shadow);
        _rankItem = AddLabel(title, Point(x + w1 + CaptionGap, y), color, font, JustifyLeft, CaptionWidth, shadow);
        return;
    }
    if (_captionItem) {
        _captionItem->SetText(caption);
        _captionItem->Move(x, y);
    }
    if (_rankItem) {
        _rankItem->Move(x + w1 + CaptionGap, y);
        _rankItem->SetTextProperties(title, font, color, shadow);
    }
}

template <class Base, class Layout>
void ScoreBoardChooser<Base, Layout>::HandleHighScores(int level, int round, int rank)
{
    if (!_layout) {
        return;
    }
    Font* font = SecondFont();
    const Color& color = _layout->_replayLevelColor;
    const int shadow = _layout->_replayTextShadow;
    if (!_yourBestItem && !_recordItem && !_holderItem) {
        _yourBestItem = AddLabel(std::string(), _layout->_replayYourHighestPos, color, font, JustifyCenter, LineWidth,
                                 shadow);
        _recordItem = AddLabel(std::string(), _layout->_replayHighestPos, color, font, JustifyCenter, LineWidth, shadow);
        _holderItem = AddLabel(std::string(), _layout->_replayAchievedByPos, color, font, JustifyCenter, LineWidth,
                               shadow);
    }
    const int yourBest = _highScores ? _highScores->GetYourHighRoundScore(level, round, rank, _playerName) : 0;
    const int record = _highScores ? _highScores->GetHighRoundScore(level, round, rank) : 0;
    const std::string holder = _highScores ? _highScores->GetHighRoundPlayer(level, round, rank) : std::string();
    if (_yourBestItem) {
        _yourBestItem->SetText(_layout->_textYourHighest + ": " + StringUtils::FormatNum(yourBest));
    }
    if (_recordItem) {
        _recordItem->SetText(_layout->_textHighest + ": " + StringUtils::FormatNum(record));
    }
    if (_holderItem) {
        // The holder's name comes from the score file: shown tamed and cut to the line.
        _holderItem->SetText(DisplayName(_layout->_textAchievedBy + ": " + holder, font, LineWidth));
    }
}

template <class Base, class Layout>
void ScoreBoardChooser<Base, Layout>::CheckLockedBoards(int board)
{
    if (_boardItem) {
        _boardItem->SetFrame(IsLocked(board) ? LockedFrame : std::clamp(board, 0, BoardCount - 1));
    }
}

template <class Base, class Layout>
DialogItem* ScoreBoardChooser<Base, Layout>::RankButton(int rank)
{
    for (DialogItem* button : _rankButtons) {
        if (button->GetID() == SliderId + rank) {
            return button;
        }
    }
    return nullptr;
}

template <class Base, class Layout>
void ScoreBoardChooser<Base, Layout>::AddBoardChooser()
{
    if (!_layout) {
        return;
    }
    const Point boards = _layout->_replayBoardsPos;
    _outlineItem = this->AddImage(_layout->_replayBoardsOutlineImage, boards.x + OutlineOffsetX,
                                  boards.y + OutlineOffsetY, OutlineFrames,
                                  std::clamp(_savedCycle - 1, 0, OutlineFrames - 1), true);
    const int startBoard = GetBoardFrameNum(_startLevel, _startRound);
    _boardItem = this->AddImage(_layout->_replayBoardsImage, boards.x, boards.y, BoardCount + 1,
                                std::clamp(startBoard, 0, BoardCount - 1), true);
    const Point radio = _layout->_replayRadioPos;
    for (int k = 1; k <= RankButtonCount(); ++k) {
        DialogItem* button = this->AddButton(_layout->_replayRadioImages[k], radio.x,
                                             radio.y + (k - 1) * _layout->_replayRadioSpacing, SliderId + k,
                                             ExitNone);
        if (button) {
            _rankButtons.push_back(button);
        }
    }
    if (DialogItem* selected = RankButton(_rankIndex)) {
        selected->SetInactive(true);
    }
    if (_keyPictures) {
        this->SetTransparency(_layout->_replaySliderImage);
        this->SetTransparency(_layout->_replaySliderKnobImage);
    }
    _sliderItem = this->AddSlider(_layout->_replaySliderImage, _layout->_replaySliderImage,
                                  _layout->_replaySliderKnobImage, SliderValueForBoard(startBoard),
                                  _layout->_replaySliderOrientation != 0, _layout->_replaySliderPos.x,
                                  _layout->_replaySliderPos.y, SliderId);
}

template <class Base, class Layout>
void ScoreBoardChooser<Base, Layout>::ShowBoardChooser(bool on)
{
    for (DialogItem* item : {_outlineItem, _boardItem, _sliderItem, _captionItem, _rankItem, _yourBestItem,
                             _recordItem, _holderItem}) {
        if (item) {
            item->SetVisible(on);
        }
    }
    for (DialogItem* button : _rankButtons) {
        button->SetVisible(on);
    }
}

template <class Base, class Layout>
void ScoreBoardChooser<Base, Layout>::DialogButtonClicked(int dialog, int item, int)
{
    if (dialog != this->GetID() || item < FirstRankButtonId || item >= FirstRankButtonId + RankCount) {
        return;
    }
    if (DialogItem* previous = RankButton(_rankIndex)) {
        previous->SetInactive(false);
    }
    _rankIndex = item % 10;
    if (DialogItem* selected = RankButton(_rankIndex)) {
        selected->SetInactive(true);
    }
    _shownCycle = _rankIndex;
    HandleLevelAndRank(_shownLevel, _shownRound, _shownCycle);
    if (_outlineItem) {
        _outlineItem->SetFrame(std::clamp(_shownCycle - 1, 0, OutlineFrames - 1));
    }
    CheckLockedBoards(ShownBoard());
    HandleHighScores(_shownLevel, _shownRound, _shownCycle);
}

template <class Base, class Layout>
void ScoreBoardChooser<Base, Layout>::DialogItemSet(int dialog, int item, int value, bool)
{
    if (dialog != this->GetID() || item != SliderId) {
        return;
    }
    const int board = BoardForSliderValue(value);
    CheckLockedBoards(board);
    _shownLevel = GetLevelNum(board);
    _shownRound = GetRoundNum(board);
    HandleLevelAndRank(_shownLevel, _shownRound, _rankIndex);
    HandleHighScores(_shownLevel, _shownRound, _shownCycle);
}
