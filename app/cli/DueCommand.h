#pragma once

#include <QString>

#include <chrono>
#include <optional>

namespace moltrax {

// What the due options ask for: "-" for standard output, empty for not asked.
struct DueRequest {
    bool text = false;
    QString csv;
    QString ics;
    std::optional<QString> vin;
    std::chrono::year_month_day today;
};

// Writes the due list the options name; the exit status.
int writeDue(const DueRequest &request);

// Sends the reminders of what has come due by `today`; the exit status.
int sendDueReminders(std::chrono::year_month_day today);

} // namespace moltrax
