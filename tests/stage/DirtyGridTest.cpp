#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/stage/DirtyGrid.h"

namespace {

std::string Describe(const Rectangle& r)
{
    return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
           std::to_string(r.h) + ")";
}

// Every rectangle Intersects pairs with the area, in either order, is among those the grid
// names, and the grid names each once, in list order. The lists and areas include sizes of zero
// and below, which Intersects reads by their edges, and spans far off the screen.
TEST(DirtyGridTest, NearHoldsEveryRectangleThatIntersects)
{
    std::mt19937 rng(3);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto randomRect = [&](int spread) {
        int w = pick(0, 9) == 0 ? pick(-3, 0) : pick(1, 200);
        int h = pick(0, 9) == 0 ? pick(-3, 0) : pick(1, 200);
        return Rectangle(pick(-spread, spread), pick(-spread, spread), w, h);
    };
    DirtyGrid grid;
    for (int round = 0; round < 200; ++round) {
        // Now and then one huge rectangle, which widens the tiles.
        int spread = round % 10 == 0 ? 30000 : pick(20, 900);
        std::vector<std::unique_ptr<Rectangle>> owned;
        std::vector<Rectangle*> list;
        int count = pick(0, 80);
        for (int i = 0; i < count; ++i) {
            owned.push_back(std::make_unique<Rectangle>(randomRect(spread)));
            list.push_back(owned.back().get());
        }
        // The second time some rectangles move in place, as a merge grows them: the
        // list must be filed anew.
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) {
                for (Rectangle* r : list) {
                    if (pick(0, 2) == 0) {
                        *r = randomRect(spread);
                    }
                }
            }
            grid.Build(list);
            for (int query = 0; query < 40; ++query) {
                Rectangle area = randomRect(spread);
                if (query % 8 == 0) {
                    // Zero width just past a rectangle's right edge still meets its last
                    // column.
                    if (!list.empty()) {
                        const Rectangle& r = *list[static_cast<size_t>(pick(0, count - 1))];
                        area = Rectangle(r.x + r.w, r.y, 0, std::max<int>(1, r.h));
                    }
                }
                const std::vector<int>& near = grid.Near(area);
                ASSERT_TRUE(std::is_sorted(near.begin(), near.end()));
                ASSERT_EQ(std::adjacent_find(near.begin(), near.end()), near.end());
                for (int i = 0; i < count; ++i) {
                    const Rectangle& r = *list[static_cast<size_t>(i)];
                    if (Rectangle::Intersects(area, r) || Rectangle::Intersects(r, area)) {
                        ASSERT_TRUE(std::binary_search(near.begin(), near.end(), i))
                            << "round " << round << ", pass " << pass << ": " << Describe(area) << " meets "
                            << Describe(r);
                    }
                }
            }
        }
    }
}

} // namespace
