/*
 * Checks when maintenance falls due and how the list of it is put together. roadKingHistory turns
 * short Visit rows into a service history and roadKingPlan makes the rider's plan for the same
 * motorcycle; motorcycleDue or dueList joins the two for a given day, and described writes an item
 * as one line to compare. The first tests cover due miles, due dates, estimates and the riding
 * rate. Later ones cover the order of items, what is left out and why, and the renewals that
 * expenses add to a finished list.
 */
#include "core/model/plan/MaintenanceDue.h"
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

constexpr ServiceWork oil = ServiceWork::OilChange, plugs = ServiceWork::SparkPlugs,
                      regular = ServiceWork::RegularService;

// Date and odometer are text, as a service record holds them, so a case can give an empty or
// unreadable one. A visit with an empty work list can still add a reading.
struct Visit {
    const char *date;
    const char *odometer;
    std::vector<ServiceWork> work;
};

// Puts all visits on the one Road King, so the history has a single motorcycle and the tests take
// it with at(0). The visits need not be given in the order of their dates.
ServiceHistory roadKingHistory(const std::vector<Visit> &visits)
{
    std::vector<NamedService> services;
    for (const Visit &visit : visits) {
        ServiceRecord r = roadKingVisit(visit.date, visit.odometer);
        for (const ServiceWork work : visit.work) {
            // The branches are all fields of r, so the reference binds to the field itself and
            // setting tick marks the record; a plain auto would change a copy. Work other than the
            // four kinds named here falls through to regularService, so a new kind needs its own
            // branch.
            auto &tick = work == ServiceWork::OilChange      ? r.oilChange
                         : work == ServiceWork::AirFilter    ? r.airFilter
                         : work == ServiceWork::SparkPlugs   ? r.sparkPlugs
                         : work == ServiceWork::Transmission ? r.transmission
                                                             : r.regularService;
            tick = 1;
        }
        // Numbered from 1, because size() is read before the element is added.
        services.push_back({"visit" + std::to_string(services.size() + 1) + ".mrs", r});
    }
    return buildServiceHistory(std::move(services));
}

// The VIN, year, make and model have to fit the visits' motorcycle, so that dueList can match the
// plan to it. With no items the schedule alone decides; marks record work done apart from the
// service files.
MotorcyclePlan roadKingPlan(std::vector<PlanItem> items, std::vector<DoneMark> done = {})
{
    return {"1HD1", "2004", "Harley-Davidson", "Road King", std::move(items), std::move(done)};
}

std::string opt(const std::optional<year_month_day> &date)
{
    return date ? isoDate(*date) : "-";
}

// One line that says everything the list shows of an item, so that a failing case shows all of it.
std::string described(const DueItem &d)
{
    // An unknown value is written as - and an item without a last service as never, so a missing
    // value differs from 0 in the compared text.
    return "last " + (d.lastDone ? isoDate(d.lastDone->date) + " at " + std::to_string(d.lastDone->miles) : "never") +
           "; due " + (d.dueMiles ? std::to_string(*d.dueMiles) : "-") + " mi, by " + opt(d.dueDate) + "; est " +
           opt(d.estimatedDate) + "; " + std::string(dueStateName(d.state)) + "; " + d.action;
}

// The result points into due.items, so it holds as long as due is neither changed nor gone. The
// name must match exactly, and nullptr means the item is not listed, as when the plan switches it
// off.
const DueItem *findItem(const MotorcycleDue &due, std::string_view name)
{
    for (const DueItem &item : due.items)
        if (item.item == name)
            return &item;
    return nullptr;
}

