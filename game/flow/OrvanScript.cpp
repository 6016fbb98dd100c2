#include "game/flow/OrvanScript.h"

#include <algorithm>

#include "framework/app/Framework.h"
#include "framework/dialogs/CastMemberPopupDialog.h"
#include "framework/dialogs/ConfigFileMenuDialog.h"
#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/MenuDialog.h"
#include "framework/platform/FreeMemory.h"
#include "framework/dialogs/MessageBoxFactory.h"
#include "framework/runtime/ConfigFile.h"
#include "framework/runtime/DebugLifetime.h"
#include "framework/runtime/GameTime.h"
#include "framework/runtime/Timer.h"
#include "framework/shell/HighScores.h"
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
#include "game/board/Marker.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/OrvanGameLogic.h"
#include "game/board/OrvanSpace.h"
#include "game/flow/BonusImage.h"
#include "game/flow/EndRoundDialog.h"
#include "game/flow/LevelDialog.h"
#include "game/flow/OrvanHighScoresDialog.h"
#include "game/flow/OrvanReplayDialog.h"
#include "game/flow/PlayerConfigFile.h"
#include "game/flow/ReadySetGo.h"
#include "game/flow/Statue.h"
#include "game/flow/StatueEyes.h"
#include "game/flow/StoryConfigFile.h"
#include "game/flow/TimerGauge.h"

namespace {

constexpr int SweepFlashKind = 1;
// The first sweeps after a round come closer together.
constexpr int EarlySweepFrames = 2;

} // namespace

OrvanScript::OrvanScript(Framework* framework, GameTime* clock)
    : AnimatedAppScript(framework, clock), _framework(framework)
{
    SetName("OrvanScript");
    DebugLifetime::SetDebugLevel("OrvanScript", this, 0);
    // From here on every configuration file, the progress file included, is read and written
    // through its scrambled twin.
    ConfigFile::TurnEncryption(true);
    InitGame();
}

OrvanScript::~OrvanScript()
{
    // A loading thread may still be making the readers this destructor deletes.
    WaitOnThreads();
    delete _levelMusic;
    _levelMusic = nullptr;
    delete _endRoundMusic;
    _endRoundMusic = nullptr;
    DestroyGame();
    // Only the game script listens to the game cast's dialogs.
    if (_gameCast) {
        _gameCast->SetDialogAttachListener(nullptr);
    }
    for (DialogAttributes** look : {&_endRoundDialogAttributes, &_highScoresDialogAttributes, &_replayDialogAttributes}) {
        delete *look;
        *look = nullptr;
    }
    delete _menuDialogConfig;
    _menuDialogConfig = nullptr;
    delete _playerConfig;
    _playerConfig = nullptr;
    delete _storyConfig;
    _storyConfig = nullptr;
    delete _config;
    _config = nullptr;
}

unsigned int OrvanScript::Now()
{
    GameTime* clock = GetClock();
    return clock ? static_cast<unsigned int>(clock->Time()) : 0;
}

int OrvanScript::LoadGameResources(bool slow)
{
    if (!_menuDialogConfig) {
        _menuDialogConfig = new ConfigFileMenuDialog("cfg/menudialog.cfg", slow);
    }
    if (!_storyConfig) {
        _storyConfig = new StoryConfigFile("cfg/story.cfg", slow);
    }
    if (_resourcesLoaded) {
        return 0;
    }
    if (!_config) {
        _config = new OrvanConfigFile("cfg/orvan.cfg", slow);
    }
    if (!_endRoundMusic) {
        _endRoundMusic = Music::LoadMusic(_config->_endRoundMusicFile);
    }
    // Last: the main thread takes everything above as made once it sees the flag.
    _resourcesLoaded = true;
    return 1;
}

