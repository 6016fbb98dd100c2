/*
 * Checks Thread with work that blocks on a gate, so that each test chooses when the work ends.
 * Stop only raises a request, and IsRunning stays true until OnExecute returns; the return value
 * is read after that. Ownership ends either by deletion, which waits for the work, or by Release,
 * which leaves the deletion to the side that finishes last.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "framework/runtime/Thread.h"

namespace {

using namespace std::chrono_literals;

// Work that holds until the test lets it go, so the test decides when it ends.
class GatedThread : public Thread {
public:
    // Start belongs in this body: the gate and counters are initialised by then, and the new
    // thread uses them at once.
    explicit GatedThread(std::atomic<int>* deleted = nullptr) : Thread(nullptr), _deleted(deleted) { Start(); }
    ~GatedThread() override
    {
        // The wait has to happen in this destructor, because OnExecute uses members that are gone
        // once the base destructor runs.
        WaitForWork();
        if (_deleted) {
            ++*_deleted;
        }
    }
    int OnExecute() override
    {
        // A stop request does not end the loop, which lets a test see the thread still running
        // after Stop.
        while (!release) {
            std::this_thread::sleep_for(1ms);
        }
        sawStopRequest = StopRequested();
        return 42;
    }
    void OnStop() override { ++stops; }

    std::atomic<bool> release{false};
    std::atomic<bool> sawStopRequest{false};
    std::atomic<int> stops{0};

private:
    std::atomic<int>* _deleted;
};

template <typename Condition>
bool WaitFor(Condition condition)
{
    // A generous limit, so that a thread that never ends fails the test instead of hanging it.
    auto until = std::chrono::steady_clock::now() + 60s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(ThreadTest, RunsTheWorkAndReportsItsResultOnceItHasEnded)
{
    GatedThread t;
    EXPECT_TRUE(t.IsRunning());
    EXPECT_NE(t.GetThreadID(), 0u);
    t.release = true;
    ASSERT_TRUE(WaitFor([&] { return !t.IsRunning(); }));
    EXPECT_EQ(t.GetReturnValue(), 42);
    EXPECT_EQ(t.stops, 1);
}

// Asking the work to stop must not make its owner believe it has ended: whatever it made is
// only safe to use once it has returned.
TEST(ThreadTest, StopAsksTheWorkToEndButTheThreadRunsUntilItReturns)
{
    GatedThread t;
    t.Stop();
    EXPECT_TRUE(t.StopRequested());
    EXPECT_TRUE(t.IsRunning());
    EXPECT_EQ(t.stops, 1);
    t.release = true;
    ASSERT_TRUE(WaitFor([&] { return !t.IsRunning(); }));
    EXPECT_TRUE(t.sawStopRequest);
    EXPECT_EQ(t.stops, 1);
}

TEST(ThreadTest, PauseAndResumeOnlySetTheFlag)
{
    GatedThread t;
    t.Pause();
    EXPECT_TRUE(t.IsPaused());
    t.Resume();
    EXPECT_FALSE(t.IsPaused());
    // Without this the destructor of t would wait forever.
    t.release = true;
}

TEST(ThreadTest, AReleasedThreadIsFreedByWhicheverSideFinishesLast)
{
    std::atomic<int> deleted{0};
    auto* running = new GatedThread(&deleted);
    // Taken before Release, since the thread may delete the object once the gate opens; the write
    // through it is the last use.
    std::atomic<bool>& release = running->release;
    running->Release();
    EXPECT_EQ(deleted, 0);
    release = true;
    ASSERT_TRUE(WaitFor([&] { return deleted == 1; }));

    auto* finished = new GatedThread(&deleted);
    finished->release = true;
    ASSERT_TRUE(WaitFor([&] { return !finished->IsRunning(); }));
    finished->Release();
    // No waiting here: the work had ended, so Release itself deleted the object.
    EXPECT_EQ(deleted, 2);
}

TEST(ThreadTest, DeletingAThreadWhoseWorkRunsWaitsForIt)
{
    auto* t = new GatedThread;
    std::thread letGo([t] {
        std::this_thread::sleep_for(20ms);
        t->release = true;
    });
    delete t;
    letGo.join();
}

} // namespace
