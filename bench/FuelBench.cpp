#include "core/model/FuelEconomy.h"
#include "core/model/FuelImport.h"
#include "core/model/FuelLog.h"
#include "core/records/Csv.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using namespace moltrax;
using namespace std::chrono_literals;

constexpr int fillUpCount = 10'000;

// Ten thousand fill-ups, one every three days from 1990, as another tracker exports them: every seventh partial,
// every fiftieth after a missed one, a note on some with a comma in it.
std::string trackerExport()
{
    std::string csv = "Date,Odometer,Gallons,Total Cost,Partial_Fuelup,MissedFuelup,Notes\r\n";
    std::chrono::sys_days day = std::chrono::sys_days(1990y / 1 / 1);
    char row[160];
    for (int i = 0; i < fillUpCount; ++i, day += std::chrono::days(3)) {
        const std::chrono::year_month_day date(day);
        std::snprintf(row, sizeof row, "%u/%u/%d,%.1f,%.3f,%.2f,%d,%d,%s\r\n", unsigned(date.month()),
                      unsigned(date.day()), int(date.year()), 1000 + i * 142.7, 3.1 + (i % 13) * 0.07,
                      11.9 + (i % 17) * 0.31, i % 7 == 3, i % 50 == 49, i % 5 == 0 ? "\"Shell, Main St\"" : "");
        csv += row;
    }
    return csv;
}

void BM_ImportTenThousandFillUps(benchmark::State &state)
{
    const std::string csv = trackerExport();
    for (auto _ : state) {
        auto preview = importFuelCsv(csv, {}, {});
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
        benchmark::DoNotOptimize(fuelSummary(log, units, 2072y / 1 / 1));
    }
}
BENCHMARK(BM_EconomyAndSummaryOfTenThousandFillUps)->Unit(benchmark::kMicrosecond);

// Saving the log after an import and opening it again, through the atomic writer.
void BM_WriteAndReadTenThousandFillUps(benchmark::State &state)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "moltrax-bench-XXXXXX").string();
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
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_WriteAndReadTenThousandFillUps)->Unit(benchmark::kMillisecond);

} // namespace
