// The game script after a round is scored: the end-of-round and level screens, the offer to
// skip a board, the teardown of the board, the way to the next board or back to the menu, and
// the answers of the game's dialogs and message boxes.
#include "game/flow/OrvanScript.h"

#include <algorithm>

#include "framework/app/Framework.h"
#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/MessageBoxFactory.h"
#include "framework/runtime/Timer.h"
#include "framework/stage/AnimationManager.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMemberButton.h"
#include "framework/stage/CastMemberImage.h"
#include "framework/stage/CastMemberText.h"
#include "framework/media/Image.h"
#include "framework/media/Music.h"
#include "framework/media/Sound.h"
#include "game/board/GameBoard.h"
#include "game/board/Item.h"
#include "game/board/LevelInfo.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/OrvanGameLogic.h"
#include "game/board/OrvanSpace.h"
#include "game/board/RoundInfo.h"
#include "game/flow/EndRoundDialog.h"
#include "game/flow/LevelDialog.h"
#include "game/flow/PlayerConfigFile.h"
#include "game/flow/Statue.h"
#include "game/flow/StatueEyes.h"
#include "game/flow/TimerGauge.h"

namespace {

constexpr unsigned int LevelFadeOutMs = 1000;
constexpr unsigned int LevelFadeInMs = 10;
constexpr int NextRoundMusicFadeMs = 1500;
constexpr int StartOverDelayMs = 250;
constexpr int SkipIcon = 2;
// At exactly this many losses in a row the skip is offered, above it only on a coin toss, below it
// not at all.
constexpr int SkipOfferedAt = 3;
// The offer is made while the cycle is below this number, so with 5 it can come up in cycle 4 but
// no longer in cycle 5.
constexpr int LastSkipCycle = 5;
constexpr int DropOutRowMs = 50;
constexpr int BelowTheScreenY = 650;
constexpr unsigned int DropOutGlideMs = 500;
// The longer wait leaves the flashing cells on view before the board is released. With no cell to
// flash, the state moves on after the short one.
constexpr int DoneCellsDelayMs = 700;
constexpr int NoDoneCellsDelayMs = 100;
constexpr int DoneCellsFlash = 2;
constexpr int DeleteBoardDelayMs = 10;
constexpr int RepeatBoardDelayMs = 250;
constexpr int BoardOutMusicFadeMs = 2000;
constexpr unsigned int BoardOutFadeMs = 1000;
constexpr unsigned int JumpFadeOutMs = 500;
// 30 ms longer than the fade-out of a jump, because that fade reports to no listener: the delay
// alone keeps the reload from starting while the picture is still fading.
constexpr int JumpReloadDelayMs = 530;
constexpr int DialogMusicFadeMs = 3000;
constexpr int NextBoardDelayMs = 200;
constexpr int LeaveDelayMs = 300;
constexpr int QuickMusicFadeMs = 1000;
// The fades started by the level dialog's buttons report to no listener either, so this has to be
// at least LevelFadeOutMs; both are 1000.
constexpr int AfterLevelDialogMs = 1000;
constexpr int ToMenuDelayMs = 500;
constexpr int SkipDelayMs = 1000;
constexpr int HintResumeDelayMs = 500;
constexpr int EndRoundMusicFadeInMs = 3000;

} // namespace

