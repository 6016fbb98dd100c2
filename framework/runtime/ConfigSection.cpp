#include "framework/runtime/ConfigSection.h"

// Defined here so that the interface's type information lives in the library.
ConfigSection::~ConfigSection() = default;
