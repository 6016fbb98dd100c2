/*
 * Checks how a notice address is read from a menu file and stored for it, where the file may exist
 * in two forms: the plain menu.cfg and a scrambled twin, menu.cfge. With ConfigFile's encryption
 * switched on, opening the plain file writes the twin; the tests use this to prepare twins and to
 * read back what StoredNotice has stored. An address of "0" stands for no notice.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/runtime/ConfigFile.h"
#include "game/flow/StoredNotice.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

const std::string kMenu = "menu.cfg";
const std::string kTwin = "menu.cfge";
const std::string kNotice = "ood*http://example.org/orvandel";

// The fadetime entry has nothing to do with the notice; it lets a test see that the rest of the
// file is carried into the twin.
std::string MenuWith(const std::string& url) { return "[menu]\r\nfadetime=300\r\n[promolink]\r\nurl=" + url + "\r\n"; }

// The notice as the game's menu reader finds it, scrambling on as in the game.
std::string GameReadsNotice()
{
    ConfigFile::TurnEncryption(true);
    ConfigFile menu(kMenu);
    // A missing entry gives the same "0" as a stored none.
    std::string url = menu.Value("promolink", "url", "0").Text();
    ConfigFile::TurnEncryption(false);
    return url;
}

} // namespace

TEST(StoredNoticeTest, ReadsTheTwinFirstAndThePlainFileOnlyWithoutOne)
{
    struct Case {
        const char* name;
        const char* plain;  // nullptr: no file
        const char* twinUrl;  // nullptr: no twin
        StoredNotice::ReadResult result;
        const char* notice;
    };
    // The fifth case settles the order: a twin that says "0" wins over a plain file with a notice,
    // so a twin's none is an answer and not a reason to look further.
    const Case cases[] = {
        {"nothing there", nullptr, nullptr, StoredNotice::NoNotice, ""},
        {"the data set's none", "0", nullptr, StoredNotice::NoNotice, ""},
        {"a plain notice", kNotice.c_str(), nullptr, StoredNotice::Found, kNotice.c_str()},
        {"the game's twin over the data set's none", "0", kNotice.c_str(), StoredNotice::Found, kNotice.c_str()},
        {"a twin that holds none", kNotice.c_str(), "0", StoredNotice::NoNotice, ""},
        {"only a twin", nullptr, kNotice.c_str(), StoredNotice::Found, kNotice.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one directory, so files of the case before would change the result.
        fs::remove(kMenu);
        fs::remove(kTwin);
        if (c.twinUrl) {
            // The twin as the game's own store writes it.
            WriteFile(kMenu, MenuWith(c.twinUrl));
            ConfigFile::TurnEncryption(true);
            { ConfigFile make(kMenu); }
            ConfigFile::TurnEncryption(false);
            ASSERT_TRUE(Exists(kTwin));
            fs::remove(kMenu);
        }
        // Written after the twin is made, so the two files can hold different addresses.
        if (c.plain) {
            WriteFile(kMenu, MenuWith(c.plain));
        }
        const bool twinBefore = Exists(kTwin);
        // Filled beforehand, so the cases without a notice show that Read empties the string.
        std::string notice = "left over";
        EXPECT_EQ(StoredNotice::Read(kMenu, notice), c.result);
        EXPECT_EQ(notice, c.notice);
        EXPECT_EQ(Exists(kTwin), twinBefore) << "a read makes or removes no twin";
    }
}

TEST(StoredNoticeTest, ATwinThatDoesNotReadIsNotTakenForThePlainFilesNotice)
{
    WriteFile(kMenu, MenuWith(kNotice));
    // A directory under the twin's name exists but cannot be read as a file. The plain file holds
    // a notice here, so falling back to it would give Found.
    fs::create_directory(kTwin);
    std::string notice;
    EXPECT_EQ(StoredNotice::Read(kMenu, notice), StoredNotice::Unreadable);
    EXPECT_EQ(notice, "");
}

TEST(StoredNoticeTest, StoresTheNoticeInTheTwinAndLeavesThePlainFileAsShipped)
{
    const std::string shipped = MenuWith("0");
    WriteFile(kMenu, shipped);
    ASSERT_TRUE(StoredNotice::Store(kMenu, kNotice));
    EXPECT_EQ(ReadFile(kMenu), shipped);
    ASSERT_TRUE(Exists(kTwin));
    EXPECT_EQ(GameReadsNotice(), kNotice);
    // Needed for the lookup below to go to the twin. The default there is 0.0, so "300" must come
    // from the file.
    ConfigFile::TurnEncryption(true);
    ConfigFile menu(kMenu);
    EXPECT_EQ(menu.Value("menu", "fadetime", 0.0).Text(), "300") << "the rest of the file comes along";
}

TEST(StoredNoticeTest, StoresNothingForNoNoticeOrNoFile)
{
    WriteFile(kMenu, MenuWith("0"));
    for (const char* none : {"", "0"}) {
        EXPECT_FALSE(StoredNotice::Store(kMenu, none)) << none;
    }
    EXPECT_FALSE(Exists(kTwin));
    // Without a plain file there is nothing to copy into a twin, so a valid notice is refused as
    // well.
    EXPECT_FALSE(StoredNotice::Store("missing.cfg", kNotice));
    EXPECT_FALSE(Exists("missing.cfge"));
}
