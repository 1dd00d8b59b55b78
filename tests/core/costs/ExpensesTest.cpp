/*
 * Checks the list of expenses and its CSV file: adding and removing by id, the faults that
 * expenseFault reports, rows that cannot be read, renewals of repeating expenses, and two threads
 * adding to one file. An expense gets its id from add, is written with writeExpenses and comes
 * back through readExpenses, which sorts rows into expenses and unread. Both lists are written
 * back, so a program that changes the file does not lose rows it could not understand.
 */
#include "core/model/costs/Expenses.h"
#include "support/files/Bytes.h"
#include "support/files/TempFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

using namespace moltrax;
using namespace std::chrono;

namespace {

// One motorcycle has a VIN and the other is known by year, make and model alone, so both ways of
// naming one go through the file.
const FuelBike roadKing{"1HD1FRW", "2004", "Harley-Davidson", "Road King"};
const FuelBike shadow{"", "1999", "Honda", "Shadow"};

// Leaves the id for add or the caller to set. A repeat of 0 means the expense does not come round
// again, and its column in the file stays empty.
Expense expense(FuelBike bike, year_month_day date, std::string category, std::int64_t cents, int repeat = 0)
{
    Expense e;
    e.bike = std::move(bike);
    e.date = date;
    e.category = std::move(category);
    e.amount = {cents, "USD"};
    e.repeatMonths = repeat;
    return e;
}

TEST(Expenses, AddsWithNewIdsInDateOrderAndReadsBackWhatItWrote)
{
    TempFolder folder;
    ExpenseList list;
    Expense insurance = expense(roadKing, 2026y / March / 1d, "insurance", 48000, 12);
    // The comma forces quotes around the field and the quotes inside it are doubled, as CSV asks.
    insurance.description = "Full cover, \"Rider\" plan";
    Expense gear = expense(shadow, 2026y / January / 15d, "Heated grips", 8999);
    gear.odometer = 15210.5;
    gear.distanceUnit = DistanceUnit::Kilometres;
    EXPECT_EQ(list.add(insurance), 1u);
    EXPECT_EQ(list.add(gear), 2u);
    ASSERT_TRUE(writeExpenses(folder / expensesFileName, list));
    // Id 2 comes first because its date is earlier: rows follow the date, not the id. The unit is
    // written just for the row that has an odometer reading.
    EXPECT_EQ(
        readBytes(folder / expensesFileName),
        "id,vin,year,make,model,date,category,description,amount,currency,odometer,distance_unit,repeat_months\r\n"
        "2,,1999,Honda,Shadow,2026-01-15,Heated grips,,89.99,USD,15210.5,km,\r\n"
        "1,1HD1FRW,2004,Harley-Davidson,Road King,2026-03-01,insurance,\"Full cover, \"\"Rider\"\" plan\",480.00,"
        "USD,,,12\r\n");
    const auto read = readExpenses(folder / expensesFileName);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->expenses, list.expenses);
    ExpenseList again = *read;
    // The second call finds nothing left to remove and answers false. add gives one more than the
    // highest id present, so with 1 left the next is 2.
    EXPECT_TRUE(again.remove(2));
    EXPECT_FALSE(again.remove(2));
    // An id once given is never given again, even after the highest was removed.
    EXPECT_EQ(again.add(gear), 2u);
    // With 1 taken out the highest id is 2, so the next is 3 and the gap at 1 is not filled.
    EXPECT_TRUE(again.remove(1));
    EXPECT_EQ(again.add(gear), 3u);
}

