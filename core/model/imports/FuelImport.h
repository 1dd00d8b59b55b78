#pragma once

#include "core/model/fuel/FuelLog.h"
#include "core/model/fuel/FuelUnits.h"
#include "core/model/imports/ImportedHistory.h"

#include <cstddef>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace moltrax {

struct FuelImportOptions {
    DistanceUnit distance = DistanceUnit::Miles; // of the file's odometer readings
    // Of a quantity or fuel column. A gallons column holds these gallons when they are gallons, else US gallons;
    // a liters or litres column holds litres.
    VolumeUnit volume = VolumeUnit::UsGallons;
    // How day and month stand in dates that do not say; nullopt lets the file as a whole decide.
    std::optional<DateOrder> dateOrder;
    // Kept as each fill-up's source: the name of the file, so that the log knows where its own history begins.
    std::string source;
};

// The options for importing into a bike kept in these units.
FuelImportOptions importOptionsFor(const FuelUnits &units);

struct FuelImportProblem {
    std::size_t line = 0; // where the row starts in the file, counted from 1
    std::string reason;   // a sentence: "The quantity "abc" is not a number."

    bool operator==(const FuelImportProblem &) const = default;
};

// What an import would do, before anything is written.
struct FuelImportPreview {
    std::vector<FillUp> toAdd;  // by date, in the options' units
    std::size_t duplicates = 0; // rows with the date and odometer of a fill-up in the log or earlier in the file
    std::vector<FuelImportProblem> unreadable; // by line; no row to add depends on them
    char separator = ',';
    char decimalMark = '.';
    DateOrder dateOrder = DateOrder::MonthFirst;
    // Set when the file cannot tell days from months, saying how its dates were read; the window may then import
    // again with the other DateOrder.
    std::string dateNotice;
};

// The fill-ups alone of a file of one vehicle, for the fuel log's import window until it shows the whole
// preview (ImportPreview.h): read by readImport, so every format it knows is read here too.
// Reads another fuel tracker's CSV export for the bike whose fill-ups are `existing` (by date, as a log keeps
// them). Columns are found by name in any order, case, blanks, "_" and "-" ignored, and a unit in brackets
// after a name too ("Odometer (km)"):
//   date, fuelup_date; odometer, mileage; gallons, liters, litres, quantity, fuel; total cost, cost, price;
//   partial_fuelup, isfilltofull, full; missedfuelup, missed; notes; station
// where several columns name the same thing, the first of this list wins. The separator is "," or ";", as the
// header shows; the decimal mark "." or ",", as the numbers of the whole file show (by custom "," after ";").
// Dates are ISO (a time after them ignored), M/D/YYYY or D.M.YYYY; which of day and month comes first in the
// latter is decided by the whole file. A row that cannot be read, or whose odometer does not fit between the
// fill-ups around it, is listed with its reason; where the readings disagree, the fewest rows are refused.
// Only a file without a date, odometer or quantity column, or with a quote left open, is refused whole.
std::expected<FuelImportPreview, std::string> importFuelCsv(std::string_view text, std::span<const FillUp> existing,
                                                            const FuelImportOptions &options);

} // namespace moltrax
