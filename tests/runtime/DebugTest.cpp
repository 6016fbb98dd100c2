/*
 * Checks the text log that Debug objects share: the form of its lines, which messages pass, and
 * when the file is opened, flushed and closed. Each object carries its own name, level and mute
 * flag, while the log, the serial counter, the table of live names, the product information and
 * the global switch belong to the process. Tests that change such shared state therefore put it
 * back or read the current serial instead of assuming one. Most results are checked by comparing
 * log lines, with or without their time stamps.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/runtime/Debug.h"
#include "framework/geometry/Rectangle.h"
#include "tests/support/TestSupport.h"

using testing_support::DebugLogLines;
using testing_support::FakeTicks;
using testing_support::ReadDebugLog;
using testing_support::ReadFile;

namespace {

// Serials depend on how many objects the process has made before, so expected lines are built from
// the object's actual number.
std::string Serial(const Debug& object)
{
    return std::to_string(object.GetSerial());
}

// Turns the process-wide switch back on even when a test fails half-way.
struct GlobalSwitchGuard {
    // DebugOn(true) reaches the process-wide switch through whichever object it is called on, so a
    // temporary is enough.
    ~GlobalSwitchGuard() { Debug("restore").DebugOn(true); }
};

} // namespace

TEST(Debug, LogLinesCarryStampAndFullName)
{
    FakeTicks ticks(1234);
    Debug canvas("Canvas");
    // The tick count is right-aligned in ten characters. The empty fields between the colons are
    // position and size, and the serial stands last until SetId replaces it.
    const std::string prefix = "      1234: (Canvas:::" + Serial(canvas) + "): ";

    canvas.DebugVar(0, "loaded %d of %s", 3, "gems");
    // DebugOut puts a space between its two parts, so the trailing space here gives two before the
    // 0.
    canvas.DebugOut("Exiting with code ", 0);
    canvas.DebugOut("first", "second");
    // DebugRect does not format its text: the %d stays as it is and the rectangle is appended
    // after a dash.
    canvas.DebugRect(0, "dirty %d", Rectangle(1, -2, 30, 40));
    canvas.DebugRaw("raw line");
    canvas.SetPos("10,20");
    canvas.SetSize("5x6");
    canvas.SetId("seven");
    canvas.DebugOut("renamed parts");

    std::vector<std::string> expected = {
        prefix + "loaded 3 of gems",
        prefix + "Exiting with code  0",
        prefix + "first second",
        prefix + "dirty %d - 1, -2, 30, 40",
        "      1234: raw line",
        "      1234: (Canvas:10,20:5x6:seven): renamed parts",
    };
    // Passing false keeps the time stamps, which the default call strips.
    EXPECT_EQ(DebugLogLines(false), expected);
}

TEST(Debug, ErrorEntryIsFramedAndFlushed)
{
    FakeTicks ticks(57);
    Debug canvas("Canvas");
    canvas.DebugVar(-1, "Surface is null!! %s", "images/gem.gif");

    // Read without flushing: the frame must already be on disk.
    std::string expected = "***ERROR***\n***ERROR***        57: (Canvas:::" + Serial(canvas) +
                           "): -1 Surface is null!! images/gem.gif\n***ERROR***\n";
    // The error path flushes by itself, so the entry can be read from disk at once. The level -1
    // is printed ahead of the message.
    EXPECT_EQ(ReadFile("debug.txt"), expected);
}

TEST(Debug, PositiveLevelsNeedAHigherLogLevel)
{
    struct Case {
        int logLevel;
        int messageLevel;
        bool written;
    };
    // Levels 0 and below are written at whatever log level. A positive one must be strictly lower
    // than the object's: at log level 3, message 2 passes and 3 does not.
    const Case cases[] = {
        {0, -1, true}, {0, 0, true}, {0, 1, false}, {0, 3, false},
        {3, 0, true},  {3, 1, true}, {3, 2, true},  {3, 3, false}, {3, 4, false},
    };
    for (const Case& c : cases) {
        Debug object("Leveled");
        object.SetLogLevel(c.logLevel);
        EXPECT_EQ(object.GetLogLevel(), c.logLevel);
        // The rows share one log, so each message carries both levels and cannot be mistaken for
        // another row's.
        std::string marker = "log " + std::to_string(c.logLevel) + " message " + std::to_string(c.messageLevel);
        object.DebugVar(c.messageLevel, "%s", marker.c_str());
        EXPECT_EQ(testing_support::DebugLogContains(marker), c.written) << marker;
    }
}

TEST(Debug, BannerShowsVersionsAndProduct)
{
    Debug app("App");
    EXPECT_EQ(app.GetProductVersion(), "Unknown");
    EXPECT_EQ(app.GetProductName(), "Unknwon");
    EXPECT_EQ(app.GetProductNameShort(), "Unknwon");
    EXPECT_EQ(app.GetProductDistributor(), "halvarn");

    app.SetProductName("Orvandel");
    app.SetProductVersion("2.1");
    // Product information belongs to the process, not to one object.
    Debug other("Other");
    EXPECT_EQ(other.GetProductName(), "Orvandel");
    other.DebugInit();
    // The product fields outlive this test, so the exact default texts are put back for tests that
    // run later in the same process.
    app.SetProductName("Unknwon");
    app.SetProductVersion("Unknown");

    std::vector<std::string> expected = {
        std::string(50, '-'),
        other.GetCopyright(),
        "Framework version: 1.053",
        "Orvandel Version: 2.1 (halvarn)",
        std::string(49, '-'),
    };
    EXPECT_EQ(DebugLogLines(), expected);
    EXPECT_FALSE(other.GetCopyright().empty());
}

TEST(Debug, LeakReportNamesLiveObjects)
{
    Debug reservedFirst("NullChannel", Debug::ReservedSerial{0});
    Debug reservedSecond("Skin", Debug::ReservedSerial{1});
    EXPECT_EQ(reservedFirst.GetSerial(), 0);
    EXPECT_EQ(reservedSecond.GetSerial(), 1);
    auto named = std::make_unique<Debug>("Gem");
    auto unnamed = std::make_unique<Debug>();
    { Debug gone("Gone"); }
    EXPECT_GE(named->GetSerial(), 2);
    // NextSerial only looks at the coming number without using it up. The object that writes the
    // leak report takes that number, so its prefix is known beforehand.
    int reporter = Debug::NextSerial();

    Debug::CloseDebugFile();
    EXPECT_FALSE(Debug::IsLogOpen());

    const std::string prefix = "(:::" + std::to_string(reporter) + "): ";
    // The reserved serials 0 and 1 are neither listed nor counted, hence reporter - 2: with a
    // reporter of 10, the report says 8 objects used. The destroyed object counts as used but not
    // as left over.
    std::vector<std::string> expected = {
        prefix + "Object Not Cleaned UP: " + Serial(*named) + "-Gem, ",
        prefix + "Object Not Cleaned UP: " + Serial(*unnamed) + "-noname, ",
        prefix + "You Left 2 objects not cleaned up - out of " + std::to_string(reporter - 2) + " objects used",
    };
    EXPECT_EQ(DebugLogLines(), expected);

    // A second close keeps the report instead of emptying the log by opening it anew.
    Debug::CloseDebugFile();
    EXPECT_EQ(DebugLogLines(), expected);

    named.reset();
    unnamed.reset();
    { Debug fresh("Fresh"); }
    // Creating an object opens the log anew, which empties it, so the old report is gone.
    EXPECT_TRUE(Debug::IsLogOpen());
    EXPECT_TRUE(DebugLogLines().empty());
    Debug::CloseDebugFile();
    EXPECT_TRUE(DebugLogLines().empty()) << "no live objects beyond the reserved ones";
}

TEST(Debug, SerialNumbersWrapTo999)
{
    // Each filler uses up one serial and dies at once, leaving no entry behind. The loop relies on
    // the counter coming round again to reach a number it has already passed.
    auto skipTo = [](int serial) {
        while (Debug::NextSerial() != serial) {
            Debug filler("filler");
        }
    };
    skipTo(99998);
    Debug last("Last");
    Debug wrapped("Wrapped");
    EXPECT_EQ(last.GetSerial(), 99998);
    // 99998 is the last serial, and the count resumes at 999 instead of 0, well clear of the
    // reserved numbers.
    EXPECT_EQ(wrapped.GetSerial(), 999);
    EXPECT_EQ(Debug::ObjectName(999), "Wrapped");

    // Once round again, a newcomer shares the live object's number and takes its entry.
    skipTo(99998);
    { Debug filler("filler"); }
    auto twin = std::make_unique<Debug>("Twin");
    EXPECT_EQ(twin->GetSerial(), 999);
    EXPECT_EQ(Debug::ObjectName(999), "Twin");
    twin.reset();
    // The table has one entry per number, so the twin's end clears it even though the first holder
    // still lives. That object's full name comes from its own fields and is unaffected.
    EXPECT_EQ(Debug::ObjectName(999), "");
    EXPECT_EQ(wrapped.GetFullName(), "(Wrapped:::999)");
}

TEST(Debug, LongMessagesAreCutToTheBuffer)
{
    Debug object("Long");
    const std::string prefix = "(Long:::" + Serial(object) + "): ";
    const std::string huge(5000, 'x');
    // One character of the buffer goes to the terminating zero.
    const int kept = Debug::MessageBufferSize - 1;

    object.DebugVar(0, "%s", huge.c_str());
    object.DebugVar(-1, "%s", huge.c_str());
    object.DebugOut(huge, 7);

    std::vector<std::string> lines = DebugLogLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], prefix + std::string(kept, 'x'));
    EXPECT_EQ(lines[1], "***ERROR***");
    // The "-1 " prefix takes three characters of the same buffer, so three fewer of the message
    // survive.
    EXPECT_EQ(lines[2], "***ERROR***" + prefix + "-1 " + std::string(kept - 3, 'x'));
    EXPECT_EQ(lines[3], "***ERROR***");
    EXPECT_EQ(lines[4], prefix + std::string(kept, 'x'));
}

TEST(Debug, EmptyNameIsNonameInTheTableOnly)
{
    // The placeholder exists only in the table that the leak report draws on; the object's own
    // name stays empty. Renaming updates the table, and an empty name brings the placeholder back.
    auto object = std::make_unique<Debug>();
    int serial = object->GetSerial();
    EXPECT_EQ(Debug::ObjectName(serial), "noname");
    EXPECT_EQ(object->GetName(), "");
    EXPECT_EQ(object->GetFullName(), "(:::" + std::to_string(serial) + ")");

    object->SetName("Gem");
    EXPECT_EQ(Debug::ObjectName(serial), "Gem");
    object->SetName("");
    EXPECT_EQ(Debug::ObjectName(serial), "noname");

    object.reset();
    EXPECT_EQ(Debug::ObjectName(serial), "");
}

TEST(Debug, SwitchesSilenceObjectsButNotRawLines)
{
    GlobalSwitchGuard guard;
    Debug first("First");
    Debug second("Second");

    // false mutes this object alone, while true, further down, turns the process-wide switch off
    // and so silences the other object too.
    first.DebugOff(false);
    EXPECT_FALSE(first.GetDebugFlag());
    first.DebugOut("first muted");
    second.DebugOut("second speaks");
    first.DebugOn(false);

    first.DebugOff(true);
    EXPECT_FALSE(Debug::GlobalDebugOn());
    second.DebugVar(0, "global off %d", 0);
    second.DebugVar(-1, "global off error");
    second.DebugOut("global off out");
    second.DebugRaw("raw still written");
    // The banner is written even with the global switch off, as raw lines are.
    second.DebugInit();
    first.DebugOn(true);
    EXPECT_TRUE(Debug::GlobalDebugOn());
    second.DebugOut("back on");

    std::string log = ReadDebugLog();
    EXPECT_EQ(log.find("first muted"), std::string::npos);
    EXPECT_EQ(log.find("global off"), std::string::npos);
    // A muted error must leave out its frame lines as well as its text.
    EXPECT_EQ(log.find("***ERROR***"), std::string::npos);
    for (const char* written : {"second speaks", "raw still written", "Framework version: 1.053", "back on"}) {
        EXPECT_NE(log.find(written), std::string::npos) << written;
    }
}

TEST(Debug, AFlushWithNothingNewLeavesTheFileAlone)
{
    Debug canvas("Canvas");
    canvas.DebugOut("before the move");
    Debug::FlushLog();
    // This makes sure the file is really on disk before it is renamed.
    ASSERT_NE(ReadFile("debug.txt").find("before the move"), std::string::npos);

    // The game flushes on every idle pass: with nothing written since, the file is not opened
    // again, so a log moved aside is not made anew.
    ASSERT_EQ(std::rename("debug.txt", "moved.txt"), 0);
    Debug::FlushLog();
    Debug::FlushLog();
    EXPECT_FALSE(std::filesystem::exists("debug.txt"));

    // A new line is flushed as ever: the log is opened again by its name.
    canvas.DebugOut("after the move");
    Debug::FlushLog();
    EXPECT_TRUE(std::filesystem::exists("debug.txt"));
    // The open log followed the renamed file, so the new line lands there. The flush then opens
    // debug.txt by name, and later lines go to that file.
    EXPECT_NE(ReadFile("moved.txt").find("after the move"), std::string::npos);
}
