#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/geometry/Point.h"
#include "game/board/GameLogicListener.h"
#include "game/board/LevelInfo.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/OrvanGameLogic.h"
#include "game/board/RoundInfo.h"

namespace board_testing {

// Writes down everything the model reports, and totals the points it hands out.
class RecordingListener : public GameLogicListener {
public:
    void BoardFilled(int** gems) override;
    void SwapResolved(int matched, int movePoints, int matchGroups) override;
    void ScoreChanged(int score, int roundScore) override;
    void CellUncovered(int column, int row, int gem, int points, int cover) override;
    void CellSilvered(int column, int row, int gem, int points) override;
    void CellGilded(int column, int row, int gem, int points) override;
    void CellCursed(int column, int row, int gem, int points, int kind) override;
    void CellScored(int column, int row, int points) override;
    void ExtraLife(int nextLifeScore, int count) override;
    void CurseBonus() override;

    void Clear();

    std::vector<std::string> events;
    int points = 0;
    int filled = 0;
    int** filledGrid = nullptr;
    std::vector<Point> cursedCells;
};

// A game configuration from an empty file, with hand-made levels and rounds, a board model
// on it and a recording listener.
class Board {
public:
    Board();
    ~Board();

    LevelInfo* AddLevel(int number, int firstItemNum = 1);
    // Layout rows are given bottom row first, as the configuration holds them.
    RoundInfo* AddRound(LevelInfo* level, int number, std::vector<std::string> rows, int goal = 1);
    // Adds level 1 with one round of this layout, selects and loads it.
    RoundInfo* Load(std::vector<std::string> rows, int goal = 1, int cycle = 1);

    // Gems drawn top row first: 1 to 9 the kinds, C the curse gem, . an empty cell; any other
    // character keeps what the layout put there (a hole).
    void SetGemsTopDown(const std::vector<std::string>& picture);
    // The sequence that feeds the top of a column from now on.
    void SetSequence(int column, const std::string& gems);
    // Cell states top row first: P plain, S silver, G gold, U uncovered, a digit d from 2 the
    // covered state -d; any other character keeps the state.
    void SetStatesTopDown(const std::vector<std::string>& picture);

    std::unique_ptr<OrvanConfigFile> config;
    std::unique_ptr<OrvanGameLogic> logic;
    RecordingListener listener;
};

// True when three equal real gems stand in a line anywhere on the board.
bool HasRun(const OrvanGameLogic& logic);

// Every swap of two open neighbours after which the board holds a run, found by trying them
// all and scanning the whole board: horizontal pairs first, top rows first, left columns first,
// then vertical pairs the same way. Right for boards without a run of their own.
std::vector<std::pair<Point, Point>> OracleMoves(int** gems, int** states, int columns, int rows);
std::vector<std::pair<Point, Point>> ModelMoves(const OrvanGameLogic& logic);

// Lines of "debug.txt" holding the text.
int LogCount(const std::string& text);

// A raw generator value that makes RandInt(lo, hi) return value.
int RawFor(int value, int lo, int hi);

} // namespace board_testing
