#include "game/flow/OrvanHighScoresDialog.h"

#include <algorithm>

#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/runtime/StringUtils.h"
#include "framework/shell/HighScores.h"
#include "framework/stage/Image.h"
#include "game/board/OrvanConfigFile.h"

namespace {

constexpr int JustifyCenter = 2;
constexpr int JustifyRight = 3;
// The pictures of the short table sit this much lower, beside its larger rows.
constexpr int ShortTablePictureDrop = 5;

} // namespace

OrvanHighScoresDialog::OrvanHighScoresDialog(int maxLevel, int maxRound, int maxCycle, int savedLevel,
                                             int savedRound, int savedCycle, int level, int round, int cycle,
                                             const std::string& playerName, OrvanConfigFile* config,
                                             HighScores* highScores, Cast* cast, int dialogId,
                                             DialogAttributes* attributes, DialogListener* listener)
    : OrvanScoreBoardDialog(maxLevel, maxRound, maxCycle, savedLevel, savedRound, savedCycle, level, round, cycle,
                            playerName, config, highScores, cast, dialogId, attributes, listener)
{
    SetName("HighScoresDialog");
    if (!config) {
        return;
    }
    _titleItem = AddLabel(config->_textHighGame, config->_replayTitlePos, config->_replayTitleColor, FirstFont(),
                          JustifyCenter, LineWidth, config->_replayTextShadow);
    CreateGameScores();
    HandleLevelAndRank(_startLevel, _startRound, _startCycle);
    HandleHighScores(_startLevel, _startRound, _startCycle);
    const Point toggle = config->_highScoresButton1Pos;
    _toggleButton = AddButton(_okImage, toggle.x, toggle.y, ToggleButtonId, ExitNone);
    const Point done = config->_highScoresButton2Pos;
    SetEscKeyItem(AddButton(_cancelImage, done.x, done.y, DoneButtonId, ExitCancel));
    AddBoardChooser();
    CheckLockedBoards(ShownBoard());
    ShowGameScores();
    FinishLook();
}

OrvanHighScoresDialog::~OrvanHighScoresDialog()
{
    for (HighScoreRow* row : _rows) {
        delete row;
    }
}

DialogAttributes* OrvanHighScoresDialog::MakeAttributes(OrvanConfigFile* config, Framework* framework)
{
    DialogAttributes* attributes = NewAttributes(config, framework);
    if (config) {
        attributes->InitImages(config->_replayImage, config->_highScoresLevelScoresImage, config->_highScoresDoneImage,
                               nullptr, nullptr, nullptr);
    }
    return attributes;
}

void OrvanHighScoresDialog::CreateGameScores()
{
    if (!_highScores || !_config) {
        return;
    }
    const std::vector<HighGameScore*>& table = _highScores->GetHighGameScores();
    int scored = 0;
    while (scored < static_cast<int>(table.size()) && table[scored]->score > 0) {
        ++scored;
    }
    const bool shortTable = scored <= ShortTableRows;
    const Point first = shortTable ? _config->_highScoresScoresPos5 : _config->_highScoresScoresPos;
    const int spacing = shortTable ? _config->_highScoresVerticalSpacing5 : _config->_highScoresVerticalSpacing;
    const int rows = std::min(shortTable ? ShortTableRows : HighScores::TableRows, static_cast<int>(table.size()));
    const int drop = shortTable ? ShortTablePictureDrop : 0;
    Font* font = SecondFont();
    const Color& color = _config->_highScoresTextColor;
    for (int i = 0; i < rows; ++i) {
        const HighGameScore& score = *table[i];
        auto* row = new HighScoreRow;
        row->place = i + 1;
        row->position = Point(first.x, first.y + i * spacing);
        const Point at = row->position;
        row->placeItem =
            AddLabel(PlaceString(row->place), at, color, font, JustifyRight, _config->_highScoresPositionWidth, 1);
        row->nameItem = AddLabel(ScoreBoardDialog::DisplayName(score.name, font, _config->_highScoresNameWidth),
                                 Point(at.x + _config->_highScoresNameOffset, at.y), color, font, JustifyCenter,
                                 _config->_highScoresNameWidth, 1);
        row->scoreItem = AddLabel(StringUtils::FormatNum(score.score), Point(at.x + _config->_highScoresScoreOffset, at.y),
                                  color, font, JustifyRight, _config->_highScoresScoreWidth, 1);
        const int board = GetBoardFrameNum(score.level, score.round);
        if (board >= 0) {
            const Point level = _config->_highScoresLevelPos;
            const Point levels = _config->_highScoresLevelsPos;
            const Point ranks = _config->_highScoresRanksPos;
            // Keyed like every picture of the dialog: unkeyed, their key colour would punch holes
            // through the keyed canvas. A row from an edited or older file may name a board or
            // rank past the strips.
            row->levelItem = AddImage(_config->_highScoresLevelImage, at.x + level.x, at.y + level.y + drop, 1, 0, true);
            row->boardItem = AddImage(_config->_highScoresLevelsImage, at.x + levels.x, at.y + levels.y + drop,
                                      BoardCount, std::min(board, BoardCount - 1), true);
            row->rankItem = AddImage(_config->_highScoresRanksImage, at.x + ranks.x, at.y + ranks.y + 1 + drop,
                                     RankCount, std::clamp(score.cycle - 1, 0, RankCount - 1), true);
        }
        _rows.push_back(row);
    }
}

std::string OrvanHighScoresDialog::PlaceString(int place)
{
    if (!_config) {
        return std::to_string(place);
    }
    switch (place) {
    case 1:
        return _config->_textFirst;
    case 2:
        return _config->_textSecond;
    case 3:
        return _config->_textThird;
    default:
        return std::to_string(place) + _config->_textTh;
    }
}

void OrvanHighScoresDialog::ShowView(bool gameScores)
{
    _showingGameScores = gameScores;
    if (!_config) {
        return;
    }
    Image* toggle = gameScores ? _config->_highScoresLevelScoresImage : _config->_highScoresGameScoresImage;
    if (_toggleButton && toggle) {
        // Only the button's first picture was keyed when it was added.
        SetTransparency(toggle);
        _toggleButton->SetImage(toggle);
    }
    ShowBoardChooser(!gameScores);
    for (HighScoreRow* row : _rows) {
        for (DialogItem* item :
             {row->placeItem, row->nameItem, row->scoreItem, row->levelItem, row->boardItem, row->rankItem}) {
            if (item) {
                item->SetVisible(gameScores);
            }
        }
    }
    if (_titleItem) {
        _titleItem->SetText(gameScores ? _config->_textHighGame : _config->_textHighLevel);
    }
    RepaintAll(nullptr);
}

void OrvanHighScoresDialog::ShowGameScores()
{
    ShowView(true);
}

void OrvanHighScoresDialog::ShowLevelScores()
{
    ShowView(false);
}

// The per-board view draws its overlay into the background; the best-games view has none.
void OrvanHighScoresDialog::UpdateBackground()
{
    _overlayImage = !_showingGameScores && _config ? _config->_replayOverlayImage : nullptr;
    if (_config) {
        _overlayPosition = _config->_replayOverlayPos;
    }
    OrvanScoreBoardDialog::UpdateBackground();
}

void OrvanHighScoresDialog::DialogButtonClicked(int dialog, int item, int button)
{
    OrvanScoreBoardDialog::DialogButtonClicked(dialog, item, button);
    if (dialog == GetID() && item == ToggleButtonId) {
        if (_showingGameScores) {
            ShowLevelScores();
        } else {
            ShowGameScores();
        }
    }
}
