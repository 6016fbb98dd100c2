// The board model's search for the swaps that would make a match: the fill, the idle hint and
// the end of a round with no move left all ask it.
#include "game/board/OrvanGameLogic.h"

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
