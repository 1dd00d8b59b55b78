// What the Costs window works out when it shows a motorcycle: 1,000 services with their cost lines, 10,000
// fill-ups and 500 expenses over 5 motorcycles, from the records already read.
#include "core/model/costs/CostReport.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace moltrax;
using namespace std::chrono;

// Records are dealt out by index modulo this count: 200 services, 100 expenses and 2,000 fill-ups
// for each motorcycle.
constexpr int bikeCount = 5;

// The four inputs of collectCosts, kept together so that they are built once, before the timed
// loop.
struct Records {
    ServiceHistory history;
    ServiceCosts serviceCosts;
    ExpenseList expenses;
    FuelLog fuel;
};

// The same number gives the same motorcycle each time, so services, expenses and fill-ups made in
// separate loops still belong together: bike(2) is VIN2, Road King 2, in all of them.
FuelBike bike(int b)
{
    return {"VIN" + std::to_string(b), "2004", "Harley-Davidson", "Road King " + std::to_string(b)};
}

// Everything follows from the loop index, so each run works on the same records. Starting on 1
// January 2016, services run to March 2024, expenses to July 2025 and fill-ups to December 2026,
// so the year 2020 that the benchmark asks for has some of each kind.
Records records()
{
    Records r;
    const sys_days first = sys_days(2016y / January / 1d);
    std::vector<NamedService> services;
    for (int s = 0; s < 1000; ++s) {
        const int b = s % bikeCount;
        ServiceRecord record;
        record.vin = bike(b).vin;
        record.year = "2004";
        record.make = "Harley-Davidson";
        record.model = bike(b).model;
        const year_month_day day(first + days(s * 3));
        // Month, day, year without leading zeros: service 1, three days after the start, is
        // 1/4/2016.
        record.date = std::to_string(unsigned(day.month())) + "/" + std::to_string(unsigned(day.day())) + "/" +
                      std::to_string(int(day.year()));
        record.odometer = std::to_string(1000 + s * 40);
        const std::string file = "service" + std::to_string(s) + ".mrs";
        services.push_back({file, record});
        // The cost lines carry the file name the service was listed under, which is what ties them
        // to it.
        r.serviceCosts.lines.push_back({file, ServiceCostKind::Parts, "Oil", {4599, "USD"}});
        r.serviceCosts.lines.push_back({file, ServiceCostKind::Labour, "", {9000, "USD"}});
        r.serviceCosts.lines.push_back({file, ServiceCostKind::Tax, "", {1125, "USD"}});
    }
    r.history = buildServiceHistory(std::move(services));
    for (int e = 0; e < 500; ++e) {
        Expense expense;
        expense.bike = bike(e % bikeCount);
        expense.date = year_month_day(first + days(e * 7));
        // Every third expense is insurance repeating every 12 months; the others do not repeat.
        expense.category = e % 3 == 0 ? "insurance" : e % 3 == 1 ? "parking" : "Club dues";
        expense.amount = {2500 + e, "USD"};
        expense.repeatMonths = e % 3 == 0 ? 12 : 0;
        r.expenses.add(expense);
    }
    for (int b = 0; b < bikeCount; ++b) {
        // Must stay a reference: the fill-ups pushed below would otherwise go into a copy and be
        // lost.
        BikeFuelLog &log = r.fuel.logOf(bike(b));
        for (int f = 0; f < 10000 / bikeCount; ++f) {
            FillUp fillUp;
            fillUp.date = year_month_day(first + days(f * 2));
            fillUp.odometer = 1000 + f * 150.0;
            fillUp.quantity = 3.5;
            fillUp.totalCost = 12.25 + (f % 10) * 0.1;
            log.fillUps.push_back(fillUp);
        }
    }
    return r;
}

// Everything the window shows of one motorcycle: its costs gathered, its readings, the period's figures and
// the all-time ones for the cost of owning it.
void BM_CostsWindowFigures(benchmark::State &state)
{
    const Records r = records();
    const FuelBike shown = bike(2);
    for (auto _ : state) {
        // Each pass gathers the costs of all five motorcycles before narrowing them to the one
        // shown.
        const CostItems costs = collectCosts(r.history, r.serviceCosts, r.expenses, r.fuel, "USD");
        const std::vector<CostItem> items = costsOf(costs.items, shown);
        const MotorcycleHistory *services = nullptr;
        // The pointer leads into r.history, which outlives the loop, and stays null if no key
        // matches.
        for (const MotorcycleHistory &m : r.history.motorcycles)
            if (FuelBike::of(m).key() == shown.key())
                services = &m;
        const auto readings = bikeReadings(services, r.fuel.find(shown), items, DistanceUnit::Miles);
        benchmark::DoNotOptimize(costFigures(items, CostPeriod::year(2020y), readings, "USD", DistanceUnit::Miles));
        benchmark::DoNotOptimize(costFigures(items, CostPeriod::allTime(), readings, "USD", DistanceUnit::Miles));
    }
}
BENCHMARK(BM_CostsWindowFigures)->Unit(benchmark::kMillisecond);

} // namespace
