/*
 * Exercises ConfigFile on real files: a test writes bytes under a relative name, builds a store
 * from them, looks up or changes entries, and compares the bytes that a flush or the destructor
 * leaves behind. Several checks read the debug log as well, since failed reads, refused writes and
 * damaged files are reported there. The encryption switch, the miss observer and the sync script
 * are static and outlive a single store, so whoever sets one must put it back. Many tests use an
 * inner block to make the destructor run, and with it the last flush, before the file is
 * inspected.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "framework/platform/DurableFile.h"
#include "framework/runtime/ConfigFile.h"
#include "tests/support/TestSupport.h"

using namespace std::string_literals;
using testing_support::DebugLogContains;
using testing_support::DebugLogLines;
using testing_support::DebugLogLinesWith;
using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::WriteFile;

using testing_support::NoFreeDescriptors;

namespace {

class ConfigFileTest : public ::testing::Test {
protected:
    // Encryption is a static switch that decides whether "d.cfg" or its twin "d.cfge" is written.
    // Resetting it here keeps a test that stopped early with it on from changing the file names of
    // the next one.
    void SetUp() override { ConfigFile::TurnEncryption(false); }
};

struct Entry {
    std::string section;
    std::string key;
    std::string value;
};

// The entry, or "<missing>" when a lookup without fallback throws.
std::string Lookup(ConfigFile& store, const std::string& section, const std::string& key)
{
    try {
        // The false turns a miss into an exception instead of the empty default, so an entry that
        // holds an empty text can be told from one that is absent.
        return store.Value(section, key, "", false).Text();
    } catch (const ConfigFileError&) {
        return "<missing>";
    }
}

} // namespace

TEST_F(ConfigFileTest, ParsesLinesIntoSectionKeyAndValue)
{
    // One file text, the entries it must yield, and section/key pairs that a slightly different
    // parser would yield instead.
    struct Case {
        const char* name;
        std::string file;
        std::vector<Entry> present;
        std::vector<std::pair<std::string, std::string>> absent;
    };
    // The first closing bracket ends a section name, so "[a] ignored ]" is section a, and the
    // first equals sign ends a key, so "url=a=b" gives url the value "a=b". A line with no equals
    // sign becomes both key and value. The s suffix matters where the text holds a NUL: a plain
    // literal would end there when turned into a std::string.
    const std::vector<Case> cases = {
        {"sections and entries", "[game]\nmusicvol=64\nfps=1\n", {{"game", "musicvol", "64"}, {"game", "fps", "1"}}, {}},
        {"nothing trimmed", "[s]\n key = v \n", {{"s", " key ", " v "}}, {{"s", "key"}, {"s", " key"}}},
        {"last duplicate wins", "[s]\nk=1\nk=2\n", {{"s", "k", "2"}}, {}},
        {"line without equals", "hello\n", {{"", "hello", "hello"}}, {}},
        {"section without closing bracket", "[open\nk=v", {{"open", "k", "v"}}, {}},
        {"text after the closing bracket", "[a] ignored ]\nk=v\n", {{"a", "k", "v"}}, {{"a] ignored ", "k"}}},
        {"empty brackets", "[]\nk=v\n", {{"", "k", "v"}}, {}},
        {"entries before any section", "k=v\n[s]\nk=w\n", {{"", "k", "v"}, {"s", "k", "w"}}, {}},
        {"value keeps further equals", "url=a=b\n", {{"", "url", "a=b"}}, {}},
        {"empty key", "=v\n", {{"", "", "v"}}, {}},
        {"comments only in the first column", "#c=1\n;d=2\n #e=3\n", {{"", " #e", "3"}}, {{"", "#c"}, {"", ";d"}}},
        {"empty lines skipped", "\n\n[s]\n\nk=v\n\n", {{"s", "k", "v"}}, {}},
        {"section gathers both places", "[s]\na=1\n[t]\nb=2\n[s]\nc=3\n",
         {{"s", "a", "1"}, {"t", "b", "2"}, {"s", "c", "3"}}, {{"t", "a"}}},
        {"case-sensitive names", "[S]\nK=v\n", {{"S", "K", "v"}}, {{"s", "K"}, {"S", "k"}}},
        {"CR LF line ends", "[s]\r\nk=v\r\nj=w", {{"s", "k", "v"}, {"s", "j", "w"}}, {}},
        {"only one CR before LF dropped", "k=v\r\r\n", {{"", "k", "v\r"}}, {}},
        {"lone CR kept", "k=a\rb\n", {{"", "k", "a\rb"}}, {}},
        {"Ctrl-Z ends the file", "k=v\x1a\nafter=1\n"s, {{"", "k", "v"}}, {{"", "after"}}},
        {"NUL is an ordinary byte", "k=a\0b\n"s, {{"", "k", "a\0b"s}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("case.cfg", c.file);
        ConfigFile store("case.cfg");
        for (const Entry& e : c.present) {
            EXPECT_EQ(Lookup(store, e.section, e.key), e.value) << e.section << "/" << e.key;
        }
        for (const auto& [section, key] : c.absent) {
            EXPECT_EQ(Lookup(store, section, key), "<missing>") << section << "/" << key;
        }
        // Nothing beyond the listed entries.
        size_t keys = 0;
        // Several entries can share a section, and its keys must be counted once. For the case
        // with [s], [t] and [s] again, s adds 2 and t adds 1, which matches the 3 listed entries.
        // A case therefore has to list all entries of the sections it names.
        std::vector<std::string> seen;
        for (const Entry& e : c.present) {
            bool counted = false;
            for (const std::string& s : seen) {
                counted = counted || s == e.section;
            }
            if (!counted) {
                seen.push_back(e.section);
                keys += store.GetKeysInSection(e.section).size();
            }
        }
        EXPECT_EQ(keys, c.present.size());
        // Reading must not count as a change, or the destructor would rewrite a file that was
        // merely opened.
        EXPECT_FALSE(store.IsModified());
    }
}

TEST_F(ConfigFileTest, FlushRewritesSortedWithoutCommentsByteForByte)
{
    WriteFile("a.cfg", "# comment\r\n[zeta]\r\nb=2\r\na=1\r\n\r\n[alpha]\r\nx=y\r\n[]\r\nroot=1\r\n[ early]\r\ne=1\r\n");
    {
        ConfigFile store("a.cfg");
        // One real change is needed to get the file written at all, as a clean store leaves it
        // alone. The rewrite then drops the comment and the old blank lines and sorts by section
        // and key.
        EXPECT_TRUE(store.Write("alpha", "new", "n"));
        EXPECT_TRUE(store.IsModified());
        EXPECT_TRUE(store.Flush());
        EXPECT_FALSE(store.IsModified());
    }
    // " early/" sorts before "/root", so the empty section needs its bracket pair there.
    EXPECT_EQ(ReadFile("a.cfg"), "\r\n[ early]\r\ne=1\r\n"
                                 "\r\n[]\r\nroot=1\r\n"
                                 "\r\n[alpha]\r\nnew=n\r\nx=y\r\n"
                                 "\r\n[zeta]\r\na=1\r\nb=2\r\n");

    ConfigFile again("a.cfg");
    // Root follows the " early" section in the file. Without the "[]" line before it, it would
    // read back as a key of " early".
    EXPECT_EQ(Lookup(again, "", "root"), "1");
    EXPECT_EQ(Lookup(again, " early", "e"), "1");
    EXPECT_EQ(Lookup(again, "zeta", "b"), "2");
}

TEST_F(ConfigFileTest, EntriesOfTheEmptySectionComeFirstWithoutBrackets)
{
    {
        // The empty section sorts to the front here, and entries before the first bracket belong
        // to it anyway, so no "[]" is written. The end of the block runs the destructor, which
        // saves.
        ConfigFile store("b.cfg");
        store.Write("", "top", "1");
        store.Write("s", "k", "v");
    }
    EXPECT_EQ(ReadFile("b.cfg"), "top=1\r\n\r\n[s]\r\nk=v\r\n");
}

TEST_F(ConfigFileTest, CleanStoreWritesNothingAndDestructorFlushesChanges)
{
    WriteFile("c.cfg", "[s]\nk=v\n");
    {
        ConfigFile store("c.cfg");
        // Replacing the file behind the store's back makes a needless write visible: Flush reports
        // success, yet this text must still be there after the destructor too.
        WriteFile("c.cfg", "changed outside");
        EXPECT_TRUE(store.Flush());
    }
    EXPECT_EQ(ReadFile("c.cfg"), "changed outside");

    WriteFile("c.cfg", "[s]\nk=v\n");
    {
        ConfigFile store("c.cfg");
        // An int is stored as its digits, while float and double get six decimals, so 0.5f becomes
        // "0.500000". The order of the Write calls does not matter, the file is sorted by key.
        store.Write("s", "k", 5);
        store.Write("s", "f", 0.5f);
        store.Write("s", "d", 2.25);
    }
    EXPECT_EQ(ReadFile("c.cfg"), "\r\n[s]\r\nd=2.250000\r\nf=0.500000\r\nk=5\r\n");
}

TEST_F(ConfigFileTest, MissingFileLogsAndAWriteCreatesIt)
{
    {
        ConfigFile store("none.cfg");
        EXPECT_EQ(store.Value("s", "k", "dflt").Text(), "dflt");
        // A lookup that ends in its default neither stores that default nor creates the file; the
        // Write below is what makes the destructor save.
        EXPECT_FALSE(Exists("none.cfg"));
        store.Write("s", "k", "v");
    }
    EXPECT_TRUE(DebugLogContains("FILE NOT FOUND! - none.cfg"));
    EXPECT_EQ(ReadFile("none.cfg"), "\r\n[s]\r\nk=v\r\n");
}

// The files the program makes on its first save are missing on every first run: that is noted,
// not reported as an error; any other missing file, or one that is there but unreadable, is.
TEST_F(ConfigFileTest, AFirstRunFileThatIsNotThereIsNoError)
{
    WriteFile("locked.cfg", "[s]\r\nk=v\r\n");
    chmod("locked.cfg", 0);
    // Permissions do not stop root, so for root the file opens despite mode 0 and the last check
    // has to be skipped.
    const bool canRead = access("locked.cfg", R_OK) == 0; // root reads it anyway
    {
        ConfigFile first("first.cfg", nullptr, false, false, false, ConfigFile::Absence::FirstRun);
        ConfigFile other("other.cfg", nullptr, false, false, false, ConfigFile::Absence::Error);
        ConfigFile locked("locked.cfg", nullptr, false, false, false, ConfigFile::Absence::FirstRun);
    }
    const auto errorFor = [](const std::string& name) {
        bool error = false;
        // Searching backwards from position 0 is a test for a prefix. With several matching lines
        // the last one decides, and with none the answer is false, which is why the presence of
        // the first.cfg line is checked separately.
        for (const std::string& line : DebugLogLinesWith({"FILE NOT FOUND! - " + name})) {
            error = line.rfind("***ERROR***", 0) == 0;
        }
        return error;
    };
    EXPECT_TRUE(DebugLogContains("FILE NOT FOUND! - first.cfg"));
    EXPECT_FALSE(errorFor("first.cfg"));
    EXPECT_TRUE(errorFor("other.cfg"));
    if (!canRead) {
        EXPECT_TRUE(errorFor("locked.cfg"));
    }
    chmod("locked.cfg", 0644);
}

TEST_F(ConfigFileTest, LookupFallsBackToParentThenDefault)
{
    WriteFile("parent.cfg", "[main]\ntitle=Parent\n");
    WriteFile("child.cfg", "[main]\nown=1\n");
    ConfigFile parent("parent.cfg");
    ConfigFile child("child.cfg", &parent);

    EXPECT_EQ(child.Value("main", "own", "x").Text(), "1");
    EXPECT_EQ(child.NumErrors(), 0);

    // A value found in the parent still counts as an error of the child, whose own file lacks it;
    // the parent had a hit and counts nothing. When both miss, as with "nowhere" below, both
    // counters go up by one.
    EXPECT_EQ(child.Value("main", "title", "x").Text(), "Parent");
    EXPECT_EQ(child.NumErrors(), 1);
    EXPECT_EQ(parent.NumErrors(), 0);

    EXPECT_EQ(child.Value("main", "nowhere", "dflt").Text(), "dflt");
    EXPECT_EQ(child.NumErrors(), 2);
    EXPECT_EQ(parent.NumErrors(), 1);

    // A numeric default passes through text with six decimals, so 16 comes back as "16.000000" and
    // converts to 16.0 again.
    EXPECT_EQ(child.Value("main", "size", 16).Text(), "16.000000");
    EXPECT_EQ(static_cast<double>(child.Value("main", "size", 16)), 16.0);

    // The false shuts out the parent as well as the default: the parent does have a title, but the
    // child's miss throws.
    EXPECT_THROW(child.Value("main", "title", "x", false), ConfigFileError);
    EXPECT_NO_THROW(child.Value("main", "nowhere", "x", true));
    EXPECT_FALSE(child.IsModified());
}

TEST_F(ConfigFileTest, MissIsLoggedAtLevelOneWithTheReadersName)
{
    testing_support::FakeTicks ticks;
    WriteFile("m.cfg", "[main]\n");
    ConfigFile quiet("m.cfg");
    // At the log level a new store starts with, a miss leaves no line; the store below raises its
    // own level first.
    quiet.Value("main", "title", "");
    EXPECT_FALSE(DebugLogContains("does not exist"));

    ConfigFile store("m.cfg");
    store.SetLogLevel(2);
    // The key is full of printf conversions and has to reach the log as plain text. Used as a
    // format, %s and %n would read and write through arguments that do not exist.
    store.Value("main", "%s%n%s", "");
    store.Value("main", "title", "");
    std::vector<std::string> lines = DebugLogLines();
    // Compares whole lines, so the file name in front and the end of the message are checked too.
    auto has = [&](const std::string& line) {
        for (const std::string& l : lines) {
            if (l == line) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(has(store.GetFullName() + ": INFO: Config File main/title does not exist"));
    EXPECT_TRUE(has(store.GetFullName() + ": INFO: Config File main/%s%n%s does not exist"));
}

// Collects what RecordMiss is told, in call order. The test clears it before it sets the observer,
// so that just its own misses are compared.
std::vector<std::string> g_observedMisses;

void RecordMiss(const std::string& fileName, const std::string& section, const std::string& key)
{
    g_observedMisses.push_back(fileName + " " + section + "/" + key);
}

// The observer learns which file lacks a key whatever the log level, and the log stays silent.
TEST_F(ConfigFileTest, MissObserverIsToldTheFileOfEveryMissOrMalformedValue)
{
    WriteFile("a.cfg", "[main]\ntitle=x\npos=3\n");
    WriteFile("b.cfg", "[main]\n");
    g_observedMisses.clear();
    ConfigFile::SetMissObserver(RecordMiss);
    {
        ConfigFile parent("a.cfg");
        ConfigFile child("b.cfg", &parent);
        // The parent has this title, but the report names b.cfg, the file that lacks it, and the
        // parent's hit adds no report. The next two show that a value without a comma is reported
        // like a missing key, and that a miss is reported even when it throws.
        child.Value("main", "title", "");
        parent.ValueAsPoint("main", "pos", Point(0, 0));
        EXPECT_THROW(parent.Value("main", "gone", "", false), ConfigFileError);
    }
    // The observer is static, so it would still be called for stores built later. The lookup of
    // "late" proves that it is gone.
    ConfigFile::SetMissObserver(nullptr);
    ConfigFile after("b.cfg");
    after.Value("main", "late", "");
    EXPECT_EQ(g_observedMisses, (std::vector<std::string>{"b.cfg main/title", "a.cfg main/pos", "a.cfg main/gone"}));
    EXPECT_FALSE(DebugLogContains("does not"));
}

TEST_F(ConfigFileTest, ListingsFollowMapOrder)
{
    WriteFile("l.cfg", "[frame00002-00001]\nimg=c\n[frame00001-00000]\nimg=a\nx=b\n[other]\nk=v\n");
    ConfigFile store("l.cfg");
    // The listing holds one name per entry, not per section: frame00001-00000 has the keys img and
    // x and so appears twice. Callers that want distinct sections must drop the repeats.
    EXPECT_EQ(store.GetSectionsThatStartWith("frame"),
              (std::vector<std::string>{"frame00001-00000", "frame00001-00000", "frame00002-00001"}));
    // The prefix is matched against section and key joined by a slash, so it can reach into the
    // key and pick out the single entry x.
    EXPECT_EQ(store.GetSectionsThatStartWith("frame00001-00000/x"), (std::vector<std::string>{"frame00001-00000"}));
    EXPECT_EQ(store.GetKeysInSection("frame00001-00000"), (std::vector<std::string>{"img", "x"}));
    // Unlike the prefix search, this needs the whole section name, so "frame" matches nothing.
    EXPECT_TRUE(store.GetKeysInSection("frame").empty());
}

TEST_F(ConfigFileTest, DeletesMarkTheStoreModified)
{
    WriteFile("d.cfg", "[a]\nk=1\nj=2\n[b]\nk=3\n");
    {
        ConfigFile store("d.cfg");
        // Deleting a section that does not exist still marks a store that has entries as modified.
        // In an empty store it does not, while DeleteKey sets the mark even there, as the end of
        // this test shows.
        store.DeleteSection("nosuch");
        EXPECT_TRUE(store.IsModified());
        // Clears the mark, so that the check below depends on the two deletions that follow and
        // not on the one above.
        store.Flush();
        store.DeleteKey("a", "j");
        store.DeleteSection("b");
        EXPECT_TRUE(store.IsModified());
    }
    EXPECT_EQ(ReadFile("d.cfg"), "\r\n[a]\r\nk=1\r\n");

    ConfigFile empty("empty.cfg");
    empty.DeleteSection("a");
    EXPECT_FALSE(empty.IsModified());
    empty.DeleteKey("a", "k");
    EXPECT_TRUE(empty.IsModified());
}

TEST_F(ConfigFileTest, RefusesNamesThatWouldReadBackAsSomethingElse)
{
    // Each name would change meaning on the way back. Key "a=b" with value v would be written as
    // "a=b=v" and read as key a with value "b=v"; section "a]b" would end at its bracket and read
    // as a. A leading #, ; or [ makes the line a comment or a section, and Ctrl-Z ends the file.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"s", "#key"}, {"s", ";key"}, {"s", "[key"}, {"s", "a=b"}, {"s", "a\nb"}, {"s", "a\rb"},
        {"s", "a\x1a"s}, {"a]b", "k"}, {"a/b", "k"}, {"a\nb", "k"},
    };
    ConfigFile store("r.cfg");
    for (const auto& [section, key] : refused) {
        SCOPED_TRACE(section + "/" + key);
        EXPECT_FALSE(store.Write(section, key, "v"));
        EXPECT_EQ(Lookup(store, section, key), "<missing>");
    }
    EXPECT_FALSE(store.IsModified());
    EXPECT_TRUE(DebugLogContains("WARNING: Config File refuses to write key s/#key"));
    EXPECT_TRUE(DebugLogContains("WARNING: Config File refuses to write section a]b/k"));

    // The leading space moves the # out of the first column, where it would start a comment. A
    // slash in a key is fine as well, since the joined name is split at its first slash.
    EXPECT_TRUE(store.Write("s", " #k", "fine"));
    EXPECT_TRUE(store.Write("s", "a/b", "fine"));
    // Values are not refused but altered: CR, LF and Ctrl-Z each become a space, which gives two
    // spaces between the words and one at the end.
    EXPECT_TRUE(store.Write("s", "v", "two\r\nlines\x1a"));
    EXPECT_EQ(Lookup(store, "s", "v"), "two  lines ");
}

// Whatever Write accepts comes back unchanged after a flush and a new read.
TEST_F(ConfigFileTest, AcceptedWritesSurviveFlushAndReread)
{
    // The fixed seed gives the same texts on each run, so a failure can be repeated. The alphabet
    // is mostly bytes with a meaning in the file format, and its s suffix keeps the NUL and the q
    // after it.
    std::mt19937 rng(1103);
    const std::string alphabet = "ab#;[]=/ \t\r\n\x1a\0q"s;
    auto randomText = [&](size_t maxLength) {
        std::string text(rng() % (maxLength + 1), ' ');
        for (char& c : text) {
            c = alphabet[rng() % alphabet.size()];
        }
        return text;
    };
    std::map<std::pair<std::string, std::string>, std::string> accepted;
    {
        ConfigFile store("p.cfg");
        for (int i = 0; i < 400; ++i) {
            Entry e{randomText(3), randomText(4), randomText(8)};
            if (store.Write(e.section, e.key, e.value)) {
                // Keeps the value as the store holds it, not as it was passed in, because Write
                // may have replaced line breaks with spaces. If a name comes up again, the later
                // value replaces the earlier one in both maps.
                accepted[{e.section, e.key}] = Lookup(store, e.section, e.key);
            }
        }
    }
    // Guards the loop below against passing with hardly anything to compare, should Write start
    // refusing nearly everything.
    ASSERT_GT(accepted.size(), 50u);
    ConfigFile again("p.cfg");
    for (const auto& [name, value] : accepted) {
        EXPECT_EQ(Lookup(again, name.first, name.second), value) << "[" << name.first << "] " << name.second;
    }
}

TEST_F(ConfigFileTest, FlushIntoMissingFolderLogsAndKeepsTheChanges)
{
    ConfigFile store("gone/x.cfg");
    store.Write("s", "k", "v");
    // The folder is not created by the flush. The changes stay in memory and stay marked, so the
    // same store can save them once the folder is there.
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.IsModified());
    EXPECT_TRUE(DebugLogContains("ERROR: cannot write gone/x.cfg"));

    std::filesystem::create_directory("gone");
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.IsModified());
    EXPECT_EQ(ReadFile("gone/x.cfg"), "\r\n[s]\r\nk=v\r\n");
}

TEST_F(ConfigFileTest, WriteThatCannotCompleteLeavesTheTargetIntact)
{
    const std::string original = "[s]\r\nk=old\r\n";
    WriteFile("big.cfg", original);
    ConfigFile store("big.cfg");
    // The entries take 67 to 69 bytes a line, about 27 KB together, well beyond the 8192 bytes
    // allowed below. The limit is thus hit in the middle of the write.
    for (int i = 0; i < 400; ++i) {
        store.Write("s", "key" + std::to_string(i), std::string(60, 'x'));
    }

    // A file-size limit makes the write fail part-way, as a full disk would.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit limited = saved;
    limited.rlim_cur = 8192;
    // Going over the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
    // the write call fails with an error instead, and that is the path under test. Lowering just
    // the soft limit allows it to be raised again afterwards.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    bool flushed = store.Flush();
    // The limit covers all files the process writes, so it is lifted before any check can fail and
    // print.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(flushed);
    EXPECT_TRUE(store.IsModified());
    EXPECT_EQ(ReadFile("big.cfg"), original);
    // The half-written temporary file must be gone too, and the real file still holds its old
    // bytes because it is replaced only after a complete write.
    EXPECT_FALSE(Exists("big.cfg.tmp"));

    EXPECT_TRUE(store.Flush());
    ConfigFile again("big.cfg");
    EXPECT_EQ(Lookup(again, "s", "key399"), std::string(60, 'x'));
}

// Stands in for the disk's syncs while it lives: each is recorded with the target's bytes at
// that moment, and answers `answer`.
struct RecordedSyncs {
    RecordedSyncs(std::string target, bool answer)
    {
        // The script keeps a pointer to this object, so the object has to stay where it is while
        // the script is set, and the destructor must take the script down. The target is read at
        // the moment of the sync, which shows whether the rename has happened yet.
        DurableFile::ScriptSync([this, target, answer](const std::string& path) {
            seen.push_back(path + ": " + ReadFile(target));
            return answer;
        });
    }
    ~RecordedSyncs() { DurableFile::ResetScripts(); }
    std::vector<std::string> seen;
};

// After a power loss a renamed file whose bytes never reached the disk can come back empty: the
// new file is synced before it replaces the old one, and its folder after.
TEST_F(ConfigFileTest, FlushSyncsTheNewFileBeforeTheRenameAndItsFolderAfter)
{
    std::filesystem::create_directory("sub");
    WriteFile("sub/d.cfg", "[s]\r\nk=old\r\n");
    ConfigFile store("sub/d.cfg");
    store.Write("s", "k", "new");
    RecordedSyncs syncs("sub/d.cfg", true);
    EXPECT_TRUE(store.Flush());
    // At the first sync the target still has its old bytes, so the rename has not happened. At the
    // second, on the folder, it already has the new ones.
    EXPECT_EQ(syncs.seen, (std::vector<std::string>{"sub/d.cfg.tmp: [s]\r\nk=old\r\n",
                                                    "sub: \r\n[s]\r\nk=new\r\n"}));
}

TEST_F(ConfigFileTest, AFlushWhoseBytesCannotBeSyncedLeavesTheOldFile)
{
    // Runs the same steps for the plain file and for the encrypted twin, as both must survive a
    // failed sync. The store is named d.cfg each time; the switch alone decides which file is
    // written.
    for (bool scrambled : {false, true}) {
        SCOPED_TRACE(scrambled ? "twin" : "plain");
        ConfigFile::TurnEncryption(scrambled);
        const std::string target = scrambled ? "d.cfge" : "d.cfg";
        {
            ConfigFile first("d.cfg");
            first.Write("s", "k", "old");
        }
        const std::string before = ReadFile(target);
        // An empty text here would make the comparisons below meaningless.
        ASSERT_NE(before, "");
        ConfigFile store("d.cfg");
        store.Write("s", "k", "new");
        {
            // The block ends the scripted failure, so that the later flush of the same store can
            // succeed with the changes it kept.
            RecordedSyncs failing(target, false);
            EXPECT_FALSE(store.Flush());
        }
        EXPECT_TRUE(store.IsModified());
        EXPECT_EQ(ReadFile(target), before);
        EXPECT_FALSE(Exists(target + ".tmp"));
        EXPECT_TRUE(store.Flush());
        EXPECT_NE(ReadFile(target), before);
    }
    ConfigFile::TurnEncryption(false);
}

// A file the program saves itself always holds these two keys and ends with a line end.
std::unique_ptr<ConfigFile> SavedFile(const std::string& name)
{
    // The list names required entries as section/key. A file that lacks one of them is taken as
    // damaged.
    return std::make_unique<ConfigFile>(name, std::vector<std::string>{"s/a", "s/b"});
}

TEST_F(ConfigFileTest, ADamagedSavedFileIsLoggedAndKeptAsideBeforeItIsSavedOver)
{
    // The bytes on disk, the reason the log must give, and what s/a reads as in spite of the
    // damage.
    struct Case {
        const char* bytes;
        const char* why;
        const char* a;
    };
    // A file with no entries is empty even if it has a line end. A last line without a line end,
    // or a Ctrl-Z after it, counts as cut short. When both keys are missing, the first in the list
    // is named, hence "without s/a" for the last case.
    const std::vector<Case> cases = {
        {"", "empty", "<missing>"},
        {"\r\n", "empty", "<missing>"},
        {"\r\n[s]\r\na=1\r\nb=2", "cut short", "1"},
        {"\r\n[s]\r\na=1\r\nb=2\r\n\x1a", "cut short", "1"},
        {"\r\n[s]\r\na=1\r\n", "without s/b", "1"},
        {"\r\n[other]\r\na=1\r\nb=2\r\n", "without s/a", "<missing>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Frees the first name for a kept copy; otherwise the second case would be put aside as
        // d.cfg.damaged2.
        std::filesystem::remove("d.cfg.damaged");
        WriteFile("d.cfg", c.bytes);
        auto store = SavedFile("d.cfg");
        EXPECT_TRUE(store->IsDamaged());
        EXPECT_TRUE(DebugLogContains("WARNING: d.cfg is damaged ("s + c.why + ")"));
        EXPECT_EQ(Lookup(*store, "s", "a"), c.a);
        // Both required keys are written, so that the saved file is whole again whichever of them
        // the damage took.
        store->Write("s", "a", "7");
        store->Write("s", "b", "8");
        EXPECT_TRUE(store->Flush());
        EXPECT_FALSE(store->IsDamaged());
        EXPECT_EQ(ReadFile("d.cfg.damaged"), c.bytes);
        auto saved = SavedFile("d.cfg");
        EXPECT_FALSE(saved->IsDamaged());
        EXPECT_EQ(Lookup(*saved, "s", "a") + Lookup(*saved, "s", "b"), "78");
    }

    // A whole file is neither logged nor kept aside, and a second damage gets a name of its own.
    auto whole = SavedFile("d.cfg");
    EXPECT_FALSE(whole->IsDamaged());
    whole->Write("s", "a", "9");
    EXPECT_TRUE(whole->Flush());
    // This is still the copy from the last case above: saving over a whole file neither replaces
    // it nor adds another.
    EXPECT_EQ(ReadFile("d.cfg.damaged"), "\r\n[other]\r\na=1\r\nb=2\r\n");
    EXPECT_FALSE(Exists("d.cfg.damaged2"));
    WriteFile("d.cfg", "");
    auto again = SavedFile("d.cfg");
    again->Write("s", "a", "1");
    EXPECT_TRUE(again->Flush());
    EXPECT_EQ(ReadFile("d.cfg.damaged"), "\r\n[other]\r\na=1\r\nb=2\r\n");
    // The second copy is numbered from 2 and the first is left alone, so an earlier damaged file
    // is not lost to a later one.
    EXPECT_EQ(ReadFile("d.cfg.damaged2"), "");
}

TEST_F(ConfigFileTest, ADamagedTwinGivesWayToAWholePlainFileAndIsKeptAside)
{
    ConfigFile::TurnEncryption(true);
    const std::string whole = "\r\n[s]\r\na=1\r\nb=2\r\n";
    WriteFile("source.cfg", whole);
    ASSERT_TRUE(ConfigFile::Encrypt("source.cfg", "source.cfge"));
    const std::string twin = ReadFile("source.cfge");
    // Dropping three bytes from the end removes the final line end, which makes the twin count as
    // cut short, while a=1 near its start can still be read.
    const std::string cut = twin.substr(0, twin.size() - 3);

    // The plain file holds 5 and 6 where the twin holds 1 and 2, so a lookup tells which of the
    // two was read.
    WriteFile("d.cfg", "\r\n[s]\r\na=5\r\nb=6\r\n");
    WriteFile("d.cfge", cut);
    {
        auto store = SavedFile("d.cfg");
        EXPECT_TRUE(DebugLogContains("WARNING: d.cfge is damaged (cut short)"));
        EXPECT_TRUE(DebugLogContains("WARNING: d.cfg is read in place of its damaged twin"));
        EXPECT_EQ(Lookup(*store, "s", "b"), "6");
        store->Write("s", "a", "7");
    }
    // The save at the end of the block moved the cut twin aside unchanged before the new value was
    // stored.
    EXPECT_EQ(ReadFile("d.cfge.damaged"), cut);
    EXPECT_EQ(Lookup(*SavedFile("d.cfg"), "s", "a"), "7");

    // Without a whole plain file, what the twin still holds is read.
    std::filesystem::remove("e.cfg");
    WriteFile("e.cfge", cut);
    EXPECT_EQ(Lookup(*SavedFile("e.cfg"), "s", "a"), "1");
    ConfigFile::TurnEncryption(false);
}

TEST_F(ConfigFileTest, ADamagedFileThatCannotBeKeptAsideIsNotSavedOver)
{
    WriteFile("d.cfg", "");
    WriteFile("d.cfg.damaged", "");
    // Takes the numbered names up to 100, the first copy having no number. With no name left for a
    // copy, the flush has to give up rather than destroy the damaged file.
    for (int n = 2; n <= 100; ++n) {
        WriteFile("d.cfg.damaged" + std::to_string(n), "");
    }
    auto store = SavedFile("d.cfg");
    store->Write("s", "a", "1");
    EXPECT_FALSE(store->Flush());
    EXPECT_TRUE(store->IsModified());
    EXPECT_TRUE(DebugLogContains("ERROR: the damaged d.cfg cannot be kept aside, it is not overwritten"));
    EXPECT_EQ(ReadFile("d.cfg"), "");
}

TEST_F(ConfigFileTest, FileThatIsThereButDoesNotReadIsNeverOverwritten)
{
    const std::string original = "[s]\r\nk=saved\r\nscore=1200\r\n";
    WriteFile("keep.cfg", original);
    // Its error line reaches the log before the descriptors run out: the sanitizers' type checks
    // need a free descriptor the first time they meet a type.
    ConfigFile opensTheLog("absent.cfg");
    std::unique_ptr<ConfigFile> store;
    {
        // With no descriptor free the file cannot be opened although it exists. The block gives
        // the descriptors back before the log and the file are read again.
        NoFreeDescriptors exhausted;
        store = std::make_unique<ConfigFile>("keep.cfg");
    }
    EXPECT_EQ(Lookup(*store, "s", "k"), "<missing>");
    EXPECT_TRUE(DebugLogContains("FILE NOT FOUND! - keep.cfg"));

    // The store looks empty, so saving it would replace the file by this one key and lose
    // score=1200. The failed read is remembered and blocks the flush even though the file could be
    // opened by now.
    store->Write("s", "k", "new");
    EXPECT_FALSE(store->Flush());
    EXPECT_TRUE(store->IsModified());
    EXPECT_TRUE(DebugLogContains("ERROR: keep.cfg was there but could not be read, it is not overwritten"));
    // The destructor flushes once more because the change is still pending, and it must hold back
    // in the same way.
    store.reset();
    EXPECT_EQ(ReadFile("keep.cfg"), original);

    // A file that is really missing is still created by the first flush.
    ConfigFile fresh("fresh.cfg");
    fresh.Write("s", "k", "v");
    EXPECT_TRUE(fresh.Flush());
}

TEST_F(ConfigFileTest, ToIntTruncatesAndSaturates)
{
    // Converting a double outside the int range is undefined in C++, so such values have to be
    // clamped first: 1e20 becomes INT_MAX, and NaN, which has no nearest end, becomes 0. Values in
    // range lose their fraction towards zero, -12.9 to -12.
    const std::vector<std::pair<double, int>> cases = {
        {12.9, 12}, {-12.9, -12}, {0.0, 0}, {2147483647.0, INT_MAX}, {1e20, INT_MAX}, {-1e20, INT_MIN},
        {HUGE_VAL, INT_MAX}, {-HUGE_VAL, INT_MIN}, {std::nan(""), 0},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(ConfigFile::ToInt(value), expected) << value;
    }
    WriteFile("n.cfg", "[scores]\nbig=99999999999999\n");
    ConfigFile store("n.cfg");
    EXPECT_EQ(ConfigFile::ToInt(store.Value("scores", "big", 0)), INT_MAX);
}

TEST_F(ConfigFileTest, ValueAsPointNeedsExactlyOneComma)
{
    // Blanks around a number and text after it are tolerated, so "7px,8px" is 7 and 8. The number
    // of parts is strict: "3" and "3,4,5" both give the whole fallback, not a half-filled point.
    // Huge parts are clamped to the int range.
    WriteFile("pt.cfg", "[p]\nok=3,4\nblanks= 10 , 20 \njunk=7px,8px\none=3\nthree=3,4,5\nhuge=99999999999,-99999999999\n");
    ConfigFile store("pt.cfg");
    store.SetLogLevel(2);
    const Point fallback(-1, -2);
    const std::vector<std::tuple<std::string, Point, int>> cases = {
        {"ok", Point(3, 4), 0},       {"blanks", Point(10, 20), 0},        {"junk", Point(7, 8), 0},
        {"one", fallback, 1},         {"three", fallback, 1},              {"missing", fallback, 1},
        {"huge", Point(INT_MAX, INT_MIN), 0},
    };
    for (const auto& [key, expected, errors] : cases) {
        SCOPED_TRACE(key);
        // The counter adds up over the store's life, so the difference is what a single lookup
        // contributed. A bad value counts one error, just like a missing one.
        int before = store.NumErrors();
        EXPECT_EQ(store.ValueAsPoint("p", key, fallback), expected);
        EXPECT_EQ(store.NumErrors() - before, errors);
    }
    EXPECT_TRUE(DebugLogContains("INFO: Config File p/three does not represent a Point"));
    EXPECT_TRUE(DebugLogContains("INFO: Config File p/missing does not exist"));
}

TEST_F(ConfigFileTest, ValueAsColorReadsThreeChannels)
{
    WriteFile("col.cfg", "[c]\nred=255,0,0\nover=256,0,0\nwrap=300,-1,7\nextra=1,2,3,4\ntwo=1,2\n");
    ConfigFile store("col.cfg");
    const Color fallback(9, 9, 9, 9);
    // Channels wrap to eight bits: 300 becomes 44, -1 becomes 255 and 256 becomes 0. If one was
    // out of range, alpha comes out as 0 instead of 255. A fourth number is ignored, but fewer
    // than three give the fallback.
    const std::vector<std::tuple<std::string, Color, int>> cases = {
        {"red", Color(255, 0, 0, 255), 0}, {"over", Color(0, 0, 0, 0), 0}, {"wrap", Color(44, 255, 7, 0), 0},
        {"extra", Color(1, 2, 3, 255), 0}, {"two", fallback, 1},          {"missing", fallback, 1},
    };
    for (const auto& [key, expected, errors] : cases) {
        SCOPED_TRACE(key);
        int before = store.NumErrors();
        EXPECT_EQ(store.ValueAsColor("c", key, fallback), expected);
        EXPECT_EQ(store.NumErrors() - before, errors);
    }
}

TEST_F(ConfigFileTest, TypedLookupsFallBackToTheParent)
{
    WriteFile("parent.cfg", "[t]\npos=5,6\nsize=640,480\ncolor=1,2,3\nbad=1\n");
    WriteFile("child.cfg", "[t]\nbad=nocomma\n");
    ConfigFile parent("parent.cfg");
    ConfigFile child("child.cfg", &parent);
    EXPECT_EQ(child.ValueAsPoint("t", "pos", Point()), Point(5, 6));
    EXPECT_EQ(child.ValueAsDimension("t", "size", Dimension()), Dimension(640, 480));
    EXPECT_EQ(child.ValueAsColor("t", "color", Color()), Color(1, 2, 3, 255));
    // Malformed in both: each store counts its own error, the default wins.
    EXPECT_EQ(child.ValueAsPoint("t", "bad", Point(7, 7)), Point(7, 7));
    // The child counts pos, size, color and bad, as none of them was usable in its own file. The
    // parent answered the first three and counts just bad.
    EXPECT_EQ(child.NumErrors(), 4);
    EXPECT_EQ(parent.NumErrors(), 1);

    ConfigFile alone("none.cfg");
    EXPECT_EQ(alone.ValueAsDimension("t", "size", Dimension(640, 480)), Dimension(640, 480));
}

TEST_F(ConfigFileTest, WrittenGeometryReadsBack)
{
    {
        ConfigFile store("g.cfg");
        store.Write("g", "pos", Point(-3, 12));
        store.Write("g", "size", Dimension(800, 600));
        store.Write("g", "color", Color(10, 20, 30, 40));
    }
    // A colour is saved without its alpha, so 40 is lost here and reads back as 255 below.
    EXPECT_EQ(ReadFile("g.cfg"), "\r\n[g]\r\ncolor=10,20,30\r\npos=-3,12\r\nsize=800,600\r\n");
    ConfigFile store("g.cfg");
    EXPECT_EQ(store.ValueAsPoint("g", "pos", Point()), Point(-3, 12));
    EXPECT_EQ(store.ValueAsDimension("g", "size", Dimension()), Dimension(800, 600));
    EXPECT_EQ(store.ValueAsColor("g", "color", Color()), Color(10, 20, 30, 255));
}

// A section read from a file may hold a slash, which Write refuses. A flush writes it back whole,
// never as a shorter section whose keys then read as comments or other keys; listings still split
// at the first slash.
TEST_F(ConfigFileTest, SectionsWithASlashSurviveAFlush)
{
    // The last four sections form two clashes: section p with key q/r and section p/q with key r
    // share the joined name p/q/r. The later line wins and also decides which section the entry is
    // saved under.
    const std::string file = "[a/#b]\nk=v\n[a/=b]\nk=w\n[a/[b]\nk=x\n[a/;b/c]\nk=y\n"
                             "[p]\nq/r=first\n[p/q]\nr=last\n[u/v]\nw=first\n[u]\nv/w=last\n";
    const std::vector<Entry> entries = {
        {"a/#b", "k", "v"}, {"a/=b", "k", "w"}, {"a/[b", "k", "x"}, {"a/;b/c", "k", "y"},
        {"p/q", "r", "last"}, {"u", "v/w", "last"},
    };
    // Split at the first slash, the four sections starting with "a/" all list under a, with the
    // rest of their names in front of the key. The order is by byte value: #, ;, =, [.
    const std::vector<std::string> keysOfA = {"#b/k", ";b/c/k", "=b/k", "[b/k"};
    WriteFile("s.cfg", file);
    {
        ConfigFile store("s.cfg");
        EXPECT_EQ(store.GetKeysInSection("a"), keysOfA);
        EXPECT_TRUE(store.Write("new", "k", "1"));
        EXPECT_TRUE(store.Flush());
    }
    std::string written = ReadFile("s.cfg");
    EXPECT_NE(written.find("\r\n[a/#b]\r\nk=v\r\n"), std::string::npos) << written;
    // Had the entry been saved under the short section, its line would be "#b/k=v", which reads
    // back as a comment and loses the value.
    EXPECT_EQ(written.find("#b/k"), std::string::npos) << written;

    ConfigFile again("s.cfg");
    for (const Entry& e : entries) {
        EXPECT_EQ(Lookup(again, e.section, e.key), e.value) << e.section << "/" << e.key;
    }
    EXPECT_EQ(Lookup(again, "new", "k"), "1");
    EXPECT_EQ(again.GetKeysInSection("a"), keysOfA);
    EXPECT_EQ(again.GetKeysInSection(""), std::vector<std::string>{});

    // A write through the short section takes the entry over; it then flushes under that one.
    EXPECT_FALSE(again.Write("a", "#b/k", "z"));
    EXPECT_TRUE(again.Write("p", "q/r", "written"));
    EXPECT_TRUE(again.Flush());
    ConfigFile third("s.cfg");
    // The entry now sits under [p] as q/r, yet the lookup as p/q and r still finds it, because
    // both spellings join to the same name.
    EXPECT_EQ(Lookup(third, "p/q", "r"), "written");
    EXPECT_EQ(Lookup(third, "a/#b", "k"), "v");
}
