/*
 * Checks desktop notifications against a real D-Bus bus and a scripted service started for the
 * test, so the user's own desktop is not asked. A PrivateSession starts the bus, hands its address
 * to the service and then to DesktopNotifications, and reads back from a log what the service was
 * sent. Results and clicks arrive through callbacks that need the event loop, so the tests run it
 * with qWaitFor once they have seen that the session is ready. The last test has no session and
 * names a bus that does not exist.
 */
#include "ui/platform/DesktopNotifications.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace moltrax;

namespace {

// A session bus of the test's own, with the test notification service (tests/program/helpers) of the kind asked
// for on it; what reaches the service is in its log.
class PrivateSession {
public:
    explicit PrivateSession(const QString &kind)
    {
        bus.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
        // The daemon prints its address once it can be reached, so waiting for that line also
        // waits for the bus. On a timeout the address stays empty.
        if (bus.waitForReadyRead(10000))
            address = QString::fromUtf8(bus.readLine()).trimmed();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        service.setProcessEnvironment(environment);
        service.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(MOLTRAX_NOTIFICATION_SERVICE), log(), kind});
        // A constructor cannot end a test with ASSERT, so a failed start is only recorded here,
        // and a test checks it before it sends anything.
        ready = service.waitForReadyRead(10000) && service.readLine().startsWith("ready");
    }
    ~PrivateSession()
    {
        // The service goes before the bus it talks to. Both are waited for, so neither still runs
        // when the log's folder is removed with the members.
        for (QProcess *process : {&service, &bus}) {
            process->kill();
            process->waitForFinished();
        }
    }

    QString log() const { return folder.filePath(QStringLiteral("notified")); }
    // Gives one entry for each line of the log. A log that is not there yet gives an empty list,
    // just as an empty log does.
    QStringList notified() const
    {
        QFile file(log());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QString address;
    bool ready = false;

private:
    QTemporaryDir folder;
    QProcess bus;
    QProcess service;
};

TEST(DesktopNotifications, AServiceThatNeverAnswersLeavesTheWindowRunningAndCountsAsNotSent)
{
    PrivateSession session(QStringLiteral("hangs"));
    ASSERT_TRUE(session.ready);
    DesktopNotifications notifications(nullptr, session.address);
    // The window's events go on while the service keeps quiet: no pause between ticks near the time a call
    // waits for its answer.
    QElapsedTimer sinceTick;
    qint64 longestPause = 0;
    QTimer clock;
    // restart gives the milliseconds since the last tick and counts anew, so the maximum is the
    // longest gap between two ticks.
    QObject::connect(&clock, &QTimer::timeout, [&] { longestPause = std::max(longestPause, sinceTick.restart()); });
    clock.start(10);
    sinceTick.start();

    std::optional<bool> sent;
    notifications.send("Maintenance overdue", "2004 Harley-Davidson Road King", [&](bool taken) { sent = taken; });
    EXPECT_FALSE(sent.has_value()) << "send waited for the service to give up";
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent.has_value(); }, 4 * DesktopNotifications::answerTimeoutMs));
    EXPECT_FALSE(*sent);
    // A send that blocked the thread for the whole timeout would show as one pause of about that
    // length, twice what is allowed here.
    EXPECT_LT(longestPause, DesktopNotifications::answerTimeoutMs / 2);
    EXPECT_EQ(session.notified().size(), 1) << "the service was asked";
}

TEST(DesktopNotifications, TheBodyIsPlainTextUnlessTheServiceReadsMarkupAndHoldsNoControlCharacters)
{
    const QString title = QStringLiteral("Maintenance\x1b[31m overdue\r");
    // The tab, the zero, U+0085 and U+007F must vanish with nothing in their place, so
    // "Chain\tlube" becomes "Chainlube", while the line breaks stay.
    const QString body = QStringLiteral("Smith & Sons <Road King>\nChain\tlube") + QChar(0) +
                         QStringLiteral("\nTyres: Replace") + QChar(0x85) + QChar(0x7f);
    struct Case {
        const char *kind;
        QString shown;
    };
    const Case cases[] = {
        {"answers", "Moltrax|Maintenance[31m overdue|Smith & Sons <Road King>\\nChainlube\\nTyres: Replace"},
        {"markup", "Moltrax|Maintenance[31m overdue|Smith &amp; Sons &lt;Road King&gt;\\nChainlube\\nTyres: Replace"},
    };
    for (const Case &c : cases) {
        PrivateSession session(QString::fromLatin1(c.kind));
        ASSERT_TRUE(session.ready) << c.kind;
        DesktopNotifications notifications(nullptr, session.address);
        std::optional<bool> sent;
        notifications.send(title, body, [&](bool taken) { sent = taken; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return sent.has_value(); }, 2 * DesktopNotifications::answerTimeoutMs))
            << c.kind;
        EXPECT_TRUE(*sent) << c.kind;
        // The capabilities are asked once: the second goes out as the first did.
        EXPECT_TRUE(notifications.sendAndWait(title, body)) << c.kind;
        EXPECT_EQ(session.notified().join('\n').toStdString(), (c.shown + '\n' + c.shown).toStdString()) << c.kind;
    }
}

TEST(DesktopNotifications, AClickOpensWhatTheNotificationIsAbout)
{
    PrivateSession session(QStringLiteral("clicks"));
    ASSERT_TRUE(session.ready);
    DesktopNotifications notifications(nullptr, session.address);
    QStringList opened;
    // The result callback is left empty and the click's action follows it. Each action adds its
    // own name, so a click led to the wrong notification would show.
    notifications.send("Maintenance overdue", "Road King", {}, [&] { opened << "Road King"; });
    notifications.send("Maintenance overdue", "Shadow", {}, [&] { opened << "Shadow"; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened.size() == 2; }, 2 * DesktopNotifications::answerTimeoutMs));
    EXPECT_EQ(opened, QStringList({"Road King", "Shadow"}));
}

TEST(DesktopNotifications, NoBusIsNotSent)
{
    DesktopNotifications notifications(nullptr, QStringLiteral("unix:path=/nonexistent/bus"));
    EXPECT_FALSE(notifications.sendAndWait("Maintenance overdue", "Road King"));
}

} // namespace
