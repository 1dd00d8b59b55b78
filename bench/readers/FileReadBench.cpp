// Reading our own files at two sizes each, to show the time and the memory grow with the file and no faster. Peak
// memory is counted by this program's own operator new, so it has a program of its own.
#include "core/model/fuel/FuelLog.h"
#include "core/model/fuel/FuelUnitsFile.h"
#include "core/model/imports/FuelImport.h"
#include "core/model/plan/MaintenancePlan.h"
#include "core/records/OwnFile.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <new>
#include <string>

namespace {

// Bytes now held through the operators below. Atomic, since any thread may allocate.
std::atomic<std::size_t> liveBytes{0};
// The highest liveBytes since measureRead last set it back.
std::atomic<std::size_t> peakBytes{0};

// Counts the usable size of the block, not the size asked for, because uncounted can learn only
// the usable size from the pointer; both sides must use the same figure or liveBytes would drift.
void *counted(std::size_t size)
{
    // malloc(0) may return null, which would look like a failure here, while operator new must
    // give a real pointer.
    void *p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    const std::size_t now = liveBytes += ::malloc_usable_size(p);
    // Raises the peak without a lock. A failed exchange loads the current peak: with now at 120
    // and peak at 100, another thread storing 130 makes the exchange fail, peak becomes 130 and
    // the loop ends.
    for (std::size_t peak = peakBytes; now > peak && !peakBytes.compare_exchange_weak(peak, now);) {
    }
    return p;
}

void uncounted(void *p) noexcept
{
    if (p != nullptr) {
        liveBytes -= ::malloc_usable_size(p);
        std::free(p);
    }
}

} // namespace

// These replace the global operators for the whole program, so the library's own strings and
// vectors are counted too. Memory taken by calling malloc directly is not.
void *operator new(std::size_t size)
{
    return counted(size);
}
void *operator new[](std::size_t size)
{
    return counted(size);
}
void operator delete(void *p) noexcept
{
    uncounted(p);
}
void operator delete[](void *p) noexcept
{
    uncounted(p);
}
// The size passed in is ignored: it is the size asked for, not the usable size that was added.
void operator delete(void *p, std::size_t) noexcept
{
    uncounted(p);
}
void operator delete[](void *p, std::size_t) noexcept
{
    uncounted(p);
}

namespace {

using namespace moltrax;
using namespace std::chrono;

// A folder of its own for the files of one benchmark, removed after it.
class BenchFolder {
public:
    // mkdtemp writes the final name over the X's, so it needs a buffer it can change. On failure
    // `folder` stays empty, and ok() must be asked before the folder is used.
    BenchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "moltrax-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            folder = pattern;
    }
    ~BenchFolder()
    {
        // The overload with an error code does not throw for a file system error, which would end
        // the program if it left a destructor.
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path operator/(std::string_view name) const { return folder / name; }
    bool ok() const { return !folder.empty(); }

private:
    std::filesystem::path folder;
};

// Reads `file` once an iteration and reports the read's own peak memory beside the file's size.
template <class Read> void measureRead(benchmark::State &state, const std::filesystem::path &file, Read read)
{
    // Throws if the file is missing, so it has to be written before measureRead is called.
    const auto fileBytes = static_cast<double>(std::filesystem::file_size(file));
    double worst = 0;
    for (auto _ : state) {
        const std::size_t before = liveBytes;
        // Starting the peak at what is already live leaves the caller's own data out of the
        // figure, and keeps the subtraction below from wrapping under zero.
        peakBytes = before;
        auto result = read(file);
        if (!result) {
            state.SkipWithError(describe(result.error()).c_str());
            break;
        }
        // Taken while `result` is still alive, so the peak covers both the working memory and what
        // the read returns. A peak of 24 MB on a file of 8 MB is reported as 3 per file byte.
        worst = std::max(worst, static_cast<double>(peakBytes - before));
        benchmark::DoNotOptimize(result);
    }
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["peak_MB"] = worst / 1e6;
    state.counters["peak_per_file_byte"] = worst / fileBytes;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileBytes));
}