TEST(MaintenanceDue, WhenEachItemIsDue)
{
    struct Case {
        const char *name;
        // The first and last readings are taken by date, not by position or miles. With 6000 miles
        // in 2012 and 4000 in 2011 the first is 4000, so an item never done is due at 5000, and
        // the last reading of 6000 makes it overdue.
        std::vector<Visit> visits;
        // An interval of the rider's own counts from the last time the item was done, or from the
        // first reading if never: 9800 with 3000 miles gives 12800, and a first reading of 8000
        // with 500 gives 8500. A date that the month lacks becomes its last day, so 13 months from
        // 2011-01-31 is 2012-02-29. A schedule item with an empty action takes the schedule's
        // words.
        MotorcyclePlan plan;
        // Due soon starts 500 miles or 30 days ahead: with 12800 due, a reading of 12300 is soon
        // and 12299 is later; with 2014-03-07 due, 5 February is soon and 4 February is later.
        // Reaching the miles or the day is still due soon, and one past it is overdue. An
        // estimated date that has passed does not make an item overdue.
        year_month_day today;
        const char *item;
        // The estimate runs from the last reading at the riding rate, rounded up to a whole day.
        // From 15210 to 16000 miles took 365 days, about 2.16 miles a day; the 4000 miles to 20000
        // take 1848.1 days, so 1849, which is 2018-03-30. It stays - without a rate and when the
        // due miles are already passed; miles just reached give the last reading's day.
        std::string expected;
    };
    // A plan with no rows, so the schedule's steps and words apply unchanged.
    const auto noPlan = roadKingPlan({});
    // One row for a schedule item; the rider's interval takes the place of the schedule's steps,
    // and either part of it may be missing.
    const auto ownOil = [](std::optional<long> miles, std::optional<int> months) {
        return roadKingPlan({{"Engine Oil", true, miles, months, ""}});
    };
    // How work is put on a step: an item ticked by itself counts for a step up to 500 miles ahead,
    // so 9500 does the 10000 work and is next due at 15000, while 9499 is due at 10000. A regular
    // service goes to the nearest step, the lower one at halfway: 12500 is 10000 and 12600 is
    // 15000. It counts as done only for items that step asks for, so Wheel Spokes stay never done
    // after 10200.
    const Case cases[] = {
        // Never done: the schedule's first mileage above the bike's first reading that asks work of the item;
        // the steps below it were due before the bike's history starts.
        {"never done, due at the first step above the first reading",
         {{"2012-03-07", "3000", {}}},
         noPlan,
         2012y / 3 / 10,
         "Engine Oil",
         "last never; due 5000 mi, by -; est -; later; Replace or Change"},
        {"never done, first recorded at 15,210 miles",
         {{"2012-03-07", "15,210", {}}, {"2013-03-07", "16,000", {}}},
         noPlan,
         2013y / 3 / 10,
         "Engine Oil",
         "last never; due 20000 mi, by -; est 2018-03-30; later; Replace or Change"},
        {"never done, first recorded at a step: the next one",
         {{"2012-03-07", "15000", {}}},
         noPlan,
         2012y / 3 / 10,
         "Engine Oil",
         "last never; due 20000 mi, by -; est -; later; Replace or Change"},
        {"never done, first recorded a mile below a step",
         {{"2012-03-07", "14999", {}}},
         noPlan,
         2012y / 3 / 10,
         "Engine Oil",
         "last never; due 15000 mi, by -; est -; due soon; Replace or Change"},
        {"never done, the first reading by date, not the lowest",
         {{"2012-03-07", "6000", {}}, {"2011-03-07", "4000", {}}},
         noPlan,
         2012y / 3 / 10,
         "Engine Oil",
         "last never; due 5000 mi, by -; est -; overdue; Replace or Change"},
        {"never done, no reading yet: the first step",
         {{"2012-03-07", "", {}}},
         noPlan,
         2012y / 3 / 10,
         "Engine Oil",
         "last never; due 1000 mi, by -; est -; later; Replace or Change"},
        {"never done, first work at 10000",
         {{"2012-03-07", "3000", {}}},
         noPlan,
         2012y / 3 / 10,
         "Stabilizer Links and Engine Mounts",
         "last never; due 10000 mi, by -; est -; later; Tighten to proper torque"},
        {"never done, only work at 50000",
         {{"2012-03-07", "3000", {}}},
         noPlan,
         2012y / 3 / 10,
         "Front Fork Oil",
         "last never; due 50000 mi, by -; est -; later; Disasemble lube and inspect as required"},
        // Done: the next step above, where the schedule asks work of it.
        {"oil change at a step",
         {{"2012-03-07", "10,000", {oil}}},
         noPlan,
         2012y / 3 / 10,
         "Engine Oil Filter",
         "last 2012-03-07 at 10000; due 15000 mi, by -; est -; later; Replace or Change"},
        {"spark plugs between steps",
         {{"2012-03-07", "12000", {plugs}}},
         noPlan,
         2012y / 3 / 10,
         "Spark Plugs",
         "last 2012-03-07 at 12000; due 15000 mi, by -; est -; later; Inspect"},
        {"spark plugs at a step: the next step's words",
         {{"2012-03-07", "15000", {plugs}}},
         noPlan,
         2012y / 3 / 10,
         "Spark Plugs",
         "last 2012-03-07 at 15000; due 20000 mi, by -; est -; later; Replace or Change"},
        {"done 200 miles before a step is that step's work",
         {{"2012-03-07", "9800", {oil}}},
         noPlan,
         2012y / 3 / 10,
         "Engine Oil",
         "last 2012-03-07 at 9800; due 15000 mi, by -; est -; later; Replace or Change"},
        {"done exactly 500 miles before a step is that step's work",
         {{"2012-03-07", "9500", {oil}}},
         noPlan,
         2012y / 3 / 10,
         "Engine Oil",
         "last 2012-03-07 at 9500; due 15000 mi, by -; est -; later; Replace or Change"},
        {"done 501 miles before a step is not",
         {{"2012-03-07", "9499", {oil}}},
         noPlan,
         2012y / 3 / 10,
         "Engine Oil",
         "last 2012-03-07 at 9499; due 10000 mi, by -; est -; later; Replace or Change"},
        {"done 501 miles before the first step is not its work",
         {{"2012-03-07", "499", {oil}}},
         noPlan,
         2012y / 3 / 10,
         "Engine Oil",
         "last 2012-03-07 at 499; due 1000 mi, by -; est -; later; Replace or Change"},
        {"done 500 miles before the first step is its work",
         {{"2012-03-07", "500", {oil}}},
         noPlan,
         2012y / 3 / 10,
         "Engine Oil",
         "last 2012-03-07 at 500; due 5000 mi, by -; est -; later; Replace or Change"},
        {"done 600 miles before a step is not",
         {{"2012-03-07", "9400", {oil}}},
         noPlan,
         2012y / 3 / 10,
         "Engine Oil",
         "last 2012-03-07 at 9400; due 10000 mi, by -; est -; later; Replace or Change"},
        {"regular service at 9800 is the 10000 step",
         {{"2012-03-07", "9800", {regular}}},
         noPlan,
         2012y / 3 / 10,
         "Stabilizer Links and Engine Mounts",
         "last 2012-03-07 at 9800; due 20000 mi, by -; est -; later; Tighten to proper torque"},
        {"regular service at 10200 does not count where the step asks nothing",
         {{"2012-03-07", "10200", {regular}}},
         noPlan,
         2012y / 3 / 10,
         "Wheel Spokes",
         "last never; due 20000 mi, by -; est -; later; Inspect"},
        {"regular service at 12600 is the 15000 step",
         {{"2012-03-07", "12600", {regular}}},
         noPlan,
         2012y / 3 / 10,
         "Spark Plugs",
         "last 2012-03-07 at 12600; due 20000 mi, by -; est -; later; Replace or Change"},
        {"regular service halfway between steps is the lower one",
         {{"2012-03-07", "12,500", {regular}}},
         noPlan,
         2012y / 3 / 10,
         "Spark Plugs",
         "last 2012-03-07 at 12500; due 15000 mi, by -; est -; later; Inspect"},
        // Past 50000 the steps from 5000 to 50000 repeat.
        {"past 50000",
         {{"2012-03-07", "52,000", {oil}}},
         noPlan,
         2012y / 3 / 10,
         "Engine Oil",
         "last 2012-03-07 at 52000; due 55000 mi, by -; est -; later; Replace or Change"},
        {"60000 asks what 10000 asks",
         {{"2012-03-07", "55000", {plugs}}},
         noPlan,
         2012y / 3 / 10,
         "Spark Plugs",
         "last 2012-03-07 at 55000; due 60000 mi, by -; est -; later; Replace or Change"},
        {"work only at 50000 comes back at 100000",
         {{"2012-03-07", "50000", {regular}}},
         noPlan,
         2012y / 3 / 10,
         "Front Fork Oil",
         "last 2012-03-07 at 50000; due 100000 mi, by -; est -; later; Disasemble lube and inspect as required"},
        {"regular service at 98000 is the 100000 step",
         {{"2012-03-07", "98000", {regular}}},
         noPlan,
         2012y / 3 / 10,
         "Steering Head Bearings",
         "last 2012-03-07 at 98000; due 110000 mi, by -; est -; later; Lubricate with specified lubricant"},
        // Intervals of the rider's own.
        {"own miles, due soon 500 miles away; no rate under 30 days",
         {{"2012-01-01", "9800", {oil}}, {"2012-01-20", "12300", {}}},
         ownOil(3000, {}),
         2012y / 1 / 21,
         "Engine Oil",
         "last 2012-01-01 at 9800; due 12800 mi, by -; est -; due soon; Replace or Change"},
        {"own miles, 501 miles away is later",
         {{"2012-01-01", "9800", {oil}}, {"2012-01-20", "12299", {}}},
         ownOil(3000, {}),
         2012y / 1 / 21,
         "Engine Oil",
         "last 2012-01-01 at 9800; due 12800 mi, by -; est -; later; Replace or Change"},
        {"own miles, reached is due soon",
         {{"2012-01-01", "9800", {oil}}, {"2012-01-20", "12800", {}}},
         ownOil(3000, {}),
         2012y / 1 / 21,
         "Engine Oil",
         "last 2012-01-01 at 9800; due 12800 mi, by -; est -; due soon; Replace or Change"},
        {"own miles reached with a rate: estimated on the last reading's day",
         {{"2012-01-01", "9800", {oil}}, {"2012-02-15", "12800", {}}},
         ownOil(3000, {}),
         2012y / 2 / 16,
         "Engine Oil",
         "last 2012-01-01 at 9800; due 12800 mi, by -; est 2012-02-15; due soon; Replace or Change"},
        {"own miles, a mile past is overdue",
         {{"2012-01-01", "9800", {oil}}, {"2012-01-20", "12801", {}}},
         ownOil(3000, {}),
         2012y / 1 / 21,
         "Engine Oil",
         "last 2012-01-01 at 9800; due 12800 mi, by -; est -; overdue; Replace or Change"},
        {"own months, due soon 30 days before the due date",
         {{"2012-03-07", "12000", {}}},
         roadKingPlan({{"Brake Fluid Reservoir Level and Condition", true, {}, 24, ""}},
                      {{"Brake Fluid Reservoir Level and Condition", 2012y / 3 / 7, 12000}}),
         2014y / 2 / 5,
         "Brake Fluid Reservoir Level and Condition",
         "last 2012-03-07 at 12000; due - mi, by 2014-03-07; est -; due soon; Inspect"},
        {"own months, later 31 days before",
         {{"2012-03-07", "12000", {}}},
         roadKingPlan({{"Brake Fluid Reservoir Level and Condition", true, {}, 24, ""}},
                      {{"Brake Fluid Reservoir Level and Condition", 2012y / 3 / 7, 12000}}),
         2014y / 2 / 4,
         "Brake Fluid Reservoir Level and Condition",
         "last 2012-03-07 at 12000; due - mi, by 2014-03-07; est -; later; Inspect"},
        {"own months, due soon on the due date itself",
         {{"2012-03-07", "12000", {}}},
         roadKingPlan({{"Brake Fluid Reservoir Level and Condition", true, {}, 24, ""}},
                      {{"Brake Fluid Reservoir Level and Condition", 2012y / 3 / 7, 12000}}),
         2014y / 3 / 7,
         "Brake Fluid Reservoir Level and Condition",
         "last 2012-03-07 at 12000; due - mi, by 2014-03-07; est -; due soon; Inspect"},
        {"own months, overdue the day after",
         {{"2012-03-07", "12000", {}}},
         roadKingPlan({{"Brake Fluid Reservoir Level and Condition", true, {}, 24, "Replace the fluid"}},
                      {{"Brake Fluid Reservoir Level and Condition", 2012y / 3 / 7, 12000}}),
         2014y / 3 / 8,
         "Brake Fluid Reservoir Level and Condition",
         "last 2012-03-07 at 12000; due - mi, by 2014-03-07; est -; overdue; Replace the fluid"},
        {"own months from the 31st",
         {{"2011-01-31", "12000", {}}},
         roadKingPlan({{"Battery", true, {}, 13, ""}}, {{"Battery", 2011y / 1 / 31, 12000}}),
         2011y / 2 / 1,
         "Battery",
         "last 2011-01-31 at 12000; due - mi, by 2012-02-29; est -; later; Inspect"},
        {"own miles and months, the date comes first",
         {{"2012-03-07", "12000", {oil}}, {"2013-01-07", "14000", {}}},
         ownOil(6000, 12),
         2013y / 3 / 8,
         "Engine Oil",
         "last 2012-03-07 at 12000; due 18000 mi, by 2013-03-07; est 2014-09-11; overdue; "
         "Replace or Change"},
        {"own miles and months, the miles come first",
         {{"2012-03-07", "12000", {oil}}, {"2012-06-07", "15200", {}}},
         ownOil(3000, 12),
         2012y / 6 / 8,
         "Engine Oil",
         "last 2012-03-07 at 12000; due 15000 mi, by 2013-03-07; est -; overdue; Replace or Change"},
        {"own item never done, from the first reading",
         {{"2012-03-07", "12000", {}}, {"2011-01-10", "8000", {}}},
         roadKingPlan({{"Chain lubrication", true, 500, {}, "Lubricate"}}),
         2012y / 3 / 10,
         "Chain lubrication",
         "last never; due 8500 mi, by -; est -; overdue; Lubricate"},
        {"own item without an interval is never due",
         {{"2012-03-07", "12000", {}}},
         roadKingPlan({{"Tank bag zip", true, {}, {}, ""}}),
         2012y / 3 / 10,
         "Tank bag zip",
         "last never; due - mi, by -; est -; later; "},
        // Marks in the plan and the riding rate.
        {"a mark after the service counts, and is a reading",
         {{"2012-03-07", "12000", {oil}}},
         roadKingPlan({}, {{"engine oil", 2012y / 5 / 1, 13010}}),
         2012y / 5 / 2,
         "Engine Oil",
         "last 2012-05-01 at 13010; due 15000 mi, by -; est 2012-08-18; later; Replace or Change"},
        {"a mark at the reading offered counts, but is no reading",
         {{"2012-01-07", "11000", {}}, {"2012-03-07", "12000", {oil}}},
         roadKingPlan({}, {{"Spark Plugs", 2012y / 9 / 1, 12000, false}}),
         2012y / 9 / 2,
         "Spark Plugs",
         "last 2012-09-01 at 12000; due 15000 mi, by -; est 2012-09-03; due soon; Inspect"},
        {"estimated date 30 days away",
         {{"2012-01-01", "10000", {}}, {"2012-03-01", "10600", {oil}}},
         noPlan,
         2013y / 4 / 15,
         "Engine Oil",
         "last 2012-03-01 at 10600; due 15000 mi, by -; est 2013-05-15; due soon; Replace or Change"},
        {"estimated date passed is due soon, not overdue",
         {{"2012-01-01", "10000", {}}, {"2012-03-01", "10600", {oil}}},
         noPlan,
         2013y / 6 / 1,
         "Engine Oil",
         "last 2012-03-01 at 10600; due 15000 mi, by -; est 2013-05-15; due soon; Replace or Change"},
        {"estimated date 31 days away is later",
         {{"2012-01-01", "10000", {}}, {"2012-03-01", "10600", {oil}}},
         noPlan,
         2013y / 4 / 14,
         "Engine Oil",
         "last 2012-03-01 at 10600; due 15000 mi, by -; est 2013-05-15; later; Replace or Change"},
        {"damaged service files count for nothing",
         {{"2012-03-07", "12000", {oil}}, {"2012-06-01", "broke", {oil}}, {"someday", "14000", {oil}}},
         noPlan,
         2012y / 6 / 2,
         "Engine Oil",
         "last 2012-03-07 at 12000; due 15000 mi, by -; est -; later; Replace or Change"},
    };
    for (const Case &c : cases) {
        const MotorcycleDue due = motorcycleDue(roadKingHistory(c.visits).motorcycles.at(0), &c.plan, c.today);
        const DueItem *item = findItem(due, c.item);
        // Ends the whole test when an item is missing, since the next line reads through the
        // pointer; a wrong text fails its own case and the loop goes on.
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(described(*item), c.expected) << c.name;
    }
}

