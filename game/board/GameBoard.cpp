/*
 * Shows the game logic's board as cast members: an OrvanSpace for each cell and an Item for each
 * gem, held in two column-first grids. Callbacks about filled boards, cells and scores turn the
 * model's changes into pictures and gathered points. A match runs through RemoveMatchedItems, then
 * ItemRemoved as each effect ends, then FinishRemoval and CollapseAndRefill, where DropItems and
 * CreateNewItems close the gaps. Link keeps grid, cell and gem in step. Row 0 is the bottom row,
 * and gems fall towards it.
 */
#include "game/board/GameBoard.h"

#include <algorithm>
#include <cstdio>

#include "framework/stage/Cast.h"
#include "framework/stage/CastMember.h"
#include "framework/stage/CastMemberText.h"
#include "framework/media/Sound.h"
#include "game/board/GameMemberType.h"
#include "game/board/Item.h"
#include "game/board/Marker.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/OrvanGameLogic.h"
#include "game/board/OrvanSpace.h"
#include "game/flow/OrvanScript.h"
#include "game/flow/ReadySetGo.h"

namespace {

constexpr int FirstCoverLevel = 1;
constexpr int LastCoverLevel = 5;

// The kind indexes the image arrays in the configuration, so a number outside 1 to CurseGem must
// be stopped before any lookup.
bool IsGemKind(int kind)
{
    return kind >= 1 && kind <= OrvanGameLogic::CurseGem;
}

} // namespace

GameBoard::GameBoard(OrvanScript* script, OrvanGameLogic* logic, OrvanConfigFile* config, Marker*, Point origin)
    : Debug("GameBoard"), _logic(logic), _script(script), _config(config), _originX(origin.x), _originY(origin.y)
{
    if (!_logic || !_logic->_cellStates || !_logic->_gems) {
        DebugVar(-1, "ERROR: a board view was made without a loaded board; it stays empty");
    } else if (!GetCast()) {
        // Members outside a cast would never be shown nor deleted.
        DebugVar(-1, "ERROR: a board view was made without the game cast; it stays empty");
    } else {
        // The size is taken over once, and every later loop relies on it; a logic that loads a
        // board of another size needs a new GameBoard.
        _columns = _logic->_columns;
        _rows = _logic->_rows;
    }
    // Column first, then row, the same order as the model's _cellStates, _gems and _matched.
    _items.assign(static_cast<size_t>(_columns), std::vector<Held<Item>>(static_cast<size_t>(_rows)));
    _spaces.assign(static_cast<size_t>(_columns), std::vector<Held<OrvanSpace>>(static_cast<size_t>(_rows)));
    CreateSpaces();
}

GameBoard::~GameBoard()
{
    ReleaseMembers();
}

// Cuts the links from both sides before the members leave the cast, so that no gem or cell is left
// pointing at this board.
void GameBoard::ReleaseMembers()
{
    // The marker outlives the board and must not keep one of its cells, even one that is gone:
    // only the pointer is compared.
    if (Marker* marker = GetMarker()) {
        for (const auto& column : _spaces) {
            for (const Held<OrvanSpace>& held : column) {
                if (held.member && marker->GetAttached() == held.member) {
                    marker->AttachTo(nullptr);
                }
            }
        }
    }
    auto release = [this](Item* item) {
        LetGo(item);
        item->_board = nullptr;
        item->SetSpace(nullptr);
        item->SetCast(nullptr);
    };
    // A gem that plays its leaving effect is no longer in the grid and can be reached only through
    // _removing. A gem whose cover cracks or breaks is in both.
    for (Held<Item>& held : _removing) {
        if (Item* item = held.Get()) {
            release(item);
        }
    }
    _removing.clear();
    for (int c = 0; c < _columns; ++c) {
        for (int r = 0; r < _rows; ++r) {
            if (Item* item = GetItem(c, r)) {
                release(item);
            }
            _items[static_cast<size_t>(c)][static_cast<size_t>(r)].Set(nullptr);
        }
    }
    // The cells go after the gems, whose links to them have been cut by now.
    for (int c = 0; c < _columns; ++c) {
        for (int r = 0; r < _rows; ++r) {
            if (OrvanSpace* space = GetSpace(c, r)) {
                space->_board = nullptr;
                space->SetItem(nullptr);
                space->SetCast(nullptr);
            }
            _spaces[static_cast<size_t>(c)][static_cast<size_t>(r)].Set(nullptr);
        }
    }
}

