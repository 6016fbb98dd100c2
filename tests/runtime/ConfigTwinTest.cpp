#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/runtime/ConfigFile.h"
#include "framework/runtime/ConfigTwin.h"
#include "framework/runtime/ScrambleKeys.h"
#include "tests/support/TestSupport.h"

using namespace std::string_literals;
using testing_support::Exists;
using testing_support::ReadDebugLog;
using testing_support::ReadFile;
using testing_support::WriteFile;

using testing_support::NoFreeDescriptors;

namespace {

constexpr char Marker = static_cast<char>(ScrambleKeys::ConfigEscapeMarker);

class ConfigTwinTest : public ::testing::Test {
protected:
    void SetUp() override { ConfigFile::TurnEncryption(true); }
    void TearDown() override { ConfigFile::TurnEncryption(false); }

    // Level-1 lines of every store reach the log.
    static void RaiseLogLevels()
    {
        std::filesystem::create_directory("debug");
        WriteFile("debug/Profile.all", "");
        WriteFile("debug/Profile.3", "");
    }
};

// Checks the form of one scrambled line: single bytes are never unsafe nor the marker, and a
// marker always starts a complete escape of marker, marker, raw byte.
::testing::AssertionResult WellFormed(const std::string& scrambled)
{
    for (size_t p = 0; p < scrambled.size();) {
        if (scrambled[p] == '\n' || scrambled[p] == '\x1a') {
            return ::testing::AssertionFailure() << "line feed or Ctrl-Z at " << p;
        }
        if (scrambled[p] == Marker) {
            if (p + 2 >= scrambled.size() || scrambled[p + 1] != Marker) {
                return ::testing::AssertionFailure() << "incomplete escape at " << p;
            }
            if (scrambled[p + 2] == '\n' || scrambled[p + 2] == '\x1a') {
                return ::testing::AssertionFailure() << "escaped line feed or Ctrl-Z at " << p;
            }
            p += 3;
            continue;
        }
        if (ConfigTwin::IsUnsafe(static_cast<unsigned char>(scrambled[p]))) {
            return ::testing::AssertionFailure() << "unsafe shifted byte at " << p;
        }
        ++p;
    }
    return ::testing::AssertionSuccess();
}

std::vector<std::string> SplitCrLf(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string Lookup(ConfigFile& store, const std::string& section, const std::string& key)
{
    try {
        return store.Value(section, key, "", false).Text();
    } catch (const ConfigFileError&) {
        return "<missing>";
    }
}

// Every entry of a store, by its map key: the listings split at the first slash, as the map
// keys do, so section, slash and key give the map key back.
std::map<std::string, std::string> Entries(ConfigFile& store)
{
    std::vector<std::string> sections = store.GetSectionsThatStartWith("");
    std::map<std::string, std::string> entries;
    for (size_t i = 0; i < sections.size(); ++i) {
        if (i > 0 && sections[i] == sections[i - 1]) {
            continue;
        }
        for (const std::string& key : store.GetKeysInSection(sections[i])) {
            entries[sections[i] + "/" + key] = Lookup(store, sections[i], key);
        }
    }
    EXPECT_EQ(entries.size(), sections.size());
    return entries;
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

} // namespace

TEST_F(ConfigTwinTest, ShiftStaysWithinItsCycles)
{
    int lowest = 1000;
    int highest = -1;
    for (int n = 0; n < 50; ++n) {
        for (int p = 0; p < 50; ++p) {
            int shift = ConfigTwin::Shift(p, n);
            lowest = std::min(lowest, shift);
            highest = std::max(highest, shift);
            EXPECT_EQ(shift, ConfigTwin::Shift(p + ScrambleKeys::ConfigColumnCycle, n + ScrambleKeys::ConfigLineCycle));
        }
    }
    EXPECT_EQ(lowest, ScrambleKeys::ConfigShiftOffset);
    EXPECT_EQ(highest, ScrambleKeys::ConfigShiftOffset + ScrambleKeys::ConfigColumnCycle - 1 +
                           ScrambleKeys::ConfigLineCycle - 1);
}

TEST_F(ConfigTwinTest, NamedLinesRoundTrip)
{
    const std::string marker2(2, Marker);
    const std::vector<std::string> lines = {
        "",
        "[game]",
        "musicvol=64",
        marker2,
        marker2 + Marker,
        "a" + marker2 + "b" + marker2 + marker2,
        "a\rb\r",
        "\0\0\0"s,
        "\r\r\r\r\r\r\r\r\r\r\r\r\r\r",
        "\xff\xfe\xfd\xfc\xfb\xfa\xf9\xf8\xf7\xf6\xf5\xf4\xf3",
        "\x1a\x1a\x1a\x1a",
    };
    for (const std::string& line : lines) {
        for (int n : {0, 1, 4, 5, 99, 100000}) {
            std::string scrambled = ConfigFile::EncryptLine(line, n);
            EXPECT_TRUE(WellFormed(scrambled)) << "line " << n;
            EXPECT_EQ(ConfigTwin::Unscramble(scrambled, n), line) << "line " << n;
        }
    }
    EXPECT_NE(ConfigFile::EncryptLine("musicvol=64", 0), ConfigFile::EncryptLine("musicvol=64", 1));
    EXPECT_NE(ConfigFile::EncryptLine("musicvol=64", 0), "musicvol=64");
}

// Every byte but the line feed, biased towards those whose shift lands on an unsafe byte or the
// marker, and towards doubled markers.
TEST_F(ConfigTwinTest, RandomLinesRoundTripAndStaySafe)
{
    std::mt19937 rng(1111);
    std::vector<unsigned char> risky = {0, '\r', 0x1A, ScrambleKeys::ConfigEscapeMarker};
    for (int shift = 0; shift < 32; ++shift) {
        for (int target : {0, int{'\r'}, 0x1A, int{'\n'}, int{ScrambleKeys::ConfigEscapeMarker}}) {
            unsigned char b = static_cast<unsigned char>(target - shift);
            if (b != '\n') {
                risky.push_back(b);
            }
        }
    }
    size_t escapes = 0;
    for (int i = 0; i < 3000; ++i) {
        size_t length = i % 100 == 0 ? 4000 + rng() % 4000 : rng() % 80;
        std::string line;
        while (line.size() < length) {
            switch (rng() % 4) {
            case 0:
                line += static_cast<char>(risky[rng() % risky.size()]);
                break;
            case 1:
                line += std::string(2 + rng() % 2, Marker);
                break;
            default: {
                char c = static_cast<char>(rng() % 256);
                line += c == '\n' ? 'x' : c;
            }
            }
        }
        int n = static_cast<int>(rng() % 5000);
        std::string scrambled = ConfigFile::EncryptLine(line, n);
        escapes += scrambled.size() - line.size();
        ASSERT_TRUE(WellFormed(scrambled)) << "case " << i;
        ASSERT_EQ(ConfigTwin::Unscramble(scrambled, n), line) << "case " << i;
    }
    EXPECT_GT(escapes, 3000u);
}

TEST_F(ConfigTwinTest, FirstReadCreatesTheTwinAndTheSecondReadUsesIt)
{
    RaiseLogLevels();
    std::filesystem::create_directory("cfg");
    const std::string plain = "# layout\r\n\r\n[main]\r\ntitle=Gems\r\n\r\nsquash=a" + std::string(2, Marker) + "b\r\n";
    WriteFile("cfg/a.cfg", plain);
    {
        ConfigFile store("cfg/a.cfg");
        EXPECT_EQ(Lookup(store, "main", "title"), "Gems");
        EXPECT_EQ(Lookup(store, "main", "squash"), "a" + std::string(2, Marker) + "b");
    }
    ASSERT_TRUE(Exists("cfg/a.cfge"));
    EXPECT_EQ(ReadFile("cfg/a.cfg"), plain);
    std::vector<std::string> twinLines = SplitCrLf(ReadFile("cfg/a.cfge"));
    std::vector<std::string> plainLines = SplitCrLf(plain);
    ASSERT_EQ(twinLines.size(), plainLines.size());
    for (size_t n = 0; n < plainLines.size(); ++n) {
        EXPECT_EQ(twinLines[n].empty(), plainLines[n].empty()) << n;
        EXPECT_TRUE(WellFormed(twinLines[n])) << n;
    }
    EXPECT_EQ(ReadFile("cfg/a.cfge").find("title"), std::string::npos);
    EXPECT_EQ(Count(ReadDebugLog(), "ENCRYPTED FILE NOT FOUND! ENCRYPTING...cfg/a.cfge"), 1u);

    // Once made, the twin is the file: later edits of the plain file are not seen.
    WriteFile("cfg/a.cfg", "[main]\r\ntitle=Edited\r\n");
    ConfigFile again("cfg/a.cfg");
    EXPECT_EQ(Lookup(again, "main", "title"), "Gems");
    std::string log = ReadDebugLog();
    EXPECT_EQ(Count(log, "ENCRYPTED FILE NOT FOUND!"), 1u);
    EXPECT_EQ(Count(log, "READING FROM ENCRYPTED FILE cfg/a.cfge"), 2u);
}

TEST_F(ConfigTwinTest, FlushWritesTheTwinAndLeavesThePlainFile)
{
    WriteFile("b.cfg", "[s]\r\nk=1\r\n");
    const std::string tricky = "x" + std::string(3, Marker) + "\0\x01\xff"s + std::string(2, Marker);
    {
        ConfigFile store("b.cfg");
        store.Write("s", "k", "2");
        store.Write("t", "tricky", tricky);
        store.Write("", "top", "1");
        EXPECT_TRUE(store.Flush());
    }
    EXPECT_EQ(ReadFile("b.cfg"), "[s]\r\nk=1\r\n");
    std::string twin = ReadFile("b.cfge");
    std::vector<std::string> lines = SplitCrLf(twin);
    // top=1, blank, [s], k=2, blank, [t], tricky=...
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_TRUE(lines[1].empty());
    EXPECT_TRUE(lines[4].empty());
    for (size_t n = 0; n < lines.size(); ++n) {
        EXPECT_TRUE(WellFormed(lines[n])) << n;
        EXPECT_EQ(ConfigTwin::Unscramble(lines[n], static_cast<int>(n)),
                  (std::vector<std::string>{"top=1", "", "[s]", "k=2", "", "[t]", "tricky=" + tricky}[n]));
    }

    ConfigFile again("b.cfg");
    EXPECT_EQ(Lookup(again, "s", "k"), "2");
    EXPECT_EQ(Lookup(again, "t", "tricky"), tricky);
    EXPECT_EQ(Lookup(again, "", "top"), "1");
}

TEST_F(ConfigTwinTest, PlainOnlyStoreIgnoresTheSwitch)
{
    WriteFile("p.cfg", "[s]\r\nk=1\r\n");
    {
        ConfigFile store("p.cfg", false, true, false);
        EXPECT_EQ(Lookup(store, "s", "k"), "1");
        store.Write("s", "k", "2");
    }
    EXPECT_FALSE(Exists("p.cfge"));
    EXPECT_EQ(ReadFile("p.cfg"), "\r\n[s]\r\nk=2\r\n");
}

TEST_F(ConfigTwinTest, SwitchTurnedOffBeforeFlushWritesThePlainFile)
{
    WriteFile("c.cfg", "[s]\r\nk=1\r\n");
    ConfigFile store("c.cfg");
    ASSERT_TRUE(Exists("c.cfge"));
    std::string twin = ReadFile("c.cfge");
    ConfigFile::TurnEncryption(false);
    store.Write("s", "k", "2");
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(ReadFile("c.cfg"), "\r\n[s]\r\nk=2\r\n");
    EXPECT_EQ(ReadFile("c.cfge"), twin);
}

TEST_F(ConfigTwinTest, RequiredTwinMissingGivesAnEmptyStore)
{
    WriteFile("r.cfg", "[s]\r\nk=1\r\n");
    ConfigFile store("r.cfg", false, false, true);
    EXPECT_EQ(Lookup(store, "s", "k"), "<missing>");
    EXPECT_FALSE(Exists("r.cfge"));
    EXPECT_TRUE(testing_support::DebugLogContains("FILE NOT FOUND!(required encrypt)! - r.cfg"));
}

TEST_F(ConfigTwinTest, BothFilesMissingLogsThePlainName)
{
    RaiseLogLevels();
    ConfigFile store("none.cfg");
    EXPECT_EQ(Lookup(store, "s", "k"), "<missing>");
    EXPECT_FALSE(Exists("none.cfge"));
    std::string log = ReadDebugLog();
    size_t encrypting = log.find("ENCRYPTED FILE NOT FOUND! ENCRYPTING...none.cfge");
    size_t reading = log.find("READING FROM ENCRYPTED FILE none.cfge");
    size_t missing = log.find("FILE NOT FOUND! - none.cfg\n");
    EXPECT_NE(encrypting, std::string::npos);
    EXPECT_NE(reading, std::string::npos);
    EXPECT_NE(missing, std::string::npos);
    EXPECT_LT(encrypting, reading);
    EXPECT_LT(reading, missing);
}

// The twin cannot be written (its temporary file's place is taken, as by a folder the game may
// not write): the plain file is read with a warning instead of leaving the store empty, and a
// flush reports its failure.
TEST_F(ConfigTwinTest, TwinThatCannotBeWrittenFallsBackToThePlainFile)
{
    WriteFile("w.cfg", "[s]\r\nk=1\r\n");
    std::filesystem::create_directory("w.cfge.tmp");
    ConfigFile store("w.cfg");
    EXPECT_EQ(Lookup(store, "s", "k"), "1");
    EXPECT_TRUE(testing_support::DebugLogContains("WARNING: cannot write the scrambled twin w.cfge, reading w.cfg"));

    store.Write("s", "k", "2");
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.IsModified());
    EXPECT_EQ(ReadFile("w.cfg"), "[s]\r\nk=1\r\n");
    EXPECT_FALSE(Exists("w.cfge"));
}

// A twin that is there but does not read still holds the data (often the only copy, for the
// files the game writes): it is neither made again from the plain file nor overwritten.
TEST_F(ConfigTwinTest, TwinThatIsThereButDoesNotReadIsKept)
{
    WriteFile("t.cfg", "[s]\r\nk=plain\r\n");
    {
        ConfigFile made("t.cfg");
        made.Write("s", "k", "saved");
    }
    const std::string twin = ReadFile("t.cfge");
    ASSERT_FALSE(twin.empty());

    // Its error line reaches the log before the descriptors run out: the sanitizers' type checks
    // need a free descriptor the first time they meet a type.
    ConfigFile opensTheLog("absent.cfg", false, false, true);
    std::unique_ptr<ConfigFile> store;
    {
        // No descriptor is free: both files are there and neither opens.
        NoFreeDescriptors exhausted;
        store = std::make_unique<ConfigFile>("t.cfg");
    }
    EXPECT_EQ(Lookup(*store, "s", "k"), "<missing>");
    store->Write("s", "k", "lost");
    EXPECT_FALSE(store->Flush());
    store.reset();
    EXPECT_EQ(ReadFile("t.cfge"), twin);
    EXPECT_EQ(ReadFile("t.cfg"), "[s]\r\nk=plain\r\n");
    EXPECT_TRUE(testing_support::DebugLogContains("WARNING: cannot read the scrambled twin t.cfge, reading t.cfg"));

    // A folder in the twin's place: the plain file is read, and the folder stays.
    std::filesystem::create_directory("f.cfge");
    WriteFile("f.cfg", "[s]\r\nk=1\r\n");
    ConfigFile fallback("f.cfg");
    EXPECT_EQ(Lookup(fallback, "s", "k"), "1");
    fallback.Write("s", "k", "2");
    EXPECT_FALSE(fallback.Flush());
    EXPECT_TRUE(std::filesystem::is_directory("f.cfge"));
    EXPECT_TRUE(testing_support::DebugLogContains("ERROR: f.cfge was there but could not be read"));

    ConfigFile again("t.cfg");
    EXPECT_EQ(Lookup(again, "s", "k"), "saved");
}

TEST_F(ConfigTwinTest, EncryptOfAMissingPlainFileWritesNothing)
{
    EXPECT_FALSE(ConfigFile::Encrypt("absent.cfg", "absent.cfge"));
    EXPECT_FALSE(Exists("absent.cfge"));

    WriteFile("e.cfg", "one\r\n\r\ntwo\x1aignored");
    EXPECT_TRUE(ConfigFile::Encrypt("e.cfg", "e.cfge"));
    std::vector<std::string> lines = SplitCrLf(ReadFile("e.cfge"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(ConfigTwin::Unscramble(lines[0], 0), "one");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(ConfigTwin::Unscramble(lines[2], 2), "two");
}

// A plain file that is there but does not read, with no twin yet: a twin made now would hold
// only the new keys and shadow the plain file's for ever.
TEST_F(ConfigTwinTest, NoTwinIsMadeOverAPlainFileThatDoesNotRead)
{
    const std::string original = "[s]\r\nk=plain\r\nscore=1200\r\n";
    WriteFile("x.cfg", original);
    // Its error line reaches the log before the descriptors run out (see above).
    ConfigFile opensTheLog("absent.cfg", false, false, true);
    std::unique_ptr<ConfigFile> store;
    {
        NoFreeDescriptors exhausted;
        store = std::make_unique<ConfigFile>("x.cfg");
    }
    EXPECT_EQ(Lookup(*store, "s", "k"), "<missing>");
    EXPECT_TRUE(testing_support::DebugLogContains("WARNING: cannot read x.cfg, no scrambled twin is made of it"));

    store->Write("s", "new", "1");
    EXPECT_FALSE(store->Flush());
    EXPECT_TRUE(store->IsModified());
    EXPECT_TRUE(testing_support::DebugLogContains("ERROR: x.cfg was there but could not be read, it is not overwritten"));
    // Nor later, when the switch is off and the plain file would be the target.
    ConfigFile::TurnEncryption(false);
    EXPECT_FALSE(store->Flush());
    ConfigFile::TurnEncryption(true);
    store.reset();
    EXPECT_FALSE(Exists("x.cfge"));
    EXPECT_EQ(ReadFile("x.cfg"), original);

    ConfigFile again("x.cfg");
    EXPECT_EQ(Lookup(again, "s", "k"), "plain");
    EXPECT_EQ(Lookup(again, "s", "score"), "1200");
}

// A damaged twin may decode to bytes no flush can write back (a line feed, a Ctrl-Z). They are
// read as blanks, with a warning, so the next flush does not garble the lines after them.
TEST_F(ConfigTwinTest, DamagedTwinIsReadSoThatAFlushWritesItBackTheSame)
{
    // One byte that decodes to a line feed.
    WriteFile("d.cfge", "\x0d");
    {
        ConfigFile store("d.cfg");
        EXPECT_EQ(Lookup(store, "", " "), " ");
        store.Write("s", "k", "v");
        EXPECT_TRUE(store.Flush());
    }
    EXPECT_TRUE(testing_support::DebugLogContains("WARNING: d.cfge line 1 is damaged, read with blanks in place"));
    {
        ConfigFile again("d.cfg");
        EXPECT_EQ(Entries(again), (std::map<std::string, std::string>{{"/ ", " "}, {"s/k", "v"}}));
    }

    // A Ctrl-Z inside a value, flushed as the plain file, would end that file there.
    WriteFile("z.cfge", ConfigFile::EncryptLine("[s]", 0) + "\r\n" + ConfigFile::EncryptLine("k=a\x1a" "b", 1) +
                            "\r\n" + ConfigFile::EncryptLine("later=1", 2) + "\r\n");
    {
        ConfigFile store("z.cfg");
        EXPECT_EQ(Lookup(store, "s", "k"), "a b");
        ConfigFile::TurnEncryption(false);
        store.Write("s", "new", "1");
        EXPECT_TRUE(store.Flush());
    }
    EXPECT_TRUE(testing_support::DebugLogContains("WARNING: z.cfge line 2 is damaged"));
    ConfigFile plain("z.cfg");
    EXPECT_EQ(Entries(plain), (std::map<std::string, std::string>{{"s/k", "a b"}, {"s/later", "1"}, {"s/new", "1"}}));
}

// Whatever a twin (or a plain file) holds, what the store flushes reads back as the same store,
// to the twin and to the plain file.
TEST_F(ConfigTwinTest, ArbitraryFileFlushesToAFileThatReadsBackTheSame)
{
    std::mt19937 rng(1112);
    const std::string alphabet = "ab[]=/#; \r\n\x1a\0qq"s;
    auto randomLine = [&]() {
        std::string line(rng() % 12, ' ');
        for (char& c : line) {
            c = rng() % 3 == 0 ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
        }
        return line;
    };
    for (int i = 0; i < 300; ++i) {
        // Scrambled lines of odd text, with raw bytes and stray line ends among them.
        std::string bytes;
        for (int n = 0, lines = static_cast<int>(rng() % 8); n < lines; ++n) {
            std::string line = randomLine();
            bytes += rng() % 2 ? ConfigFile::EncryptLine(line, n) : line;
            bytes += rng() % 4 ? "\r\n" : "\n";
        }
        const std::vector<std::pair<bool, bool>> routes = {{true, true}, {true, false}, {false, false}};
        for (const auto& [fromTwin, toTwin] : routes) {
            SCOPED_TRACE(testing::Message() << "case " << i << (fromTwin ? " from twin" : " from plain")
                                            << (toTwin ? " to twin" : " to plain"));
            std::filesystem::remove("f.cfg");
            std::filesystem::remove("f.cfge");
            WriteFile(fromTwin ? "f.cfge" : "f.cfg", bytes);
            ConfigFile::TurnEncryption(fromTwin);
            std::map<std::string, std::string> flushed;
            {
                ConfigFile store("f.cfg");
                ASSERT_TRUE(store.Write("added", "key", "1"));
                ConfigFile::TurnEncryption(toTwin);
                ASSERT_TRUE(store.Flush());
                flushed = Entries(store);
            }
            ConfigFile again("f.cfg");
            ASSERT_EQ(Entries(again), flushed);
        }
    }
}
