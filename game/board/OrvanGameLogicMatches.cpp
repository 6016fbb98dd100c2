// The board model's matches: the player's swap, runs of three or more, what a match or a
// curse does to its cells, the scoring of a move and its cascades, and the removal of the
// matched gems.
#include "game/board/OrvanGameLogic.h"

#include <algorithm>
#include <utility>

#include "game/board/GameLogicListener.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/RoundInfo.h"

// The fill treats the grid as one block of _columns * _rows ints starting at grid[0], so the
// columns must lie back to back in memory. With a null grid or no columns there is no grid[0] to
// read, and nothing is done.
void OrvanGameLogic::ClearGrid(int** grid)
{
    if (grid && _columns > 0)
        std::fill_n(grid[0], static_cast<size_t>(_columns) * _rows, 0);
}

void OrvanGameLogic::ClearMatchFlags()
{
    ClearGrid(_matched);
    ClearGrid(_curseMatched);
}

void OrvanGameLogic::ClearChangedFlags() { ClearGrid(_changed); }

// MarkCellMatched and MarkCellCursed skip a touched cell, so a cell where two runs cross is not
// advanced twice. The flags must be cleared before each new resolution, or cells from the last one
// would stay locked.
void OrvanGameLogic::ClearTouchedFlags() { ClearGrid(_touched); }

bool OrvanGameLogic::AreAdjacent(int column1, int row1, int column2, int row2)
{
    return (column1 == column2 && (row1 - row2 == 1 || row2 - row1 == 1)) ||
           (row1 == row2 && (column1 - column2 == 1 || column2 - column1 == 1));
}

// Returns the number of matched cells, 0 when the swap made no match and was undone, or a negative
// code: -3 for cells off the board or not adjacent, -1 for an empty cell, -2 for a covered cell or
// a hole. The bounds test must come first, because the later tests index the grids.
int OrvanGameLogic::Swap(int column1, int row1, int column2, int row2)
{
    _playerMove = 1;
    if (!IsOnBoard(column1, row1) || !IsOnBoard(column2, row2) || !AreAdjacent(column1, row1, column2, row2))
        return -3;
    if (_gems[column1][row1] == EmptyGem || _gems[column2][row2] == EmptyGem)
        return -1;
    if (_cellStates[column1][row1] < 0 || _cellStates[column2][row2] < 0)
        return -2;
    // The gems change places before the search because FindMatchesAt reads the board as it stands.
    // With no match, swapping back is enough to undo the move, since cell states change only
    // inside a run.
    std::swap(_gems[column1][row1], _gems[column2][row2]);
    const int matched = ResolveSwap(column1, row1, column2, row2);
    if (matched == 0) {
        std::swap(_gems[column1][row1], _gems[column2][row2]);
        return 0;
    }
    ++_movesMade;
    return matched;
}

// Only the two swapped cells can have started a new run, so only they are searched. The move's
// points and group count restart here and not in ResolveCascade, which lets the cascades build on
// them. The listener is told even when nothing matched.
int OrvanGameLogic::ResolveSwap(int column1, int row1, int column2, int row2)
{
    ClearMatchFlags();
    ClearTouchedFlags();
    FindMatchesAt(column1, row1);
    FindMatchesAt(column2, row2);
    const int matched = CountMatched();
    const int cursed = CountCurseMatched();
    _movePoints = 0;
    _matchGroups = 0;
    ScoreMatches(matched, cursed, true);
    if (_listener)
        _listener->SwapResolved(matched, _movePoints, _matchGroups);
    return matched;
}

// Searches from each cell flagged in _changed, which must therefore be up to date before the call.
// One run may be found from several of its cells; the 0 or 1 flags in _matched and the _touched
// test keep it from counting or advancing cells twice.
int OrvanGameLogic::ResolveCascade()
{
    ClearMatchFlags();
    ClearTouchedFlags();
    for (int r = 0; r < _rows; ++r)
        for (int c = 0; c < _columns; ++c)
            if (_changed[c][r])
                FindMatchesAt(c, r);
    const int matched = CountMatched();
    const int cursed = CountCurseMatched();
    ScoreMatches(matched, cursed, false);
    return matched;
}

