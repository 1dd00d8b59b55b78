/*
 * Finds what has newly come due in a folder and passes on one notification per motorcycle.
 * remindOfDue drives the check: it reads history and plan, makes sure the memory file is locked,
 * loads the memory, builds the full due list, and has dueReminders compare the two. dueReminders
 * changes the memory in place before anything is sent, so remindOfDue saves it only after each
 * send has succeeded.
 */
#include "core/model/plan/DueReminders.h"

#include "core/model/history/ServiceHistoryFolder.h"
#include "core/model/plan/DueExport.h"
#include "core/model/plan/PartsDue.h"
#include "core/model/service/ServiceDate.h"
#include "core/records/Csv.h"
#include "core/records/FileLock.h"
#include "core/records/OwnFile.h"
#include "core/records/RecordWriter.h"
#include "core/records/TextEncoding.h"

#include <optional>

namespace moltrax {

namespace {

// A due date wins over an estimate, which is then not mentioned: "at 15000 miles or by
// 2024-06-01", but "at 15000 miles, about 2024-05-10" without one. Empty when the item has none of
// the three.
std::string whenDue(const DueItem &item)
{
    std::string when;
    if (item.dueMiles)
        when += "at " + std::to_string(*item.dueMiles) + " miles";
    if (item.dueDate)
        when += (when.empty() ? "by " : " or by ") + isoDate(*item.dueDate);
    else if (item.estimatedDate)
        when += (when.empty() ? "about " : ", about ") + isoDate(*item.estimatedDate);
    return when;
}

} // namespace

std::expected<DueReminderMemory, FileError> readDueReminders(const std::filesystem::path &file)
{
    return readOwnFile<DueReminderMemory>(file, [](std::string_view text) {
        DueReminderMemory memory;
        CsvScanner scanner(text);
        while (scanner.next())
            if (scanner.line() > 1 && scanner.fields().size() == 2)
                memory.stateOf[decodeText(scanner.fields()[0])] = decodeText(scanner.fields()[1]);
        // A damaged file remembers nothing, as a missing one.
        if (scanner.error())
            memory = {};
        return std::expected<DueReminderMemory, FileError>(std::move(memory));
    });
}

std::expected<void, FileError> writeDueReminders(const std::filesystem::path &file, const DueReminderMemory &memory)
{
    std::string out;
    appendCsvRow(out, {"uid", "state"});
    // The map iterates in uid order, so equal memories give the same rows in the same order.
    for (const auto &[uid, state] : memory.stateOf)
        appendCsvRow(out, {uid, state});
    return replaceOwnFile(file, out);
}

std::vector<DueReminder> dueReminders(const DueList &list, DueReminderMemory &memory)
{
    std::vector<DueReminder> reminders;
    for (const MotorcycleDue &bike : list.motorcycles) {
        std::string lines;
        bool overdue = false;
        for (const DueItem &item : bike.items) {
            const std::string uid = dueEventUid(bike, item);
            if (item.state == DueState::Later) {
                // Without this, an item serviced and due again would still match its old state and
                // be passed over.
                memory.stateOf.erase(uid);
                continue;
            }
            const std::string state(dueStateName(item.state));
            // Compared by state, so an item already told of as due soon is told of once more when
            // it becomes overdue.
            if (const auto said = memory.stateOf.find(uid); said != memory.stateOf.end() && said->second == state)
                continue;
            memory.stateOf[uid] = state;
            // Only items newly told of count: one overdue since an earlier check does not make
            // today's title "Maintenance overdue".
            overdue = overdue || item.state == DueState::Overdue;
            // Each line begins with the newline, so the motorcycle's name put in front of them
            // becomes the first line of the body.
            lines += "\n" + item.item + ": " + item.action;
            if (const std::string when = whenDue(item); !when.empty())
                lines += ", " + when;
            lines += " (" + state + ")";
        }
        if (!lines.empty())
            reminders.push_back(
                {overdue ? "Maintenance overdue" : "Maintenance due soon", bike.name + lines, bike.key});
    }
    return reminders;
}

std::expected<DueList, FileError> remindOfDue(const std::filesystem::path &folder, std::chrono::year_month_day today,
                                              const std::function<bool(const DueReminder &)> &send,
                                              const FileLock *held)
{
    const auto history = readServiceHistory(folder);
    if (!history)
        return std::unexpected(history.error());
    const auto plan = readMaintenancePlan(folder / maintenancePlanFileName, today);
    if (!plan)
        return std::unexpected(plan.error());
    const std::filesystem::path memoryFile = folder / dueRemindersFileName;
    // From the read to the write, so that a check running at the same time (the timer while the program runs)
    // waits for this one's memory rather than reminding of the same items again.
    std::optional<FileLock> lock;
    // The lock is declared outside this block so that it lasts until the function returns, past
    // the write. A caller that holds it already must pass it, and no second one is taken.
    if (!held) {
        auto acquired = FileLock::acquire(memoryFile);
        if (!acquired)
            return std::unexpected(acquired.error());
        lock = std::move(*acquired);
    }
    auto memory = readDueReminders(memoryFile);
    if (!memory)
        return std::unexpected(memory.error());
    // A copy to compare with afterwards, since dueReminders alters the memory itself.
    const DueReminderMemory before = *memory;
    bool sent = true;
    // Renewals and parts have to be added before dueReminders runs, or they would appear in the
    // returned list without a reminder.
    DueList list = dueList(*history, *plan, today);
    addExpenseRenewals(list, folder);
    addPartsDue(list, folder, *history);
    for (const DueReminder &reminder : dueReminders(list, *memory))
        sent = send(reminder) && sent;
    // Written only when it changed: the running program watches this folder, and an unchanged check must not
    // wake it again.
    if (!sent || *memory == before)
        return list;
    // A failed write is returned as an error although the reminders have already gone out. A
    // failed send is not: the list comes back as usual.
    if (auto written = writeDueReminders(memoryFile, *memory); !written)
        return std::unexpected(written.error());
    return list;
}

} // namespace moltrax