bool GameBoard::OnBoard(int column, int row) const
{
    return column >= 0 && column < _columns && row >= 0 && row < _rows;
}

Item* GameBoard::GetItem(int column, int row) const
{
    return OnBoard(column, row) ? _items[static_cast<size_t>(column)][static_cast<size_t>(row)].Get() : nullptr;
}

OrvanSpace* GameBoard::GetSpace(int column, int row) const
{
    return OnBoard(column, row) ? _spaces[static_cast<size_t>(column)][static_cast<size_t>(row)].Get() : nullptr;
}

// For callbacks from the model: a cell that is not shown is logged under the callback's name and
// gives null, and the caller then skips the report.
OrvanSpace* GameBoard::SpaceFor(const char* what, int column, int row) const
{
    OrvanSpace* space = GetSpace(column, row);
    if (!space) {
        DebugVar(-1, "WARNING: %s for cell %d,%d, which the board does not show", what, column, row);
    }
    return space;
}

Cast* GameBoard::GetCast() const
{
    return _script ? _script->_gameCast : nullptr;
}

Marker* GameBoard::GetMarker() const
{
    return _script ? _script->_marker : nullptr;
}

// A place off the board reads as NoCell, so callers need no bounds test of their own. _logic is
// used unchecked because a board without a loaded logic has no cells.
int GameBoard::StateAt(int column, int row) const
{
    return OnBoard(column, row) ? _logic->_cellStates[column][row] : CellState::NoCell;
}

// Holes and covered cells also get the plain picture; a cover is part of the gem's picture, set in
// CreateItem.
void GameBoard::ShowSpaceState(OrvanSpace* space, int state)
{
    if (state == CellState::Silver) {
        space->ShowSilver();
    } else if (state == CellState::Gold) {
        space->ShowGold();
    } else {
        space->ShowPlain();
    }
}

void GameBoard::CreateSpaces()
{
    Cast* cast = GetCast();
    Image* plain = _config ? _config->_normalSpaceImage : nullptr;
    Image* silver = _config ? _config->_silverSpaceImage : nullptr;
    Image* gold = _config ? _config->_goldSpaceImage : nullptr;
    for (int r = 0; r < _rows; ++r) {
        for (int c = 0; c < _columns; ++c) {
            auto* space = new OrvanSpace(_config, cast, _script, this, c, r, plain, silver, gold);
            _spaces[static_cast<size_t>(c)][static_cast<size_t>(r)].Set(space);
            // Rows grow upwards while screen y grows downwards: row 0 stands at _originY and row 2
            // two cell sizes above it.
            space->Move(_originX + BoardCellSize * c, _originY - BoardCellSize * r, true);
            // The cell takes its place behind the gems now: left at the priority of a new cell,
            // a cell (a hole's among them) would be drawn over the gems that pass it.
            ShowSpaceState(space, StateAt(c, r));
            space->UsePerPixelAccuracy(false);
            char name[32];
            std::snprintf(name, sizeof name, "Space %d,%d", c, r);
            space->SetName(name);
            space->Show();
        }
    }
    _closed = true;
    _timeUpBegun = false;
    _hidden = false;
}

// Makes the gem and files it in the grid, but neither places, links nor shows it: the caller
// follows with Move, Link and Show or Hide. The cell must be on the board, since the grid is
// indexed unchecked.
Item* GameBoard::NewItem(int column, int row, int kind)
{
    if (!IsGemKind(kind)) {
        DebugVar(-1, "ERROR: gem kind %d at cell %d,%d is not a gem; no gem member is made", kind, column, row);
        return nullptr;
    }
    Image* image = _config ? _config->_itemImages[kind] : nullptr;
    Image* match = _config ? _config->_itemMatchImages[kind] : nullptr;
    auto* item = new Item(GetCast(), _script, this, image, match, kind);
    _items[static_cast<size_t>(column)][static_cast<size_t>(row)].Set(item);
    if (kind == OrvanGameLogic::CurseGem && _config) {
        item->SetCurseImages(_config->_curseMatchImage1, _config->_curseMatchImage2, _config->_curseMatchImage3);
    }
    return item;
}

