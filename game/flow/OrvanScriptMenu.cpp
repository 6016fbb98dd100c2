// The game script during play: the in-game menu and its message boxes, the pause it holds, the
// tutorial hints, and the choice of a board to replay.
#include "game/flow/OrvanScript.h"

#include <algorithm>
#include <string>

#include "framework/app/Framework.h"
#include "framework/dialogs/CastMemberPopupDialog.h"
#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/ConfigFileMenuDialog.h"
#include "framework/dialogs/MenuDialog.h"
#include "framework/dialogs/MessageBoxFactory.h"
#include "framework/runtime/Timer.h"
#include "framework/shell/ShellDialogId.h"
#include "framework/stage/AnimationManager.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMemberImage.h"
#include "framework/media/Sound.h"
#include "game/board/GameBoard.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/OrvanGameLogic.h"
#include "game/flow/OrvanHighScoresDialog.h"
#include "game/flow/OrvanReplayDialog.h"
#include "game/flow/PlayerConfigFile.h"

namespace {

constexpr int FadePriorityMenu = 3;
constexpr int MenuSkipId = 8;
constexpr int OrientationUp = 1;
constexpr int BoxIcon = 2;
constexpr int ReplayBoxIcon = 1;
constexpr int HintPopupOffsetX = 90;
constexpr int HintPopupOffsetY = 60;
const Point HintGlide(65, -80);
constexpr int HintGlideMs = 200;
constexpr int HintFadeInMs = 400;
constexpr int HintFadeOutMs = 200;
const Point HintShadow(5, 5);
constexpr int HintShadowAlpha = 64;

// These are the ids GameMenuButtonClicked switches on, so they have to match the ids the menu's
// buttons report. They are separate from the MenuItem constants that SetInactive and
// SetMenuItemInactive are given.
enum MenuEntry {
    MenuEntryMainMenu = 1,
    MenuEntryOptions = 2,
    MenuEntryRules = 3,
    MenuEntryHighScores = 4,
    MenuEntryReplay = 5,
    MenuEntryRestart = 6,
    MenuEntryResume = 7,
};

} // namespace

// Works out the timer's state afresh from _paused and _hintKind rather than counting holds, so it
// may be called repeatedly. Call it after changing either field; a change made later leaves the
// timer as it was. A timer that is missing or not yet started is left alone.
void OrvanScript::HoldRoundTime()
{
    // The round's time stands while anything holds the round: the menu, a box or a hint.
    if (!_roundTimer || !_roundTimer->Started()) {
        return;
    }
    if (_paused || _hintKind != 0) {
        _roundTimer->Pause();
    } else {
        _roundTimer->Unpause();
    }
}

// Pauses the round, dims the stage and builds a fresh menu. If any of the four things it needs is
// missing it returns before touching _paused, so a menu that cannot open does not leave the round
// held.
void OrvanScript::OpenGameMenu()
{
    if (!_resourcesLoaded || !_board || !_gameCast || !_menuDialogConfig) {
        return;
    }
    // Has to be set before HoldRoundTime, which reads it to decide whether the timer stands.
    _paused = true;
    _board->HideBoard();
    HoldRoundTime();
    // The dimming takes half the configured fade time, and ResumePlay uses the other half to
    // brighten again: 500 gives 250 each way. A negative setting counts as 0.
    const int halfFade = std::max(_menuDialogConfig->_fadeTime, 0) / 2;
    if (AnimationManager* stage = Stage()) {
        stage->SetFadePriority(FadePriorityMenu);
        stage->FadeTo(_menuDialogConfig->_dimAlpha, static_cast<unsigned int>(halfFade), nullptr);
    }
    DropMember(_gameMenu);
    _gameMenu = new MenuDialog(_menuDialogConfig, _gameCast, DialogIdGameMenu, this, false, MenuSkipId);
    // The menu is new at each opening, so items barred at the moment must be made inactive again
    // here.
    if (!_restartAllowed) {
        _gameMenu->SetInactive(MenuItemRestart, true);
    }
    if (!_replayAllowed) {
        _gameMenu->SetInactive(MenuItemReplay, true);
    }
    const Point pos = _menuDialogConfig->_pos;
    // With the upward orientation the configured y is the menu's bottom edge, so the height is
    // taken off: y 500 and a height of 300 put the top at 200. Otherwise y is the top itself.
    const int y = _menuDialogConfig->_orientation == OrientationUp ? pos.y - _gameMenu->GetHeight() : pos.y;
    _gameMenu->Show(0, 0, pos.x, y, false, 0);
}