// The four run helpers walk from the cell while the neighbour holds the same gem and return the
// last coordinate that fits. With equal gems in columns 2 to 4 and a start at 3, the left end is 2
// and the right end 4, a run of 4 - 2 + 1 = 3. The start cell itself is not compared.
int OrvanGameLogic::RunStartLeft(int gem, int column, int row) const
{
    if (!IsOnBoard(column, row))
        return column;
    int x = column;
    while (x > 0 && _gems[x - 1][row] == gem)
        --x;
    return x;
}

int OrvanGameLogic::RunEndRight(int gem, int column, int row) const
{
    if (!IsOnBoard(column, row))
        return column;
    int x = column;
    while (x + 1 < _columns && _gems[x + 1][row] == gem)
        ++x;
    return x;
}

int OrvanGameLogic::RunStartBelow(int gem, int column, int row) const
{
    if (!IsOnBoard(column, row))
        return row;
    int y = row;
    while (y > 0 && _gems[column][y - 1] == gem)
        --y;
    return y;
}

int OrvanGameLogic::RunEndAbove(int gem, int column, int row) const
{
    if (!IsOnBoard(column, row))
        return row;
    int y = row;
    while (y + 1 < _rows && _gems[column][y + 1] == gem)
        ++y;
    return y;
}

// Tests the row and the column separately, so a cell in an L or a T can belong to both runs. Cover
// is not considered here: a covered gem still completes a run, and MarkCellMatched then decides
// what happens to its cover.
void OrvanGameLogic::FindMatchesAt(int column, int row)
{
    if (!IsOnBoard(column, row))
        return;
    const int gem = _gems[column][row];
    // Empty cells and holes hold no gem, so they make no run.
    if (gem <= EmptyGem)
        return;

    const int left = RunStartLeft(gem, column, row);
    const int right = RunEndRight(gem, column, row);
    if (right - left + 1 >= 3) {
        for (int x = left; x <= right; ++x) {
            _matched[x][row] = 1;
            if (gem == CurseGem) {
                _curseMatched[x][row] = 1;
                MarkCellCursed(x, row);
            } else {
                MarkCellMatched(x, row);
            }
        }
    }
    const int bottom = RunStartBelow(gem, column, row);
    const int top = RunEndAbove(gem, column, row);
    if (top - bottom + 1 >= 3) {
        for (int y = bottom; y <= top; ++y) {
            _matched[column][y] = 1;
            if (gem == CurseGem) {
                _curseMatched[column][y] = 1;
                MarkCellCursed(column, y);
            } else {
                MarkCellMatched(column, y);
            }
        }
    }
}

