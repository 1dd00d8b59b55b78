/*
 * Checks the texts made from a DueList: CSV, padded tables, an iCalendar file and the lines that
 * tell what was left out. DueFolder writes service files, reads them back into a history and pairs
 * it with a plan, so those tests run from file to finished text; others build a DueList by hand to
 * reach one edge. The day is passed in, so results do not hang on the clock. For the calendar,
 * expectWellFormedLines checks the bytes, a Python parser reads them back, and uidOf and
 * eventDates pick out single values.
 */
#include "core/model/plan/DueExport.h"
#include "core/model/history/ServiceHistoryFolder.h"
#include "core/model/service/ServiceSchedule.h"
#include "core/records/TextEncoding.h"
#include "support/files/Bytes.h"
#include "support/files/SampleRecords.h"
#include "support/files/TempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace moltrax;
using namespace std::chrono;

namespace {

// Year, make and model of the shadow record below, joined by blanks as the history names the
// motorcycle. Its comma makes the CSV quote it, and its length makes the calendar fold it.
const std::string shadowName = "1999 Honda Shadow Spirit 750 \u2713 \u00DCn\u00EFcode, long enough to fold";

// Two motorcycles, each with a few items switched on, and a service file whose odometer cannot be read.
class DueFolder {
public:
    // The two Road King readings lie 60 days and 600 miles apart, which gives 10 miles a day. From
    // 10600 miles on 2012-03-01, the 4400 miles to 15000 take 440 days, to 2013-05-15. The Shadow
    // has one reading that counts, so no rate and no estimate.
    DueFolder()
    {
        ServiceRecord regular = roadKingVisit("2012-01-01", "10,000");
        regular.regularService = 1;
        ServiceRecord oil = roadKingVisit("3/1/2012", "10600");
        oil.oilChange = 1;
        ServiceRecord shadow =
            serviceFor("", "1999", "Honda", "Shadow Spirit 750 \u2713 \u00DCn\u00EFcode, long enough to fold");
        shadow.date = "March 3, 2012";
        shadow.odometer = "4,800";
        // A copy, so that it belongs to the same motorcycle, whose last reading must still be 4800
        // miles.
        ServiceRecord broken = shadow;
        broken.odometer = "??";
        broken.oilChange = 1;
        // EXPECT_TRUE rather than ASSERT_TRUE, since the ASSERT macros return in a way a
        // constructor does not allow.
        for (const auto &[name, record] : {std::pair{"r1.mrs", regular}, std::pair{"r2.mrs", oil},
                                           std::pair{"s1.mrs", shadow}, std::pair{"s2.mrs", broken}})
            EXPECT_TRUE(writeServiceFile(folder / name, record).has_value());
        history = *readServiceHistory(folder.path());

        MotorcyclePlan &king = plan.of(history.motorcycles.at(1));
        switchOffAllBut(king, {"Engine Oil", "Spark Plugs"});
        // Counted from the first reading: 10000 + 500 = 10500 miles, which the last reading of
        // 10600 has passed, so it is overdue. Its comma, quotes, semicolon and backslash try the
        // escaping.
        king.setItem({"Chain lube, \"wax\"", true, 500, {}, "Lubricate; wipe\\clean"});
        MotorcyclePlan &honda = plan.of(history.motorcycles.at(0));
        switchOffAllBut(honda, {"Front Fork Oil", "Brake Fluid Reservoir Level and Condition"});
        honda.setItem({"Brake Fluid Reservoir Level and Condition", true, {}, 24, ""});
    }

    DueList list(year_month_day today) const { return dueList(history, plan, today); }

