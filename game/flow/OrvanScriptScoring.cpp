// The game script once a round is decided: the bonus count, the statue's reward and eyes, and
// the round's scores, lives and progress recorded.
#include "game/flow/OrvanScript.h"

#include <algorithm>

#include "framework/runtime/Timer.h"
#include "framework/shell/HighScores.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "framework/media/Music.h"
#include "game/board/LevelInfo.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/OrvanGameLogic.h"
#include "game/board/RoundInfo.h"
#include "game/flow/BonusImage.h"
#include "game/flow/Statue.h"
#include "game/flow/StatueEyes.h"
#include "game/flow/TimerGauge.h"

namespace {

constexpr int WonMusicFadeMs = 2000;
constexpr int NoMovesEndDelayMs = 250;
constexpr int BonusStepMs = 30;
constexpr int BonusDoneDelayMs = 1000;
constexpr int LastRoundLostDelayMs = 500;
constexpr int LostDelayMs = 1500;
constexpr int LostMusicFadeMs = 1500;

} // namespace

void OrvanScript::StateRoundWon()
{
    if (_statue) {
        _statue->StopAnimations();
    }
    AllowRestart(false);
    Music::FadeOut(WonMusicFadeMs);
    if (_roundTimer) {
        _roundTimer->Stop(false);
    }
    if (_noMovesLost) {
        ChangeState(GameStateEndRound, NoMovesEndDelayMs);
        return;
    }
    if (!_bonusImage && _gameCast) {
        _bonusImage = new BonusImage(this, _gameCast, _config);
    }
}

void OrvanScript::StateCountBonus()
{
    if (_timerGauge) {
        _timerGauge->Decrement();
    }
    if (_counter > 0 && _bonusImage && _config) {
        _bonusImage->Add(_config->_winBonusIncrement);
        --_counter;
        if (_bonusImage->GetCount() < _config->_winBonusPointsY) {
            ChangeState(GameStateCountBonus, BonusStepMs);
            return;
        }
    }
    if (_timerGauge) {
        _timerGauge->SetValue(0);
        _timerGauge->Close();
    }
    ChangeState(GameStateCollectBonus, BonusDoneDelayMs);
}

void OrvanScript::StateStatueReward()
{
    if (!_statue) {
        ChangeState(GameStateBonusDone);
        return;
    }
    _statue->SetImage(_currentPiece);
    _statue->StartReward();
}

void OrvanScript::StateRoundLost()
{
    if (_statue) {
        _statue->StopAnimations();
    }
    TakeBannerOff();
    const RoundInfo* round = _logic ? _logic->_roundInfo : nullptr;
    if (round && round->_goal > 0) {
        _roundLost = true;
    }
    if (_logic && _logic->IsLastRound()) {
        Music::FadeOut(WonMusicFadeMs);
        ChangeState(GameStateEndRound, LastRoundLostDelayMs);
    } else {
        Music::FadeOut(LostMusicFadeMs);
        ChangeState(GameStateEndRound, LostDelayMs);
    }
}

int OrvanScript::RecordRoundEnd()
{
    _roundDecided = false;
    _roundInProgress = false;
    if (!_logic) {
        return GameStateLeave;
    }
    _logic->_roundStartScore = _logic->GetScore();
    _logic->_roundStartNextLife = _logic->_nextLifeScore;
    AllowRestart(false);
    _idleReference = 0;
    _roundOver = true;

    const std::string name = GetPlayerBaseName();
    if (_highScores) {
        if (!_replayMode) {
            _highScores->CheckGameScore(_logic->_level, _logic->_round, _logic->_cycle, _logic->GetScore(), name);
        }
        _highScores->CheckRoundScore(_logic->_level, _logic->_round, _logic->_cycle, _logic->GetRoundScore(), name);
    }
    UpdateBestProgress();

    int next = GameStateEndRoundDialog;
    if (_roundLost) {
        ++_logic->_consecLosses;
        _logic->SetLives(_logic->GetLives() - 1);
        next = _logic->GetLives() <= 0 ? GameStateFadeOut : GameStateEndRoundDialog;
    } else {
        _logic->_consecLosses = 0;
        if (_logic->IsLastRound()) {
            if (!_replayMode) {
                // The statue's win and the next level follow; a game torn down before then
                // still moves on.
                _levelAdvancePending = true;
                next = GameStateStatueWin;
            }
        } else {
            _logic->AdvanceRound();
        }
    }
    SavePlayerState();
    return next;
}

void OrvanScript::SettlePendingRound()
{
    if (_roundDecided) {
        RecordRoundEnd();
    }
    if (_levelAdvancePending && _logic) {
        _levelAdvancePending = false;
        _logic->AdvanceRound();
        SavePlayerState();
    }
}

void OrvanScript::StateStatueEyes()
{
    LevelInfo* level = _logic ? _logic->_levelInfo : nullptr;
    if (!_statueEyes && _gameCast) {
        _statueEyes = new StatueEyes(_framework, _gameCast, _config, _logic);
    }
    if (!_statueEyes || !level) {
        ChangeState(GameStateAdvanceLevel);
        return;
    }
    // The eyes must let go of the old frames before they are deleted.
    _statueEyes->SetImage(nullptr);
    delete _eyesImage;
    auto* grid = new ImageResource(level->_statueEyesImageName, std::max(level->_statueEyesFrames, 1), 1, nullptr);
    grid->AllowImageDelete(true);
    _eyesImage = new Image(grid, 0, 0);
    _statueEyes->SetImage(_eyesImage);
    _statueEyes->SetAlpha(0);
    _statueEyes->Move(level->_statueEyesPos.x, level->_statueEyesPos.y, true);
    _statueEyes->StartWin();
}
