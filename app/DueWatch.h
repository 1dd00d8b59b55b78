#pragma once

#include "core/model/plan/DueReminders.h"

#include <QObject>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QTimer;

namespace moltrax {

class Platform;

// While the program runs, reminds of maintenance as it comes due: a while after the start, when the day turns,
// and when the service files or the plan change. Each item once per state, shared with the daily check that runs
// while the program is closed.
class DueWatch final : public QObject {
public:
    // `openPlan` shows the plan of the motorcycle (by its motorcycleKey) whose reminder the user clicked.
    DueWatch(Platform &platform, std::function<void(const std::string &motorcycle)> openPlan,
             QObject *parent = nullptr);
    // Works out what is due now and reminds of what has newly come due. The notifications go out without waiting
    // for the desktop; what it took is remembered once it has answered for all of them.
    void check();

private:
    void answered(const DueReminder &reminder, bool sent);

    Platform &platform;
    std::function<void(const std::string &motorcycle)> openPlan;
    QTimer *soon;
    // The check whose notifications wait for an answer: a check asked for meanwhile runs after it, so that
    // nothing is reminded of twice.
    std::size_t unanswered = 0;
    bool checkAgain = false;
    std::optional<FileLock> memoryLock; // the reminders' memory, from the check until the answers
    static constexpr int maxLockRetries = 5;
    int lockRetries = 0;
    std::chrono::year_month_day sendingDay{};
    std::vector<DueReminder> taken;
};

} // namespace moltrax