TEST(MaintenanceDue, ReadingsAndRidingRateComeFromCountedServicesAndMarks)
{
    struct Case {
        const char *name;
        std::vector<Visit> visits;
        // A mark whose last field is false dates the work without adding a reading. In the test
        // above, Spark Plugs marked at 12000 on 2012-09-01 leave the rate at 1000 miles over 60
        // days, so 3000 more miles take 180 days from 2012-03-07, to 2012-09-03.
        std::vector<DoneMark> marks;
        // Missing when no service or mark gives both a readable date and a mileage.
        std::optional<OdometerReading> last;
        // Miles from the first to the last reading over the days between, and none under 30 days
        // or when the miles went down. From 2012-01-01 to 2012-03-31 it is 2600 miles in 90 days;
        // the 99999 read between them changes nothing.
        std::optional<double> milesPerDay;
    };
    const Case cases[] = {
        {"no reading", {{"soon", "12000", {}}}, {}, std::nullopt, std::nullopt},
        {"29 days apart: no rate",
         {{"2012-03-01", "12000", {}}, {"2012-03-30", "12600", {}}},
         {},
         OdometerReading{2012y / 3 / 30, 12600},
         std::nullopt},
        {"30 days apart",
         {{"2012-03-01", "12000", {}}, {"2012-03-31", "12600", {}}},
         {},
         OdometerReading{2012y / 3 / 31, 12600},
         20.0},
        {"first to last, whatever lies between",
         {{"2012-03-31", "12600", {}}, {"2012-01-01", "10000", {}}, {"2012-02-01", "99999", {}}},
         {},
         OdometerReading{2012y / 3 / 31, 12600},
         2600.0 / 90},
        {"one reading: no rate",
         {{"2012-03-01", "12000", {}}},
         {},
         OdometerReading{2012y / 3 / 1, 12000},
         std::nullopt},
        {"a mark is the latest reading",
         {{"2012-03-01", "12000", {}}},
         {{"Battery", 2012y / 4 / 30, 12600}},
         OdometerReading{2012y / 4 / 30, 12600},
         10.0},
        {"a mark at the reading offered is none",
         {{"2012-01-01", "10000", {}}, {"2012-03-01", "12000", {}}},
         {{"Battery", 2012y / 6 / 30, 12000, false}},
         OdometerReading{2012y / 3 / 1, 12000},
         2000.0 / 60},
        {"fewer miles later: no rate",
         {{"2012-03-01", "12000", {}}, {"2012-06-01", "11000", {}}},
         {},
         OdometerReading{2012y / 6 / 1, 11000},
         std::nullopt},
    };
    for (const Case &c : cases) {
        const MotorcyclePlan plan = roadKingPlan({}, c.marks);
        const MotorcycleDue due = motorcycleDue(roadKingHistory(c.visits).motorcycles.at(0), &plan, 2012y / 7 / 1);
        EXPECT_EQ(due.lastReading, c.last) << c.name;
        // Both present or both missing; without this the values below could not be read.
        ASSERT_EQ(due.milesPerDay.has_value(), c.milesPerDay.has_value()) << c.name;
        if (c.milesPerDay) {
            // Allows a few units in the last place, since a rate such as 2600.0 / 90 has no exact
            // binary form.
            EXPECT_DOUBLE_EQ(*due.milesPerDay, *c.milesPerDay) << c.name;
        }
    }
}

