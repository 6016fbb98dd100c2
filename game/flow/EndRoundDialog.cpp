/*
 * Builds and runs the summary shown after a board. The constructor does nearly all the work: it
 * clamps the cycle to a rank, then places the buttons, labels, path markers, rank picture, story
 * text and skull from positions and pictures held by the configuration. Those pictures have to be
 * loaded before their pointers are read, so both MakeAttributes and the constructor load them
 * first. After that only three things happen: Animate drives the skull and the blinking arrow, an
 * outside click restarts the skull, and UpdateBackground composes the backdrop. Without a
 * configuration the dialog stays almost empty, and the item pointers stay null.
 */
#include "game/flow/EndRoundDialog.h"

#include <algorithm>
#include <cstdio>

#include "framework/app/Framework.h"
#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/runtime/StringUtils.h"
#include "framework/shell/HighScores.h"
#include "framework/shell/ScoreBoardChooser.h"
#include "framework/media/Canvas.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "game/board/OrvanConfigFile.h"
#include "game/flow/StoryConfigFile.h"

namespace {

constexpr int JustifyLeft = 1;
constexpr int JustifyCenter = 2;
constexpr int AlignMiddle = 2;
constexpr int ShadowAlpha = 64;

bool HasPixels(Image* image)
{
    return image && image->GetW() >= 1 && image->GetH() >= 1;
}

// A missing font counts as zero width, so the centring sum in HandleLevelAndRank still works
// without one.
int TextWidth(Font* font, const std::string& text)
{
    return font ? font->TextDim(text).w : 0;
}

// Keeps every rank-based index in range: 0 becomes 1 and 7 becomes 5. The builders are public and
// take a raw cycle, so they clamp again for themselves.
int ClampRank(int rank)
{
    return std::clamp(rank, 1, EndRoundDialog::RankCount);
}

// The dialog's own pictures and the skull it shares with the replay dialog.
void LoadPictures(OrvanConfigFile* config)
{
    config->LoadPictures(OrvanConfigFile::Pictures::EndRound);
    config->LoadPictures(OrvanConfigFile::Pictures::Replay);
}

} // namespace

