#include "framework/shell/HighScoresDialog.h"

#include <algorithm>

#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/runtime/StringUtils.h"
#include "framework/shell/ConfigFileHighScores.h"
#include "framework/shell/HighScores.h"
#include "framework/stage/Font.h"
#include "framework/stage/Image.h"

namespace {

constexpr int JustifyLeft = 1;
constexpr int JustifyCenter = 2;
constexpr int JustifyRight = 3;
constexpr int OutlineFrames = ScoreBoardDialog::RankCount;
// The outline stands this far up and left of the board picture.
const Point OutlineOffset(-2, -4);
// The pictures of the short table sit this much lower, beside its larger rows.
constexpr int ShortTablePictureDrop = 5;
const char* const Ellipsis = "...";

int TextWidth(Font* font, const std::string& text)
{
    return font ? font->TextDim(text).w : 0;
}

// The length of the UTF-8 sequence at text[i], or 0 when the bytes there are not one.
size_t SequenceLength(const std::string& text, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    if (byte(i + 1) < low || byte(i + 1) > high) {
        return 0;
    }
    for (size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// The characters of a name, each a whole UTF-8 sequence; what would steer the text renderer
// (control characters, C1 controls) or is no character at all is a '?'.
std::vector<std::string> Characters(const std::string& text)
{
    std::vector<std::string> characters;
    size_t i = 0;
    while (i < text.size()) {
        const size_t length = SequenceLength(text, i);
        if (length == 0) {
            characters.emplace_back("?");
            ++i;
            continue;
        }
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const unsigned char next = length > 1 ? static_cast<unsigned char>(text[i + 1]) : 0;
        const bool control = (length == 1 && (lead < 0x20 || lead == 0x7F)) || (lead == 0xC2 && next < 0xA0);
        characters.push_back(control ? std::string("?") : text.substr(i, length));
        i += length;
    }
    return characters;
}

} // namespace

// ---- Board numbering and the board chooser

ScoreBoardDialog::ScoreBoardDialog(int maxLevel, int maxRound, int maxCycle, int savedLevel, int savedRound,
                                   int savedCycle, int level, int round, int cycle, const std::string& playerName,
                                   ConfigFileHighScores* layout, HighScores* highScores, Cast* cast, int dialogId,
                                   DialogAttributes* attributes, DialogListener* listener)
    : CastMemberDialogResizable(layout, cast, dialogId, attributes, listener), _layout(layout),
      _highScores(highScores), _savedLevel(savedLevel), _savedRound(savedRound),
      _savedCycle(std::min(savedCycle, RankCount)), _playerName(playerName), _startLevel(level), _startRound(round),
      _maxLevel(maxLevel), _maxRound(maxRound), _maxCycle(maxCycle)
{
    _startCycle = std::clamp(cycle, 1, RankButtonCount());
    if (_startCycle != cycle) {
        DebugVar(-1, "WARNING: Start rank %d has no rank button; rank %d is shown", cycle, _startCycle);
    }
    _lastOpenBoard = maxCycle > RankCount ? BoardCount - 1 : GetBoardFrameNum(maxLevel, maxRound);
    _shownLevel = _startLevel;
    _shownRound = _startRound;
    _shownCycle = _startCycle;
    _rankIndex = _startCycle;
    if (!layout) {
        DebugVar(-1, "ERROR: The score dialog has no layout");
    } else {
        _secondColor = layout->_replayTextShadowColor;
    }
    if (!highScores) {
        DebugVar(-1, "ERROR: The score dialog has no score store");
    }
    UseTransparentBackground();
}

ScoreBoardDialog::~ScoreBoardDialog() = default;

int ScoreBoardDialog::GetBoardFrameNum(int level, int round)
{
    static constexpr int FirstBoard[] = {0, 0, 5, 11, 18, 26};
    const int first = level >= 2 && level <= 5 ? FirstBoard[level] : 0;
    return first + round - 1;
}

int ScoreBoardDialog::GetLevelNum(int board)
{
    if (board < 5) {
        return 1;
    }
    if (board < 11) {
        return 2;
    }
    if (board < 18) {
        return 3;
    }
    if (board < 26) {
        return 4;
    }
    return 5;
}

int ScoreBoardDialog::GetRoundNum(int board)
{
    const int r = board + 1;
    if (r <= 5) {
        return r;
    }
    if (r <= 11) {
        return r - 5;
    }
    if (r <= 18) {
        return r - 11;
    }
    if (r <= 26) {
        return r - 18;
    }
    return r - 26;
}

// The knob's ends stand for the first and last board.
int ScoreBoardDialog::SliderValueForBoard(int board)
{
    double value = (board + 1) * (1.0 / BoardCount) * 100 - 1.38;
    if (value < 2) {
        value = 0;
    } else if (value > 98) {
        value = 100;
    }
    return static_cast<int>(value);
}

int ScoreBoardDialog::BoardForSliderValue(int value)
{
    // 100 would be a 37th board.
    value = std::clamp(value, 0, 99);
    return static_cast<int>(static_cast<float>(value) * 0.36f);
}

std::string ScoreBoardDialog::GetRankName(int rank)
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

// The colour goes with the title: ranks outside 1 to 4 take the last rank's.
const Color& ScoreBoardDialog::RankColor(int rank) const
{
    return _layout->_replayColors[rank >= 1 && rank <= 4 ? rank : RankCount];
}

Font* ScoreBoardDialog::FirstFont() const
{
    return _layout ? _layout->_replayFont1 : nullptr;
}

Font* ScoreBoardDialog::SecondFont() const
{
    return _layout ? _layout->_replayFont2 : nullptr;
}

int ScoreBoardDialog::RankButtonCount() const
{
    return std::clamp(_maxCycle, 1, RankCount);
}

DialogItem* ScoreBoardDialog::AddLabel(const std::string& text, Point at, const Color& color, Font* font,
                                       int justify, int width, int shadowDepth)
{
    DialogItem* item = AddText(std::string(), at.x, at.y, color, font, justify, width);
    if (item) {
        item->SetTextProperties(text, font, color, shadowDepth);
    }
    return item;
}

std::string ScoreBoardDialog::DisplayName(const std::string& name, Font* font, int width)
{
    std::vector<std::string> characters = Characters(name);
    std::string whole;
    for (const std::string& c : characters) {
        whole += c;
    }
    if (!font || width <= 0 || TextWidth(font, whole) <= width) {
        return whole;
    }
    while (!characters.empty()) {
        characters.pop_back();
        std::string cut;
        for (const std::string& c : characters) {
            cut += c;
        }
        while (!cut.empty() && cut.back() == ' ') {
            cut.pop_back();
        }
        if (TextWidth(font, cut + Ellipsis) <= width) {
            return cut + Ellipsis;
        }
    }
    return std::string();
}

void ScoreBoardDialog::HandleLevelAndRank(int level, int round, int rank)
{
    if (!_layout) {
        return;
    }
    Font* font = FirstFont();
    const std::string caption = _layout->_textLevel + " " + std::to_string(level) + "-" + std::to_string(round);
    const std::string title = GetRankName(rank);
    const int w1 = TextWidth(font, caption);
    const int w2 = TextWidth(font, title);
    const int width = _backImage ? _backImage->GetW() : 0;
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

void ScoreBoardDialog::HandleHighScores(int level, int round, int rank)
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
        _holderItem->SetText(DisplayName(_layout->_textAchievedBy + ": " + holder, font, LineWidth));
    }
}

bool ScoreBoardDialog::IsLocked(int board) const
{
    return _maxCycle == _shownCycle && board > _lastOpenBoard;
}

void ScoreBoardDialog::CheckLockedBoards(int board)
{
    if (_boardItem) {
        _boardItem->SetFrame(IsLocked(board) ? LockedFrame : std::clamp(board, 0, BoardCount - 1));
    }
}

DialogItem* ScoreBoardDialog::RankButton(int rank)
{
    for (DialogItem* button : _rankButtons) {
        if (button->GetID() == SliderId + rank) {
            return button;
        }
    }
    return nullptr;
}

void ScoreBoardDialog::AddBoardChooser()
{
    if (!_layout) {
        return;
    }
    const Point boards = _layout->_replayBoardsPos;
    _outlineItem = AddImage(_layout->_replayBoardsOutlineImage, boards.x + OutlineOffset.x, boards.y + OutlineOffset.y,
                            OutlineFrames, std::clamp(_savedCycle - 1, 0, OutlineFrames - 1), true);
    const int startBoard = GetBoardFrameNum(_startLevel, _startRound);
    _boardItem = AddImage(_layout->_replayBoardsImage, boards.x, boards.y, BoardCount + 1,
                          std::clamp(startBoard, 0, BoardCount - 1), true);
    const Point radio = _layout->_replayRadioPos;
    for (int k = 1; k <= RankButtonCount(); ++k) {
        DialogItem* button = AddButton(_layout->_replayRadioImages[k], radio.x, radio.y + (k - 1) * _layout->_replayRadioSpacing,
                                       SliderId + k, ExitNone);
        if (button) {
            _rankButtons.push_back(button);
        }
    }
    if (DialogItem* selected = RankButton(_rankIndex)) {
        selected->SetInactive(true);
    }
    _sliderItem = AddSlider(_layout->_replaySliderImage, _layout->_replaySliderImage, _layout->_replaySliderKnobImage,
                            SliderValueForBoard(startBoard), _layout->_replaySliderOrientation != 0,
                            _layout->_replaySliderPos.x, _layout->_replaySliderPos.y, SliderId);
}

void ScoreBoardDialog::ShowBoardChooser(bool on)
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

void ScoreBoardDialog::DialogButtonClicked(int dialog, int item, int)
{
    if (dialog != GetID() || item < FirstRankButtonId || item >= FirstRankButtonId + RankCount) {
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

void ScoreBoardDialog::DialogItemSet(int dialog, int item, int value, bool)
{
    if (dialog != GetID() || item != SliderId) {
        return;
    }
    const int board = BoardForSliderValue(value);
    CheckLockedBoards(board);
    _shownLevel = GetLevelNum(board);
    _shownRound = GetRoundNum(board);
    HandleLevelAndRank(_shownLevel, _shownRound, _rankIndex);
    HandleHighScores(_shownLevel, _shownRound, _shownCycle);
}

// ---- The high-score screen

HighScoresDialog::HighScoresDialog(int maxLevel, int maxRound, int maxCycle, int savedLevel, int savedRound,
                                   int savedCycle, int level, int round, int cycle, const std::string& playerName,
                                   ConfigFileHighScores* layout, HighScores* highScores, Cast* cast, int dialogId,
                                   DialogAttributes* attributes, DialogListener* listener)
    : ScoreBoardDialog(maxLevel, maxRound, maxCycle, savedLevel, savedRound, savedCycle, level, round, cycle,
                       playerName, layout, highScores, cast, dialogId, attributes, listener)
{
    SetName("HighScoresDialog");
    if (!layout) {
        return;
    }
    _titleItem = AddLabel(layout->_textHighGame, layout->_replayTitlePos, layout->_replayTitleColor, FirstFont(),
                          JustifyCenter, LineWidth, layout->_replayTextShadow);
    CreateGameScores();
    HandleLevelAndRank(_startLevel, _startRound, _startCycle);
    HandleHighScores(_startLevel, _startRound, _startCycle);
    const Point toggle = layout->_highScoresButton1Pos;
    _toggleButton = AddButton(_okImage, toggle.x, toggle.y, ToggleButtonId, ExitNone);
    const Point done = layout->_highScoresButton2Pos;
    SetEscKeyItem(AddButton(_cancelImage, done.x, done.y, DoneButtonId, ExitCancel));
    AddBoardChooser();
    CheckLockedBoards(ShownBoard());
    InitOpenAnim();
    ShowGameScores();
    InitBackground();
}

HighScoresDialog::~HighScoresDialog()
{
    for (HighScoreRow* row : _rows) {
        delete row;
    }
}

void HighScoresDialog::CreateGameScores()
{
    if (!_highScores || !_layout) {
        return;
    }
    const std::vector<HighGameScore*>& table = _highScores->GetHighGameScores();
    int scored = 0;
    while (scored < static_cast<int>(table.size()) && table[scored]->score > 0) {
        ++scored;
    }
    const bool shortTable = scored <= ShortTableRows;
    const Point first = shortTable ? _layout->_highScoresScoresPos5 : _layout->_highScoresScoresPos;
    const int spacing = shortTable ? _layout->_highScoresVerticalSpacing5 : _layout->_highScoresVerticalSpacing;
    const int rows = std::min(shortTable ? ShortTableRows : HighScores::TableRows, static_cast<int>(table.size()));
    const int drop = shortTable ? ShortTablePictureDrop : 0;
    Font* font = SecondFont();
    const Color& color = _layout->_highScoresTextColor;
    for (int i = 0; i < rows; ++i) {
        const HighGameScore& score = *table[i];
        auto* row = new HighScoreRow;
        row->place = i + 1;
        row->position = Point(first.x, first.y + i * spacing);
        const Point at = row->position;
        row->placeItem =
            AddLabel(PlaceString(row->place), at, color, font, JustifyRight, _layout->_highScoresPositionWidth, 1);
        row->nameItem = AddLabel(DisplayName(score.name, font, _layout->_highScoresNameWidth),
                                 Point(at.x + _layout->_highScoresNameOffset, at.y), color, font, JustifyCenter,
                                 _layout->_highScoresNameWidth, 1);
        row->scoreItem = AddLabel(StringUtils::FormatNum(score.score), Point(at.x + _layout->_highScoresScoreOffset, at.y),
                                  color, font, JustifyRight, _layout->_highScoresScoreWidth, 1);
        const int board = GetBoardFrameNum(score.level, score.round);
        if (board >= 0) {
            const Point level = _layout->_highScoresLevelPos;
            const Point levels = _layout->_highScoresLevelsPos;
            const Point ranks = _layout->_highScoresRanksPos;
            row->levelItem = AddImage(_layout->_highScoresLevelImage, at.x + level.x, at.y + level.y + drop, 1, 0, false);
            row->boardItem = AddImage(_layout->_highScoresLevelsImage, at.x + levels.x, at.y + levels.y + drop,
                                      BoardCount, std::min(board, BoardCount - 1), false);
            row->rankItem = AddImage(_layout->_highScoresRanksImage, at.x + ranks.x, at.y + ranks.y + 1 + drop, RankCount,
                                     std::clamp(score.cycle - 1, 0, RankCount - 1), false);
        }
        _rows.push_back(row);
    }
}

std::string HighScoresDialog::PlaceString(int place)
{
    if (!_layout) {
        return std::to_string(place);
    }
    switch (place) {
    case 1:
        return _layout->_textFirst;
    case 2:
        return _layout->_textSecond;
    case 3:
        return _layout->_textThird;
    default:
        return std::to_string(place) + _layout->_textTh;
    }
}

void HighScoresDialog::ShowView(bool gameScores)
{
    _showingGameScores = gameScores;
    if (!_layout) {
        return;
    }
    Image* toggle = gameScores ? _layout->_highScoresLevelScoresImage : _layout->_highScoresGameScoresImage;
    if (_toggleButton && toggle) {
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
        _titleItem->SetText(gameScores ? _layout->_textHighGame : _layout->_textHighLevel);
    }
    RepaintAll(nullptr);
}

void HighScoresDialog::ShowGameScores()
{
    ShowView(true);
}

void HighScoresDialog::ShowLevelScores()
{
    ShowView(false);
}

// The per-board view draws its overlay into the background; the best-games view has none.
void HighScoresDialog::UpdateBackground()
{
    _overlayImage = !_showingGameScores && _layout ? _layout->_replayOverlayImage : nullptr;
    if (_layout) {
        _overlayPosition = _layout->_replayOverlayPos;
    }
    ScoreBoardDialog::UpdateBackground();
}

void HighScoresDialog::DialogButtonClicked(int dialog, int item, int button)
{
    ScoreBoardDialog::DialogButtonClicked(dialog, item, button);
    if (dialog == GetID() && item == ToggleButtonId) {
        if (_showingGameScores) {
            ShowLevelScores();
        } else {
            ShowGameScores();
        }
    }
}
