#pragma once

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "framework/geometry/Color.h"
#include "framework/geometry/Dimension.h"
#include "framework/geometry/Point.h"
#include "framework/geometry/Rectangle.h"

// The engine's value types as a failure message shows them; without these gtest prints their bytes.
void PrintTo(const Point& p, std::ostream* out);
void PrintTo(const Color& c, std::ostream* out);
void PrintTo(const Dimension& d, std::ostream* out);
void PrintTo(const Rectangle& r, std::ostream* out);

namespace testing_support {

// Names each case of a parameterised suite by its name field, so that ctest's lines and a
// failure say which case it was.
struct CaseNamed {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return std::string(info.param.name);
    }
};

// "label=value" for each pair, each value printed as gtest prints it: a case's fields in its
// failure message.
inline void PrintFields(std::ostream*) {}

template <class T, class... Rest>
void PrintFields(std::ostream* out, const char* label, const T& value, const Rest&... rest)
{
    *out << label << "=" << ::testing::PrintToString(value);
    if constexpr (sizeof...(rest) > 0) {
        *out << " ";
        PrintFields(out, rest...);
    }
}

} // namespace testing_support