bool OrvanScript::CreateGameObjects()
{
    if (!_resourcesLoaded) {
        return false;
    }
    _replayPaid = false;
    _replayAllowed = false;
    _restartAllowed = false;
    _overlaysMade = false;
    _replayMode = false;
    _levelJump = false;
    if (!_highScores) {
        _highScores = new HighScores(_config ? _config->_textEmpty : "0");
    }
    _roundLost = true;
    _leavingGame = false;
    if (_gameCast) {
        _gameCast->SetDialogAttachListener(this);
    }
    if (!_messageBoxes && _gameCast && _framework) {
        _messageBoxes = new MessageBoxFactory(_gameCast, _framework->_dialogAttributes,
                                              _framework->_dialogAttributesYesNo,
                                              _config ? _config->_dialogShadow : Point(0, 0),
                                              _config ? _config->_dialogFadeTime : 200);
    }
    if (!_logic && _config) {
        _logic = new OrvanGameLogic(_framework, _config);
    }
    return true;
}

void OrvanScript::ClearRoundState()
{
    _movingGems = 0;
    _landedGems = 0;
    _allRowsOut = false;
    _leaveBoard = false;
    _keepStatue = false;
    _sweepRunning = false;
    _sweepArmed = false;
    _sweepColumn = 0;
    _sweepRow = 0;
    _nextSweepTime = 0;
    _sweepFrames = 0;
    _idleReference = 0;
    if (_gameCast) {
        _gameCast->SetInputCatcher(nullptr);
    }
    if (_logic) {
        _logic->SetListener(nullptr);
    }
    DeleteBoard();
}

void OrvanScript::InitGame()
{
    ClearRoundState();
}

void OrvanScript::ResetRound()
{
    // Nothing of the board torn down may hear the round's time again.
    if (_roundTimer && _roundTimer->Started()) {
        _roundTimer->Stop(false);
    }
    ClearRoundState();
}

void OrvanScript::DestroyGame()
{
    // A hint that closes as the game goes must not send the machine back into the round.
    _hintKind = 0;
    // A round decided but not yet recorded is recorded now, once.
    SettlePendingRound();
    // Leaving in the middle of a board from the fifth move on costs a life and keeps the points.
    if (_roundInProgress && !_replayMode && _logic && _logic->_movesMade >= CostlyMove) {
        _logic->_roundStartScore = _logic->GetScore();
        _logic->_roundStartNextLife = _logic->_nextLifeScore;
        _logic->SetLives(_logic->GetLives() - 1);
        _roundInProgress = false;
        SavePlayerState();
    }
    if (_gameCast) {
        _gameCast->SetInputCatcher(nullptr);
    }
    if (_roundPicture) {
        _roundPicture->DeleteOnRemovedFromCast(false);
    }
    DropMember(_roundPicture);
    DropMember(_hintPopup);
    // Off the stage between its words the banner is nobody's but ours; on it the cast deletes
    // it below. Either way it may outlive this script until the end of the frame.
    if (_banner) {
        _banner->ForgetScript();
    }
    DropMember(_banner);
    if (_bonusImage) {
        _bonusImage->ForgetScript();
    }
    DropMember(_bonusImage);
    delete _messageBoxes;
    _messageBoxes = nullptr;
    DropMember(_highScoresDialog);
    DropMember(_endRoundDialog);
    DropMember(_replayDialog);
    DropMember(_gameMenu);
    DropMember(_levelDialog);
    // The round timer reports to the gauge: it goes first, so it never reaches a deleted one.
    delete _roundTimer;
    _roundTimer = nullptr;
    DropMember(_timerGauge);
    DropMember(_marker);
    DropMember(_statue);
    // The eyes may still be in the cast, showing the frames deleted below.
    if (_statueEyes) {
        _statueEyes->SetImage(nullptr);
    }
    DropMember(_statueEyes);
    // The pieces are the statue's.
    _previousPiece = nullptr;
    _currentPiece = nullptr;
    delete _eyesImage;
    _eyesImage = nullptr;
    DeleteBoard();
    delete _logic;
    _logic = nullptr;
    _hintItemA = _hintItemB = _tutorialItemA = _tutorialItemB = nullptr;
    if (_gameCast) {
        _gameCast->DestroyCastMembers();
        // What the board and the screens let go of waits for the end of a frame of the game cast,
        // which is off the stage from the leave until the next game: it goes now.
        AnimationManager* stage = _gameCast->GetAnimationManager();
        if (stage && stage->GetCast() != _gameCast) {
            _gameCast->EndAnimationCycle();
            // The in-game menu went with them: its pictures wait for the next game's first menu.
            if (_menuDialogConfig) {
                _menuDialogConfig->UnloadPictures();
            }
        }
    }
    delete _highScores;
    _highScores = nullptr;
    if (_gameCast) {
        _gameCast->SetBackground(nullptr);
    }
    delete _background;
    _background = nullptr;
    _livesIcon = nullptr;
    _livesCount = nullptr;
    _menuButton = nullptr;
    _scoreLabel = nullptr;
    _scoreText = nullptr;
    for (CastMemberImage*& overlay : _overlays) {
        overlay = nullptr;
    }
    // The level's art and the board's members are gone; the menu needs none of their pages.
    FreeMemory::ReturnToSystem();
}

