#pragma once

#include "framework/Export.h"
#include "framework/runtime/Thread.h"

class Framework;

// Loads one batch of resources through the application's resource hooks on its own thread, so
// the main loop can show a loading screen meanwhile. It starts at once.
class FRAMEWORK_API LoadingThread : public Thread {
public:
    enum Kind { MenuResources = 1, GameResources = 2, OtherResources = 100 };
    // The result of a thread that was not started because one of its kind still runs.
    static constexpr int AlreadyLoading = -1;

    LoadingThread(Framework* framework, int kind);
    ~LoadingThread() override;

    int OnExecute() override;
    int GetKind() const { return _kind; }
    // Whether a loading thread of that kind is working now.
    static bool KindRunning(int kind);

private:
    Framework* _framework;
    int _kind;
    bool _started = false;
};
