/*
 * Exercises how fitted parts feed the maintenance due list and what is made from it: the CSV, the
 * calendar, the reminders and the parts status in CSV and text. The fixture writes three service
 * files and a parts file into a temporary folder, and its due helper reads that folder, builds the
 * list and then adds the parts to it. Tests that need another parts file or a units file write it
 * before they read. The expected dates and distances all follow from the fixture's few readings,
 * so changing one of those moves numbers in several tests.
 */
#include "core/model/plan/PartsDue.h"
#include "core/model/fuel/FuelUnitsFile.h"
#include "core/model/history/ServiceHistoryFolder.h"
#include "core/model/plan/DueExport.h"
#include "core/model/plan/DueReminders.h"
#include "core/model/plan/PartsExport.h"
#include "core/model/service/ServiceDate.h"
#include "support/files/Bytes.h"
#include "support/files/SampleRecords.h"
#include "support/files/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace moltrax;
using namespace std::chrono;

namespace {

const FuelBike roadKing{"1HD1", "2004", "Harley-Davidson", "Road King"};
// This bike has no VIN, so year, make and model are all there is to match it by.
const FuelBike shadow{"", "1999", "Honda", "Shadow"};
const std::string partsHeader = "record,part,vin,year,make,model,kind,name,date_code,date,odometer,distance_unit,"
                                "reason,depth,depth_unit,life_distance,life_distance_unit,life_months,min_tread,"
                                "min_tread_unit,expense,notes\r\n";

// Splits the text at each LF and drops one CR before it, so CSV and calendar output compare the
// same way. It knows nothing of quoting: a field with a line break inside would come back as two
// lines.
std::vector<std::string> linesWith(const std::string &text, std::string_view word)
{
    std::vector<std::string> found;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without an LF runs to the end of the text. The next start is then past the
        // size, which ends the loop.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (line.ends_with('\r'))
            line.pop_back();
        if (line.find(word) != std::string::npos)
            found.push_back(line);
        start = end + 1;
    }
    return found;
}

// A Road King with a rear tyre close to its life and a battery near four years, and a Shadow the parts alone know.
class PartsDue : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These readings give the Road King its pace: 15,200 less 1,000 is 14,200 miles over the
        // 1,491 days from the first visit to the last. The odometers are typed with thousands
        // commas, as text.
        for (const auto &[name, date, odometer] :
             {std::tuple{"a.mrs", "2021-06-01", "1,000"}, std::tuple{"b.mrs", "2025-01-01", "10,000"},
              std::tuple{"c.mrs", "2025-07-01", "15,200"}})
            ASSERT_TRUE(writeServiceFile(folder / name, roadKingVisit(date, odometer)));
        writeBytes(folder / partsFileName,
                   partsHeader +
                       "part,1,1HD1,2004,Harley-Davidson,Road King,rear_tyre,Michelin Road 6,,,,,,,,,,,,,,\r\n"
                       "fit,1,,,,,,,,2025-01-01,10000,mi,,,,,,,,,,\r\n"
                       "part,2,1HD1,2004,Harley-Davidson,Road King,battery,Yuasa,,,,,,,,,,,,,,\r\n"
                       "fit,2,,,,,,,,2021-08-01,,,,,,,,,,,,\r\n"
                       "part,3,,1999,Honda,Shadow,chain,DID 525,,,,,,,,,,,,,,\r\n"
                       "fit,3,,,,,,,,2025-01-01,5000,mi,,,,,,,,,,\r\n"
                       "fit,9,,,,,,,,2025-01-01,5000,mi,,,,,,,,,,\r\n");
    }

    // Reads the folder anew on each call, so a test may rewrite a file first and then ask. A VIN
    // narrows both the service history and the parts; without one every motorcycle is listed.
    DueList due(year_month_day today, const std::optional<std::string> &vin = std::nullopt) const
    {
        const auto history = readServiceHistory(folder.path());
        const auto plan = readMaintenancePlan(folder / maintenancePlanFileName, today);
        DueList list = dueList(vin ? *historyForVin(*history, *vin) : *history, *plan, today);
        // The parts go into a list that already holds the plan's items, so the result has to be in
        // order of urgency across both kinds.
        addPartsDue(list, folder.path(), vin);
        return list;
    }

    TempFolder folder;
};

