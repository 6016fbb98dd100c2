/*
 * Drives File through real files in the working directory and compares its return values with the
 * bytes left on disk. The state goes from never opened to failed or open and then to closed, and
 * the tests expect reads, writes and seeks to fail unless the file is open. Names are relative, so
 * the state test needs data.txt to be absent when it begins.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/runtime/File.h"
#include "tests/support/TestSupport.h"

using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::WriteFile;

TEST(File, StatesFollowOpenAndClose)
{
    File file("data.txt");
    EXPECT_EQ(file.GetState(), File::StateNeverOpened);
    file.Close();
    EXPECT_EQ(file.GetState(), File::StateNeverOpened) << "closing a file never opened changes nothing";

    char buffer[8] = {};
    EXPECT_FALSE(file.OpenR());
    EXPECT_EQ(file.GetState(), File::StateFailed);
    EXPECT_EQ(file.Read(buffer, 1), 0);
    EXPECT_EQ(file.Write("x"), 0);
    EXPECT_EQ(file.Tell(), -1);
    EXPECT_EQ(file.Seek(0, 0), -1);
    file.Close();
    EXPECT_EQ(file.GetState(), File::StateFailed);

    EXPECT_TRUE(file.OpenW());
    EXPECT_EQ(file.GetState(), File::StateOpen);
    // Write returns 1 for success, not a character count; the 5 characters show up in Tell.
    EXPECT_EQ(file.Write("hello"), 1);
    EXPECT_EQ(file.Tell(), 5);
    file.Close();
    EXPECT_EQ(file.GetState(), File::StateClosed);
    EXPECT_EQ(file.Write("lost"), 0);

    EXPECT_TRUE(file.OpenA());
    EXPECT_EQ(file.Write(" world"), 1);
    // Opening again without a Close replaces the stream (and must not leak the old one).
    EXPECT_TRUE(file.OpenR());
    // Seek returns the new position. Origin 0 counts from the start, and origin 2 below counts
    // from the end: 11 - 5 = 6.
    EXPECT_EQ(file.Seek(6, 0), 6);
    EXPECT_EQ(file.Read(buffer, 5), 1);
    EXPECT_EQ(std::string(buffer, 5), "world");
    EXPECT_EQ(file.Seek(-5, 2), 6);
    file.Close();
    EXPECT_EQ(ReadFile("data.txt"), "hello world");
}

TEST(File, ExtensionIsTheTextAfterTheLastDot)
{
    const struct {
        const char* path;
        const char* extension;
    } cases[] = {
        {"images/gem.b.gif", "gif"},
        {"plain", ""},
        {"trailing.", ""},
        {"sounds/AU_MATCH.wav", "wav"},
    };
    for (const auto& c : cases) {
        File file(c.path);
        EXPECT_STREQ(file.GetExtension(), "") << "set by Open, not by the constructor";
        // The open's result is not checked, as the case looks only at the extension: gem.b.gif
        // must give gif, not b.gif.
        file.OpenR();
        EXPECT_STREQ(file.GetExtension(), c.extension) << c.path;
    }
}

TEST(File, WriteCountPicksHowMuchOfTheText)
{
    // A count of -1, 0 or more than the text's length writes the whole text, while 3 cuts hello to
    // hel. Empty text writes nothing and returns 0 even with a count of 4.
    const struct {
        const char* text;
        int count;
        int result;
        const char* written;
    } cases[] = {
        {"hello", -1, 1, "hello"}, {"hello", 0, 1, "hello"}, {"hello", 5, 1, "hello"},
        {"hello", 50, 1, "hello"}, {"hello", 3, 1, "hel"},   {"", 4, 0, ""},
    };
    for (const auto& c : cases) {
        File file("out.txt");
        ASSERT_TRUE(file.OpenW());
        EXPECT_EQ(file.Write(c.text, c.count), c.result) << c.text << " " << c.count;
        file.Close();
        EXPECT_EQ(ReadFile("out.txt"), c.written) << c.text << " " << c.count;
    }
}

TEST(File, ReadIsAllOrNothing)
{
    WriteFile("four.bin", "abcd");
    File file("four.bin");
    ASSERT_TRUE(file.OpenR());
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, 10), 0);
    // The failed read may have moved the position, so go back to the start before asking for
    // exactly the 4 bytes there.
    EXPECT_EQ(file.Seek(0, 0), 0);
    EXPECT_EQ(file.Read(buffer, 4), 1);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    EXPECT_EQ(file.Read(nullptr, 1), 0);
}

TEST(File, FlushReopensForAppending)
{
    File file("log.txt");
    ASSERT_TRUE(file.OpenW());
    file.Write("ab");
    file.Flush();
    EXPECT_EQ(file.GetState(), File::StateOpen);
    EXPECT_EQ(ReadFile("log.txt"), "ab") << "flushed data is on disk";
    // This must land after ab; a Flush that reopened by truncating would leave only cd.
    file.Write("cd");
    file.Close();
    EXPECT_EQ(ReadFile("log.txt"), "abcd");

    File fresh("new.txt");
    // Flush opens even a file that was never opened, so the write below succeeds.
    fresh.Flush();
    EXPECT_EQ(fresh.GetState(), File::StateOpen);
    EXPECT_EQ(fresh.Write("x"), 1);
    fresh.Close();
    EXPECT_EQ(ReadFile("new.txt"), "x");
}

TEST(File, DeleteRemovesTheFile)
{
    WriteFile("gone.txt", "x");
    EXPECT_EQ(File::Delete("gone.txt"), 0);
    EXPECT_FALSE(Exists("gone.txt"));
    EXPECT_NE(File::Delete("gone.txt"), 0);
}