// Options and rules first close what is open while the pause stays, so the timer does not run
// between the two dialogs. The high scores and replay methods do that closing themselves. The
// round goes on once the dialog opened here detaches, or at once through the resume entry.
void OrvanScript::GameMenuButtonClicked(int id)
{
    switch (id) {
    case MenuEntryMainMenu:
        ShowReturnToMenuBox();
        break;
    case MenuEntryOptions:
        DisposeDialogsKeepingPause();
        ShowOptions();
        break;
    case MenuEntryRules:
        DisposeDialogsKeepingPause();
        ShowRules();
        break;
    case MenuEntryHighScores:
        ShowHighScoresDialog();
        break;
    case MenuEntryReplay:
        ShowReplayAnyBoard(false);
        break;
    case MenuEntryRestart:
        ShowRestartBox();
        break;
    case MenuEntryResume:
        ResumePlay();
        break;
    default:
        break;
    }
}

// True only for a normal round that has reached the costly move, is in progress and has no result
// yet. A replay costs nothing, and neither does a missing _logic.
bool OrvanScript::LeavingCostsALife() const
{
    return !_replayMode && _logic && _logic->_movesMade >= CostlyMove && _roundInProgress && !_roundDecided;
}

// Picks the wording by what leaving would cost: the last life, one of several, or nothing.
// LeavingCostsALife is true only when _logic exists, so GetLives needs no further check.
void OrvanScript::ShowReturnToMenuBox()
{
    if (!_messageBoxes || !_config) {
        return;
    }
    const OrvanConfigFile& t = *_config;
    bool shown = false;
    if (_board && !_board->_closed && LeavingCostsALife()) {
        if (_logic->GetLives() == 1) {
            shown = _messageBoxes->Show(DialogIdReturnToMenu, this, ButtonSetOkCancel, BoxIcon, t._textReturn, "",
                                        t._textReturn1, t._textReturn2, "", t._textReturn3);
        } else {
            shown = _messageBoxes->Show(DialogIdReturnToMenu, this, ButtonSetOkCancel, BoxIcon, t._textReturn, "",
                                        t._textAutosave, t._textReturn4, t._textReturn5, "", t._textReturn6);
        }
    } else {
        shown = _messageBoxes->Show(DialogIdReturnToMenu, this, ButtonSetOkCancel, BoxIcon, t._textReturn, "",
                                    t._textAutosave);
    }
    // Without a box there will be no detach to end the pause, so the round is resumed here.
    if (!shown) {
        ResumePlay();
    }
}

// Looks at the replay mode and the move count alone, not at _roundInProgress or _roundDecided as
// LeavingCostsALife does. The last life gets its own text, because restarting then ends the game.
void OrvanScript::ShowRestartBox()
{
    if (!_messageBoxes || !_config) {
        return;
    }
    const OrvanConfigFile& t = *_config;
    bool shown = false;
    if (!_replayMode && _logic && _logic->_movesMade >= CostlyMove) {
        if (_logic->GetLives() == 1) {
            shown = _messageBoxes->Show(DialogIdRestart, this, ButtonSetOkCancel, BoxIcon, t._textEndGame1, "",
                                        t._textEndGame2, t._textEndGame3, t._textEndGame4);
        } else {
            shown = _messageBoxes->Show(DialogIdRestart, this, ButtonSetOkCancel, BoxIcon, t._textRestart, "",
                                        t._textAlsoLose);
        }
    } else {
        shown = _messageBoxes->Show(DialogIdRestart, this, ButtonSetOkCancel, BoxIcon, t._textRestart, "");
    }
    if (!shown) {
        ResumePlay();
    }
}

