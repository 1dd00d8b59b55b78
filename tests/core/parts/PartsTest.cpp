/*
 * Exercises the list of parts fitted to motorcycles: its CSV text, the operations that fit,
 * remove, refit and measure a part, and the tie between a part's price and an expense. An
 * operation gives back a result or an error sentence, and the tests compare many of those
 * sentences word for word. Tests that change a file do so in a temporary folder, through a
 * function that hands the list to a callback and saves it only if the callback returns true. Ids
 * hold it together: fit, off and tread rows name their part by id, and a part names its expense
 * likewise.
 */
#include "core/model/parts/Parts.h"
#include "core/model/costs/Expenses.h"
#include "core/model/costs/Receipts.h"
#include "support/files/Bytes.h"
#include "support/files/TempFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>

using namespace moltrax;
using namespace std::chrono;

namespace {

constexpr DistanceUnit mi = DistanceUnit::Miles, km = DistanceUnit::Kilometres;
const FuelBike roadKing{"1HD1", "2004", "Harley-Davidson", "Road King"};
// Has no VIN, so year, make and model alone tell it apart, and its row in the file leaves the vin
// column empty.
const FuelBike shadow{"", "1999", "Honda", "Shadow"};

// All records share these 22 columns. A row fills those that belong to its own record and leaves
// the rest empty, so a full row has 21 commas outside quotes.
const std::string header = "record,part,vin,year,make,model,kind,name,date_code,date,odometer,distance_unit,reason,"
                           "depth,depth_unit,life_distance,life_distance_unit,life_months,min_tread,min_tread_unit,"
                           "expense,notes\r\n";

// Leaves the id and the fitments unset: fitNewPart gives the part its id and its first stretch.
Part newPart(const FuelBike &bike, std::string kind, std::string name)
{
    Part p;
    p.bike = bike;
    p.kind = std::move(kind);
    p.name = std::move(name);
    return p;
}

// Without an odometer only the day can be checked for order, and the odometer and unit columns
// stay empty in the file.
PartOdometer at(year_month_day day, std::optional<double> odometer = std::nullopt, DistanceUnit unit = mi)
{
    return {day, odometer, unit};
}

// A rider's two seasons of tyres and a battery, as the window's operations leave them.
PartsList seasons()
{
    PartsList list;
    Part summer = newPart(roadKing, "rear_tyre", "Michelin \"Road 6\", summer");
    summer.dateCode = "2323";
    summer.expense = 4;
    summer.notes = "Line one\nline two";
    // In order: distance and its unit, months, minimum tread and its unit.
    summer.life = {9000, km, 48, 2, TreadUnit::ThirtySeconds};
    const auto summerId = fitNewPart(list, summer, at(2024y / 4 / 1d, 12000));
    EXPECT_TRUE(summerId);
    EXPECT_TRUE(addTreadReading(list, *summerId, {at(2024y / 4 / 1d, 12000), 6.5, TreadUnit::Millimetres}));
    // Fitting the winter set also ends the summer set's stretch, with this reason. 20000 km is
    // about 12427 mi, so the odometer has not gone back from 12000 mi although the units differ.
    const auto winterId = fitNewPart(list, newPart(roadKing, "rear_tyre", "Winter set"), at(2024y / 11 / 1d, 20000, km),
                                     RemovalReason::Swapped);
    EXPECT_TRUE(winterId);
    // The summer set is off by now, but a reading from the day it came off is still taken.
    EXPECT_TRUE(addTreadReading(list, *summerId, {at(2024y / 11 / 1d), 10, TreadUnit::ThirtySeconds}));
    EXPECT_TRUE(refitPart(list, *summerId, at(2025y / 4 / 1d, 12500)));
    // No battery is on this bike yet, so the reason closes no stretch and appears nowhere in the
    // file.
    EXPECT_TRUE(fitNewPart(list, newPart(shadow, "battery", ""), at(2023y / 6 / 1d), RemovalReason::Worn));
    EXPECT_TRUE(setKindLife(list, roadKing, "Fork seals", {30000, mi, {}, {}, TreadUnit::Millimetres}));
    return list;
}

TEST(Parts, WritesEachPartsStoryAndReadsBackWhatItWrote)
{
    const PartsList list = seasons();
    const std::string csv = partsCsv(list);
    // Rows are grouped by part: its own row, then fits, readings and removals by date, with the
    // reading of 2024-11-01 before the removal of that same day. Lives of kinds come last and
    // carry no part id. Units are written as typed, and a quote inside a field is doubled.
    EXPECT_EQ(csv, header +
                       "part,1,1HD1,2004,Harley-Davidson,Road King,rear_tyre,\"Michelin \"\"Road 6\"\", summer\",2323,"
                       ",,,,,,9000,km,48,2,32nds,4,\"Line one\nline two\"\r\n"
                       "fit,1,,,,,,,,2024-04-01,12000,mi,,,,,,,,,,\r\n"
                       "tread,1,,,,,,,,2024-04-01,12000,mi,,6.5,mm,,,,,,,\r\n"
                       "tread,1,,,,,,,,2024-11-01,,,,10,32nds,,,,,,,\r\n"
                       "off,1,,,,,,,,2024-11-01,20000,km,swapped,,,,,,,,,\r\n"
                       "fit,1,,,,,,,,2025-04-01,12500,mi,,,,,,,,,,\r\n"
                       "part,2,1HD1,2004,Harley-Davidson,Road King,rear_tyre,Winter set,,,,,,,,,,,,,,\r\n"
                       "fit,2,,,,,,,,2024-11-01,20000,km,,,,,,,,,,\r\n"
                       "off,2,,,,,,,,2025-04-01,12500,mi,swapped,,,,,,,,,\r\n"
                       "part,3,,1999,Honda,Shadow,battery,,,,,,,,,,,,,,,\r\n"
                       "fit,3,,,,,,,,2023-06-01,,,,,,,,,,,,\r\n"
                       "life,,1HD1,2004,Harley-Davidson,Road King,Fork seals,,,,,,,,,30000,mi,,,,,\r\n");
    const auto read = parsePartsList(csv);
    ASSERT_TRUE(read) << read.error();
    // Compares whole lists, so a field that the writer or the reader forgets shows up here,
    // provided seasons() sets it.
    EXPECT_EQ(*read, list);
    EXPECT_TRUE(read->unread.empty());

    // Through the atomic writer and back.
    TempFolder folder;
    ASSERT_TRUE(writePartsList(folder / partsFileName, list));
    EXPECT_EQ(readBytes(folder / partsFileName), csv);
    EXPECT_EQ(readPartsList(folder / partsFileName), list);
    // A missing file is an empty list and not an error, so a first change can start from nothing.
    EXPECT_EQ(readPartsList(folder / "missing.csv"), PartsList{});
}

TEST(Parts, KeepsTheRowsItCannotReadAndWritesThemBack)
{
    const std::string text = header + "part,1,1HD1,2004,Harley-Davidson,Road King,chain,DID 525,,,,,,,,,,,,,,\r\n"
                                      "fit,1,,,,,,,,2024-02-30,12000,mi,,,,,,,,,,\r\n"
                                      "fit,1,,,,,,,,2024-03-01,12000,mi,,,,,,,,,,\r\n"
                                      "off,1,,,,,,,,2024-02-01,13000,mi,worn,,,,,,,,,\r\n"
                                      "off,1,,,,,,,,2024-09-01,13000,mi,stolen,,,,,,,,,\r\n"
                                      "tread,9,,,,,,,,2024-03-01,,,,5,mm,,,,,,,\r\n"
                                      "part,1,1HD1,2004,Harley-Davidson,Road King,chain,Twice,,,,,,,,,,,,,,\r\n"
                                      "part,2,,,,,chain,Nobody's,,,,,,,,,,,,,,\r\n"
                                      "part,3,1HD1,2004,Harley-Davidson,Road King,rear_tyre,Old,5421,,,,,,,,,,,,,\r\n"
                                      "bolt,1,,,,,,,,,,,,,,,,,,,,\r\n"
                                      ",,,,,,,,,,,,,,,,,,,,,\r\n";
    const auto read = parsePartsList(text);
    ASSERT_TRUE(read) << read.error();
    ASSERT_EQ(read->parts.size(), 1u);
    // Both off rows were refused, one for a day before the fit and one for its reason, so the
    // stretch begun on 2024-03-01 is still open.
    EXPECT_TRUE(read->parts[0].fitted());
    std::vector<std::pair<std::size_t, std::string>> unread;
    for (const UnreadCostRow &row : read->unread)
        unread.emplace_back(row.line, row.reason);
    EXPECT_EQ(unread, (std::vector<std::pair<std::size_t, std::string>>{
                          {3, "The date \"2024-02-30\" is not a date written YYYY-MM-DD."},
                          {5, "The part 1 is not on the motorcycle on 2024-02-01."},
                          {6, "The reason \"stolen\" is not worn, damaged, swapped or sold."},
                          {7, "No part has the id \"9\"."},
                          {8, "Another part has the id 1."},
                          {9, "The row names no motorcycle."},
                          {10, "The date code \"5421\" is not four digits of a week and a year, as \"2323\" for "
                               "week 23 of 2023."},
                          {11, "The record \"bolt\" is not part, fit, off, tread or life."},
                      }));
    // Written back at the end as they were read, so that a save never loses them; their ids stay taken.
    const std::string written = partsCsv(*read);
    EXPECT_NE(written.find("off,1,,,,,,,,2024-09-01,13000,mi,stolen"), std::string::npos);
    // Eight again: writing and rereading neither loses unread rows nor multiplies them.
    EXPECT_EQ(parsePartsList(written)->unread.size(), 8u);
    PartsList list = *read;
    // Even the 9 of a reading whose part is gone: mending the file by hand never makes two parts one.
    EXPECT_EQ(fitNewPart(list, newPart(roadKing, "battery", "Yuasa"), at(2024y / 9 / 1d)), 10u);
}

TEST(Parts, RefusesTextThatIsNoPartsFile)
{
    EXPECT_EQ(parsePartsList("vin,year,make,model\r\n1,2,3,4\r\n").error(),
              "not a parts file: it has no record column");
    // An unclosed quote leaves no way to tell where the later rows begin, so the whole text is
    // refused instead of one row being kept as unread.
    EXPECT_EQ(parsePartsList(header + "part,\"1\r\n").error(), "line 2: a quoted field is not closed");
    EXPECT_EQ(parsePartsList(""), PartsList{});
    TempFolder folder;
    writeBytes(folder / partsFileName, "date,odometer\r\n");
    const auto read = readPartsList(folder / partsFileName);
    // This has to be an error and not the empty list of a missing file, or a change starting from
    // that empty list would write over what is there.
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().reason, "not a parts file: it has no record column");
}

