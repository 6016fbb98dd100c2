#include "game/flow/OrvanScoreBoardDialog.h"

#include <algorithm>

#include "framework/app/Framework.h"
#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/runtime/StringUtils.h"
#include "framework/shell/HighScores.h"
#include "framework/stage/Font.h"
#include "framework/stage/Image.h"
#include "game/board/OrvanConfigFile.h"

namespace {

constexpr int JustifyLeft = 1;
constexpr int JustifyCenter = 2;
constexpr int OutlineFrames = OrvanScoreBoardDialog::RankCount;
// The outline stands this far up and left of the board picture.
const Point OutlineOffset(-2, -4);
constexpr int ShadowAlpha = 64;

int TextWidth(Font* font, const std::string& text)
{
    return font ? font->TextDim(text).w : 0;
}

} // namespace

OrvanScoreBoardDialog::OrvanScoreBoardDialog(int maxLevel, int maxRound, int maxCycle, int savedLevel,
                                             int savedRound, int savedCycle, int level, int round, int cycle,
                                             const std::string& playerName, OrvanConfigFile* config,
                                             HighScores* highScores, Cast* cast, int dialogId,
                                             DialogAttributes* attributes, DialogListener* listener)
    : CastMemberDialogImage(cast, dialogId, attributes, listener), _config(config), _highScores(highScores),
      _savedLevel(savedLevel), _savedRound(savedRound), _savedCycle(std::min(savedCycle, RankCount)),
      _playerName(playerName), _startLevel(level), _startRound(round), _maxLevel(maxLevel), _maxRound(maxRound),
      _maxCycle(maxCycle)
{
    // The cycles after the fifth are played at the fifth rank.
    const int rank = std::min(cycle, RankCount);
    _startCycle = std::clamp(rank, 1, RankButtonCount());
    if (_startCycle != rank) {
        DebugVar(-1, "WARNING: Start rank %d has no rank button; rank %d is shown", cycle, _startCycle);
    }
    _lastOpenBoard = maxCycle > RankCount ? BoardCount - 1 : GetBoardFrameNum(maxLevel, maxRound);
    _shownLevel = _startLevel;
    _shownRound = _startRound;
    _shownCycle = _startCycle;
    _rankIndex = _startCycle;
    if (!config) {
        DebugVar(-1, "ERROR: The game's score dialog has no game configuration");
    } else {
        _secondColor = config->_replayTextShadowColor;
        // The overlay is drawn into the background keyed on its corner, as every picture of
        // these dialogs is: unkeyed, its key colour would punch holes through the keyed canvas.
        SetTransparency(config->_replayOverlayImage);
    }
    if (!highScores) {
        DebugVar(-1, "ERROR: The game's score dialog has no score store");
    }
    UseTransparentBackground();
}

OrvanScoreBoardDialog::~OrvanScoreBoardDialog() = default;

DialogAttributes* OrvanScoreBoardDialog::NewAttributes(OrvanConfigFile* config, Framework* framework)
{
    SDL_PixelFormat* format = framework ? framework->GetSWPixelFormat() : nullptr;
    return new DialogAttributes(config ? config->_replayFont2 : nullptr, config ? config->_replayFont1 : nullptr,
                                format);
}

std::string OrvanScoreBoardDialog::GetRankName(int rank)
{
    if (!_config) {
        return std::string();
    }
    switch (rank) {
    case 1:
        return _config->_textExplorer;
    case 2:
        return _config->_textAdventurer;
    case 3:
        return _config->_textExcavator;
    case 4:
        return _config->_textSurveyor;
    default:
        return _config->_textResearcher;
    }
}

// The colour goes with the title: ranks outside 1 to 4 take the last rank's.
const Color& OrvanScoreBoardDialog::RankColor(int rank) const
{
    return _config->_replayColors[rank >= 1 && rank <= 4 ? rank : RankCount];
}

Font* OrvanScoreBoardDialog::FirstFont() const
{
    return _config ? _config->_replayFont1 : nullptr;
}

Font* OrvanScoreBoardDialog::SecondFont() const
{
    return _config ? _config->_replayFont2 : nullptr;
}

int OrvanScoreBoardDialog::RankButtonCount() const
{
    return std::clamp(_maxCycle, 1, RankCount);
}

DialogItem* OrvanScoreBoardDialog::AddLabel(const std::string& text, Point at, const Color& color, Font* font,
                                            int justify, int width, int shadowDepth)
{
    DialogItem* item = AddText(std::string(), at.x, at.y, color, font, justify, width);
    if (item) {
        item->SetTextProperties(text, font, color, shadowDepth);
    }
    return item;
}

