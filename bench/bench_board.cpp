/*
 * Times the board's own move search and the filling of a round, with two plain searches over the
 * same boards to compare against. Each search benchmark builds its filled boards before the timed
 * loop and takes them in turn, one per iteration. The boards come from fixed seeds, so the four
 * searches work on the same layouts. The fill benchmark instead keeps one board and refills it
 * from a new seed each time. A board gets its configuration, level and round before its logic is
 * made, and its seed before each fill.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/runtime/ConfigFile.h"
#include "framework/runtime/Random.h"
#include "game/board/LevelInfo.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/OrvanGameLogic.h"
#include "game/board/RoundInfo.h"
#include "tests/support/GemGrid.h"

namespace {

// One round of the given size on a configuration of its own, ready to be filled.
struct BenchBoard {
    BenchBoard(int columns, int rows)
    {
        // The switch is static and is thrown before the configuration exists, which is then given
        // a plain, empty file.
        ConfigFile::TurnEncryption(false);
        // Opening for writing creates the file or cuts an old one to nothing, so no content from
        // an earlier run can mix with the level built here.
        if (std::FILE* file = std::fopen("bench-board.cfg", "wb"))
            std::fclose(file);
        config = std::make_unique<OrvanConfigFile>("bench-board.cfg", false);
        auto* level = new LevelInfo;
        level->_number = 1;
        level->_firstItemNum = 1;
        config->_levels.push_back(level);
        round = new RoundInfo;
        round->_levelNumber = 1;
        round->_roundNumber = 1;
        round->_goal = 1;
        round->_items = 7;
        // One string per row and one character per column: 10 columns by 18 rows gives 18 strings
        // of ten '1' characters.
        round->_rows.assign(rows, std::string(columns, '1'));
        level->_rounds.push_back(round);
        logic = std::make_unique<OrvanGameLogic>(nullptr, config.get());
        logic->_cycle = 1;
    }

    void Fill(unsigned seed)
    {
        // Seeded before the load and the fill, so that what they draw from Random repeats for the
        // same seed.
        Random::SetSeed(seed);
        logic->LoadBoard(round);
        logic->FillBoard();
    }

    // The logic holds a raw pointer to the configuration. Members are destroyed in reverse order,
    // so config must stay declared before logic to outlive it.
    std::unique_ptr<OrvanConfigFile> config;
    std::unique_ptr<OrvanGameLogic> logic;
    RoundInfo* round = nullptr;
};

// Walks outwards from the cell in each direction while the value stays the same, so the cost
// depends on the run's length and not on the board's size.
bool RunThrough(int** gems, int columns, int rows, int column, int row)
{
    const int gem = gems[column][row];
    // Without this test, three zero cells side by side would count as a run.
    if (gem <= 0)
        return false;
    int left = column;
    while (left > 0 && gems[left - 1][row] == gem)
        --left;
    int right = column;
    while (right + 1 < columns && gems[right + 1][row] == gem)
        ++right;
    int bottom = row;
    while (bottom > 0 && gems[column][bottom - 1] == gem)
        --bottom;
    int top = row;
    while (top + 1 < rows && gems[column][top + 1] == gem)
        ++top;
    // Both ends are inclusive: gems alike in columns 2 to 4 give 4 - 2 = 2, which is a run of
    // three.
    return right - left >= 2 || top - bottom >= 2;
}

// The plain way to find every move: try each swap of open neighbours and look for a run, on
// the whole board (the oracle of the tests) or only through the two cells.
template <bool WholeBoard>
size_t OracleMoves(int** gems, int** states, int columns, int rows, std::vector<std::pair<int, int>>& moves)
{
    moves.clear();
    gem_grid::TryEverySwap(gems, states, columns, rows, [&](int c1, int r1, int c2, int r2) {
        // WholeBoard is fixed at compile time, so each version keeps one branch. The local one
        // must ask about both cells, since either of the swapped gems can complete a run.
        const bool run = WholeBoard ? gem_grid::BoardHasRun(gems, columns, rows)
                                    : RunThrough(gems, columns, rows, c1, r1) || RunThrough(gems, columns, rows, c2, r2);
        // A cell is packed as column * rows + row, which is unique because row is less than rows:
        // with 8 rows, column 2, row 3 becomes 19.
        if (run)
            moves.emplace_back(c1 * rows + r1, c2 * rows + r2);
    });
    return moves.size();
}

constexpr int BoardsPerSize = 8;

// Several filled boards of one size, so that one lucky layout does not set the figure.
std::vector<std::unique_ptr<BenchBoard>> FilledBoards(int columns, int rows)
{
    std::vector<std::unique_ptr<BenchBoard>> boards;
    for (int i = 0; i < BoardsPerSize; ++i) {
        boards.push_back(std::make_unique<BenchBoard>(columns, rows));
        // Seeds 1000 to 1007, the same for each call, whichever benchmark asks.
        boards.back()->Fill(1000u + i);
    }
    return boards;
}

void BM_FullMoveSearch(benchmark::State& state)
{
    auto boards = FilledBoards(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    size_t i = 0;
    for (auto _ : state) {
        OrvanGameLogic& logic = *boards[i++ % BoardsPerSize]->logic;
        benchmark::DoNotOptimize(logic.FindPossibleMoves(false));
        benchmark::DoNotOptimize(logic._possibleMoves.data());
    }
}

void BM_FirstMoveSearch(benchmark::State& state)
{
    auto boards = FilledBoards(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    size_t i = 0;
    for (auto _ : state) {
        OrvanGameLogic& logic = *boards[i++ % BoardsPerSize]->logic;
        benchmark::DoNotOptimize(logic.FindPossibleMoves(true));
    }
}

template <bool WholeBoard>
void OracleSearch(benchmark::State& state)
{
    auto boards = FilledBoards(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<std::pair<int, int>> moves;
    // Room taken before timing keeps allocation out of the loop, as clear() leaves the capacity
    // alone. A 10 by 18 board has 9 * 18 + 10 * 17 = 332 neighbouring pairs, well below 1024.
    moves.reserve(1024);
    size_t i = 0;
    for (auto _ : state) {
        OrvanGameLogic& logic = *boards[i++ % BoardsPerSize]->logic;
        benchmark::DoNotOptimize(
            OracleMoves<WholeBoard>(logic._gems, logic._cellStates, logic._columns, logic._rows, moves));
    }
}

void BM_OracleMoveSearch(benchmark::State& state) { OracleSearch<true>(state); }

void BM_LocalOracleMoveSearch(benchmark::State& state) { OracleSearch<false>(state); }

// Laying out and filling a round: the deal of 100 gems per column, the falls, the clearing
// of chance runs and the check for a move.
void BM_InitialFill(benchmark::State& state)
{
    BenchBoard board(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    unsigned seed = 1;
    for (auto _ : state) {
        // A new seed each time averages the cost over many layouts, while the sequence from 1
        // upwards is the same in each run.
        board.Fill(seed++);
        benchmark::DoNotOptimize(board.logic->_gems[0][0]);
    }
}

} // namespace

// The first number is the columns, read as range(0), and the second the rows, read as range(1).
BENCHMARK(BM_FullMoveSearch)->Args({8, 8})->Args({10, 18});
BENCHMARK(BM_FirstMoveSearch)->Args({8, 8})->Args({10, 18});
BENCHMARK(BM_OracleMoveSearch)->Args({8, 8})->Args({10, 18});
BENCHMARK(BM_LocalOracleMoveSearch)->Args({8, 8})->Args({10, 18});
BENCHMARK(BM_InitialFill)->Args({8, 8})->Args({10, 18});

BENCHMARK_MAIN();
