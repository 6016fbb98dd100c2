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
    // The exact inverse of Scramble.
    static std::string Unscramble(const std::string& line, int lineNumber);
    // The same, for a line read from a twin on disk. A line feed or Ctrl-Z in the result, shifted
    // or escaped, comes from damage: no store holds one, so no writer put it there, and written
    // back it would break the line or end the file. It comes out as a blank; an escape cut short
    // by the end of the line is dropped. damaged tells whether either happened. A NUL or carriage
    // return stays: Scramble escapes those of the text as they stand.
    static std::string Unscramble(const std::string& line, int lineNumber, bool& damaged);

private:
    static std::string Decode(const std::string& line, int lineNumber, bool& cutShort);
};
