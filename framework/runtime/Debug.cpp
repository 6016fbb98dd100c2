/*
 * Numbers and names the living Debug objects and writes their messages to one shared log. Each
 * constructor runs Init, which opens the log if it is closed, takes a serial and enters the name
 * in the table; the destructor removes that entry. A message passes the switches in OkToLog, in
 * DebugVar also a level test, and reaches the log through Write, while DebugRaw bypasses all of
 * these. CloseDebugFile reports the entries left in the table and belongs at the end of the run,
 * because constructing another object afterwards opens the log again.
 */
#include "framework/runtime/Debug.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/runtime/DebugLifetime.h"
#include "framework/runtime/LogFile.h"
#include "framework/geometry/Rectangle.h"

namespace {

constexpr int ObjectNameTableSize = 100000;
constexpr int FirstFreeSerial = 2;

// Process-wide state of the debug layer. Built on first use and never destroyed, so that
// objects destroyed at exit can still log and unregister.
struct DebugState {
    // Recursive because CloseDebugFile holds it while it builds, uses and destroys a Debug object,
    // and each of those steps locks again.
    std::recursive_mutex lock;
    // Read without the lock by every thread that logs.
    std::atomic<bool> globalSwitch{true};
    int serialCounter = FirstFreeSerial;
    // Only the living objects: a table of every possible serial would hold megabytes of empty names.
    std::map<int, std::string> objectNames;
    std::unique_ptr<LogFile> log;
    std::string productVersion = "Unknown";
    std::string productName = "Unknwon";
    std::string productNameShort = "Unknwon";
    std::string productDistributor = "halvarn";
};

DebugState& State()
{
    static DebugState* state = new DebugState;
    return *state;
}

std::string FormatV(const char* format, va_list args)
{
    char buffer[Debug::MessageBufferSize];
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (n < 0) {
        return std::string();
    }
    // vsnprintf returns the length the full text would have had, so a result of 5000 means that
    // the buffer holds 3999 characters and the terminator.
    return std::string(buffer, n < static_cast<int>(sizeof buffer) ? n : sizeof buffer - 1);
}

} // namespace

const char* const Debug::EngineVersion = "1.053";

Debug::Debug() { Init(std::string(), -1); }

Debug::Debug(const std::string& name) { Init(name, -1); }

Debug::Debug(const std::string& name, ReservedSerial serial) { Init(name, serial.value); }

// The copy takes over only the name: it gets a serial of its own, and its position, size and log
// level start fresh.
Debug::Debug(const Debug& other) { Init(other._name, -1); }

// The serial stays as it is, since it is this object's key in the name table.
Debug& Debug::operator=(const Debug& other)
{
    if (this != &other) {
        SetName(other._name);
    }
    return *this;
}

Debug::~Debug()
{
    DebugState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    s.objectNames.erase(_serial);
}

void Debug::Init(const std::string& name, int reservedSerial)
{
    DebugState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    if (!s.log) {
        s.log = std::make_unique<LogFile>("debug.txt");
    }
    _name = name;
    _pos.clear();
    _size.clear();
    if (reservedSerial >= 0 && reservedSerial < FirstFreeSerial) {
        _serial = reservedSerial;
    } else {
        // Serial 99998 is the last before the restart: the counter then stands at 99999 and the
        // next object gets 999, which keeps serials below ObjectNameTableSize.
        if (s.serialCounter > 99998) {
            s.serialCounter = 999;
        }
        _serial = s.serialCounter++;
    }
    s.objectNames[_serial] = name.empty() ? "noname" : name;
    SetId(std::to_string(_serial));
    _logLevel = 0;
    // Once Profile.all has been found, a new object starts one below the global level: at global
    // level 4 its log level is 3, so DebugVar lets levels 1 and 2 through.
    if (DebugLifetime::ProfileAllFound() && DebugLifetime::GlobalLevel() > 1) {
        _logLevel = DebugLifetime::GlobalLevel() - 1;
    }
    _debugFlag = true;
}

std::string Debug::GetCopyright()
{
    return "framework 2D game engine library";
}

// Called on one object but stored for the whole process, so the last text set replaces the one
// seen through other objects.
void Debug::SetProductVersion(const std::string& text)
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    State().productVersion = text;
}

void Debug::SetProductName(const std::string& text)
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    State().productName = text;
}

void Debug::SetProductNameShort(const std::string& text)
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    State().productNameShort = text;
}

void Debug::SetProductDistributor(const std::string& text)
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    State().productDistributor = text;
}

std::string Debug::GetProductVersion()
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    return State().productVersion;
}

std::string Debug::GetProductDistributor()
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    return State().productDistributor;
}

std::string Debug::GetProductName()
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    return State().productName;
}

std::string Debug::GetProductNameShort()
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    return State().productNameShort;
}

void Debug::SetName(const std::string& name)
{
    _name = name;
    DebugState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    s.objectNames[_serial] = name.empty() ? "noname" : name;
}

// An object named Hero with serial 7 and no position or size set gives "(Hero:::7)".
std::string Debug::GetFullName() const
{
    return "(" + _name + ":" + _pos + ":" + _size + ":" + _id + ")";
}

void Debug::SetLogLevel(int level)
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    _logLevel = level;
}

