#include "HistoryFolder.h"
#include "core/model/history/ServiceHistoryFolder.h"
#include "core/model/plan/DueExport.h"
#include "core/model/plan/MaintenanceDue.h"
#include "core/model/plan/MaintenancePlan.h"

#include <benchmark/benchmark.h>
#include <expected>
#include <string>

// What is due for 500 service files of five motorcycles, as the command line does it: the folder and the plan file
// read, the due list worked out, and its CSV and calendar made. The goal is under 50 ms of CPU.

namespace {

using namespace std::chrono;

void BM_DueListOf500Files(benchmark::State &state)
{
    moltrax::bench::HistoryFolder files(500);
    if (!files.ready) {
        state.SkipWithError("cannot write the service files");
        return;
    }
    // Every bike with intervals and items of its own, and marks, so that every path of the due list runs.
    moltrax::MaintenancePlan plan;
    const auto bikes = moltrax::readServiceHistory(files.folder);
    if (!bikes) {
        state.SkipWithError("cannot read the service files");
        return;
    }
    for (const moltrax::MotorcycleHistory &bike : bikes->motorcycles) {
        moltrax::MotorcyclePlan &own = plan.of(bike);
        own.setItem({"Brake Fluid Reservoir Level and Condition", true, {}, 24, ""});
        own.setItem({"Engine Oil", true, 3000, 6, ""});
        own.setItem({"Wheel Spokes", false, {}, {}, ""});
        own.setItem({"Chain lubrication", true, 500, {}, "Lubricate"});
        own.setItem({"Tyres", true, {}, 60, "Replace"});
        for (int i = 0; i < 20; ++i)
            own.markDone({"Chain lubrication", 2010y / 1 / 1 + months(i), 20000L + i * 500});
    }
    const auto planFile = files.folder / std::string(moltrax::maintenancePlanFileName);
    if (!moltrax::writeMaintenancePlan(planFile, plan)) {
        state.SkipWithError("cannot write the plan");
        return;
    }
    for (auto _ : state) {
        const auto history = moltrax::readServiceHistory(files.folder);
        const auto read = moltrax::readMaintenancePlan(planFile, 2013y / 6 / 1);
        const moltrax::DueList due = moltrax::dueList(*history, *read, 2013y / 6 / 1);
        benchmark::DoNotOptimize(moltrax::dueCsv(due));
        benchmark::DoNotOptimize(moltrax::dueIcs(due));
    }
}
BENCHMARK(BM_DueListOf500Files)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

// What --due does once the files are read, over a plan of many items of one's own on one motorcycle, each with an
// interval and marked done once: the due list worked out and written as text. It grows with the plan: linear.
void BM_DueTextOfOwnItems(benchmark::State &state)
{
    moltrax::bench::HistoryFolder files(500);
    const auto history = files.ready ? moltrax::readServiceHistory(files.folder)
                                     : std::expected<moltrax::ServiceHistory, moltrax::FileError>();
    if (!history || history->motorcycles.empty()) {
        state.SkipWithError("cannot read the service files");
        return;
    }
    moltrax::MaintenancePlan plan;
    moltrax::MotorcyclePlan &own = plan.of(history->motorcycles.front());
    const long items = state.range(0);
    for (long i = 0; i < items; ++i) {
        const std::string name = "Own item " + std::to_string(i);
        own.items.push_back({name, true, 1000 + i % 5000, static_cast<int>(1 + i % 48), "Inspect"});
        own.done.push_back(
            {name, year_month_day(sys_days(2012y / 1 / 1) + days(i % 3000)), 10000 + i % 40000, i % 2 == 0});
    }
    for (auto _ : state) {
        const moltrax::DueList due = moltrax::dueList(*history, plan, 2021y / 6 / 1);
        benchmark::DoNotOptimize(moltrax::dueText(due));
    }
    state.SetComplexityN(items);
}
BENCHMARK(BM_DueTextOfOwnItems)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Complexity(benchmark::oN);
