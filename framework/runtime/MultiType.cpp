/*
 * Converts between numbers and stored text, with the six significant digits of default stream
 * formatting: 1234567.0 is kept as 1.23457e+06.
 */
#include "framework/runtime/MultiType.h"

#include <cstdlib>
#include <sstream>

namespace {

std::string FormatDouble(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace

MultiType::MultiType(double value) : _text(FormatDouble(value)) {}

MultiType& MultiType::operator=(double value)
{
    _text = FormatDouble(value);
    return *this;
}

MultiType& MultiType::operator=(const std::string& text)
{
    _text = text;
    return *this;
}

MultiType::operator double() const
{
    // Text that does not begin with a number reads as 0, and "12abc" reads as 12.
    return std::atof(_text.c_str());
}
