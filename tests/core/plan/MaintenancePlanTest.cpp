/*
 * Pins down how a maintenance plan turns into CSV text and back, how its motorcycles and items are
 * looked up, and what reading or writing it as a file gives on success and on failure. The text
 * tests call maintenancePlanCsv and parseMaintenancePlan directly, while the file tests go through
 * readMaintenancePlan and writeMaintenancePlan in a TempFolder of their own. The tests share no
 * changing state: the header and the current day are constants, and samplePlan builds a fresh plan
 * per call. A row that cannot be read is kept in unread beside the good ones, whereas text that is
 * no plan at all comes back as an error.
 */
#include "core/model/plan/MaintenancePlan.h"
#include "core/model/plan/DueReminders.h"
#include "support/files/Bytes.h"
#include "support/files/SampleRecords.h"
#include "support/files/TempFolder.h"

#include <gtest/gtest.h>
#include <string>

using namespace moltrax;
using namespace std::chrono;

namespace {

// The column order in which a plan is written. Most rows below are typed by position against it,
// so a column added or moved here means changing those rows too. It is a std::string so that
// header + "row" concatenates.
const std::string header =
    "vin,year,make,model,item,kind,on,every_miles,every_months,action,done_date,done_miles,done_reading\r\n";
// Passed to the parser in place of the clock, so the checks for dates after today give the same
// result whenever the tests run.
constexpr year_month_day today = 2026y / 12 / 16;

// The first motorcycle holds what is hard to write as CSV: a comma and quotes in an item name, a
// line break in an action, an item with no interval, and a done mark for Engine Oil, which is not
// among its items. The second has no VIN, so its row starts with an empty field. The expected text
// and the lookups by index below depend on these values and their order.
MaintenancePlan samplePlan()
{
    MaintenancePlan plan;
    plan.motorcycles.push_back(
        {"1HD1",
         "2004",
         "Harley-Davidson",
         "Road King",
         {{"Brake Fluid Reservoir Level and Condition", true, {}, 24, ""},
          {"Battery", false, {}, {}, ""},
          {"Chain lube, \"wax\"", true, 500, {}, "Lubricate; wipe\r\nthe sprockets"}},
         {{"Chain lube, \"wax\"", 2012y / 3 / 7, 12000}, {"Engine Oil", 2012y / 4 / 1, 12500, false}}});
    plan.motorcycles.push_back({"", "1999", "Honda", "Shadow", {{"Tyres", true, 9000, 60, "Replace"}}, {}});
    return plan;
}

// Runs one record through buildServiceHistory, so the lookup tests get their key the way real
// services do. The motorcycle is returned by value because the history it comes from is a
// temporary; at(0) throws if the record yields none.
MotorcycleHistory historyOf(ServiceRecord record)
{
    return buildServiceHistory({{"a.mrs", std::move(record)}}).motorcycles.at(0);
}

TEST(MaintenancePlan, WritesOneRowAFactAndReadsItBack)
{
    // Within a motorcycle the items come first, then the done marks, and the columns that belong
    // to the other kind stay empty. Quotes inside a field are doubled, and the line break in the
    // action stays inside its quoted field, so one row covers two lines of text.
    const std::string expected =
        header + "1HD1,2004,Harley-Davidson,Road King,Brake Fluid Reservoir Level and Condition,item,yes,,"
                 "24,,,,\r\n"
                 "1HD1,2004,Harley-Davidson,Road King,Battery,item,no,,,,,,\r\n"
                 "1HD1,2004,Harley-Davidson,Road King,\"Chain lube, \"\"wax\"\"\",item,yes,500,,"
                 "\"Lubricate; wipe\r\nthe sprockets\",,,\r\n"
                 "1HD1,2004,Harley-Davidson,Road King,\"Chain lube, \"\"wax\"\"\",done,,,,,2012-03-07,"
                 "12000,yes\r\n"
                 "1HD1,2004,Harley-Davidson,Road King,Engine Oil,done,,,,,2012-04-01,12500,no\r\n"
                 ",1999,Honda,Shadow,Tyres,item,yes,9000,60,Replace,,,\r\n";
    EXPECT_EQ(maintenancePlanCsv(samplePlan()), expected);
    EXPECT_EQ(parseMaintenancePlan(expected, today), samplePlan());
    // An empty plan still writes the header, without which the text would not be recognised as a
    // plan when read again.
    EXPECT_EQ(maintenancePlanCsv(MaintenancePlan{}), header);
}

// Columns are found by name, an empty "on" counts as yes, and 3/7/2012 is March 7. Both rows land
// on one motorcycle although the second gives its VIN as "1HD1 " and leaves year, make and model
// empty. A hex escape takes in any hex digits that follow it, so a first column starting with a
// letter from a to f would need the literal split after the byte order mark.
TEST(MaintenancePlan, ReadsWhatASpreadsheetMadeOfIt)
{
    // Columns moved and in capitals, LF line ends, a byte order mark, trailing empty fields dropped, miles with a
    // thousands comma, a date as Americans type it, and the VIN in another case.
    const std::string text = "\xEF\xBB\xBFITEM,Kind,VIN,year,make,model,on,every_miles,every_months,action,"
                             "done_miles,done_date\n"
                             "Tyres,item,1hd1,2004,Harley-Davidson,Road King,,\"9,000\",60\n"
                             "Tyres,done,1HD1 ,,,,,,,,\"12,000\",3/7/2012\n";
    const auto plan = parseMaintenancePlan(text, today);
    // The streamed message is evaluated only when the assertion fails, so error() is not called on
    // a result that holds a plan.
    ASSERT_TRUE(plan.has_value()) << plan.error();
    ASSERT_EQ(plan->motorcycles.size(), 1u);
    const MotorcyclePlan &bike = plan->motorcycles[0];
    EXPECT_EQ(bike.items, (std::vector<PlanItem>{{"Tyres", true, 9000, 60, ""}}));
    EXPECT_EQ(bike.done, (std::vector<DoneMark>{{"Tyres", 2012y / 3 / 7, 12000}}));
    EXPECT_TRUE(plan->unread.empty());
}

// One bad row must not cost the user the rest of the file, nor be lost on the next save. Each case
// puts it after a good Battery row, then checks the reason, the line and the text written back.
TEST(MaintenancePlan, KeepsRowsItCannotReadAndWritesThemBack)
{
    struct Case {
        const char *row;
        const char *reason;
    };
    // The numbers sit just outside the limits (0 and 1000001 miles, 0 and 1201 months) or are
    // negative, fractional, huge or no number. 2012-02-30 has the right shape but is no calendar
    // day, and 2026-12-17 is one day after today. An item may leave its miles empty, but a done
    // mark may not, which is why that reason ends with nothing after the colon.
    const Case cases[] = {
        {"1HD1,,,,,item,yes,,,,,,", "no item name"},
        {"1HD1,,,,Tyres,swap,,,,,,,", "kind is neither item nor done: swap"},
        {"1HD1,,,,Tyres,item,maybe,,,,,,", "on is neither yes nor no: maybe"},
        {"1HD1,,,,Tyres,item,yes,0,,,,,", "every_miles is not a number of miles from 1 to 1000000: 0"},
        {"1HD1,,,,Tyres,item,yes,-500,,,,,", "every_miles is not a number of miles from 1 to 1000000: -500"},
        {"1HD1,,,,Tyres,item,yes,0.4,,,,,", "every_miles is not a number of miles from 1 to 1000000: 0.4"},
        {"1HD1,,,,Tyres,item,yes,1000001,,,,,", "every_miles is not a number of miles from 1 to 1000000: 1000001"},
        {"1HD1,,,,Tyres,item,yes,1e300,,,,,", "every_miles is not a number of miles from 1 to 1000000: 1e300"},
        {"1HD1,,,,Tyres,item,yes,lots,,,,,", "every_miles is not a number of miles from 1 to 1000000: lots"},
        {"1HD1,,,,Tyres,item,yes,,0,,,,", "every_months is not a number of months from 1 to 1200: 0"},
        {"1HD1,,,,Tyres,item,yes,,1201,,,,", "every_months is not a number of months from 1 to 1200: 1201"},
        {"1HD1,,,,Tyres,item,yes,,-3,,,,", "every_months is not a number of months from 1 to 1200: -3"},
        {"1HD1,,,,Tyres,done,,,,,2012-02-30,100,", "done_date is not a date: 2012-02-30"},
        {"1HD1,,,,Tyres,done,,,,,2026-12-17,100,", "done_date is after today: 2026-12-17"},
        {"1HD1,,,,Tyres,done,,,,,3/7/2062,100,", "done_date is after today: 3/7/2062"},
        {"1HD1,,,,Tyres,done,,,,,2012-02-03,,", "done_miles is not an odometer reading: "},
        {"1HD1,,,,Tyres,done,,,,,2012-02-03,100,typed", "done_reading is neither yes nor no: typed"},
    };
    for (const Case &c : cases) {
        const std::string text = header + "1HD1,,,,Battery,item,no,,,,,,\r\n" + c.row + "\r\n";
        // The empty rows a spreadsheet leaves below a table are no rows at all.
        const auto plan = parseMaintenancePlan(text + ",,,,,,,,,,,,\r\n,\r\n", today);
        ASSERT_TRUE(plan.has_value()) << c.row;
        ASSERT_EQ(plan->unread.size(), 1u) << c.row;
        // Counted from 1 with the header included: header, Battery, then the bad row.
        EXPECT_EQ(plan->unread[0].line, 3u) << c.row;
        EXPECT_EQ(plan->unread[0].reason, c.reason) << c.row;
        EXPECT_EQ(plan->motorcycles.at(0).items.size(), 1u) << c.row << ": the good row is read";
        // Compared with the text before the empty rows were added, so the bad row must come back
        // character for character and the empty ones must be gone.
        EXPECT_EQ(maintenancePlanCsv(*plan), text) << c.row;
    }
}

// The accepted side of the limits: 1 and 1,000,000 miles, 1 and 1200 months, and a mark dated
// today itself.
TEST(MaintenancePlan, ReadsLimitsMarksUpToTodayRepeatedItemsAndOlderFiles)
{
    const auto plan = parseMaintenancePlan(header + "1HD1,,,,A,item,yes,1,1,,,,\r\n"
                                                    "1HD1,,,,B,item,yes,\"1,000,000\",1200,,,,\r\n"
                                                    "1HD1,,,, a ,item,yes,2,,,,,\r\n"
                                                    "1HD1,,,,A,done,,,,,2026-12-16,100,\r\n"
                                                    "1HD1,,,,A,done,,,,,2026-12-15,90,NO\r\n",
                                           today);
    ASSERT_TRUE(plan.has_value()) << plan.error();
    EXPECT_TRUE(plan->unread.empty()) << plan->unread.front().reason;
    // The row " a " matches "A" without regard to case or blanks and replaces it whole: the name
    // becomes "a", the miles go from 1 to 2, and the months are cleared rather than kept at 1.
    EXPECT_EQ(plan->motorcycles.at(0).items,
              (std::vector<PlanItem>{{"a", true, 2, {}, ""}, {"B", true, 1'000'000, 1200, ""}}))
        << "a later row of an item replaces the earlier one in its place";
    // Done marks are not merged as items are. Both marks for A stay, in file order, and "NO" is
    // read in capitals.
    EXPECT_EQ(plan->motorcycles.at(0).done,
              (std::vector<DoneMark>{{"A", today, 100, true}, {"A", 2026y / 12 / 15, 90, false}}));

    // Written before marks told a reading typed from one offered: every mark is a reading, as it was then.
    const auto older =
        parseMaintenancePlan("vin,year,make,model,item,kind,on,every_miles,every_months,action,done_date,done_miles\r\n"
                             "1HD1,,,,A,done,,,,,2012-03-07,12000\r\n",
                             today);
    ASSERT_TRUE(older.has_value()) << older.error();
    EXPECT_EQ(older->motorcycles.at(0).done, (std::vector<DoneMark>{{"A", 2012y / 3 / 7, 12000, true}}));
}

// Here the whole text is refused, because without a needed column or a closing quote the rows
// cannot be told apart reliably. Text with nothing but empty lines is no error; it gives an empty
// plan.
TEST(MaintenancePlan, TextThatIsNoPlanIsAnError)
{
    EXPECT_EQ(
        parseMaintenancePlan("vin,year,make,model,item,kind,on,every_miles,every_months,action,done_date\r\n", today),
        std::unexpected(std::string("line 1: not a maintenance plan, no column done_miles")));
    EXPECT_EQ(parseMaintenancePlan(header + "1HD1,,,,\"Tyres,item\r\n", today),
              std::unexpected(std::string("line 2: a quoted field is not closed")));
    EXPECT_EQ(parseMaintenancePlan("\r\n\r\n", today), MaintenancePlan{});
}

// setItem replaces an item whose name matches, or else appends. It stores the new spelling as
// given, blanks included, unlike the parser, which trims names.
TEST(MaintenancePlan, EditsFindItemsWithoutCaseOrBlanks)
{
    MotorcyclePlan bike{"1HD1", "2004", "Harley-Davidson", "Road King", {}, {}};
    bike.setItem({"Engine Oil", true, 3000, {}, ""});
    bike.setItem({" engine oil", true, 4000, 6, ""});
    bike.setItem({"Tyres", true, {}, 60, ""});
    ASSERT_EQ(bike.items.size(), 2u);
    EXPECT_EQ(bike.items[0], (PlanItem{" engine oil", true, 4000, 6, ""})) << "replaced in its place";
    ASSERT_NE(bike.item("ENGINE OIL"), nullptr);
    EXPECT_TRUE(bike.removeItem("tyres"));
    // The second removal finds nothing and reports that with false.
    EXPECT_FALSE(bike.removeItem("tyres"));
    EXPECT_EQ(bike.item("Tyres"), nullptr);

    EXPECT_TRUE(isScheduleItem(" brake fluid reservoir level and condition "));
    EXPECT_EQ(scheduleItemNumber("Front Fork Oil"), 25u);
    EXPECT_FALSE(isScheduleItem("Tyres"));
}

// find only looks and returns null when nothing matches; of also brings the plan's details up to
// date from the services, or adds a motorcycle. The order matters: find is checked before of
// changes the make.
TEST(MaintenancePlan, FindsEachMotorcycleByItsServicesKey)
{
    MaintenancePlan plan = samplePlan();
    // The VIN decides, whatever the year, make and model say; the services' spelling wins on the next save.
    const MotorcycleHistory king = historyOf(serviceFor(" 1hd1", "2005", "H-D", "Road King"));
    ASSERT_EQ(plan.find(king), &plan.motorcycles[0]);
    EXPECT_EQ(&plan.of(king), &plan.motorcycles[0]);
    EXPECT_EQ(plan.motorcycles[0].make, "H-D");
    // Without a VIN, year, make and model.
    EXPECT_EQ(plan.find(historyOf(serviceFor("", "1999", "HONDA", "shadow"))), &plan.motorcycles[1]);
    // A VIN on one side alone is no match, even though year, make and model agree with the Honda
    // that has none.
    EXPECT_EQ(plan.find(historyOf(serviceFor("JH2", "1999", "Honda", "Shadow"))), nullptr);
    // A motorcycle without a plan gets an empty one.
    MotorcyclePlan &added = plan.of(historyOf(serviceFor("", "2010", "Triumph", "Bonneville")));
    EXPECT_EQ(plan.motorcycles.size(), 3u);
    EXPECT_EQ(added.model, "Bonneville");
    EXPECT_TRUE(added.items.empty());
}

// A missing file is the normal state before the first save, so it reads as an empty plan rather
// than an error.
TEST(MaintenancePlan, FileRoundTripsAndAMissingFileIsAnEmptyPlan)
{
    TempFolder folder;
    const auto file = folder / maintenancePlanFileName;
    EXPECT_EQ(readMaintenancePlan(file, today), MaintenancePlan{});

    ASSERT_TRUE(writeMaintenancePlan(file, samplePlan()).has_value());
    // Compared byte for byte, so a line end translated on writing or an added byte order mark
    // would show up here.
    EXPECT_EQ(readBytes(file), maintenancePlanCsv(samplePlan()));
    EXPECT_EQ(readMaintenancePlan(file, today), samplePlan());
    EXPECT_EQ(folder.names(), std::set<std::string>{"maintenance-plan.csv"}) << "no temporary file left";

    // Saved by a spreadsheet as Windows-1252.
    writeBytes(file, header + ",1999,Honda,Shadow,Pneus \xE9t\xE9,item,yes,,12,,,,\r\n");
    EXPECT_EQ(readMaintenancePlan(file, today)->motorcycles.at(0).items.at(0).name, "Pneus \u00E9t\u00E9");
}

// Decoding goes field by field. If the one stray byte made the whole file count as Windows-1252,
// the valid UTF-8 name in the first row would turn from "été" into "Ã©tÃ©".
TEST(MaintenancePlan, OneFieldThatIsNotUtf8LeavesTheOthersAsTheyAre)
{
    // A byte order mark, a row of UTF-8, and a row a spreadsheet added as Windows-1252.
    TempFolder folder;
    const auto file = folder / maintenancePlanFileName;
    writeBytes(file, "\xEF\xBB\xBF" + header + ",1999,Honda,Shadow,Pneus \u00E9t\u00E9,item,yes,,12,,,,\r\n" +
                         ",1999,Honda,Shadow,Cha\xEEne,item,yes,500,,,,,\r\n");
    const auto plan = readMaintenancePlan(file, today);
    ASSERT_TRUE(plan) << describe(plan.error());
    const auto &items = plan->motorcycles.at(0).items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].name, "Pneus \u00E9t\u00E9");
    EXPECT_EQ(items[1].name, "Cha\u00EEne");
}