// Runs one step of the way from a scored round to the next board or the menu. A state that asks
// WaitWhilePaused does its work only when that answers false; while paused it stays due and is
// tried again. An unknown state does nothing.
void OrvanScript::DoEndState(int state)
{
    switch (state) {
    case GameStateEndRoundDialog:
        if (!WaitWhilePaused()) {
            if (_menuButton) {
                _menuButton->SetEnabled(false);
            }
            // A replayed board has no end-of-round screen: the replay dialog comes up again so
            // that another board can be chosen.
            if (_replayMode) {
                ShowReplayAnyBoard(true);
            } else {
                ShowEndRoundDialog();
            }
        }
        break;
    case GameStateFadeOut:
        AllowRestart(false);
        if (AnimationManager* stage = Stage()) {
            stage->SetFadePriority(FadePriorityDialogs);
            // The script passes itself as the fade's listener and sets no next state here. Without
            // a stage there is no fade to wait for, so the branch below moves on by itself.
            stage->FadeOut(LevelFadeOutMs, this);
        } else {
            ChangeState(GameStateNextBackground);
        }
        break;
    case GameStateNextBackground:
        StateNextBackground();
        break;
    case GameStateLevelDialog:
        if (AnimationManager* stage = Stage()) {
            stage->FadeIn(LevelFadeInMs, nullptr);
        }
        Music::Play(_menuMusic, -1);
        ShowLevelDialog(false);
        break;
    case GameStateNextRound:
        CreateRoundHud(_logic ? _logic->_level : 1);
        Music::FadeOut(NextRoundMusicFadeMs);
        delete _levelMusic;
        _levelMusic = nullptr;
        if (_logic) {
            _logic->SetListener(nullptr);
        }
        ChangeState(GameStateSetupRound);
        break;
    case GameStateStartOver:
        StateStartOver();
        break;
    case GameStateLeaveBoard:
        StateLeaveBoard();
        break;
    case GameStateDropOut:
        StateDropOut();
        break;
    case GameStateShowDoneCells:
        StateShowDoneCells();
        break;
    case GameStateDeleteBoard:
        // The sweep is stopped and the board marked as gone before its members are released, so
        // both flags already tell the truth while the gems and cells go.
        _sweepRunning = false;
        _boardGone = true;
        if (_board) {
            _board->ReleaseMembers();
        }
        // These four point at gems of the board just released. They are cleared in the same step
        // so that no later hint reaches a gem through them.
        _hintItemA = _hintItemB = _tutorialItemA = _tutorialItemB = nullptr;
        ChangeState(GameStateResetRound, DeleteBoardDelayMs);
        break;
    case GameStateResetRound:
        if (!WaitWhilePaused()) {
            StateResetRound();
        }
        break;
    case GameStateBoardOut:
        if (!WaitWhilePaused()) {
            StateBoardOut();
        }
        break;
    case GameStateNextBoard:
        if (!WaitWhilePaused()) {
            StateNextBoard();
        }
        break;
    default:
        break;
    }
}

void OrvanScript::ShowEndRoundDialog()
{
    Music::FadeIn(_endRoundMusic, EndRoundMusicFadeInMs, -1, 0.0);
    CloseDialogs();
    // Made on first use and kept, so later rounds share the same attributes.
    if (!_endRoundDialogAttributes) {
        _endRoundDialogAttributes = EndRoundDialog::MakeAttributes(_config, _framework);
    }
    // The previous round's dialog goes first: DropMember deletes it unless the cast still holds
    // it, and the pointer is null either way.
    DropMember(_endRoundDialog);
    if (!_gameCast || !_logic) {
        ChangeState(GameStateLeave);
        return;
    }
    // The board is named by the _played fields and not by the model's own level and round, which
    // may already stand at the next board when this screen appears.
    _endRoundDialog = new EndRoundDialog(_framework, _roundLost, _logic->GetRoundScore(), _playedLevel, _playedRound,
                                         _playedCycle, GetPlayerBaseName(), _config, _storyConfig, _highScores,
                                         _gameCast, DialogIdEndRound, _endRoundDialogAttributes, this);
    const Point pos = _config ? _config->_endRoundDialogPos : Point(-1, -1);
    _endRoundDialog->Show(0, 0, pos.x, pos.y, false, 0);
}

void OrvanScript::StateNextBackground()
{
    if (_statueEyes) {
        _statueEyes->Hide();
    }
    ShowBetweenLevelsBackground();
    // Off the stage since its picture was stamped: ours to delete.
    DeleteRoundPicture();
    ClearBoard();
    ForgetStatuePieces();
    ChangeState(GameStateLevelDialog);
}

void OrvanScript::ShowBetweenLevelsBackground()
{
    // The cast lets go of the old picture before it is deleted, so it never holds a dead
    // background. Without a configuration the new background is null and the cast stays without
    // one.
    if (_gameCast) {
        _gameCast->SetBackground(nullptr);
    }
    delete _background;
    _background = _config ? new Image(_config->_betweenBackImageName, nullptr) : nullptr;
    if (_gameCast) {
        _gameCast->SetBackground(_background);
    }
}

void OrvanScript::DeleteRoundPicture()
{
    // Two states call this, on the way to the level screen and on the way to the next board. The
    // pointer is null afterwards, so a call with no picture left does nothing.
    if (_roundPicture) {
        _roundPicture->DeleteOnRemovedFromCast(true);
        _roundPicture->SetCast(nullptr);
        DropMember(_roundPicture);
    }
}

