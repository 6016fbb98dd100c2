#pragma once

#include <functional>

#include "framework/Export.h"

// The one source of system ticks (milliseconds since the engine started) for the whole engine.
// Tests replace it to step time instead of waiting for it.
class FRAMEWORK_API Ticks {
public:
    static unsigned int Now();
    static void SetSource(std::function<unsigned int()> source);
    static void ResetSource();
    static bool IsReplaced();
};
