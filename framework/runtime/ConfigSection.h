#pragma once

#include <string>

#include "framework/Export.h"

class ConfigFile;

// An object that loads itself from one section of a configuration file.
class FRAMEWORK_API ConfigSection {
public:
    virtual bool Load(ConfigFile* file, const std::string& section) = 0;
    virtual ~ConfigSection();
};
