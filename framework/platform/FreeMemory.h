#pragma once

#include "framework/Export.h"

// Gives the pages the allocator holds free back to the system. A loading thread decodes into an
// allocator arena of its own; what it freed there stays resident until it is handed back.
class FRAMEWORK_API FreeMemory {
public:
    static void ReturnToSystem();
};
