// One game per data directory: the lock holds against other processes and other holders, and goes
// away with its process however that process ends.
#include "storage/DataDirectoryLock.h"

#include "engine/storage/LogCapture.h"
#include "engine/storage/TestDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using tn::DataDirectoryLock;

// Checks that a data directory has one lock holder at a time, whether the rival is a second object
// in this process or a forked child, and that a refusal says why. In the two contention tests the
// refused object tries again once the holder is gone, which shows that a refusal leaves it usable.
class DataDirectoryLockTest : public testing::Test {
protected:
    tn::test::TestDirectory dir;
    tn::test::LogCapture log;
};

TEST_F(DataDirectoryLockTest, SecondHolderIsRefusedUntilTheFirstLetsGo) {
    DataDirectoryLock first, second;
    ASSERT_TRUE(first.Acquire(dir.Path()));
    std::string why;
    EXPECT_FALSE(second.Acquire(dir.Path(), &why));
    EXPECT_FALSE(second.held());
    EXPECT_NE(why.find("another running game"), std::string::npos) << why;
    EXPECT_NE(why.find(std::to_string(getpid())), std::string::npos) << "names the holder: " << why;
    first.Release();
    EXPECT_TRUE(second.Acquire(dir.Path()));
}

TEST_F(DataDirectoryLockTest, AnotherProcessIsRefusedAndTheLockDiesWithItsHolder) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        close(ready[0]);
        DataDirectoryLock lock;
        const char ok = lock.Acquire(dir.Path()) ? 1 : 0;
        // The byte goes out only after Acquire has returned, so the parent, blocked in read,
        // cannot try the lock before the child has it.
        if (write(ready[1], &ok, 1) != 1) _exit(1);
        for (;;) pause();  // held until killed
    }
    close(ready[1]);
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    close(ready[0]);
    ASSERT_EQ(ok, 1);

    DataDirectoryLock mine;
    std::string why;
    EXPECT_FALSE(mine.Acquire(dir.Path(), &why));
    EXPECT_NE(why.find(std::to_string(holder)), std::string::npos) << why;

    kill(holder, SIGKILL);  // no clean-up runs: the system drops the lock
    int status = 0;
    // kill only sends the signal, so the child may still be alive when it returns. Reaping it
    // first ensures that its lock is gone before the next Acquire.
    waitpid(holder, &status, 0);
    EXPECT_TRUE(mine.Acquire(dir.Path()));
}

TEST_F(DataDirectoryLockTest, UnusableDirectoryIsRefusedWithTheReason) {
    DataDirectoryLock lock;
    std::string why;
    EXPECT_FALSE(lock.Acquire(dir / "does/not/exist", &why));
    EXPECT_NE(why.find("cannot open"), std::string::npos) << why;
}

} // namespace
