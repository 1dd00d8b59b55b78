#include "core/model/parts/PartFigures.h"
#include "core/model/parts/Parts.h"
#include "core/model/plan/PartsDue.h"
#include "core/model/plan/PartsExport.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

// Twenty years of one motorcycle: 2000 odometer readings (services and fill-ups, every three or four days), and
// 200 parts events (104 parts, 13 of each of the eight kinds, fitted and taken off in turn, the last of each on
// now), with 3 tread readings a tyre. Its parts and their states, as the window and --parts work them out. The goal is
// under 10 ms of CPU.

namespace {

using namespace moltrax;
using namespace std::chrono;

const FuelBike bike{"1HD1", "2004", "Harley-Davidson", "Road King"};
constexpr year_month_day first = 2006y / 1 / 1d;
constexpr int years = 20;

year_month_day dayAfter(int days)
{
    return year_month_day(sys_days(first) + std::chrono::days(days));
}

struct TwentyYears {
    std::vector<MotorcycleHistory> none;
    BikeFuelLog fuel{bike, {}};
    PartsList parts;

    TwentyYears()
    {
        const int span = years * 365;
        for (int i = 0; i < 2000; ++i) {
            FillUp fillUp;
            fillUp.date = dayAfter(i * span / 2000);
            fillUp.odometer = 1000 + i * 75.0; // 150000 miles in all, 20 a day
            fillUp.quantity = 4;
            fuel.fillUps.push_back(fillUp);
        }
        // The kinds in turn, each part on for its share of the years.
        constexpr int count = 13;
        for (const PartKindInfo &kind : partKinds)
            for (int n = 0; n < count; ++n) {
                const int on = n * span / count, off = (n + 1) * span / count - 1;
                Part part;
                part.bike = bike;
                part.kind = std::string(kind.symbol);
                part.name = std::string(kind.name) + " " + std::to_string(n);
                if (kind.tyre)
                    part.dateCode = "2306";
                const PartOdometer at{dayAfter(on), 1000 + on * 20.0, DistanceUnit::Miles};
                const auto id = fitNewPart(parts, part, at, RemovalReason::Worn);
                if (kind.tyre)
                    for (int r = 0; r < 3; ++r)
                        (void)addTreadReading(parts, *id,
                                              {{dayAfter(on + (off - on) * r / 3), std::nullopt, DistanceUnit::Miles},
                                               6.0 - r * 1.5,
                                               TreadUnit::Millimetres});
                if (n + 1 < count)
                    (void)takeOffPart(parts, *id, {dayAfter(off), std::nullopt, DistanceUnit::Miles},
                                      RemovalReason::Worn);
            }
    }
};

void BM_PartsAndStatesOfTwentyYears(benchmark::State &state)
{
    const TwentyYears bikeYears;
    std::size_t events = 0;
    for (const Part &part : bikeYears.parts.parts)
        events += part.fitments.size() +
                  std::ranges::count_if(part.fitments, [](const Fitment &f) { return f.off.has_value(); });
    for (auto _ : state) {
        const BikeParts parts = bikeParts(bikeYears.parts, bike, nullptr, &bikeYears.fuel, {}, nullptr,
                                          DistanceUnit::Miles, dayAfter(years * 365));
        benchmark::DoNotOptimize(parts.figures.data());
    }
    state.counters["parts"] = static_cast<double>(bikeYears.parts.parts.size());
    state.counters["events"] = static_cast<double>(events);
    state.counters["readings"] = static_cast<double>(bikeYears.fuel.fillUps.size());
}
BENCHMARK(BM_PartsAndStatesOfTwentyYears)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The same from the parts file on disk, as --parts-csv reads it and writes its CSV.
void BM_PartsFileOfTwentyYearsReadAndListed(benchmark::State &state)
{
    const TwentyYears bikeYears;
    char folder[] = "/tmp/moltrax-bench-XXXXXX";
    if (!::mkdtemp(folder)) {
        state.SkipWithError("cannot make a folder");
        return;
    }
    const std::filesystem::path file = std::filesystem::path(folder) / partsFileName;
    if (!writePartsList(file, bikeYears.parts)) {
        state.SkipWithError("cannot write the parts file");
        return;
    }
    for (auto _ : state) {
        const auto read = readPartsList(file);
        PartsStatus status;
        status.bikes.push_back(
            bikeParts(*read, bike, nullptr, &bikeYears.fuel, {}, nullptr, DistanceUnit::Miles, dayAfter(years * 365)));
        benchmark::DoNotOptimize(partsStatusCsv(status));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PartsFileOfTwentyYearsReadAndListed)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
