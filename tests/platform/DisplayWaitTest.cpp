#include <gtest/gtest.h>

#include <unistd.h>

#include "framework/platform/DisplayWait.h"

namespace {

struct Pipe {
    int fds[2] = {-1, -1};
    Pipe() { EXPECT_EQ(pipe(fds), 0); }
    ~Pipe()
    {
        close(fds[0]);
        close(fds[1]);
    }
};

TEST(DisplayWait, AReadableDescriptorEndsTheWaitAndAQuietOneTimesOut)
{
    Pipe p;
    EXPECT_FALSE(DisplayWait::WaitReadable(p.fds[0], 0)) << "nothing written yet";
    ASSERT_EQ(write(p.fds[1], "x", 1), 1);
    // Data already there: the wait returns at once, however long it was allowed to be.
    EXPECT_TRUE(DisplayWait::WaitReadable(p.fds[0], 600000));
}

TEST(DisplayWait, NoDescriptorMeansNoWaitOnIt)
{
    EXPECT_FALSE(DisplayWait::WaitReadable(-1, 600000));
    // The test runs on the dummy video driver, which has no display connection.
    EXPECT_EQ(DisplayWait::ConnectionFd(), -1);
}

} // namespace
