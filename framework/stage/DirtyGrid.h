#pragma once

#include <vector>

#include "framework/Export.h"
#include "framework/geometry/Rectangle.h"

// A frame's dirty rectangles filed by the coarse tiles of the area they span, so that a member
// or a rectangle meets only the rectangles near it instead of the whole list: the frame's
// bookkeeping grows with members plus rectangles, not with their product.
class FRAMEWORK_API DirtyGrid {
public:
    // Files the list as it is now; a later change to the list needs a new Build, which is cheap
    // when nothing moved.
    void Build(const std::vector<Rectangle*>& list);
    // The indices, ascending, of the filed rectangles that Rectangle::Intersects(area, r) could
    // hold for: every one it holds for is among them (the caller makes the exact test). The
    // span of area is taken as both its edges, since Intersects reads a span of size zero or
    // less by its edges.
    const std::vector<int>& Near(const Rectangle& area);

private:
    int _left = 0;
    int _top = 0;
    int _shift = 0;
    int _columns = 0;
    int _rows = 0;
    // Per cell, the range of _entries that holds the rectangles meeting it.
    std::vector<int> _cellStart;
    std::vector<int> _entries;
    std::vector<int> _fill;
    // Rectangles without a positive size: filed nowhere, near everything.
    std::vector<int> _anywhere;
    std::vector<unsigned> _seen;
    unsigned _stamp = 0;
    std::vector<int> _near;
    // The places filed, to know a list filed before.
    std::vector<Rectangle> _filed;
    bool _built = false;
};