TEST(MaintenanceDue, AMarkDatedAfterTodayIsLeftOutAndSaysSo)
{
    // 2062 typed for 2026: as the bike's latest reading it would make every overdue item later.
    const auto plan = parseMaintenancePlan(
        "vin,year,make,model,item,kind,on,every_miles,every_months,action,done_date,done_miles,done_reading\r\n"
        "1HD1,2004,Harley-Davidson,Road King,Battery,done,,,,,2062-03-07,99000,yes\r\n",
        2026y / 12 / 16);
    ASSERT_TRUE(plan.has_value()) << plan.error();
    const DueList list =
        dueList(roadKingHistory({{"2026-03-01", "4000", {}}, {"2026-09-01", "9800", {oil}}}), *plan, 2026y / 12 / 16);
    ASSERT_EQ(list.motorcycles.size(), 1u);
    // The mark's date is later than either service, so a last reading of 9800 and not 99000 shows
    // that it was not used.
    EXPECT_EQ(list.motorcycles[0].lastReading, (OdometerReading{2026y / 9 / 1, 9800}));
    // Never done and first recorded at 4000 miles, so due at the 5000 step, which the reading of
    // 9800 has passed.
    EXPECT_EQ(findItem(list.motorcycles[0], "Wheel Spokes")->state, DueState::Overdue);
    ASSERT_EQ(list.planRowsLeftOut.size(), 1u);
    EXPECT_EQ(list.planRowsLeftOut[0].line, 2u);
    EXPECT_EQ(list.planRowsLeftOut[0].reason, "done_date is after today: 2062-03-07");
}

