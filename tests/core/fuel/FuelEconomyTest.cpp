#include "core/model/fuel/FuelEconomy.h"
#include "FuelFillUps.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace moltrax;
using namespace std::chrono_literals;

namespace {

constexpr std::optional<double> none;

// To a millionth: readings in miles go through kilometres and back.
std::vector<std::optional<double>> rounded(std::vector<std::optional<double>> figures)
{
    for (auto &figure : figures)
        if (figure)
            figure = std::round(*figure * 1e6) / 1e6;
    return figures;
}

TEST(FuelEconomy, BelongsToFullFillUpsOverUnbrokenStretches)
{
    struct Case {
        const char *name;
        std::vector<FillUp> log;
        std::vector<std::optional<double>> mpg;
    };
    const Case cases[] = {
        {"the first fill-up has none", {fillUp("2024-01-01", 1000, 5)}, {none}},
        {"full to full", {fillUp("2024-01-01", 1000, 5), fillUp("2024-01-08", 1200, 5)}, {none, 40.0}},
        {"full after partials counts all their fuel",
         {fillUp("2024-01-01", 1000, 5), partial(fillUp("2024-01-03", 1100, 2)), partial(fillUp("2024-01-05", 1150, 1)),
          fillUp("2024-01-08", 1300, 3)},
         {none, none, none, 50.0}},
        {"a missed fill-up has none and starts a new stretch",
         {fillUp("2024-01-01", 1000, 5), missed(fillUp("2024-01-08", 1300, 5)), fillUp("2024-01-15", 1500, 4)},
         {none, none, 50.0}},
        {"a missed partial breaks the stretch it is in",
         {fillUp("2024-01-01", 1000, 5), missed(partial(fillUp("2024-01-03", 1100, 2))), fillUp("2024-01-08", 1300, 4),
          fillUp("2024-01-15", 1500, 5)},
         {none, none, none, 40.0}},
        {"partials before the first full fill-up give nothing",
         {partial(fillUp("2024-01-01", 1000, 2)), fillUp("2024-01-03", 1100, 5), fillUp("2024-01-08", 1300, 4)},
         {none, none, 50.0}},
        {"a stretch that covers no distance has none",
         {fillUp("2024-01-01", 1000, 5), fillUp("2024-01-02", 1000, 1), fillUp("2024-01-08", 1100, 2)},
         {none, none, 50.0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rounded(economies(c.log, EconomyUnit::UsMpg)), c.mpg) << c.name;
}

TEST(FuelEconomy, ConvertsEveryUnit)
{
    // 100 miles on 4 US gallons is 25 US mpg, however the readings and quantities were entered.
    const std::vector<FillUp> entered[] = {
        {fillUp("2024-01-01", 1000, 5), fillUp("2024-01-08", 1100, 4)},
        {fillUp("2024-01-01", 1609.344, 5, DistanceUnit::Kilometres, VolumeUnit::Litres),
         fillUp("2024-01-08", 1770.2784, 15.141647136, DistanceUnit::Kilometres, VolumeUnit::Litres)},
        {fillUp("2024-01-01", 1000, 5),
         fillUp("2024-01-08", 1770.2784, 3.3306967385, DistanceUnit::Kilometres, VolumeUnit::ImperialGallons)},
    };
    const struct {
        EconomyUnit unit;
        double value;
    } expected[] = {{EconomyUnit::UsMpg, 25},
                    {EconomyUnit::ImperialMpg, 30.02375},
                    {EconomyUnit::KmPerLitre, 10.62859},
                    {EconomyUnit::LitresPer100Km, 9.40858}};
    for (const auto &log : entered)
        for (const auto &e : expected) {
            const auto economy = economies(log, e.unit);
            ASSERT_TRUE(economy[1]) << unitSymbol(e.unit);
            EXPECT_NEAR(*economy[1], e.value, 1e-4) << unitSymbol(e.unit) << " from " << testing::PrintToString(log[1]);
        }
}

TEST(FuelEconomy, SummaryWeighsStretchesByDistanceAndCountsMonthsToToday)
{
    const FuelUnits units{DistanceUnit::Miles, VolumeUnit::UsGallons, EconomyUnit::UsMpg};
    const std::vector<FillUp> log = {
        costing(20, fillUp("2023-01-10", 1000, 5)),
        costing(40, fillUp("2023-02-10", 1400, 10)), // 40 mpg, a year and more ago
        missed(fillUp("2024-03-10", 1600, 8)),       // no figure, no cost known
        costing(30, fillUp("2024-04-20", 1900, 10)), // 30 mpg
        costing(20, fillUp("2024-05-25", 2000, 5)),  // 20 mpg
        costing(16, fillUp("2024-07-01", 2200, 4)),  // after today: in no period
    };
    const auto today = 2024y / 5 / 31;
    const FuelSummary summary = fuelSummary(log, units, today);

    EXPECT_NEAR(*summary.last3Months.economy, 400.0 / 15, 1e-9) << "not the mean of 30 and 20";
    EXPECT_NEAR(*summary.last3Months.costPerDistance, 50.0 / 400, 1e-9);
    // From 29 February (the last day of the month three before 31 May) to today.
    EXPECT_NEAR(*summary.last3Months.costPerMonth, 50.0 / (92 / (365.2425 / 12)), 1e-9);
    EXPECT_EQ(summary.last12Months.economy, summary.last3Months.economy);
    EXPECT_NEAR(*summary.last12Months.costPerMonth, 50.0 / (366 / (365.2425 / 12)), 1e-9);
    EXPECT_NEAR(*summary.allTime.economy, 800.0 / 25, 1e-9);
    EXPECT_NEAR(*summary.allTime.costPerDistance, 90.0 / 800, 1e-9);
    EXPECT_NEAR(*summary.allTime.costPerMonth, 110.0 / (507 / (365.2425 / 12)), 1e-9);

    const FuelUnits metric{DistanceUnit::Kilometres, VolumeUnit::Litres, EconomyUnit::LitresPer100Km};
    const FuelFigures inKm = fuelSummary(log, metric, today).allTime;
    EXPECT_NEAR(*inKm.economy, 100 * 25 * 3.785411784 / (800 * 1.609344), 1e-9);
    EXPECT_NEAR(*inKm.costPerDistance, 90.0 / (800 * 1.609344), 1e-9);

    EXPECT_EQ(fuelSummary({}, units, today), FuelSummary{});
    const FuelFigures oneFillUp = fuelSummary(std::vector{log[0]}, units, 2023y / 1 / 20).allTime;
    EXPECT_EQ(oneFillUp, (FuelFigures{none, none, 20.0})) << "a log younger than a month counts one month";
}

} // namespace