void OrvanScript::DeleteBoard()
{
    if (!_board) {
        return;
    }
    if (_gameCast && _gameCast->GetInputCatcher() == _board) {
        _gameCast->SetInputCatcher(nullptr);
    }
    if (_logic && _logic->_listener == _board) {
        _logic->SetListener(nullptr);
    }
    if (_timerGauge) {
        _timerGauge->SetBoard(nullptr);
    }
    // Its gems go with it.
    _hintItemA = _hintItemB = _tutorialItemA = _tutorialItemB = nullptr;
    GameBoard* board = _board;
    _board = nullptr;
    delete board;
}

void OrvanScript::DoScript()
{
    AnimatedAppScript::DoScript();
    SweepStep();
    AfterRoundSweeps();
}

void OrvanScript::SweepStep()
{
    if (!_sweepRunning || _boardGone || !_board) {
        return;
    }
    OrvanSpace* space = _board->GetSpace(_sweepColumn, _sweepRow);
    if (space && (space->_isSilver || space->_isGold)) {
        space->Flash(SweepFlashKind);
    }
    if (++_sweepRow >= _board->GetRows()) {
        _sweepRow = 0;
        if (++_sweepColumn >= _board->GetColumns()) {
            _sweepRunning = false;
        }
    }
}

void OrvanScript::AfterRoundSweeps()
{
    if (!_roundOver || _leaveBoard) {
        return;
    }
    ++_sweepFrames;
    const unsigned int now = Now();
    if (now < _nextSweepTime) {
        return;
    }
    _sweepArmed = false;
    _nextSweepTime = now + (_sweepFrames <= EarlySweepFrames ? FirstSweepGapMs : SweepGapMs);
    RestartSweep();
}

void OrvanScript::ButtonClicked(int id, int button)
{
    AppScript::ButtonClicked(id, button);
    if (id == MenuButtonId) {
        OpenGameMenu();
    }
}

void OrvanScript::DialogTimesUp(int dialog)
{
    AppScript::DialogTimesUp(dialog);
}

void OrvanScript::DialogItemSet(int dialog, int item, int value, bool state)
{
    AppScript::DialogItemSet(dialog, item, value, state);
}

namespace {

PlayerConfigFile::Progress ProgressOf(OrvanScript& script)
{
    return PlayerConfigFile::Progress{script._bestCycle, script._bestLevel, script._bestRound, script._hintShown};
}

} // namespace

