/*
 * Checks that one holder at a time owns a lock file and that later starts can reach it through the
 * socket beside it. The first test takes the lock twice in one process and then in a forked child
 * that is killed, so that no destructor can release it. The second sends messages from a refused
 * instance to the holder, whose callback needs the event loop to run.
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
    EXPECT_FALSE(SingleInstance(path).anotherIsRunning()) << "a lock let go of is free again";

    // Another process holds the lock, then dies as a crash would: no stale lock is left behind.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        SingleInstance held(path);
        // The child tells whether it got the lock and then sleeps, so it holds the lock until it
        // is killed and never runs the rest of the test.
        const char taken = held.anotherIsRunning() ? 'n' : 'y';
        (void)!::write(ready[1], &taken, 1);
        ::pause();
        ::_exit(0);
    }
    char taken = 0;
    // This read blocks until the child has tried the lock; checking sooner could find it still
    // free.
    ASSERT_EQ(::read(ready[0], &taken, 1), 1);
    EXPECT_EQ(taken, 'y');
    EXPECT_TRUE(SingleInstance(path).anotherIsRunning());
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_FALSE(SingleInstance(path).anotherIsRunning());
}

TEST(SingleInstance, TheHolderHearsOfASecondStartAndTheWindowItAsksFor)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("moltrax.lock");
    SingleInstance first(path);
    ASSERT_FALSE(first.anotherIsRunning());
    QObject window;
    QStringList starts; // the window each start asked for
    first.whenStartedAgain(&window, [&](const QString &asked) { starts << asked; });
    EXPECT_EQ(QFileInfo(path + ".socket").permissions() &
                  (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
              0);

    SingleInstance second(path);
    ASSERT_TRUE(second.anotherIsRunning());
    EXPECT_TRUE(second.tellHolder());
    // The first start is waited for before the second is sent, which fixes the order in the list.
    EXPECT_TRUE(QTest::qWaitFor([&] { return starts.size() == 1; }));
    EXPECT_TRUE(second.tellHolder("plan"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return starts.size() == 2; }));
    EXPECT_EQ(starts, QStringList({"", "plan"}));

    // Anything else on the socket is no start.
    for (const char *line : {"raise everything\n", "window ../../etc\n", "window \n", "window plan"}) {
        QLocalSocket stranger;
        stranger.connectToServer(path + ".socket");
        ASSERT_TRUE(stranger.waitForConnected(1000));
        stranger.write(line);
        stranger.waitForBytesWritten(1000);
        stranger.disconnectFromServer();
    }
    // A refused line gives no sign to wait for, so the event loop gets a fixed time in which a
    // wrong start would be counted.
    QTest::qWait(50);
    EXPECT_EQ(starts.size(), 2);
}

} // namespace
