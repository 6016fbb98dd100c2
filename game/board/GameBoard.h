#pragma once

#include <memory>
#include <vector>

#include "framework/geometry/Point.h"
#include "framework/runtime/Debug.h"
#include "framework/stage/StageListeners.h"
#include "game/board/GameLogicListener.h"

class Cast;
class Image;
class Item;
class Marker;
class OrvanConfigFile;
class OrvanGameLogic;
class OrvanScript;
class OrvanSpace;

// The board of one round on screen: a cell member at every position and a gem member on every
// cell with a gem. It turns the model's reports into cell images, points and popups, starts
// the removal effects of matched gems, moves the gem members down and makes new ones after a
// match, routes mouse releases to the gems and carries out the end of the round's time.
//
// The members belong to the game script's cast, which may delete them at any time; the board
// keeps a liveness flag beside every member it points to and never reaches a member that is gone.
class GameBoard : public Debug, public GameLogicListener, public InputCatcher {
public:
    // The marker argument is the script's; the board always asks the script for it.
    GameBoard(OrvanScript* script, OrvanGameLogic* logic, OrvanConfigFile* config, Marker* marker, Point origin);
    ~GameBoard() override;

    GameBoard(const GameBoard&) = delete;
    GameBoard& operator=(const GameBoard&) = delete;

    OrvanGameLogic* GetLogic() { return _logic; }
    int GetColumns() const { return _columns; }
    int GetRows() const { return _rows; }
    int GetOriginX() const { return _originX; }
    int GetOriginY() const { return _originY; }
    // The members of a position, or none off the board or once the cast let them go.
    Item* GetItem(int column, int row) const;
    OrvanSpace* GetSpace(int column, int row) const;

    void CreateSpaces();
    Item* CreateItem(int column, int row, int kind);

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

    // Glides every gem that stands off its cell back onto it; the model is not asked.
    void ReturnItemsHome();
    void ShowCellPopups();
    void HideMarker();
    void RemoveMatchedItems();
    void ItemRemoved(Item* item);
    void CollapseAndRefill();
    void DropItems();
    void CreateNewItems();
    void SwapItems(Item* item1, Item* item2);
    // (0, 0) when the gem is not on the board.
    Point FindItemCell(Item* item) const;
    void AllowMoves(bool allowed) { _movesAllowed = allowed; }
    bool MovesAllowed() const { return _movesAllowed; }
    void TimesUp(int timerValue);
    void TimerTick();

    void MouseDown(int x, int y, int button, bool taken) override;
    void MouseUp(int x, int y, int button, bool taken) override;

    void HideBoard();
    void ShowBoard();
    // Every gem and cell off the stage and out of the grids; the board shows nothing after it.
    void ReleaseMembers();
    bool IsHidden() const { return _hidden; }
    // Removal effects still running.
    int EffectsRunning() const { return _effectsStarted - _effectsDone; }

    bool _timeUpBegun = false;
    int _timerId = 0;
    bool _closed = true;

private:
    // A member pointer with the member's liveness flag.
    template <class T>
    struct Held {
        T* member = nullptr;
        std::shared_ptr<bool> alive;

        T* Get() const { return member && alive && *alive ? member : nullptr; }
        void Set(T* m)
        {
            member = m;
            alive = m ? m->Alive() : nullptr;
        }
    };

    bool OnBoard(int column, int row) const;
    OrvanSpace* SpaceFor(const char* what, int column, int row) const;
    Cast* GetCast() const;
    Marker* GetMarker() const;
    int StateAt(int column, int row) const;
    Item* NewItem(int column, int row, int kind);
    void Link(int column, int row, Item* item);
    bool LocateItem(Item* item, Point& cell) const;
    // Every removal effect has ended, or none was started: the model drops the matched gems
    // and the board refills, unless a tutorial hint is shown first and refills when it closes.
    void FinishRemoval(int x, int y);
    // The gem is no longer on the board: nobody else may keep pointing to it.
    void LetGo(Item* item);
    bool IsRemoving(Item* item) const;
    void ShowSpaceState(OrvanSpace* space, int state);

    OrvanGameLogic* _logic;
    OrvanScript* _script;
    OrvanConfigFile* _config;
    int _columns = 0;
    int _rows = 0;
    std::vector<std::vector<Held<Item>>> _items;
    std::vector<std::vector<Held<OrvanSpace>>> _spaces;
    // Gems whose removal effect runs after they left the grid.
    std::vector<Held<Item>> _removing;
    int _originX = 0;
    int _originY = 0;
    int _effectsStarted = 0;
    int _effectsDone = 0;
    bool _movesAllowed = false;
    bool _hidden = false;
};