// Each source supplies one usable reading, 200 miles above the one before, so a source left out or
// put in the wrong order shows up at once.
TEST_F(PartsDue, TheReadingsComeFromEverySourceInTheUnitAsked)
{
    // The second visit has no odometer and must add no reading.
    std::vector<NamedService> services{{"a.mrs", roadKingVisit("2024-01-01", "10,000")},
                                       {"b.mrs", roadKingVisit("2024-06-01", "")}};
    const ServiceHistory history = buildServiceHistory(services);
    BikeFuelLog fuel{roadKing, {}};
    FillUp fillUp;
    fillUp.date = 2024y / 2 / 1d;
    // This is 10,200 miles at 1.609344 km to the mile, so the result must be converted back to the
    // miles asked for.
    fillUp.odometer = 16415.3088;
    fillUp.distanceUnit = DistanceUnit::Kilometres;
    fuel.fillUps.push_back(fillUp);
    Expense insurance;
    insurance.bike = roadKing;
    insurance.date = 2024y / 3 / 1d;
    insurance.odometer = 10400;
    MotorcyclePlan plan{"1HD1", "2004", "Harley-Davidson", "Road King", {}, {}};
    plan.markDone({"Engine Oil", 2024y / 4 / 1d, 10600, true});
    plan.markDone({"Battery", 2024y / 4 / 2d, 10600, false}); // the last reading offered again: no reading
    Part tyre;
    tyre.bike = roadKing;
    tyre.kind = "rear_tyre";
    // The fitting counts as a reading. The removal on 1 July has a date but no odometer, so it
    // does not.
    tyre.fitments = {{{2024y / 5 / 1d, 10800, DistanceUnit::Miles}, PartOdometer{2024y / 7 / 1d, {}, {}}}};
    // 17,702.784 km is 11,000 miles. The tread depth plays no part here, only where and when it
    // was measured.
    tyre.treads = {{{2024y / 6 / 1d, 17702.784, DistanceUnit::Kilometres}, 5, TreadUnit::Millimetres}};
    const std::vector<const Part *> parts{&tyre};
    const auto readings =
        partsReadings(&history.motorcycles[0], &fuel, std::vector{insurance}, &plan, parts, DistanceUnit::Miles);
    // The loop below indexes the readings by the expected list, so a wrong count has to stop the
    // test first.
    ASSERT_EQ(readings.size(), 6u);
    const std::vector<std::pair<std::string, double>> expected = {{"2024-01-01", 10000}, {"2024-02-01", 10200},
                                                                  {"2024-03-01", 10400}, {"2024-04-01", 10600},
                                                                  {"2024-05-01", 10800}, {"2024-06-01", 11000}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(isoDate(readings[i].date), expected[i].first) << i;
        // Readings converted from kilometres may differ from the whole mile in the last bits,
        // hence a tolerance.
        EXPECT_NEAR(readings[i].odometer, expected[i].second, 1e-6) << i;
    }
}