// Asked by ReplayChosen when a replay would break off a round that has passed the costly move. The
// text depends on whether this is the last life.
void OrvanScript::ShowReplayConfirmBox()
{
    if (!_messageBoxes || !_config || !_logic) {
        return;
    }
    const OrvanConfigFile& t = *_config;
    bool shown = false;
    if (_logic->GetLives() == 1) {
        shown = _messageBoxes->Show(DialogIdReplayConfirm, this, ButtonSetOkCancel, ReplayBoxIcon, t._textEnterReplay,
                                    "", t._textReplay1, " " + t._textReplay2, " " + t._textReplay3, "",
                                    t._textContinue);
    } else {
        shown = _messageBoxes->Show(DialogIdReplayConfirm, this, ButtonSetOkCancel, ReplayBoxIcon, t._textEnterReplay,
                                    "", t._textReplay1, " " + t._textReplay4, "", t._textContinue);
    }
    // ReplayChosen has already barred restart and replay by now. With no box to answer, both are
    // allowed again before play goes on.
    if (!shown) {
        AllowRestart(true);
        AllowReplay(true);
        ResumePlay();
    }
}

// The single way out of a pause, used by the resume entry, by detached dialogs and by boxes that
// failed to show. When the game is being left it only clears _paused: the stage stays dimmed, and
// the board and timer are not touched.
void OrvanScript::ResumePlay()
{
    _paused = false;
    if (_leavingGame) {
        return;
    }
    if (AnimationManager* stage = Stage()) {
        const int halfFade = _menuDialogConfig ? std::max(_menuDialogConfig->_fadeTime, 0) / 2 : 0;
        stage->FadeTo(255, static_cast<unsigned int>(halfFade), this);
    }
    if (_board) {
        _board->ShowBoard();
    }
    // Comes after _paused is cleared. The timer still stands if a hint is up, since _hintKind
    // holds it too.
    HoldRoundTime();
}

// The menu's own id is not among the cases below, so the menu leaving the stage does not by itself
// resume the round.
void OrvanScript::DialogDetached(StageDialog* dialog, int id, bool popup)
{
    DialogAttachListener::DialogDetached(dialog, id, popup);
    // The cast tells of every dialog that leaves the stage, the shell's options and rules too,
    // which have no listener of their own. A forced close is not told here: whoever forced it
    // either resumes (CloseDialogs) or opens what holds the round next.
    switch (id) {
    case DialogIdOptions:
    case DialogIdRules:
    case DialogIdGameHighScores:
    case DialogIdGameReplay:
    case DialogIdReturnToMenu:
    case DialogIdReplayConfirm:
    case DialogIdRestart:
        ResumePlay();
        break;
    default:
        break;
    }
}

// This overload gets only an id, and serves the hint balloon, which ShowHint creates with this
// script as its listener.
void OrvanScript::DialogDetached(int dialog)
{
    AppScript::DialogDetached(dialog);
    // However the balloon went, a forced close included, what waited for it goes on.
    if (dialog == DialogIdHint) {
        HintClosed();
    }
}

// Resumes only when _paused is set, so calling it with nothing open does not start a fade.
void OrvanScript::CloseDialogs()
{
    DisposeDialogsKeepingPause();
    // Nothing is left to hold the round: a game event closed what the player had open.
    if (_paused) {
        ResumePlay();
    }
}

// Leaves _paused as it is. The caller must then open something whose detaching resumes the round,
// or call ResumePlay itself.
void OrvanScript::DisposeDialogsKeepingPause()
{
    if (_gameCast) {
        _gameCast->ForceDialogsDispose();
    }
}

