/*
 * Draws one board cell and plays its flashes. The Show methods keep the gold and silver flags in
 * step with the image and its priority, and all pass through SetImage, which also rewinds to frame
 * 0. A flash is a small state machine: FlashCell picks the entry state and DoState advances it on
 * a timer. Cover results and points are kept on the cell, and the points can be shown as a popup.
 */
#include "game/board/OrvanSpace.h"

#include <cstdio>

#include "game/board/GameMemberType.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/ScorePopup.h"
#include "game/flow/OrvanScript.h"

namespace {

// DoState moves on with state + 1, so each flash needs its start, frame and end states numbered in
// a row.
enum SpaceState {
    StateIdle = 0,
    StateFlashStart = 1,
    StateFlashFrame = 2,
    StateFlashEnd = 3,
    StateFlashOutStart = 4,
    StateFlashOutFrame = 5,
    StateFlashOutEnd = 6,
};

} // namespace

OrvanSpace::OrvanSpace(OrvanConfigFile* config, Cast* cast, OrvanScript* script, GameBoard* board, int column,
                       int row, Image* plain, Image* silver, Image* gold)
    : CastMemberImage(cast, plain, -10000, -10000, BoardPriority::NewSpace),
      _config(config),
      _board(board),
      _script(script),
      _column(column),
      _row(row),
      _plainImage(plain),
      _silverImage(silver),
      _goldImage(gold)
{
    SetName("Orvan Space");
    AllowDragging(false);
    AllowClicks(false);
    AllowInput(false);
    DeleteOnRemovedFromCast(true);
}

int OrvanSpace::GetClassMemberType()
{
    return GameMemberTypeSpace;
}

void OrvanSpace::SetImage(Image* image)
{
    CastMemberImage::SetImage(image);
    UseTransparency(true);
    // A new picture ends the shine sweep, which would otherwise flash the old one.
    if (_script) {
        _script->_sweepRunning = false;
    }
    SetFrame(0, 0);
}

void OrvanSpace::ShowCellImage(Image* image, int priority)
{
    SetImage(image);
    SetPriority(priority);
    UseTransparency(true);
}

void OrvanSpace::ShowPlain()
{
    _isGold = false;
    _isSilver = false;
    ShowCellImage(_plainImage, BoardPriority::PlainSpace);
}

void OrvanSpace::ShowSilver()
{
    _isGold = false;
    _isSilver = true;
    ShowCellImage(_silverImage, BoardPriority::SilverOrGoldSpace);
}

void OrvanSpace::ShowGold()
{
    _isSilver = false;
    _isGold = true;
    ShowCellImage(_goldImage, BoardPriority::SilverOrGoldSpace);
}

// Takes the layer value that the board model reports when a cover breaks: 0 marks the cover
// broken, a negative value only cracked. The image is not changed here.
void OrvanSpace::SetCover(int cover)
{
    _isGold = false;
    _isSilver = false;
    if (cover >= 0) {
        _coverBroken = true;
    } else {
        _coverCracked = true;
    }
}

void OrvanSpace::FlashCell(int kind)
{
    if (kind == 1) {
        ChangeState(StateFlashStart);
    } else if (kind == 2) {
        ChangeState(StateFlashOutStart);
    }
}

void OrvanSpace::Flash(int kind)
{
    FlashCell(kind);
}

void OrvanSpace::DoState(int state)
{
    int& frame = _scriptCounter;
    switch (state) {
    case StateFlashStart:
    case StateFlashOutStart:
        frame = 0;
        ChangeState(state + 1);
        break;
    // Frames 0 to 3 are each held for FlashFrameMs; when the counter reaches 4, the same wait
    // leads to the end state.
    case StateFlashFrame:
    case StateFlashOutFrame:
        SetFrame(frame, 0);
        ++frame;
        ChangeState(frame >= FlashFrames ? state + 1 : state, FlashFrameMs);
        break;
    case StateFlashEnd:
        SetFrame(0, 0);
        ChangeState(StateIdle);
        break;
    case StateFlashOutEnd:
        Hide();
        ChangeState(StateIdle);
        break;
    default:
        break;
    }
}

void OrvanSpace::ShowPointsPopup()
{
    if (_points == 0) {
        return;
    }
    char text[24];
    // A loss brings its own minus sign from %d, so only gains need the plus added.
    std::snprintf(text, sizeof text, _points > 0 ? "+%d" : "%d", _points);
    if (!_script || !_config || !_script->_gameCast || !_script->HighDetail()) {
        return;
    }
    // No pointer is kept, because the popup deletes itself after leaving the cast.
    new ScorePopup(_config, _script->_gameCast, text, _config->_popupFont, _config->_popupColor, GetX(), GetY());
}
