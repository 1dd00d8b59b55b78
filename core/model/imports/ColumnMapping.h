#pragma once

#include "core/model/fuel/FuelUnits.h"
#include "core/model/imports/ImportedHistory.h"
#include "core/records/FileError.h"

#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace moltrax {

// What one column of a file nobody knows holds, as the rider names it in the mapping step.
enum class MappedColumn {
    Ignored,
    Date,
    Odometer,
    Quantity,  // fuel put in
    TotalCost, // what the whole row cost
    UnitPrice, // the price of one litre or gallon
    Full,      // yes when the tank was filled up
    Partial,   // yes when it was not
    Missed,    // yes when a fill-up before it was not recorded
    Station,
    Notes,
    Vehicle,     // several vehicles in one file
    Description, // of a service or an expense
    Category,    // of an expense
};

// Every value in the order the mapping step offers them, and its name there: "Ignored", "Date", "Total cost", ...
inline constexpr MappedColumn allMappedColumns[] = {
    MappedColumn::Ignored,     MappedColumn::Date,      MappedColumn::Odometer, MappedColumn::Quantity,
    MappedColumn::TotalCost,   MappedColumn::UnitPrice, MappedColumn::Full,     MappedColumn::Partial,
    MappedColumn::Missed,      MappedColumn::Station,   MappedColumn::Notes,    MappedColumn::Vehicle,
    MappedColumn::Description, MappedColumn::Category};
std::string_view mappedColumnName(MappedColumn column);

// How to read a file nobody knows: which column is what, and how its dates and numbers are written.
struct ColumnMapping {
    std::vector<std::string> header;      // the file's column names, as it spells them
    std::vector<MappedColumn> columns;    // one a header column
    ImportKind kind = ImportKind::FillUp; // what every row is
    char separator = ',';
    char decimalMark = '.';
    DateOrder dateOrder = DateOrder::MonthFirst;
    DistanceUnit distance = DistanceUnit::Miles;
    VolumeUnit volume = VolumeUnit::UsGallons;

    bool operator==(const ColumnMapping &) const = default;
};

// The file's header and its first `count` rows after it (row 0 is the header), each split by `separator` as the
// readers split rows: quotes read, a byte order mark, CR LF and rows of blanks skipped. For the mapping step, which
// shows each column's first values and splits the columns again when the rider picks another separator.
std::vector<std::vector<std::string>> firstRows(std::string_view text, char separator, std::size_t count);

// A first mapping for the mapping step: the header split by the separator it shows, each column named where its
// name says what it is, the decimal mark and date order the rows show.
ColumnMapping suggestedMapping(std::string_view text);

// What the rider must still name before the mapping can read rows ("Name the date column."), or nullopt.
std::optional<std::string> mappingProblem(const ColumnMapping &mapping);

// The mappings the rider made, remembered for files with the same header (docs/import.md), in the Moltrax folder.
inline constexpr std::string_view importMappingsFileName = "importmappings.csv";

class ImportMappings {
public:
    // The mapping made for a file with this header (case and blanks of the names ignored), or nullopt.
    std::optional<ColumnMapping> find(std::span<const std::string> header) const;
    // Replaces the one remembered for the same header.
    void remember(const ColumnMapping &mapping);
    std::span<const ColumnMapping> all() const { return mappings; }

private:
    std::vector<ColumnMapping> mappings;
};

// A missing file remembers nothing; a row that cannot be read is left out.
std::expected<ImportMappings, FileError> readImportMappings(const std::filesystem::path &name);
std::expected<void, FileError> writeImportMappings(const std::filesystem::path &name, const ImportMappings &mappings);
// Reads the file, remembers `mapping` and writes it back under the file's lock.
std::expected<void, FileError> rememberImportMapping(const std::filesystem::path &name, const ColumnMapping &mapping);

} // namespace moltrax
