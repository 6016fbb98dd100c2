#include "game/board/OrvanGameLogic.h"

#include <algorithm>
#include <string>

#include "framework/runtime/Application.h"
#include "framework/runtime/DebugLifetime.h"
#include "framework/runtime/Random.h"
#include "framework/runtime/Ticks.h"
#include "game/board/GameLogicListener.h"
#include "game/board/LevelInfo.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/RoundInfo.h"

namespace {

int s_level = 0;

// The cell-state, touched, matched, curse-matched and changed grids share one block.
constexpr int GridCount = 5;

} // namespace

OrvanGameLogic::OrvanGameLogic(Framework* app, OrvanConfigFile* config)
    : Debug("OrvanGameLogic"), _app(app), _config(config), _firstGoalCell(0, 0), _firstDeepCell(0, 0)
{
    s_level = DebugLifetime::SetDebugLevel("OrvanGameLogic", this, s_level);
    Application* application = Application::GetApplication();
    Random::SetSeed((application ? application->GetSeed() : 0u) + Ticks::Now());
    Reset();
}

OrvanGameLogic::~OrvanGameLogic()
{
    ClearPossibleMoves();
    FreeGrids();
}

int OrvanGameLogic::GetStartLives() const { return std::clamp(_config->_lives, 0, MaxLives); }
int OrvanGameLogic::GetMaxMultiple() const { return _config->_maxMultiple; }
int OrvanGameLogic::GetBonusLifeScore() const { return _config->_bonusLifeScore; }
int OrvanGameLogic::GetBonusLifeScore2() const { return _config->_bonusLifeScore2; }
int OrvanGameLogic::GetSilverPoints() const { return _config->_silverPoints; }
int OrvanGameLogic::GetGoldPoints() const { return _config->_goldPoints; }
int OrvanGameLogic::GetCurseDeduction() const { return _config->_curseBonusDeduction; }

bool OrvanGameLogic::LoadBoard(RoundInfo* round)
{
    _roundInfo = round;
    if (!round) {
        DebugVar(-1, "ERROR: LoadBoard was given no round");
        return false;
    }
    _levelInfo = SelectLevel(round->_levelNumber);
    if (!_levelInfo) {
        DebugVar(-1, "ERROR: round %d belongs to level %d, which does not exist", round->_roundNumber,
                 round->_levelNumber);
        return false;
    }

    const std::vector<std::string>* layout = &round->_rows;
    if (_cycle >= 4) {
        if (round->_hiRows.empty())
            DebugVar(-1, "WARNING: level %d round %d has no later-cycle layout; using its ordinary rows",
                     round->_levelNumber, round->_roundNumber);
        else
            layout = &round->_hiRows;
    }
    if (layout->empty() || layout->front().empty()) {
        // Keeping the record would let FillBoard fill the previous round's grids.
        DebugVar(-1, "ERROR: level %d round %d has no layout rows", round->_levelNumber, round->_roundNumber);
        _roundInfo = nullptr;
        return false;
    }

    _movesMade = 0;
    _settleCount = 0;
    ClearPossibleMoves();
    SetRoundScore(0);
    FreeGrids();
    const int columns = static_cast<int>(layout->front().size());
    const int rows = static_cast<int>(layout->size());
    AllocateGrids(columns, rows);

    _deepCover = false;
    _firstDeepCell.x = -1;
    for (int j = 0; j < rows; ++j) {
        const std::string& text = (*layout)[j];
        if (static_cast<int>(text.size()) > columns)
            DebugVar(-1, "WARNING: layout row %d of level %d round %d is longer than the board; the rest is ignored",
                     j, round->_levelNumber, round->_roundNumber);
        const int length = std::min(columns, static_cast<int>(text.size()));
        for (int i = 0; i < length; ++i) {
            const unsigned char character = static_cast<unsigned char>(text[i]);
            if (character < '0' || character > '9') {
                DebugVar(-1, "WARNING: layout row %d of level %d round %d has character code %d at column %d; "
                             "it becomes a plain cell",
                         j, round->_levelNumber, round->_roundNumber, character, i);
                continue;
            }
            const int v = character - '0';
            if (v == 0) {
                _gems[i][j] = CellState::NoCell;
                _cellStates[i][j] = CellState::NoCell;
            } else if (v >= 2) {
                _cellStates[i][j] = -v;
                if (-v <= -3) {
                    _deepCover = true;
                    if (_firstDeepCell.x < 0)
                        _firstDeepCell.Set(i, j);
                }
            }
        }
    }
    _roundOver = false;
    return true;
}

