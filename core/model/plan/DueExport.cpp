/*
 * Turns a finished DueList into CSV, an iCalendar file or terminal text, and reports in words what
 * was left out. States and dates are taken as the list gives them; the exporters walk motorcycles,
 * then items, in list order and append to one string. For the calendar, eventDay picks a day or
 * none, calendarText escapes typed text, and appendContentLine folds last, because the escapes
 * count towards a line's length. dueIcs and calendarEventsLeftOut test the same day against the
 * same limit, so the two must change together.
 */
#include "core/model/plan/DueExport.h"

#include "core/model/common/AsciiText.h"
#include "core/model/plan/TextTable.h"
#include "core/model/service/ServiceDate.h"
#include "core/records/Csv.h"
#include "core/records/PrintableText.h"
#include "core/records/TextEncoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace moltrax {

namespace {

using std::chrono::year_month_day;

std::string dateText(const std::optional<year_month_day> &date)
{
    return date ? isoDate(*date) : std::string();
}

// Tests for presence, not for the number: 0 miles prints as "0", and only a missing value gives an
// empty string.
std::string milesText(const std::optional<long> &miles)
{
    return miles ? std::to_string(*miles) : std::string();
}

// ---- Calendar ----

std::uint64_t fnv1a(std::string_view bytes)
{
    // The 64-bit FNV-1a start value and prime. Event UIDs are made from this hash, so another
    // constant, or multiplying before the xor, would give each item a new UID.
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : bytes) {
        // Plain char may be signed; without the cast a byte from 0x80 up would be sign-extended
        // into the upper bits and hash differently from platform to platform.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    return hash;
}

// "20240315"
std::string icsDate(year_month_day date)
{
    std::string iso = isoDate(date);
    std::erase(iso, '-');
    return iso;
}

// A TEXT value: backslash, semicolon and comma escaped, every line end a "\n"; other control characters, which
// TEXT may not hold, become blanks.
std::string calendarText(std::string_view typed)
{
    // Made valid before anything else because appendContentLine looks for the start of a
    // character: in valid UTF-8 it never has to step back over more than three octets.
    const std::string valid = toValidUtf8(typed);
    std::string out;
    for (std::size_t i = 0; i < valid.size(); ++i) {
        const char c = valid[i];
        if (c == '\\' || c == ';' || c == ',') {
            out += '\\';
            out += c;
        } else if (c == '\r' || c == '\n') {
            out += "\\n";
            // A CR LF pair is one line end, so the LF is skipped: "a\r\nb" gets one break, not
            // two. A lone CR or a lone LF gets one as well.
            if (c == '\r' && i + 1 < valid.size() && valid[i + 1] == '\n')
                ++i;
        } else if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) {
            // The cast in the test above keeps UTF-8 intact: as a signed char, an octet from 0x80
            // up would be negative, count as below 0x20 and be blanked. A tab passes through
            // unchanged.
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// One content line, folded so that no line is longer than 75 octets, never inside a UTF-8 character.
void appendContentLine(std::string &out, std::string_view line)
{
    std::size_t limit = 75;
    // The limit leaves out the CR LF. A line of 200 ASCII octets comes out as 75, then 74, then
    // 51, the last two each behind a blank.
    while (line.size() > limit) {
        // line[cut] would be the first octet of the next piece, and exists because the line is
        // longer than the limit. While it is a continuation octet (10xxxxxx) the cut moves back:
        // with a three-octet character at 74 to 76, it goes from 75 to 74 and the character starts
        // the next piece whole.
        std::size_t cut = limit;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        out.append(line.substr(0, cut));
        out += "\r\n ";
        line.remove_prefix(cut);
        limit = 74; // the blank that starts a folded line counts
    }
    out.append(line);
    out += "\r\n";
}

// An all-day event ends on the next day, which a calendar's dates must hold: none after 9999-12-31.
constexpr year_month_day lastEventDay = std::chrono::year(9999) / 12 / 30;

// The day an item's event stands on, or nullopt when it has none.
std::optional<year_month_day> eventDay(const DueItem &item, year_month_day today)
{
    std::optional<year_month_day> day = item.dueDate;
    if (item.estimatedDate && (!day || *item.estimatedDate < *day))
        day = item.estimatedDate;
    // An item overdue by miles stands on today even if its due date is still ahead. One due soon
    // by miles alone, with no riding rate to estimate from, has no date and also gets today.
    if (item.state == DueState::Overdue || (day && *day < today) || (!day && item.state == DueState::DueSoon))
        return today;
    // Still empty for an item due later with neither a due date nor an estimate; dueIcs then
    // writes no event.
    return day;
}

// Lines are parted by real newlines here; the caller must pass the result through calendarText,
// which turns them into the escaped form.
std::string eventDescription(const DueItem &item)
{
    std::string text = item.state == DueState::Overdue   ? "Overdue."
                       : item.state == DueState::DueSoon ? "Due soon."
                                                         : "Due later.";
    if (!item.action.empty())
        text += "\n" + item.action + ".";
    if (item.dueMiles)
        text += "\nDue at " + std::to_string(*item.dueMiles) + " miles.";
    if (item.dueDate)
        text += "\nDue by " + isoDate(*item.dueDate) + ".";
    if (item.estimatedDate)
        text += "\nEstimated from the riding rate: " + isoDate(*item.estimatedDate) + ".";
    if (item.lastDone)
        text += "\nLast done on " + isoDate(item.lastDone->date) + " at " + std::to_string(item.lastDone->miles) +
                " miles.";
    else
        text += "\nNever done.";
    return text;
}

} // namespace

std::string dueCsv(const DueList &list)
{
    std::string out;
    // The nine names here and the nine cells of the row below are matched by position only, so a
    // new column has to go into both at the same place. A motorcycle without items adds no row.
    appendCsvRow(out, {"motorcycle", "item", "action", "last_done_date", "last_done_miles", "due_miles", "due_date",
                       "estimated_date", "state"});
    for (const MotorcycleDue &bike : list.motorcycles)
        for (const DueItem &item : bike.items)
            appendCsvRow(out, {spreadsheetText(bike.name), spreadsheetText(item.item), spreadsheetText(item.action),
                               item.lastDone ? isoDate(item.lastDone->date) : std::string(),
                               item.lastDone ? std::to_string(item.lastDone->miles) : std::string(),
                               milesText(item.dueMiles), dateText(item.dueDate), dateText(item.estimatedDate),
                               dueStateName(item.state)});
    return out;
}

std::string dueEventUid(const MotorcycleDue &bike, const DueItem &item)
{
    char uid[64];
    // The hash takes the motorcycle's key, not its shown name, which can gain a VIN suffix, and
    // the folded item name, so a change of letter case keeps the UID. The text is 41 characters
    // and a terminating null, within the buffer. The reminder memory is keyed by it too.
    std::snprintf(uid, sizeof uid, "%016llx-%016llx@moltrax", static_cast<unsigned long long>(fnv1a(bike.key)),
                  static_cast<unsigned long long>(fnv1a(ascii::folded(item.item))));
    return uid;
}

std::string dueIcs(const DueList &list)
{
    std::string out;
    const auto line = [&out](std::string_view text) { appendContentLine(out, text); };
    line("BEGIN:VCALENDAR");
    line("VERSION:2.0");
    line("PRODID:-//Moltrax//Maintenance due//EN");
    line("CALSCALE:GREGORIAN");
    line("METHOD:PUBLISH");
    line("X-WR-CALNAME:Motorcycle maintenance");
    const std::string stamp = "DTSTAMP:" + icsDate(list.today) + "T000000Z";
    for (const MotorcycleDue &bike : list.motorcycles) {
        for (const DueItem &item : bike.items) {
            const auto day = eventDay(item, list.today);
            // An item without a day is passed over silently; one whose day is too late is named by
            // calendarEventsLeftOut.
            if (!day || *day > lastEventDay)
                continue;
            // Kept unescaped, since calendarText is applied at each use; escaping here as well
            // would double the backslashes.
            const std::string summary = item.item + " (" + bike.name + ")";
            line("BEGIN:VEVENT");
            line("UID:" + dueEventUid(bike, item));
            line(stamp);
            line("DTSTART;VALUE=DATE:" + icsDate(*day));
            // DTEND is exclusive, so a one-day event ends on the following date. Going through
            // sys_days carries over month ends: an event on 2024-03-31 ends on 20240401.
            line("DTEND;VALUE=DATE:" + icsDate(std::chrono::sys_days(*day) + std::chrono::days(1)));
            line("SUMMARY:" + calendarText(summary));
            line("DESCRIPTION:" + calendarText(eventDescription(item)));
            // Keeps the event from marking the day as busy.
            line("TRANSP:TRANSPARENT");
            line("BEGIN:VALARM");
            line("ACTION:DISPLAY");
            line("DESCRIPTION:" + calendarText(summary));
            // A positive duration counts forward from the event's start, which is midnight for an
            // all-day event.
            line("TRIGGER;RELATED=START:PT9H");
            line("END:VALARM");
            line("END:VEVENT");
        }
    }
    line("END:VCALENDAR");
    return out;
}

std::vector<std::string> calendarEventsLeftOut(const DueList &list)
{
    std::vector<std::string> leftOut;
    for (const MotorcycleDue &bike : list.motorcycles)
        for (const DueItem &item : bike.items)
            if (const auto day = eventDay(item, list.today); day && *day > lastEventDay)
                leftOut.push_back(printableName(item.item + " (" + bike.name + ")") + ": its day, " + isoDate(*day) +
                                  ", is too late for a calendar");
    return leftOut;
}

std::string leftOutText(const std::vector<UnreadPlanRow> &planRows, const std::vector<UnreadServiceFile> &files,
                        std::size_t most)
{
    std::string out;
    std::size_t listed = 0;
    const auto add = [&](const std::string &line) {
        // The counter goes up even for lines not shown, so that the difference below is the number
        // hidden: 5 lines with `most` 3 show 3 and then "and 2 more".
        if (listed++ < most)
            out += "  " + printableName(line) + "\n";
    };
    for (const UnreadPlanRow &row : planRows)
        add(std::string(maintenancePlanFileName) + " line " + std::to_string(row.line) + ": " + row.reason);
    for (const UnreadServiceFile &file : files)
        add(file.fileName + ": " + file.reason);
    if (listed > most)
        out += "  and " + std::to_string(listed - most) + " more\n";
    return out;
}

std::string dueText(const DueList &list)
{
    const std::vector<std::string> heading{"State", "Item",      "Action",   "Last done",
                                           "Miles", "Due miles", "Due date", "Estimated"};
    // One entry per heading, in the same order as the cells pushed below; only the two mileage
    // columns are set right.
    const std::vector<bool> rightAligned{false, false, false, false, true, true, false, false};
    std::string out;
    for (std::size_t b = 0; b < list.motorcycles.size(); ++b) {
        const MotorcycleDue &bike = list.motorcycles[b];
        // Each motorcycle's table is lined up on its own: another bike's long cell never pads this one.
        std::vector<std::vector<std::string>> rows{heading};
        for (const DueItem &item : bike.items)
            rows.push_back({std::string(dueStateName(item.state)), printableName(item.item), printableName(item.action),
                            item.lastDone ? isoDate(item.lastDone->date) : "never",
                            item.lastDone ? std::to_string(item.lastDone->miles) : std::string(),
                            milesText(item.dueMiles), dateText(item.dueDate), dateText(item.estimatedDate)});
        if (b > 0)
            out += "\n";
        out += printableName(bike.name) + "\n";
        if (bike.lastReading) {
            out += "  Last reading " + std::to_string(bike.lastReading->miles) + " miles on " +
                   isoDate(bike.lastReading->date);
            // Asked only inside a known reading, because a rate is worked out between a first and
            // a last one. 125 miles over 3 days reads "41.7".
            if (bike.milesPerDay) {
                char rate[32];
                std::snprintf(rate, sizeof rate, "%.1f", *bike.milesPerDay);
                out += std::string(", about ") + rate + " miles a day";
            }
            out += "\n";
        } else {
            out += "  No service with a date and an odometer reading\n";
        }
        appendTextTable(out, rows, rightAligned);
    }
    return out;
}

} // namespace moltrax