// The raw cycle is needed for the warning below, since _cycle already holds the clamped rank. A
// cycle above the last rank is clamped without a message.
EndRoundDialog::EndRoundDialog(Framework* framework, bool lost, int roundScore, int level, int round, int cycle,
                               const std::string& playerName, OrvanConfigFile* config, StoryConfigFile* storyConfig,
                               HighScores* highScores, Cast* cast, int dialogId, DialogAttributes* attributes,
                               DialogListener* listener)
    : CastMemberDialogImage(cast, dialogId, attributes, listener), _framework(framework), _config(config),
      _storyConfig(storyConfig), _highScores(highScores), _level(level), _round(round), _cycle(ClampRank(cycle)),
      _playerName(playerName), _roundScore(roundScore), _lost(lost)
{
    SetName("End Round Dialog");
    if (config) {
        LoadPictures(config);
    }
    // Cycles past the last rank are played at the last rank; one below the first is a slip.
    if (cycle < 1) {
        DebugVar(-1, "WARNING: End of round at cycle %d; shown at rank 1", cycle);
    }
    // The clamped index is turned back into level and round; a mismatch means the pair named no
    // real board. Level 7, for example, is counted as level 1, so the level read back is not 7.
    // The dialog still opens, with its path ending at the board the index fell on.
    const int board = GetBoardFrameNum(level, round);
    if (ScoreBoards::GetLevelNum(board) != level || ScoreBoards::GetRoundNum(board) != round) {
        DebugVar(-1, "WARNING: Board %d-%d is not one of the game's %d boards; its path ends at board %d", level,
                 round, BoardCount, board + 1);
    }
    UseTransparentBackground();
    if (!config) {
        DebugVar(-1, "ERROR: The end-of-round dialog has no game configuration");
        return;
    }
    _secondColor = config->_endRoundFontShadowColor;

    const Point ok = config->_endRoundButton1Pos;
    AddButton(_okImage, ok.x, ok.y, ContinueButtonId, ExitOk);
    const Point cancel = config->_endRoundButton2Pos;
    // Esc is bound only when the button was really made, as AddButton can return null.
    if (DialogItem* menu = AddButton(_cancelImage, cancel.x, cancel.y, MenuButtonId, ExitCancel)) {
        SetEscKeyItem(menu);
    }

    HandleLevelAndRank(_level, _round, _cycle);
    HandleHighScores(_level, _round, _cycle);
    // Strip frames count from 0 while ranks count from 1, so frame _cycle is the next rank and
    // _cycle - 1 the current one. At rank 2 the arrow shows frame 2 and the cross frame 1; at rank
    // 5 there is no next rank and both show frame 4.
    if (IsLastBoard()) {
        const Point arrow = config->_endRoundArrowsPos;
        _arrowItem = AddImage(config->_endRoundArrowsImage, arrow.x, arrow.y, RankCount,
                              _cycle < RankCount ? _cycle : RankCount - 1, true);
        const Point cross = config->_endRoundXPos;
        _crossItem = AddImage(config->_endRoundXImage, cross.x, cross.y, RankCount, _cycle - 1, true);
    }
    AddPathMarkers(_level, _round, _cycle);
    const Point rank = config->_endRoundRankPos;
    // The picture moves down one space per rank: rank 3 stands two spaces below the configured
    // position and shows frame 2.
    AddImage(config->_endRoundRankImage, rank.x, rank.y + (_cycle - 1) * config->_endRoundRankSpace, RankCount,
             _cycle - 1, true);
    AddStoryText();
    _skull.Add(this, config);

    const Point shadow = config->_dialogShadow;
    SetDropShadow(shadow.x, shadow.y, Color(0, 0, 0, 255), ShadowAlpha);
    SetFadeInTime(config->_dialogFadeTime);
    SetFadeOutTime(config->_dialogFadeTime);
    AllowDragging(true);
}

EndRoundDialog::~EndRoundDialog() = default;

DialogAttributes* EndRoundDialog::MakeAttributes(OrvanConfigFile* config, Framework* framework)
{
    SDL_PixelFormat* format = framework ? framework->GetSWPixelFormat() : nullptr;
    if (!config) {
        return new DialogAttributes(nullptr, nullptr, format);
    }
    // The image pointers read below are filled by this load, so it has to come before InitImages.
    LoadPictures(config);
    auto* attributes = new DialogAttributes(config->_replayFont2, config->_replayFont1, format);
    attributes->InitImages(config->_endRoundImage, config->_endRoundButton1Image, config->_endRoundButton2Image,
                           nullptr, nullptr, nullptr);
    return attributes;
}

// Gives a zero-based index that is within 0 to 35 for any input, so callers can use it for frames
// and path positions without checking it again.
int EndRoundDialog::GetBoardFrameNum(int level, int round)
{
    return std::clamp(ScoreBoards::GetBoardFrameNum(level, round), 0, BoardCount - 1);
}

std::string EndRoundDialog::GetRankName(int rank)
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

// The item is made with empty text and gets its real text in the second step, because
// SetTextProperties is the call that takes the shadow. A null item is passed back, so callers may
// store the result unchecked.
DialogItem* EndRoundDialog::AddLabel(const std::string& text, Point at, const Color& color, Font* font, int justify,
                                     int width)
{
    DialogItem* item = AddText(std::string(), at.x, at.y, color, font, justify, width);
    if (item) {
        item->SetTextProperties(text, font, color, _config ? _config->_endRoundTextShadow : 0);
    }
    return item;
}

