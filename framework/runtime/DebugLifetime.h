#pragma once

#include <string>

#include "framework/runtime/Debug.h"

// A scope object: counts and times a piece of work under a profile number and writes enter
// and leave traces. Everything stays off unless debug marker files exist under "debug/".
class FRAMEWORK_API DebugLifetime : public Debug {
public:
    DebugLifetime(const char* className, int profile, int slot, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    ~DebugLifetime() override;

    void PrintEnter();
    void Out();

    static void DumpStats();
    static bool FileExists(const std::string& path);
    static int SetDebugLevel(const char* className, Debug* object, int level);

    // 0 until the marker files were probed, then 1 (off) or the highest profile marker + 1.
    static int GlobalLevel();
    static bool ProfileAllFound();
    // Forgets the probe and the tables, so that the markers are looked at again.
    static void ResetProbe();

    static constexpr int SlotsPerProfile = 500;
    static constexpr int TableSize = 100000;

private:
    static void Probe();
    bool IndexValid() const { return _index >= 0 && _index < TableSize; }

    std::string _text;
    int _sequence = 0;
    int _index = -1;
    int _profile = -1;
};