// Sets the grid entry, the cell's gem and the gem's cell together; a null item empties the place.
// The gem's former cell is not cleared, so a caller that moves a gem must empty that one itself,
// as DropItems does. The cell must be on the board.
void GameBoard::Link(int column, int row, Item* item)
{
    _items[static_cast<size_t>(column)][static_cast<size_t>(row)].Set(item);
    OrvanSpace* space = GetSpace(column, row);
    if (space) {
        space->SetItem(item);
    }
    if (item) {
        item->SetSpace(space);
    }
}

Item* GameBoard::CreateItem(int column, int row, int kind)
{
    if (!OnBoard(column, row)) {
        DebugVar(-1, "ERROR: no gem member for cell %d,%d, which is off the board", column, row);
        return nullptr;
    }
    // Tested before the old gem is taken away, so a bad kind leaves the cell as it was.
    if (!IsGemKind(kind)) {
        DebugVar(-1, "ERROR: gem kind %d at cell %d,%d is not a gem; no gem member is made", kind, column, row);
        return nullptr;
    }
    if (Item* old = GetItem(column, row)) {
        DebugVar(-1, "WARNING: cell %d,%d already shows a gem; the old gem member goes", column, row);
        // The script forgets the old gem first, while the gem still has its links and its cast.
        LetGo(old);
        old->SetSpace(nullptr);
        old->SetCast(nullptr);
    }
    Item* item = NewItem(column, row, kind);
    // A negative state marks a covered cell, whose gem shows the buried picture of the level:
    // level 3 takes covers[2][kind]. Levels outside 1 to 5 have no such picture, and the gem keeps
    // its usual one.
    if (StateAt(column, row) < 0 && _config) {
        Image* const* covers[] = {_config->_buriedImages1, _config->_buriedImages2, _config->_buriedImages3,
                                  _config->_buriedImages4, _config->_buriedImages5};
        const int level = _logic->_level;
        Image* cover = level >= FirstCoverLevel && level <= LastCoverLevel ? covers[level - 1][kind] : nullptr;
        if (cover) {
            item->SetImage(cover);
            // Both pictures are replaced, so the gem cannot show an open one while its cover
            // holds. ItemRemoved puts the usual pair back once the cover is broken.
            item->_secondImage = cover;
        }
    }
    OrvanSpace* space = GetSpace(column, row);
    // The gem starts above the screen's top edge, in board order: _originY cancels out, so row 0
    // starts at y = -BoardCellSize and row 2 at -3 * BoardCellSize, and the column can fall in
    // without overlapping.
    item->Move(space ? space->GetX() : _originX + BoardCellSize * column,
               (space ? space->GetY() : _originY - BoardCellSize * row) - BoardCellSize - _originY, true);
    Link(column, row, item);
    if (_hidden) {
        item->Hide();
    } else {
        item->Show();
    }
    return item;
}

// Empty cells and holes are passed over quietly; any other value goes to CreateItem, which logs
// one that is not a gem.
void GameBoard::BoardFilled(int** gems)
{
    if (!gems) {
        return;
    }
    for (int r = 0; r < _rows; ++r) {
        for (int c = 0; c < _columns; ++c) {
            const int gem = gems[c][r];
            if (gem != OrvanGameLogic::EmptyGem && gem != CellState::NoCell) {
                CreateItem(c, r, gem);
            }
        }
    }
}

// A swap that matched starts the cells' totals from zero; one that matched nothing leaves them
// alone.
void GameBoard::SwapResolved(int matched, int, int)
{
    if (matched <= 0) {
        return;
    }
    for (int c = 0; c < _columns; ++c) {
        for (int r = 0; r < _rows; ++r) {
            if (OrvanSpace* space = GetSpace(c, r)) {
                space->_points = 0;
            }
        }
    }
}

