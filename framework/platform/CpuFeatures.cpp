/*
 * Reports which wide instruction sets may be used, combining what the processor supports with
 * switches that hide them. The processor is asked once; the switches are read on each call, so
 * they can change at any time.
 */
#include "framework/platform/CpuFeatures.h"

#include <atomic>

namespace {

std::atomic<bool>& Avx2Hidden()
{
    // Left allocated for good, so the flag stays valid during exit.
    static std::atomic<bool>* hidden = new std::atomic<bool>(false);
    return *hidden;
}

std::atomic<bool>& Avx512Hidden()
{
    static std::atomic<bool>* hidden = new std::atomic<bool>(false);
    return *hidden;
}

bool ProcessorHasAvx2()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}

bool ProcessorHasAvx512Bw()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    // Both are required: the byte and word instructions extend the foundation set.
    return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0;
#else
    return false;
#endif
}

} // namespace

bool CpuFeatures::HasAvx2()
{
    static const bool present = ProcessorHasAvx2();
    return present && !Avx2Hidden().load(std::memory_order_relaxed);
}

void CpuFeatures::HideAvx2(bool hidden)
{
    Avx2Hidden().store(hidden, std::memory_order_relaxed);
}

bool CpuFeatures::HasAvx512Bw()
{
    static const bool present = ProcessorHasAvx512Bw();
    // Asking HasAvx2 makes HideAvx2 hide this set too.
    return present && HasAvx2() && !Avx512Hidden().load(std::memory_order_relaxed);
}

void CpuFeatures::HideAvx512(bool hidden)
{
    Avx512Hidden().store(hidden, std::memory_order_relaxed);
}
