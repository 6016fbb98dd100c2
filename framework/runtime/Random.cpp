/*
 * Draws raw values from one process-wide generator, or from a scripted source while one is set,
 * and scales them to the range a caller asks for.
 */
#include "framework/runtime/Random.h"

#include <cstdint>

namespace {

struct Generator {
    uint32_t state = 1;
    std::function<int()> scripted;
};

Generator& TheGenerator()
{
    static Generator* g = new Generator;
    return *g;
}

} // namespace

void Random::SetSeed(unsigned seed)
{
    TheGenerator().state = seed;
}

int Random::Next()
{
    Generator& g = TheGenerator();
    if (g.scripted) {
        // A scripted draw leaves the state alone, so the seeded sequence later resumes where it
        // stood. Clamping the value keeps RandInt within its bounds.
        int value = g.scripted();
        return value < 0 ? 0 : (value > Max ? Max : value);
    }
    // Linear congruential step; the high bits are the better ones.
    g.state = g.state * 1103515245u + 12345u;
    return static_cast<int>((g.state >> 16) & 0x7fff);
}

int Random::RandInt(int a, int b)
{
    int lo = a < b ? a : b;
    int hi = a < b ? b : a;
    int64_t r = Next();
    // 64-bit, as the span of two distant ints overflows int. For 1 to 6 the span is 6: raw 0 gives
    // 1, and raw 32767 gives 1 + 196602 / 32768 = 6.
    int64_t span = static_cast<int64_t>(hi) - lo + 1;
    return static_cast<int>(lo + r * span / (Max + 1));
}

void Random::SetDrawSource(std::function<int()> source)
{
    TheGenerator().scripted = std::move(source);
}
