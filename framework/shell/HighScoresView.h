#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "framework/Export.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/geometry/Point.h"
#include "framework/runtime/StringUtils.h"
#include "framework/shell/HighScores.h"

class Image;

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

// The two views of a high-score screen over the board chooser Chooser (a ScoreBoardChooser):
// the ten best games, and the per-board view with the player's own best, the board record and
// its holder. Button 1 switches between them and leaves the dialog open; button 2 (and Esc)
// closes it. The rows are the view's; nothing else is owned.
template <class Chooser>
class HighScoresView : public Chooser {
public:
    static constexpr int ToggleButtonId = 1;
    static constexpr int DoneButtonId = 2;
    // The short table holds at most this many scored games.
    static constexpr int ShortTableRows = 5;

    ~HighScoresView() override
    {
        for (HighScoreRow* row : _rows) {
            delete row;
        }
    }

    void UpdateBackground() override;
    void DialogButtonClicked(int dialog, int item, int button) override;

    void CreateGameScores();
    std::string PlaceString(int place);
    void ShowGameScores() { ShowView(true); }
    void ShowLevelScores() { ShowView(false); }

    bool IsShowingGameScores() const { return _showingGameScores; }
    const std::vector<HighScoreRow*>& GetRows() const { return _rows; }
    DialogItem* GetToggleButton() { return _toggleButton; }

protected:
    // The pictures of the short table sit this much lower, beside its larger rows.
    static constexpr int ShortTablePictureDrop = 5;

    template <class... ChooserArgs>
    explicit HighScoresView(ChooserArgs&&... args) : Chooser(std::forward<ChooserArgs>(args)...)
    {
    }

    // The title, the best games, the board's lines, both buttons (the attributes' OK image is
    // button 1's, their Cancel image button 2's) and the board chooser on the start board.
    void AddViews();

private:
    void ShowView(bool gameScores);

    bool _showingGameScores = true;
    std::vector<HighScoreRow*> _rows;
    DialogItem* _toggleButton = nullptr;
};

template <class Chooser>
void HighScoresView<Chooser>::AddViews()
{
    auto* layout = this->_layout;
    if (!layout) {
        return;
    }
    this->_titleItem = this->AddLabel(layout->_textHighGame, layout->_replayTitlePos, layout->_replayTitleColor,
                                      this->FirstFont(), Chooser::JustifyCenter, Chooser::LineWidth,
                                      layout->_replayTextShadow);
    CreateGameScores();
    this->HandleLevelAndRank(this->_startLevel, this->_startRound, this->_startCycle);
    this->HandleHighScores(this->_startLevel, this->_startRound, this->_startCycle);
    const Point toggle = layout->_highScoresButton1Pos;
    _toggleButton = this->AddButton(this->_okImage, toggle.x, toggle.y, ToggleButtonId, ExitNone);
    const Point done = layout->_highScoresButton2Pos;
    this->SetEscKeyItem(this->AddButton(this->_cancelImage, done.x, done.y, DoneButtonId, ExitCancel));
    this->AddBoardChooser();
    this->CheckLockedBoards(this->ShownBoard());
}