void OrvanScript::ForgetStatuePieces()
{
    // The statue is hidden and gives up its images before the script's own pointers are cleared.
    // The pieces are not deleted here.
    if (_statue) {
        _statue->Hide();
        _statue->ClearImages();
    }
    _previousPiece = nullptr;
    _currentPiece = nullptr;
}

void OrvanScript::StateStartOver()
{
    AllowRestart(false);
    _hudFresh = true;
    ResetRound();
    if (!_logic) {
        ChangeState(GameStateLeave);
        return;
    }
    _logic->Reset();
    // Read after Reset, so the count shown is the one the new game starts with and not what was
    // left of the old one.
    const int lives = _logic->GetLives();
    if (_replayMode) {
        if (_livesCount) {
            _livesCount->Hide();
        }
        if (_livesIcon) {
            _livesIcon->SetFrame(1, 0);
        }
    } else if (_livesCount) {
        _livesCount->SetFrame(lives, 0);
        _livesCount->Show();
    }
    // The casts give the braced list a single element type; the four members are of different
    // classes and would not form a list otherwise. Each may be null.
    for (CastMember* member : {static_cast<CastMember*>(_livesIcon), static_cast<CastMember*>(_timerGauge),
                               static_cast<CastMember*>(_menuButton), static_cast<CastMember*>(_scoreLabel)}) {
        if (member) {
            member->Show();
        }
    }
    // The score at which the first extra life is due. The running value and the starting values of
    // round and level all take it, as the scores all take 0, so a board restarted early falls back
    // to a fresh game.
    const int firstLife = _logic->GetBonusLifeScore();
    _logic->_nextLifeScore = firstLife;
    _logic->_roundStartScore = 0;
    _logic->_levelStartScore = 0;
    _logic->_roundStartNextLife = firstLife;
    _logic->_levelStartNextLife = firstLife;
    _logic->SetScore(0);
    if (_scoreText) {
        _scoreText->SetTextNumber(_logic->_levelStartScore, true);
        _scoreText->Show();
    }
    _leaveBoard = false;
    _keepStatue = false;
    // Saved last, when score, lives and extra-life step all have their starting values.
    SavePlayerState();
    ChangeState(GameStateSetupRound, StartOverDelayMs);
}

void OrvanScript::StateLeaveBoard()
{
    if (_roundTimer) {
        _roundTimer->Stop(false);
    }
    // StateDropOut knows its first pass by a counter of 0, so this must be set before that state
    // runs, whether it is reached directly or by way of the skip box.
    _counter = 0;
    // Skipping costs a life, so at least two are needed for one to remain. The offer is for a lost
    // board in the normal course of the game, not for a replay or a jump.
    if (!_replayMode && !_boardJump && _logic && _logic->GetLives() >= 2 && _roundLost &&
        _logic->_cycle < LastSkipCycle && _messageBoxes && _config) {
        // After 3 losses the offer is certain; after 4 or more it depends on RandInt giving 0, and
        // without a framework it is not made. After 1 or 2 there is none.
        const int losses = _logic->_consecLosses;
        const bool offer =
            losses == SkipOfferedAt || (losses > SkipOfferedAt && _framework && _framework->RandInt(0, 1) == 0);
        // While the box is up no next state is set: its answer in DialogButtonClicked leads on, to
        // SkipBoard or to the drop-out. If the box cannot be shown, the board drops out as if
        // nothing had been offered.
        if (offer && _messageBoxes->Show(DialogIdSkipBoard, this, ButtonSetOkCancel, SkipIcon, _config->_textSkip1,
                                         "", _config->_textSkip2, _config->_textSkip3, "", _config->_textAccept)) {
            return;
        }
    }
    ChangeState(GameStateDropOut);
}

