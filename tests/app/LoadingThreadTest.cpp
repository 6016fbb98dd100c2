/*
 * Checks that a LoadingThread runs the resource hook of its kind, hands back the hook's result,
 * and refuses to start while another thread of that kind runs. Both overrides in HookFramework end
 * in Hook, which records the call and then waits for release. Constructing a LoadingThread starts
 * it, so a test that needs a running thread clears release beforehand and sets it again before
 * calling WaitUntilDone.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "framework/app/Framework.h"
#include "framework/app/LoadingThread.h"
#include "framework/stage/StageScript.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace std::chrono_literals;

class HookFramework : public Framework {
public:
    std::atomic<bool> release{true};
    std::atomic<int> calls{0};
    std::atomic<int> lastKind{0};
    std::atomic<bool> threaded{false};
    // Not atomic: the worker writes it, and the test reads it after WaitUntilDone has seen the
    // thread end.
    std::thread::id hookThread;

    int LoadGameResources(bool onThread) override { return Hook(2, onThread, 7); }
    // The result depends on the kind, so 104 must come back as 105.
    int LoadOtherResources(int kind, bool onThread) override { return Hook(kind, onThread, kind + 1); }

private:
    int Hook(int kind, bool onThread, int result)
    {
        hookThread = std::this_thread::get_id();
        threaded = onThread;
        lastKind = kind;
        // Raised after the other fields, so whoever sees a count above 0 finds them already
        // written.
        ++calls;
        while (!release) {
            std::this_thread::sleep_for(1ms);
        }
        return result;
    }
};

// The result alone shows which flag arrived: 11 for true, 12 for false.
class MenuScript : public StageScript {
public:
    int LoadMenuResources(bool threaded) override { return threaded ? 11 : 12; }
};

// Gives up with false after 60 seconds, so a stuck thread fails the test instead of hanging it.
bool WaitUntilDone(Thread& t)
{
    auto until = std::chrono::steady_clock::now() + 60s;
    while (t.IsRunning()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class LoadingThreadTest : public ::testing::Test {
protected:
    void SetUp() override { testing_support::WriteFile("game.cfg", "[game]\r\nallowwebupdater=0\r\n"); }
    std::unique_ptr<HookFramework> app = std::make_unique<HookFramework>();
};

TEST_F(LoadingThreadTest, GameResourcesLoadThroughTheHookOnTheThreadWhileTheMainLoopGoesOn)
{
    app->release = false;
    LoadingThread thread(app.get(), LoadingThread::GameResources);
    EXPECT_TRUE(thread.IsRunning());
    // The main thread is free while the hook works.
    int frames = 0;
    // Ends as soon as the hook is entered, or after 5000 sleeps of at least 1 ms if it is not.
    while (app->calls == 0 && frames < 5000) {
        ++frames;
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(thread.IsRunning());
    app->release = true;
    ASSERT_TRUE(WaitUntilDone(thread));
    EXPECT_EQ(thread.GetReturnValue(), 7);
    EXPECT_TRUE(app->threaded);
    EXPECT_NE(app->hookThread, std::this_thread::get_id());
    EXPECT_FALSE(LoadingThread::KindRunning(LoadingThread::GameResources));
}

TEST_F(LoadingThreadTest, EachKindReachesItsHook)
{
    MenuScript script;
    app->SetScript(&script);
    LoadingThread menu(app.get(), LoadingThread::MenuResources);
    LoadingThread other(app.get(), 104);
    // Kinds 3 and 0 have no hook here and return 0. The menu kind goes to the script, so the
    // single counted call is the one for 104.
    LoadingThread none(app.get(), 3);
    LoadingThread zero(app.get(), 0);
    for (Thread* t : {static_cast<Thread*>(&menu), static_cast<Thread*>(&other), static_cast<Thread*>(&none),
                      static_cast<Thread*>(&zero)}) {
        ASSERT_TRUE(WaitUntilDone(*t));
    }
    EXPECT_EQ(menu.GetReturnValue(), 11);
    EXPECT_EQ(other.GetReturnValue(), 105);
    EXPECT_EQ(none.GetReturnValue(), 0);
    EXPECT_EQ(zero.GetReturnValue(), 0);
    EXPECT_EQ(app->calls, 1);
}

TEST_F(LoadingThreadTest, ASecondThreadOfAKindIsNotStartedWhileTheFirstRuns)
{
    // Must come before the first thread is made, or that thread could finish before the second is
    // tried.
    app->release = false;
    LoadingThread first(app.get(), LoadingThread::GameResources);
    LoadingThread second(app.get(), LoadingThread::GameResources);
    EXPECT_FALSE(second.IsRunning());
    EXPECT_EQ(second.GetReturnValue(), LoadingThread::AlreadyLoading);
    EXPECT_TRUE(testing_support::DebugLogContains("A loading thread of kind 2 is already running; not started again"));
    app->release = true;
    ASSERT_TRUE(WaitUntilDone(first));
    EXPECT_EQ(app->calls, 1);
    // The kind is free again once the first thread has ended. release is still true, so the hook
    // returns 7 without waiting.
    LoadingThread third(app.get(), LoadingThread::GameResources);
    ASSERT_TRUE(WaitUntilDone(third));
    EXPECT_EQ(third.GetReturnValue(), 7);
}

} // namespace