// Centres caption, gap and title as one block on the back picture. With a picture 400 wide, texts
// of 90 and 100 and a left offset of 0, x is (400 - 10 - 90 - 100) / 2 = 100; the title starts at
// 100 + 90 + 10 = 200 and ends at 300, leaving 100 on both sides.
void EndRoundDialog::HandleLevelAndRank(int level, int round, int cycle)
{
    if (!_config) {
        return;
    }
    const int rank = ClampRank(cycle);
    char text[256];
    std::snprintf(text, sizeof text, "%s %d-%d", _config->_textLevel.c_str(), level, round);
    const std::string caption = text;
    const std::string title = GetRankName(rank);
    Font* first = _config->_endRoundFont1;
    // Both widths in the first font, as the pair has always been centred.
    const int w1 = TextWidth(first, caption);
    const int w2 = TextWidth(first, title);
    // With no back picture the width is 0, and the block is centred on the configured x itself.
    const int w = _backImage ? _backImage->GetW() : 0;
    const Point at = _config->_endRoundLevelPos;
    const int x = at.x + (w - CaptionGap - w1 - w2) / 2;
    _captionItem = AddLabel(caption, Point(x, at.y), _config->_endRoundFontColor, first, JustifyLeft, CaptionWidth);
    // The colour table is indexed by the rank itself, from 1 to 5, unlike the picture strips,
    // which start at 0.
    _rankItem = AddLabel(title, Point(x + w1 + CaptionGap, at.y + _config->_endRoundRankOffsetY),
                         _config->_endRoundColors[rank], _config->_endRoundFont2, JustifyLeft, CaptionWidth);
}

// The record and its holder are read as they stand when the dialog is built. A round that beats
// the record appears as the record only if the caller stored it beforehand. Without a score table
// the record reads 0 and the holder is empty.
void EndRoundDialog::HandleHighScores(int level, int round, int cycle)
{
    if (!_config) {
        return;
    }
    const int rank = ClampRank(cycle);
    const int record = _highScores ? _highScores->GetHighRoundScore(level, round, rank) : 0;
    const std::string holder = _highScores ? _highScores->GetHighRoundPlayer(level, round, rank) : std::string();
    Font* font = _config->_endRoundFont1;
    const Color& color = _config->_endRoundFontColor;
    _scoreItem = AddLabel(StringUtils::FormatNum(_roundScore) + " " + _config->_textPoints, _config->_endRoundScorePos,
                          color, font, JustifyCenter, ScoreLineWidth);
    _recordItem =
        AddLabel(StringUtils::FormatNum(record), _config->_endRoundHiScorePos, color, font, JustifyCenter, ScoreLineWidth);
    // The holder's name comes from the score file: shown tamed and cut to the line.
    _holderItem = AddLabel(ScoreBoards::DisplayName(holder, font, ScoreLineWidth), _config->_endRoundAchievedByPos,
                           color, font, JustifyCenter, ScoreLineWidth);
}

// Adds one marker for each board from the first up to the current one, so the first board gets one
// marker and the last gets 36.
void EndRoundDialog::AddPathMarkers(int level, int round, int cycle)
{
    if (!_config || !_config->_endRoundPathImage) {
        return;
    }
    const int rank = ClampRank(cycle);
    const int last = GetBoardFrameNum(level, round);
    for (int i = 0; i <= last; ++i) {
        // Path positions are stored from slot 1, so board index 0 reads slot 1 and index 35 reads
        // slot 36.
        const Point at = _config->_endRoundPath[i + 1];
        // Each rank owns a run of 36 frames. Board index 4 at rank 3 uses frame 4 + 36 * 2 = 76,
        // and the last board at rank 5 uses 35 + 144 = 179, the strip's last frame.
        AddImage(_config->_endRoundPathImage, at.x, at.y, PathFrames, i + BoardCount * (rank - 1), true);
    }
}

