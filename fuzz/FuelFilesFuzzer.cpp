// Any bytes at all, as the fuel log and as the fuel units file on disk. Whatever is read is written back and read
// again the same, byte for byte; every fill-up read has numbers within their bounds, and its figures are finite,
// the averages leaving out any that no motorcycle gives.
#include "FuzzCheck.h"
#include "PrivateFolder.h"
#include "core/model/fuel/FuelEconomy.h"
#include "core/model/fuel/FuelExport.h"
#include "core/model/fuel/FuelLog.h"
#include "core/model/fuel/FuelUnitsFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace {

using namespace moltrax;
using namespace std::chrono_literals;

// Holds one bike's fill-ups to the promises of the reader, then computes the chart figures and the
// summary in each of the four economy units, since a figure can be sound in one unit and break in
// another.
void checkFigures(const BikeFuelLog &bike)
{
    for (const FillUp &f : bike.fillUps)
        if (fillUpNumberFault(f))
            wrong("a fill-up out of its bounds was read");
    if (!std::ranges::is_sorted(bike.fillUps, fillUpBefore))
        wrong("fill-ups out of order");
    for (const EconomyUnit unit :
         {EconomyUnit::UsMpg, EconomyUnit::ImperialMpg, EconomyUnit::KmPerLitre, EconomyUnit::LitresPer100Km}) {
        // An empty figure is allowed here; only one that is present has to be plausible.
        for (const auto &figure : economies(bike.fillUps, unit))
            if (figure && !plausibleEconomy(*figure, unit))
                wrong("an implausible figure reached the chart");
        // The day is fixed rather than taken from the clock, so an input gives the same periods
        // whenever it is replayed.
        const FuelUnits units{DistanceUnit::Kilometres, VolumeUnit::Litres, unit};
        const FuelSummary summary = fuelSummary(bike.fillUps, units, 2030y / 1 / 1);
        for (const FuelFigures &period : {summary.last3Months, summary.last12Months, summary.allTime})
            if (!finite(period.economy) || !finite(period.costPerDistance) || !finite(period.costPerMonth))
                wrong("a figure that is not finite");
    }
}

// Reads the fuzzed bytes, saves what was read over the same file, and reads that again.
void fuelLog(const std::filesystem::path &folder, std::string_view bytes)
{
    const auto path = folder / fuelLogFileName;
    put(path, bytes);
    const auto read = readFuelLog(path);
    // Refusing the bytes is a proper answer; the promises below concern only a log that was read.
    if (!read)
        return;
    for (const BikeFuelLog &bike : read->bikes)
        checkFigures(bike);
    // The result is dropped: the call only has to get through whatever log was read.
    fuelExportCsv(read->bikes, {}, defaultFuelUnits("en_US"));

    const std::string written = fuelLogCsv(*read);
    if (!writeFuelLog(path, *read))
        wrong("the fuel log could not be written");
    const auto again = readFuelLog(path);
    if (!again)
        wrong("the written fuel log cannot be read");
    // Compared with the first serialisation and not with the fuzzed bytes, which may spell the
    // same log differently.
    if (fuelLogCsv(*again) != written)
        wrong("the fuel log did not read back the same");
    // Counted as well, for a row that changed sides between bikes and unread rows while the text
    // stayed equal.
    if (again->bikes.size() != read->bikes.size() || again->unread.size() != read->unread.size())
        wrong("the fuel log did not read back its bikes and unread rows");
}

void fuelUnits(const std::filesystem::path &folder, std::string_view bytes)
{
    const auto path = folder / fuelUnitsFileName;
    put(path, bytes);
    const auto read = readFuelUnits(path);
    if (!read)
        return;
    // Two entries for one bike with different units would fail here, since a lookup by key can
    // agree with only one of them.
    for (const BikeFuelUnits &b : read->bikes())
        if (read->unitsOf(b.bike, {}) != b.units)
            wrong("a bike's units are not found by its key");
    const std::string written = fuelUnitsCsv(*read);
    if (!writeFuelUnits(path, *read))
        wrong("the fuel units could not be written");
    const auto again = readFuelUnits(path);
    if (!again)
        wrong("the written fuel units cannot be read");
    if (!std::ranges::equal(again->bikes(), read->bikes()) || fuelUnitsCsv(*again) != written)
        wrong("the fuel units did not read back the same");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Made once and kept for all inputs; each check starts by overwriting its own file, so no
    // input sees the bytes of the one before.
    static const PrivateFolder folder;
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    fuelLog(folder.path, bytes);
    fuelUnits(folder.path, bytes);
    return 0;
}
