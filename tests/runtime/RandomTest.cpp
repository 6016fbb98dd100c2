/*
 * Checks how Random turns generator values into numbers in a range, and that a seed fixes the
 * sequence. The generator state is static and shared by all callers, so each test first sets a
 * seed or installs its own draw source. RandInt is tested with pinned draws at both ends and the
 * middle, then with the whole run of generator values.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

#include "framework/runtime/Random.h"

namespace {

std::vector<int> Draws(unsigned seed, int count)
{
    // Seeding anew restarts the sequence, so calls with equal seeds can be compared.
    Random::SetSeed(seed);
    std::vector<int> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(Random::RandInt(1, 1000));
    }
    return values;
}

} // namespace

TEST(Random, PinnedDrawsMapOntoTheRange)
{
    // The result is low + draw * size / 32768, rounded down, with the bounds put in order first.
    // For 1 to 6 and draw 16384 that is 1 + 16384 * 6 / 32768 = 4.
    const struct {
        int a;
        int b;
        int draw;
        int result;
    } cases[] = {
        {1, 6, 0, 1},
        {1, 6, 32767, 6},
        {6, 1, 0, 1},
        {6, 1, 32767, 6},
        {1, 6, 16384, 4},
        {5, 5, 0, 5},
        {5, 5, 32767, 5},
        {-10, 10, 16384, 0},
        // The product needs 64 bits here; in 32 it would wrap and leave the range.
        {INT_MIN, INT_MAX, 0, INT_MIN},
        {INT_MIN, INT_MAX, 32767, 2147352576},
        {INT_MAX, INT_MIN, 16384, 0},
        {0, INT_MAX, 32767, 2147418112},
    };
    for (const auto& c : cases) {
        int draw = c.draw;
        Random::SetDrawSource([draw] { return draw; });
        EXPECT_EQ(Random::RandInt(c.a, c.b), c.result) << c.a << ".." << c.b << " draw " << c.draw;
    }
}

TEST(Random, EveryGeneratorValueLandsInOrderAndEvenly)
{
    int next = 0;
    Random::SetDrawSource([&next] { return next++; });
    std::map<int, int> hits;
    int previous = 1;
    for (int i = 0; i <= Random::Max; ++i) {
        int value = Random::RandInt(6, 1);
        EXPECT_GE(value, previous);
        previous = value;
        ++hits[value];
    }
    ASSERT_EQ(hits.size(), 6u);
    for (const auto& [value, count] : hits) {
        EXPECT_GE(value, 1);
        EXPECT_LE(value, 6);
        // 32768 values over 6 results is 5461.33, so each result gets 5461 or 5462 of them.
        EXPECT_GE(count, 5461);
        EXPECT_LE(count, 5462);
    }
}

TEST(Random, ASeedGivesTheSameSequenceEverywhere)
{
    EXPECT_EQ(Draws(42, 50), Draws(42, 50));
    EXPECT_NE(Draws(42, 50), Draws(43, 50));

    // The engine's own generator: these values hold on every machine and C library.
    Random::SetSeed(1);
    std::vector<int> raw;
    for (int i = 0; i < 4; ++i) {
        raw.push_back(Random::Next());
    }
    EXPECT_EQ(raw, (std::vector<int>{16838, 5758, 10113, 17515}));

    Random::SetSeed(7);
    for (int i = 0; i < 10000; ++i) {
        int value = Random::Next();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, Random::Max);
    }
}
