/*
 * Checks the fuel economy and cost figures worked out from a list of fill-ups in date order.
 * economies gives one optional figure a fill-up, economyFigures also tells whether each is
 * plausible, and fuelSummary and fuelFigures add up distance, fuel and cost over periods that end
 * today. The tests share one idea: a figure belongs to a stretch between two full fill-ups, and a
 * missed fill-up, too large a gap or a change of source breaks the stretch. Expected numbers are
 * written as the sums they come from, so that they can be followed by hand.
 */
#include "core/model/fuel/FuelEconomy.h"
#include "FuelFillUps.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace moltrax;
using namespace std::chrono_literals;

namespace {

// Stands for a fill-up without a figure; it is an empty optional, not 0, which would read as a
// figure.
constexpr std::optional<double> none;

// To a millionth: readings in miles go through kilometres and back.
std::vector<std::optional<double>> rounded(std::vector<std::optional<double>> figures)
{
    // Empty figures pass through untouched, so a comparison still tells a missing figure from a
    // number.
    for (auto &figure : figures)
        if (figure)
            figure = std::round(*figure * 1e6) / 1e6;
    return figures;
}

// A figure stands at the full fill-up that ends a stretch: the distance since the full fill-up
// before, over the fuel of the fill-ups after that one, up to and including this. The fuel that
// opens a stretch is not counted, as it replaced what was burnt earlier.
TEST(FuelEconomy, BelongsToFullFillUpsOverUnbrokenStretches)
{
    struct Case {
        const char *name;
        std::vector<FillUp> log;
        std::vector<std::optional<double>> mpg;
    };
    // By hand: 200 miles on 5 gallons is 40; 300 on 2 + 1 + 3 is 50; after the missed fill-up 200
    // on 4 is 50; after the broken stretch 200 on 5 is 40. In the last case the gallon bought at
    // an unchanged reading does not carry over, so 100 miles on 2 is 50.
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

// 1770.2784 - 1609.344 is 160.9344 km, which is 100 miles, and both 15.141647136 L and
// 3.3306967385 imperial gallons are 4 US gallons. The third log changes units midway, so each
// reading must be converted before the two are subtracted.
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
            // Ends the test when there is no figure, before the next line dereferences it.
            ASSERT_TRUE(economy[1]) << unitSymbol(e.unit);
            EXPECT_NEAR(*economy[1], e.value, 1e-4) << unitSymbol(e.unit) << " from " << testing::PrintToString(log[1]);
        }
}

TEST(FuelEconomy, SummaryWeighsStretchesByDistanceAndCountsMonthsToToday)
{
    const FuelUnits units{DistanceUnit::Miles, VolumeUnit::UsGallons, EconomyUnit::UsMpg};
    // The stretches with a figure are 400 miles on 10 gallons, 300 on 10 and 100 on 5. The 200
    // miles up to the missed fill-up count neither as distance nor as fuel.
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

    // The period holds the stretches of 300 and 100 miles: 400 miles on 15 gallons is about 26.67,
    // where the plain mean would be 25.
    EXPECT_NEAR(*summary.last3Months.economy, 400.0 / 15, 1e-9) << "not the mean of 30 and 20";
    EXPECT_NEAR(*summary.last3Months.costPerDistance, 50.0 / 400, 1e-9);
    // From 29 February (the last day of the month three before 31 May) to today.
    EXPECT_NEAR(*summary.last3Months.costPerMonth, 50.0 / (92 / (365.2425 / 12)), 1e-9);
    // The 40 mpg stretch ended before 31 May 2023, so the year holds the same stretches as the
    // three months; its 50 is merely spread over 366 days instead of 92.
    EXPECT_EQ(summary.last12Months.economy, summary.last3Months.economy);
    EXPECT_NEAR(*summary.last12Months.costPerMonth, 50.0 / (366 / (365.2425 / 12)), 1e-9);
    // 400 + 300 + 100 miles on 10 + 10 + 5 gallons.
    EXPECT_NEAR(*summary.allTime.economy, 800.0 / 25, 1e-9);
    // The first 20 bought the fuel that opens the log, before any distance is known. It is left
    // out here (40 + 30 + 20 = 90) but counts in the cost per month (110).
    EXPECT_NEAR(*summary.allTime.costPerDistance, 90.0 / 800, 1e-9);
    // There are 507 days from the first fill-up on 10 January 2023 to today, and a month is a
    // twelfth of 365.2425 days.
    EXPECT_NEAR(*summary.allTime.costPerMonth, 110.0 / (507 / (365.2425 / 12)), 1e-9);

    const FuelUnits metric{DistanceUnit::Kilometres, VolumeUnit::Litres, EconomyUnit::LitresPer100Km};
    const FuelFigures inKm = fuelSummary(log, metric, today).allTime;
    // In L/100 km fuel is divided by distance, so the same 25 gallons now stand on top.
    EXPECT_NEAR(*inKm.economy, 100 * 25 * 3.785411784 / (800 * 1.609344), 1e-9);
    EXPECT_NEAR(*inKm.costPerDistance, 90.0 / (800 * 1.609344), 1e-9);

    EXPECT_EQ(fuelSummary({}, units, today), FuelSummary{});
    const FuelFigures oneFillUp = fuelSummary(std::vector{log[0]}, units, 2023y / 1 / 20).allTime;
    // Only ten days have passed; dividing by that third of a month would turn the 20 spent into
    // about 61 a month.
    EXPECT_EQ(oneFillUp, (FuelFigures{none, none, 20.0})) << "a log younger than a month counts one month";
}

