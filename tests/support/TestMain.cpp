#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "framework/runtime/ConfigFile.h"
#include "framework/runtime/Debug.h"
#include "framework/runtime/DebugLifetime.h"
#include "framework/runtime/Random.h"
#include "framework/runtime/Ticks.h"

namespace {

// Every test runs in a fresh temporary working directory with its own "debug.txt".
class FreshWorkingDirectory : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& info) override
    {
        _home = std::filesystem::current_path();
        std::string stem = std::filesystem::temp_directory_path() / "orvandel-test-XXXXXX";
        if (!mkdtemp(stem.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        _dir = stem;
        std::filesystem::current_path(_dir);
        (void)info;
        Debug::CloseDebugFile();
        DebugLifetime::ResetProbe();
        Random::SetDrawSource(nullptr);
        Random::SetSeed(1);
        Ticks::ResetSource();
        // Tests see plain configuration files unless they are about the twins.
        ConfigFile::TurnEncryption(false);
    }

    void OnTestEnd(const ::testing::TestInfo& info) override
    {
        Debug().DebugOn(true);
        Debug::CloseDebugFile();
        std::filesystem::current_path(_home);
        if (info.result()->Passed() || std::getenv("ORVANDEL_KEEP_TEST_DIRS") == nullptr) {
            std::error_code ignored;
            std::filesystem::remove_all(_dir, ignored);
        } else {
            std::printf("test directory kept: %s\n", _dir.c_str());
        }
    }

private:
    std::filesystem::path _home;
    std::filesystem::path _dir;
};

// A run meant for one SDL runtime that loaded another would prove nothing about it.
bool LinkedSdlIsTheExpectedOne()
{
    const char* expected = std::getenv("ORVANDEL_EXPECT_SDL_VERSION");
    if (expected == nullptr) {
        return true;
    }
    const SDL_version* linked = SDL_Linked_Version();
    const std::string version = std::to_string(linked->major) + "." + std::to_string(linked->minor) + "." +
        std::to_string(linked->patch);
    if (version == expected) {
        return true;
    }
    std::fprintf(stderr, "SDL %s is loaded, but this run is meant for SDL %s\n", version.c_str(), expected);
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Classic SDL picks a terminal or a sound device of its own otherwise.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!LinkedSdlIsTheExpectedOne()) {
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshWorkingDirectory);
    return RUN_ALL_TESTS();
}
