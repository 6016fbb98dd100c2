/*
 * Counts and times scopes under profile numbers and picks log levels, both steered by marker
 * files. The first constructor call with a non-negative profile probes the markers and stores the
 * global level in state shared by all objects. From level 2 on, a constructor notes the start tick
 * in the tables; from level 3 on, the destructor adds the elapsed ticks and raises the count,
 * which DumpStats later writes to the log. SetDebugLevel relies on the same probe to choose the
 * log level of another object.
 */
#include "framework/runtime/DebugLifetime.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "framework/runtime/File.h"
#include "framework/runtime/Ticks.h"

namespace {

struct ProfileState {
    int globalLevel = 0;
    bool profileAll = false;
    int sequence = 0;
    // Made only when profiling is on: each table is hundreds of kilobytes.
    std::vector<unsigned> count;
    std::vector<unsigned> time;
    std::vector<unsigned> start;
};

ProfileState& Profiles()
{
    static ProfileState* state = new ProfileState;
    return *state;
}

std::string MarkerName(const char* stem, int n)
{
    char name[512];
    std::snprintf(name, sizeof name, "debug/%s.%d", stem, n);
    return name;
}

// Counting and timing start from zero; the tables exist only while profiling is on.
void ResetTables(ProfileState& p, bool profiling)
{
    for (std::vector<unsigned>* table : {&p.count, &p.time, &p.start}) {
        if (profiling) {
            table->assign(DebugLifetime::TableSize, 0);
        } else {
            // Swapping with an empty vector gives the memory back, which clear would not do.
            std::vector<unsigned>().swap(*table);
        }
    }
}

} // namespace

int DebugLifetime::GlobalLevel() { return Profiles().globalLevel; }

bool DebugLifetime::ProfileAllFound() { return Profiles().profileAll; }

void DebugLifetime::ResetProbe()
{
    ProfileState& p = Profiles();
    p.globalLevel = 0;
    p.profileAll = false;
    p.sequence = 0;
    ResetTables(p, false);
}

bool DebugLifetime::FileExists(const std::string& path)
{
    // At global level 5, which the marker debug/Profile.4 gives, any path counts as present
    // without a look at the disk. Probe is not affected, since it runs its checks at levels 0 and
    // 1.
    if (Profiles().globalLevel == 5) {
        return true;
    }
    File file(path);
    bool exists = file.OpenR();
    file.Close();
    return exists;
}

void DebugLifetime::Probe()
{
    ProfileState& p = Profiles();
    p.profileAll = FileExists("debug/Profile.all");
    p.globalLevel = 1;
    // The highest marker wins: with debug/Profile.3 and none above it, the level becomes 4.
    // Without a marker it stays 1, which means probed and off, so later constructors do not probe
    // again.
    for (int n = 9; n >= 0; --n) {
        if (FileExists(MarkerName("Profile", n))) {
            p.globalLevel = n + 1;
            break;
        }
    }
    ResetTables(p, p.globalLevel >= 2);
}

DebugLifetime::DebugLifetime(const char* className, int profile, int slot, const char* format, ...)
    : Debug()
{
    if (profile < 0) {
        return;
    }
    ProfileState& p = Profiles();
    if (p.globalLevel == 0) {
        Probe();
    }
    // Leaving here keeps _profile at -1, which tells the destructor, PrintEnter and Out to do
    // nothing.
    if (p.globalLevel < 2) {
        return;
    }
    _profile = profile;
    SetLogLevel(profile >= 1 && profile <= 499 ? 0 : 2);
    char buffer[Debug::MessageBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format ? format : "", args);
    va_end(args);
    _text = std::string(className ? className : "") + "::" + buffer;
    // Computed wide: a huge profile must not wrap around into the tables. An index outside
    // them still traces, but is neither counted nor timed.
    long long index = static_cast<long long>(profile) * SlotsPerProfile + slot;
    // Profile 3 with slot 7 gives 3 * 500 + 7 = 1507, while profile 200 with slot 0 gives 100000,
    // the first index outside the tables.
    _index = index >= 0 && index < TableSize ? static_cast<int>(index) : -1;
    if (IndexValid() && static_cast<size_t>(_index) < p.count.size()) {
        if (profile != 0 && p.count[_index] == 0) {
            DebugOut(std::string("Begin Profiling ") + (format ? format : "") + " Profile Number: ", _index);
        }
        // The start tick is kept per index, not per object.
        p.start[_index] = Ticks::Now();
    }
    if (p.globalLevel > 2 && GetLogLevel() > 2) {
        PrintEnter();
    }
}

DebugLifetime::~DebugLifetime()
{
    ProfileState& p = Profiles();
    if (p.globalLevel >= 3 && _profile >= 0) {
        if (IndexValid() && static_cast<size_t>(_index) < p.count.size()) {
            p.time[_index] += Ticks::Now() - p.start[_index];
            p.count[_index] += 1;
        }
        if (GetLogLevel() > 2) {
            DebugOut("Leaving " + _text + " ", _sequence);
        }
    }
}

void DebugLifetime::PrintEnter()
{
    ProfileState& p = Profiles();
    if (p.globalLevel > 2 && _profile >= 0 && GetLogLevel() > 2) {
        _sequence = ++p.sequence;
        DebugOut("Entering " + _text + " ", _sequence);
    }
}

void DebugLifetime::Out()
{
    if (Profiles().globalLevel > 2 && _profile >= 0 && GetLogLevel() > 2) {
        DebugOut("CodeExit " + _text + " ", _sequence);
    }
}

void DebugLifetime::DumpStats()
{
    ProfileState& p = Profiles();
    if (p.globalLevel < 2) {
        return;
    }
    Debug reporter("DebugLifeTime::DumpStats");
    for (int i = 0; i < static_cast<int>(p.count.size()); ++i) {
        if (p.count[i] != 0) {
            // The number printed is the table index, so 1507 stands for profile 3, slot 7.
            reporter.DebugVar(0, "Profile: %d, Count: %d, Time: %d", i, static_cast<int>(p.count[i]),
                              static_cast<int>(p.time[i]));
        }
    }
}

int DebugLifetime::SetDebugLevel(const char* className, Debug* object, int level)
{
    ProfileState& p = Profiles();
    if (p.globalLevel == 0) {
        // Built only for its constructor, which runs Probe; the tests below need a level other
        // than 0.
        DebugLifetime magic("Magic", 0, 0, "Trick");
    }
    if (p.globalLevel == 1) {
        return -1;
    }
    // Profile.all overrides the level the caller asked for.
    if (p.profileAll && p.globalLevel > 1) {
        level = p.globalLevel - 1;
    }
    if (level != 0) {
        if (object) {
            object->SetLogLevel(level);
        }
        return level;
    }
    // Reached only when the requested level is 0. With global level 4, a class marker ending in 7
    // asks for 8 and is cut to 3; without any marker the object keeps its level and the result is
    // -1.
    for (int n = 9; n >= 0; --n) {
        if (FileExists(MarkerName(className ? className : "", n))) {
            int raised = n + 1;
            if (raised > p.globalLevel - 1) {
                raised = p.globalLevel - 1;
            }
            if (object) {
                object->SetLogLevel(raised);
            }
            return raised;
        }
    }
    return -1;
}
