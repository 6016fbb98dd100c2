#pragma once

#include <string>

#include "framework/Export.h"

// One configuration value, kept as text and read as a number on demand.
class FRAMEWORK_API MultiType {
public:
    MultiType() = default;
    MultiType(const std::string& text) : _text(text) {}
    MultiType(const char* text) : _text(text ? text : "") {}
    MultiType(double value);

    MultiType& operator=(double value);
    MultiType& operator=(const std::string& text);

    operator std::string() const { return _text; }
    operator double() const;

    const std::string& Text() const { return _text; }

private:
    std::string _text;
};
