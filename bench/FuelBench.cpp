#include "TrackerExport.h"
#include "core/model/fuel/FuelEconomy.h"
#include "core/model/fuel/FuelExport.h"
#include "core/model/fuel/FuelLog.h"
#include "core/model/fuel/FuelUnitsFile.h"
#include "core/model/imports/FuelImport.h"
#include "core/records/Csv.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using namespace moltrax;
using namespace moltrax::bench;
using namespace std::chrono_literals;

void BM_ImportTenThousandFillUps(benchmark::State &state)
{
    const std::string csv = trackerExport();
    for (auto _ : state) {
        auto preview = importFuelCsv(csv, {}, {});
        // A short import would finish sooner and pass for a speed-up, so the count is checked in
        // every pass. SkipWithError does not leave the loop by itself; the break does.
        if (!preview || preview->toAdd.size() != fillUpCount) {
            state.SkipWithError("the export did not import whole");
            break;
        }
        benchmark::DoNotOptimize(preview);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * csv.size()));
}
BENCHMARK(BM_ImportTenThousandFillUps)->Unit(benchmark::kMillisecond);

// Reading the export's rows and fields alone, as the record reader reads a file (BM_ReadFromMemory).
void BM_ReadTenThousandFillUpRows(benchmark::State &state)
{
    const std::string csv = trackerExport();
    for (auto _ : state)
        benchmark::DoNotOptimize(parseCsv(csv));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * csv.size()));
}
BENCHMARK(BM_ReadTenThousandFillUpRows)->Unit(benchmark::kMillisecond);

// The same file imported a second time: every row is found in the log and skipped.
void BM_ImportTenThousandFillUpsAgain(benchmark::State &state)
{
    const std::string csv = trackerExport();
    // Taken by value: the preview is a temporary that ends with this statement, and a reference to
    // its toAdd would dangle.
    const auto log = importFuelCsv(csv, {}, {})->toAdd;
    for (auto _ : state) {
        auto preview = importFuelCsv(csv, log, {});
        if (!preview || preview->duplicates != fillUpCount) {
            state.SkipWithError("the second import found new rows");
            break;
        }
        benchmark::DoNotOptimize(preview);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * csv.size()));
}
BENCHMARK(BM_ImportTenThousandFillUpsAgain)->Unit(benchmark::kMillisecond);

// What the window's chart and averages are drawn from: every fill-up's economy and the three periods.
void BM_EconomyAndSummaryOfTenThousandFillUps(benchmark::State &state)
{
    const auto log = importFuelCsv(trackerExport(), {}, {})->toAdd;
    const FuelUnits units = defaultFuelUnits("en_US");
    for (auto _ : state) {
        benchmark::DoNotOptimize(economies(log, units.economy));
        // The rows run from 1 January 1990 to 17 February 2072 (9,999 steps of three days), so
        // this date has nearly the whole log behind it.
        benchmark::DoNotOptimize(fuelSummary(log, units, 2072y / 1 / 1));
    }
}
BENCHMARK(BM_EconomyAndSummaryOfTenThousandFillUps)->Unit(benchmark::kMicrosecond);

// Saving the log after an import and opening it again, through the atomic writer.
void BM_WriteAndReadTenThousandFillUps(benchmark::State &state)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "moltrax-bench-XXXXXX").string();
    // mkdtemp replaces the X's inside the string, so pattern holds the real name only once it
    // succeeds.
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("cannot create a folder");
        return;
    }
    const std::filesystem::path folder = pattern;
    FuelLog log;
    log.logOf({"1HD1FRW", "2004", "Harley-Davidson", "Road King"}).fillUps =
        importFuelCsv(trackerExport(), {}, {})->toAdd;
    for (auto _ : state) {
        if (!writeFuelLog(folder / fuelLogFileName, log)) {
            state.SkipWithError("cannot write the log");
            break;
        }
        benchmark::DoNotOptimize(readFuelLog(folder / fuelLogFileName));
    }
    // Reached after a failed write too, since the loop is left by break and not by return.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_WriteAndReadTenThousandFillUps)->Unit(benchmark::kMillisecond);

// Many bikes, each with its units and one fill-up: the units file read, each bike's units looked up as the window
// and the export do, the bikes offered and the log written out. Every lookup goes by key, so the time grows in
// proportion to the bikes.
void BM_UnitsOfManyBikes(benchmark::State &state)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "moltrax-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("cannot create a folder");
        return;
    }
    const std::filesystem::path folder = pattern;
    const auto count = static_cast<std::size_t>(state.range(0));
    FuelUnitsTable table;
    FuelLog log;
    for (std::size_t i = 0; i < count; ++i) {
        const FuelBike bike{"VIN" + std::to_string(i), "2004", "Harley-Davidson", "Road King " + std::to_string(i)};
        table.set(bike, {DistanceUnit::Kilometres, VolumeUnit::Litres, EconomyUnit::KmPerLitre});
        FillUp f;
        f.date = 2024y / 3 / 7;
        f.quantity = 12;
        log.bikes.push_back({bike, {f}});
    }
    if (!writeFuelUnits(folder / fuelUnitsFileName, table)) {
        state.SkipWithError("cannot write the units");
        return;
    }
    const FuelUnits defaults = defaultFuelUnits("en_US");
    for (auto _ : state) {
        const auto read = readFuelUnits(folder / fuelUnitsFileName);
        if (!read || read->bikes().size() != count) {
            state.SkipWithError("the units did not read back whole");
            break;
        }
        std::size_t inKm = 0;
        for (const BikeFuelLog &bike : log.bikes)
            inKm += read->unitsOf(bike.bike, defaults).distance == DistanceUnit::Kilometres;
        benchmark::DoNotOptimize(inKm);
        benchmark::DoNotOptimize(fuelBikes({}, log));
        benchmark::DoNotOptimize(fuelExportCsv(log.bikes, *read, defaults));
    }
    state.SetComplexityN(state.range(0));
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
// A fuel log of many bikes with a fill-up each, read: its bikes are put in name order once, not one by one.
void BM_ReadFuelLogOfManyBikes(benchmark::State &state)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "moltrax-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("cannot create a folder");
        return;
    }
    const std::filesystem::path folder = pattern;
    const auto count = static_cast<std::size_t>(state.range(0));
    FuelLog log;
    for (std::size_t i = 0; i < count; ++i) {
        FillUp f;
        f.date = 2024y / 3 / 7;
        f.quantity = 12;
        log.bikes.push_back(
            {{"VIN" + std::to_string(i), "2004", "Harley-Davidson", "Road King " + std::to_string(i)}, {f}});
    }
    if (!writeFuelLog(folder / fuelLogFileName, log)) {
        state.SkipWithError("cannot write the log");
        return;
    }
    for (auto _ : state) {
        const auto read = readFuelLog(folder / fuelLogFileName);
        if (!read || read->bikes.size() != count) {
            state.SkipWithError("the log did not read back whole");
            break;
        }
        benchmark::DoNotOptimize(read);
    }
    state.SetComplexityN(state.range(0));
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_ReadFuelLogOfManyBikes)
    ->Arg(10'000)
    ->Arg(40'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

BENCHMARK(BM_UnitsOfManyBikes)->Arg(10'000)->Arg(40'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
