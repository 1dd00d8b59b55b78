#include "app/DueWatch.h"

#include "core/model/plan/DueReminders.h"
#include "core/records/PrintableText.h"
#include "ui/platform/MoltraxFolder.h"
#include "ui/platform/Platform.h"
#include "ui/platform/Text.h"

#include <QFileSystemWatcher>
#include <QTimer>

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

void DueWatch::check()
{
    const auto checked =
        remindOfDue(moltraxFolder(), toCalendarDay(platform.today()), [this](const DueReminder &reminder) {
            // Without a notification service nothing is remembered, so the reminder comes once one answers.
            return platform.notify(toQ(reminder.title), toQ(reminder.body),
                                   [open = openPlan, bike = reminder.motorcycle] { open(bike); });
        });
    if (!checked)
        std::fprintf(stderr, "moltrax: what is due could not be worked out: %s: %s\n",
                     printableName(checked.error().path.native()).c_str(), checked.error().reason.c_str());
}

} // namespace moltrax
