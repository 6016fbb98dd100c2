#pragma once

#include <string>
#include <vector>

#include "framework/runtime/Ticks.h"

namespace testing_support {

// The working directory the harness made for the running test.
std::string TestDir();

// Whole text of a file, "" when it cannot be read.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
// One file of the shipped data set, copied to the same relative path in the working directory.
void CopyFromData(const std::string& relative);
// A shipped configuration file with every image, font and sound of the data set that it names.
void CopyWithMedia(const std::string& cfg);
// What the engine's start-up loads from the data set: the default font and the stock dialog
// images of the three dialog looks.
void CopyStartupMedia();
// What the shell's menu cannot be used without, written plainly: a menu file with one start
// button, a name entry with its text field and OK, a player dialog with its list and OK. The
// start button section is there for tests that write a menu file of their own.
void WriteUsableMenu();
extern const char* const UsableStartButton;
bool Exists(const std::string& path);
// A mono 16-bit PCM WAV file of a quiet square wave.
void WriteWav(const std::string& path, int milliseconds, int frequency);

// "debug.txt" of the running test, flushed first; its lines without the tick stamps.
std::string ReadDebugLog();
std::vector<std::string> DebugLogLines(bool stripStamps = true);
// The lines of the debug log that hold any of these marks ("ERROR", "WARNING", ...).
std::vector<std::string> DebugLogLinesWith(const std::vector<std::string>& marks);
bool DebugLogContains(const std::string& text);

// While it lives no file descriptor is free, so a file that is there cannot be opened, as when
// a process runs out of them or lacks the permission (tests run as root, who ignores permissions).
class NoFreeDescriptors {
public:
    NoFreeDescriptors();
    ~NoFreeDescriptors();

private:
    unsigned long _savedLimit;
};

// While it lives every address handed to the browser is recorded instead of opened; the
// launch answers `answer`.
struct RecordedLaunches {
    RecordedLaunches();
    ~RecordedLaunches();
    RecordedLaunches(const RecordedLaunches&) = delete;
    RecordedLaunches& operator=(const RecordedLaunches&) = delete;

    std::vector<std::string> addresses;
    bool answer = true;
};

// Replaces the system tick source for the life of the object; time moves only when told.
class FakeTicks {
public:
    explicit FakeTicks(unsigned int start = 1000);
    ~FakeTicks();
    void Advance(unsigned int ms) { _now += ms; }
    void Set(unsigned int ms) { _now = ms; }
    unsigned int Now() const { return _now; }

private:
    unsigned int _now;
};

} // namespace testing_support