TEST(MaintenanceDue, ListsItemsSwitchedOnMostUrgentFirst)
{
    // Readings 15 days apart: no riding rate, so no estimated dates.
    MotorcyclePlan plan = roadKingPlan({{"Battery", false, {}, {}, ""},
                                        {"Chain lubrication", true, 500, {}, ""},
                                        {"Old saddle", false, 100, {}, ""},
                                        {"Brake Fluid Reservoir Level and Condition", true, {}, 24, ""},
                                        {"Mirror bolts", true, 1000, {}, ""}},
                                       {{"Chain lubrication", 2012y / 2 / 20, 11000}});
    // The first reading of 10000 puts the mirror bolts at 11000, and the chain's mark at 11000
    // puts it at 11500; the last reading of 12000 is past both. The brake fluid falls due on
    // 2014-02-15, 24 months from the first reading.
    const MotorcycleDue due = motorcycleDue(
        roadKingHistory({{"2012-02-15", "10000", {regular}}, {"2012-03-01", "12000", {oil}}}).motorcycles.at(0), &plan,
        2012y / 3 / 5);
    std::vector<std::string> order;
    for (const DueItem &item : due.items)
        order.push_back(std::string(dueStateName(item.state)) + " " + item.item);
    // Battery, switched off, is missing from the 24, and Old saddle from the two.
    EXPECT_EQ(order.size(), 26u) << "24 schedule items and two of the rider's own";
    EXPECT_EQ(std::ranges::count_if(order, [](const std::string &s) { return s.ends_with(" Battery"); }), 0);
    EXPECT_EQ(std::ranges::count_if(order, [](const std::string &s) { return s.ends_with(" Old saddle"); }), 0);
    // Overdue: the mirror bolts, never done (due 1000 miles after the first reading), before the chain (due at
    // 11500).
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(order[0], "overdue Mirror bolts");
    EXPECT_EQ(order[1], "overdue Chain lubrication");
    // Then the later ones: the one with a date first, then by miles, schedule order between equals.
    EXPECT_EQ(order[2], "later Brake Fluid Reservoir Level and Condition");
    // Done at 12000, it is next due at 15000, as are others such as the oil filter; the schedule's
    // order puts it first.
    EXPECT_EQ(order[3], "later Engine Oil");
    EXPECT_TRUE(
        std::all_of(order.begin() + 2, order.end(), [](const std::string &s) { return s.starts_with("later"); }));
    // Its next work is at 50000 miles, which nothing else in the list is beyond.
    EXPECT_EQ(order.back(), "later Front Fork Oil");
}

