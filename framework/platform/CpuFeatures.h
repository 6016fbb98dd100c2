#pragma once

#include "framework/Export.h"

// Instruction sets the pixel loops may choose between at run time. SSE2 is the floor on every
// x86-64 processor, so only the wider ones are asked about.
class FRAMEWORK_API CpuFeatures {
public:
    static bool HasAvx2();
    // AVX-512 with its byte and word instructions; hidden along with AVX2.
    static bool HasAvx512Bw();

    // Tests make a processor take the narrower loops, so that each is checked on one machine.
    static void HideAvx2(bool hidden);
    static void HideAvx512(bool hidden);
};