// Uses _config without a check of its own, so it may run only after the constructor has found one.
void EndRoundDialog::AddStoryText()
{
    if (!_storyConfig) {
        DebugVar(-1, "WARNING: The end-of-round dialog has no story configuration; it shows no story");
        return;
    }
    std::string text;
    if (_lost) {
        // With no consolation texts the random pick is skipped, since its upper bound would be -1;
        // the text stays empty and ends in the warning below.
        const int count = static_cast<int>(_storyConfig->_loseTexts.size());
        if (count > 0) {
            text = _storyConfig->LoseText(_framework ? _framework->RandInt(0, count - 1) : 0);
        }
    } else {
        // The board index counts from 0 here, while the rank counts from 1.
        text = _storyConfig->StoryText(GetBoardFrameNum(_level, _round), _cycle);
    }
    if (text.empty()) {
        DebugVar(-1, "WARNING: No %s text for board %d-%d at rank %d; the story box stays empty",
                 _lost ? "consolation" : "story", _level, _round, _cycle);
        return;
    }
    AddTextBox(text, _config->_endRoundStoryPos.x, _config->_endRoundStoryPos.y, _config->_endRoundStoryFontColor,
               _config->_endRoundStoryFont, JustifyLeft, _config->_endRoundStoryDim, AlignMiddle);
}

void EndRoundDialog::Animate(unsigned int time)
{
    // The base call may end in this dialog's deletion. The flag is fetched beforehand into a
    // local, so it can still be read afterwards; once it is false, no member may be touched.
    auto alive = AliveFlag();
    CastMemberDialogImage::Animate(time);
    if (!*alive) {
        return;
    }
    _skull.Animate(this, time);
    // The first comparison guards the unsigned subtraction: with time at 100 and _arrowTime at
    // 1000 the difference would wrap to a huge number and toggle at once. Each toggle restarts the
    // wait from the current time, so a late frame delays the next one instead of causing a quick
    // catch-up.
    if (_arrowItem && IsLastBoard() && time >= _arrowTime && time - _arrowTime >= ArrowBlinkMs) {
        _arrowTime = time;
        _arrowVisible = !_arrowVisible;
        _arrowItem->SetVisible(_arrowVisible);
    }
}

void EndRoundDialog::MouseDownOutsideOfDialog()
{
    // Same rule as in Animate: the base handler may delete the dialog, so the skull is restarted
    // only if it is still alive.
    auto alive = AliveFlag();
    CastMemberDialogImage::MouseDownOutsideOfDialog();
    if (!*alive) {
        return;
    }
    _skull.Restart(this);
}

// Paints from back to front: the base picture, then image 2, then image 1, and the try-again
// picture last so that it lies on top after a lost round. Changing the order changes what covers
// what.
void EndRoundDialog::UpdateBackground()
{
    if (!_canvas) {
        return;
    }
    if (!HasPixels(_backImage)) {
        // Without its picture the dialog stands on the plain look, readable all the same.
        CastMemberDialogImage::UpdateBackground();
        return;
    }
    _canvas->Lock();
    _backImage->Blit(_canvas, 0, 0);
    if (_config) {
        if (_config->_endRoundImage2) {
            _config->_endRoundImage2->Blit(_canvas, _config->_endRoundImage2Pos.x, _config->_endRoundImage2Pos.y);
        }
        if (_config->_endRoundImage1) {
            _config->_endRoundImage1->Blit(_canvas, _config->_endRoundImage1Pos.x, _config->_endRoundImage1Pos.y);
        }
        if (_lost && _config->_endRoundTryAgainImage) {
            _config->_endRoundTryAgainImage->Blit(_canvas, _config->_endRoundTryAgainPos.x,
                                                  _config->_endRoundTryAgainPos.y);
        }
    }
    // The canvas takes over the rectangle only when AddDirtyRect returns true; if refused, it is
    // still ours to delete.
    Rectangle* all = new Rectangle(0, 0, _canvas->GetW(), _canvas->GetH());
    if (!_canvas->AddDirtyRect(all)) {
        delete all;
    }
    _canvas->UpdateRects();
    _canvas->Unlock();
}