TEST(Parts, FittingANewPartTakesOffTheOneOfItsKindOnNow)
{
    PartsList list;
    const auto first = fitNewPart(list, newPart(roadKing, "front_tyre", "Pilot"), at(2024y / 1 / 1d, 1000));
    ASSERT_TRUE(first);
    // Another kind, another bike: the first tyre stays on.
    ASSERT_TRUE(fitNewPart(list, newPart(roadKing, "rear_tyre", "Pilot"), at(2024y / 2 / 1d, 1500)));
    ASSERT_TRUE(fitNewPart(list, newPart(shadow, "front_tyre", "Bridgestone"), at(2024y / 2 / 1d)));
    EXPECT_TRUE(list.find(*first)->fitted());
    EXPECT_EQ(list.fittedNow(roadKing, "front_tyre"), list.find(*first));

    const auto second =
        fitNewPart(list, newPart(roadKing, "front_tyre", "Road 6"), at(2024y / 9 / 1d, 8000), RemovalReason::Damaged);
    ASSERT_TRUE(second);
    const Part &old = *list.find(*first);
    EXPECT_FALSE(old.fitted());
    // The old tyre's off point is the new tyre's fit point, so the two stretches meet without a
    // gap or an overlap.
    EXPECT_EQ(old.fitments.back().off, at(2024y / 9 / 1d, 8000));
    EXPECT_EQ(old.fitments.back().why, RemovalReason::Damaged);
    EXPECT_EQ(list.fittedNow(roadKing, "front_tyre")->id, *second);

    // Refused, nothing changed: a fit before the part on now was fitted, or below its odometer.
    const PartsList before = list;
    EXPECT_EQ(fitNewPart(list, newPart(roadKing, "front_tyre", "Early"), at(2024y / 8 / 1d)).error(),
              "The new part's fit on 2024-08-01 is before 2024-09-01. Front tyre: Road 6 was fitted then.");
    // 12000 km is about 7456 mi, below 8000 mi. The check has to convert, since the bare numbers
    // would pass; the message keeps both as typed.
    EXPECT_EQ(fitNewPart(list, newPart(roadKing, "front_tyre", "Low"), at(2024y / 10 / 1d, 12000, km)).error(),
              "The new part's fit at 12000 km is below 8000 mi. Front tyre: Road 6 was fitted then.");
    EXPECT_EQ(fitNewPart(list, newPart(roadKing, "", "No kind"), at(2024y / 10 / 1d)).error(), "A part needs a kind.");
    // A refused fit must leave no trace, such as the old tyre taken off with no new one on.
    EXPECT_EQ(list, before);
}

