#pragma once

#include <string>
#include <vector>

#include "framework/Export.h"

class FRAMEWORK_API StringUtils {
public:
    // Removes blanks and tabs (only those) from both ends.
    static std::string Trim(const std::string& text);
    // Decimal text with commas between groups of three digits; negative numbers are not grouped.
    static std::string FormatNum(int n);
    // Appends the non-empty pieces of text cut at delimiter to out; returns how many it appended.
    static int SplitString(const std::string& text, const std::string& delimiter, std::vector<std::string>& out,
                           bool keepDelimiter);
};
