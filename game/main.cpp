#include <cstdio>
#include <cstdlib>

#include <SDL.h>

#include "framework/runtime/Application.h"
#include "game/flow/OrvanApp.h"

// The one application of the process, for as long as the program runs.
OrvanApp* theApp = nullptr;

namespace {

const char* Env(const char* name, const char* unset)
{
    const char* value = std::getenv(name);
    return value && *value ? value : unset;
}

} // namespace

// With SDL.h included this is SDL_main where SDL's main library wants one, a plain main elsewhere.
int main(int argc, char* argv[])
{
    theApp = new OrvanApp();
    // The constructor started SDL; without a video device nothing can be shown at all.
    const bool haveVideo = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    int status = Application::Execute(argc, argv);
    if (status != 0) {
        if (!haveVideo) {
            std::fprintf(stderr,
                         "Orvandel: no display to open the game window on (video driver %s, DISPLAY %s); "
                         "start-up status %d, see debug.txt\n",
                         Env("SDL_VIDEODRIVER", "default"), Env("DISPLAY", "unset"), status);
        } else {
            std::fprintf(stderr, "Orvandel: the game did not start or ended abnormally (status %d); see debug.txt\n",
                         status);
        }
    }
    delete theApp;
    theApp = nullptr;
    std::exit(status);
}
