// The board model's gems: the kinds a round draws, the columns' sequences, the first fill
// until the board is playable, and the fall and refill after a removal.
#include "game/board/OrvanGameLogic.h"

#include <algorithm>

#include "framework/runtime/Random.h"
#include "game/board/GameLogicListener.h"
#include "game/board/LevelInfo.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/RoundInfo.h"

// Takes the kind count for the cycle, caps it at 7 in level 1 and 6 above, then raises it to at
// least 3. In level 2, cycle 7, an _items5 of 6 gives 7 and is capped to 6.
void OrvanGameLogic::GemRange(int& first, int& kinds, bool warn) const
{
    const RoundInfo* round = _roundInfo;
    int n = 0;
    if (round) {
        if (_cycle <= 3)
            n = round->_items;
        else if (_cycle == 4)
            n = round->_items4;
        else if (_cycle <= 6)
            n = round->_items5;
        else
            n = round->_items5 + 1;
    }
    n = std::min(n, _level <= 1 ? 7 : 6);
    if (n < 3) {
        if (warn)
            DebugVar(-1, "WARNING: %d gem kinds in level %d round %d cycle %d; 3 are used", n, _level, _round,
                     _cycle);
        n = 3;
    }
    first = _levelInfo ? _levelInfo->_firstItemNum : 1;
    if (first < 1 || first > 9) {
        const int clamped = std::clamp(first, 1, 9);
        if (warn)
            DebugVar(-1, "WARNING: first gem kind %d of level %d is outside 1 to 9; %d is used", first, _level,
                     clamped);
        first = clamped;
    }
    kinds = n;
}

char OrvanGameLogic::RandomGem(int position)
{
    int first = 1;
    int kinds = 3;
    GemRange(first, kinds, false);

    int frequency = _roundInfo ? _roundInfo->_curseFreq : 0;
    // Keeps curse gems to one draw in three at most. With a frequency of 1 each eligible draw
    // would be a curse gem, and NextGem could loop forever when it may not return one.
    if (frequency == 1 || frequency == 2)
        frequency = 3;
    // The position counts row by row across the columns, so with 8 columns position 43 is row 5,
    // and curse gems start at row _curseRow.
    if (_roundInfo && _columns > 0 && _cycle >= _config->_curseCycle && _cycle != 4 && frequency > 0 &&
        position / _columns >= _roundInfo->_curseRow && Random::RandInt(1, frequency) == frequency)
        return CurseGem;

    int lo = first;
    int hi = lo + kinds - 1 + (_cycle >= 6 ? 1 : 0);
    // Shifts the range down so that 10, the curse gem, is not drawn as an ordinary one. First kind
    // 7 with 5 kinds would reach 11 and becomes 5 to 9.
    if (hi >= 10) {
        lo = 10 - kinds;
        hi = 9;
    }
    return static_cast<char>(Random::RandInt(lo, hi));
}

// Deals the gems out row by row: with 8 columns, gems[43] becomes entry 5 of column 3. The array
// must hold SequenceLength entries for each column, as its length is not checked.
bool OrvanGameLogic::DistributeSequence(const char* gems)
{
    if (!gems || _columns <= 0)
        return false;
    const int total = SequenceLength * _columns;
    for (int k = 0; k < total; ++k)
        _sequences[k % _columns][k / _columns] = gems[k];
    return true;
}

char OrvanGameLogic::NextGem(int column, bool allowCurse)
{
    if (column < 0 || column >= _columns)
        return EmptyGem;
    for (;;) {
        char gem;
        int& position = _readPos[column];
        if (position < SequenceLength)
            gem = _sequences[column][position++];
        else
            // Past its sequence a column draws fresh gems, each at its true place (100 on).
            gem = RandomGem(position * _columns + column);
        // A rejected gem is used up, not kept for a later call.
        if (gem == EmptyGem || (gem == CurseGem && !allowCurse))
            continue;
        return gem;
    }
}

void OrvanGameLogic::FillBoard()
{
    if (!_roundInfo || !_levelInfo || _columns <= 0 || _rows <= 0) {
        DebugVar(-1, "ERROR: FillBoard without a loaded board");
        return;
    }
    int first = 1;
    int kinds = 3;
    // Called only for its warnings; the draws below ask for the range again silently.
    GemRange(first, kinds, true);

    _gemString.assign(static_cast<size_t>(SequenceLength) * _columns, EmptyGem);
    for (int k = 0; k < SequenceLength * _columns; ++k)
        _gemString[k] = RandomGem(k);
    DistributeSequence(_gemString.data());
    FillUntilPlayable();
    _movesMade = 0;
}

