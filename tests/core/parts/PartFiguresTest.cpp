#include "core/model/parts/PartFigures.h"
#include "core/model/service/ServiceDate.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace moltrax;
using namespace std::chrono;

namespace {

constexpr DistanceUnit mi = DistanceUnit::Miles, km = DistanceUnit::Kilometres;
const FuelBike roadKing{"1HD1", "2004", "Harley-Davidson", "Road King"};

PartOdometer on(year_month_day day, std::optional<double> odometer = std::nullopt, DistanceUnit unit = mi)
{
    return {day, odometer, unit};
}

Fitment stretch(PartOdometer from, std::optional<PartOdometer> to = std::nullopt,
                RemovalReason why = RemovalReason::Worn)
{
    return {from, to, why};
}

Part part(std::uint64_t id, std::string kind, std::vector<Fitment> fitments, std::string dateCode = {})
{
    Part p;
    p.id = id;
    p.bike = roadKing;
    p.kind = std::move(kind);
    p.name = "Part " + std::to_string(id);
    p.dateCode = std::move(dateCode);
    p.fitments = std::move(fitments);
    return p;
}

std::vector<PartFigures> figuresOf(const std::vector<Part> &parts, const std::vector<DistanceReading> &readings,
                                   year_month_day today, const std::vector<KindLife> &lives = {},
                                   DistanceUnit unit = mi)
{
    std::vector<const Part *> pointers;
    for (const Part &p : parts)
        pointers.push_back(&p);
    return partFigures(pointers, lives, readings, unit, today);
}

std::string opt(const std::optional<year_month_day> &day)
{
    return day ? isoDate(*day) : "-";
}

TEST(PartFigures, DistanceIsTheTravelOfEachStretchTheSetWasOn)
{
    // A bike ridden from 1000 to 13000 miles over two years, read at every service and fill-up.
    const std::vector<DistanceReading> readings = {
        {2024y / 1 / 10d, 1000}, {2024y / 4 / 1d, 3000},  {2024y / 10 / 1d, 5000},
        {2025y / 4 / 1d, 8000},  {2025y / 7 / 1d, 10000}, {2026y / 1 / 10d, 13000},
    };
    const year_month_day today = 2026y / 2 / 1d;
    struct Case {
        const char *name;
        std::vector<Fitment> fitments;
        DistanceUnit unit;
        double distance;
        bool estimated;
        bool known;
    };
    const std::vector<Case> cases = {
        {"fitted once, on since, odometer typed", {stretch(on(2024y / 1 / 10d, 1000))}, mi, 12000, false, true},
        {"fitted once at a day with a reading, odometer not typed",
         {stretch(on(2024y / 4 / 1d))},
         mi,
         10000,
         false,
         true},
        // The summer set: off for the winter while the winter set was on (5000 to 8000), on again in spring. The
        // bike's odometer less the one at the first fit would say 12000.
        {"off and on again with another set between",
         {stretch(on(2024y / 1 / 10d, 1000), on(2024y / 10 / 1d, 5000), RemovalReason::Swapped),
          stretch(on(2025y / 4 / 1d, 8000))},
         mi,
         9000,
         false,
         true},
        // Fitted and taken off on days without readings: the odometer then lies on the line between the readings.
        {"no reading in the stretch: interpolated",
         {stretch(on(2024y / 7 / 1d), on(2025y / 1 / 1d), RemovalReason::Worn)},
         mi,
         (5000 + 3000.0 * 92 / 182) - (3000 + 2000.0 * 91 / 183),
         true,
         true},
        {"typed in kilometres, counted in miles",
         {stretch(on(2024y / 1 / 10d, 1609.344, km), on(2024y / 10 / 1d, 8046.72, km))},
         mi,
         4000,
         false,
         true},
        {"counted in kilometres",
         {stretch(on(2024y / 1 / 10d, 1000), on(2024y / 10 / 1d, 5000))},
         km,
         6437.376,
         false,
         true},
    };
    for (const Case &c : cases) {
        const PartDistance d = partDistance(c.fitments, readings, ridingRate(readings), c.unit, today);
        EXPECT_NEAR(d.distance, c.distance, 1e-6) << c.name;
        EXPECT_EQ(d.estimated, c.estimated) << c.name;
        EXPECT_EQ(d.known, c.known) << c.name;
    }
}

TEST(PartFigures, AStretchBeyondTheReadingsGoesByTheRidingRateOrIsNotKnown)
{
    const std::vector<DistanceReading> readings = {{2024y / 1 / 1d, 1000}, {2024y / 3 / 1d, 1600}}; // 10 a day
    const auto rate = ridingRate(readings);
    ASSERT_TRUE(rate);
    EXPECT_DOUBLE_EQ(*rate, 10);
    // Fitted after the last reading, odometer not typed: carried on from it at the rate, to today.
    const PartDistance later =
        partDistance(std::vector{stretch(on(2024y / 3 / 11d))}, readings, rate, mi, 2024y / 3 / 21d);
    EXPECT_DOUBLE_EQ(later.distance, 100);
    EXPECT_TRUE(later.estimated);
    // Fitted with the odometer typed, itself a reading, and nothing read since: the rate carries it on too.
    const std::vector<DistanceReading> withFit = {readings[0], readings[1], {2024y / 3 / 11d, 1700}};
    EXPECT_DOUBLE_EQ(
        partDistance(std::vector{stretch(on(2024y / 3 / 11d, 1700))}, withFit, rate, mi, 2024y / 3 / 21d).distance,
        100);
    // Before the first reading, the rate runs backwards from it.
    const PartDistance before = partDistance(std::vector{stretch(on(2023y / 12 / 22d), on(2024y / 1 / 1d))}, readings,
                                             rate, mi, 2024y / 3 / 21d);
    EXPECT_DOUBLE_EQ(before.distance, 100);
    EXPECT_TRUE(before.estimated);
    // No reading anywhere and nothing typed: not known, and no distance made up.
    const PartDistance none =
        partDistance(std::vector{stretch(on(2024y / 1 / 1d))}, {}, std::nullopt, mi, 2024y / 3 / 21d);
    EXPECT_FALSE(none.known);
    EXPECT_EQ(none.distance, 0);
}

TEST(PartFigures, TheRidingRateNeedsThirtyDaysOfRisingReadings)
{
    struct Case {
        const char *name;
        std::vector<DistanceReading> readings;
        std::optional<double> rate;
    };
    const std::vector<Case> cases = {
        {"none", {}, std::nullopt},
        {"29 days", {{2024y / 1 / 1d, 1000}, {2024y / 1 / 30d, 1290}}, std::nullopt},
        {"30 days", {{2024y / 1 / 1d, 1000}, {2024y / 1 / 31d, 1300}}, 10.0},
        {"falling", {{2024y / 1 / 1d, 1000}, {2024y / 6 / 1d, 900}}, std::nullopt},
        {"first and last of many", {{2024y / 1 / 1d, 0}, {2024y / 1 / 5d, 9000}, {2024y / 4 / 10d, 1000}}, 10.0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ridingRate(c.readings), c.rate) << c.name;
}

TEST(PartFigures, TheDateCodeIsTheMondayOfItsIsoWeek)
{
    struct Case {
        const char *code;
        std::optional<year_month_day> day;
    };
    const std::vector<Case> cases = {
        {"0124", 2024y / 1 / 1d}, {"2323", 2023y / 6 / 5d}, {"0121", 2021y / 1 / 4d}, {"5320", 2020y / 12 / 28d},
        {"5321", std::nullopt},   {"0023", std::nullopt},   {"12a4", std::nullopt},   {"123", std::nullopt},
        {"12345", std::nullopt},  {"", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dateCodeDay(c.code), c.day) << c.code;
}

TEST(PartFigures, ExpectedLifeSaysWhichRuleGaveIt)
{
    const std::vector<DistanceReading> readings = {{2020y / 1 / 1d, 0}, {2026y / 1 / 1d, 60000}};
    const year_month_day today = 2026y / 1 / 1d;
    // Three earlier rear tyres: two worn out at 7000 and 9000 miles, one damaged after 1000.
    std::vector<Part> parts = {
        part(1, "rear_tyre", {stretch(on(2020y / 1 / 1d, 0), on(2020y / 6 / 1d, 7000))}),
        part(2, "rear_tyre", {stretch(on(2020y / 6 / 1d, 7000), on(2021y / 1 / 1d, 16000))}),
        part(3, "rear_tyre", {stretch(on(2021y / 1 / 1d, 16000), on(2021y / 2 / 1d, 17000), RemovalReason::Damaged)}),
        part(4, "rear_tyre", {stretch(on(2025y / 6 / 1d, 50000))}),
        part(5, "front_tyre", {stretch(on(2025y / 6 / 1d, 50000))}, "2323"),
        part(6, "battery", {stretch(on(2023y / 1 / 1d, 30000))}),
        part(7, "Fork seals", {stretch(on(2023y / 1 / 1d, 30000))}),
    };
    {
        const auto f = figuresOf(parts, readings, today);
        const ExpectedLife &rear = f[3].life;
        EXPECT_EQ(rear.distanceRule, LifeRule::OwnHistory);
        ASSERT_TRUE(rear.history);
        EXPECT_EQ(rear.history->parts, 2u);
        EXPECT_DOUBLE_EQ(rear.history->mean, 8000);
        EXPECT_DOUBLE_EQ(rear.history->shortest, 7000);
        EXPECT_DOUBLE_EQ(rear.history->longest, 9000);
        EXPECT_DOUBLE_EQ(*rear.distance, 8000);
        EXPECT_EQ(rear.monthsRule, LifeRule::KindDefault);
        EXPECT_FALSE(rear.ageFromDateCode);
        // A removed tyre's own history leaves it out: the other worn one alone is no history.
        EXPECT_FALSE(f[0].life.history);
        EXPECT_EQ(f[0].life.distanceRule, LifeRule::KindDefault);

        const ExpectedLife &front = f[4].life;
        EXPECT_EQ(front.distanceRule, LifeRule::KindDefault);
        EXPECT_NEAR(*front.distance, 12000 / 1.609344, 1e-6);
        EXPECT_EQ(front.months, 60);
        EXPECT_TRUE(front.ageFromDateCode);

        EXPECT_EQ(f[5].life.distanceRule, LifeRule::None);
        EXPECT_EQ(f[5].life.months, 48);
        EXPECT_EQ(f[5].life.monthsRule, LifeRule::KindDefault);
        // A kind of the rider's own has no life until the rider gives it one: never due.
        EXPECT_EQ(f[6].life.distanceRule, LifeRule::None);
        EXPECT_EQ(f[6].life.monthsRule, LifeRule::None);
        EXPECT_FALSE(f[6].lifeUsed);
    }
    // The rider's own for the kind comes before the history, and the rider's own for a part before that.
    const std::vector<KindLife> lives = {{roadKing, "rear_tyre", {12000, km, 36, {}, TreadUnit::Millimetres}},
                                         {roadKing, "fork seals", {20000, mi, {}, {}, TreadUnit::Millimetres}}};
    parts[4].life = {5000, mi, 24, {}, TreadUnit::Millimetres};
    const auto f = figuresOf(parts, readings, today, lives);
    EXPECT_EQ(f[3].life.distanceRule, LifeRule::RiderKind);
    EXPECT_NEAR(*f[3].life.distance, 12000 / 1.609344, 1e-6);
    EXPECT_EQ(f[3].life.months, 36);
    EXPECT_EQ(f[3].life.monthsRule, LifeRule::RiderKind);
    ASSERT_TRUE(f[3].life.history); // still shown beside the rider's
    EXPECT_EQ(f[4].life.distanceRule, LifeRule::RiderPart);
    EXPECT_EQ(f[4].life.months, 24);
    EXPECT_EQ(f[6].life.distanceRule, LifeRule::RiderKind); // the rider's own kind, its case as typed elsewhere
}

TEST(PartFigures, TheRuleIsSaidInWords)
{
    struct Case {
        LifeRule rule;
        const char *kind;
        std::size_t parts;
        const char *text;
    };
    const std::vector<Case> cases = {
        {LifeRule::KindDefault, "rear_tyre", 0, "the default for rear tyres"},
        {LifeRule::KindDefault, "battery", 0, "the default for batteries"},
        {LifeRule::RiderKind, "front_brake_pads", 0, "your own for front brake pads on this motorcycle"},
        {LifeRule::RiderKind, "Fork seals", 0, "your own for Fork seals on this motorcycle"},
        {LifeRule::RiderPart, "chain", 0, "your own for this part"},
        {LifeRule::OwnHistory, "chain", 3, "what 3 earlier chains did"},
        {LifeRule::Tread, "front_tyre", 0, "the tread readings"},
        {LifeRule::None, "Fork seals", 0, "no life set"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lifeRuleText(c.rule, c.kind, c.parts), c.text);
}

TEST(PartFigures, TreadReadingsGiveAWearRateAndTheDistanceAtTheMinimum)
{
    const std::vector<DistanceReading> readings = {{2025y / 1 / 1d, 10000}, {2025y / 9 / 1d, 16000}};
    Part tyre = part(1, "rear_tyre", {stretch(on(2025y / 1 / 1d, 10000))});
    // 6 mm new, 4.5 at 2000 miles, 3.5 (and 32nds: 4/32" is 3.175 mm) at 4000: the line through them.
    tyre.treads = {{on(2025y / 1 / 1d, 10000), 6, TreadUnit::Millimetres},
                   {on(2025y / 4 / 1d, 12000), 4.5, TreadUnit::Millimetres},
                   {on(2025y / 7 / 1d, 14000), 4, TreadUnit::ThirtySeconds}};
    const std::vector<KindLife> lives = {{roadKing, "rear_tyre", {12000, mi, {}, {}, TreadUnit::Millimetres}}};
    const auto f = figuresOf({tyre}, readings, 2025y / 9 / 1d, lives);
    ASSERT_EQ(f[0].treadDistances.size(), 3u);
    EXPECT_DOUBLE_EQ(f[0].treadDistances[1].distance, 2000);
    EXPECT_DOUBLE_EQ(f[0].treadDistances[2].distance, 4000);
    ASSERT_TRUE(f[0].life.tread);
    const TreadWear &wear = *f[0].life.tread;
    // Least squares through (0, 6), (2000, 4.5), (4000, 3.175): 5650 mm-miles over 8e6 square miles.
    const double slope = -5650 / 8e6;
    EXPECT_NEAR(wear.mmPer1000, 0.70625, 1e-12);
    EXPECT_DOUBLE_EQ(wear.minimumMm, 1.6);
    EXPECT_EQ(wear.minimumRule, LifeRule::KindDefault);
    EXPECT_NEAR(wear.distanceAtMinimum, 2000 + (1.6 - 13.675 / 3) / slope, 1e-6);
    EXPECT_DOUBLE_EQ(wear.lastMm, 3.175);
    // 6000 miles done of about 6189 by the tread, against 12000 by the rider's life: the tread is furthest, and
    // the nearer limit is the one that is due.
    EXPECT_EQ(f[0].lifeUsedBy, LifeMeasure::Tread);
    EXPECT_NEAR(*f[0].lifeUsed, 6000 / wear.distanceAtMinimum, 1e-12);
    EXPECT_NEAR(*f[0].dueOdometer, 10000 + wear.distanceAtMinimum, 1e-6);
    EXPECT_EQ(f[0].state, DueState::DueSoon);

    // The rider's own minimum; a tread that does not go down, or a single reading, gives no wear.
    tyre.life.minTread = 3;
    tyre.life.treadUnit = TreadUnit::ThirtySeconds;
    const auto own = figuresOf({tyre}, readings, 2025y / 9 / 1d)[0].life.tread;
    ASSERT_TRUE(own);
    EXPECT_NEAR(own->minimumMm, 2.38125, 1e-9);
    EXPECT_EQ(own->minimumRule, LifeRule::RiderPart);
    tyre.treads[2].depth = 7;
    tyre.treads[2].unit = TreadUnit::Millimetres;
    tyre.treads[1].depth = 6.5;
    EXPECT_FALSE(figuresOf({tyre}, readings, 2025y / 9 / 1d)[0].life.tread);
    tyre.treads.resize(1);
    EXPECT_FALSE(figuresOf({tyre}, readings, 2025y / 9 / 1d)[0].life.tread);
}

TEST(PartFigures, StateAndEstimatedDateAsThePlanHasThem)
{
    // 10 miles a day to 100000 on 2026-01-01; a chain the rider gives 10000 miles.
    const std::vector<DistanceReading> readings = {{2020y / 1 / 1d, 100000 - 21920}, {2026y / 1 / 1d, 100000}};
    const std::vector<KindLife> lives = {{roadKing, "chain", {10000, mi, {}, {}, TreadUnit::Millimetres}}};
    struct Case {
        const char *name;
        double done; // miles on the chain at the last reading
        DueState state;
        const char *estimated;
    };
    const std::vector<Case> cases = {
        {"far off", 5000, DueState::Later, "2027-05-16"},
        {"501 miles left, 51 days", 9499, DueState::Later, "2026-02-21"},
        {"500 miles left", 9500, DueState::DueSoon, "2026-02-20"},
        {"just below its life", 9999.5, DueState::DueSoon, "2026-01-02"},
        {"at its life", 10000, DueState::Overdue, "2026-01-01"},
        {"past it: the day it was reached", 11000, DueState::Overdue, "2025-09-23"},
    };
    for (const Case &c : cases) {
        const Part chain = part(1, "chain", {stretch(on(2025y / 1 / 1d, 100000 - c.done))});
        const auto f = figuresOf({chain}, readings, 2026y / 1 / 1d, lives);
        EXPECT_EQ(f[0].state, c.state) << c.name;
        EXPECT_EQ(opt(f[0].estimatedDate), c.estimated) << c.name;
        EXPECT_EQ(opt(f[0].distanceDate), c.estimated) << c.name;
        EXPECT_DOUBLE_EQ(*f[0].dueOdometer, 100000 - c.done + 10000) << c.name;
        EXPECT_DOUBLE_EQ(*f[0].lifeUsed, c.done / 10000) << c.name;
    }
}

TEST(PartFigures, ATyreAgesFromItsDateCodeAndABatteryByTheCalendar)
{
    const std::vector<DistanceReading> readings = {{2025y / 1 / 1d, 1000}, {2025y / 6 / 1d, 2000}};
    struct Case {
        const char *name;
        Part part;
        year_month_day today;
        DueState state;
        LifeMeasure by;
        const char *ageLimit;
    };
    const std::vector<Case> cases = {
        // Made in week 1 of 2020, fitted in 2025 with few miles: five years from the date code are up.
        {"old stock tyre", part(1, "rear_tyre", {stretch(on(2025y / 1 / 1d, 1000))}, "0120"), 2025y / 6 / 1d,
         DueState::Overdue, LifeMeasure::Age, "2024-12-30"},
        {"tyre without a code ages from its fit", part(2, "rear_tyre", {stretch(on(2025y / 1 / 1d, 1000))}),
         2025y / 6 / 1d, DueState::Later, LifeMeasure::Distance, "2030-01-01"},
        {"battery 30 days before its four years", part(3, "battery", {stretch(on(2021y / 7 / 1d))}), 2025y / 6 / 1d,
         DueState::DueSoon, LifeMeasure::Age, "2025-07-01"},
        {"battery 31 days before", part(4, "battery", {stretch(on(2021y / 7 / 2d))}), 2025y / 6 / 1d, DueState::Later,
         LifeMeasure::Age, "2025-07-02"},
    };
    for (const Case &c : cases) {
        const auto f = figuresOf({c.part}, readings, c.today);
        EXPECT_EQ(f[0].state, c.state) << c.name;
        EXPECT_EQ(f[0].lifeUsedBy, c.by) << c.name;
        EXPECT_EQ(opt(f[0].ageLimitDate), c.ageLimit) << c.name;
    }
}

TEST(PartFigures, RemovedPartsBestFirstWithWhatEachDid)
{
    const std::vector<DistanceReading> readings = {{2020y / 1 / 1d, 0}, {2024y / 1 / 1d, 30000}};
    const std::vector<Part> parts = {
        part(1, "chain", {stretch(on(2020y / 1 / 1d, 0), on(2021y / 1 / 1d, 8000))}),
        part(2, "chain", {stretch(on(2021y / 1 / 1d, 8000), on(2022y / 6 / 1d, 20000), RemovalReason::Sold)}),
        part(3, "chain", {stretch(on(2022y / 6 / 1d, 20000))}),
        part(4, "rear_tyre", {stretch(on(2020y / 1 / 1d, 0), on(2021y / 1 / 1d, 30000))}),
    };
    std::vector<const Part *> pointers;
    for (const Part &p : parts)
        pointers.push_back(&p);
    const auto f = partFigures(pointers, {}, readings, mi, 2024y / 1 / 1d);
    const auto best = removedBestFirst(pointers, f, "chain");
    ASSERT_EQ(best.size(), 2u);
    EXPECT_EQ(best[0]->part, 2u);
    EXPECT_DOUBLE_EQ(best[0]->distance.distance, 12000);
    EXPECT_EQ(best[0]->ageDays, 516);
    EXPECT_EQ(best[1]->part, 1u);
    // A removed part is no longer due: it has no state of its own to remind of.
    EXPECT_FALSE(f[0].estimatedDate);
    EXPECT_FALSE(f[3].dueOdometer);
}

} // namespace