void OrvanGameLogic::AllocateGrids(int columns, int rows)
{
    FreeGrids();
    if (columns <= 0 || rows <= 0)
        return;
    _columns = columns;
    _rows = rows;
    const size_t cells = static_cast<size_t>(columns) * rows;
    _gridStorage.assign(GridCount * cells, 0);
    _columnStorage.resize(static_cast<size_t>(GridCount) * columns);
    for (int g = 0; g < GridCount; ++g)
        for (int c = 0; c < columns; ++c)
            _columnStorage[g * columns + c] = _gridStorage.data() + g * cells + static_cast<size_t>(c) * rows;
    _cellStates = &_columnStorage[0];
    _touched = &_columnStorage[1 * columns];
    _matched = &_columnStorage[2 * columns];
    _curseMatched = &_columnStorage[3 * columns];
    _changed = &_columnStorage[4 * columns];

    const int paddedRows = rows + 2 * GemPadding;
    _gemStorage.assign(static_cast<size_t>(columns + 2 * GemPadding) * paddedRows, CellState::NoCell);
    _gemColumns.resize(columns + 2 * GemPadding);
    for (int c = 0; c < columns + 2 * GemPadding; ++c)
        _gemColumns[c] = _gemStorage.data() + static_cast<size_t>(c) * paddedRows + GemPadding;
    _gems = _gemColumns.data() + GemPadding;
    for (int c = 0; c < columns; ++c)
        std::fill_n(_gems[c], rows, EmptyGem);

    _sequenceStorage.assign(static_cast<size_t>(SequenceLength) * columns, 0);
    _sequenceColumns.resize(columns);
    for (int c = 0; c < columns; ++c)
        _sequenceColumns[c] = _sequenceStorage.data() + static_cast<size_t>(c) * SequenceLength;
    _sequences = _sequenceColumns.data();
    _readPos.assign(columns, 0);
    _columnTop.assign(columns, rows - 1);
    _possibleMoves.reserve(2 * cells);
    _partnerMoves.reserve(2 * cells);
}

void OrvanGameLogic::FreeGrids()
{
    _gems = _cellStates = _touched = _matched = _curseMatched = _changed = nullptr;
    _sequences = nullptr;
    _gridStorage.clear();
    _columnStorage.clear();
    _gemStorage.clear();
    _gemColumns.clear();
    _sequenceStorage.clear();
    _sequenceColumns.clear();
    _readPos.clear();
    _columnTop.clear();
    _columns = 0;
    _rows = 0;
}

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
    if (frequency == 1 || frequency == 2)
        frequency = 3;
    if (_roundInfo && _columns > 0 && _cycle >= _config->_curseCycle && _cycle != 4 && frequency > 0 &&
        position / _columns >= _roundInfo->_curseRow && Random::RandInt(1, frequency) == frequency)
        return CurseGem;

    int lo = first;
    int hi = lo + kinds - 1 + (_cycle >= 6 ? 1 : 0);
    if (hi >= 10) {
        lo = 10 - kinds;
        hi = 9;
    }
    return static_cast<char>(Random::RandInt(lo, hi));
}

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
    GemRange(first, kinds, true);

    _gemString.assign(static_cast<size_t>(SequenceLength) * _columns, EmptyGem);
    for (int k = 0; k < SequenceLength * _columns; ++k)
        _gemString[k] = RandomGem(k);
    DistributeSequence(_gemString.data());
    FillUntilPlayable();
    _movesMade = 0;
}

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
    ClearChangedFlags();
    _playerMove = 0;
    while (FallPass(false)) {
    }
    while (FallPass(true)) {
    }
    if (_filling)
        return;
    // A refill that leaves no move ends the round; the script asks the lists built here.
    FindPossibleMoves(false);
}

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

void OrvanGameLogic::ClearTouchedFlags() { ClearGrid(_touched); }

bool OrvanGameLogic::AreAdjacent(int column1, int row1, int column2, int row2)
{
    return (column1 == column2 && (row1 - row2 == 1 || row2 - row1 == 1)) ||
           (row1 == row2 && (column1 - column2 == 1 || column2 - column1 == 1));
}