// Fills, clears the matches that arise and repeats until no match is left and a move exists, or
// the attempts run out.
void OrvanGameLogic::FillUntilPlayable()
{
    _filling = true;
    // While filling, a column whose top is a hole takes its gems at its highest cell; otherwise
    // the cells under such a top would stay empty.
    for (int c = 0; c < _columns; ++c) {
        int top = _rows - 1;
        while (top > 0 && _cellStates[c][top] == CellState::NoCell)
            --top;
        _columnTop[c] = top;
    }

    for (int attempt = 1;; ++attempt) {
        CollapseAndRefill();
        // A single fill covers the whole grid because AllocateGrids lays its columns end to end.
        std::fill_n(_changed[0], static_cast<size_t>(_columns) * _rows, 1);
        bool settled = false;
        for (int cascade = 0; cascade < MaxFillCascades; ++cascade) {
            if (ResolveCascade() == 0) {
                settled = true;
                break;
            }
            RemoveMatched();
            CollapseAndRefill();
        }
        if (settled && FindPossibleMoves(true))
            break;
        if (attempt >= MaxFillAttempts) {
            DebugVar(-1, "ERROR: no playable fill of level %d round %d in %d attempts; the board stays as it is",
                     _level, _round, attempt);
            break;
        }
        // Empties the open cells but keeps the holes. The read positions are not rewound, so the
        // next attempt gets later gems instead of the same board again.
        for (int c = 0; c < _columns; ++c)
            for (int r = 0; r < _rows; ++r)
                if (_cellStates[c][r] != CellState::NoCell)
                    _gems[c][r] = EmptyGem;
    }

    if (_listener)
        _listener->BoardFilled(_gems);
    _filling = false;
}

void OrvanGameLogic::DropInto(int column, int row)
{
    if (!IsOnBoard(column, row) || row + 1 >= _rows)
        return;
    int* gems = _gems[column];
    // During the first fill gems pass through holes and ignore covers. An empty cell found above
    // just leaves this one empty until a later pass.
    if (_filling) {
        int from = row + 1;
        while (from < _rows && gems[from] == CellState::NoCell)
            ++from;
        if (from == _rows)
            return;
        gems[row] = gems[from];
        gems[from] = EmptyGem;
        return;
    }
    // In play a gem drops one row at a time and stays put while its own cell is covered; one whose
    // cover has just broken may leave.
    const int state = _cellStates[column][row + 1];
    if (gems[row + 1] < 0 || (state < 0 && state != CellState::Uncovered))
        return;
    gems[row] = gems[row + 1];
    gems[row + 1] = EmptyGem;
}

bool OrvanGameLogic::FallPass(bool refill)
{
    bool moved = false;
    const int top = _rows - 1;
    // Going upward lets a whole column move in one pass: empty, A, B, C from the bottom becomes A,
    // B, C, empty.
    for (int r = 0; r < _rows; ++r) {
        for (int c = 0; c < _columns; ++c) {
            if (_gems[c][r] != EmptyGem)
                continue;
            const bool entry = r == top || (_filling && r == _columnTop[c]);
            if (entry) {
                if (!refill)
                    continue;
                _gems[c][r] = NextGem(c, !_filling);
            } else {
                DropInto(c, r);
            }
            if (_gems[c][r] > 0) {
                _changed[c][r] = 1;
                moved = true;
            }
        }
    }
    return moved;
}

void OrvanGameLogic::CollapseAndRefill()
{
    // Has to come first, because the passes below mark the cells that receive a gem.
    ClearChangedFlags();
    _playerMove = 0;
    // Existing gems settle before new ones enter; each loop ends with a pass that moves nothing.
    while (FallPass(false)) {
    }
    while (FallPass(true)) {
    }
    // FillUntilPlayable does its own search once the board has settled.
    if (_filling)
        return;
    // A refill that leaves no move ends the round; the script asks the lists built here.
    FindPossibleMoves(false);
}

// Must wait until the refill is done, since it ends the Uncovered state of that move. Returns
// whether any cell changed.
bool OrvanGameLogic::ReleaseUncovered()
{
    bool any = false;
    for (int c = 0; c < _columns; ++c)
        for (int r = 0; r < _rows; ++r)
            if (_cellStates[c][r] == CellState::Uncovered) {
                _cellStates[c][r] = CellState::Plain;
                any = true;
            }
    return any;
}
