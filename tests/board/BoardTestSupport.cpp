/*
 * Gives the model tests a game without a screen: Board owns a configuration read from an empty
 * file and a model built on it, and its listener writes each report down as a line of text. A test
 * sets up a layout with Load and may then overwrite gems, cell states and column sequences from
 * drawn pictures before it makes moves. The free functions find moves by brute force for
 * comparison with the model's own list, and turn a wanted draw into a raw random value.
 */
#include "BoardTestSupport.h"

#include <cstdio>

#include "framework/runtime/ConfigFile.h"
#include "framework/runtime/Random.h"
#include "tests/support/GemGrid.h"
#include "tests/support/TestSupport.h"

namespace board_testing {

namespace {

// Callers use two to five numbers; snprintf ignores arguments beyond those the format asks for,
// and text past 127 characters is cut.
std::string Format(const char* format, int a, int b = 0, int c = 0, int d = 0, int e = 0)
{
    char text[128];
    std::snprintf(text, sizeof text, format, a, b, c, d, e);
    return text;
}

} // namespace

void RecordingListener::BoardFilled(int** gems)
{
    ++filled;
    // The pointer is kept, not a copy, so a later read shows the grid as it stands then.
    filledGrid = gems;
    events.push_back("Filled");
}

void RecordingListener::SwapResolved(int matched, int movePoints, int matchGroups)
{
    events.push_back(Format("Swap %d %d %d", matched, movePoints, matchGroups));
}

void RecordingListener::ScoreChanged(int score, int roundScore)
{
    events.push_back(Format("Score %d %d", score, roundScore));
}

void RecordingListener::CellUncovered(int column, int row, int gem, int p, int cover)
{
    points += p;
    events.push_back(Format("Uncovered %d %d %d %d %d", column, row, gem, p, cover));
}

void RecordingListener::CellSilvered(int column, int row, int gem, int p)
{
    points += p;
    events.push_back(Format("Silvered %d %d %d %d", column, row, gem, p));
}

void RecordingListener::CellGilded(int column, int row, int gem, int p)
{
    points += p;
    events.push_back(Format("Gilded %d %d %d %d", column, row, gem, p));
}

void RecordingListener::CellCursed(int column, int row, int gem, int p, int kind)
{
    points += p;
    cursedCells.emplace_back(column, row);
    events.push_back(Format("Cursed %d %d %d %d %d", column, row, gem, p, kind));
}

void RecordingListener::CellScored(int column, int row, int p)
{
    points += p;
    events.push_back(Format("Scored %d %d %d", column, row, p));
}

void RecordingListener::ExtraLife(int nextLifeScore, int count)
{
    events.push_back(Format("Life %d %d", nextLifeScore, count));
}

void RecordingListener::CurseBonus() { events.push_back("CurseBonus"); }

void RecordingListener::Clear()
{
    // filled and filledGrid are left alone, so fills are counted over the listener's whole life.
    events.clear();
    points = 0;
    cursedCells.clear();
}

Board::Board()
{
    // Encryption goes off before the plain file is written and read back.
    ConfigFile::TurnEncryption(false);
    testing_support::WriteFile("orvan.cfg", "");
    config = std::make_unique<OrvanConfigFile>("orvan.cfg", false);
    logic = std::make_unique<OrvanGameLogic>(nullptr, config.get());
    logic->SetListener(&listener);
    logic->_cycle = 1;
    // The model seeds from the clock; tests want the same gems every run.
    Random::SetSeed(1);
}

Board::~Board()
{
    // The model was given the configuration's raw pointer, so the model goes first.
    logic.reset();
    config.reset();
}

LevelInfo* Board::AddLevel(int number, int firstItemNum)
{
    auto* level = new LevelInfo;
    level->_number = number;
    level->_firstItemNum = firstItemNum;
    config->_levels.push_back(level);
    return level;
}

RoundInfo* Board::AddRound(LevelInfo* level, int number, std::vector<std::string> rows, int goal)
{
    auto* round = new RoundInfo;
    round->_roundNumber = number;
    round->_levelNumber = level->_number;
    round->_rows = std::move(rows);
    round->_goal = goal;
    level->_rounds.push_back(round);
    return round;
}

RoundInfo* Board::Load(std::vector<std::string> rows, int goal, int cycle)
{
    LevelInfo* level = AddLevel(1);
    RoundInfo* round = AddRound(level, 1, std::move(rows), goal);
    logic->_cycle = cycle;
    logic->SelectRound(1, 1);
    logic->LoadBoard(round);
    return round;
}

void Board::SetGemsTopDown(const std::vector<std::string>& picture)
{
    OrvanGameLogic& l = *logic;
    for (int i = 0; i < static_cast<int>(picture.size()) && i < l._rows; ++i) {
        const int row = l._rows - 1 - i;
        for (int c = 0; c < static_cast<int>(picture[i].size()) && c < l._columns; ++c) {
            const char ch = picture[i][c];
            if (ch >= '1' && ch <= '9')
                l._gems[c][row] = ch - '0';
            else if (ch == 'C')
                l._gems[c][row] = OrvanGameLogic::CurseGem;
            else if (ch == '.')
                l._gems[c][row] = OrvanGameLogic::EmptyGem;
        }
    }
}

void Board::SetSequence(int column, const std::string& gems)
{
    OrvanGameLogic& l = *logic;
    // Zeros replace what the loaded sequence held beyond the given gems, which may number at most
    // SequenceLength.
    for (int i = 0; i < OrvanGameLogic::SequenceLength; ++i)
        l._sequences[column][i] = 0;
    for (size_t i = 0; i < gems.size(); ++i)
        l._sequences[column][i] = gems[i] == 'C' ? OrvanGameLogic::CurseGem : gems[i] - '0';
    // Reading restarts at the front, so the first character is the next gem taken for this column.
    l._readPos[column] = 0;
}

void Board::SetStatesTopDown(const std::vector<std::string>& picture)
{
    OrvanGameLogic& l = *logic;
    for (int i = 0; i < static_cast<int>(picture.size()) && i < l._rows; ++i) {
        const int row = l._rows - 1 - i;
        for (int c = 0; c < static_cast<int>(picture[i].size()) && c < l._columns; ++c) {
            const char ch = picture[i][c];
            // Taken by reference so that the branches write into the model; the digit 3, for
            // example, stores -3.
            int& state = l._cellStates[c][row];
            if (ch == 'P')
                state = CellState::Plain;
            else if (ch == 'S')
                state = CellState::Silver;
            else if (ch == 'G')
                state = CellState::Gold;
            else if (ch == 'U')
                state = CellState::Uncovered;
            else if (ch >= '2' && ch <= '9')
                state = -(ch - '0');
        }
    }
}

bool HasRun(const OrvanGameLogic& logic) { return gem_grid::BoardHasRun(logic._gems, logic._columns, logic._rows); }

std::vector<std::pair<Point, Point>> OracleMoves(int** gems, int** states, int columns, int rows)
{
    std::vector<std::pair<Point, Point>> moves;
    // The callback runs while the two gems stand exchanged in the caller's own grid, so scanning
    // that grid tells whether this swap makes a run.
    gem_grid::TryEverySwap(gems, states, columns, rows, [&](int c1, int r1, int c2, int r2) {
        if (gem_grid::BoardHasRun(gems, columns, rows))
            moves.emplace_back(Point(c1, r1), Point(c2, r2));
    });
    return moves;
}

std::vector<std::pair<Point, Point>> ModelMoves(const OrvanGameLogic& logic)
{
    std::vector<std::pair<Point, Point>> moves;
    // The two lists run in parallel: entry i of one is the partner of entry i of the other.
    for (size_t i = 0; i < logic._possibleMoves.size(); ++i)
        moves.emplace_back(logic._possibleMoves[i], logic._partnerMoves[i]);
    return moves;
}

int LogCount(const std::string& text)
{
    int count = 0;
    // A line counts once, however often it holds the text.
    for (const std::string& line : testing_support::DebugLogLines())
        count += line.find(text) != std::string::npos;
    return count;
}

int RawFor(int value, int lo, int hi)
{
    // For value 3 in 1 to 7 the span is 7 and the result is (2 * 32768 + 6) / 7 = 9363. Scaled
    // back, 9363 * 7 / 32768 is 2, and adding lo gives 3, while 9362 would still give 2. Adding
    // span - 1 makes the division round up; value must lie within lo to hi.
    const int span = hi - lo + 1;
    // The smallest raw value whose share of the range lands on value.
    return ((value - lo) * 32768 + span - 1) / span;
}

} // namespace board_testing