TEST(Parts, TakeOffRefitAndTreadReadingsKeepTheStretchesInOrder)
{
    PartsList list;
    const std::uint64_t summer = *fitNewPart(list, newPart(roadKing, "rear_tyre", "Summer"), at(2024y / 4 / 1d, 100));
    EXPECT_EQ(takeOffPart(list, summer, at(2024y / 3 / 1d), RemovalReason::Swapped).error(),
              "The removal on 2024-03-01 is before 2024-04-01. It was fitted on 2024-04-01 at 100 mi.");
    ASSERT_TRUE(takeOffPart(list, summer, at(2024y / 10 / 1d, 5000), RemovalReason::Swapped));
    EXPECT_EQ(takeOffPart(list, summer, at(2024y / 10 / 2d), RemovalReason::Worn).error(),
              "Rear tyre: Summer is not on the motorcycle.");
    const std::uint64_t winter = *fitNewPart(list, newPart(roadKing, "rear_tyre", "Winter"), at(2024y / 10 / 1d));

    EXPECT_EQ(refitPart(list, summer, at(2024y / 9 / 1d)).error(),
              "The fit on 2024-09-01 is before 2024-10-01. It came off on 2024-10-01 at 5000 mi.");
    // Adds a second stretch to the same part instead of making a new part, and takes the winter
    // set off as swapped without being given a reason.
    ASSERT_TRUE(refitPart(list, summer, at(2025y / 4 / 1d, 7000)));
    EXPECT_EQ(list.find(summer)->fitments.size(), 2u);
    EXPECT_EQ(list.find(winter)->fitments.back().why, RemovalReason::Swapped);
    EXPECT_EQ(refitPart(list, summer, at(2025y / 5 / 1d)).error(), "Rear tyre: Summer is on the motorcycle already.");

    // The refit above already took the winter set off, so this must fail. Only a message that is
    // not empty is asked for, not its words.
    ASSERT_TRUE(takeOffPart(list, winter, at(2025y / 4 / 1d), RemovalReason::Sold).error().size());
    ASSERT_TRUE(takeOffPart(list, summer, at(2025y / 9 / 1d, 9000), RemovalReason::Sold));
    // Sold is final: the same part went back on after being swapped, but cannot now.
    EXPECT_EQ(refitPart(list, summer, at(2025y / 10 / 1d)).error(), "Rear tyre: Summer was sold.");

    // A reading goes in the order of its day, never before the first fit.
    ASSERT_TRUE(addTreadReading(list, summer, {at(2025y / 6 / 1d), 4, TreadUnit::Millimetres}));
    // The day of the first fit is itself allowed. Added second, this reading must still land at
    // the front.
    ASSERT_TRUE(addTreadReading(list, summer, {at(2024y / 4 / 1d), 6, TreadUnit::Millimetres}));
    EXPECT_EQ(list.find(summer)->treads.front().depth, 6);
    EXPECT_EQ(addTreadReading(list, summer, {at(2024y / 3 / 1d), 7, TreadUnit::Millimetres}).error(),
              "The reading on 2024-03-01 is before Rear tyre: Summer was first fitted, on 2024-04-01.");
    EXPECT_EQ(addTreadReading(list, summer, {at(2025y / 7 / 1d), 100, TreadUnit::Millimetres}).error(),
              "The tread depth 100 is no tread depth.");
    EXPECT_EQ(addTreadReading(list, 99, {at(2025y / 7 / 1d), 3, TreadUnit::Millimetres}).error(),
              "That part is no longer in the parts file.");
}