TEST(MaintenanceDue, AnItemIsOrderedByTheEarlierOfItsDates)
{
    // 10 miles a day. The tyres are estimated at 11,200 miles on 2012-04-30, long before their date; the battery
    // box is due on 2012-05-01. Both later, the tyres come first by their earlier date.
    const MotorcyclePlan plan = roadKingPlan({{"Battery box", true, {}, 4, ""}, {"Tyres", true, 1200, 24, ""}});
    // From 10600 miles the tyres' 11200 is 600 miles off, so 60 days at this rate. Both dates are
    // more than 30 days after 2012-03-10, which keeps the two items in the same state and leaves
    // the dates to decide.
    const MotorcycleDue due =
        motorcycleDue(roadKingHistory({{"2012-01-01", "10000", {}}, {"2012-03-01", "10600", {}}}).motorcycles.at(0),
                      &plan, 2012y / 3 / 10);
    std::vector<std::string> own;
    // Leaves out the schedule's items, whose places between these two do not matter here, so that
    // the order can be compared as a whole.
    for (const DueItem &item : due.items)
        if (!item.scheduleItem)
            own.push_back(item.item + ": " + described(item));
    EXPECT_EQ(own, (std::vector<std::string>{"Tyres: last never; due 11200 mi, by 2014-01-01; est 2012-04-30; later; ",
                                             "Battery box: last never; due - mi, by 2012-05-01; est -; later; "}));
}

