/*
 * Runs one of the framework's resource hooks on a worker thread, while a process-wide set of kinds
 * keeps two threads of one kind from working at once. The constructor claims the kind and starts
 * the thread; OnExecute runs the hook that the kind selects and then gives the claim back. A
 * refused thread is not started and carries AlreadyLoading as its result.
 */
#include "framework/app/LoadingThread.h"

#include <mutex>
#include <set>

#include "framework/app/Framework.h"
#include "framework/platform/FreeMemory.h"

namespace {

struct RunningKinds {
    std::mutex lock;
    std::set<int> kinds;
};

RunningKinds& RunningKindsTable()
{
    // Allocated once and not deleted, so a thread still running during static destruction can lock
    // it.
    static RunningKinds* running = new RunningKinds;
    return *running;
}

} // namespace

LoadingThread::LoadingThread(Framework* framework, int kind) : Thread(framework), _framework(framework), _kind(kind)
{
    SetName("LoadingThread");
    {
        RunningKinds& r = RunningKindsTable();
        std::lock_guard<std::mutex> guard(r.lock);
        _started = r.kinds.insert(kind).second;
    }
    if (!_started) {
        // Two threads loading one set of resources would build it twice at the same time.
        DebugVar(-1, "A loading thread of kind %d is already running; not started again", kind);
        _returnValue = AlreadyLoading;
        return;
    }
    Start();
}

LoadingThread::~LoadingThread() { WaitForWork(); }

bool LoadingThread::KindRunning(int kind)
{
    RunningKinds& r = RunningKindsTable();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.kinds.count(kind) != 0;
}

int LoadingThread::OnExecute()
{
    int result = 0;
    if (_framework) {
        if (_kind == MenuResources) {
            result = _framework->LoadMenuResources(true);
        } else if (_kind == GameResources) {
            result = _framework->LoadGameResources(true);
        } else if (_kind >= OtherResources) {
            result = _framework->LoadOtherResources(_kind, true);
        }
    }
    // The decoders' file buffers and scratch rows were freed in this thread's arena.
    FreeMemory::ReturnToSystem();
    // Stored before the kind is released, so code that sees KindRunning turn false finds the
    // result set.
    _returnValue = result;
    {
        RunningKinds& r = RunningKindsTable();
        std::lock_guard<std::mutex> guard(r.lock);
        r.kinds.erase(_kind);
    }
    return result;
}
