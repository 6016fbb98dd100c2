#pragma once

#include <string>

#include "framework/Export.h"

// The line codec of scrambled configuration twins. Each line is scrambled on its own, so a
// twin stays a text file with the same lines as its plain file.
class FRAMEWORK_API ConfigTwin {
public:
    // Shift added to the byte at a column of the scrambled line on line number n.
    static int Shift(int column, int lineNumber);
    // Bytes a scrambled line must never carry as a shifted byte: text-mode reading treats them
    // specially (NUL, line feed, carriage return, Ctrl-Z).
    static bool IsUnsafe(unsigned char byte);
    static std::string Scramble(const std::string& line, int lineNumber);
    static std::string Unscramble(const std::string& line, int lineNumber);
};
