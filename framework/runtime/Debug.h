#pragma once

#include <string>

#include "framework/Export.h"

class Rectangle;

// Root of nearly every engine and game class: a debug name, a serial number, a log level,
// and the one debug log of the process ("debug.txt" in the working directory).
class FRAMEWORK_API Debug {
public:
    // The two objects the library itself makes take the serial numbers 0 and 1, which the
    // leak report skips; nothing else may use this constructor.
    struct ReservedSerial {
        int value;
    };

    Debug();
    explicit Debug(const std::string& name);
    Debug(const std::string& name, ReservedSerial serial);
    Debug(const Debug& other);
    Debug& operator=(const Debug& other);

    virtual ~Debug();
    virtual std::string GetCopyright();
    virtual void SetProductVersion(const std::string& text);
    virtual void SetProductName(const std::string& text);
    virtual void SetProductNameShort(const std::string& text);
    virtual void SetProductDistributor(const std::string& text);
    virtual std::string GetProductVersion();
    virtual std::string GetProductDistributor();
    virtual std::string GetProductName();
    virtual std::string GetProductNameShort();

    void SetName(const std::string& name);
    const std::string& GetName() const { return _name; }
    void SetPos(const std::string& text) { _pos = text; }
    void SetSize(const std::string& text) { _size = text; }
    void SetId(const std::string& text) { _id = text; }
    std::string GetFullName() const;
    int GetSerial() const { return _serial; }

    void SetLogLevel(int level);
    int GetLogLevel() const;
    void SetDebugFlag(bool on);
    bool GetDebugFlag() const;
    void DebugOn(bool global);
    void DebugOff(bool global);

    void DebugVar(int level, const char* format, ...) const __attribute__((format(printf, 3, 4)));
    void DebugOut(const std::string& text) const;
    void DebugOut(const std::string& text, int n) const;
    void DebugOut(const std::string& text1, const std::string& text2) const;
    void DebugRect(int level, const std::string& text, const Rectangle& rect) const;
    void DebugRaw(const std::string& text) const;
    void DebugFlush() const;
    void DebugInit();

    static void CloseDebugFile();
    // Flushes the log to disk when it is open (for readers of "debug.txt").
    static void FlushLog();
    static bool IsLogOpen();
    static bool GlobalDebugOn();
    // The name-table entry of a serial number ("" when no live object holds it).
    static std::string ObjectName(int serial);
    // The next serial number to be handed out.
    static int NextSerial();

    static const char* const EngineVersion;
    // Bytes a formatted message may take; longer ones are cut.
    static constexpr int MessageBufferSize = 4000;

private:
    void Init(const std::string& name, int reservedSerial);
    bool OkToLog() const;
    void LogNow(const std::string& text) const;
    void Write(int level, const std::string& message) const;

    std::string _name;
    std::string _pos;
    std::string _size;
    std::string _id;
    int _serial = 0;
    bool _debugFlag = true;
    int _logLevel = 0;
};
