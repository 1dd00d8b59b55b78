#pragma once

#include "core/model/plan/MaintenanceDue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace moltrax {

// The due list for other programs and for people, written from a DueList as dueList() gives it. Write a file
// with replaceFileBytes (core/records/RecordWriter.h).

// RFC 4180, UTF-8, CR LF, with the header row
// motorcycle,item,action,last_done_date,last_done_miles,due_miles,due_date,estimated_date,state
// and one row per item switched on, motorcycle by motorcycle: ISO 8601 dates, whole miles, an empty field where
// there is none.
std::string dueCsv(const DueList &list);

// An RFC 5545 calendar: one all-day event per item that is overdue or due soon, or has a due or estimated date,
// on the earlier of those dates, or today when the item is overdue or its date has passed. Each event has a
// reminder at 9 in the morning of its day, and a UID that stays the same for the same motorcycle and item.
// Stamped with the list's today at midnight UTC, so the same list always gives the same bytes. An event on
// 9999-12-31 is left out: it would end on a day no calendar can hold.
std::string dueIcs(const DueList &list);
// The events dueIcs leaves out, one line each, as printableName shows them.
std::vector<std::string> calendarEventsLeftOut(const DueList &list);

// The event UID of one item of one motorcycle: the same from run to run, whatever its due date.
std::string dueEventUid(const MotorcycleDue &bike, const DueItem &item);

// The due list as aligned text for a terminal: each motorcycle with its last reading and riding rate, its items
// in a table of its own. Anything typed is shown as printableName shows it.
std::string dueText(const DueList &list);

// What the due list leaves out, one line each ("  maintenance-plan.csv line 3: ...", "  a.mrs: ..."): the plan's
// rows, then the service files; past `most` lines, one line says how many more there are. Empty when nothing is.
std::string leftOutText(const std::vector<UnreadPlanRow> &planRows, const std::vector<UnreadServiceFile> &files,
                        std::size_t most = SIZE_MAX);

} // namespace moltrax
