// A hundred thousand rows of each kind another tracker exports, read and previewed, then committed into an empty
// Moltrax folder: fill-ups (Fuelly's web export), services (LubeLogger's service records) and expenses
// (LubeLogger's tax records). The goal is under a second each for the preview and for the commit.
#include "core/model/imports/ImportCommit.h"
#include "core/model/imports/ImportReader.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace moltrax;

// Both the rows written and the number the preview must add, so the two cannot drift apart.
constexpr int rowCount = 100'000;
const FuelBike bike{"1HD1", "2004", "Harley-Davidson", "Road King"};
// The web export names its vehicle, LubeLogger's records do not.
std::vector<VehicleChoice> choices()
{
    return {{"", bike}, {"Blue", bike}};
}

enum class Kind { FillUps, Services, Expenses };

// One row a day from 1750, so that no two services share a file name.
std::string exportOf(Kind kind)
{
    // The columns stand in the order the row formats below fill them; change a header and its
    // format together.
    std::string csv = kind == Kind::FillUps
                          ? "car_name,model,mpg,odometer,miles,gallons,price,fuelup_date,notes,missed_fuelup,"
                            "partial_fuelup,brand\n"
                      : kind == Kind::Services ? "Date,Description,Cost,Notes,Odometer,Tags\n"
                                               : "Date,Description,Cost,Notes,Tags\n";
    // The last of the 100,000 days is 16 October 2023.
    std::chrono::sys_days day = std::chrono::sys_days(std::chrono::year(1750) / 1 / 1);
    char row[200];
    for (int i = 0; i < rowCount; ++i, day += std::chrono::days(1)) {
        const std::chrono::year_month_day date(day);
        const unsigned m = unsigned(date.month()), d = unsigned(date.day());
        const int y = int(date.year());
        // Row 0 becomes Blue,Road King,40,1000,140,3.100,3.199,1/1/1750,,0,0,Shell. Quantities
        // repeat every 13 rows and prices every 7, and one row in seven is marked as a partial
        // fill-up. The service descriptions are quoted because one of them contains a comma.
        if (kind == Kind::FillUps)
            std::snprintf(row, sizeof row, "Blue,Road King,40,%d,140,%.3f,%.3f,%u/%u/%d,,0,%d,Shell\n", 1000 + i * 50,
                          3.1 + (i % 13) * 0.07, 3.199 + (i % 7) * 0.1, m, d, y, i % 7 == 3);
        else if (kind == Kind::Services)
            std::snprintf(row, sizeof row, "%u/%u/%d,\"%s\",$%d.%02d,Dealer,%d,\n", m, d, y,
                          i % 3 == 0 ? "Oil change" : "Chain adjusted, new spark plugs", 40 + i % 300, i % 100,
                          1000 + i * 50);
        else
            std::snprintf(row, sizeof row, "%u/%u/%d,Road tax,$%d.%02d,,\n", m, d, y, 20 + i % 300, i % 100);
        // Each format ends its row with a newline. snprintf cuts off what does not fit in the
        // buffer, newline included, so a longer format needs a larger `row`.
        csv += row;
    }
    return csv;
}

// Makes a new, empty folder with a unique name, which the caller must remove. It has no benchmark
// state to report to, so a failure ends the whole program.
std::filesystem::path freshFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "moltrax-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        std::abort();
    return pattern;
}

// Preview and commit must be given the same target, so both build it here from the folder.
ImportTarget targetIn(const std::filesystem::path &folder)
{
    return {folder, {DistanceUnit::Miles, VolumeUnit::UsGallons, EconomyUnit::UsMpg}, "USD", "export.csv"};
}

// Times reading and previewing together. Nothing is committed, so one folder serves all the
// passes.
void preview(benchmark::State &state, Kind kind)
{
    const std::string csv = exportOf(kind);
    const auto folder = freshFolder();
    for (auto _ : state) {
        auto file = readImport(csv, {});
        if (!file) {
            state.SkipWithError("the export was not read");
            break;
        }
        auto shown = previewImport(*file, choices(), targetIn(folder));
        // Rows skipped or refused would make the pass look faster than it is, so anything but the
        // full count is an error.
        if (!shown || shown->toAdd() != rowCount) {
            // A preview that failed gives its own reason; one that came up short gives its count.
            const std::string why =
                shown ? "the preview adds " + std::to_string(shown->toAdd()) + " rows" : shown.error().reason;
            state.SkipWithError(why.c_str());
            break;
        }
        benchmark::DoNotOptimize(shown);
    }
    // Also reached after an error breaks the loop, so the folder goes either way.
    std::filesystem::remove_all(folder);
    state.SetItemsProcessed(state.iterations() * rowCount);
}

// Times commitImport alone. Each pass needs a folder of its own, because the rows committed by the
// pass before would no longer be new, and the preview has to be made against that folder. Both are
// prepared with the clock stopped.
void commit(benchmark::State &state, Kind kind)
{
    const std::string csv = exportOf(kind);
    // Read once and const, so every pass previews the same rows.
    const auto file = readImport(csv, {});
    for (auto _ : state) {
        state.PauseTiming();
        const auto folder = freshFolder();
        const auto shown = previewImport(*file, choices(), targetIn(folder));
        state.ResumeTiming();
        const auto added = commitImport(*shown, targetIn(folder));
        if (!added) {
            state.SkipWithError(added.error().reason.c_str());
            break;
        }
        // Deleting the folder is kept out of the timing. The clock has to run again before the
        // pass ends, because the next one begins by pausing it.
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
}

void BM_PreviewHundredThousandFillUps(benchmark::State &state)
{
    preview(state, Kind::FillUps);
}
void BM_PreviewHundredThousandServices(benchmark::State &state)
{
    preview(state, Kind::Services);
}
void BM_PreviewHundredThousandExpenses(benchmark::State &state)
{
    preview(state, Kind::Expenses);
}
void BM_CommitHundredThousandFillUps(benchmark::State &state)
{
    commit(state, Kind::FillUps);
}
void BM_CommitHundredThousandServices(benchmark::State &state)
{
    commit(state, Kind::Services);
}
void BM_CommitHundredThousandExpenses(benchmark::State &state)
{
    commit(state, Kind::Expenses);
}
BENCHMARK(BM_PreviewHundredThousandFillUps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewHundredThousandServices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewHundredThousandExpenses)->Unit(benchmark::kMillisecond);
// The commits have fixed pass counts. Left to itself, the library repeats a benchmark until enough
// timed work has gathered, and each repeat here would add an untimed preview and folder removal.
BENCHMARK(BM_CommitHundredThousandFillUps)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CommitHundredThousandServices)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CommitHundredThousandExpenses)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
