#pragma once

#include <vector>

#include "framework/runtime/Debug.h"
#include "framework/geometry/Point.h"

class Framework;
class GameLogicListener;
class LevelInfo;
class OrvanConfigFile;
class RoundInfo;

// Values of the cell-state grid.
namespace CellState {
constexpr int NoCell = -99;
// A covered cell whose last cover broke in the current move, until the refill is done.
constexpr int Uncovered = -98;
constexpr int DeepestCover = -9;
constexpr int Plain = 0;
constexpr int Silver = 1;
constexpr int Gold = 2;
} // namespace CellState

// The board of one round and its rules. It never draws and never waits: every change is
// reported at once to the listener, and the board view and the game script do the timing.
// Grids are indexed [column][row], row 0 at the bottom.
class OrvanGameLogic : public Debug {
public:
    static constexpr int CurseGem = 10;
    static constexpr int EmptyGem = 0;
    static constexpr int SequenceLength = 100;
    static constexpr int MaxLives = 21;
    // Whole-board redraws the initial fill tries before it gives up on a layout with no move.
    static constexpr int MaxFillAttempts = 100;
    // Cascades one fill attempt may run; only a rigged generator gets near it.
    static constexpr int MaxFillCascades = 1000;

    OrvanGameLogic(Framework* app, OrvanConfigFile* config);
    ~OrvanGameLogic() override;

    OrvanGameLogic(const OrvanGameLogic&) = delete;
    OrvanGameLogic& operator=(const OrvanGameLogic&) = delete;

    void SetListener(GameLogicListener* listener) { _listener = listener; }

    int GetStartLives() const;
    int GetMaxMultiple() const;
    int GetBonusLifeScore() const;
    int GetBonusLifeScore2() const;
    int GetSilverPoints() const;
    int GetGoldPoints() const;
    int GetCurseDeduction() const;

    // Layout, drawing and filling.
    bool LoadBoard(RoundInfo* round);
    void AllocateGrids(int columns, int rows);
    void FreeGrids();
    void FillBoard();
    void CollapseAndRefill();
    bool ReleaseUncovered();
    void DropInto(int column, int row);
    char NextGem(int column, bool allowCurse);
    char RandomGem(int position);
    bool DistributeSequence(const char* gems);
    void ClearMatchFlags();
    void ClearChangedFlags();
    void ClearTouchedFlags();

    // The player's move, matches, cell effects and scoring.
    int Swap(int column1, int row1, int column2, int row2);
    int ResolveSwap(int column1, int row1, int column2, int row2);
    int ResolveCascade();
    void ScoreMatches(int matched, int curseMatched, bool playerMove);
    void FindMatchesAt(int column, int row);
    int RunStartLeft(int gem, int column, int row) const;
    int RunEndRight(int gem, int column, int row) const;
    int RunStartBelow(int gem, int column, int row) const;
    int RunEndAbove(int gem, int column, int row) const;
    void MarkCellMatched(int column, int row);
    void MarkCellCursed(int column, int row);
    bool GildIfBelowHole(int column, int row);
    int CountMatched() const;
    int CountCurseMatched() const;
    void RemoveMatched();
    static bool AreAdjacent(int column1, int row1, int column2, int row2);

    // Possible moves, goals, score and lives, progression.
    bool FindPossibleMoves(bool stopAtFirst);
    void ClearPossibleMoves();
    int CountGoalsLeft();
    Point GetFirstGoalCell() const { return _firstGoalCell; }
    int GetScore() const { return _score; }
    void SetScore(int score) { _score = score; }
    int GetRoundScore() const { return _roundScore; }
    void SetRoundScore(int score) { _roundScore = score; }
    int AddScore(int points);
    int GetLives() const { return _lives; }
    // Keeps lives within 0 to MaxLives; the way in for lives read from a file.
    void SetLives(int lives);
    void Reset();
    LevelInfo* SelectLevel(int level);
    RoundInfo* SelectRound(int level, int round);
    RoundInfo* RoundOfLevel(LevelInfo* level, int round);
    bool AdvanceRound();
    bool IsLastRound();
    int GetLevel() const { return _level; }

    // The game script reads and writes much of this directly.
    Framework* _app = nullptr;
    OrvanConfigFile* _config = nullptr;
    GameLogicListener* _listener = nullptr;
    int _consecLosses = 0;
    LevelInfo* _levelInfo = nullptr;
    RoundInfo* _roundInfo = nullptr;
    int _lives = 0;
    int _badges = 0;
    int _startCycle = 0;
    int _cycle = 0;
    // The cycle the level screens show; it follows _cycle when the progress is read.
    int _displayCycle = 0;
    int _level = 0;
    int _round = 0;
    int _levelStartScore = 0;
    int _roundStartScore = 0;
    int _levelStartNextLife = 0;
    int _roundStartNextLife = 0;
    int _columns = 0;
    int _rows = 0;
    int _score = 0;
    int _roundScore = 0;
    bool _roundOver = false;
    int _movePoints = 0;
    int _matchGroups = 0;
    int _nextLifeScore = 0;
    int _playerMove = 1;
    std::vector<char> _gemString;
    bool _filling = false;
    int _movesMade = 0;
    // Settled moves of the current board.
    int _settleCount = 0;
    std::vector<int> _readPos;
    int** _gems = nullptr;
    int** _cellStates = nullptr;
    int** _touched = nullptr;
    int** _matched = nullptr;
    int** _curseMatched = nullptr;
    int** _changed = nullptr;
    char** _sequences = nullptr;
    // Parallel lists: entry i of _possibleMoves moves to entry i of _partnerMoves.
    std::vector<Point> _possibleMoves;
    std::vector<Point> _partnerMoves;
    Point _firstGoalCell;
    bool _deepCover = false;
    Point _firstDeepCell;

private:
    // What a match does to an open cell in the current round and cycle.
    enum class CellSteps { None, OneStep, TwoStep };
    CellSteps StepsOfRound() const;
    bool IsBelowHole(int column, int row) const;
    void FillUntilPlayable();
    // The first gem kind and the number of kinds of the current round, kept within 1..9 and
    // 3..9 so that every draw is a real gem; warns when the configuration needed clamping.
    void GemRange(int& first, int& kinds, bool warn) const;
    // One pass over the board, bottom row first; true when a cell received a gem.
    bool FallPass(bool refill);
    bool IsOnBoard(int column, int row) const
    {
        return column >= 0 && column < _columns && row >= 0 && row < _rows;
    }
    void ClearGrid(int** grid);
    void AddPossibleMove(int column1, int row1, int column2, int row2);

    // Two holes frame the gem grid on every side, so that the move search may look past the
    // edges without testing them.
    static constexpr int GemPadding = 2;

    // One block for the state and flag grids, sliced into columns; the gem grid has its own.
    std::vector<int> _gridStorage;
    std::vector<int*> _columnStorage;
    std::vector<int> _gemStorage;
    std::vector<int*> _gemColumns;
    std::vector<char> _sequenceStorage;
    std::vector<char*> _sequenceColumns;
    // Per column, the highest row that is a cell; while filling, gems enter there.
    std::vector<int> _columnTop;
};
