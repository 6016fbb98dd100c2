/*
 * Ordinary lines are only marked as unflushed and wait for FlushWritten, while an error line
 * flushes at once, together with whatever was written before it.
 */
#include "framework/runtime/LogFile.h"

#include <cstdio>

#include "framework/runtime/Ticks.h"

LogFile::LogFile(const std::string& path) : File(path)
{
    OpenW();
    Close();
    OpenA();
}

void LogFile::WriteTime()
{
    char stamp[32];
    // Padded to ten characters so that messages line up: tick 1234 gets six blanks in front.
    std::snprintf(stamp, sizeof stamp, "%10d: ", static_cast<int>(Ticks::Now()));
    Write(stamp);
}

void LogFile::OutLine(const std::string& text)
{
    WriteTime();
    Write(text);
    Write("\n");
    _unflushed = true;
}

void LogFile::ErrLine(const std::string& text)
{
    Write("***ERROR***\n***ERROR***");
    WriteTime();
    Write(text);
    Write("\n***ERROR***\n");
    Flush();
    _unflushed = false;
}

void LogFile::FlushWritten()
{
    if (_unflushed) {
        Flush();
        _unflushed = false;
    }
}
