#pragma once

#include <utility>

// The plain way to find runs and moves on a board model's grids (gems[column][row], row 0 at
// the bottom; a gem of 0 or less is no real gem, a cell state below 0 is closed): the oracle the
// board tests check the model's search against, and the reference the board benchmark times.
// Header only, so the benchmark takes it without the test libraries.
namespace gem_grid {

// True when three equal real gems stand in a line anywhere on the board.
inline bool BoardHasRun(int** gems, int columns, int rows)
{
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            const int gem = gems[c][r];
            if (gem <= 0)
                continue;
            if (c + 2 < columns && gems[c + 1][r] == gem && gems[c + 2][r] == gem)
                return true;
            if (r + 2 < rows && gems[c][r + 1] == gem && gems[c][r + 2] == gem)
                return true;
        }
    }
    return false;
}

// Every swap of two open neighbours holding real gems, horizontal pairs first, top rows first,
// left columns first, then vertical pairs the same way: each is made, found(c1, r1, c2, r2) is
// asked with the gems swapped, and the swap is undone.
template <class Found>
void TryEverySwap(int** gems, int** states, int columns, int rows, Found found)
{
    auto tryPair = [&](int c1, int r1, int c2, int r2) {
        if (states[c1][r1] < 0 || states[c2][r2] < 0 || gems[c1][r1] <= 0 || gems[c2][r2] <= 0)
            return;
        std::swap(gems[c1][r1], gems[c2][r2]);
        found(c1, r1, c2, r2);
        std::swap(gems[c1][r1], gems[c2][r2]);
    };
    for (int r = rows - 1; r >= 0; --r)
        for (int c = 0; c + 1 < columns; ++c)
            tryPair(c, r, c + 1, r);
    for (int r = rows - 1; r >= 1; --r)
        for (int c = 0; c < columns; ++c)
            tryPair(c, r, c, r - 1);
}

} // namespace gem_grid