TEST(Parts, TheRidersLivesByKindAndByPart)
{
    PartsList list;
    const std::uint64_t chain = *fitNewPart(list, newPart(roadKing, "chain", "DID"), at(2024y / 1 / 1d));
    ASSERT_TRUE(setKindLife(list, roadKing, "Fork seals", {20000, mi, {}, {}, TreadUnit::Millimetres}));
    // Kinds match whatever their case, so this replaces the life instead of adding another. The
    // spelling typed first stays, as kindsOf shows below.
    ASSERT_TRUE(setKindLife(list, roadKing, "FORK SEALS", {25000, mi, {}, {}, TreadUnit::Millimetres}));
    ASSERT_EQ(list.lives.size(), 1u);
    EXPECT_EQ(list.lifeOf(roadKing, "fork seals")->life.distance, 25000);
    EXPECT_EQ(list.lifeOf(shadow, "fork seals"), nullptr);
    EXPECT_EQ(list.kindsOf(roadKing).back(), "Fork seals");
    EXPECT_EQ(list.kindsOf(roadKing).size(), partKinds.size() + 1);
    // Setting an empty life removes the entry, so no life without limits stays in the list.
    ASSERT_TRUE(setKindLife(list, roadKing, "fork seals", {}));
    EXPECT_TRUE(list.lives.empty());

    EXPECT_EQ(setPartLife(list, chain, {0, mi, {}, {}, TreadUnit::Millimetres}).error(),
              "A life is from 1 to 1000000 mi, not 0.");
    EXPECT_EQ(setPartLife(list, chain, {{}, mi, 1201, {}, TreadUnit::Millimetres}).error(),
              "A life is from 1 to 1200 months, not 1201.");
    // 1200 is the top of the range and passes where 1201 did not. The distance may stay empty, as
    // a life can be in months alone.
    ASSERT_TRUE(setPartLife(list, chain, {{}, mi, 1200, {}, TreadUnit::Millimetres}));
    EXPECT_EQ(list.find(chain)->life.months, 1200);
}