// Follows one part that is limited by distance and time, one by time alone and one by distance
// alone.
TEST_F(PartsDue, FittedPartsJoinTheDueListNamedAfterThePart)
{
    const DueList list = due(2025y / 7 / 10d);
    ASSERT_EQ(list.motorcycles.size(), 2u);
    const MotorcycleDue &king = list.motorcycles[0];
    // Gives the end of the items when no item has the name, so each result is compared with the
    // end before it is used.
    const auto item = [&](std::string_view name) { return std::ranges::find(king.items, name, &DueItem::item); };
    const auto tyre = item("Rear tyre: Michelin Road 6");
    ASSERT_NE(tyre, king.items.end());
    EXPECT_TRUE(tyre->part);
    EXPECT_FALSE(tyre->scheduleItem);
    EXPECT_EQ(tyre->action, "Replace");
    // For a part, the last time done is the day and odometer of its fitting.
    EXPECT_EQ(tyre->lastDone, (OdometerReading{2025y / 1 / 1d, 10000}));
    // 9000 km, 5592.3 miles, from 10000; 392 miles left at 14200 miles in 1491 days.
    EXPECT_EQ(tyre->dueMiles, 15593);
    // 392.3 miles at 9.52 a day take 41.2 days. Counted from the last reading on 1 July and
    // rounded up to 42 days, that is 12 August.
    EXPECT_EQ(tyre->estimatedDate, 2025y / 8 / 12d);
    // The age limit is 60 months from the fitting. It stands beside the estimate and does not
    // replace it, although the estimate comes years earlier.
    EXPECT_EQ(tyre->dueDate, 2030y / 1 / 1d);
    EXPECT_EQ(tyre->state, DueState::DueSoon);
    const auto battery = item("Battery: Yuasa");
    ASSERT_NE(battery, king.items.end());
    // 48 months from the fitting on 2021-08-01, three weeks after the day asked about.
    EXPECT_EQ(battery->dueDate, 2025y / 8 / 1d);
    EXPECT_FALSE(battery->dueMiles);
    EXPECT_EQ(battery->state, DueState::DueSoon);
    // Among the plan's items in their order of urgency: nothing due soon after one that is later.
    EXPECT_TRUE(std::ranges::is_sorted(king.items, {}, &DueItem::state));

    // The Shadow, known only to its parts, is listed with them.
    EXPECT_EQ(list.motorcycles[1].name, "1999 Honda Shadow");
    // The fitting of the chain is the one reading this motorcycle has.
    EXPECT_EQ(list.motorcycles[1].lastReading, (OdometerReading{2025y / 1 / 1d, 5000}));
    ASSERT_EQ(list.motorcycles[1].items.size(), 1u);
    // 25,000 km are 15,534.3 miles, which from 5,000 makes 20,534.3. The due list rounds a part's
    // distance up to the next whole mile.
    EXPECT_EQ(list.motorcycles[1].items[0].dueMiles, 20535);
    // The row the parts file could not read is said.
    EXPECT_EQ(list.notCounted.back(), (UnreadServiceFile{"parts.csv line 8", "No part has the id \"9\"."}));

    // One motorcycle asked for: its parts alone.
    EXPECT_EQ(due(2025y / 7 / 10d, "1HD1").motorcycles.size(), 1u);
}

// All the outputs are made from the same list, so they must agree on the part's name, its limits
// and its state.
TEST_F(PartsDue, DueCsvCalendarAndRemindersHaveTheParts)
{
    const DueList list = due(2025y / 7 / 10d);
    // The 1419 is worked out, not typed: between 1,000 miles on 2021-06-01 and 10,000 on
    // 2025-01-01 lie 1,310 days, and 61 days of that pace add 419. The due odometer stays empty
    // because a battery is limited by age alone.
    EXPECT_EQ(linesWith(dueCsv(list), "Yuasa"),
              std::vector<std::string>{"2004 Harley-Davidson Road King,Battery: Yuasa,Replace,2021-08-01,1419,,"
                                       "2025-08-01,,due soon"});
    EXPECT_EQ(linesWith(dueCsv(list), "Michelin"),
              std::vector<std::string>{"2004 Harley-Davidson Road King,Rear tyre: Michelin Road 6,Replace,2025-01-01,"
                                       "10000,15593,2030-01-01,2025-08-12,due soon"});
    const std::string ics = dueIcs(list);
    EXPECT_EQ(linesWith(ics, "SUMMARY:Rear tyre"),
              std::vector<std::string>{"SUMMARY:Rear tyre: Michelin Road 6 (2004 Harley-Davidson Road King)"});
    // Due soon with an estimate: the event stands on the earlier of its dates.
    const std::size_t event = ics.find("SUMMARY:Rear tyre");
    // Searches backwards from the summary, so the start found is that of the same event as long as
    // it is written before its summary. The 27 characters compared are the 19 of the property name
    // and 8 digits.
    const std::size_t start = ics.rfind("DTSTART;VALUE=DATE:", event);
    EXPECT_EQ(ics.substr(start, 27), "DTSTART;VALUE=DATE:20250812");

    // An empty memory means nothing has been reminded of yet.
    DueReminderMemory memory;
    const auto reminders = dueReminders(list, memory);
    ASSERT_FALSE(reminders.empty());
    // The leading line break shows that the item begins its own line in the body.
    EXPECT_NE(
        reminders[0].body.find("\nRear tyre: Michelin Road 6: Replace, at 15593 miles or by 2030-01-01 (due soon)"),
        std::string::npos)
        << reminders[0].body;
    // The whole check of the folder reminds of them too.
    std::vector<DueReminder> sent;
    ASSERT_TRUE(remindOfDue(folder.path(), 2025y / 7 / 10d, [&](const DueReminder &r) {
        sent.push_back(r);
        return true;
    }));
    ASSERT_FALSE(sent.empty());
    EXPECT_NE(sent[0].body.find("Battery: Yuasa"), std::string::npos);
}