TEST(MaintenanceDue, ListsEveryMotorcycleAndTheFilesThatCountForNothing)
{
    // Same year, make and model under another VIN, so the two are separate motorcycles and their
    // names have to show the VIN.
    ServiceRecord otherKing = serviceFor("1HD2", "2004", "Harley-Davidson", "Road King");
    otherKing.date = "2012-03-07";
    otherKing.odometer = "5,000";
    // Each has one thing wrong, so each reason is tried alone. All four belong to the motorcycle
    // of a.mrs and must not change its last reading.
    ServiceRecord noDate = roadKingVisit("", "12000"), badDate = roadKingVisit("spring\x1B", "12000"),
                  noOdometer = roadKingVisit("2012-03-07", ""), badOdometer = roadKingVisit("2012-03-07", "a lot");
    // g.mrs has neither a date nor an odometer reading, and the missing date is the reason told.
    // z.mrs comes in as already unread and keeps its own reason.
    const ServiceHistory history = buildServiceHistory({{"a.mrs", roadKingVisit("2012-03-01", "11000")},
                                                        {"b.mrs", noDate},
                                                        {"c.mrs", badDate},
                                                        {"d.mrs", noOdometer},
                                                        {"e.mrs", badOdometer},
                                                        {"f.mrs", otherKing},
                                                        {"g.mrs", serviceFor("", "1999", "Honda", "Shadow")}},
                                                       {{"z.mrs", "the record is damaged"}});
    MaintenancePlan plan;
    plan.motorcycles.push_back(roadKingPlan({{"Engine Oil", false, {}, {}, ""}}));

    const DueList list = dueList(history, plan, 2012y / 3 / 10);
    ASSERT_EQ(list.motorcycles.size(), 3u);
    EXPECT_EQ(list.motorcycles[0].name, "1999 Honda Shadow");
    EXPECT_FALSE(list.motorcycles[0].lastReading) << "no service with a date and an odometer";
    EXPECT_EQ(list.motorcycles[1].name, "2004 Harley-Davidson Road King (VIN 1HD1)");
    EXPECT_EQ(list.motorcycles[2].name, "2004 Harley-Davidson Road King (VIN 1HD2)");
    EXPECT_EQ(findItem(list.motorcycles[1], "Engine Oil"), nullptr) << "switched off in its plan";
    EXPECT_NE(findItem(list.motorcycles[2], "Engine Oil"), nullptr) << "the other bike's plan is the schedule";
    EXPECT_EQ(list.motorcycles[1].lastReading, (OdometerReading{2012y / 3 / 1, 11000}));
    // noDate gives no reading, yet it has the same key as the service that does.
    EXPECT_EQ(list.motorcycles[1].key, motorcycleKey(noDate));

    const std::vector<UnreadServiceFile> expected{
        {"z.mrs", "the record is damaged"},
        {"b.mrs", "it has no date"},
        {"c.mrs", "its date \"spring\\x1B\" cannot be read"},
        {"d.mrs", "it has no odometer reading"},
        {"e.mrs", "its odometer reading \"a lot\" cannot be read"},
        {"g.mrs", "it has no date"},
    };
    auto notCounted = list.notCounted;
    // The file that could not be read stays first; the rest are sorted by name, so the comparison
    // does not hang on the order in which they were found.
    std::ranges::sort(notCounted.begin() + 1, notCounted.end(), {}, &UnreadServiceFile::fileName);
    EXPECT_EQ(notCounted, expected);
}