TEST(Expenses, RefusesWhatNoExpenseIsWithTheReason)
{
    struct Case {
        const char *name;
        Expense expense;
        const char *fault;
    };
    Expense odometer = expense(roadKing, 2026y / March / 1d, "tolls", 500);
    // Ten million is refused; the other fields are good, so the odometer is the one thing that can
    // be at fault.
    odometer.odometer = 1e7;
    const Case cases[] = {
        {"free", expense(roadKing, 2026y / March / 1d, "tolls", 0), "An expense costs more than 0.00."},
        {"refund", expense(roadKing, 2026y / March / 1d, "tolls", -500), "An expense costs more than 0.00."},
        {"blank category", expense(roadKing, 2026y / March / 1d, "  ", 500), "An expense needs a category."},
        {"odometer", odometer, "The odometer 10000000 is beyond any motorcycle's."},
        {"repeat below", expense(roadKing, 2026y / March / 1d, "insurance", 500, -1),
         "An expense repeats every 1 to 120 months, not every -1."},
        {"repeat above", expense(roadKing, 2026y / March / 1d, "insurance", 500, 121),
         "An expense repeats every 1 to 120 months, not every 121."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(expenseFault(c.expense), c.fault);
    }
    // Both ends of the range, 1 and 120 months, are allowed, and so is the smallest cost of one
    // cent.
    EXPECT_EQ(expenseFault(expense(roadKing, 2026y / March / 1d, "insurance", 1, 120)), std::nullopt);
    EXPECT_EQ(expenseFault(expense(roadKing, 2026y / March / 1d, "insurance", 1, 1)), std::nullopt);
}

TEST(Expenses, KeepsUnreadableRowsAndASecondRowWithTheSameId)
{
    TempFolder folder;
    const std::string header =
        "id,vin,year,make,model,date,category,description,amount,currency,odometer,distance_unit,repeat_months\r\n";
    writeBytes(folder / expensesFileName,
               header + "7,1HD1,2004,Harley-Davidson,Road King,2026-03-01,tolls,,5.00,USD,,,\r\n"
                        "7,1HD1,2004,Harley-Davidson,Road King,2026-03-02,tolls,,6.00,USD,,,\r\n"
                        "8,1HD1,2004,Harley-Davidson,Road King,2026-02-30,tolls,,6.00,USD,,,\r\n"
                        "9,,,,,2026-03-01,tolls,,6.00,USD,,,\r\n"
                        "x,1HD1,2004,Harley-Davidson,Road King,2026-03-01,tolls,,6.00,USD,,,\r\n");
    const auto read = readExpenses(folder / expensesFileName);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->expenses.size(), 1u);
    ASSERT_EQ(read->unread.size(), 4u);
    EXPECT_EQ(read->unread[0].line, 3u);
    EXPECT_EQ(read->unread[0].reason, "Another expense has the id 7.");
    EXPECT_EQ(read->unread[1].reason, "The date \"2026-02-30\" is not a date written YYYY-MM-DD.");
    EXPECT_EQ(read->unread[2].reason, "The row names no motorcycle.");
    EXPECT_EQ(read->unread[3].reason, "The id \"x\" is not a whole number above 0.");
    // The good row and the four unread ones come out byte for byte as they were read.
    EXPECT_EQ(expensesCsv(*read), readBytes(folder / expensesFileName));
    // The unread rows' ids are taken.
    ExpenseList list = *read;
    // The highest id is the 9 of an unread row, so the next is 10; the x counts for nothing.
    EXPECT_EQ(list.add(expense(roadKing, 2026y / March / 1d, "tolls", 500)), 10u);
}

TEST(Expenses, ARepeatingExpenseComesRoundFromItsLatestPayment)
{
    // The lambdas run on the spot, which lets each expense get its id inside the initialiser list.
    const std::vector<Expense> expenses = {
        [] {
            Expense e = expense(roadKing, 2025y / January / 31d, "insurance", 40000, 12);
            e.id = 1;
            return e;
        }(),
        [] {
            // This is the later insurance payment for the same motorcycle, so its own interval of
            // one month counts and the yearly one of 2025 is dropped.
            Expense e = expense(roadKing, 2026y / January / 31d, "insurance", 42000, 1);
            e.id = 2;
            return e;
        }(),
        [] {
            Expense e = expense(roadKing, 2026y / February / 10d, "registration", 9000, 12);
            e.id = 3;
            return e;
        }(),
        [] {
            Expense e = expense(shadow, 2026y / February / 10d, "registration", 9000);
            e.id = 4;
            return e;
        }(),
        [] {
            Expense e = expense(shadow, 2024y / February / 29d, "Club dues", 2500, 12);
            e.id = 5;
            return e;
        }(),
    };
    // Renewals stand by due date. A day the month lacks becomes its last one: 31 January plus a
    // month is 28 February 2026, and 29 February 2024 plus twelve months is 28 February 2025.
    // Expense 4 does not repeat and has no renewal. A category of the rider's own keeps its
    // spelling in the title.
    EXPECT_EQ(expenseRenewals(expenses),
              (std::vector<ExpenseRenewal>{
                  {shadow, "Club dues", "Club dues renewal", 2025y / February / 28d, 5},
                  {roadKing, "insurance", "Insurance renewal", 2026y / February / 28d, 2},
                  {roadKing, "registration", "Registration and road tax renewal", 2027y / February / 10d, 3},
              }));
}

TEST(Expenses, TwoWritersAtOnceBothLand)
{
    TempFolder folder;
    // ASSERT_TRUE returns from the function it stands in, so the lambda must return void, and a
    // failure ends just that thread's loop. It holds folder by reference, so both threads must be
    // joined before the test ends.
    const auto addMany = [&](const char *category) {
        for (int i = 0; i < 40; ++i)
            ASSERT_TRUE(addExpense(folder / expensesFileName, expense(roadKing, 2026y / March / 1d, category, 100)));
    };
    std::thread first(addMany, "tolls");
    std::thread second(addMany, "parking");
    first.join();
    second.join();
    const auto read = readExpenses(folder / expensesFileName);
    ASSERT_TRUE(read);
    // If one thread read the file and wrote it after the other had changed it, a row would be lost
    // and fewer than 2 x 40 = 80 would remain.
    ASSERT_EQ(read->expenses.size(), 80u);
    std::set<std::uint64_t> ids;
    for (const Expense &e : read->expenses)
        ids.insert(e.id);
    EXPECT_EQ(ids.size(), 80u);
}

} // namespace
