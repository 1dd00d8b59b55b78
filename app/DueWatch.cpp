#include "app/DueWatch.h"

#include "core/model/plan/DueReminders.h"
#include "core/records/PrintableText.h"
#include "ui/platform/MoltraxFolder.h"
#include "ui/platform/Platform.h"
#include "ui/platform/Text.h"

#include <QFileSystemWatcher>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace moltrax {

DueWatch::DueWatch(Platform &platform, std::function<void(const std::string &motorcycle)> openPlan, QObject *parent)
    : QObject(parent), platform(platform), openPlan(std::move(openPlan)), soon(new QTimer(this))
{
    // A service saved, a plan changed: one check once the folder has settled, and the first one a while after the
    // start, so that it never delays the window.
    soon->setSingleShot(true);
    soon->setInterval(3000);
    connect(soon, &QTimer::timeout, this, &DueWatch::check);
    auto *folder = new QFileSystemWatcher(this);
    folder->addPath(toQ(moltraxFolder()));
    connect(folder, &QFileSystemWatcher::directoryChanged, soon, qOverload<>(&QTimer::start));
    platform.watchDay(this, [this] { check(); });
    soon->start();
}

namespace {

void sayUnchecked(const FileError &error)
{
    std::fprintf(stderr, "moltrax: what is due could not be worked out: %s: %s\n",
                 printableName(error.path.native()).c_str(), error.reason.c_str());
}

} // namespace

void DueWatch::check()
{
    if (unanswered > 0) {
        checkAgain = true;
        return;
    }
    // Held until the desktop has answered, so that the timer's check at the same time waits for this one's memory
    // rather than reminding of the same items. Never waited for here, where the window would wait with it: while
    // another check holds it, this one comes a little later.
    auto lock = FileLock::acquire(moltraxFolder() / dueRemindersFileName, std::chrono::milliseconds(0));
    if (!lock) {
        if (++lockRetries <= maxLockRetries)
            soon->start();
        else
            sayUnchecked(lock.error());
        return;
    }
    lockRetries = 0;
    sendingDay = toCalendarDay(platform.today());
    // Nothing is remembered yet: that waits for the desktop's answers.
    std::vector<DueReminder> reminders;
    const auto checked = remindOfDue(
        moltraxFolder(), sendingDay,
        [&](const DueReminder &reminder) {
            reminders.push_back(reminder);
            return false;
        },
        &*lock);
    if (!checked) {
        sayUnchecked(checked.error());
        return;
    }
    if (reminders.empty())
        return;
    memoryLock = std::move(*lock);
    taken.clear();
    unanswered = reminders.size();
    const QPointer<DueWatch> alive(this);
    for (const DueReminder &reminder : reminders)
        platform.notify(
            toQ(reminder.title), toQ(reminder.body),
            [alive, reminder](bool sent) {
                if (alive)
                    alive->answered(reminder, sent);
            },
            [open = openPlan, bike = reminder.motorcycle] { open(bike); });
}

void DueWatch::answered(const DueReminder &reminder, bool sent)
{
    if (sent)
        taken.push_back(reminder);
    if (unanswered == 0 || --unanswered > 0)
        return;
    // The check again, remembering only when every reminder it calls for was taken: one the desktop did not
    // take, or that came due meanwhile, comes with the next check.
    const auto remembered = remindOfDue(
        moltraxFolder(), sendingDay,
        [this](const DueReminder &again) { return std::ranges::find(taken, again) != taken.end(); },
        memoryLock ? &*memoryLock : nullptr);
    if (!remembered)
        sayUnchecked(remembered.error());
    memoryLock.reset();
    taken.clear();
    if (checkAgain) {
        checkAgain = false;
        check();
    }
}

} // namespace moltrax