// Drops one row per run and calls itself again for the next, with _counter as the row. On a board
// of 3 rows it runs for rows 0, 1 and 2, 50 ms apart; the third run raises the counter to 3 and
// marks all rows as out.
void OrvanScript::StateDropOut()
{
    // Only the first pass clears the tallies; clearing them on a later row would lose the gems
    // already falling.
    if (_counter == 0) {
        _sweepArmed = false;
        RestartSweep();
        _movingGems = 0;
        _landedGems = 0;
        _allRowsOut = false;
    }
    const int rows = _board ? _board->GetRows() : 0;
    if (_board && _counter < rows) {
        for (int c = 0; c < _board->GetColumns(); ++c) {
            Item* item = _board->GetItem(c, _counter);
            OrvanSpace* space = _board->GetSpace(c, _counter);
            // An empty place is not counted, since no landing would ever come from it.
            if (!item || !space) {
                continue;
            }
            item->SetCueListener(this);
            item->SetMoveCue();
            // Counted before the glide starts, so the number of landings can't run ahead of the
            // number of gems sent off.
            ++_movingGems;
            item->MoveTo(space->GetX(), BelowTheScreenY, DropOutGlideMs, false, GlideSpeed);
        }
        Sound::Play("AU_FALL", 0);
    }
    ++_counter;
    if (_counter < rows) {
        ChangeState(GameStateDropOut, DropOutRowMs);
        return;
    }
    // Landings can equal the gems sent so far while rows are still to come, so the end needs this
    // flag as well as the two counts. With 8 rows the last starts about 350 ms after the first,
    // before the first 500 ms glide is over, and the landings then have to move the game on.
    _allRowsOut = true;
    if (_landedGems >= _movingGems) {
        // Nothing falls, or everything already landed: no landing is left to move on.
        ChangeState(GameStateShowDoneCells, DoneCellsDelayMs);
    }
}

void OrvanScript::StateShowDoneCells()
{
    // A sweep still running is told to stop and the state runs once more, so the cells' pictures
    // are changed only when the flag is down.
    if (_sweepRunning) {
        _sweepRunning = false;
        ChangeState(GameStateShowDoneCells);
        return;
    }
    bool flashed = false;
    if (_board && _config) {
        for (int c = 0; c < _board->GetColumns(); ++c) {
            for (int r = 0; r < _board->GetRows(); ++r) {
                OrvanSpace* space = _board->GetSpace(c, r);
                if (!space || !(space->_isGold || space->_isSilver)) {
                    continue;
                }
                // Gold wins where a cell is marked as both.
                space->SetImage(space->_isGold ? _config->_goldSpaceImage2 : _config->_silverSpaceImage2);
                space->Flash(DoneCellsFlash);
                flashed = true;
            }
        }
    }
    if (flashed) {
        Sound::Play("AU_ADDBONUS", 0);
        ChangeState(GameStateDeleteBoard, DoneCellsDelayMs);
    } else {
        ChangeState(GameStateDeleteBoard, NoDoneCellsDelayMs);
    }
}

void OrvanScript::StateResetRound()
{
    ResetRound();
    // Three ways on. A replay or jump sends the board out at once. A lost board is set up again
    // directly, its picture left in place, unless the HUD is fresh. A board won or skipped goes
    // out after a short delay; SkipBoard clears _roundLost to get here.
    if (_replayMode || _boardJump) {
        ChangeState(GameStateBoardOut);
    } else if (_roundLost && !_hudFresh) {
        ChangeState(GameStateSetupRound, RepeatBoardDelayMs);
    } else {
        ChangeState(GameStateBoardOut, RepeatBoardDelayMs);
    }
}

void OrvanScript::StateBoardOut()
{
    // The background is rebuilt first, so it already lies beneath the round's picture when that
    // fades away.
    BuildBackground(false);
    Music::FadeOut(BoardOutMusicFadeMs);
    const RoundInfo* round = _logic ? _logic->_roundInfo : nullptr;
    if (!_roundPicture || !_gameCast) {
        ChangeState(GameStateNextBoard);
        return;
    }
    // The picture is put back at the round's own offset before it joins the cast, so the fade
    // starts from where it belongs on the background.
    if (round) {
        _roundPicture->Move(round->_offset.x, round->_offset.y, true);
    }
    _roundPicture->SetCast(_gameCast);
    // The script is the fade's listener and no next state is set here; only the branch without a
    // picture or cast goes on directly.
    _roundPicture->FadeOut(0, BoardOutFadeMs, this);
    Sound::Play("AU_BOARD_OUT", 0);
}

void OrvanScript::StateNextBoard()
{
    DeleteRoundPicture();
    if (!_replayMode && !_boardJump) {
        ChangeState(GameStateSetupRound);
        return;
    }
    ForgetStatuePieces();
    _replayLocked = false;
    // Compared before the reload, while the model still has the old level. Only a change of level
    // darkens the screen; another board of the same level is loaded at once.
    _levelJump = _logic && _logic->_level != _pendingLevel;
    if (_levelJump) {
        if (AnimationManager* stage = Stage()) {
            stage->FadeOut(JumpFadeOutMs, nullptr);
        }
        ChangeState(GameStateResetBoard, JumpReloadDelayMs);
    } else {
        ChangeState(GameStateResetBoard);
    }
}

