/*
 * Keeps the state of a game around the moves: the loaded board, score, lives, and the place in
 * levels and rounds. LoadBoard turns a round's text rows into grids, and FillBoard must follow to
 * put gems in them; both rely on _roundInfo and _levelInfo being set. AddScore and CountGoalsLeft
 * work during play, and AdvanceRound afterwards picks the next numbers without loading anything,
 * so the next LoadBoard makes them current. Levels and rounds belong to the configuration, which
 * has to outlive this object.
 */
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

// Shared by successive objects: the constructor hands it to SetDebugLevel and stores what comes
// back, so the level carries over to the next instance.
int s_level = 0;

// The cell-state, touched, matched, curse-matched and changed grids share one block.
constexpr int GridCount = 5;

} // namespace

OrvanGameLogic::OrvanGameLogic(Framework* app, OrvanConfigFile* config)
    : Debug("OrvanGameLogic"), _app(app), _config(config), _firstGoalCell(0, 0), _firstDeepCell(0, 0)
{
    s_level = DebugLifetime::SetDebugLevel("OrvanGameLogic", this, s_level);
    Application* application = Application::GetApplication();
    // Adding the clock makes runs differ even with the same application seed; without an
    // application the clock alone is used.
    Random::SetSeed((application ? application->GetSeed() : 0u) + Ticks::Now());
    // Reads _config, so the configuration given to the constructor must not be null.
    Reset();
}

OrvanGameLogic::~OrvanGameLogic()
{
    ClearPossibleMoves();
    FreeGrids();
}

// Clamps as SetLives does but without its warning, so this number equals the lives that Reset
// gives.
int OrvanGameLogic::GetStartLives() const { return std::clamp(_config->_lives, 0, MaxLives); }
int OrvanGameLogic::GetMaxMultiple() const { return _config->_maxMultiple; }
int OrvanGameLogic::GetBonusLifeScore() const { return _config->_bonusLifeScore; }
int OrvanGameLogic::GetBonusLifeScore2() const { return _config->_bonusLifeScore2; }
int OrvanGameLogic::GetSilverPoints() const { return _config->_silverPoints; }
int OrvanGameLogic::GetGoldPoints() const { return _config->_goldPoints; }
int OrvanGameLogic::GetCurseDeduction() const { return _config->_curseBonusDeduction; }

// Checks the round, its level and its layout before touching the old grids. Each failure leaves
// _roundInfo or _levelInfo null, and FillBoard refuses to run in that state. On success the open
// cells are still without gems.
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
    // From cycle 4 on a round uses its second layout if it has one; a missing one is only a
    // warning, as the ordinary rows still give a playable shape.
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
    // The first row sets the width. A shorter row leaves its remaining cells plain, and since row
    // 0 is at the bottom, the first text row is the lowest one.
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
                // A hole is marked in both grids because they are read separately: falling gems
                // test the gem grid, and the goal count tests the states.
                _gems[i][j] = CellState::NoCell;
                _cellStates[i][j] = CellState::NoCell;
            } else if (v >= 2) {
                // The digit becomes a negative cover depth, while 1 keeps the state 0 of a plain
                // cell. The row "1302" gives a plain cell, a deep cover of -3, a hole and a cover
                // of -2.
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
    // Slices the block into grids and each grid into columns. With 8 columns and 7 rows a grid has
    // 56 cells, so grid 2, column 3 starts at 2 * 56 + 3 * 7 = 133. The storage must not be
    // resized afterwards, or these pointers dangle.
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
    // Skips the two frame columns, so that _gems[-2] to _gems[columns + 1] are valid. For 8
    // columns and 7 rows a padded column has 11 entries, and _gems[0][0] lies at 2 * 11 + 2 = 24.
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
    // The grid pointers point into the vectors cleared below, so they go too. With both sizes at
    // 0, IsOnBoard then rejects any cell.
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

int OrvanGameLogic::CountGoalsLeft()
{
    if (_config->_winOnFirstMove)
        return 0;
    // An x of -1 means that no goal cell was found.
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
            // These goals want gold on each open cell: 50 cells with 47 gold leave 3, and the
            // first one found from the bottom row up is remembered. Other goals give 1 here
            // whenever the board has an open cell.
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
    // One call grants at most one life. With thresholds 50000 and 100000, reaching 50000 gives a
    // life and moves the next to 150000. The second test holds back a life while _nextLifeScore is
    // lower than the first threshold, such as its initial 0.
    if (_score >= _nextLifeScore && _score >= _config->_bonusLifeScore) {
        // Lives already above the cap stay where they are.
        if (_lives < MaxLives)
            ++_lives;
        // The threshold moves and the listener is told even when lives are already at the cap.
        _nextLifeScore += _config->_bonusLifeScore2;
        if (_listener)
            _listener->ExtraLife(_nextLifeScore, 1);
    }
    return _score;
}

// Leaves the level, round, cycle and loaded board as they are.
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

// Changes _level only when the level exists, and leaves _levelInfo to the caller.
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
    // Set before the search, so _round holds the requested number even if the level has no such
    // round.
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
    // The first larger number wins, so gaps are allowed, with 1, 2, 4 going from 2 to 4, but the
    // list must be in increasing order.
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
            // Past the last level the game starts over at the first one, one cycle higher; the
            // cycle changes the layouts and gem kinds.
            ++_cycle;
        }
        _level = nextLevel ? nextLevel->_number : 1;
        _round = nextLevel && !nextLevel->_rounds.empty() ? nextLevel->_rounds.front()->_roundNumber : 1;
    }
    // Remembers the score and life threshold the next round starts with; the level's own pair
    // changes only when a level was finished.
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
    // Last means last of its level, not of the game. Unlike AdvanceRound this changes nothing.
    for (const RoundInfo* info : _levelInfo->_rounds)
        if (info->_roundNumber > _roundInfo->_roundNumber)
            return false;
    return true;
}