void OrvanScript::SavePlayerState()
{
    if (!_playerConfig || _replayMode || !_logic) {
        return;
    }
    if (!_playerConfig->Save(*_logic, ProgressOf(*this))) {
        DebugVar(-1, "WARNING: The progress could not be saved to %s; the game goes on",
                 _playerConfig->GetFileName().c_str());
    }
    DumpPlayerConfig();
}

void OrvanScript::DumpPlayerConfig()
{
    if (_playerConfig) {
        _playerConfig->Dump();
    }
}

void OrvanScript::UpdateBestProgress()
{
    if (_replayMode || !_logic) {
        return;
    }
    PlayerConfigFile::UpdateBest(*_logic, ProgressOf(*this));
}

bool OrvanScript::OpenPlayerConfig()
{
    delete _playerConfig;
    _playerConfig = nullptr;
    const std::string file = _framework ? _framework->GetPlayerFileName() : "";
    bool restarted = false;
    if (file.empty()) {
        // A file without a name would be written as a bare twin in the game folder.
        DebugVar(-1, "WARNING: No player: the progress is neither read nor saved");
    } else {
        _playerConfig = new PlayerConfigFile(file);
        DumpPlayerConfig();
        if (_logic) {
            restarted = _playerConfig->Load(*_logic, ProgressOf(*this), _replayMode);
        }
    }
    if (!_logic) {
        return false;
    }
    if (_logic->_level < 1 || _logic->_round < 1 || _logic->_cycle < 1) {
        _logic->_level = _logic->_round = _logic->_cycle = 1;
    }
    // A board chosen in the meantime, by the replay dialog or a developer key.
    if (_pendingLevel != 0) {
        _logic->_level = _pendingLevel;
    }
    if (_pendingRound != 0) {
        ClampRound(_logic->_level, _pendingRound);
        _logic->_round = _pendingRound;
    }
    if (_pendingCycle != 0) {
        _logic->_cycle = _pendingCycle;
    }
    _pendingLevel = _pendingRound = _pendingCycle = 0;
    _logic->_displayCycle = _logic->_cycle;
    if (restarted) {
        SavePlayerState();
    }
    return restarted;
}

void OrvanScript::ShowLifeChange()
{
    if (_livesCount && _logic) {
        _livesCount->SetFrame(std::max(_logic->GetLives() - 1, 0), 0);
        _livesCount->Blink(LifeBlinks, LifeBlinkMs);
    }
    if (_livesIcon) {
        _livesIcon->Blink(LifeBlinks, LifeBlinkMs);
    }
}

void OrvanScript::AwardExtraLife(int, int)
{
    if (_replayMode) {
        return;
    }
    ShowLifeChange();
    Sound::Play("AU_EXTRALIFE", 0);
}

void OrvanScript::BonusShown(int step)
{
    constexpr int PoppedUpStep = 4;
    constexpr int CountDelayMs = 1000;
    if (step != PoppedUpStep || !TakesMemberReports()) {
        return;
    }
    // The units of time left are what the counting pours into the bonus.
    _counter = _timerGauge ? _timerGauge->GetValue() : 0;
    ChangeState(GameStateCountBonus, CountDelayMs);
}

void OrvanScript::AddBonusToScore(int bonus)
{
    // A win the player left is recorded already, without the bonus still on its way.
    if (!TakesMemberReports()) {
        return;
    }
    if (_logic) {
        // Through the model, so a bonus that crosses the next-life score earns the life.
        _logic->AddScore(bonus);
        ++_logic->_badges;
        if (_scoreText) {
            _scoreText->SetTextNumber(_logic->GetScore(), true);
        }
    }
    constexpr int RewardDelayMs = 1000;
    ChangeState(GameStateStatueReward, RewardDelayMs);
}

void OrvanScript::AddLife()
{
    if (!_logic || _replayMode) {
        return;
    }
    if (_logic->GetLives() + 1 > MaxLives) {
        _logic->SetLives(MaxLives);
        SavePlayerState();
        return;
    }
    _logic->SetLives(_logic->GetLives() + 1);
    ShowLifeChange();
    Sound::Play("AU_EXTRALIFE", 0);
    SavePlayerState();
}

