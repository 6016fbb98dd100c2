#pragma once

// What the board model tells the board view, at the moment it happens. Every callback has an
// empty body so that a receiver overrides only what it shows.
class GameLogicListener {
public:
    GameLogicListener() = default;
    virtual ~GameLogicListener() = default;

    // The initial fill has finished; the grid is [column][row].
    virtual void BoardFilled(int** /*gems*/) {}
    // The player's swap was resolved and scored; 0, 0, 0 when it made no match.
    virtual void SwapResolved(int /*matched*/, int /*movePoints*/, int /*matchGroups*/) {}
    virtual void ScoreChanged(int /*score*/, int /*roundScore*/) {}
    // cover is 0 when the last layer broke, otherwise minus the layers left.
    virtual void CellUncovered(int /*column*/, int /*row*/, int /*gem*/, int /*points*/, int /*cover*/) {}
    virtual void CellSilvered(int /*column*/, int /*row*/, int /*gem*/, int /*points*/) {}
    virtual void CellGilded(int /*column*/, int /*row*/, int /*gem*/, int /*points*/) {}
    // kind: 1 the cell was neither silver nor gold, 2 it was silver, 3 it was gold.
    virtual void CellCursed(int /*column*/, int /*row*/, int /*gem*/, int /*points*/, int /*kind*/) {}
    virtual void CellScored(int /*column*/, int /*row*/, int /*points*/) {}
    virtual void ExtraLife(int /*nextLifeScore*/, int /*count*/) {}
    // A cascade cleared a run of curse gems.
    virtual void CurseBonus() {}
};
