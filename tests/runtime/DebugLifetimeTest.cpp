/*
 * Checks how marker files in the debug folder set the log levels, and what profiling scopes then
 * write and count. A marker's name carries its level, and the first level request or scope looks
 * at the markers and keeps the outcome, so they must be in place before it. A scope finds its slot
 * from two indexes, as first * 500 + second, and DumpStats writes the slots with their counts and
 * times. The tests judge all this by the lines that reach the log.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/runtime/Debug.h"
#include "framework/runtime/DebugLifetime.h"
#include "tests/support/TestSupport.h"

using testing_support::DebugLogLines;
using testing_support::FakeTicks;

namespace {

// The files are empty because only their names matter here. The path is relative, so a scenario
// must have changed folder first; a debug folder that already exists is no error.
void MakeMarkers(const std::vector<std::string>& names)
{
    std::filesystem::create_directory("debug");
    for (const std::string& name : names) {
        testing_support::WriteFile("debug/" + name, "");
    }
}

// The probe runs once per process; each scenario gets its own folder and a forgotten probe.
class MarkerScenario {
public:
    // _home is taken before the folder changes, so the way back is known. Closing the log makes
    // the next line open one in the new folder, and resetting the probe makes the next level
    // request look at this folder's markers.
    explicit MarkerScenario(const std::string& name) : _home(std::filesystem::current_path())
    {
        std::filesystem::create_directory(name);
        std::filesystem::current_path(name);
        Debug::CloseDebugFile();
        DebugLifetime::ResetProbe();
    }
    // Objects declared after the scenario in the same block are destroyed before this runs, so
    // closing the log does not report them as left over.
    ~MarkerScenario()
    {
        Debug::CloseDebugFile();
        DebugLifetime::ResetProbe();
        std::filesystem::current_path(_home);
    }

private:
    std::filesystem::path _home;
};

// Matches keep the order of the log, so callers can compare them by index. No match gives an empty
// list.
std::vector<std::string> LinesContaining(const std::string& text)
{
    std::vector<std::string> found;
    for (const std::string& line : DebugLogLines()) {
        if (line.find(text) != std::string::npos) {
            found.push_back(line);
        }
    }
    return found;
}

} // namespace

TEST(DebugLifetime, MarkersSetGlobalAndClassLevels)
{
    struct Case {
        std::vector<std::string> markers;
        const char* className;
        int classLevel;
        int globalLevel;
        // -1 means that logging stays off for the class; the object then remains at level 0.
        int result;
        int objectLevel;
    };
    // The global level is one above the highest Profile number, or 1 without one. Profile.9 gives
    // 10, and of Canvas.2 and Canvas.5 the higher counts, giving 5 + 1 = 6. The class level is
    // capped at one below the global level: with Profile.3 that is 3, so Canvas.7 yields 3 and not
    // 8.
    const Case cases[] = {
        {{}, "Canvas", 0, 1, -1, 0},
        {{"Profile.0", "Canvas.3"}, "Canvas", 0, 1, -1, 0},
        {{"Profile.all"}, "Canvas", 0, 1, -1, 0},
        {{"Profile.1", "Canvas.7"}, "Canvas", 0, 2, 1, 1},
        {{"Profile.1", "Canvas.7"}, "Image", 0, 2, -1, 0},
        {{"Profile.3", "Canvas.7"}, "Canvas", 0, 4, 3, 3},
        {{"Profile.3", "Image.0"}, "Image", 0, 4, 1, 1},
        {{"Profile.9", "Canvas.2", "Canvas.5"}, "Canvas", 0, 10, 6, 6},
        {{"Profile.2", "Profile.7", "Canvas.0"}, "Canvas", 0, 8, 1, 1},
        // A class-wide level that was set before is applied without looking at markers.
        {{"Profile.3"}, "Canvas", 2, 4, 2, 2},
        {{"Profile.all", "Profile.5"}, "Canvas", 0, 6, 5, 5},
        {{"Profile.all", "Profile.5"}, "Canvas", 2, 6, 5, 5},
        // At global level 5 every marker counts as present.
        {{"Profile.4"}, "Widget", 0, 5, 4, 4},
    };
    int row = 0;
    for (const Case& c : cases) {
        MarkerScenario scenario("case" + std::to_string(row++));
        MakeMarkers(c.markers);
        Debug object("Subject");
        int result = DebugLifetime::SetDebugLevel(c.className, &object, c.classLevel);
        // The counter has already moved on, so "row 1" in a message means the first entry, which
        // ran in folder case0.
        EXPECT_EQ(DebugLifetime::GlobalLevel(), c.globalLevel) << "row " << row;
        EXPECT_EQ(result, c.result) << "row " << row;
        EXPECT_EQ(object.GetLogLevel(), c.objectLevel) << "row " << row;
    }
}

TEST(DebugLifetime, ProfileAllRaisesEveryNewObject)
{
    {
        MarkerScenario scenario("all");
        MakeMarkers({"Profile.all", "Profile.5"});
        // The probe has not run when this object is built, so Profile.all cannot raise it. Objects
        // built after the call below start at 6 - 1 = 5.
        Debug before("Before");
        DebugLifetime::SetDebugLevel("Canvas", nullptr, 0);
        Debug after("After");
        EXPECT_EQ(before.GetLogLevel(), 0);
        EXPECT_EQ(after.GetLogLevel(), 5);
        EXPECT_TRUE(DebugLifetime::ProfileAllFound());
    }
    {
        MarkerScenario scenario("none");
        DebugLifetime::SetDebugLevel("Canvas", nullptr, 0);
        Debug after("After");
        EXPECT_EQ(after.GetLogLevel(), 0);
        EXPECT_FALSE(DebugLifetime::FileExists("debug/Profile.all"));
    }
    {
        MarkerScenario scenario("five");
        MakeMarkers({"Profile.4"});
        DebugLifetime::SetDebugLevel("Canvas", nullptr, 0);
        // Profile.4 gives global level 5, where the check answers true even for a path that does
        // not exist.
        EXPECT_TRUE(DebugLifetime::FileExists("no/such/file"));
    }
}

TEST(DebugLifetime, ClassMarkerZeroKeepsOnlyNotesAndErrors)
{
    MakeMarkers({"Profile.3", "Image.0"});
    Debug image("Image");
    DebugLifetime::SetDebugLevel("Image", &image, 0);
    // Image.0 gives the object level 1. A positive message level must lie below that, so 1 is
    // dropped while 0 and -1 pass.
    image.DebugVar(1, "trace one");
    image.DebugVar(0, "note");
    image.DebugVar(-1, "ERROR: broken");
    std::string log = testing_support::ReadDebugLog();
    EXPECT_EQ(log.find("trace one"), std::string::npos);
    EXPECT_NE(log.find("note"), std::string::npos);
    EXPECT_NE(log.find("-1 ERROR: broken"), std::string::npos);
}

TEST(DebugLifetime, OffWithoutMarkers)
{
    EXPECT_EQ(DebugLifetime::SetDebugLevel("Canvas", nullptr, 0), -1);
    { DebugLifetime scope("Canvas", 3, 1, "Load %s", "gem.gif"); }
    DebugLifetime::DumpStats();
    EXPECT_TRUE(DebugLogLines().empty());
}

TEST(DebugLifetime, LevelTwoNotesBeginningsButCountsNothing)
{
    MakeMarkers({"Profile.1"});
    // Both rounds note their beginning, because at global level 2 the first entry is not counted.
    for (int i = 0; i < 2; ++i) {
        DebugLifetime scope("Canvas", 3, 1, "Load %s", "gem.gif");
        EXPECT_EQ(scope.GetLogLevel(), 0);
    }
    { DebugLifetime magic("Canvas", 0, 7, "Paint"); }
    DebugLifetime::DumpStats();
    std::vector<std::string> lines = DebugLogLines();
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
        EXPECT_NE(line.find("): Begin Profiling Load %s Profile Number:  1501"), std::string::npos) << line;
    }
}

TEST(DebugLifetime, DumpStatsListsCountsAndTimes)
{
    MakeMarkers({"Profile.2"});
    FakeTicks ticks(1000);
    DebugLifetime::SetDebugLevel("Canvas", nullptr, 0);
    {
        DebugLifetime scope("Canvas", 3, 1, "Load %s", "gem.gif");
        EXPECT_EQ(scope.GetLogLevel(), 0);
        ticks.Advance(40);
    }
    {
        DebugLifetime scope("Canvas", 3, 1, "Load %s", "cell.gif");
        ticks.Advance(10);
    }
    {
        DebugLifetime scope("Cast", 199, 499, "Last slot");
        ticks.Advance(3);
    }
    DebugLifetime::DumpStats();

    std::vector<std::string> begins = LinesContaining("Begin Profiling");
    // At global level 3 only the first entry into a slot is noted, so three scopes give two lines.
    // The text is the raw format, with %s left in place.
    ASSERT_EQ(begins.size(), 2u);
    EXPECT_NE(begins[0].find("Begin Profiling Load %s Profile Number:  1501"), std::string::npos);
    EXPECT_NE(begins[1].find("Begin Profiling Last slot Profile Number:  99999"), std::string::npos);

    std::vector<std::string> stats = LinesContaining("Profile: ");
    // The two Load scopes share slot 3 * 500 + 1 = 1501, so their 40 and 10 ticks add up to 50.
    // Slot 0 is listed too, although no scope here names it.
    std::vector<std::string> expected = {
        "Profile: 0, Count: 1, Time: 0",
        "Profile: 1501, Count: 2, Time: 50",
        "Profile: 99999, Count: 1, Time: 3",
    };
    ASSERT_EQ(stats.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(stats[i].rfind("(DebugLifeTime::DumpStats:::", 0), 0u) << stats[i];
        EXPECT_NE(stats[i].find("): " + expected[i]), std::string::npos) << stats[i];
    }
}

TEST(DebugLifetime, TracesNumberEnterCodeExitAndLeave)
{
    MakeMarkers({"Profile.2"});
    {
        DebugLifetime quiet("Canvas", 0, 1, "Quiet");
        DebugLifetime scope("Canvas", 0, 2, "Blit %d", 4);
        // First index 0 takes level 2 from the marker, where index 3 got 0. That is still too low
        // for PrintEnter, so this scope logs nothing.
        EXPECT_EQ(quiet.GetLogLevel(), 2);
        scope.SetLogLevel(3);
        quiet.PrintEnter();
        scope.PrintEnter();
        // Out logs the CodeExit line at once. The Leaving line follows from the destructor at the
        // end of the block, with the same number.
        scope.Out();
    }
    std::vector<std::string> lines = DebugLogLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("): Entering Canvas::Blit 4  1"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("): CodeExit Canvas::Blit 4  1"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("): Leaving Canvas::Blit 4  1"), std::string::npos) << lines[2];
}

TEST(DebugLifetime, IndexOutsideTheTablesIsIgnored)
{
    MakeMarkers({"Profile.2"});
    DebugLifetime::SetDebugLevel("Canvas", nullptr, 0);
    // 200 * 500 = 100000 is one past the last slot, and 4 * 500 - 3000 = -1000 lies below the
    // first. INT_MAX * 500 does not fit an int, so the range check must not depend on that
    // product.
    const int outside[][2] = {{200, 0}, {0, -1}, {INT_MAX, 0}, {INT_MAX, INT_MAX}, {4, -3000}};
    for (const auto& scope : outside) {
        DebugLifetime lifetime("Canvas", scope[0], scope[1], "Outside");
    }
    { DebugLifetime inside("Canvas", 5, 5, "Inside"); }
    { DebugLifetime negative("Canvas", -1, 5, "No-op"); }
    DebugLifetime::DumpStats();

    std::vector<std::string> stats = LinesContaining("Profile: ");
    ASSERT_EQ(stats.size(), 2u);
    EXPECT_NE(stats[0].find("Profile: 0, Count: 1,"), std::string::npos);
    EXPECT_NE(stats[1].find("Profile: 2505, Count: 1,"), std::string::npos);
    // A rejected scope leaves no beginning note either, not just no count.
    EXPECT_TRUE(LinesContaining("Outside").empty());
}