TEST(Parts, TwoWritersAtOnceBothLand)
{
    TempFolder folder;
    // A failed ASSERT in here returns only from this lambda and ends that thread's loop; the test
    // itself goes on to the joins and the counts.
    const auto fitMany = [&](const FuelBike &bike) {
        for (int i = 0; i < 30; ++i)
            ASSERT_TRUE(changePartsList(folder / partsFileName, [&](PartsList &list) {
                // The days rise with i because a fit before that of the chain now on would be
                // refused. Each new chain takes off the one before it on the same bike.
                return fitNewPart(list, newPart(bike, "chain", "Chain " + std::to_string(i)),
                                  at(year_month_day(sys_days(2024y / 1 / 1d) + days(i))))
                    .has_value();
            }));
    };
    std::thread first(fitMany, roadKing);
    std::thread second(fitMany, shadow);
    first.join();
    second.join();
    const auto read = readPartsList(folder / partsFileName);
    ASSERT_TRUE(read);
    // Two threads with 30 chains each. Unless reading, changing and writing are one exclusive
    // step, a writer can save over the other's part, which this count catches, or both can give
    // out the same next id, which the set below catches.
    ASSERT_EQ(read->parts.size(), 60u);
    std::set<std::uint64_t> ids;
    for (const Part &part : read->parts)
        ids.insert(part.id);
    EXPECT_EQ(ids.size(), 60u);
    // A change that says false writes nothing.
    const std::string bytes = readBytes(folder / partsFileName);
    // The call still succeeds: false from the callback means there is nothing to save, not that
    // something failed. The cleared list is simply dropped.
    ASSERT_TRUE(changePartsList(folder / partsFileName, [](PartsList &list) {
        list.parts.clear();
        return false;
    }));
    EXPECT_EQ(readBytes(folder / partsFileName), bytes);
}