// The popups use up the points gathered so far, so points reported for a cell after this call wait
// for the next score change.
void GameBoard::ScoreChanged(int score, int)
{
    if (_script && _script->_scoreText) {
        _script->_scoreText->SetTextNumber(score, true);
    }
    ShowCellPopups();
}

void GameBoard::CellUncovered(int column, int row, int, int points, int cover)
{
    if (OrvanSpace* space = SpaceFor("CellUncovered", column, row)) {
        space->SetCover(cover);
        // Points add up because a cell can be reported more than once before the popups: 10 and
        // then 20 give one popup of 30.
        space->_points += points;
    }
}

void GameBoard::CellSilvered(int column, int row, int, int points)
{
    if (OrvanSpace* space = SpaceFor("CellSilvered", column, row)) {
        space->ShowSilver();
        space->_points += points;
    }
}

void GameBoard::CellGilded(int column, int row, int, int points)
{
    if (OrvanSpace* space = SpaceFor("CellGilded", column, row)) {
        space->ShowGold();
        space->_points += points;
    }
}

void GameBoard::CellCursed(int column, int row, int, int points, int kind)
{
    if (OrvanSpace* space = SpaceFor("CellCursed", column, row)) {
        space->ShowPlain();
        space->_points += points;
        // Kept until RemoveMatchedItems, which picks the gem's curse effect by it and then resets
        // it.
        space->_cursedKind = kind;
    }
}

void GameBoard::CellScored(int column, int row, int points)
{
    if (OrvanSpace* space = SpaceFor("CellScored", column, row)) {
        space->_points += points;
    }
}

void GameBoard::ExtraLife(int nextLifeScore, int count)
{
    if (_script) {
        _script->AwardExtraLife(nextLifeScore, count);
    }
}

void GameBoard::CurseBonus()
{
    Sound::Play("AU_CURSE_GOOD", 0);
}

void GameBoard::ShowCellPopups()
{
    for (int r = 0; r < _rows; ++r) {
        for (int c = 0; c < _columns; ++c) {
            OrvanSpace* space = GetSpace(c, r);
            if (space && space->_points != 0) {
                space->ShowPointsPopup();
            }
        }
    }
    // The totals are cleared in a second pass, so all of them still stand while the popups are
    // being made. Without the clearing, the next score change would show them again.
    for (int c = 0; c < _columns; ++c) {
        for (int r = 0; r < _rows; ++r) {
            if (OrvanSpace* space = GetSpace(c, r)) {
                space->_points = 0;
            }
        }
    }
}

// Moves the marker away instead of calling Hide, which HideBoard and ShowBoard use. A marker put
// away here therefore stays out of sight when ShowBoard shows it again.
void GameBoard::HideMarker()
{
    if (Marker* marker = GetMarker()) {
        marker->Move(Marker::OffScreen, Marker::OffScreen, true);
    }
}

// Must be called for a gem that leaves the board, so that the script keeps no pointer to it.
void GameBoard::LetGo(Item* item)
{
    if (_script) {
        _script->ForgetItem(item);
    }
}

bool GameBoard::IsRemoving(Item* item) const
{
    return std::any_of(_removing.begin(), _removing.end(),
                       [item](const Held<Item>& held) { return held.Get() == item; });
}