void OrvanScript::RemoveLife()
{
    if (!_logic || _replayMode) {
        return;
    }
    if (_logic->GetLives() - 1 < MinLives) {
        _logic->SetLives(MinLives);
        SavePlayerState();
        return;
    }
    _logic->SetLives(_logic->GetLives() - 1);
    ShowLifeChange();
    SavePlayerState();
}

void OrvanScript::AddTime()
{
    if (_roundTimer && _roundTimer->Started()) {
        _roundTimer->Add(TimeStepMs, true);
    }
}

void OrvanScript::SubtractTime()
{
    if (_roundTimer && _roundTimer->Started()) {
        _roundTimer->Subtract(TimeStepMs, true);
    }
}

void OrvanScript::RestartSweep()
{
    if (!HighDetail() || _sweepArmed) {
        return;
    }
    _sweepArmed = true;
    _sweepColumn = 0;
    _sweepRow = 0;
    _sweepRunning = true;
}

void OrvanScript::ClearBoard()
{
    _sweepRunning = false;
    _boardGone = true;
    if (_board) {
        _board->ReleaseMembers();
    }
    for (CastMember* member : {static_cast<CastMember*>(_timerGauge), static_cast<CastMember*>(_livesIcon),
                               static_cast<CastMember*>(_livesCount), static_cast<CastMember*>(_menuButton),
                               static_cast<CastMember*>(_scoreLabel), static_cast<CastMember*>(_scoreText)}) {
        if (member) {
            member->Hide();
        }
    }
}

void OrvanScript::SetMenuItemInactive(int item, bool inactive)
{
    if (_gameMenu && _gameCast && _gameCast->GetDialog() == _gameMenu) {
        _gameMenu->SetInactive(item, inactive);
    }
}

void OrvanScript::AllowRestart(bool allowed)
{
    _restartAllowed = allowed;
    SetMenuItemInactive(MenuItemRestart, !allowed);
}

void OrvanScript::AllowReplay(bool allowed)
{
    _replayAllowed = allowed;
    SetMenuItemInactive(MenuItemReplay, !allowed);
}

void OrvanScript::JumpToLevel(int level)
{
    _pendingLevel = level;
    if (_pendingRound == 0) {
        _pendingRound = 1;
    }
    _boardJump = true;
    _levelJump = true;
}

void OrvanScript::JumpToRound(int round)
{
    _pendingRound = round;
    _boardJump = true;
}

void OrvanScript::JumpToCycle(int cycle)
{
    _pendingCycle = cycle;
    _boardJump = true;
}

void OrvanScript::ClampRound(int level, int round)
{
    // The rounds of levels 1 to 4; the last level has as many as it likes.
    static constexpr int RoundsOfLevel[] = {0, 5, 6, 7, 8};
    if (level >= 1 && level <= 4) {
        round = std::min(round, RoundsOfLevel[level]);
    }
    _pendingRound = round;
}

void OrvanScript::SetWinOnFirstMove()
{
    if (_config) {
        _config->_winOnFirstMove = true;
    }
}

void OrvanScript::ClearWinOnFirstMove()
{
    if (_config) {
        _config->_winOnFirstMove = false;
    }
}

std::string OrvanScript::GetPlayerBaseName()
{
    if (!_framework) {
        return "";
    }
    const std::string file = _framework->GetPlayerFileName();
    return file.substr(0, file.find('.'));
}

bool OrvanScript::HighDetail() const
{
    return !_framework || _framework->GetHighDetail();
}

void OrvanScript::ForgetItem(Item* item)
{
    for (Item** held : {&_hintItemA, &_hintItemB, &_tutorialItemA, &_tutorialItemB}) {
        if (*held == item) {
            *held = nullptr;
        }
    }
}
