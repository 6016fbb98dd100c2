/*
 * Checks two decisions about the SDL library the game runs on: whether its version belongs to the
 * layer, and which video hints to set. Version, GPU and environment are passed in, so the tables
 * below cover cases the test machine does not have.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/platform/SdlRuntime.h"

namespace {

using Hint = SdlRuntime::Hint;

TEST(SdlRuntime, TheLayerIsToldApartFromClassicSdlByItsVersion)
{
    struct Case {
        int major, minor, patch;
        bool layer;
    };
    // The border lies between patch 49 and 50 of version 1.2. The 2.0.60 row shows that a high
    // patch number alone is not enough.
    const Case cases[] = {
        {1, 2, 15, false}, {1, 2, 49, false}, {1, 2, 50, true}, {1, 2, 60, true}, {2, 0, 60, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SdlRuntime::IsLayerVersion(c.major, c.minor, c.patch), c.layer)
            << c.major << "." << c.minor << "." << c.patch;
    }
}

// Only the layer without a GPU is steered to the software renderer, and what the user set in the
// environment stays as it is.
TEST(SdlRuntime, VideoHintsGoOnlyToTheLayerWithoutAGpuAndNeverOverTheUsersOwn)
{
    const Hint renderer{"SDL_RENDER_DRIVER", "software"};
    const Hint framebuffer{"SDL_FRAMEBUFFER_ACCELERATION", "0"};
    struct Case {
        const char* name;
        bool layer;
        bool gpu;
        std::map<std::string, std::string> environment;
        std::vector<Hint> hints;
    };
    // The hints are compared as a vector, so their order counts too: renderer first, then
    // framebuffer.
    const std::vector<Case> cases = {
        {"classic SDL", false, false, {}, {}},
        {"the layer on a GPU", true, true, {}, {}},
        {"the layer without a GPU", true, false, {}, {renderer, framebuffer}},
        {"the user chose a renderer", true, false, {{"SDL_RENDER_DRIVER", "opengl"}}, {framebuffer}},
        {"the user chose both", true, false,
         {{"SDL_RENDER_DRIVER", "opengles2"}, {"SDL_FRAMEBUFFER_ACCELERATION", "1"}}, {}},
        {"an empty value is the user's too", true, false, {{"SDL_FRAMEBUFFER_ACCELERATION", ""}}, {renderer}},
    };
    for (const Case& c : cases) {
        // Like getenv, this gives null for an unset name but a pointer to "" for an empty value,
        // and the last case depends on that difference.
        const auto read = [&c](const char* name) -> const char* {
            auto it = c.environment.find(name);
            return it == c.environment.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(SdlRuntime::VideoHints(c.layer, c.gpu, read), c.hints) << c.name;
    }
}

} // namespace
