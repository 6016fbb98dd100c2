#pragma once

#include "framework/Export.h"

// Sleeping until the display has input: on X11 the connection's descriptor becomes readable
// when the server sends anything. Where the video driver gives no descriptor the caller keeps a
// timed wait.
class FRAMEWORK_API DisplayWait {
public:
    // The descriptor of the current video mode's display connection; -1 where there is none
    // (no window yet, or a driver without one, such as the dummy driver).
    static int ConnectionFd();
    // Blocks until fd is readable or ms have passed, whichever comes first: true when it is
    // readable. A signal or a bad descriptor ends the wait early with false.
    static bool WaitReadable(int fd, unsigned int ms);
};