// Starts one effect for each matched gem that changes and counts them; the removal goes on when
// ItemRemoved has counted as many ends. Nothing collapses before that.
void GameBoard::RemoveMatchedItems()
{
    _effectsStarted = 0;
    _effectsDone = 0;
    // A gem still listed from an earlier removal is dropped here, and the later end of its effect
    // is ignored by ItemRemoved.
    _removing.clear();
    if (!_logic || !_logic->_matched) {
        return;
    }
    bool cursed = false;
    int firstX = 0;
    int firstY = 0;
    bool first = true;
    for (int r = 0; r < _rows; ++r) {
        for (int c = 0; c < _columns; ++c) {
            if (!_logic->_matched[c][r]) {
                continue;
            }
            OrvanSpace* space = GetSpace(c, r);
            if (!space) {
                continue;
            }
            // The first matched cell, lowest row first and then leftmost, gives FinishRemoval a
            // place for a hint when no effect runs.
            if (first) {
                first = false;
                firstX = space->GetX();
                firstY = space->GetY();
            }
            Item* item = GetItem(c, r);
            // The model keeps the gem of every covered cell, whatever ran through it, and takes
            // the gem of every open one: the rules follow it, so the screen never shows a gem
            // the model dropped or loses one the model kept.
            int effect = -1;
            bool leaves = false;
            if (space->_coverBroken) {
                effect = ItemEffectCoverBroken;
            } else if (space->_coverCracked) {
                // The cover flags come before the state test, because a cell that is still covered
                // has a negative state and would otherwise show no crack.
                effect = ItemEffectCoverCracked;
            } else if (StateAt(c, r) < 0) {
                effect = -1;
            } else if (space->_cursedKind >= 1 && space->_cursedKind <= 3) {
                // The three curse effects follow one another: _cursedKind 1 gives
                // ItemEffectCursePlain itself and 3 gives the one two places after it.
                effect = ItemEffectCursePlain + space->_cursedKind - 1;
                leaves = true;
                cursed = true;
            } else {
                effect = ItemEffectVanish;
                leaves = true;
            }
            if (item && effect >= 0) {
                if (effect == ItemEffectCoverBroken) {
                    // Only a broken cover brings the usual pictures back; after a mere crack the
                    // gem keeps its buried picture.
                    item->_restoreImages = true;
                }
                item->PlayEffect(effect, false);
                ++_effectsStarted;
                Held<Item> held;
                held.Set(item);
                _removing.push_back(held);
                if (leaves) {
                    // The gem keeps its side of the link, so that it knows it is leaving when its
                    // effect ends; the cell and the grid forget it at once.
                    space->SetItem(nullptr);
                    _items[static_cast<size_t>(c)][static_cast<size_t>(r)].Set(nullptr);
                    LetGo(item);
                }
            }
            // Reset for every matched cell, even one without a gem or an effect, so that an old
            // flag cannot choose the effect of the next match.
            space->_coverBroken = false;
            space->_coverCracked = false;
            space->_cursedKind = 0;
        }
    }
    if (cursed) {
        Sound::Play("AU_CURSE_BAD", 0);
    }
    // With no effect running, no ItemRemoved would ever come, and the board would wait for ever.
    if (_effectsStarted == 0) {
        FinishRemoval(firstX, firstY);
    }
}

// Called when a gem's effect ends; the last one to end carries the removal on, from that gem's
// place.
void GameBoard::ItemRemoved(Item* item)
{
    // Null is refused first because a held entry can itself give null, which IsRemoving would take
    // for a match.
    if (!item || !IsRemoving(item)) {
        DebugVar(-1, "WARNING: a gem ended an effect the board did not start; it is ignored");
        return;
    }
    // Only one entry goes, so a second report for the same gem no longer matches and cannot push
    // the count past _effectsStarted.
    _removing.erase(std::find_if(_removing.begin(), _removing.end(),
                                 [item](const Held<Item>& held) { return held.Get() == item; }));
    ++_effectsDone;
    if (item->_restoreImages && _config && IsGemKind(item->GetKind())) {
        item->SetImage(_config->_itemImages[item->GetKind()]);
        item->_secondImage = _config->_itemMatchImages[item->GetKind()];
    }
    if (_effectsDone == _effectsStarted) {
        FinishRemoval(item->GetX(), item->GetY());
    }
}

void GameBoard::FinishRemoval(int x, int y)
{
    if (!_logic) {
        return;
    }
    // The model drops its matched gems before the hints are considered, so CountGoalsLeft below
    // sees the board after this match.
    _logic->RemoveMatched();
    // On the very first board the refill waits for the tutorial hint when the script shows
    // it; a refused hint must not leave the board waiting for a close that never comes.
    if (_script && !_script->_replayMode && _logic->_level == 1 && _logic->_round == 1 && _logic->_cycle == 1) {
        if (!_script->_hintShown[2]) {
            if (_script->ShowHint(2, x, y)) {
                // The collapse is left to a later call of CollapseAndRefill; running it here as
                // well would refill behind the open hint.
                return;
            }
        } else if (!_script->_hintShown[4] && _logic->CountGoalsLeft() == 0) {
            if (_script->ShowHint(4, x, y)) {
                return;
            }
        }
    }
    CollapseAndRefill();
}

