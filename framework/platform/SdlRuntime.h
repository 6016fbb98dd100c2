#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/Export.h"

// Which SDL 1.2 the process runs on, and what it is told before its video starts. The layer
// over SDL2 draws the screen through an SDL2 renderer; without a GPU its default, OpenGL, runs
// on Mesa's software rasteriser: a dozen threads, about 90 MB of libraries, and a full-screen
// draw for every present. SDL2's software renderer onto the window's own surface (shared
// memory on X11) does the same job without any of that.
class FRAMEWORK_API SdlRuntime {
public:
    struct Hint {
        std::string name;
        std::string value;
        bool operator==(const Hint&) const = default;
    };

    // The layer reports 1.2.50 and later; classic SDL 1.2 ended at 1.2.15.
    static bool IsLayerVersion(int major, int minor, int patch);
    // Of the SDL library this process loaded.
    static bool OnLayer();
    // Whether the machine has a GPU render node the layer's OpenGL renderer would draw on.
    static bool HasGpuRenderNode();

    // The environment hints the process should get: none on classic SDL or where a GPU draws;
    // a variable the user already set (readEnvironment gives it, or null) is never overridden.
    static std::vector<Hint> VideoHints(bool onLayer, bool gpu,
                                        const std::function<const char*(const char*)>& readEnvironment);
    // Sets those hints in the environment, where SDL reads them; before SDL_Init.
    static void PrepareVideo();
};