// Moves a matched cell one step on: a cover loses a layer, or an open cell turns silver or gold as
// StepsOfRound allows. Nothing changes during a fill, in a round with goal 0, or on a cell already
// touched in this resolution.
void OrvanGameLogic::MarkCellMatched(int column, int row)
{
    if (!IsOnBoard(column, row))
        return;
    const int goal = _roundInfo ? _roundInfo->_goal : 0;
    int& state = _cellStates[column][row];
    if (_filling || goal == 0 || _touched[column][row] || state == CellState::NoCell)
        return;
    const int gem = _gems[column][row];

    if (state < 0) {
        // Only real cover layers break; a cell whose cover is already gone waits for the refill.
        if (state < CellState::DeepestCover || state > -2)
            return;
        // The listener gets minus the layers left, one above the stored state: -3 becomes -2 and
        // reports -1, while -2 becomes -1 and reports 0, the last layer gone. RemoveMatched later
        // turns the -1 into Uncovered.
        ++state;
        _touched[column][row] = 1;
        if (_listener)
            _listener->CellUncovered(column, row, gem, 0, state + 1);
        return;
    }

    const CellSteps steps = StepsOfRound();
    if (steps == CellSteps::OneStep) {
        if (state != CellState::Plain)
            return;
        state = CellState::Gold;
        _touched[column][row] = 1;
        AddScore(_config->_goldPoints);
        if (_listener)
            _listener->CellGilded(column, row, gem, _config->_goldPoints);
    } else if (steps == CellSteps::TwoStep) {
        if (state == CellState::Plain) {
            state = CellState::Silver;
            _touched[column][row] = 1;
            AddScore(_config->_silverPoints);
            if (_listener)
                _listener->CellSilvered(column, row, gem, _config->_silverPoints);
            // The cell is already touched here, but GildIfBelowHole does not test that flag, so a
            // cell under a hole earns the silver and the gold points in the same step.
            GildIfBelowHole(column, row);
        } else if (state == CellState::Silver) {
            state = CellState::Gold;
            _touched[column][row] = 1;
            AddScore(_config->_goldPoints);
            if (_listener)
                _listener->CellGilded(column, row, gem, _config->_goldPoints);
        }
    }
}

// Goal 1 takes one step until _silverCycle is reached and two steps after it, except in cycles 4
// and 5. With _silverCycle at 3, cycle 3 has two steps, cycles 4 and 5 have one, and cycle 6 has
// two again. Goal 2 has two steps in each cycle.
OrvanGameLogic::CellSteps OrvanGameLogic::StepsOfRound() const
{
    const int goal = _roundInfo ? _roundInfo->_goal : 0;
    if (goal == 0)
        return CellSteps::None;
    const bool laterCycle = _cycle >= _config->_silverCycle && _cycle != 4 && _cycle != 5;
    if (goal == 1 && !laterCycle)
        return CellSteps::OneStep;
    if (goal == 2 || laterCycle)
        return CellSteps::TwoStep;
    return CellSteps::None;
}

// Rows count upwards, so the scan runs from the next row to the top; a hole at any height above
// the cell counts, not just one directly over it.
bool OrvanGameLogic::IsBelowHole(int column, int row) const
{
    for (int y = row + 1; y < _rows; ++y)
        if (_cellStates[column][y] == CellState::NoCell)
            return true;
    return false;
}

// A cell under a hole is never refilled from above, so once its gem goes it may never hold
// another match: a cell that could still turn gold in this round is gilded at once. A gold
// cell has nothing left to gain, and a covered cell keeps its gem, so both are left alone.
bool OrvanGameLogic::GildIfBelowHole(int column, int row)
{
    if (!IsOnBoard(column, row) || _filling)
        return false;
    int& state = _cellStates[column][row];
    if (state != CellState::Plain && state != CellState::Silver)
        return false;
    if (StepsOfRound() == CellSteps::None || !IsBelowHole(column, row))
        return false;
    state = CellState::Gold;
    _touched[column][row] = 1;
    _curseMatched[column][row] = 0;
    AddScore(_config->_goldPoints);
    if (_listener)
        _listener->CellGilded(column, row, _gems[column][row], _config->_goldPoints);
    return true;
}