void OrvanScoreBoardDialog::HandleLevelAndRank(int level, int round, int rank)
{
    if (!_config) {
        return;
    }
    Font* font = FirstFont();
    const std::string caption = _config->_textLevel + " " + std::to_string(level) + "-" + std::to_string(round);
    const std::string title = GetRankName(rank);
    const int w1 = TextWidth(font, caption);
    const int w2 = TextWidth(font, title);
    const int width = _backImage ? _backImage->GetW() : 0;
    const int x = (width - CaptionGap - w1 - w2) / 2;
    _config->_replayLevelPos.x = x;
    const int y = _config->_replayLevelPos.y;
    const int shadow = _config->_replayTextShadow;
    const Color& color = RankColor(rank);
    if (!_captionItem && !_rankItem) {
        _captionItem = AddLabel(caption, Point(x, y), _config->_replayLevelColor, font, JustifyLeft, CaptionWidth,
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

void OrvanScoreBoardDialog::HandleHighScores(int level, int round, int rank)
{
    if (!_config) {
        return;
    }
    Font* font = SecondFont();
    const Color& color = _config->_replayLevelColor;
    const int shadow = _config->_replayTextShadow;
    if (!_yourBestItem && !_recordItem && !_holderItem) {
        _yourBestItem = AddLabel(std::string(), _config->_replayYourHighestPos, color, font, JustifyCenter, LineWidth,
                                 shadow);
        _recordItem = AddLabel(std::string(), _config->_replayHighestPos, color, font, JustifyCenter, LineWidth, shadow);
        _holderItem = AddLabel(std::string(), _config->_replayAchievedByPos, color, font, JustifyCenter, LineWidth,
                               shadow);
    }
    const int yourBest = _highScores ? _highScores->GetYourHighRoundScore(level, round, rank, _playerName) : 0;
    const int record = _highScores ? _highScores->GetHighRoundScore(level, round, rank) : 0;
    const std::string holder = _highScores ? _highScores->GetHighRoundPlayer(level, round, rank) : std::string();
    if (_yourBestItem) {
        _yourBestItem->SetText(_config->_textYourHighest + ": " + StringUtils::FormatNum(yourBest));
    }
    if (_recordItem) {
        _recordItem->SetText(_config->_textHighest + ": " + StringUtils::FormatNum(record));
    }
    if (_holderItem) {
        // The holder's name comes from the score file: shown tamed and cut to the line.
        _holderItem->SetText(ScoreBoardDialog::DisplayName(_config->_textAchievedBy + ": " + holder, font, LineWidth));
    }
}

bool OrvanScoreBoardDialog::IsLocked(int board) const
{
    return _maxCycle == _shownCycle && board > _lastOpenBoard;
}

void OrvanScoreBoardDialog::CheckLockedBoards(int board)
{
    if (_boardItem) {
        _boardItem->SetFrame(IsLocked(board) ? LockedFrame : std::clamp(board, 0, BoardCount - 1));
    }
}

DialogItem* OrvanScoreBoardDialog::RankButton(int rank)
{
    for (DialogItem* button : _rankButtons) {
        if (button->GetID() == SliderId + rank) {
            return button;
        }
    }
    return nullptr;
}

void OrvanScoreBoardDialog::AddBoardChooser()
{
    if (!_config) {
        return;
    }
    const Point boards = _config->_replayBoardsPos;
    _outlineItem = AddImage(_config->_replayBoardsOutlineImage, boards.x + OutlineOffset.x, boards.y + OutlineOffset.y,
                            OutlineFrames, std::clamp(_savedCycle - 1, 0, OutlineFrames - 1), true);
    const int startBoard = GetBoardFrameNum(_startLevel, _startRound);
    _boardItem = AddImage(_config->_replayBoardsImage, boards.x, boards.y, BoardCount + 1,
                          std::clamp(startBoard, 0, BoardCount - 1), true);
    const Point radio = _config->_replayRadioPos;
    for (int k = 1; k <= RankButtonCount(); ++k) {
        DialogItem* button = AddButton(_config->_replayRadioImages[k], radio.x,
                                       radio.y + (k - 1) * _config->_replayRadioSpacing, SliderId + k, ExitNone);
        if (button) {
            _rankButtons.push_back(button);
        }
    }
    if (DialogItem* selected = RankButton(_rankIndex)) {
        selected->SetInactive(true);
    }
    // The slider is not keyed by the builder: its track's key colour would punch holes.
    SetTransparency(_config->_replaySliderImage);
    SetTransparency(_config->_replaySliderKnobImage);
    _sliderItem = AddSlider(_config->_replaySliderImage, _config->_replaySliderImage, _config->_replaySliderKnobImage,
                            ScoreBoardDialog::SliderValueForBoard(startBoard), _config->_replaySliderOrientation != 0,
                            _config->_replaySliderPos.x, _config->_replaySliderPos.y, SliderId);
}

void OrvanScoreBoardDialog::ShowBoardChooser(bool on)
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

void OrvanScoreBoardDialog::FinishLook()
{
    if (!_config) {
        return;
    }
    _skull.Add(this, _config);
    const Point shadow = _config->_dialogShadow;
    SetDropShadow(shadow.x, shadow.y, Color(0, 0, 0, 255), ShadowAlpha);
    SetFadeInTime(_config->_dialogFadeTime);
    SetFadeOutTime(_config->_dialogFadeTime);
    AllowDragging(true);
}

void OrvanScoreBoardDialog::Animate(unsigned int time)
{
    auto alive = AliveFlag();
    CastMemberDialogImage::Animate(time);
    if (!*alive) {
        return;
    }
    _skull.Animate(this, time);
}

void OrvanScoreBoardDialog::MouseDownOutsideOfDialog()
{
    auto alive = AliveFlag();
    CastMemberDialogImage::MouseDownOutsideOfDialog();
    if (!*alive) {
        return;
    }
    _skull.Restart(this);
}

void OrvanScoreBoardDialog::DialogButtonClicked(int dialog, int item, int)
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

void OrvanScoreBoardDialog::DialogItemSet(int dialog, int item, int value, bool)
{
    if (dialog != GetID() || item != SliderId) {
        return;
    }
    const int board = ScoreBoardDialog::BoardForSliderValue(value);
    CheckLockedBoards(board);
    _shownLevel = GetLevelNum(board);
    _shownRound = GetRoundNum(board);
    HandleLevelAndRank(_shownLevel, _shownRound, _rankIndex);
    HandleHighScores(_shownLevel, _shownRound, _shownCycle);
}