TEST(MaintenanceDue, AnExpenseThatComesRoundIsDueOnItsDayAmongTheItems)
{
    const ServiceHistory history = roadKingHistory({{"3/1/2026", "9,800", {regular}}});
    const FuelBike roadKing = FuelBike::of(history.motorcycles.front());
    // Not in the history, so addRenewals has to add a motorcycle for it.
    const FuelBike shadow{"", "1999", "Honda", "Shadow"};
    const year_month_day today = 2026y / June / 1d;
    struct Case {
        // Today is 1 June, so 1 July is 30 days ahead and due soon, while 2 July is 31 days ahead
        // and later. A renewal due today is still due soon.
        year_month_day due;
        // The check of the order below compares states with <= and >=, so it needs DueState's
        // values to run from Overdue through DueSoon to Later.
        DueState state;
    } cases[] = {
        {2026y / May / 31d, DueState::Overdue},
        {2026y / June / 1d, DueState::DueSoon},
        {2026y / July / 1d, DueState::DueSoon},
        {2026y / July / 2d, DueState::Later},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(isoDate(c.due));
        // Made anew for each case, since addRenewals changes the list it is given.
        DueList list = dueList(history, {}, today);
        const std::vector<ExpenseRenewal> renewals = {{roadKing, "insurance", "Insurance renewal", c.due, 1},
                                                      {shadow, "registration", "Registration renewal", c.due, 2}};
        addRenewals(list, renewals);
        ASSERT_EQ(list.motorcycles.size(), 2u);
        const auto &items = list.motorcycles.front().items;
        const auto renewal = std::ranges::find(items, std::string("Insurance renewal"), &DueItem::item);
        // The iterator is read below and also serves as the dividing point in the loop, so it must
        // not be the end.
        ASSERT_NE(renewal, items.end());
        EXPECT_TRUE(renewal->renewal);
        EXPECT_EQ(renewal->dueDate, c.due);
        EXPECT_EQ(renewal->state, c.state);
        EXPECT_FALSE(renewal->dueMiles);
        // In its place among the items: before every item in a later state, after every one in an earlier.
        for (auto it = items.begin(); it != items.end(); ++it)
            EXPECT_TRUE(it < renewal ? it->state <= c.state : it > renewal ? it->state >= c.state : true) << it->item;
        // A motorcycle the costs alone know is listed with its renewals alone.
        EXPECT_EQ(list.motorcycles.back().name, "1999 Honda Shadow");
        ASSERT_EQ(list.motorcycles.back().items.size(), 1u);
        EXPECT_EQ(list.motorcycles.back().items.front().item, "Registration renewal");
    }
}

TEST(MaintenanceDue, RenewalsComeFromTheFoldersExpensesAndAnUnreadableFileIsListed)
{
    TempFolder folder;
    const ServiceHistory history = roadKingHistory({{"3/1/2026", "9,800", {regular}}});
    // Both expenses are dated 2025-06-10 and repeat after 12 months, so they come round on
    // 2026-06-10, nine days after the day used here. The second belongs to a motorcycle without
    // services.
    writeBytes(folder / expensesFileName,
               "id,vin,year,make,model,date,category,description,amount,currency,odometer,distance_unit,"
               "repeat_months\r\n"
               "1,1HD1,2004,Harley-Davidson,Road King,2025-06-10,insurance,,480.00,USD,,,12\r\n"
               "2,,1999,Honda,Shadow,2025-06-10,insurance,,300.00,USD,,,12\r\n");
    DueList one = dueList(history, {}, 2026y / June / 1d);
    // The VIN narrows the renewals to one motorcycle, whatever the case of its letters, so the
    // Shadow is not added.
    addExpenseRenewals(one, folder.path(), "1hd1");
    ASSERT_EQ(one.motorcycles.size(), 1u);
    EXPECT_EQ(std::ranges::count(one.motorcycles.front().items, true, &DueItem::renewal), 1);
    DueList all = dueList(history, {}, 2026y / June / 1d);
    // Without a VIN the Shadow's renewal comes in too and brings its motorcycle into the list.
    addExpenseRenewals(all, folder.path());
    EXPECT_EQ(all.motorcycles.size(), 2u);

    // Takes the place of the file written above. Its header has no id column, so the file is
    // reported instead of giving renewals.
    writeBytes(folder / expensesFileName, "not,an,expenses,file\r\n");
    DueList damaged = dueList(history, {}, 2026y / June / 1d);
    addExpenseRenewals(damaged, folder.path());
    // back() below needs at least one entry.
    ASSERT_FALSE(damaged.notCounted.empty());
    EXPECT_EQ(damaged.notCounted.back(),
              (UnreadServiceFile{"expenses.csv", "not an expenses file: it has no id column"}));
}

} // namespace