    TempFolder folder;
    ServiceHistory history;
    MaintenancePlan plan;

private:
    // Gives a switched-off row to each schedule item not in kept. A kept item gets no row here, so
    // the schedule still decides its miles and action.
    static void switchOffAllBut(MotorcyclePlan &bike, std::initializer_list<std::string_view> kept)
    {
        for (const std::string_view item : ServiceSchedule::items())
            if (std::ranges::find(kept, item) == kept.end())
                bike.setItem({std::string(item), false, {}, {}, ""});
    }
};

TEST(DueExport, CsvHasTheHeaderAndOneRowPerItemSwitchedOn)
{
    const DueFolder folder;
    // Within a motorcycle, overdue comes before later, and a dated item before one with miles
    // alone. A field with a comma or a quote is quoted and its own quotes doubled; the semicolon
    // and backslash in the action need no quotes. Unknown values stay empty between their commas.
    EXPECT_EQ(
        dueCsv(folder.list(2012y / 3 / 10)),
        "motorcycle,item,action,last_done_date,last_done_miles,due_miles,due_date,estimated_date,state\r\n"
        "\"" +
            shadowName +
            "\",Brake Fluid Reservoir Level and Condition,Inspect,,,,2014-03-03,,later\r\n"
            "\"" +
            shadowName +
            "\",Front Fork Oil,Disasemble lube and inspect as required,,,50000,,,later\r\n"
            "2004 Harley-Davidson Road King,\"Chain lube, \"\"wax\"\"\",Lubricate; wipe\\clean,,,10500,,,overdue\r\n"
            "2004 Harley-Davidson Road King,Engine Oil,Replace or Change,2012-03-01,10600,15000,,2013-05-15,later\r\n"
            "2004 Harley-Davidson Road King,Spark Plugs,Inspect,2012-01-01,10000,15000,,2013-05-15,later\r\n");
    EXPECT_EQ(dueCsv(DueList{}),
              "motorcycle,item,action,last_done_date,last_done_miles,due_miles,due_date,estimated_date,state\r\n");
}

TEST(DueExport, TextLinesUpEachMotorcycle)
{
    const DueFolder folder;
    // clang-format off
    EXPECT_EQ(dueText(folder.list(2012y / 3 / 10)), shadowName + R"(
  Last reading 4800 miles on 2012-03-03
  State  Item                                       Action                                   Last done  Miles  Due miles  Due date    Estimated
  later  Brake Fluid Reservoir Level and Condition  Inspect                                  never                        2014-03-03
  later  Front Fork Oil                             Disasemble lube and inspect as required  never                 50000

2004 Harley-Davidson Road King
  Last reading 10600 miles on 2012-03-01, about 10.0 miles a day
  State    Item               Action                 Last done   Miles  Due miles  Due date  Estimated
  overdue  Chain lube, "wax"  Lubricate; wipe\clean  never                  10500
  later    Engine Oil         Replace or Change      2012-03-01  10600      15000            2013-05-15
  later    Spark Plugs        Inspect                2012-01-01  10000      15000            2013-05-15
)");
    // clang-format on
}

DueItem laterItem(std::string name, std::string action)
{
    return {std::move(name), std::move(action), false, {}, 1000, {}, {}, DueState::Later};
}

TEST(DueExport, TextPadsEachTableOnItsOwnAndNoColumnPastItsBound)
{
    const std::string huge(1'000'000, 'x');
    MotorcycleDue first{"First", "a", {}, {}, {laterItem("Chain", huge), laterItem("Tyres", "Replace")}};
    MotorcycleDue second{"Second", "b", {}, {}, {laterItem("Battery", "Inspect")}};
    const std::string both = dueText({2012y / 3 / 10, {first, second}, {}, {}});
    EXPECT_TRUE(both.ends_with("\n" + dueText({2012y / 3 / 10, {second}, {}, {}})))
        << "the other bike's long cell pads nothing of this one";
    // A single short row padded to the long cell would add about another million characters, far
    // past the 1000 allowed here.
    EXPECT_LT(both.size(), huge.size() + 1000) << "only the long cell is long";
    // A column is as wide as its widest cell up to 60 characters.
    const std::string sixty(60, 'y');
    // The first action is 61 characters, one past the bound: it is written whole while the column
    // stays 60 wide. So Z gets 59 blanks, then the two between columns.
    const std::string text =
        dueText({2012y / 3 / 10, {{"B", "c", {}, {}, {laterItem("A", sixty + "z"), laterItem("B", "Z")}}}, {}, {}});
    EXPECT_NE(text.find("  later  A     " + sixty + "z  never"), std::string::npos) << text;
    EXPECT_NE(text.find("  later  B     Z" + std::string(59, ' ') + "  never"), std::string::npos) << text;
}

TEST(DueExport, WhatIsLeftOutIsOneLineEachPlanRowsFirst)
{
    const std::vector<UnreadPlanRow> rows{{3, {}, "every_miles is not a number of miles from 1 to 1000000: 0"},
                                          {7, {}, "done_date is after today: 2062-03-07"}};
    // The escape \x1B ends at the dot; a hexadecimal digit there would be read as part of it. The
    // output spells the control character out as text.
    const std::vector<UnreadServiceFile> files{{"s2.mrs", "its odometer reading \"??\" cannot be read"},
                                               {"bad\x1B.mrs", "it is not a regular file"}};
    EXPECT_EQ(leftOutText(rows, files), "  maintenance-plan.csv line 3: every_miles is not a number of miles from 1 to "
                                        "1000000: 0\n"
                                        "  maintenance-plan.csv line 7: done_date is after today: 2062-03-07\n"
                                        "  s2.mrs: its odometer reading \"??\" cannot be read\n"
                                        "  bad\\x1B.mrs: it is not a regular file\n");
    // The limit counts rows and files together: 2 + 2 entries with room for 3 leave 1 for the
    // closing line.
    EXPECT_EQ(leftOutText(rows, files, 3), "  maintenance-plan.csv line 3: every_miles is not a number of miles from 1 "
                                           "to 1000000: 0\n"
                                           "  maintenance-plan.csv line 7: done_date is after today: 2062-03-07\n"
                                           "  s2.mrs: its odometer reading \"??\" cannot be read\n"
                                           "  and 1 more\n");
    EXPECT_EQ(leftOutText(rows, files, 4), leftOutText(rows, files));
    EXPECT_EQ(leftOutText({}, {}), "");
}

// Every line of a calendar ends in CR LF and is at most 75 octets long, never cut inside a UTF-8 character.
void expectWellFormedLines(const std::string &ics)
{
    // A failed ASSERT leaves this function, not the test that called it. The closing CR LF also
    // means that the search below finds an end for the last line.
    ASSERT_TRUE(ics.ends_with("\r\n"));
    std::size_t start = 0;
    while (start < ics.size()) {
        const std::size_t end = ics.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        const std::string line = ics.substr(start, end - start);
        // The length leaves out CR LF but takes in the blank that opens a folded line.
        EXPECT_LE(line.size(), 75u) << line;
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a bare line end in " << line;
        // Checked piece by piece, because a character cut by a fold is whole again once the lines
        // are joined.
        EXPECT_TRUE(isValidUtf8(line)) << line;
        start = end + 2;
    }
}

// Finds the item by the names shown and asks dueEventUid for its uid. Two missing items give equal
// texts, so equal results mean something only when the item is in the list.
std::string uidOf(const DueList &list, std::string_view bike, std::string_view item)
{
    for (const MotorcycleDue &b : list.motorcycles)
        if (b.name == bike)
            for (const DueItem &i : b.items)
                if (i.item == item)
                    return dueEventUid(b, i);
    return "no such item";
}

TEST(DueExport, CalendarReadsBackInACalendarParser)
{
    const DueFolder folder;
    const DueList list = folder.list(2012y / 3 / 10);
    const std::string ics = dueIcs(list);
    expectWellFormedLines(ics);

    // Python's icalendar (Debian's python3-icalendar) reads it as a calendar program would.
    TempFolder work;
    writeBytes(work / "due.ics", ics);
    // Prints the calendar's own fields, then one line per event with its values parted by bars.
    // Line breaks in the description become slashes, which keeps an event on one line.
    writeBytes(work / "read.py", R"(import sys, icalendar
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
print(cal['VERSION'], cal['PRODID'], sep='|')
for ev in cal.walk('VEVENT'):
    alarms = ev.walk('VALARM')
    print(ev['UID'], ev.decoded('DTSTAMP').isoformat(), ev.decoded('DTSTART').isoformat(),
          ev.decoded('DTEND').isoformat(), ev['SUMMARY'], ev['DESCRIPTION'].replace('\n', '/'), len(alarms),
          alarms[0]['ACTION'], alarms[0].decoded('TRIGGER'), alarms[0]['DESCRIPTION'], sep='|')
)");
    const std::string command = "/usr/bin/python3 " + (work / "read.py").string() + " " + (work / "due.ics").string() +
                                " > " + (work / "out.txt").string() + " 2>&1";
    // Standard error goes to the same file, so a Python traceback is shown when the script fails.
    ASSERT_EQ(std::system(command.c_str()), 0) << readBytes(work / "out.txt");

    const std::string king = "2004 Harley-Davidson Road King";
    // DTSTAMP is midnight UTC of the list's day, not the time of the run. DTEND is the day after
    // DTSTART, because an all-day event ends before that day begins. The alarm goes off nine hours
    // into the day, and the overdue chain lube stands on the list's day.
    const std::string expected =
        "2.0|-//Moltrax//Maintenance due//EN\n" + uidOf(list, shadowName, "Brake Fluid Reservoir Level and Condition") +
        "|2012-03-10T00:00:00+00:00|2014-03-03|2014-03-04|Brake Fluid Reservoir Level and Condition (" + shadowName +
        ")|Due later./Inspect./Due by 2014-03-03./Never done.|1|DISPLAY|9:00:00|Brake Fluid Reservoir Level and "
        "Condition (" +
        shadowName + ")\n" + uidOf(list, king, "Chain lube, \"wax\"") +
        "|2012-03-10T00:00:00+00:00|2012-03-10|2012-03-11|Chain lube, \"wax\" (" + king +
        ")|Overdue./Lubricate; wipe\\clean./Due at 10500 miles./Never done.|1|DISPLAY|9:00:00|Chain lube, \"wax\" (" +
        king + ")\n" + uidOf(list, king, "Engine Oil") +
        "|2012-03-10T00:00:00+00:00|2013-05-15|2013-05-16|Engine Oil (" + king +
        ")|Due later./Replace or Change./Due at 15000 miles./Estimated from the riding rate: 2013-05-15./Last done on "
        "2012-03-01 at 10600 miles.|1|DISPLAY|9:00:00|Engine Oil (" +
        king + ")\n" + uidOf(list, king, "Spark Plugs") +
        "|2012-03-10T00:00:00+00:00|2013-05-15|2013-05-16|Spark Plugs (" + king +
        ")|Due later./Inspect./Due at 15000 miles./Estimated from the riding rate: 2013-05-15./Last done on 2012-01-01 "
        "at 10000 miles.|1|DISPLAY|9:00:00|Spark Plugs (" +
        king + ")\n";
    EXPECT_EQ(readBytes(work / "out.txt"), expected) << "Front Fork Oil, due later by miles alone, has no event";
}

TEST(DueExport, EventUidsStayTheSameFromRunToRun)
{
    const DueFolder folder;
    const DueList march = folder.list(2012y / 3 / 10), later = folder.list(2013y / 6 / 1);
    const std::string king = "2004 Harley-Davidson Road King";
    EXPECT_EQ(uidOf(march, king, "Engine Oil"), uidOf(later, king, "Engine Oil")) << "another day, another state";
    EXPECT_NE(uidOf(march, king, "Engine Oil"), uidOf(march, king, "Spark Plugs"));
    // The king's item is switched off, so its side is the text for a missing item; the next check
    // shows that the Shadow's is a real uid.
    EXPECT_NE(uidOf(march, king, "Front Fork Oil"), uidOf(march, shadowName, "Front Fork Oil")) << "switched off";
    EXPECT_NE(uidOf(march, shadowName, "Front Fork Oil"), "no such item");
    EXPECT_EQ(dueIcs(march), dueIcs(folder.list(2012y / 3 / 10))) << "the same list, the same bytes";
    // Engine Oil's estimated date has passed by June 2013: its event stands on today, as every event does that
    // would otherwise be in the past.
    const std::string ics = dueIcs(later);
    std::size_t events = 0;
    // The label is 19 characters long and the date after it 8, in a form whose text order is its
    // date order. The step past the label stands inside EXPECT_GE, which evaluates its arguments
    // once; without it the search would find the same event for ever.
    for (std::size_t at = 0; (at = ics.find("DTSTART;VALUE=DATE:", at)) != std::string::npos; ++events)
        EXPECT_GE(ics.substr(at += 19, 8), "20130601");
    EXPECT_EQ(events, 4u);
}

// The dates of the event an item of that state and dates gets on 2012-03-10, "DTSTART/DTEND", or "none".
std::string eventDates(DueState state, std::optional<year_month_day> due, std::optional<year_month_day> estimated,
                       year_month_day today = 2012y / 3 / 10)
{
    DueItem item{"Engine Oil", "Replace", true, {}, {}, due, estimated, state};
    const DueList list{today, {{"Bike", "k", {}, {}, {item}}}, {}, {}};
    const std::string ics = dueIcs(list);
    const std::size_t start = ics.find("DTSTART;VALUE=DATE:"), end = ics.find("DTEND;VALUE=DATE:");
    if (start == std::string::npos || end == std::string::npos)
        return "none";
    return ics.substr(start + 19, ics.find('\r', start) - start - 19) + "/" +
           ics.substr(end + 17, ics.find('\r', end) - end - 17);
}

TEST(DueExport, CalendarEventStandsOnTheEarlierDateNeverBeforeTodayNorOnTheLastDay)
{
    struct Case {
        const char *name;
        DueState state;
        std::optional<year_month_day> due, estimated;
        const char *expected;
    };
    // The rule behind the cases: an overdue item stands on today; another takes the earlier of its
    // dates, moved up to today if that is past. With no date, due soon means today and later means
    // no event. The event ends on the next day, so one on 9999-12-31 would need a year of five
    // digits.
    const Case cases[] = {
        {"the due date before the estimate", DueState::Later, 2012y / 5 / 1, 2012y / 6 / 1, "20120501/20120502"},
        {"the estimate before the due date", DueState::Later, 2012y / 6 / 1, 2012y / 5 / 1, "20120501/20120502"},
        {"the due date alone", DueState::Later, 2012y / 5 / 31, {}, "20120531/20120601"},
        {"due today stays today", DueState::DueSoon, 2012y / 3 / 10, {}, "20120310/20120311"},
        {"an estimate of yesterday moves to today", DueState::DueSoon, {}, 2012y / 3 / 9, "20120310/20120311"},
        {"overdue on today, whatever its date", DueState::Overdue, 2012y / 5 / 1, {}, "20120310/20120311"},
        {"due soon by miles alone on today", DueState::DueSoon, {}, {}, "20120310/20120311"},
        {"later by miles alone: none", DueState::Later, {}, {}, "none"},
        {"the day before the last", DueState::Later, 9999y / 12 / 30, {}, "99991230/99991231"},
        {"the last day: none, it would end on a day no calendar holds", DueState::Later, 9999y / 12 / 31, {}, "none"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(eventDates(c.state, c.due, c.estimated), c.expected) << c.name;
    EXPECT_EQ(eventDates(DueState::Overdue, {}, {}, 9999y / 12 / 31), "none") << "nor today on the last day";

    const DueList last{2012y / 3 / 10,
                       {{"Bike", "k", {}, {}, {{"Tyres", "", false, {}, {}, 9999y / 12 / 31, {}, DueState::Later}}}},
                       {},
                       {}};
    EXPECT_EQ(calendarEventsLeftOut(last),
              std::vector<std::string>{"Tyres (Bike): its day, 9999-12-31, is too late for a calendar"});
    EXPECT_TRUE(calendarEventsLeftOut(DueList{}).empty());
}

TEST(DueExport, CalendarTextIsEscapedAndFolded)
{
    DueList list{2012y / 3 / 10, {}, {}, {}};
    // The key holds a line break; expectWellFormedLines would report it if it came out bare.
    MotorcycleDue bike{"Bike", "vin\nx", {}, {}, {}};
    DueItem item{"A; b, c\\d", "Line one\r\nline two\x01", false, {}, {}, 2012y / 4 / 1, {}, DueState::Later};
    // The line is folded after 75 octets, which falls inside the first "é".
    item.item += std::string(54, 'x') + "\u00E9\u00E9\u00E9";
    bike.items.push_back(item);
    list.motorcycles.push_back(bike);
    const std::string ics = dueIcs(list);
    expectWellFormedLines(ics);
    std::string unfolded = ics;
    // A fold is CR LF and one blank; taking out these three characters joins the line again.
    for (std::size_t at; (at = unfolded.find("\r\n ")) != std::string::npos;)
        unfolded.erase(at, 3);
    EXPECT_NE(unfolded.find("\r\nSUMMARY:A\\; b\\, c\\\\d" + std::string(54, 'x') + "\u00E9\u00E9\u00E9 (Bike)\r\n"),
              std::string::npos)
        << ics;
    EXPECT_NE(
        unfolded.find("\r\nDESCRIPTION:Due later.\\nLine one\\nline two .\\nDue by 2012-04-01.\\nNever done.\r\n"),
        std::string::npos)
        << ics;
}

} // namespace
