/*
 * Trims, formats and splits text without keeping state; SplitString adds to the caller's vector
 * and does not clear it first.
 */
#include "framework/runtime/StringUtils.h"

#include <cstdio>

std::string StringUtils::Trim(const std::string& text)
{
    const char* blanks = " \t";
    std::string::size_type first = text.find_first_not_of(blanks);
    // Text of nothing but blanks, or empty text, ends here, so npos never reaches the length
    // computed below.
    if (first == std::string::npos) {
        return std::string();
    }
    std::string::size_type last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::string StringUtils::FormatNum(int n)
{
    char buffer[32];
    if (n < 1000) {
        std::snprintf(buffer, sizeof buffer, "%d", n);
    } else if (n < 1000000) {
        // Groups after the first are padded with zeros to three digits, so 1005 becomes 1,005 and
        // not 1,5.
        std::snprintf(buffer, sizeof buffer, "%d,%.3d", n / 1000, n % 1000);
    } else if (n < 1000000000) {
        std::snprintf(buffer, sizeof buffer, "%d,%.3d,%.3d", n / 1000000, n % 1000000 / 1000, n % 1000);
    } else {
        // The leading group needs no further split, because a 32-bit int has at most ten digits:
        // 2147483647 becomes 2,147,483,647.
        std::snprintf(buffer, sizeof buffer, "%d,%.3d,%.3d,%.3d", n / 1000000000, n % 1000000000 / 1000000,
                      n % 1000000 / 1000, n % 1000);
    }
    return buffer;
}

int StringUtils::SplitString(const std::string& text, const std::string& delimiter, std::vector<std::string>& out,
                             bool keepDelimiter)
{
    if (text.empty()) {
        return 0;
    }
    // An empty delimiter counts as not found, so the whole text becomes the single piece.
    std::string::size_type found = delimiter.empty() ? std::string::npos : text.find(delimiter);
    if (found == std::string::npos) {
        out.push_back(text);
        return 1;
    }
    std::vector<std::string::size_type> positions;
    while (found != std::string::npos) {
        positions.push_back(found);
        std::string::size_type next = found + delimiter.size() + 1;
        found = next >= text.size() ? std::string::npos : text.find(delimiter, next);
    }
    int appended = 0;
    auto append = [&](std::string::size_type start, std::string::size_type end) {
        // Drops empty pieces, so a delimiter at the very start or end of the text adds nothing for
        // the missing side unless the delimiter itself is kept.
        if (start < text.size() && end > start) {
            out.push_back(text.substr(start, end - start));
            ++appended;
        }
    };
    append(0, positions[0]);
    for (size_t i = 0; i < positions.size(); ++i) {
        // A kept delimiter opens the piece that follows it: "a,bc,d" cut at "," gives "a", ",bc"
        // and ",d", or "a", "bc" and "d" without it.
        std::string::size_type start = keepDelimiter ? positions[i] : positions[i] + delimiter.size();
        std::string::size_type end = i + 1 < positions.size() ? positions[i + 1] : text.size();
        append(start, end);
    }
    return appended;
}
