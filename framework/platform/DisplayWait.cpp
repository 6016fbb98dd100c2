/*
 * Finds the X11 connection's descriptor through SDL and waits on it with poll.
 */
#include "framework/platform/DisplayWait.h"

#include <climits>

#include <poll.h>

#include <SDL.h>
#include <SDL_syswm.h>

int DisplayWait::ConnectionFd()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!SDL_GetVideoSurface()) {
        return -1;
    }
    SDL_SysWMinfo info;
    // SDL checks this version before it fills the structure.
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) {
        return -1;
    }
    return ConnectionNumber(info.info.x11.display);
#else
    return -1;
#endif
}

bool DisplayWait::WaitReadable(int fd, unsigned int ms)
{
    if (fd < 0) {
        return false;
    }
    pollfd entry{};
    entry.fd = fd;
    entry.events = POLLIN;
    // poll takes a negative timeout as endless, so larger values are capped.
    const int timeout = ms > static_cast<unsigned int>(INT_MAX) ? INT_MAX : static_cast<int>(ms);
    // A hang-up or error alone also wakes poll.
    return poll(&entry, 1, timeout) > 0 && (entry.revents & POLLIN) != 0;
}