// A log as a rider keeps it over many years: fill-ups of 100 bikes, each in its own run of rows.
void writeFuelLogOf(const std::filesystem::path &file, std::size_t fillUps)
{
    FuelLog log;
    const std::size_t bikes = 100;
    for (std::size_t b = 0; b < bikes; ++b) {
        BikeFuelLog &bike = log.logOf({"1HD1FRW" + std::to_string(100000 + b), "2004", "Harley-Davidson", "Road King"});
        // Whole bikes only: 500,000 gives 5000 fill-ups each, and a remainder under 100 would be
        // dropped.
        const std::size_t count = fillUps / bikes;
        bike.fillUps.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            FillUp f;
            // Four fill-ups share a day, so 10,000 on one bike end on day 2499, in 2006.
            f.date = sys_days(2000y / 1 / 1) + days(static_cast<long>(i / 4));
            f.odometer = 1000 + 120.5 * static_cast<double>(i);
            f.quantity = 3.25 + static_cast<double>(i % 7) / 4;
            f.totalCost = 12.5 + static_cast<double>(i % 13);
            f.full = i % 5 != 0;
            // The comma forces the field to be quoted in the CSV, so the reader's handling of
            // quotes is timed too.
            if (i % 10 == 0)
                f.station = "Joe's, Main St";
            bike.fillUps.push_back(f);
        }
    }
    if (!writeFuelLog(file, log))
        std::abort();
}