FillUp from(std::string source, FillUp f)
{
    f.source = std::move(source);
    return f;
}

// Readings in kilometres and litres, so that distances are exact.
FillUp kmFillUp(std::chrono::sys_days day, double odometer, double litres)
{
    // The date passed here is a placeholder, replaced by `day` on the next line.
    FillUp f = fillUp("2024-01-01", odometer, litres, DistanceUnit::Kilometres, VolumeUnit::Litres);
    f.date = day;
    return f;
}

TEST(FuelEconomy, AGapTheLogCannotBridgeCountsAsAMissedFillUp)
{
    // Gaps of `usualDays` days and 100 km, then the one tried; 10 L a stretch.
    struct Case {
        const char *name;
        int usualGaps;
        int usualDays;
        int days;
        double km;
        bool bridged;
    };
    // The limit is four times the usual gap, in days or in kilometres, but not less than 28 days:
    // with gaps of 5 days four times is 20, yet 28 still passes. In the last case the gaps are 10
    // and 41 days. Were 41 the usual one, the limit would be 164 days and the gap would be
    // bridged.
    const Case cases[] = {
        {"four times the usual days", 3, 10, 40, 100, true},
        {"a day more", 3, 10, 41, 100, false},
        {"28 days, however short the usual gap", 3, 5, 28, 100, true},
        {"29 days", 3, 5, 29, 100, false},
        {"four times the usual distance", 3, 10, 10, 400, true},
        {"a kilometre more", 3, 10, 10, 401, false},
        {"of two gaps, the shorter is the usual one", 1, 10, 41, 100, false},
    };
    for (const Case &c : cases) {
        const std::chrono::sys_days start{2024y / 1 / 1};
        std::vector<FillUp> log;
        // The loop runs to usualGaps inclusive because that many gaps need one fill-up more.
        for (int i = 0; i <= c.usualGaps; ++i)
            log.push_back(kmFillUp(start + std::chrono::days(i * c.usualDays), 1000 + 100 * i, 10));
        log.push_back(kmFillUp(std::chrono::sys_days(log.back().date) + std::chrono::days(c.days),
                               log.back().odometer + c.km, 10));
        const auto figures = economies(log, EconomyUnit::KmPerLitre);
        // usualGaps + 1 fill-ups stand before the one tried, so this is its index.
        const auto tried = static_cast<std::size_t>(c.usualGaps) + 1;
        // 100 km on 10 L. The stretch before must keep its figure whatever becomes of the one
        // tried.
        EXPECT_EQ(figures[tried - 1], 10.0) << c.name;
        // A bridged gap gives its distance over 10 L, so 400 km gives 40; one too large gives no
        // figure at all, not a wrong one.
        EXPECT_EQ(figures[tried], c.bridged ? std::optional(c.km / 10) : none) << c.name;
    }
}

