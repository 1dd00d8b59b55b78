/*
 * Checks how importFuelCsv turns the text of a fuel log into fill-ups to add, a count of
 * duplicates and a list of rows that could not be read. The text's columns, separator, decimal
 * mark and date order are worked out first, and the rows are read by them. Each row is then held
 * against its bounds, the fill-ups already in the log and the other rows of the file. A row that
 * fails is listed with its line number while the others go on; a file without the needed columns,
 * or with an open quote, is refused as a whole. Nearly every test goes through preview, which
 * supplies the options and unwraps the result.
 */
#include "core/model/imports/FuelImport.h"
#include "core/fuel/FuelFillUps.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace moltrax {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// FuelImportProblem. Without it, a failed comparison would have no readable form for the problems
// it lists.
inline void PrintTo(const FuelImportProblem &p, std::ostream *out)
{
    *out << "{line " << p.line << ": " << testing::PrintToString(p.reason) << "}";
}

} // namespace moltrax

using namespace moltrax;

namespace {

// For texts that are expected to import. On a refusal it records a failure and returns an empty
// preview, so the calling test goes on; a test that then uses front() must check for emptiness
// first.
FuelImportPreview preview(std::string_view text, std::span<const FillUp> existing = {}, FuelImportOptions options = {})
{
    auto result = importFuelCsv(text, existing, options);
    EXPECT_TRUE(result) << result.error();
    return result.value_or(FuelImportPreview{});
}

TEST(FuelImport, FindsColumnsByAnyOfTheirNames)
{
    // Imperial gallons are chosen so that a fill-up in the bike's unit cannot be mistaken for one
    // in US gallons. No date order is given, so the file has to tell it.
    const FuelImportOptions imperial{DistanceUnit::Kilometres, VolumeUnit::ImperialGallons, std::nullopt, {}};
    struct Case {
        const char *name;
        const char *text;
        FillUp expected;
    };
    const auto withNotes = [](FillUp f, const char *notes) {
        f.notes = notes;
        return f;
    };
    const auto km = DistanceUnit::Kilometres;
    // A column called liters or litres fixes its own unit, while gallons, quantity and fuel take
    // the bike's. The flags run in opposite senses: partial_fuelup 1 and isfilltofull 0 both mean
    // a partial fill-up. In the last case price stands first in the file, but the total is taken
    // from cost: 3.5 at 4.10 makes 14.35.
    const Case cases[] = {
        {"gallons are the bike's gallons; partial_fuelup says partial",
         "date,odometer,gallons,cost,partial_fuelup,missedfuelup,notes\n2024-03-07,12000,3.5,14.00,1,0,hi\n",
         withNotes(costing(14, partial(fillUp("2024-03-07", 12000, 3.5, km, VolumeUnit::ImperialGallons))), "hi")},
        {"fuelup_date, mileage, liters, total cost, isfilltofull, missed",
         "fuelup_date,mileage,liters,total cost,isfilltofull,missed\n2024-03-07,12000,12.5,20,0,yes\n",
         costing(20, missed(partial(fillUp("2024-03-07", 12000, 12.5, km, VolumeUnit::Litres))))},
        {"any order and case, blanks and a time after the date",
         " Notes , FULL,Litres,Mileage,Date\nnone,true,12.5,12000,2024-03-07 14:05:00\n",
         withNotes(fillUp("2024-03-07", 12000, 12.5, km, VolumeUnit::Litres), "none")},
        {"a unit in brackets; quantity in the bike's unit",
         "TOTAL_COST ($),quantity,Odometer (km),date\n$20.50,3.5,12000,2024-03-07\n",
         costing(20.5, fillUp("2024-03-07", 12000, 3.5, km, VolumeUnit::ImperialGallons))},
        {"fuel; cost comes before price", "price,date,odometer,fuel,cost\n4.10,2024-03-07,12000,3.5,14.35\n",
         costing(14.35, fillUp("2024-03-07", 12000, 3.5, km, VolumeUnit::ImperialGallons))},
    };
    for (const Case &c : cases) {
        const auto p = preview(c.text, {}, imperial);
        // The streamed text is evaluated only when the expectation fails, that is when the list
        // has an entry, so front() does not run on an empty list.
        EXPECT_TRUE(p.unreadable.empty()) << c.name << ": " << p.unreadable.front().reason;
        EXPECT_EQ(p.toAdd, std::vector{c.expected}) << c.name;
    }
}

TEST(FuelImport, ReadsEachSeparatorDecimalMarkAndDateForm)
{
    struct Case {
        const char *name;
        const char *text;
        char separator;
        char decimalMark;
        DateOrder order;
        FillUp first;
    };
    using enum DateOrder;
    // One row can settle how the others are read. 17/7/2024 cannot have a month of 17, so 3/7/2024
    // in the same file becomes 3 July; beside 3/17/2024 it is 7 March. With a decimal comma the
    // point groups thousands, so 12.345 is 12345. ISO dates need no order, and the preview then
    // reports MonthFirst.
    const Case cases[] = {
        {"commas, points and ISO dates", "date,odometer,quantity,cost\n2024-03-07,12345.6,10.5,15.75\n", ',', '.',
         MonthFirst, costing(15.75, fillUp("2024-03-07", 12345.6, 10.5))},
        {"semicolons, decimal commas and D.M.YYYY",
         "Date;Odometer;Quantity;Cost\n07.03.2024;12.345;10,5;15,75\n25.03.2024;12.600;11,25;16\n", ';', ',', DayFirst,
         costing(15.75, fillUp("2024-03-07", 12345, 10.5))},
        {"M/D/YYYY, told by a day above 12", "date,odometer,quantity\n3/7/2024,100,1\n3/17/2024,200,1\n", ',', '.',
         MonthFirst, fillUp("2024-03-07", 100, 1)},
        {"D/M/YYYY, told by a day above 12", "date,odometer,quantity\n3/7/2024,100,1\n17/7/2024,200,1\n", ',', '.',
         DayFirst, fillUp("2024-07-03", 100, 1)},
        {"thousands separators in quoted fields",
         "date,odometer,quantity,cost\n2024-03-07,\"12,345.6\",3.5,\"1,234.50\"\n", ',', '.', MonthFirst,
         costing(1234.5, fillUp("2024-03-07", 12345.6, 3.5))},
        {"a decimal comma quoted in a comma-separated file", "date,odometer,quantity\n2024-03-07,12000,\"10,5\"\n", ',',
         ',', MonthFirst, fillUp("2024-03-07", 12000, 10.5)},
    };
    for (const Case &c : cases) {
        const auto p = preview(c.text);
        EXPECT_EQ(p.separator, c.separator) << c.name;
        EXPECT_EQ(p.decimalMark, c.decimalMark) << c.name;
        EXPECT_EQ(p.dateOrder, c.order) << c.name;
        // No notice is due, because these files either show their order by a day above 12 or use
        // ISO dates.
        EXPECT_EQ(p.dateNotice, "") << c.name;
        EXPECT_TRUE(p.unreadable.empty()) << c.name << ": " << p.unreadable.front().reason;
        ASSERT_FALSE(p.toAdd.empty()) << c.name;
        EXPECT_EQ(p.toAdd.front(), c.first) << c.name;
    }
}

TEST(FuelImport, ReadsNumbersInEachFormAndNamesTheOnesItCannot)
{
    // The second row decides the decimal mark of the file; the first holds the odometer reading tried.
    const auto file = [](char separator, std::string odometer) {
        // The odometer is quoted in the comma-separated form so that a comma inside it does not
        // split the field. The 99999 in the second row is above each reading the table expects to
        // be accepted, so the check for rising readings does not interfere.
        return separator == ',' ? "date,odometer,quantity\n2024-03-07,\"" + odometer + "\",2.5\n2024-03-08,99999,2.5\n"
                                : "date;odometer;quantity\n2024-03-07;" + odometer + ";2,5\n2024-03-08;99999;2,5\n";
    };
    const struct {
        char separator;
        const char *odometer;
        // Since 0 marks a refusal, a reading of 0 itself cannot be tried in this table.
        double read; // or 0 when refused
        const char *problem;
    } cases[] = {
        {',', "12.25", 12.25, ""},
        {',', "0012", 12, ""},
        {',', "1,500", 1500, ""},
        {',', "1,5", 0, "The odometer reading \"1,5\" is not a number."},
        {',', "1,5000", 0, "The odometer reading \"1,5000\" is not a number."},
        {',', "-5", 0, "The odometer reading must be a number of 0 or more and below 10000000."},
        {',', "100000000000000000000", 0, "The odometer reading must be a number of 0 or more and below 10000000."},
        {';', "+12,5", 12.5, ""},
        {';', "12,5000", 12.5, ""},
        {';', "1.500", 1500, ""},
        {';', "1.234,5", 1234.5, ""},
        {';', "1.5", 0, "The odometer reading \"1.5\" is not a number."},
        {';', "-", 0, "The odometer reading \"-\" is not a number."},
    };
    for (const auto &c : cases) {
        const auto p = preview(file(c.separator, c.odometer));
        if (c.read == 0) {
            EXPECT_EQ(p.unreadable, (std::vector<FuelImportProblem>{{2, c.problem}})) << c.odometer;
            continue;
        }
        EXPECT_TRUE(p.unreadable.empty()) << c.odometer;
        ASSERT_EQ(p.toAdd.size(), 2u) << c.odometer;
        EXPECT_EQ(p.toAdd.front().odometer, c.read) << c.odometer;
    }
}

TEST(FuelImport, SaysWhenTheFileCannotTellDaysFromMonths)
{
    // No day or month here is above 12, so both orders give valid dates and the importer has to
    // fall back on a custom and say so.
    const char *slashes = "date,odometer,quantity\n3/7/2024,100,1\n4/8/2024,200,1\n";
    const auto byCustom = preview(slashes);
    EXPECT_EQ(byCustom.dateNotice,
              "Nothing in this file tells its days from its months: its dates were read as month/day/year.");
    EXPECT_EQ(byCustom.toAdd.front().date, *readServiceDate("2024-03-07"));

    // An order given in the options is used as it is: 3/7/2024 becomes 3 July and the notice goes
    // away.
    const auto chosen = preview(slashes, {}, {DistanceUnit::Miles, VolumeUnit::UsGallons, DateOrder::DayFirst, {}});
    EXPECT_EQ(chosen.dateNotice, "") << "the rider chose";
    EXPECT_EQ(chosen.toAdd.front().date, *readServiceDate("2024-07-03"));

    // Dates written with points fall back to day first, unlike those with slashes.
    const auto dots = preview("date;odometer;quantity\n3.7.2024;100;1\n");
    EXPECT_EQ(dots.dateOrder, DateOrder::DayFirst);
    EXPECT_EQ(dots.dateNotice,
              "Nothing in this file tells its days from its months: its dates were read as day/month/year.");

    // 13/3 can only be day first, 3/14 and 3/15 only month first. One order is used for the whole
    // file, so the row that does not fit is listed and not quietly read the other way round.
    const auto torn = preview("date,odometer,quantity\n13/3/2024,100,1\n3/14/2024,200,1\n3/15/2024,300,1\n");
    EXPECT_EQ(torn.dateOrder, DateOrder::MonthFirst);
    EXPECT_EQ(torn.dateNotice, "Some dates in this file put the day first and some the month: they were read as "
                               "month/day/year, and the dates that cannot be read so are listed.");
    EXPECT_EQ(torn.unreadable, (std::vector<FuelImportProblem>{
                                   {2, "The date \"13/3/2024\" is not a date when read as month/day/year, as the "
                                       "rest of the file is."}}));
    EXPECT_EQ(torn.toAdd.size(), 2u);
}

TEST(FuelImport, SkipsAndCountsWhatTheLogAlreadyHas)
{
    // The third row repeats the date and reading of the second with another quantity. Date and
    // odometer alone make a duplicate, so it counts as one.
    const char *text = "date,odometer,quantity\n2024-03-01,12000,3\n2024-03-08,12150,3\n2024-03-08,12150,3.1\n"
                       "2024-03-15,12300,3\n";
    std::vector<FillUp> log = {fillUp("2024-02-20", 11850, 3)};
    const auto first = preview(text, log);
    EXPECT_EQ(first.toAdd.size(), 3u);
    EXPECT_EQ(first.duplicates, 1u) << "the same date and reading twice in the file";
    mergeFillUps(log, first.toAdd);
    ASSERT_EQ(log.size(), 4u);
    // 12300 is the reading of the latest date, so the merged log ends with it.
    EXPECT_EQ(log.back().odometer, 12300);

    const auto again = preview(text, log);
    EXPECT_TRUE(again.toAdd.empty());
    // Now all four rows are duplicates, including the one that was already a repeat within the
    // file.
    EXPECT_EQ(again.duplicates, 4u);

    // The log keeps its readings in kilometres: 12000 mi is 19312.128 km.
    const std::vector<FillUp> inKm = {fillUp("2024-03-01", 19312.128, 11, DistanceUnit::Kilometres)};
    EXPECT_EQ(preview("date,odometer,quantity\n2024-03-01,12000,3\n", inKm).duplicates, 1u);

    // Out of date order: of two rows alike, the first in the file is added.
    const auto unordered = preview("date,odometer,quantity\n2024-03-15,12300,3\n2024-03-01,12000,3\n"
                                   "2024-03-15,12300,3.5\n2024-02-20,11850,3\n",
                                   std::vector{fillUp("2024-02-20", 11850, 3)});
    // One duplicate is the second row of 2024-03-15, the other the fill-up of 2024-02-20 that the
    // log holds. The rows to add come out in date order, and the 3 litres or gallons of the first
    // row win over the 3.5 of the later one.
    EXPECT_EQ(unordered.duplicates, 2u);
    EXPECT_EQ(unordered.toAdd, (std::vector{fillUp("2024-03-01", 12000, 3), fillUp("2024-03-15", 12300, 3)}));
}

TEST(FuelImport, TwoFillUpsOnOneDayAreTwoUnlessTheirReadingsAreTenMetresApart)
{
    // In kilometres, 1000.004 is 4 metres from 1000 and counts as the same fill-up, while 1000.01
    // is 10 metres away and stays a second one. Sharing a date is not enough to make two rows one.
    FuelImportOptions options{DistanceUnit::Kilometres, VolumeUnit::Litres, std::nullopt, "tracker.csv"};
    const auto p = preview("date,odometer,quantity\n2024-03-01,1000,3\n2024-03-01,1000.004,3\n"
                           "2024-03-01,1000.01,3\n2024-03-01,1100,3\n",
                           {}, options);
    EXPECT_EQ(p.duplicates, 1u);
    std::vector<double> added;
    for (const FillUp &f : p.toAdd) {
        added.push_back(f.odometer);
        EXPECT_EQ(f.source, "tracker.csv") << "each fill-up keeps the file it came from";
    }
    EXPECT_EQ(added, (std::vector<double>{1000, 1000.01, 1100}));
}

TEST(FuelImport, RefusesNumbersBeyondTheirBounds)
{
    // Readings that large once counted as one another on a day, their tens of metres lost in rounding.
    const auto p = preview("date,odometer,quantity,cost\n"
                           "2024-03-07,60000000000000000,3,\n"
                           "2024-03-07,60000000000010000,3,\n"
                           "2024-03-08,10000000,3,\n"
                           "2024-03-09,9999999,1000,\n"
                           "2024-03-10,9999999,3,1000000000\n"
                           "2024-03-11,9999999.9,999.9,999999999.99\n");
    // The upper bounds are exclusive: 10000000, 1000 and 1000000000 are refused, while the last
    // row stays just below all three and is added.
    const std::vector<FuelImportProblem> expected = {
        {2, "The odometer reading must be a number of 0 or more and below 10000000."},
        {3, "The odometer reading must be a number of 0 or more and below 10000000."},
        {4, "The odometer reading must be a number of 0 or more and below 10000000."},
        {5, "The quantity must be more than 0 and below 1000."},
        {6, "The total cost must be a number of 0 or more and below 1000000000."},
    };
    EXPECT_EQ(p.unreadable, expected);
    // The two huge readings share a day but are refused before rows are compared, so neither
    // counts as a duplicate of the other.
    EXPECT_EQ(p.duplicates, 0u);
    ASSERT_EQ(p.toAdd.size(), 1u);
    EXPECT_EQ(p.toAdd.front().odometer, 9'999'999.9);
}

TEST(FuelImport, ListsUnreadableRowsAndAddsNothingThatDependsOnThem)
{
    // The log's two fill-ups frame part of the file's dates, so rows are checked against them as
    // well as against each other.
    const std::vector<FillUp> log = {fillUp("2024-03-01", 12000, 3), fillUp("2024-05-01", 13000, 3)};
    const auto p = preview("date,odometer,quantity,full,notes\n"
                           "2024-02-01,11500,3,yes,fine\n"
                           "2024-02-10,11600,3,yes,\"two\nlines\"\n"
                           "2024-02-20,116000,3,yes,\n"
                           "2024-13-01,12100,3,,\n"
                           "2024-04-01,,3,,\n"
                           "2024-04-02,12500,abc,,\n"
                           "2024-04-03,12600,0,,\n"
                           ",,,,\n"
                           "2024-04-04,12700,3,maybe,\n"
                           "2024-06-01,13500,3,,\n"
                           "2024-06-10,31000,3,,a digit too many\n"
                           "2024-06-20,14000,3,,\n"
                           "2024-06-30,14500,3,,\n"
                           "2024-07-10,1450,3,,a digit too few\n"
                           "7/3/27777777777777777777,14600,3,,\n",
                           log);
    // Of two readings that contradict each other, the odd one has to be blamed. 31000 on
    // 2024-06-10 is listed, not the 14000 and 14500 after it, and 1450 is listed against the 14500
    // before it. If a bad reading were kept as a yardstick, good rows after it would be refused.
    const std::vector<FuelImportProblem> expected = {
        {5, "The odometer reading 116000 mi is higher than 12000 mi, the reading of the fill-up after it on "
            "2024-03-01."},
        {6, "The date \"2024-13-01\" is not a date."},
        {7, "The row has no odometer reading."},
        {8, "The quantity \"abc\" is not a number."},
        {9, "The quantity must be more than 0 and below 1000."},
        {11, "The full value \"maybe\" is neither yes nor no."},
        {13, "The odometer reading 31000 mi is higher than 14000 mi, the reading of the fill-up after it on "
             "2024-06-20."},
        {16, "The odometer reading 1450 mi is lower than 14500 mi, the reading of the fill-up before it on "
             "2024-06-30."},
        {17, "The date \"7/3/27777777777777777777\" is not a date."},
    };
    EXPECT_EQ(p.unreadable, expected);
    std::vector<double> added;
    for (const FillUp &f : p.toAdd)
        added.push_back(f.odometer);
    EXPECT_EQ(added, (std::vector<double>{11500, 11600, 13500, 14000, 14500}));
    // The line break inside the quoted note is kept as part of the text.
    EXPECT_EQ(p.toAdd[1].notes, "two\nlines");
}

TEST(FuelImport, RefusesAFileItCannotReadAtAll)
{
    // The fourth text has no cost problem: a cost column does not make up for the missing
    // quantity. The fifth lacks a date column as well, yet the open quote is what gets reported,
    // with the line it starts on.
    const struct {
        const char *text;
        const char *error;
    } cases[] = {
        {"", "The file is empty."},
        {"odometer,quantity\n1,2\n", "The file has no date column (date or fuelup_date)."},
        {"date,quantity\n", "The file has no odometer column (odometer or mileage)."},
        {"date;odometer;cost\n", "The file has no quantity column (gallons, liters, litres, quantity or fuel)."},
        {"odometer,quantity\n1,\"2\n", "Line 2: a quoted field is not closed."},
        {"date,odometer,quantity,notes\n2024-01-01,1,1,\"open\n", "Line 2: a quoted field is not closed."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(importFuelCsv(c.text, {}, {}), std::unexpected(std::string(c.error))) << c.text;
}

} // namespace
