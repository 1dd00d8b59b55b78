/*
 * Checks a lock that one holder at a time has per path, and the word a second start sends to that
 * holder. The first test takes the lock twice in one process, then from a forked child that is
 * killed. The second lets a late instance reach the first over a socket beside the lock file.
 */
#include "ui/platform/SingleInstance.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace moltrax;

namespace {

TEST(SingleInstance, RefusesASecondHolderAndIsFreeOnceTheHolderIsKilled)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("moltrax.lock");
    {
        SingleInstance first(path);
        EXPECT_FALSE(first.anotherIsRunning());
        SingleInstance second(path);
        EXPECT_TRUE(second.anotherIsRunning());
    }
    // The temporary lets go of the lock at the end of the statement, so the child below can take
    // it.
    EXPECT_FALSE(SingleInstance(path).anotherIsRunning()) << "a lock let go of is free again";

    // Another process holds the lock, then dies as a crash would: no stale lock is left behind.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        SingleInstance held(path);
        const char taken = held.anotherIsRunning() ? 'n' : 'y';
        (void)!::write(ready[1], &taken, 1);
        ::pause();
        ::_exit(0);
    }
    char taken = 0;
    // Blocks until the child has tried for the lock, so the check below cannot run too early.
    ASSERT_EQ(::read(ready[0], &taken, 1), 1);
    EXPECT_EQ(taken, 'y');
    EXPECT_TRUE(SingleInstance(path).anotherIsRunning());
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // waitpid has returned by now, so the kernel has closed everything the child had open.
    EXPECT_FALSE(SingleInstance(path).anotherIsRunning());
}

TEST(SingleInstance, TheHolderHearsOfASecondStart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("moltrax.lock");
    SingleInstance first(path);
    ASSERT_FALSE(first.anotherIsRunning());
    QObject window;
    int starts = 0;
    first.whenStartedAgain(&window, [&] { ++starts; });
    // No group or other bit may be set on the socket file.
    EXPECT_EQ(QFileInfo(path + ".socket").permissions() &
                  (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
              0);

    SingleInstance second(path);
    ASSERT_TRUE(second.anotherIsRunning());
    EXPECT_TRUE(second.tellHolder());
    EXPECT_TRUE(QTest::qWaitFor([&] { return starts == 1; }));

    // Anything else on the socket is no start.
    QLocalSocket stranger;
    stranger.connectToServer(path + ".socket");
    ASSERT_TRUE(stranger.waitForConnected(1000));
    stranger.write("raise everything\n");
    stranger.waitForBytesWritten(1000);
    // Gives the event loop time to deliver the line; without it the count would stay 1 even if the
    // line were taken for a start.
    QTest::qWait(50);
    EXPECT_EQ(starts, 1);
}

} // namespace
