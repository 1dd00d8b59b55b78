#pragma once

#include <QObject>

#include <functional>
#include <string>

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
    // Works out what is due now and reminds of what has newly come due.
    void check();

private:
    Platform &platform;
    std::function<void(const std::string &motorcycle)> openPlan;
    QTimer *soon;
};

} // namespace moltrax
