/*
 * Keeps the fuel units of each bike in a table and stores it as CSV, a header and then a row a
 * bike. The table pairs a vector, which holds the order, with a map from bike key to vector index;
 * set() keeps the two in step, and reading fills the table through it too. A change runs read,
 * callback and write under one lock.
 */
#include "core/model/fuel/FuelUnitsFile.h"

#include "core/records/Csv.h"
#include "core/records/FileLock.h"
#include "core/records/OwnFile.h"
#include "core/records/TextEncoding.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>

namespace moltrax {

namespace {

// The order matters twice: fuelUnitsCsv writes its values in it, and readFuelUnits asks for fields
// by these positions, 0 to 6.
constexpr std::array<std::string_view, 7> columnNames = {"vin",           "year",          "make",        "model",
                                                         "distance_unit", "quantity_unit", "economy_unit"};

} // namespace

FuelUnits FuelUnitsTable::unitsOf(const FuelBike &bike, const FuelUnits &fallback) const
{
    const auto it = byKey.find(bike.key());
    return it == byKey.end() ? fallback : rows[it->second].units;
}

void FuelUnitsTable::set(const FuelBike &bike, const FuelUnits &units)
{
    // The size is taken before the push, so it is the new row's index: with two rows, a new key
    // maps to 2. A known key keeps its old index.
    const auto [it, added] = byKey.try_emplace(bike.key(), rows.size());
    if (added)
        rows.push_back({bike, units});
    else
        rows[it->second].units = units;
}

std::string fuelUnitsCsv(const FuelUnitsTable &table)
{
    std::string out;
    appendCsvRow(out, std::vector<std::string>(columnNames.begin(), columnNames.end()));
    for (const BikeFuelUnits &b : table.bikes())
        appendCsvRow(out, {b.bike.vin, b.bike.year, b.bike.make, b.bike.model, unitSymbol(b.units.distance),
                           unitSymbol(b.units.volume), unitSymbol(b.units.economy)});
    return out;
}

std::expected<void, FileError> writeFuelUnits(const std::filesystem::path &name, const FuelUnitsTable &table)
{
    return replaceOwnFile(name, fuelUnitsCsv(table));
}

std::expected<FuelUnitsTable, FileError> changeFuelUnits(const std::filesystem::path &name,
                                                         const std::function<void(FuelUnitsTable &)> &change)
{
    const auto lock = FileLock::acquire(name);
    if (!lock)
        return std::unexpected(lock.error());
    // A failed read returns before the callback and the write, so the file is not replaced.
    auto table = readFuelUnits(name);
    if (!table)
        return std::unexpected(table.error());
    change(*table);
    if (auto written = writeFuelUnits(name, *table); !written)
        return std::unexpected(written.error());
    return std::move(*table);
}

std::expected<FuelUnitsTable, FileError> readFuelUnits(const std::filesystem::path &name)
{
    return readOwnFile<FuelUnitsTable>(name, [&](std::string_view text) -> std::expected<FuelUnitsTable, FileError> {
        FuelUnitsTable table;
        CsvScanner scanner(text);
        const auto quoteLeftOpen = [&] { return std::unexpected(FileError{name, csvErrorText(*scanner.error())}); };
        if (!scanner.next()) {
            if (scanner.error())
                return quoteLeftOpen();
            return table;
        }
        // A CSV error found further on is reported in place of the missing column.
        const auto notAUnitsFile = [&](std::string reason) {
            if (const auto open = skipToCsvError(scanner))
                reason = csvErrorText(*open);
            return std::unexpected(FileError{name, std::move(reason)});
        };
        // Maps each column to its place in the file's header, so the file may order its columns
        // otherwise or hold more: with "make" first and "vin" second, at[0] is 1.
        std::array<std::size_t, columnNames.size()> at{};
        const auto header = scanner.fields();
        for (std::size_t k = 0; k < columnNames.size(); ++k) {
            const auto it = std::ranges::find(header, columnNames[k]);
            if (it == header.end())
                return notAUnitsFile("not a fuel units file: it has no " + std::string(columnNames[k]) + " column");
            at[k] = static_cast<std::size_t>(it - header.begin());
        }
        while (scanner.next()) {
            const auto fields = scanner.fields();
            const auto field = [&](std::size_t k) -> std::string {
                return at[k] < fields.size() ? decodeText(fields[at[k]]) : std::string();
            };
            const auto distance = distanceUnitFromSymbol(field(4));
            const auto volume = volumeUnitFromSymbol(field(5));
            const auto economy = economyUnitFromSymbol(field(6));
            // A bike listed twice keeps the first row's place and spelling but takes the later
            // row's units, since set() overwrites them.
            if (distance && volume && economy)
                table.set({field(0), field(1), field(2), field(3)}, {*distance, *volume, *economy});
        }
        // The loop also ends on an error, so without this check a table cut short would pass for
        // the whole file.
        if (scanner.error())
            return quoteLeftOpen();
        return table;
    });
}

} // namespace moltrax
