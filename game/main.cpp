#include <cstdio>
#include <cstdlib>
#include <string>

#include <SDL.h>

#include "framework/runtime/Application.h"
#include "game/flow/OrvanApp.h"

// The one application of the process, for as long as the program runs.
OrvanApp* theApp = nullptr;

// With SDL.h included this is SDL_main where SDL's main library wants one, a plain main elsewhere.
int main(int argc, char* argv[])
{
    theApp = new OrvanApp();
    // The constructor started SDL; without a video device nothing can be shown at all.
    const bool haveVideo = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    const std::string videoError = haveVideo ? "" : SDL_GetError();
    int status = Application::Execute(argc, argv);
    if (status != 0) {
        if (!haveVideo) {
            std::fprintf(stderr, "Orvandel: no display to open the game window on (%s); exit status %d\n",
                         videoError.c_str(), status);
        } else {
            std::fprintf(stderr, "Orvandel: the game did not start or ended abnormally (status %d); see debug.txt\n",
                         status);
        }
    }
    delete theApp;
    theApp = nullptr;
    std::exit(status);
}
