#pragma once

#include <string>

#include "framework/runtime/File.h"

// The debug log: one stamped line per entry, errors framed and flushed at once.
class FRAMEWORK_API LogFile : public File {
public:
    explicit LogFile(const std::string& path);
    void OutLine(const std::string& text);
    void ErrLine(const std::string& text);
    // To the disk what was written since the last flush; with nothing new the file is left
    // alone (the game asks on every idle pass).
    void FlushWritten();

private:
    void WriteTime();

    bool _unflushed = false;
};