void OrvanScript::KeepPointsOfTheBoard()
{
    // Makes the present score and extra-life step the ones the round is taken to have started
    // from, so a later save or restart does not take the points back.
    if (_logic) {
        _logic->_roundStartScore = _logic->GetScore();
        _logic->_roundStartNextLife = _logic->_nextLifeScore;
    }
}

void OrvanScript::DialogButtonClicked(int dialog, int button, int extra)
{
    AppScript::DialogButtonClicked(dialog, button, extra);
    switch (dialog) {
    case DialogIdEndRound:
        Music::FadeOut(DialogMusicFadeMs);
        if (button == EndRoundDialog::ContinueButtonId) {
            // The flag is used up here: a level just completed leads once to the level screen, and
            // the next end-of-round dialog goes to the next board again.
            if (_levelAdvanced) {
                _levelAdvanced = false;
                ChangeState(GameStateFadeOut);
            } else {
                _counter = 0;
                ChangeState(GameStateLeaveBoard, NextBoardDelayMs);
            }
        } else {
            ChangeState(GameStateLeave, LeaveDelayMs);
        }
        break;
    case DialogIdReturnToMenu:
        if (button == 1) {
            ReturnToMenu();
        }
        break;
    case DialogIdLevel:
        LevelDialogAnswered(button);
        break;
    case DialogIdRestart:
        if (button == 1) {
            RestartBoard();
        }
        break;
    case DialogIdSkipBoard:
        if (button == 1) {
            SkipBoard();
        } else {
            ChangeState(GameStateDropOut);
        }
        break;
    case DialogIdGameMenu:
        GameMenuButtonClicked(button);
        break;
    case DialogIdGameReplay:
        if (button == 1) {
            // Button 2 leads to the menu only when the dialog stands in for the end-of-round
            // screen, where no board is left to go back to. Opened during play, it changes no
            // state here.
            ReplayChosen();
        } else if (button == 2 && GetState() == GameStateEndRoundDialog) {
            ReturnToMenu();
        }
        break;
    case DialogIdReplayConfirm:
        if (button == 1) {
            ReplayConfirmed();
        } else {
            AllowRestart(true);
            AllowReplay(true);
        }
        break;
    case DialogIdHint:
        HintClosed();
        break;
    case DialogIdBoardFailed:
        ChangeState(GameStateLeave);
        break;
    default:
        break;
    }
}

void OrvanScript::ReturnToMenu()
{
    // Exactly one branch saves or settles, so a decided round is not charged a second life. On an
    // open board with enough moves made, the points are kept first, then the life is taken, then
    // both are saved: 4 lives become 3.
    if (_roundDecided || _levelAdvancePending) {
        // The round is decided: what it owes is recorded, and leaving costs nothing more.
        SettlePendingRound();
    } else if (_board && !_board->_closed && LeavingCostsALife()) {
        KeepPointsOfTheBoard();
        _logic->SetLives(_logic->GetLives() - 1);
        SavePlayerState();
    } else {
        SavePlayerState();
    }
    // The state changes only after a delay. Until then these flags mark the round as over and the
    // player as gone.
    _roundInProgress = false;
    _leavingGame = true;
    // A banner still on its way would only report to a game that is gone.
    TakeBannerOff();
    ChangeState(GameStateLeave, LeaveDelayMs);
}

void OrvanScript::LevelDialogAnswered(int button)
{
    AnimationManager* stage = Stage();
    switch (button) {
    case LevelDialog::ContinueButtonId:
        // The same dialog opens the game and stands between levels. At the opening, Continue only
        // ends the intro and must not start a next round.
        if (GetState() == GameStateIntroDialog) {
            ChangeState(GameStateIntroFadeOut);
            return;
        }
        if (stage) {
            stage->FadeOut(LevelFadeOutMs, nullptr);
        }
        // Past the last level of the last cycle there is no next round, so the game leaves. The
        // level is the one played, since the model may have moved on already.
        if (_logic && _logic->_displayCycle >= LevelDialog::LastCycle && _playedLevel == LevelDialog::LastLevel) {
            Music::FadeOut(QuickMusicFadeMs);
            ChangeState(GameStateLeave, AfterLevelDialogMs);
        } else {
            _livesShownLess = true;
            Music::FadeOut(DialogMusicFadeMs);
            ChangeState(GameStateNextRound, AfterLevelDialogMs);
        }
        break;
    case LevelDialog::AgainButtonId:
        if (stage) {
            stage->FadeOut(LevelFadeOutMs, nullptr);
        }
        Music::FadeOut(DialogMusicFadeMs);
        ChangeState(GameStateStartOver, AfterLevelDialogMs);
        break;
    case LevelDialog::ToMenuButtonId:
        Music::FadeOut(QuickMusicFadeMs);
        ChangeState(GameStateLeave, ToMenuDelayMs);
        break;
    default:
        break;
    }
}

