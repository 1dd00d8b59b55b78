#pragma once

#include "core/model/plan/MaintenanceDue.h"
#include "core/records/FileError.h"
#include "core/records/FileLock.h"

#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace moltrax {

// What the reminders last said of each item, in the Moltrax folder, so that the running program and the daily
// check of a closed one remind once per item and state, never on every check.
inline constexpr std::string_view dueRemindersFileName = "maintenance-reminders.csv";

struct DueReminderMemory {
    std::map<std::string, std::string> stateOf; // dueEventUid -> "overdue" or "due soon"
    bool operator==(const DueReminderMemory &) const = default;
};

// A missing file remembers nothing; rows it cannot read are forgotten, at worst reminding once more.
std::expected<DueReminderMemory, FileError> readDueReminders(const std::filesystem::path &file);
std::expected<void, FileError> writeDueReminders(const std::filesystem::path &file, const DueReminderMemory &memory);

// One desktop notification: a motorcycle and the items that have become overdue or due soon on it.
struct DueReminder {
    std::string title;      // "Maintenance overdue" or "Maintenance due soon"
    std::string body;       // the bike, then one line an item with what to do and when
    std::string motorcycle; // its motorcycleKey, so that a click can show that motorcycle's plan
    bool operator==(const DueReminder &) const = default;
};

// The reminders the list calls for that `memory` has not given, one a motorcycle, and `memory` updated: an item
// is reminded of when it is overdue or due soon and was last in another state; an item back to later (after a
// service) is forgotten, so that it is reminded of again when it comes due next time.
std::vector<DueReminder> dueReminders(const DueList &list, DueReminderMemory &memory);

// The whole check, as the running program and the daily check of a closed one make it: what is due in the folder
// on `today`, the reminders it calls for handed to `send`, and the memory kept when every one was sent (else the
// next check tries them again). Written only when it changed, and the memory's lock held from its read to its
// write, so that two checks at once remind once. The list it worked out, so that the caller can say what it leaves
// out; an error when the folder, the plan or the memory cannot be read or written, or another check held the memory
// too long. `held`: the memory's lock, when the caller holds it already (the window, from its check until the
// desktop has answered for the notifications).
std::expected<DueList, FileError> remindOfDue(const std::filesystem::path &folder, std::chrono::year_month_day today,
                                              const std::function<bool(const DueReminder &)> &send,
                                              const FileLock *held = nullptr);

} // namespace moltrax
