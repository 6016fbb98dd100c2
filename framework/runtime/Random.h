#pragma once

#include <functional>

#include "framework/Export.h"

// The process's random numbers. The generator is the engine's own, so a seed gives the same
// sequence on every machine.
class FRAMEWORK_API Random {
public:
    static constexpr int Max = 32767;

    static void SetSeed(unsigned seed);
    // A number between a and b, both included, in either order.
    static int RandInt(int a, int b);
    // The next raw value of the generator, 0 to Max.
    static int Next();

    // Tests script the raw values; an empty function restores the generator.
    static void SetDrawSource(std::function<int()> source);
};