// The order matters. The model collapses first, since CreateNewItems reads its new _gems. Old gems
// drop before new ones are made, or the new ones would take the places the old should fall into.
// ReleaseUncovered comes last because DropItems still tests for the Uncovered state.
void GameBoard::CollapseAndRefill()
{
    if (!_logic) {
        return;
    }
    _logic->CollapseAndRefill();
    DropItems();
    CreateNewItems();
    _logic->ReleaseUncovered();
    if (_script && _script->TakesMemberReports()) {
        _script->ChangeState(OrvanScript::GameStateBeginRefill);
    }
}

// Links each gem to the lowest free cell it can reach, without moving its picture. Going from the
// bottom up lets one gap travel: with row 0 empty and gems in rows 1 and 2, the first goes to row
// 0 and the second to row 1.
void GameBoard::DropItems()
{
    const bool filling = _logic && _logic->_filling;
    for (int r = 0; r < _rows; ++r) {
        for (int c = 0; c < _columns; ++c) {
            if (StateAt(c, r) == CellState::NoCell || GetItem(c, r)) {
                continue;
            }
            for (int above = r + 1; above < _rows; ++above) {
                const int state = StateAt(c, above);
                // Outside the filling phase a hole or a covered cell blocks the column: its own
                // gem stays, and nothing above can pass it. A cell in the Uncovered state lets its
                // gem fall. While filling, nothing blocks.
                if (!filling && (state == CellState::NoCell || (state < 0 && state != CellState::Uncovered))) {
                    break;
                }
                if (Item* item = GetItem(c, above)) {
                    if (OrvanSpace* left = GetSpace(c, above)) {
                        // The old cell is emptied before Link, which writes only the new one;
                        // otherwise the gem would stand in two cells.
                        left->SetItem(nullptr);
                    }
                    _items[static_cast<size_t>(c)][static_cast<size_t>(above)].Set(nullptr);
                    Link(c, r, item);
                    break;
                }
            }
        }
    }
}

// Makes a member for each model gem that has none after the drop. EmptyGem and anything below it,
// and cells that already show a gem, are skipped.
void GameBoard::CreateNewItems()
{
    if (!_logic) {
        return;
    }
    for (int c = 0; c < _columns; ++c) {
        int offset = 0;
        for (int r = 0; r < _rows; ++r) {
            const int gem = _logic->_gems[c][r];
            if (gem <= OrvanGameLogic::EmptyGem || GetItem(c, r)) {
                continue;
            }
            // New gems queue above the screen, counted anew for each column: the first starts at
            // -BoardCellSize and the second at -2 * BoardCellSize, so the lower one leads.
            offset -= BoardCellSize;
            Item* item = NewItem(c, r, gem);
            if (!item) {
                continue;
            }
            OrvanSpace* space = GetSpace(c, r);
            item->Move(space ? space->GetX() : _originX + BoardCellSize * c, offset, true);
            item->_isNew = true;
            Link(c, r, item);
            if (_hidden) {
                item->Hide();
            } else {
                item->Show();
            }
        }
    }
}

// Searches the grid and leaves cell untouched when it returns false.
bool GameBoard::LocateItem(Item* item, Point& cell) const
{
    for (int r = 0; r < _rows; ++r) {
        for (int c = 0; c < _columns; ++c) {
            // GetItem gives null for an empty cell, so without the test of item a null would be
            // found at the first gap.
            if (item && GetItem(c, r) == item) {
                cell.Set(c, r);
                return true;
            }
        }
    }
    return false;
}

// Gives 0,0 for a gem that is not on the board, the same as for one in the bottom left cell;
// LocateItem tells the two apart.
Point GameBoard::FindItemCell(Item* item) const
{
    Point cell(0, 0);
    LocateItem(item, cell);
    return cell;
}