int Debug::GetLogLevel() const
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    return _logLevel;
}

void Debug::SetDebugFlag(bool on)
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    _debugFlag = on;
}

bool Debug::GetDebugFlag() const
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    return _debugFlag;
}

void Debug::DebugOn(bool global)
{
    SetDebugFlag(true);
    if (global) {
        State().globalSwitch = true;
    }
}

// Clears this object's own flag in either case; with global set, the prefixed messages of other
// objects stop as well.
void Debug::DebugOff(bool global)
{
    SetDebugFlag(false);
    if (global) {
        State().globalSwitch = false;
    }
}

bool Debug::OkToLog() const
{
    DebugState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    return s.globalSwitch && _debugFlag && s.log;
}

void Debug::Write(int level, const std::string& message) const
{
    DebugState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    // OkToLog gave up the lock when it returned, so another thread may have closed the log in
    // between.
    if (!s.log) {
        return;
    }
    std::string entry = GetFullName() + ": " + message;
    if (level < 0) {
        s.log->ErrLine(entry);
    } else {
        s.log->OutLine(entry);
    }
}

void Debug::DebugVar(int level, const char* format, ...) const
{
    if (!OkToLog() || !format) {
        return;
    }
    // Levels of 0 and below pass whatever the object's level is. With log level 3, levels 1 and 2
    // are written and 3 is dropped; with log level 0, every positive level is dropped.
    if (level > 0 && level >= GetLogLevel()) {
        return;
    }
    std::string message;
    if (level < 0) {
        message = std::to_string(level) + " ";
    }
    va_list args;
    va_start(args, format);
    message += FormatV(format, args);
    va_end(args);
    // The level prefix comes on top of the up to 3999 characters from FormatV, so the sum is cut
    // back to that limit.
    if (message.size() >= static_cast<size_t>(MessageBufferSize)) {
        message.resize(MessageBufferSize - 1);
    }
    Write(level, message);
}

void Debug::LogNow(const std::string& text) const
{
    if (!OkToLog()) {
        return;
    }
    Write(0, text);
}

void Debug::DebugOut(const std::string& text) const
{
    LogNow(text);
}

void Debug::DebugOut(const std::string& text, int n) const
{
    // The text goes in as an argument and not as the format, so percent signs in it come out
    // unchanged.
    DebugVar(0, "%s %d", text.c_str(), n);
}

void Debug::DebugOut(const std::string& text1, const std::string& text2) const
{
    LogNow(text1 + " " + text2);
}

void Debug::DebugRect(int level, const std::string& text, const Rectangle& rect) const
{
    DebugVar(level, "%s - %d, %d, %d, %d", text.c_str(), rect.x, rect.y, rect.w, rect.h);
}

// Writes without the object's prefix and regardless of both switches; it needs only an open log.
void Debug::DebugRaw(const std::string& text) const
{
    DebugState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    if (s.log) {
        s.log->OutLine(text);
    }
}

void Debug::DebugFlush() const
{
    FlushLog();
}

void Debug::FlushLog()
{
    DebugState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    if (s.log) {
        s.log->FlushWritten();
    }
}

bool Debug::IsLogOpen()
{
    DebugState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    return static_cast<bool>(s.log);
}

bool Debug::GlobalDebugOn()
{
    return State().globalSwitch;
}

std::string Debug::ObjectName(int serial)
{
    DebugState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    if (serial < 0 || serial >= ObjectNameTableSize) {
        return std::string();
    }
    auto found = s.objectNames.find(serial);
    return found == s.objectNames.end() ? std::string() : found->second;
}

int Debug::NextSerial()
{
    DebugState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    return s.serialCounter;
}

// The banner goes through DebugRaw and so appears even while logging is switched off. The getters
// are virtual, so a derived class can supply its own product texts.
void Debug::DebugInit()
{
    DebugRaw(std::string(50, '-'));
    DebugRaw(GetCopyright());
    DebugRaw(std::string("Framework version: ") + EngineVersion);
    DebugRaw(GetProductName() + " Version: " + GetProductVersion() + " (" + GetProductDistributor() + ")");
    DebugRaw(std::string(49, '-'));
}

void Debug::CloseDebugFile()
{
    DebugState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    // A second close must not empty the log of the run by opening it anew.
    if (!s.log) {
        return;
    }
    {
        // Built while the log is still open, since its Init would otherwise open a new one. Its
        // serial is the upper bound of the scan, which keeps the reporter out of its own list.
        Debug reporter;
        int found = 0;
        if (s.serialCounter - 1 > 2) {
            for (auto it = s.objectNames.lower_bound(FirstFreeSerial);
                 it != s.objectNames.end() && it->first < reporter._serial; ++it) {
                reporter.DebugVar(0, "Object Not Cleaned UP: %d-%s, ", it->first, it->second.c_str());
                ++found;
            }
        }
        if (found > 0) {
            // With three objects on serials 2 to 4, the reporter takes 5 and the counter stands at
            // 6, so 6 - 3 gives the three used.
            reporter.DebugVar(0, "You Left %d objects not cleaned up - out of %d objects used", found,
                              s.serialCounter - 3);
        }
        // The reporter outlives the log by a moment; its destructor touches only the name table.
        s.log.reset();
    }
}
