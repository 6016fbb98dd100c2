#pragma once

#include "framework/Export.h"

// Instruction sets the pixel loops may choose between at run time. SSE2 is the floor on every
// x86-64 processor, so only the wider ones are asked about.
class FRAMEWORK_API CpuFeatures {
public:
    static bool HasAvx2();

    // Tests make a processor with AVX2 take the SSE2 loops, so both are checked on one machine.
    static void HideAvx2(bool hidden);
};