template <class Chooser>
void HighScoresView<Chooser>::CreateGameScores()
{
    auto* layout = this->_layout;
    if (!this->_highScores || !layout) {
        return;
    }
    const std::vector<HighGameScore*>& table = this->_highScores->GetHighGameScores();
    int scored = 0;
    while (scored < static_cast<int>(table.size()) && table[scored]->score > 0) {
        ++scored;
    }
    const bool shortTable = scored <= ShortTableRows;
    const Point first = shortTable ? layout->_highScoresScoresPos5 : layout->_highScoresScoresPos;
    const int spacing = shortTable ? layout->_highScoresVerticalSpacing5 : layout->_highScoresVerticalSpacing;
    const int rows = std::min(shortTable ? ShortTableRows : HighScores::TableRows, static_cast<int>(table.size()));
    const int drop = shortTable ? ShortTablePictureDrop : 0;
    Font* font = this->SecondFont();
    const Color& color = layout->_highScoresTextColor;
    const bool keyed = this->_keyPictures;
    for (int i = 0; i < rows; ++i) {
        const HighGameScore& score = *table[i];
        auto* row = new HighScoreRow;
        row->place = i + 1;
        row->position = Point(first.x, first.y + i * spacing);
        const Point at = row->position;
        row->placeItem = this->AddLabel(PlaceString(row->place), at, color, font, Chooser::JustifyRight,
                                        layout->_highScoresPositionWidth, 1);
        row->nameItem = this->AddLabel(Chooser::DisplayName(score.name, font, layout->_highScoresNameWidth),
                                       Point(at.x + layout->_highScoresNameOffset, at.y), color, font,
                                       Chooser::JustifyCenter, layout->_highScoresNameWidth, 1);
        row->scoreItem = this->AddLabel(StringUtils::FormatNum(score.score),
                                        Point(at.x + layout->_highScoresScoreOffset, at.y), color, font,
                                        Chooser::JustifyRight, layout->_highScoresScoreWidth, 1);
        // A row from an edited or older file may name a board or rank past the strips.
        const int board = Chooser::GetBoardFrameNum(score.level, score.round);
        if (board >= 0) {
            const Point level = layout->_highScoresLevelPos;
            const Point levels = layout->_highScoresLevelsPos;
            const Point ranks = layout->_highScoresRanksPos;
            row->levelItem =
                this->AddImage(layout->_highScoresLevelImage, at.x + level.x, at.y + level.y + drop, 1, 0, keyed);
            row->boardItem = this->AddImage(layout->_highScoresLevelsImage, at.x + levels.x, at.y + levels.y + drop,
                                            Chooser::BoardCount, std::min(board, Chooser::BoardCount - 1), keyed);
            row->rankItem = this->AddImage(layout->_highScoresRanksImage, at.x + ranks.x, at.y + ranks.y + 1 + drop,
                                           Chooser::RankCount, std::clamp(score.cycle - 1, 0, Chooser::RankCount - 1),
                                           keyed);
        }
        _rows.push_back(row);
    }
}

template <class Chooser>
std::string HighScoresView<Chooser>::PlaceString(int place)
{
    auto* layout = this->_layout;
    if (!layout) {
        return std::to_string(place);
    }
    switch (place) {
    case 1:
        return layout->_textFirst;
    case 2:
        return layout->_textSecond;
    case 3:
        return layout->_textThird;
    default:
        return std::to_string(place) + layout->_textTh;
    }
}

template <class Chooser>
void HighScoresView<Chooser>::ShowView(bool gameScores)
{
    _showingGameScores = gameScores;
    auto* layout = this->_layout;
    if (!layout) {
        return;
    }
    Image* toggle = gameScores ? layout->_highScoresLevelScoresImage : layout->_highScoresGameScoresImage;
    if (_toggleButton && toggle) {
        if (this->_keyPictures) {
            // Only the button's first picture was keyed when it was added.
            this->SetTransparency(toggle);
        }
        _toggleButton->SetImage(toggle);
    }
    this->ShowBoardChooser(!gameScores);
    for (HighScoreRow* row : _rows) {
        for (DialogItem* item :
             {row->placeItem, row->nameItem, row->scoreItem, row->levelItem, row->boardItem, row->rankItem}) {
            if (item) {
                item->SetVisible(gameScores);
            }
        }
    }
    if (this->_titleItem) {
        this->_titleItem->SetText(gameScores ? layout->_textHighGame : layout->_textHighLevel);
    }
    this->RepaintAll(nullptr);
}

// The per-board view draws its overlay into the background; the best-games view has none.
template <class Chooser>
void HighScoresView<Chooser>::UpdateBackground()
{
    auto* layout = this->_layout;
    this->_overlayImage = !_showingGameScores && layout ? layout->_replayOverlayImage : nullptr;
    if (layout) {
        this->_overlayPosition = layout->_replayOverlayPos;
    }
    Chooser::UpdateBackground();
}

template <class Chooser>
void HighScoresView<Chooser>::DialogButtonClicked(int dialog, int item, int button)
{
    Chooser::DialogButtonClicked(dialog, item, button);
    if (dialog == this->GetID() && item == ToggleButtonId) {
        if (_showingGameScores) {
            ShowLevelScores();
        } else {
            ShowGameScores();
        }
    }
}