// The Road King is still listed because its service files are read separately. The Shadow goes,
// since only the parts file knew of it. The message names the whole file, without a line number,
// while the parts status gives no result at all.
TEST_F(PartsDue, APartsFileThatCannotBeReadIsSaidAndTheRestIsDue)
{
    writeBytes(folder / partsFileName, "vin,odometer\r\n");
    const DueList list = due(2025y / 7 / 10d);
    ASSERT_EQ(list.motorcycles.size(), 1u);
    EXPECT_EQ(list.notCounted.back(), (UnreadServiceFile{"parts.csv", "not a parts file: it has no record column"}));
    EXPECT_FALSE(readPartsStatus(folder.path(), 2025y / 7 / 10d, DistanceUnit::Miles));
}

TEST_F(PartsDue, PartsCsvHasTheHeaderAndARowAPartInItsMotorcyclesUnit)
{
    // Only the Shadow gets a unit of its own. The Road King falls back to the miles passed to the
    // call.
    writeBytes(folder / fuelUnitsFileName, "vin,year,make,model,distance_unit,quantity_unit,economy_unit\r\n"
                                           ",1999,Honda,Shadow,km,L,L/100 km\r\n");
    const auto status = readPartsStatus(folder.path(), 2025y / 7 / 10d, DistanceUnit::Miles);
    ASSERT_TRUE(status);
    const std::string csv = partsStatusCsv(*status);
    EXPECT_EQ(linesWith(csv, "motorcycle,"),
              std::vector<std::string>{
                  "motorcycle,vin,kind,part,on_bike,fitted,removed,removal_reason,distance,distance_unit,"
                  "distance_estimated,age_days,date_code,date_code_age_days,expected_distance,expected_distance_rule,"
                  "expected_months,expected_months_rule,tread_mm_per_1000,tread_distance_at_minimum,"
                  "life_used_percent,life_used_by,due_odometer,age_limit_date,estimated_date,state"});
    // The tyre has run 15,200 less 10,000, or 5,200 miles, which is 93 percent of 5,592. By age it
    // is only 190 days into 60 months, so distance decides. Here 15,592.3 is rounded to the
    // nearest mile, giving 15592, where the due list says 15593.
    EXPECT_EQ(linesWith(csv, "Michelin"),
              std::vector<std::string>{"2004 Harley-Davidson Road King,1HD1,rear_tyre,Michelin Road 6,yes,2025-01-01,,,"
                                       "5200,mi,no,190,,,5592,default,60,default,,,93,distance,15592,2030-01-01,"
                                       "2025-08-12,due soon"});
    // The Shadow is kept in kilometres: its chain's 5000 miles typed are 8047 km.
    EXPECT_EQ(linesWith(csv, "DID 525"),
              std::vector<std::string>{"1999 Honda Shadow,,chain,DID 525,yes,2025-01-01,,,0,km,no,190,,,25000,"
                                       "default,,,,,0,distance,33047,,,later"});
    const std::string text = partsStatusText(*status);
    // 14,200 miles over 1,491 days make 9.5 a day. The Shadow's single reading allows no pace, so
    // its line ends at the date.
    EXPECT_EQ(linesWith(text, "Last reading"),
              (std::vector<std::string>{"  Last reading 15200 mi on 2025-07-01, about 9.5 mi a day",
                                        "  Last reading 8047 km on 2025-01-01"}));
    EXPECT_EQ(linesWith(text, "Michelin").size(), 1u);
    EXPECT_NE(linesWith(text, "Michelin")[0].find("due soon"), std::string::npos);
}

} // namespace