// Applies a curse match to one cell, once the player has tried a swap. Silver or gold falls back
// to plain; a cover keeps its layers, though the deduction still applies.
void OrvanGameLogic::MarkCellCursed(int column, int row)
{
    if (!IsOnBoard(column, row))
        return;
    if (_filling || _playerMove == 0 || _touched[column][row])
        return;
    if (GildIfBelowHole(column, row))
        return;
    int& state = _cellStates[column][row];
    // Nothing refills a cell below a hole once its gem is gone, so gold taken from it could
    // never come back and the round could not be won: the curse leaves it as it is.
    if (state == CellState::Gold && IsBelowHole(column, row))
        return;
    _touched[column][row] = 1;
    const int was = state;
    if (state == CellState::Silver || state == CellState::Gold)
        state = CellState::Plain;

    // The loss takes back what the cell's colour earned, plus the fixed deduction. With silver at
    // 10, gold at 20 and a deduction of 5, a gold cell under goal 2 loses 20 + 10 + 5 = 35, and a
    // silver one 15.
    int points = 0;
    if (was == CellState::Silver)
        points -= _config->_silverPoints;
    if (was == CellState::Gold) {
        points -= _config->_goldPoints;
        if (_roundInfo && _roundInfo->_goal == 2)
            points -= _config->_silverPoints;
    }
    points -= _config->_curseBonusDeduction;
    if (points != 0)
        AddScore(points);
    const int kind = was == CellState::Silver ? 2 : was == CellState::Gold ? 3 : 1;
    if (_listener)
        _listener->CellCursed(column, row, _gems[column][row], points, kind);
}

// The flags are 0 or 1, so the sum counts cells, not runs: two runs of three that cross on one
// cell give 5.
int OrvanGameLogic::CountMatched() const
{
    int count = 0;
    for (int c = 0; c < _columns; ++c)
        for (int r = 0; r < _rows; ++r)
            count += _matched[c][r];
    return count;
}

int OrvanGameLogic::CountCurseMatched() const
{
    int count = 0;
    for (int c = 0; c < _columns; ++c)
        for (int r = 0; r < _rows; ++r)
            count += _curseMatched[c][r];
    return count;
}

// Pays each open matched cell the current points per cell. _matchGroups rises by at most one per
// call, however many runs there are, and not at all when each matched cell is cursed.
void OrvanGameLogic::ScoreMatches(int matched, int curseMatched, bool playerMove)
{
    if (_filling || matched < 3)
        return;
    if (matched > curseMatched)
        ++_matchGroups;
    // A plain match of three adds 1 and one of four adds 2, so a swap of three followed by a
    // cascade of three pays 1 and then 2 per cell, up to _maxMultiple. If the player's swap
    // matched curses, only the other cells count: 6 matched with 3 cursed adds 3.
    _movePoints += (playerMove && curseMatched > 0) ? matched - curseMatched : matched - 2;
    _movePoints = std::min(_movePoints, _config->_maxMultiple);
    const int cursePay = playerMove ? 0 : _config->_curseBonus + _movePoints;

    bool curseBonus = false;
    for (int r = 0; r < _rows; ++r) {
        for (int c = 0; c < _columns; ++c) {
            // A cell still below 0 is covered or has just lost its last layer, and neither earns
            // match points in this step.
            if (!_matched[c][r] || _cellStates[c][r] < 0)
                continue;
            const bool cursed = _curseMatched[c][r] != 0;
            const int pay = cursed ? cursePay : _movePoints;
            AddScore(pay);
            if (_listener)
                _listener->CellScored(c, r, pay);
            if (cursed && !playerMove)
                curseBonus = true;
        }
    }
    if (_listener) {
        _listener->ScoreChanged(_score, _roundScore);
        if (curseBonus)
            _listener->CurseBonus();
    }
}

// Uses the flags of the latest resolution, so it must run before they are cleared.
void OrvanGameLogic::RemoveMatched()
{
    for (int c = 0; c < _columns; ++c) {
        for (int r = 0; r < _rows; ++r) {
            int& state = _cellStates[c][r];
            if (state == CellState::NoCell)
                continue;
            // The gem test reads the state before the lines below change it, so a cell whose last
            // layer has just broken, at -1, keeps its gem through this removal. During a fill,
            // covered cells give up matched gems too.
            if (_matched[c][r] && (_filling || state >= 0))
                _gems[c][r] = EmptyGem;
            if (!_filling && state == -1)
                state = CellState::Uncovered;
        }
    }
}
