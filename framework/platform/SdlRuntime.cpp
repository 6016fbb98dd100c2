/*
 * Decides whether SDL should be steered to software drawing and sets the environment variables for
 * it. PrepareVideo gathers the facts, VideoHints picks the hints from them without touching the
 * environment, and PrepareVideo then applies them.
 */
#include "framework/platform/SdlRuntime.h"

#include <cstdlib>
#include <filesystem>

#include <SDL.h>

bool SdlRuntime::IsLayerVersion(int major, int minor, int patch)
{
    // 1.2.68 counts as the layer, 1.2.15 does not.
    return major == 1 && minor == 2 && patch >= 50;
}

bool SdlRuntime::OnLayer()
{
    const SDL_version* linked = SDL_Linked_Version();
    return linked && IsLayerVersion(linked->major, linked->minor, linked->patch);
}

bool SdlRuntime::HasGpuRenderNode()
{
    std::error_code error;
    // With the error code passed, a missing folder gives an empty walk instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        // Matches at the start only: "renderD128" counts, "card0" does not.
        if (entry.path().filename().string().rfind("renderD", 0) == 0) {
            return true;
        }
    }
    return false;
}

std::vector<SdlRuntime::Hint> SdlRuntime::VideoHints(bool onLayer, bool gpu,
                                                     const std::function<const char*(const char*)>& readEnvironment)
{
    std::vector<Hint> hints;
    if (!onLayer || gpu) {
        return hints;
    }
    // Both are needed: the software renderer alone still gets a window surface that SDL2
    // backs with an OpenGL texture of its own.
    const Hint wanted[] = {{"SDL_RENDER_DRIVER", "software"}, {"SDL_FRAMEBUFFER_ACCELERATION", "0"}};
    for (const Hint& hint : wanted) {
        // A missing reader counts as nothing set.
        if (!readEnvironment || !readEnvironment(hint.name.c_str())) {
            hints.push_back(hint);
        }
    }
    return hints;
}

void SdlRuntime::PrepareVideo()
{
    const bool onLayer = OnLayer();
    const auto read = [](const char* name) -> const char* { return std::getenv(name); };
    for (const Hint& hint : VideoHints(onLayer, onLayer && HasGpuRenderNode(), read)) {
        // The final 0 keeps a value that is already there.
        setenv(hint.name.c_str(), hint.value.c_str(), 0);
    }
}