TEST(FuelEconomy, ImportedHistoryJoinedToTheRidersOwnStartsAfresh)
{
    // An export of weekly fill-ups from March to June, then the rider's own from October: 2000 miles lie between
    // June and October, ridden on fuel the log never saw.
    std::vector<FillUp> log;
    // Sixteen fill-ups take indices 0 to 15. The last is on 14 June at 1000 + 150 * 15 = 3250
    // miles, which is 2000 short of the rider's first at 5250.
    for (int week = 0; week < 16; ++week) {
        FillUp f = from("tracker.csv", fillUp("2024-03-01", 1000 + 150 * week, 3));
        f.date = std::chrono::sys_days(2024y / 3 / 1) + std::chrono::weeks(week);
        log.push_back(f);
    }
    log.push_back(fillUp("2024-10-01", 5250, 3));
    log.push_back(fillUp("2024-10-08", 5400, 3));
    const auto mpg = economies(log, EconomyUnit::UsMpg);
    EXPECT_EQ(rounded(mpg)[15], 50.0);
    // Joined up, 2000 miles on 3 gallons would show as about 667 mpg.
    EXPECT_EQ(mpg[16], none) << "the first of one's own after another source";
    EXPECT_EQ(rounded(mpg)[17], 50.0);
    const FuelUnits units{DistanceUnit::Miles, VolumeUnit::UsGallons, EconomyUnit::UsMpg};
    // Sixteen stretches of 150 miles on 3 gallons remain, 2400 miles on 48 gallons; the 2000 miles
    // between the sources add nothing.
    EXPECT_NEAR(*fuelSummary(log, units, 2024y / 12 / 31).allTime.economy, 50.0, 1e-9);

    // Within one source the chain holds; any change of source between two full fill-ups breaks it.
    const std::vector<FillUp> mixed = {fillUp("2024-01-01", 1000, 4),
                                       from("a.csv", partial(fillUp("2024-01-03", 1100, 2))),
                                       fillUp("2024-01-05", 1200, 2), fillUp("2024-01-07", 1300, 2)};
    // Index 2 is a full fill-up, but the partial from a.csv lies within its stretch. The gaps here
    // are even, 2 days and 100 miles, so the change of source alone takes the figure away. Index 3
    // starts from index 2 with the same source: 100 miles on 2 gallons.
    EXPECT_EQ(rounded(economies(mixed, EconomyUnit::UsMpg)),
              (std::vector<std::optional<double>>{none, none, none, 50.0}));
}

TEST(FuelEconomy, AFigureNoMotorcycleGivesIsMarkedAndLeftOutOfTheAverages)
{
    // From 5 to 250 US mpg, in each unit; the thirstier end is the larger figure in L/100 km.
    const struct {
        EconomyUnit unit;
        double low;
        double high;
    } ranges[] = {{EconomyUnit::UsMpg, 5, 250},
                  {EconomyUnit::ImperialMpg, 6.00475, 300.237},
                  {EconomyUnit::KmPerLitre, 2.12572, 106.286},
                  {EconomyUnit::LitresPer100Km, 0.940858, 47.0429}};
    for (const auto &r : ranges) {
        const EconomyRange range = plausibleEconomyRange(r.unit);
        EXPECT_NEAR(range.low, r.low, r.low * 1e-5) << unitSymbol(r.unit);
        EXPECT_NEAR(range.high, r.high, r.high * 1e-5) << unitSymbol(r.unit);
        // The bounds themselves belong to the range; the nearest doubles outside them do not.
        for (const double bound : {range.low, range.high})
            EXPECT_TRUE(plausibleEconomy(bound, r.unit)) << unitSymbol(r.unit) << " at " << bound;
        EXPECT_FALSE(plausibleEconomy(std::nextafter(range.low, 0.0), r.unit)) << unitSymbol(r.unit);
        EXPECT_FALSE(plausibleEconomy(std::nextafter(range.high, 1e9), r.unit)) << unitSymbol(r.unit);
    }
    EXPECT_TRUE(plausibleEconomy(5, EconomyUnit::UsMpg));
    EXPECT_TRUE(plausibleEconomy(250, EconomyUnit::UsMpg));

    // 150 miles on half a gallon: a quantity typed without its first digit.
    const std::vector<FillUp> log = {
        costing(12, fillUp("2024-01-01", 1000, 4)), costing(12, fillUp("2024-01-08", 1150, 3)),
        costing(12, fillUp("2024-01-15", 1300, 0.5)), costing(12, fillUp("2024-01-22", 1450, 3))};
    // economyFigures keeps the odd figure and marks it, while economies leaves it empty.
    const auto figures = economyFigures(log, EconomyUnit::UsMpg);
    ASSERT_TRUE(figures[2]);
    // 150 / 0.5 = 300, above the 250 at which the range ends.
    EXPECT_NEAR(figures[2]->value, 300, 1e-9);
    EXPECT_FALSE(figures[2]->plausible);
    EXPECT_TRUE(figures[3]->plausible);
    EXPECT_EQ(rounded(economies(log, EconomyUnit::UsMpg)), (std::vector<std::optional<double>>{none, 50.0, none, 50.0}))
        << "the chart leaves it out";
    const FuelUnits units{DistanceUnit::Miles, VolumeUnit::UsGallons, EconomyUnit::UsMpg};
    const FuelFigures all = fuelSummary(log, units, 2024y / 1 / 31).allTime;
    // The two plausible stretches give 300 miles on 6 gallons, for 12 + 12 spent.
    EXPECT_NEAR(*all.economy, 50.0, 1e-9);
    EXPECT_NEAR(*all.costPerDistance, 24.0 / 300, 1e-9);
    // 4 * 12 = 48: the marked fill-up and the first one count as money spent. The 30 days since 1
    // January are just short of a month and count as one.
    EXPECT_NEAR(*all.costPerMonth, 48.0, 1e-9) << "what was spent, was spent";
}

