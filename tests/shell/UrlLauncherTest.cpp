/*
 * Checks three stages of opening a web link: the verdict on an address, the refusal of a bad one
 * before a replaceable launcher is called, and the start of a real xdg-open process. The process
 * tests use files in the current directory and change PATH for the whole test process, so SetUp
 * and TearDown must stay paired. The started script runs on its own, so its result is polled for
 * against a deadline.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/stat.h>

#include "framework/platform/UrlLauncher.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::ReadFile;
using testing_support::TestDir;
using testing_support::WriteFile;

namespace {

TEST(UrlLauncherTest, OnlyPlainWebAddressesPass)
{
    struct Case {
        std::string address;
        UrlLauncher::Verdict verdict;
    };
    const std::vector<Case> cases = {
        {"https://example.org/", UrlLauncher::Openable},
        {"HTTP://example.org/a?b=1&c=$(x)", UrlLauncher::Openable},
        {"https://example.org/" + std::string(2048 - 20, 'a'), UrlLauncher::Openable},
        {"https://example.org/" + std::string(2048 - 19, 'a'), UrlLauncher::TooLong},
        {"", UrlLauncher::NoLink},
        {"0", UrlLauncher::NoLink},
        {"http://", UrlLauncher::NotWeb},
        {"--help", UrlLauncher::NotWeb},
        {"file:///etc/passwd", UrlLauncher::NotWeb},
        {"/usr/bin/xterm", UrlLauncher::NotWeb},
        {"mailto:a@example.org", UrlLauncher::NotWeb},
        {"https://example.org/a b", UrlLauncher::BadCharacter},
        {"https://example.org/\t", UrlLauncher::BadCharacter},
        {std::string("https://example.org/\0x", 22), UrlLauncher::BadCharacter},
        {"https://example.org/\x7f", UrlLauncher::BadCharacter},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UrlLauncher::Check(c.address), c.verdict) << c.address.substr(0, 60);
    }
}

TEST(UrlLauncherTest, ARefusedAddressNeverReachesTheLauncher)
{
    std::vector<std::string> seen;
    UrlLauncher::SetLauncher([&seen](const std::string& address) {
        seen.push_back(address);
        return true;
    });
    std::string problem;
    EXPECT_FALSE(UrlLauncher::Open("file:///etc/passwd", &problem));
    EXPECT_EQ(problem, "not an http or https address");
    EXPECT_TRUE(UrlLauncher::Open("https://example.org/"));
    // The launcher refers to the local seen, so it must be taken out before the test returns.
    UrlLauncher::SetLauncher(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"https://example.org/"}));
}

// A stand-in opener first on PATH: it writes the arguments it got, one a line.
class SpawnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* path = std::getenv("PATH");
        _savedPath = path ? path : "";
        fs::create_directories("bin");
        // Writing under a temporary name and renaming makes the args file appear only once
        // complete, so a test waiting for it can't read half of it.
        WriteFile("bin/xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args.tmp\"\n"
                                  "mv \"$0.args.tmp\" \"$0.args\"\n");
        chmod("bin/xdg-open", 0755);
        // The old PATH stays behind the new entry because the script itself needs mv.
        setenv("PATH", (TestDir() + "/bin:" + _savedPath).c_str(), 1);
    }
    void TearDown() override { setenv("PATH", _savedPath.c_str(), 1); }

    std::string _savedPath;
};

TEST_F(SpawnTest, TheAddressArrivesAsOneArgumentUntouchedByAShell)
{
    // Were a shell to read this, touch would create pwned; ${IFS} yields the blank without one in
    // the address.
    const std::string address = "https://example.org/a?b=1&c=$(touch${IFS}pwned);d=`id`|e'f\"g";
    pid_t pid = 0;
    std::string problem;
    ASSERT_TRUE(UrlLauncher::Spawn(address, &pid, &problem)) << problem;
    ASSERT_GT(pid, 0);

    auto until = std::chrono::steady_clock::now() + 60s;
    while (!fs::exists("bin/xdg-open.args") && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(ReadFile("bin/xdg-open.args"), address + "\n");
    EXPECT_FALSE(fs::exists("pwned"));

    // Reaped once it ended: a zombie would still answer kill 0.
    while (kill(pid, 0) == 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_NE(kill(pid, 0), 0) << "the opener was left a zombie";
}

TEST_F(SpawnTest, NoOpenerOnThePathIsAFailedLaunch)
{
    // The saved PATH is left off, or an xdg-open installed on the machine could be found.
    setenv("PATH", (TestDir() + "/nothing-here").c_str(), 1);
    std::string problem;
    EXPECT_FALSE(UrlLauncher::Spawn("https://example.org/", nullptr, &problem));
    EXPECT_NE(problem.find("xdg-open could not be started"), std::string::npos) << problem;
}

} // namespace
