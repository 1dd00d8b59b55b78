/*
 * Tells what maintenance, renewals and parts are due, as text, CSV and calendar or as reminders on
 * the desktop. writeDue builds one list and feeds it to each output asked for, so they agree.
 * sendDueReminders leaves the reckoning to remindOfDue and supplies the sending. Both say on
 * standard error what was left out.
 */
#include "app/cli/DueCommand.h"

#include "app/cli/CommandSupport.h"
#include "core/model/history/ServiceHistory.h"
#include "core/model/plan/DueExport.h"
#include "core/model/plan/DueReminders.h"
#include "core/model/plan/MaintenanceDue.h"
#include "core/model/plan/MaintenancePlan.h"
#include "core/model/plan/PartsDue.h"
#include "ui/platform/DesktopNotifications.h"
#include "ui/platform/MoltraxFolder.h"
#include "ui/platform/Text.h"

#include <cstdio>

namespace moltrax {

namespace {

// A plan row or a service file that counts for nothing would otherwise leave an item due without a word.
void sayWhatIsLeftOut(const DueList &list)
{
    const std::string leftOut = leftOutText(list.planRowsLeftOut, list.notCounted);
    if (!leftOut.empty())
        std::fprintf(stderr, "moltrax: left out of what is due:\n%s", leftOut.c_str());
}

} // namespace

int writeDue(const DueRequest &request)
{
    const std::filesystem::path folder = moltraxFolder();
    const auto history = readHistoryFor(folder, request.vin);
    if (!history)
        return exitFailure;
    const auto plan = readMaintenancePlan(folder / maintenancePlanFileName, request.today);
    if (!plan) {
        std::fprintf(stderr, "moltrax: the maintenance plan %s could not be read: %s\n",
                     shown(plan.error().path).c_str(), plan.error().reason.c_str());
        return exitFailure;
    }
    DueList list = dueList(*history, *plan, request.today);
    const auto onlyVin = request.vin ? std::optional(toStd(*request.vin)) : std::nullopt;
    // Both calls add to the list in place, so they must come before the outputs. They are given
    // the folder as well as the VIN, since narrowing the history does not narrow what lies there.
    addExpenseRenewals(list, folder, onlyVin);
    addPartsDue(list, folder, *history, onlyVin);
    sayWhatIsLeftOut(list);

    // One failed output does not stop the next: with an unwritable CSV and a good calendar path,
    // the calendar is written and the status is still 1.
    bool written = true;
    if (request.text)
        written = writeNamed("due list", QStringLiteral("-"), dueText(list)) && written;
    if (!request.csv.isEmpty())
        written = writeNamed("due list", request.csv, dueCsv(list)) && written;
    if (!request.ics.isEmpty()) {
        for (const std::string &event : calendarEventsLeftOut(list))
            std::fprintf(stderr, "moltrax: the calendar leaves out %s\n", event.c_str());
        written = writeNamed("calendar", request.ics, dueIcs(list)) && written;
    }
    return written ? exitSuccess : exitFailure;
}

int sendDueReminders(std::chrono::year_month_day today)
{
    DesktopNotifications notifications;
    // Once set it stays set, and `||` then skips sendAndWait. If the second of three reminders
    // fails, the third, should it be asked for, is answered false without another wait.
    bool unsent = false;
    const auto checked = remindOfDue(moltraxFolder(), today, [&](const DueReminder &reminder) {
        // After one that the service did not take nothing is remembered, so the rest need not wait for it too.
        unsent = unsent || !notifications.sendAndWait(toQ(reminder.title), toQ(reminder.body));
        return !unsent;
    });
    if (!checked) {
        std::fprintf(stderr, "moltrax: what is due could not be worked out: %s: %s\n",
                     shown(checked.error().path).c_str(), checked.error().reason.c_str());
        return exitFailure;
    }
    // Said before `unsent` is looked at, so it is heard even when the notification service is
    // silent.
    sayWhatIsLeftOut(*checked);
    if (unsent) {
        std::fputs("moltrax: the desktop's notification service did not answer; the reminders come next time\n",
                   stderr);
        return exitFailure;
    }
    return exitSuccess;
}

} // namespace moltrax