// A dangling link looks much like a missing file, but reading it as an empty plan would hide the
// real one, for instance while its drive is not mounted. Both reading and writing must refuse it
// with the same error.
TEST(MaintenancePlan, ALinkThatLeadsNowhereIsRefusedForThePlanAndTheReminders)
{
    TempFolder folder;
    const auto plan = folder / maintenancePlanFileName;
    const auto reminders = folder / "maintenance-reminders.csv";
    for (const auto &link : {plan, reminders}) {
        // The "sync" folder is never created, so the link has no target.
        std::filesystem::create_symlink(folder / "sync" / link.filename(), link);
        SCOPED_TRACE(link.filename().string());
        const FileError refused{link, "Is a link to " + (folder / "sync" / link.filename()).string() +
                                          ", which does not exist (is the folder it leads to mounted?)"};
        if (link == plan) {
            EXPECT_EQ(readMaintenancePlan(link, today), std::unexpected(refused));
            EXPECT_EQ(writeMaintenancePlan(link, samplePlan()), std::unexpected(refused));
        } else {
            EXPECT_EQ(readDueReminders(link), std::unexpected(refused)) << "never read as nothing reminded yet";
            EXPECT_EQ(writeDueReminders(link, {}), std::unexpected(refused));
        }
        // is_symlink looks at the link itself, so this shows that the refused write did not put an
        // ordinary file in its place.
        EXPECT_TRUE(std::filesystem::is_symlink(link));
    }
}

// The parser's message is passed on together with the path. With several columns absent, the first
// one, vin, is named.
TEST(MaintenancePlan, FailuresNameTheFile)
{
    TempFolder folder;
    const auto file = folder / "plan.csv";
    writeBytes(file, "not,a,plan\r\n");
    EXPECT_EQ(readMaintenancePlan(file, today),
              std::unexpected(FileError{file, "line 1: not a maintenance plan, no column vin"}));
    std::filesystem::create_directory(folder / "folder.csv");
    // A folder exists but cannot be read as a file, so it must not pass for a missing file and
    // give an empty plan.
    EXPECT_FALSE(readMaintenancePlan(folder / "folder.csv", today).has_value());
    // The parent folder does not exist and is not created by the write; the error names the plan's
    // own path, not that of a temporary file.
    const auto written = writeMaintenancePlan(folder / "missing" / "plan.csv", samplePlan());
    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(written.error().path, folder / "missing" / "plan.csv");
}

} // namespace
