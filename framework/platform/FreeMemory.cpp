/*
 * Calls glibc's malloc_trim; with another C library it does nothing.
 */
#include "framework/platform/FreeMemory.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void FreeMemory::ReturnToSystem()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