int OrvanGameLogic::Swap(int column1, int row1, int column2, int row2)
{
    _playerMove = 1;
    if (!IsOnBoard(column1, row1) || !IsOnBoard(column2, row2) || !AreAdjacent(column1, row1, column2, row2))
        return -3;
    if (_gems[column1][row1] == EmptyGem || _gems[column2][row2] == EmptyGem)
        return -1;
    if (_cellStates[column1][row1] < 0 || _cellStates[column2][row2] < 0)
        return -2;
    std::swap(_gems[column1][row1], _gems[column2][row2]);
    const int matched = ResolveSwap(column1, row1, column2, row2);
    if (matched == 0) {
        std::swap(_gems[column1][row1], _gems[column2][row2]);
        return 0;
    }
    ++_movesMade;
    return matched;
}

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

void OrvanGameLogic::ScoreMatches(int matched, int curseMatched, bool playerMove)
{
    if (_filling || matched < 3)
        return;
    if (matched > curseMatched)
        ++_matchGroups;
    _movePoints += (playerMove && curseMatched > 0) ? matched - curseMatched : matched - 2;
    _movePoints = std::min(_movePoints, _config->_maxMultiple);
    const int cursePay = playerMove ? 0 : _config->_curseBonus + _movePoints;

    bool curseBonus = false;
    for (int r = 0; r < _rows; ++r) {
        for (int c = 0; c < _columns; ++c) {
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

void OrvanGameLogic::RemoveMatched()
{
    for (int c = 0; c < _columns; ++c) {
        for (int r = 0; r < _rows; ++r) {
            int& state = _cellStates[c][r];
            if (state == CellState::NoCell)
                continue;
            if (_matched[c][r] && (_filling || state >= 0))
                _gems[c][r] = EmptyGem;
            if (!_filling && state == -1)
                state = CellState::Uncovered;
        }
    }
}

void OrvanGameLogic::ClearPossibleMoves()
{
    _possibleMoves.clear();
    _partnerMoves.clear();
}

void OrvanGameLogic::AddPossibleMove(int column1, int row1, int column2, int row2)
{
    _possibleMoves.emplace_back(column1, row1);
    _partnerMoves.emplace_back(column2, row2);
}

bool OrvanGameLogic::FindPossibleMoves(bool stopAtFirst)
{
    ClearPossibleMoves();
    const int columns = _columns;
    const int rows = _rows;
    int* const* g = _gems;
    int* const* s = _cellStates;
    // The frame of holes around the gem grid stands in for every edge test, since a hole never
    // equals a gem; and only whether some test holds matters, not which one.
    auto movable = [&](int c, int r) { return s[c][r] >= 0 && g[c][r] > 0; };

    for (int r = rows - 1; r >= 0; --r) {
        bool leftMovable = columns > 0 && movable(0, r);
        for (int c = 0; c + 1 < columns; ++c) {
            const bool rightMovable = movable(c + 1, r);
            if (leftMovable && rightMovable) {
                const int* from = g[c];
                const int* to = g[c + 1];
                const int a = from[r];
                const int b = to[r];
                const bool aFits = (g[c + 2][r] == a && g[c + 3][r] == a) ||
                                   (to[r - 1] == a && (to[r - 2] == a || to[r + 1] == a)) ||
                                   (to[r + 1] == a && to[r + 2] == a);
                const bool move = aFits || (g[c - 1][r] == b && g[c - 2][r] == b) ||
                                   (from[r - 1] == b && (from[r - 2] == b || from[r + 1] == b)) ||
                                   (from[r + 1] == b && from[r + 2] == b);
                if (move) {
                    AddPossibleMove(c, r, c + 1, r);
                    if (stopAtFirst)
                        return true;
                }
            }
            leftMovable = rightMovable;
        }
    }

    for (int r = rows - 1; r >= 1; --r) {
        for (int c = 0; c < columns; ++c) {
            if (!movable(c, r) || !movable(c, r - 1))
                continue;
            const int* column = g[c];
            const int* left = g[c - 1];
            const int* right = g[c + 1];
            const int a = column[r];
            const int b = column[r - 1];
            const int down = r - 1;
            const bool aFits = (column[r - 2] == a && column[r - 3] == a) ||
                               (left[down] == a && (g[c - 2][down] == a || right[down] == a)) ||
                               (right[down] == a && g[c + 2][down] == a);
            const bool move = aFits || (column[r + 1] == b && column[r + 2] == b) ||
                               (left[r] == b && (g[c - 2][r] == b || right[r] == b)) ||
                               (right[r] == b && g[c + 2][r] == b);
            if (move) {
                AddPossibleMove(c, r, c, r - 1);
                if (stopAtFirst)
                    return true;
            }
        }
    }
    return !_possibleMoves.empty();
}

int OrvanGameLogic::CountGoalsLeft()
{
    if (_config->_winOnFirstMove)
        return 0;
    _firstGoalCell.x = -1;
    if (!_roundInfo) {
        // A round that is not laid out cannot be won.
        DebugVar(-1, "ERROR: CountGoalsLeft without a loaded round");
        return 1;
    }
    const int goal = _roundInfo->_goal;
    int count = 0;
    for (int r = 0; r < _rows; ++r) {
        for (int c = 0; c < _columns; ++c) {
            const int state = _cellStates[c][r];
            if (state == CellState::NoCell)
                continue;
            if (goal == 1 || goal == 2) {
                if (state != CellState::Gold) {
                    if (count == 0)
                        _firstGoalCell.Set(c, r);
                    ++count;
                }
            } else {
                count = 1;
            }
        }
    }
    DebugVar(8, "Num Goals Left: %d", count);
    return count;
}

int OrvanGameLogic::AddScore(int points)
{
    _score += points;
    _roundScore += points;
    if (_score >= _nextLifeScore && _score >= _config->_bonusLifeScore) {
        // Lives already above the cap stay where they are.
        if (_lives < MaxLives)
            ++_lives;
        _nextLifeScore += _config->_bonusLifeScore2;
        if (_listener)
            _listener->ExtraLife(_nextLifeScore, 1);
    }
    return _score;
}

void OrvanGameLogic::Reset()
{
    SetScore(0);
    SetRoundScore(0);
    _nextLifeScore = _config->_bonusLifeScore;
    SetLives(_config->_lives);
}

void OrvanGameLogic::SetLives(int lives)
{
    const int kept = std::clamp(lives, 0, MaxLives);
    if (kept != lives)
        DebugVar(-1, "WARNING: %d lives is outside 0 to %d; %d are kept", lives, MaxLives, kept);
    _lives = kept;
}

LevelInfo* OrvanGameLogic::SelectLevel(int level)
{
    for (LevelInfo* info : _config->_levels) {
        if (info->_number == level) {
            _level = level;
            return info;
        }
    }
    return nullptr;
}

RoundInfo* OrvanGameLogic::SelectRound(int level, int round)
{
    LevelInfo* info = SelectLevel(level);
    if (!info)
        return nullptr;
    _round = round;
    return RoundOfLevel(info, round);
}

RoundInfo* OrvanGameLogic::RoundOfLevel(LevelInfo* level, int round)
{
    if (!level)
        return nullptr;
    for (RoundInfo* info : level->_rounds) {
        if (info->_roundNumber == round) {
            _round = round;
            return info;
        }
    }
    return nullptr;
}

bool OrvanGameLogic::AdvanceRound()
{
    if (!_roundInfo || !_levelInfo) {
        DebugVar(-1, "ERROR: AdvanceRound without a loaded round");
        return false;
    }
    const RoundInfo* next = nullptr;
    for (const RoundInfo* info : _levelInfo->_rounds)
        if (info->_roundNumber > _roundInfo->_roundNumber) {
            next = info;
            break;
        }

    bool levelDone = false;
    if (next) {
        _round = next->_roundNumber;
    } else {
        levelDone = true;
        const LevelInfo* nextLevel = nullptr;
        for (const LevelInfo* info : _config->_levels)
            if (info->_number > _levelInfo->_number) {
                nextLevel = info;
                break;
            }
        if (!nextLevel) {
            nextLevel = _config->_levels.empty() ? nullptr : _config->_levels.front();
            ++_cycle;
        }
        _level = nextLevel ? nextLevel->_number : 1;
        _round = nextLevel && !nextLevel->_rounds.empty() ? nextLevel->_rounds.front()->_roundNumber : 1;
    }
    _roundStartScore = _score;
    _roundStartNextLife = _nextLifeScore;
    if (levelDone) {
        _levelStartScore = _score;
        _levelStartNextLife = _nextLifeScore;
    }
    return levelDone;
}

bool OrvanGameLogic::IsLastRound()
{
    if (!_roundInfo || !_levelInfo) {
        DebugVar(-1, "ERROR: IsLastRound without a loaded round");
        return false;
    }
    for (const RoundInfo* info : _levelInfo->_rounds)
        if (info->_roundNumber > _roundInfo->_roundNumber)
            return false;
    return true;
}