void GameBoard::SwapItems(Item* item1, Item* item2)
{
    Point p1(0, 0);
    Point p2(0, 0);
    // Both places are found before anything is linked. After the first Link, item2 stands in both
    // cells, and a search for item1 would fail. The pictures stay where they are until something
    // moves them, as ReturnItemsHome does.
    if (!LocateItem(item1, p1) || !LocateItem(item2, p2)) {
        DebugVar(-1, "WARNING: SwapItems was given a gem that is not on the board; nothing changes");
        return;
    }
    Link(p1.x, p1.y, item2);
    Link(p2.x, p2.y, item1);
}

// Works in two steps. The first call ends play and clears dialogs, drags and marker; the second
// closes the board and shows the banner. The flag is reset then, so a third call would begin again
// with the first step.
void GameBoard::TimesUp(int timerValue)
{
    if (_script) {
        _script->AllowRestart(false);
    }
    if (!_timeUpBegun) {
        if (_logic) {
            _logic->_roundOver = true;
        }
        _timeUpBegun = true;
        _timerId = timerValue;
        if (Cast* cast = GetCast()) {
            cast->CancelDragging();
            cast->CancelTracking();
        }
        if (_script) {
            _script->CloseDialogs();
        }
        AllowMoves(false);
        if (Marker* marker = GetMarker()) {
            marker->AttachTo(nullptr);
        }
        HideMarker();
        return;
    }
    _closed = true;
    _timeUpBegun = false;
    if (ReadySetGo* banner = _script ? _script->_banner : nullptr) {
        banner->SetCast(GetCast());
        banner->ShowText(ReadySetGo::PictureTimesUp, ReadySetGo::StyleSlide);
        banner->Show();
    }
    Sound::Play("AU_TIMESUP", 0);
}

// Glides back only the gems that are away from their cells, such as one let go in mid-drag or a
// pair just swapped; gems in place get no needless move.
void GameBoard::ReturnItemsHome()
{
    for (int c = 0; c < _columns; ++c) {
        for (int r = 0; r < _rows; ++r) {
            Item* item = GetItem(c, r);
            OrvanSpace* space = GetSpace(c, r);
            if (item && space && (item->GetX() != space->GetX() || item->GetY() != space->GetY())) {
                item->MoveTo(space->GetX(), space->GetY(), Item::SwapGlideMs, false, Item::GlideSpeed);
            }
        }
    }
}

void GameBoard::TimerTick()
{
    if (_script) {
        _script->RestartSweep();
    }
}

void GameBoard::MouseDown(int, int, int, bool) {}

// Hands a release to the first gem under the pointer that takes input, whether or not something
// else took it; an open dialog keeps the gems out of it.
void GameBoard::MouseUp(int x, int y, int button, bool)
{
    Cast* cast = GetCast();
    if (!cast || cast->GetDialog()) {
        return;
    }
    // A copy of the list, so the loop does not depend on the cast's own. The return right after
    // the call means no member pointer is used once the gem has reacted.
    const std::vector<CastMember*> members = cast->GetCastMembers();
    for (CastMember* member : members) {
        if (member->GetClassMemberType() == GameMemberTypeItem && member->AllowInput() && member->Contains(x, y)) {
            member->MouseUp(x, y, button);
            return;
        }
    }
}

void GameBoard::HideBoard()
{
    // Gems made while this is set start hidden too, since CreateItem and CreateNewItems test it.
    _hidden = true;
    if (Marker* marker = GetMarker()) {
        marker->Hide();
    }
    for (int c = 0; c < _columns; ++c) {
        for (int r = 0; r < _rows; ++r) {
            if (OrvanSpace* space = GetSpace(c, r)) {
                space->Hide();
            }
            if (Item* item = GetItem(c, r)) {
                item->Hide();
            }
        }
    }
}

void GameBoard::ShowBoard()
{
    // Cleared along with showing the members, so that gems made from now on are shown as well.
    _hidden = false;
    if (Marker* marker = GetMarker()) {
        marker->Show();
    }
    for (int c = 0; c < _columns; ++c) {
        for (int r = 0; r < _rows; ++r) {
            if (OrvanSpace* space = GetSpace(c, r)) {
                space->Show();
            }
            if (Item* item = GetItem(c, r)) {
                item->Show();
            }
        }
    }
}
