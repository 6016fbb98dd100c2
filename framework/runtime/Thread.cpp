/*
 * Runs OnExecute on a std::thread and lets _state settle who deletes the object. When the work
 * ends, the worker tries to move Running to Finished, while Release tries to move Running to
 * Released; whichever comes second fails the exchange and deletes. Stop interrupts nothing: it
 * raises a flag that the work has to poll.
 */
#include "framework/runtime/Thread.h"

#include <SDL.h>

Thread::Thread(MessageHandler* parent) : MessageHandler(parent) {}

Thread::~Thread() { WaitForWork(); }

void Thread::WaitForWork()
{
    // There is nothing to join when the thread never started, was joined before or was detached by
    // Release, and a thread cannot join itself.
    if (!_thread.joinable() || _thread.get_id() == std::this_thread::get_id()) {
        return;
    }
    if (_state.load() == Running) {
        DebugVar(0, "Thread %u deleted while its work runs; waiting for it", _threadId.load());
        StopOnce();
    }
    // Needed after finished work too, because destroying a std::thread that is still joinable
    // terminates the program.
    _thread.join();
}

void Thread::Start()
{
    if (_state.load() != NotStarted) {
        DebugVar(-1, "Thread %u started twice; the second start is ignored", _threadId.load());
        return;
    }
    _returnValue = 0;
    // Set before the thread exists: work that ended first would otherwise fail its exchange and
    // delete an object its owner still holds.
    _state = Running;
    OnStart();
    _thread = std::thread(&Thread::ThreadFunction, this);
    _threadId = static_cast<unsigned>(_thread.native_handle());
}

int Thread::ThreadFunction(Thread* self)
{
    int r = self->OnExecute();
    self->_returnValue = r;
    self->StopOnce();
    int expected = Running;
    if (!self->_state.compare_exchange_strong(expected, Finished)) {
        // The owner released it while the work ran: nobody else will delete it.
        delete self;
    }
    return r;
}

void Thread::Release()
{
    // Parent and thread handle are dealt with before the exchange, because once it succeeds the
    // worker may delete the object at any moment.
    SetParent(nullptr);
    if (_thread.joinable()) {
        _thread.detach();
    }
    int expected = Running;
    if (!_state.compare_exchange_strong(expected, Released)) {
        delete this;
    }
}

void Thread::StopOnce()
{
    _stopRequested = true;
    // The exchange lets OnStop run once, however often Stop is called and although the worker also
    // comes here when its work ends.
    if (!_stopReported.exchange(true)) {
        OnStop();
    }
}

unsigned Thread::GetThreadID() { return _threadId; }

void Thread::Stop() { StopOnce(); }

void Thread::Pause()
{
    _paused = true;
    OnPause();
}

void Thread::Resume()
{
    _paused = false;
    OnResume();
}

bool Thread::IsPaused() { return _paused; }

bool Thread::IsRunning() { return _state.load() == Running; }

int Thread::GetReturnValue() { return _returnValue; }

int Thread::OnExecute()
{
    _returnValue = 0;
    return 0;
}

void Thread::OnStart() {}

void Thread::OnStop() {}

void Thread::OnPause() {}

void Thread::OnResume() {}
