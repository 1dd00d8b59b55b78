#pragma once

#include "core/model/fuel/FuelUnits.h"
#include "core/model/imports/ColumnMapping.h"
#include "core/model/imports/ImportFormat.h"
#include "core/model/imports/ImportTables.h"
#include "core/model/imports/ImportedHistory.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Each tracker's columns and sections, and the words the readers share (kinds, units, categories): what the
// table reader of ImportReader.cpp needs to read any of them.
namespace moltrax {

enum Role : std::size_t {
    NoRole,
    DateRole,
    DayRole,
    MonthRole,
    YearRole,
    OdometerRole,
    QuantityRole,
    TotalCostRole,
    UnitPriceRole,
    FullRole,
    PartialRole,
    MissedRole,
    FuelingTypeRole, // Spritmonitor's 1 full, 2 partial, 3 first
    StationRole,     // the station, shop or place
    NotesRole,
    VehicleRole,
    KindRole,
    DescriptionRole,
    CategoryRole,
    RowDistanceRole, // a unit a row states for itself
    RowVolumeRole,
    RoleCount
};

Role roleOf(MappedColumn column);

// Units a column's name states.
struct ColumnUnits {
    std::optional<DistanceUnit> distance;
    std::optional<VolumeUnit> volume;
    bool gallons = false; // gallons that are the motorcycle's kind of gallon, US where it keeps litres

    bool operator==(const ColumnUnits &) const = default;
};

// A column's name as the readers compare it: "Odo (km)" is "odo" stating kilometres, "Total Cost ($)" is
// "totalcost"; case, blanks and "_-.?!/:" do not count.
struct ColumnName {
    std::string name;
    ColumnUnits units;
};
ColumnName columnName(std::string_view header);

struct ColumnWord {
    std::string_view name; // as columnName gives it
    Role role;
    ColumnUnits units{};
};

// How one table of a format is read.
struct TableRules {
    ImportKind kind = ImportKind::FillUp; // of every row, unless a kind column or the category says
    std::span<const ColumnWord> words;    // in the order that decides between two columns of one role
    std::string_view category;            // every row's expense category, where the table says (a tax table)
    bool kindByCategory = false;          // a service where its category is a shop's work, else an expense
};

// What a file says of its vehicle outside its rows (Fuelio's vehicle section, Fuelly's unit columns).
struct VehicleFacts {
    std::string name;
    std::optional<DistanceUnit> distance;
    std::optional<VolumeUnit> volume;
    std::string currency;
    std::map<std::string, std::string, std::less<>> categories; // a category's number to its name
};

struct TrackerFormat {
    std::optional<DateOrder> dateOrder; // where the tracker always writes dates one way
    std::optional<TableRules> (*rulesFor)(const ImportTable &table);
};

const TrackerFormat &trackerFormat(ImportFormat format);
ImportFormat detectFormat(const ImportTables &tables);
VehicleFacts vehicleFacts(const ImportTables &tables, const TrackerFormat &format);

std::optional<ImportKind> kindFromWords(std::string_view words);
// Whether the category names a shop's work ("Service", "Wartung", "Reparatur") rather than an expense.
bool isServiceCategory(std::string_view words);
// true for "Full", false for "Partial", in the trackers' words; nullopt for anything else.
std::optional<bool> fullOrPartial(std::string_view words);
std::optional<DistanceUnit> distanceUnitFromWord(std::string_view word);
std::optional<VolumeUnit> volumeUnitFromWord(std::string_view word, VolumeUnit gallonsLike);
// 1 to 12 for "Jan", "January", ...; nullopt otherwise.
std::optional<unsigned> monthFromName(std::string_view name);
// One of expenseCategories' symbols, else "other".
std::string expenseCategoryFromWords(std::string_view words);

} // namespace moltrax