// Returns true only if the balloon was put up. The point given is the spot the hint is about; the
// balloon is placed 90 left of it and 60 above, so (300, 200) becomes (210, 140).
bool OrvanScript::ShowHint(int hint, int x, int y)
{
    if (hint < 1 || hint > HintCount) {
        DebugVar(-1, "WARNING: there is no hint %d", hint);
        return false;
    }
    // While the menu or a box holds the round the balloon would close them: the hint waits.
    if (_replayMode || _hintKind != 0 || _paused || !_logic || !TakesMemberReports()) {
        return false;
    }
    // Hints 1 to 4 and the repeatable one belong to level 1, round 1 of cycle 1, and hint 7 to the
    // same round of cycle 2. Hints 5 and 6 may come on any board of cycle 1.
    const bool firstRound = _logic->_level == 1 && _logic->_round == 1;
    if ((hint <= 4 || hint == RepeatableHint) && !(firstRound && _logic->_cycle == 1)) {
        return false;
    }
    if (hint == 7 && !(firstRound && _logic->_cycle == 2)) {
        return false;
    }
    if ((hint == 5 || hint == 6) && _logic->_cycle != 1) {
        return false;
    }
    // Each hint is given once, apart from the repeatable one, whose mark in _hintShown is ignored
    // here.
    if (hint != RepeatableHint && _hintShown[hint]) {
        return false;
    }
    if (!_gameCast || !_config) {
        // Nowhere to show it: it counts as seen and nothing waits for it.
        _hintShown[hint] = true;
        return false;
    }
    CloseDialogs();
    DropMember(_hintPopup);
    _hintPopup = new CastMemberPopupDialog(_gameCast, DialogIdHint, this);
    _config->LoadPictures(OrvanConfigFile::Pictures::Hints);
    _hintPopup->InitBackground(_config->_hintBalloonImage, true);
    _hintPopup->InitOverlay(_config->_hintImages[hint], _config->_hintPos);
    _hintPopup->InitButton(_config->_hintDoneImage, _config->_hintButtonPos, 1, 1);
    _hintPopup->InitMoveToOnShow(HintGlide, HintGlideMs);
    _hintPopup->InitFade(HintFadeInMs, HintFadeOutMs, 255);
    _hintPopup->SetDropShadow(HintShadow.x, HintShadow.y, Color(0, 0, 0, 255), HintShadowAlpha);
    _hintPopup->AllowDragging(false);
    _hintPopup->DisposeOnMouseDownOutside();
    _hintPopup->InitScaleToOnShow(0.1f, 1.1f, 200, 100, 150);
    // Set before HoldRoundTime, which stops the timer because of it. While it is not 0 further
    // hints are refused.
    _hintKind = hint;
    _hintShown[hint] = true;
    HoldRoundTime();
    SavePlayerState();
    _hintPopup->Show(0, 0, x - HintPopupOffsetX, y - HintPopupOffsetY, false);
    Sound::Play("AU_POPUPHINT", 0);
    return true;
}

// Returns the saved level as x and the round as y, with the cycle in the out parameter. A missing
// key or a missing player file gives 1, and the cast to int drops any fraction.
Point OrvanScript::SavedBoard(int& cycle)
{
    auto read = [this](const char* key) {
        return _playerConfig ? static_cast<int>(static_cast<double>(_playerConfig->Value("state", key, "1"))) : 1;
    };
    cycle = read("cycle");
    return Point(read("level"), read("round"));
}

void OrvanScript::ShowHighScoresDialog()
{
    DisposeDialogsKeepingPause();
    // The menu is already closed at this point, so returning without a resume would leave the
    // round paused with nothing on the stage.
    if (!_gameCast || !_logic || !_config) {
        ResumePlay();
        return;
    }
    if (!_highScoresDialogAttributes) {
        _highScoresDialogAttributes = OrvanHighScoresDialog::MakeAttributes(_config, _framework);
    }
    int savedCycle = 1;
    const Point saved = SavedBoard(savedCycle);
    DropMember(_highScoresDialog);
    _highScoresDialog = new OrvanHighScoresDialog(_bestLevel, _bestRound, _bestCycle, saved.x, saved.y, savedCycle,
                                                  _logic->_level, _logic->_round, _logic->_cycle, GetPlayerBaseName(),
                                                  _config, _highScores, _gameCast, DialogIdGameHighScores,
                                                  _highScoresDialogAttributes, this);
    _highScoresDialog->Show(0, 0, -1, -1, false, 0);
}

