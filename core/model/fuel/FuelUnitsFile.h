#pragma once

#include "core/model/fuel/FuelLog.h"
#include "core/model/fuel/FuelUnits.h"
#include "core/records/FileError.h"

#include <expected>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace moltrax {

// The units each motorcycle's fuel log is shown in, in the Moltrax folder beside the log (docs/fuel-log.md). A bike
// that has none there is shown in the units of the rider's locale.
inline constexpr std::string_view fuelUnitsFileName = "fuelunits.csv";

struct BikeFuelUnits {
    FuelBike bike;
    FuelUnits units;

    bool operator==(const BikeFuelUnits &) const = default;
};

// Bikes are looked up by key, so a table of many thousands reads and answers in time in proportion to it.
class FuelUnitsTable {
public:
    // In the order they were first set, as the file keeps them.
    std::span<const BikeFuelUnits> bikes() const { return rows; }

    // The bike's units (matched by FuelBike::key), or `fallback` when it has none.
    FuelUnits unitsOf(const FuelBike &bike, const FuelUnits &fallback) const;
    // A bike already in the table keeps its place and its spelling.
    void set(const FuelBike &bike, const FuelUnits &units);

private:
    std::vector<BikeFuelUnits> rows;
    std::unordered_map<std::string, std::size_t> byKey; // into rows
};

// A missing file is an empty table. A row that cannot be read is left out: the bike then shows the locale's units
// until the rider chooses again. A file without the header's columns is an error.
std::expected<FuelUnitsTable, FileError> readFuelUnits(const std::filesystem::path &name);
// Replaces the file through the atomic record writer.
std::expected<void, FileError> writeFuelUnits(const std::filesystem::path &name, const FuelUnitsTable &table);
// Reads the file, hands it to `change` and writes what it became, holding the file's lock (FileLock) from the
// read to the rename, so that a bike's units set elsewhere meanwhile are kept. The table as written.
std::expected<FuelUnitsTable, FileError> changeFuelUnits(const std::filesystem::path &name,
                                                         const std::function<void(FuelUnitsTable &)> &change);
std::string fuelUnitsCsv(const FuelUnitsTable &table);

} // namespace moltrax
