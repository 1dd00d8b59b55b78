/*
 * Checks how costs from services, expenses and fuel become one list, and how that list becomes
 * figures. collectCosts merges the sources into items and names what it leaves out, costsOf
 * narrows the items to a motorcycle, and costFigures totals them for a CostPeriod. bikeReadings
 * supplies the kind of readings that costFigures divides by, and ownershipFigures puts purchase
 * and sale on top of the result. Amounts are whole minor units, so 4599 is 45.99 USD.
 */
#include "core/model/costs/CostReport.h"
#include "support/files/SampleRecords.h"

#include <gtest/gtest.h>

using namespace moltrax;
using namespace std::chrono;

namespace {

const FuelBike roadKing{"1HD1", "2004", "Harley-Davidson", "Road King"};

// Fills CostItem by position, so a change in the order of its members must be followed here. The
// item has no odometer reading, description or record; a test that needs one sets it afterwards.
CostItem item(year_month_day date, CostSource source, const char *category, std::int64_t cents,
              const char *currency = "USD")
{
    return {roadKing, date, std::nullopt, DistanceUnit::Miles, source, category, "", {cents, currency}, ""};
}

FillUp fillUp(year_month_day date, double odometer, std::optional<double> cost)
{
    FillUp f;
    f.date = date;
    f.odometer = odometer;
    f.quantity = 4;
    f.totalCost = cost;
    return f;
}

TEST(CostReport, GathersServiceLinesExpensesAndFillUpsAndSaysWhatItLeavesOut)
{
    // spring.mrs is whole, undated.mrs has a date that cannot be read, and nocost.mrs gets no cost
    // lines below. broken.mrs goes in the second list, for files that could not be read at all.
    const ServiceHistory history = buildServiceHistory({{"spring.mrs", roadKingVisit("4/1/2026", "12,000")},
                                                        {"undated.mrs", roadKingVisit("soon", "12,500")},
                                                        {"nocost.mrs", roadKingVisit("5/1/2026", "13,000")}},
                                                       {{"broken.mrs", "it holds no record"}});
    ServiceCosts costs;
    costs.replaceLinesOf("spring.mrs", {{"", ServiceCostKind::Parts, "Oil", {4599, "USD"}},
                                        {"", ServiceCostKind::Labour, "", {9000, "USD"}}});
    costs.replaceLinesOf("undated.mrs", {{"", ServiceCostKind::Tax, "", {100, "USD"}}});
    costs.replaceLinesOf("broken.mrs", {{"", ServiceCostKind::Tax, "", {100, "USD"}}});
    costs.replaceLinesOf("gone.mrs", {{"", ServiceCostKind::Tax, "", {100, "USD"}}});
    ExpenseList expenses;
    Expense toll;
    toll.bike = roadKing;
    toll.date = 2026y / April / 15d;
    toll.category = "tolls";
    toll.amount = {350, "USD"};
    expenses.add(toll);
    FuelLog fuel;
    // 18.495 USD is 1849.5 cents and becomes 1850, as half a cent is rounded up. The second
    // fill-up has no cost and makes no item.
    fuel.logOf(roadKing).fillUps = {fillUp(2026y / April / 2d, 12100, 18.495), fillUp(2026y / April / 9d, 12300, {})};

    const CostItems found = collectCosts(history, costs, expenses, fuel, "USD");
    // Two service lines, one priced fill-up and one expense. They stand by date, 1, 1, 2 and 15
    // April, although the expenses are handed over before the fuel log.
    ASSERT_EQ(found.items.size(), 4u);
    EXPECT_EQ(found.items[0], (CostItem{roadKing,
                                        2026y / April / 1d,
                                        12000,
                                        DistanceUnit::Miles,
                                        CostSource::Service,
                                        "parts",
                                        "Oil",
                                        {4599, "USD"},
                                        "spring.mrs"}));
    EXPECT_EQ(found.items[1].category, "labour");
    EXPECT_EQ(found.items[2].amount, (Money{1850, "USD"}));
    EXPECT_EQ(found.items[2].source, CostSource::Fuel);
    EXPECT_EQ(found.items[3].record, "1");
    // nocost.mrs is not named here, since it has no cost that could be lost.
    EXPECT_EQ(found.leftOut, (std::vector<LeftOutCost>{{"undated.mrs", "its service date cannot be read"},
                                                       {"broken.mrs", "its service file cannot be read"},
                                                       {"gone.mrs", "no service file of that name is in the folder"}}));
    // The VIN alone finds the motorcycle, whatever its case. Year, make and model without a VIN do
    // not match items that carry one.
    EXPECT_EQ(costsOf(found.items, {"1hd1", "", "", ""}).size(), 4u);
    EXPECT_TRUE(costsOf(found.items, {"", "2004", "Harley-Davidson", "Road King"}).empty());
}

TEST(CostReport, TotalsByCategoryAndMonthWithinThePeriodsFirstAndLastDay)
{
    // The first and last items lie one day outside 2026 and others lie on its first and last day,
    // so a period that dropped its edges or reached past them would change the totals.
    const std::vector<CostItem> items = {
        item(2025y / December / 31d, CostSource::Expense, "insurance", 99900),
        item(2026y / January / 1d, CostSource::Service, "parts", 4599),
        item(2026y / January / 1d, CostSource::Service, "labour", 9000),
        item(2026y / March / 10d, CostSource::Fuel, "fuel", 1850),
        item(2026y / March / 20d, CostSource::Service, "parts", 1000),
        item(2026y / March / 21d, CostSource::Expense, "tolls", 700, "EUR"),
        item(2026y / December / 31d, CostSource::Expense, "insurance", 48000),
        item(2027y / January / 1d, CostSource::Fuel, "fuel", 2000),
    };
    const CostFigures year = costFigures(items, CostPeriod::year(2026y), {}, "USD", DistanceUnit::Miles);
    EXPECT_EQ(year.items, 5u);
    EXPECT_EQ(year.total, 4599 + 9000 + 1850 + 1000 + 48000);
    EXPECT_EQ(year.fuel, 1850);
    // Totals are kept per source and category: parts is 4599 + 1000 = 5599. Expenses stand before
    // fuel although the fuel item has the earlier date.
    EXPECT_EQ(year.byCategory, (std::vector<CategoryTotal>{{CostSource::Service, "parts", 5599},
                                                           {CostSource::Service, "labour", 9000},
                                                           {CostSource::Expense, "insurance", 48000},
                                                           {CostSource::Fuel, "fuel", 1850}}));
    // A month without costs still has its entry, so the index is the month's number less one.
    // January is 4599 + 9000 = 13599, and March is 1850 + 1000 = 2850 without the 700 in euros.
    ASSERT_EQ(year.byMonth.size(), 12u);
    EXPECT_EQ(year.byMonth.front(), (MonthTotal{2026y / January, 13599}));
    EXPECT_EQ(year.byMonth[1], (MonthTotal{2026y / February, 0}));
    EXPECT_EQ(year.byMonth[2], (MonthTotal{2026y / March, 2850}));
    EXPECT_EQ(year.byMonth.back(), (MonthTotal{2026y / December, 48000}));
    EXPECT_EQ(year.otherCurrencies, (std::vector<Money>{{700, "EUR"}}));
    EXPECT_FALSE(year.distance);
    EXPECT_FALSE(year.perDistance);

    const CostFigures all = costFigures(items, CostPeriod::allTime(), {}, "USD", DistanceUnit::Miles);
    // All time drops just the euro item. The months run from the first item's to the last's,
    // December 2025 to January 2027, which makes 14.
    EXPECT_EQ(all.items, 7u);
    EXPECT_EQ(all.byMonth.size(), 14u);
    EXPECT_TRUE(costFigures({}, CostPeriod::allTime(), {}, "USD", DistanceUnit::Miles).byMonth.empty());
}

TEST(CostReport, CostPerDistanceOverTheReadingsOfThePeriodWithAndWithoutFuel)
{
    const std::vector<CostItem> items = {item(2026y / March / 10d, CostSource::Fuel, "fuel", 2000),
                                         item(2026y / March / 20d, CostSource::Service, "parts", 8000)};
    struct Case {
        const char *name;
        std::vector<DistanceReading> readings;
        // Empty when the readings give no distance. Two equal readings count as none rather than
        // as 0, which keeps a division by zero out.
        std::optional<double> distance;
    } cases[] = {
        {"no readings", {}, std::nullopt},
        {"one reading", {{2026y / March / 1d, 1000}}, std::nullopt},
        {"two readings the same", {{2026y / March / 1d, 1000}, {2026y / March / 2d, 1000}}, std::nullopt},
        {"two readings", {{2026y / January / 1d, 1000}, {2026y / December / 31d, 1500}}, 500},
        {"readings beyond the period left out",
         {{2025y / December / 31d, 0},
          {2026y / June / 1d, 1200},
          {2026y / July / 1d, 1400},
          {2027y / January / 1d, 9000}},
         200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Readings outside 2026 do not count: in the last case 0 and 9000 fall away, and 1400 -
        // 1200 leaves 200.
        const CostFigures figures = costFigures(items, CostPeriod::year(2026y), c.readings, "USD", DistanceUnit::Miles);
        EXPECT_EQ(figures.distance, c.distance);
        if (c.distance) {
            // With 500 miles, 2000 + 8000 = 10000 cents is 20 cents a mile, and 8000 / 500 = 16
            // without the fuel.
            EXPECT_DOUBLE_EQ(*figures.perDistance, 10000 / *c.distance);
            EXPECT_DOUBLE_EQ(*figures.perDistanceWithoutFuel, 8000 / *c.distance);
        } else {
            EXPECT_FALSE(figures.perDistance);
            EXPECT_FALSE(figures.perDistanceWithoutFuel);
        }
    }
}

TEST(CostReport, ReadingsOfServicesFillUpsAndExpensesInTheBikesUnit)
{
    // b.mrs has a date but an empty odometer, so it gives no reading and three are expected below,
    // not four.
    const ServiceHistory history =
        buildServiceHistory({{"a.mrs", roadKingVisit("4/1/2026", "1,000")}, {"b.mrs", roadKingVisit("4/3/2026", "")}});
    BikeFuelLog fuel{roadKing, {fillUp(2026y / April / 2d, 1609.344, {})}};
    // A mile is 1.609344 km, so this reading becomes 1000 miles. The conversion runs in floating
    // point, hence the tolerance below.
    fuel.fillUps[0].distanceUnit = DistanceUnit::Kilometres;
    CostItem expense = item(2026y / April / 4d, CostSource::Expense, "tolls", 100);
    expense.odometer = 1100;
    const auto readings = bikeReadings(&history.motorcycles.front(), &fuel, std::vector{expense}, DistanceUnit::Miles);
    ASSERT_EQ(readings.size(), 3u);
    EXPECT_EQ(readings[0].odometer, 1000);
    EXPECT_NEAR(readings[1].odometer, 1000, 1e-9);
    EXPECT_EQ(readings[2].odometer, 1100);
}

TEST(CostReport, TheLastTwelveMonthsEndTodayAndStartTheDayAfterAYearBefore)
{
    // Today is the last day and the first is the day after the same date a year before. 29
    // February 2028 has no such date in 2027, and the period then starts on 1 March.
    EXPECT_EQ(CostPeriod::lastTwelveMonths(2027y / January / 2d).first, 2026y / January / 3d);
    EXPECT_EQ(CostPeriod::lastTwelveMonths(2027y / January / 2d).last, 2027y / January / 2d);
    EXPECT_EQ(CostPeriod::lastTwelveMonths(2028y / February / 29d).first, 2027y / March / 1d);
    EXPECT_EQ(CostPeriod::lastTwelveMonths(2027y / December / 31d).first, 2027y / January / 1d);
}

TEST(CostReport, OwningTheBikeAddsWhatItWasBoughtForLessWhatItWasSoldFor)
{
    CostFigures running;
    running.currency = "USD";
    running.total = 100000;
    running.distance = 2000;
    const Ownership owned{roadKing, "USD", 2026y / January / 1d, 1000000, std::nullopt, std::nullopt};
    const auto whileOwned = ownershipFigures(&owned, running, 2026y / January / 10d);
    ASSERT_TRUE(whileOwned);
    EXPECT_EQ(whileOwned->total, 1100000);
    EXPECT_EQ(whileOwned->running, 100000);
    // Both end days count, so 1 to 10 January is 10 days. 1000000 + 100000 = 1100000 cents is
    // 110000 a day and, over 2000 miles, 550 a mile.
    EXPECT_EQ(whileOwned->days, 10);
    EXPECT_DOUBLE_EQ(*whileOwned->perDay, 110000);
    EXPECT_DOUBLE_EQ(*whileOwned->perDistance, 550);

    // The days stop at the sale, however late today is, and buying and selling on one day counts
    // as 1. The total is 1000000 + 100000 - 800000 = 300000.
    const Ownership sold{roadKing, "USD", 2026y / January / 1d, 1000000, 2026y / January / 1d, 800000};
    const auto afterSale = ownershipFigures(&sold, running, 2027y / January / 10d);
    ASSERT_TRUE(afterSale);
    EXPECT_EQ(afterSale->total, 300000);
    EXPECT_EQ(afterSale->days, 1);

    // Without a purchase date the figures still come, but with no days. Without an ownership, a
    // purchase price or the same currency as the running costs there are no figures at all.
    const Ownership undated{roadKing, "USD", std::nullopt, 1000000, std::nullopt, std::nullopt};
    EXPECT_FALSE(ownershipFigures(&undated, running, 2026y / January / 10d)->days);
    EXPECT_FALSE(ownershipFigures(nullptr, running, 2026y / January / 10d));
    const Ownership unpriced{roadKing, "USD", 2026y / January / 1d, std::nullopt, std::nullopt, std::nullopt};
    EXPECT_FALSE(ownershipFigures(&unpriced, running, 2026y / January / 10d));
    const Ownership euros{roadKing, "EUR", 2026y / January / 1d, 1000000, std::nullopt, std::nullopt};
    EXPECT_FALSE(ownershipFigures(&euros, running, 2026y / January / 10d));
}

} // namespace