TEST(FuelEconomy, EachPeriodHoldsItsFirstDayAndTodayAndNothingAround)
{
    // Fill-ups at even gaps across the period, and one the day before it and the day after today, each 100 miles
    // on: 50 mpg the day before, 20 mpg on the first day, 25 mpg between, 40 mpg today, 100 mpg tomorrow; $100
    // outside the period and $1 each inside.
    const auto today = 2024y / 5 / 31;
    // Three months: 300 miles on 5 + 4 + 2.5 gallons, and three fill-ups at $1 over the 92 days
    // from 29 February. Twelve months have one more stretch of 100 miles on 4 gallons, which makes
    // 400 on 15.5, and $4 over 366 days.
    const struct {
        int months;
        int gaps; // of the period
        double economy;
        double costPerMonth;
    } periods[] = {{3, 2, 300 / 11.5, 3 / (92 / (365.2425 / 12))}, {12, 3, 400 / 15.5, 4 / (366 / (365.2425 / 12))}};
    for (const auto &p : periods) {
        const std::chrono::sys_days first = monthsBefore(today, p.months), last = today;
        // Both periods divide into whole days: 92 / 2 = 46 and 366 / 3 = 122.
        const auto gap = (last - first) / p.gaps;
        // The dates given here are placeholders, since the real ones depend on `first` and `gap`.
        std::vector<FillUp> log = {costing(100, fillUp("2020-01-01", 1000, 4)),
                                   costing(100, fillUp("2020-01-01", 1100, 2)),
                                   costing(1, fillUp("2020-01-01", 1200, 5))};
        log[0].date = first - gap - std::chrono::days(1);
        log[1].date = first - std::chrono::days(1);
        // This stretch began the day before the period, yet it counts in full: the day a stretch
        // ends decides which period it belongs to.
        log[2].date = first;
        for (int i = 1; i < p.gaps; ++i) {
            log.push_back(costing(1, fillUp("2020-01-01", 1200 + 100 * i, 4)));
            log.back().date = first + gap * i;
        }
        // Today's reading lies 100 miles past the last one between: with two gaps that is 1400
        // after 1300.
        log.push_back(costing(1, fillUp("2020-01-01", 1100 + 100 * (p.gaps + 1), 2.5)));
        log.back().date = last;
        log.push_back(costing(100, fillUp("2020-01-01", 1200 + 100 * (p.gaps + 1), 1)));
        log.back().date = last + std::chrono::days(1);

        const FuelFigures figures = fuelFigures(log, defaultFuelUnits("en_US"), monthsBefore(today, p.months), today);
        EXPECT_NEAR(*figures.economy, p.economy, 1e-9) << p.months << " months";
        EXPECT_NEAR(*figures.costPerMonth, p.costPerMonth, 1e-9) << p.months << " months";
        const FuelSummary summary = fuelSummary(log, defaultFuelUnits("en_US"), today);
        // The ready-made periods must equal fuelFigures called with the same first and last day,
        // exactly and not just nearly.
        EXPECT_EQ(p.months == 3 ? summary.last3Months : summary.last12Months, figures) << p.months << " months";
    }
    // A log younger than the period counts its months from its first fill-up.
    const std::vector<FillUp> young = {costing(10, fillUp("2024-03-31", 1000, 4)),
                                       costing(10, fillUp("2024-04-30", 1100, 4))};
    // 61 days run from 31 March to today; dividing by the 366 days of the whole period would make
    // the cost look far too low.
    EXPECT_NEAR(*fuelSummary(young, defaultFuelUnits("en_US"), today).last12Months.costPerMonth,
                20 / (61 / (365.2425 / 12)), 1e-9);
}

TEST(FuelEconomy, TwoFillUpsOnOneDayAreTwo)
{
    const std::vector<FillUp> log = {fillUp("2024-01-01", 1000, 4), fillUp("2024-01-08", 1200, 5),
                                     fillUp("2024-01-08", 1300, 2)};
    // The second fill-up of 8 January goes on from the first: 100 miles on 2 gallons is 50. Taken
    // together the day would give one figure, 300 miles on 7 gallons, about 42.9.
    EXPECT_EQ(rounded(economies(log, EconomyUnit::UsMpg)), (std::vector<std::optional<double>>{none, 40.0, 50.0}));
}

} // namespace
