#include "framework/stage/DirtyGrid.h"

#include <algorithm>

namespace {

// Tiles of 64 pixels, about a gem or two on a side; wide areas take wider tiles so the grid
// stays small. Powers of two: a cell is a shift away, where a division would cost more than
// the rest of the lookup.
constexpr int BaseTileShift = 6;
constexpr int MostCellsPerAxis = 32;

// The cells [first, last] of one axis that the closed span [from, to] reaches; false for none.
// The shift of a negative offset rounds down, as the cells run.
inline bool CellSpan(int from, int to, int origin, int shift, int cells, int& first, int& last)
{
    first = std::max(0, (from - origin) >> shift);
    last = std::min(cells - 1, (to - origin) >> shift);
    return first <= last;
}

} // namespace

void DirtyGrid::Build(const std::vector<Rectangle*>& list)
{
    // A frame files its list three times (merge, marking, paint), mostly unchanged in between:
    // the filing depends only on the rectangles' places, so the same places keep it.
    bool same = _built && _filed.size() == list.size();
    for (size_t i = 0; same && i < list.size(); ++i) {
        same = _filed[i] == *list[i];
    }
    if (same) {
        return;
    }
    _built = true;
    _filed.clear();
    for (const Rectangle* r : list) {
        _filed.push_back(*r);
    }
    _entries.clear();
    _anywhere.clear();
    _cellStart.clear();
    _columns = 0;
    _rows = 0;
    _seen.assign(list.size(), 0);
    _stamp = 0;
    int left = 0, top = 0, right = -1, bottom = -1;
    bool any = false;
    for (size_t i = 0; i < list.size(); ++i) {
        const Rectangle& r = *list[i];
        if (r.w <= 0 || r.h <= 0) {
            _anywhere.push_back(static_cast<int>(i));
            continue;
        }
        int rRight = r.x + r.w - 1;
        int rBottom = r.y + r.h - 1;
        if (!any) {
            left = r.x;
            top = r.y;
            right = rRight;
            bottom = rBottom;
            any = true;
            continue;
        }
        left = std::min<int>(left, r.x);
        top = std::min<int>(top, r.y);
        right = std::max(right, rRight);
        bottom = std::max(bottom, rBottom);
    }
    if (!any) {
        return;
    }
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    _shift = BaseTileShift;
    while ((std::max(width, height) - 1) >> _shift >= MostCellsPerAxis) {
        ++_shift;
    }
    _left = left;
    _top = top;
    _columns = ((width - 1) >> _shift) + 1;
    _rows = ((height - 1) >> _shift) + 1;
    // Counted first, then filled: one flat array for all the cells.
    _cellStart.assign(static_cast<size_t>(_columns) * _rows + 1, 0);
    auto eachCell = [&](const Rectangle& r, auto&& visit) {
        int c0, c1, r0, r1;
        if (!CellSpan(r.x, r.x + r.w - 1, _left, _shift, _columns, c0, c1) ||
            !CellSpan(r.y, r.y + r.h - 1, _top, _shift, _rows, r0, r1)) {
            return;
        }
        for (int row = r0; row <= r1; ++row) {
            for (int column = c0; column <= c1; ++column) {
                visit(static_cast<size_t>(row) * _columns + column);
            }
        }
    };
    for (Rectangle* r : list) {
        if (r->w > 0 && r->h > 0) {
            eachCell(*r, [&](size_t cell) { ++_cellStart[cell + 1]; });
        }
    }
    for (size_t cell = 1; cell < _cellStart.size(); ++cell) {
        _cellStart[cell] += _cellStart[cell - 1];
    }
    _entries.resize(static_cast<size_t>(_cellStart.back()));
    _fill.assign(_cellStart.begin(), _cellStart.end() - 1);
    for (size_t i = 0; i < list.size(); ++i) {
        const Rectangle& r = *list[i];
        if (r.w > 0 && r.h > 0) {
            eachCell(r, [&](size_t cell) { _entries[static_cast<size_t>(_fill[cell]++)] = static_cast<int>(i); });
        }
    }
}

const std::vector<int>& DirtyGrid::Near(const Rectangle& area)
{
    _near.assign(_anywhere.begin(), _anywhere.end());
    if (_columns == 0) {
        return _near;
    }
    if (++_stamp == 0) {
        std::fill(_seen.begin(), _seen.end(), 0);
        _stamp = 1;
    }
    int xLast = area.x + area.w - 1;
    int yLast = area.y + area.h - 1;
    int c0, c1, r0, r1;
    if (!CellSpan(std::min<int>(area.x, xLast), std::max<int>(area.x, xLast), _left, _shift, _columns, c0, c1) ||
        !CellSpan(std::min<int>(area.y, yLast), std::max<int>(area.y, yLast), _top, _shift, _rows, r0, r1)) {
        return _near;
    }
    const size_t filed = _near.size();
    for (int row = r0; row <= r1; ++row) {
        for (int column = c0; column <= c1; ++column) {
            size_t cell = static_cast<size_t>(row) * _columns + column;
            for (int k = _cellStart[cell]; k < _cellStart[cell + 1]; ++k) {
                int i = _entries[static_cast<size_t>(k)];
                if (_seen[static_cast<size_t>(i)] != _stamp) {
                    _seen[static_cast<size_t>(i)] = _stamp;
                    _near.push_back(i);
                }
            }
        }
    }
    if (filed > 0 || r0 != r1 || c0 != c1) {
        std::sort(_near.begin(), _near.end());
    }
    return _near;
}