// Serves both the menu, with afterReplay false, and the choice following a replay. The chosen
// board stays in _replayDialog, where StartReplayBoard reads it.
void OrvanScript::ShowReplayAnyBoard(bool afterReplay)
{
    DisposeDialogsKeepingPause();
    if (!_gameCast || !_logic || !_config) {
        ResumePlay();
        return;
    }
    if (!_replayDialogAttributes) {
        _replayDialogAttributes = OrvanReplayDialog::MakeAttributes(_config, _framework, afterReplay);
    }
    // The attributes are made once and kept, so the pictures that depend on afterReplay must be
    // set at each opening.
    OrvanReplayDialog::SetImages(_replayDialogAttributes, _config, afterReplay);
    int savedCycle = 1;
    const Point saved = SavedBoard(savedCycle);
    DropMember(_replayDialog);
    _replayDialog = new OrvanReplayDialog(afterReplay, _bestLevel, _bestRound, _bestCycle, saved.x, saved.y,
                                          savedCycle, _logic->_level, _logic->_round, _logic->_cycle,
                                          GetPlayerBaseName(), _config, _highScores, _gameCast, DialogIdGameReplay,
                                          _replayDialogAttributes, this);
    _replayDialog->Show(0, 0, -1, -1, false, 0);
}

// A choice made during a replay starts at once. A costly round still being played goes through the
// confirm box first, and anything else starts directly.
void OrvanScript::ReplayChosen()
{
    AllowRestart(false);
    AllowReplay(false);
    if (!_replayDialog || !_logic) {
        return;
    }
    if (_replayMode) {
        StartReplayBoard();
        return;
    }
    const bool costly = _logic->_movesMade >= CostlyMove && _roundInProgress;
    if (GetState() != GameStateEndRoundDialog && costly) {
        ShowReplayConfirmBox();
        return;
    }
    // Reached with costly true only from the end-of-round dialog, since the branch above took the
    // other states. The points are kept and saved before the replay changes the lives and the
    // board.
    if (costly) {
        KeepPointsOfTheBoard();
        SavePlayerState();
    }
    StartReplayBoard();
}

// The life is taken and saved before StartReplayBoard, which overwrites the count. With 3 lives,
// the save runs at 2 and only then does the count become ReplayLives.
void OrvanScript::ReplayConfirmed()
{
    _replayPaid = true;
    if (_logic && _logic->_movesMade >= CostlyMove) {
        KeepPointsOfTheBoard();
        _logic->SetLives(_logic->GetLives() - 1);
        SavePlayerState();
    }
    StartReplayBoard();
}

// Callers must have settled and saved what the current round costs, because the lives and
// _roundInProgress are replaced here.
void OrvanScript::StartReplayBoard()
{
    if (!_replayDialog || !_logic) {
        return;
    }
    // A locked board is never started, however the choice came.
    if (_replayDialog->IsShownBoardLocked()) {
        DebugVar(-1, "WARNING: A locked board was chosen for replay; it is not started");
        AllowRestart(true);
        AllowReplay(true);
        return;
    }
    JumpToLevel(_replayDialog->GetShownLevel());
    JumpToRound(_replayDialog->GetShownRound());
    JumpToCycle(_replayDialog->GetShownCycle());
    SetMenuItemInactive(MenuItemReplay, true);
    AllowReplay(true);
    _replayLocked = true;
    // The board in play is left as it stands: nothing of the replay reaches the progress file.
    _roundInProgress = false;
    _logic->SetLives(PlayerConfigFile::ReplayLives);
    if (_livesIcon) {
        _livesIcon->SetFrame(1, 0);
    }
    if (_livesCount) {
        _livesCount->Hide();
    }
    if (_roundTimer) {
        _roundTimer->Stop(false);
    }
    _replayMode = true;
    constexpr int ReplayLeaveDelayMs = 200;
    // StatePlay is not running behind the end-of-round dialog, so the state is changed directly
    // and the request flag cleared. During play the flag is set instead, and StatePlay leaves the
    // board on its next run.
    if (GetState() == GameStateEndRoundDialog) {
        _leaveBoard = false;
        ChangeState(GameStateLeaveBoard, ReplayLeaveDelayMs);
    } else {
        _leaveBoard = true;
    }
}
