#pragma once

#include "framework/shell/Script.h"
#include "framework/stage/StageListeners.h"

class Cast;
class CastMember;
class CastMemberText;
class Framework;
class GameBoard;
class GameTime;
class Item;
class Marker;
class OrvanGameLogic;
class ReadySetGo;

// The game script: the game's states from 100 on, and what the board, its gems and its cells
// read and call of it. The board hands a finished removal over to the refill states, which
// glide the gems into their cells and look for a cascade until none is left.
class OrvanScript : public Script, public CueListener {
public:
    enum GameState {
        GameStateCreateObjects = 100,
        GameStateSetupRound = 108,
        GameStateFillBoard = 113,
        GameStateBeginRefill = 118,
        GameStateRefill = 119,
        GameStateMoveSettled = 120,
        GameStatePlay = 121,
    };

    static constexpr int HintCount = 8;
    // The hint that may be shown again and again.
    static constexpr int RepeatableHint = 8;
    static constexpr unsigned int FallGlideMs = 220;
    static constexpr unsigned int NewGemGlideMs = 260;
    static constexpr int SettleDelayMs = 220;
    static constexpr float GlideSpeed = 10.0f;

    // None of the pointers is owned; the model and the board given later are.
    OrvanScript(Framework* app, Cast* cast, GameTime* clock);
    ~OrvanScript() override;

    OrvanScript(const OrvanScript&) = delete;
    OrvanScript& operator=(const OrvanScript&) = delete;

    void DoState(int state) override;
    // The landings of the refill glides.
    void Cue(CastMember* member, int code, int extra) override;

    OrvanGameLogic* GetGameLogic() { return _logic; }
    // Shows the tutorial hint at the point and answers true, or shows nothing and answers false.
    bool ShowHint(int hint, int x, int y);
    void AwardExtraLife(int nextScore, int count);
    void RestartSweep();
    void AllowRestart(bool allowed);
    void CloseDialogs();
    // The application's detail setting; a script without an application shows everything.
    bool HighDetail() const;
    // A gem leaves the board: the idle hint must not keep it.
    void ForgetItem(Item* item);
    // Takes the board out of the cast's input and the model's reports, then deletes it.
    void DeleteBoard();

    Cast* _cast = nullptr;
    Framework* _app = nullptr;
    OrvanGameLogic* _logic = nullptr;
    GameBoard* _board = nullptr;
    Marker* _marker = nullptr;
    CastMemberText* _scoreText = nullptr;
    ReadySetGo* _banner = nullptr;
    bool _replayMode = false;
    // Entry n is true once the player has seen hint n (1 to 8).
    bool _hintsSeen[HintCount + 1] = {};
    // The hint whose popup is open, 0 for none.
    int _hintShowing = 0;
    bool _moveInProgress = false;
    // The two gems that pulse for the idle hint.
    Item* _pulseItemA = nullptr;
    Item* _pulseItemB = nullptr;
    bool _sweepRunning = false;
    // The sweep was restarted since the script last reset it; the next cell it flashes.
    bool _sweepRestarted = false;
    int _sweepCell = 0;
    bool _restartAllowed = true;
    int _movingGems = 0;
    int _landedGems = 0;

private:
    void BeginRefill();
    void Refill();
    void MoveSettled();
    void NoMovesLeft();
};