TEST(Parts, APricedPartIsAnExpenseOfTheCostsAndItsReceiptsAreThatExpensesReceipts)
{
    TempFolder folder;
    std::uint64_t tyre = 0;
    ASSERT_TRUE(changePartsList(folder / partsFileName, [&](PartsList &list) {
        tyre = *fitNewPart(list, newPart(roadKing, "rear_tyre", "Road 6"), at(2024y / 4 / 1d, 19310.5, km));
        return true;
    }));
    const auto priced = setPartPrice(folder.path(), tyre, Money{21950, "EUR"});
    ASSERT_TRUE(priced);
    // The outer result says whether the call worked, the inner optional whether the part now has
    // an expense. The value inside is that expense's id.
    ASSERT_TRUE(*priced);
    auto expenses = readExpenses(folder / expensesFileName);
    ASSERT_EQ(expenses->expenses.size(), 1u);
    const Expense &e = expenses->expenses[0];
    EXPECT_EQ(e.id, **priced);
    EXPECT_EQ(e.bike, roadKing);
    EXPECT_EQ(e.date, 2024y / 4 / 1d);
    EXPECT_EQ(e.category, "tyres");
    EXPECT_EQ(e.description, "Rear tyre: Road 6");
    EXPECT_EQ(e.amount, (Money{21950, "EUR"}));
    // The day, odometer and unit come from the part's fit as typed, with no conversion to miles.
    EXPECT_EQ(e.odometer, 19310.5);
    EXPECT_EQ(e.distanceUnit, km);
    // Copied, because the list it is found in is a temporary that is gone at the end of this
    // statement.
    const Part part = *readPartsList(folder / partsFileName)->find(tyre);
    EXPECT_EQ(part.expense, **priced);
    EXPECT_EQ(partReceiptRecord(part), ReceiptRecord::expense(e));

    // A new price changes the same expense; none deletes it.
    ASSERT_EQ(setPartPrice(folder.path(), tyre, Money{19900, "EUR"}).value(), *priced);
    EXPECT_EQ(readExpenses(folder / expensesFileName)->expenses.at(0).amount.minor, 19900);
    // The expense goes from one file and the part's link to it from the other; a link left behind
    // would point at an id that no longer exists.
    ASSERT_EQ(setPartPrice(folder.path(), tyre, std::nullopt).value(), std::nullopt);
    EXPECT_TRUE(readExpenses(folder / expensesFileName)->expenses.empty());
    EXPECT_FALSE(readPartsList(folder / partsFileName)->find(tyre)->expense);
    EXPECT_FALSE(partReceiptRecord(*readPartsList(folder / partsFileName)->find(tyre)));

    // A price the costs refuse is refused with their reason, nothing written.
    const auto refused = setPartPrice(folder.path(), tyre, Money{0, "EUR"});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().reason, "An expense costs more than 0.00.");
    EXPECT_FALSE(setPartPrice(folder.path(), 99, Money{100, "EUR"}));
}

} // namespace
