#pragma once

#include <atomic>
#include <thread>

#include "framework/runtime/MessageHandler.h"

// One piece of work on its own thread while the main loop goes on. The owner polls IsRunning
// and deletes the object once the work has ended. An owner that cannot wait any longer hands
// the object over with Release: it is then deleted by whichever side finishes last, and its
// work must no longer log or reach its former parent.
class FRAMEWORK_API Thread : public MessageHandler {
public:
    explicit Thread(MessageHandler* parent);
    // Never frees the object under running work: a thread deleted while its work runs waits for
    // it. A derived class with work of its own calls WaitForWork first in its destructor, so the
    // work never runs on a half-destroyed object.
    ~Thread() override;

    virtual unsigned GetThreadID();
    // Asks the work to stop; IsRunning stays true until the work has returned.
    virtual void Stop();
    virtual void Pause();
    virtual void Resume();
    virtual bool IsPaused();
    // True from Start until the work has returned.
    virtual bool IsRunning();
    virtual int GetReturnValue();
    virtual int OnExecute();

    bool StopRequested() const { return _stopRequested; }
    // Set once the owner gave the object up; the work then stays silent.
    bool IsReleased() const { return _state.load() == Released; }
    // Detaches from the parent, then deletes the object now when its work has ended, or lets the
    // worker delete it when the work returns.
    void Release();
    // Blocks until the work has returned; at once when it has (or never started).
    void WaitForWork();

protected:
    virtual void OnStart();
    virtual void OnStop();
    virtual void OnPause();
    virtual void OnResume();
    void Start();
    static int ThreadFunction(Thread* self);

    std::atomic<int> _returnValue{0};

private:
    enum State { NotStarted, Running, Finished, Released };
    void StopOnce();

    std::thread _thread;
    std::atomic<unsigned> _threadId{0};
    std::atomic<int> _state{NotStarted};
    std::atomic<bool> _stopRequested{false};
    std::atomic<bool> _stopReported{false};
    std::atomic<bool> _paused{false};
};