void BM_ReadFuelLog(benchmark::State &state)
{
    BenchFolder folder;
    if (!folder.ok()) {
        state.SkipWithError("cannot create a folder");
        return;
    }
    writeFuelLogOf(folder / fuelLogFileName, static_cast<std::size_t>(state.range(0)));
    measureRead(state, folder / fuelLogFileName, [](const auto &file) { return readFuelLog(file); });
}
BENCHMARK(BM_ReadFuelLog)->Arg(500'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// 8 MB a spreadsheet made of empty rows, and 8 MB of rows that cannot be read, kept to be written back.
void BM_ReadFuelLogOfEmptyOrUnreadableRows(benchmark::State &state)
{
    BenchFolder folder;
    if (!folder.ok()) {
        state.SkipWithError("cannot create a folder");
        return;
    }
    // The short row makes the most of the size: at 3 bytes each, 8 MB holds about 2.67 million
    // rows.
    const std::string row = state.range(0) == 0 ? ",,,,,,,,,,,,,\r\n" : "x\r\n";
    std::string bytes = "vin,year,make,model,date,odometer,distance_unit,quantity,quantity_unit,total_cost,full,missed,"
                        "station,notes\r\n";
    while (bytes.size() < 8'000'000)
        bytes += row;
    // Written as raw bytes, since the log's own writer works from fill-ups and not from rows like
    // these.
    if (!replaceOwnFile(folder / fuelLogFileName, bytes))
        std::abort();
    bytes = {};
    measureRead(state, folder / fuelLogFileName, [](const auto &file) { return readFuelLog(file); });
}
BENCHMARK(BM_ReadFuelLogOfEmptyOrUnreadableRows)->ArgName("unreadable")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Another tracker's export of 8 MB: a fill-up a row, or blank lines alone.
void BM_ImportExport(benchmark::State &state)
{
    BenchFolder folder;
    if (!folder.ok()) {
        state.SkipWithError("cannot create a folder");
        return;
    }
    std::string bytes = "Date,Odometer,Gallons,Price\n";
    // Days stop at 28, so every month has them, and the year moves on after 336 rows. Row i = 13
    // is 2/14/1990 at 2950 miles.
    for (std::size_t i = 0; bytes.size() < 8'000'000; ++i)
        bytes += state.range(0) == 0
                     ? "\n"
                     : std::to_string(1 + i % 12) + "/" + std::to_string(1 + i % 28) + "/" +
                           std::to_string(1990 + i / 336) + "," + std::to_string(1000 + i * 150) + ",3.5,12.10\n";
    if (!replaceOwnFile(folder / "export.csv", bytes))
        std::abort();
    bytes = {};
    measureRead(state, folder / "export.csv", [](const auto &file) -> std::expected<FuelImportPreview, FileError> {
        // The whole text stays in memory until the import is done, so the peak holds the text and
        // the preview together.
        const auto text = readTextFile(file);
        if (!text)
            return std::unexpected(text.error());
        auto preview = importFuelCsv(*text, {}, {});
        // The importer's error does not name the file, so it is wrapped in a FileError, which
        // measureRead can describe.
        if (!preview)
            return std::unexpected(FileError{file, preview.error()});
        // Moved out, because a copy would put a second preview into the measured peak.
        return std::move(*preview);
    });
}
BENCHMARK(BM_ImportExport)->ArgName("fill_ups")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Items of the rider's own, 25 a bike or all on one.
void BM_ReadMaintenancePlan(benchmark::State &state)
{
    BenchFolder folder;
    if (!folder.ok()) {
        state.SkipWithError("cannot create a folder");
        return;
    }
    {
        MaintenancePlan plan;
        const auto items = static_cast<std::size_t>(state.range(0));
        const auto perBike = static_cast<std::size_t>(state.range(1));
        for (std::size_t i = 0; i < items; ++i) {
            // True at i = 0, so back() below has a motorcycle to give. With 25 a bike, item 25
            // starts the second one; with as many a bike as there are items, all land on one.
            // perBike must not be zero.
            if (i % perBike == 0)
                plan.motorcycles.push_back(
                    {"1HD1FRW" + std::to_string(100000 + i / perBike), "2004", "Harley-Davidson", "Road King", {}, {}});
            plan.motorcycles.back().items.push_back(
                {"Item " + std::to_string(i % perBike), true, 1000 + static_cast<long>(i % 25) * 500, 12, "Inspect"});
        }
        if (!writeMaintenancePlan(folder / maintenancePlanFileName, plan))
            std::abort();
    }
    // A fixed date keeps the read the same whatever day the benchmark runs.
    measureRead(state, folder / maintenancePlanFileName,
                [](const auto &file) { return readMaintenancePlan(file, 2026y / 12 / 16); });
}
// Doubling the items in both shapes shows whether the cost follows the number of items alone or
// also how many share a bike.
BENCHMARK(BM_ReadMaintenancePlan)
    ->ArgNames({"items", "a_bike"})
    ->Args({50'000, 25})
    ->Args({100'000, 25})
    ->Args({50'000, 50'000})
    ->Args({100'000, 100'000})
    ->Unit(benchmark::kMillisecond);

void BM_ReadFuelUnits(benchmark::State &state)
{
    BenchFolder folder;
    if (!folder.ok()) {
        state.SkipWithError("cannot create a folder");
        return;
    }
    {
        FuelUnitsTable table;
        const auto bikes = static_cast<std::size_t>(state.range(0));
        // Starting at 100000000 keeps the number at nine digits, so each VIN has 17 characters and
        // no two bikes share one.
        for (std::size_t i = 0; i < bikes; ++i)
            table.set({"1HD1FRW4" + std::to_string(100000000 + i), "2004", "Harley-Davidson", "Road King"},
                      {DistanceUnit::Kilometres, VolumeUnit::Litres, EconomyUnit::KmPerLitre});
        if (!writeFuelUnits(folder / fuelUnitsFileName, table))
            std::abort();
    }
    measureRead(state, folder / fuelUnitsFileName, [](const auto &file) { return readFuelUnits(file); });
}
// Each size doubles the last: a linear read takes about twice as long each time, a quadratic one
// about four times.
BENCHMARK(BM_ReadFuelUnits)->Arg(25000)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace
