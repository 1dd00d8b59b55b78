/*
 * Checks when maintenance reminders are sent, against a scripted clock and desktop. Visit files
 * written to a temporary home decide what is due, and the notifications the platform collects show
 * what was sent. The first test follows reminders over time; the second follows the file that
 * remembers them and its lock while the desktop's answer is outstanding.
 */
#include "app/DueWatch.h"

#include "core/model/history/ServiceHistoryGrouping.h"
#include "core/records/FileLock.h"
#include "support/ScriptedPlatform.h"
#include "support/TempHome.h"
#include "support/files/Bytes.h"

#include <gtest/gtest.h>

using namespace moltrax;
using namespace moltrax::testing;
using namespace std::chrono_literals;

namespace {

// A visit to the shop; `regular` ticks the regular service, else nothing is done but the odometer read.
void writeVisit(const TempHome &home, const char *file, bool regular, const std::string &odometer, const char *date)
{
    // The odometer goes in quotes because its thousands comma would otherwise split the field.
    writeBytes(home.moltrax() / file,
               "\"12 Main St\",\"2004\",\"Harley-Davidson\",\"Road King\",\"1HD1\",\"\",0,0,0,0," +
                   std::string(regular ? "1" : "0") + ",\"" + odometer + "\",\"" + date +
                   "\",\"\",\"\",\"Joe\",\"\"\r\n");
}

TEST(DueWatch, RemindsWhileTheProgramRunsOncePerItemAndOpensThePlanOnAClick)
{
    TempHome home;
    ScriptedPlatform platform;
    platform.setNow(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
    // Bought at 900 miles, a regular service at 9,800: the wheel spokes have been due since 1,000, the engine oil
    // comes due at 15,000.
    writeVisit(home, "bought.mrs", false, "900", "2026-01-10");
    writeVisit(home, "service.mrs", true, "9,800", "2026-09-10");
    std::vector<std::string> opened;
    DueWatch watch(platform, [&](const std::string &motorcycle) { opened.push_back(motorcycle); });
    watch.check();
    ASSERT_EQ(platform.notifications.size(), 1u);
    EXPECT_EQ(platform.notifications[0].title, "Maintenance overdue");
    EXPECT_TRUE(platform.notifications[0].body.startsWith("2004 Harley-Davidson Road King\nWheel Spokes: Inspect"))
        << platform.notifications[0].body.toStdString();
    // Plays the click on the notification, which must hand over the key of the motorcycle it was
    // about.
    platform.notifications[0].opened();
    EXPECT_EQ(opened, std::vector<std::string>({motorcycleKey("1HD1", "2004", "Harley-Davidson", "Road King")}));

    watch.check();
    EXPECT_EQ(platform.notifications.size(), 1u) << "the same items again";

    // Ridden on to 14,700 miles: the 15,000-mile work comes due soon, and the day turning finds it.
    writeVisit(home, "tyres.mrs", false, "14,700", "2026-12-10");
    // No check is called here: moving the clock five seconds past midnight has to set one off by
    // itself.
    platform.setNow(QDateTime(QDate(2026, 12, 17), QTime(0, 0, 5)));
    ASSERT_EQ(platform.notifications.size(), 2u);
    EXPECT_EQ(platform.notifications[1].title, "Maintenance due soon");
    // Only the engine oil is looked for, as other work may come due at the same mileage.
    EXPECT_TRUE(platform.notifications[1].body.contains("Engine Oil: "))
        << platform.notifications[1].body.toStdString();
}

TEST(DueWatch, RemembersOnlyWhatTheDesktopTookAndNeverRemindsTwiceWhileItWaits)
{
    TempHome home;
    ScriptedPlatform platform;
    platform.setNow(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
    writeVisit(home, "bought.mrs", false, "900", "2026-01-10");
    writeVisit(home, "service.mrs", true, "9,800", "2026-09-10");
    // No answer yet, neither taken nor refused, so the reminder stays open until
    // answerNotifications is called.
    platform.notificationsTaken = std::nullopt;
    DueWatch watch(platform, [](const std::string &) {});
    watch.check();
    ASSERT_EQ(platform.notifications.size(), 1u);
    const auto memory = home.moltrax() / "maintenance-reminders.csv";
    // A wait of 0 ms makes the attempt fail at once if the lock is held, which shows that the
    // watch keeps it while waiting for the answer.
    EXPECT_FALSE(FileLock::acquire(memory, 0ms)) << "the timer's check at the same time would not wait for this one";
    watch.check();
    EXPECT_EQ(platform.notifications.size(), 1u) << "a check while the desktop has not answered waits for it";

    // Not taken: nothing is remembered, and the check that waited reminds again.
    platform.answerNotifications(false);
    EXPECT_FALSE(std::filesystem::exists(home.moltrax() / "maintenance-reminders.csv"));
    // The second notification comes from the check made during the wait, with no further call to
    // check.
    ASSERT_EQ(platform.notifications.size(), 2u);

    platform.answerNotifications(true);
    EXPECT_TRUE(std::filesystem::exists(memory));
    EXPECT_TRUE(FileLock::acquire(memory, 0ms)) << "the memory's lock outlived the answers";
    // From here the desktop answers straight away, so a third notification would mean that the
    // memory was not read.
    platform.notificationsTaken = true;
    watch.check();
    EXPECT_EQ(platform.notifications.size(), 2u) << "taken once, remembered";
}

} // namespace