void OrvanScript::RestartBoard()
{
    if (!_logic) {
        return;
    }
    // Under 5 moves the points of the attempt are given back, from 5 on they are kept. A board
    // begun at 1200 and left at 1500 restarts at 1200 after 3 moves, but at 1500 after 5.
    if (!_replayMode && _logic->_movesMade < CostlyMove) {
        // The board starts again from the score and the extra-life step saved at its start.
        const int score = _playerConfig ? static_cast<int>(static_cast<double>(
                                              _playerConfig->Value("state", "roundscore", "0")))
                                        : _logic->_roundStartScore;
        const int nextLife = _playerConfig ? static_cast<int>(static_cast<double>(
                                                 _playerConfig->Value("state", "roundnextbonuslife", "0")))
                                           : _logic->_roundStartNextLife;
        _logic->SetScore(score);
        // A missing entry reads as 0, which would make an extra life due at once; the first
        // extra-life score takes its place.
        _logic->_nextLifeScore = nextLife > 0 ? nextLife : _logic->GetBonusLifeScore();
        _logic->_roundStartNextLife = _logic->_nextLifeScore;
        if (_scoreText) {
            _scoreText->SetTextNumber(_logic->GetScore(), true);
        }
    } else if (!_replayMode) {
        KeepPointsOfTheBoard();
        SavePlayerState();
    }
    // Only asks for the board to be left; nothing is torn down here. The timer stops and the menu
    // items are refused so that the round can't run out, or be restarted again, in the meantime.
    _leaveBoard = true;
    _keepStatue = !_boardJump;
    if (_roundTimer) {
        _roundTimer->Stop(false);
    }
    AllowRestart(false);
    AllowReplay(false);
    if (_replayMode) {
        // A replayed board starts again as the board chosen once more.
        DialogButtonClicked(DialogIdGameReplay, 1, 0);
    }
}

void OrvanScript::SkipBoard()
{
    if (!_logic) {
        return;
    }
    // One life less, shown blinking and saved.
    _logic->SetLives(_logic->GetLives() + 1);
    RemoveLife();
    // The three steps take one life in total: from 3 the model goes to 4, RemoveLife brings it
    // back to 3 and this line makes it 2.
    _logic->SetLives(_logic->GetLives() - 1);
    if (_livesCount) {
        // The frame is the life count, so it is kept from going below 0.
        _livesCount->SetFrame(std::max(_logic->GetLives(), 0), 0);
    }
    _newStatue = true;
    _roundLost = false;
    // The count towards the next offer starts again, so the next board has to be lost three times
    // before a skip is certain to be offered.
    _logic->_consecLosses = 0;
    // Asked before AdvanceRound, which moves the model off the round in question.
    const bool lastOfLevel = _logic->IsLastRound();
    _logic->AdvanceRound();
    if (lastOfLevel) {
        _levelAdvanced = true;
        ChangeState(GameStateFadeOut, SkipDelayMs);
    } else {
        ChangeState(GameStateDropOut, SkipDelayMs);
    }
    // Saved after the advance, so the file holds the next board together with the life paid for
    // it.
    SavePlayerState();
    _roundInProgress = false;
}

void OrvanScript::HintClosed()
{
    // Its button and its leaving the stage both end up here: what waited runs once.
    if (_hintKind == 0) {
        return;
    }
    // What each hint held back is now done: 2 and 4 waited with the collapse and refill of a
    // removal, 1 had two gems pulsing, 5 and 6 stood before the drop-in.
    switch (_hintKind) {
    case 2:
    case 4:
        if (_board) {
            _board->CollapseAndRefill();
        }
        break;
    case 1:
        for (Item* item : {_tutorialItemA, _tutorialItemB}) {
            if (item) {
                item->StopLooping();
            }
        }
        break;
    case 5:
    case 6:
        if (_board) {
            ChangeState(GameStateDropIn, HintResumeDelayMs);
        }
        break;
    default:
        break;
    }
    // Cleared before HoldRoundTime, which keeps the timer paused for as long as a hint counts as
    // open.
    _hintKind = 0;
    HoldRoundTime();
}
