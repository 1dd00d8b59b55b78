#pragma once

#include <string_view>

namespace moltrax {

// The trackers whose exports are known by their header or their sections (docs/import.md).
enum class ImportFormat {
    Unknown,           // no column we can name: the rider maps the columns
    Columns,           // another tracker's CSV whose columns are named by the usual words
    Mapped,            // read by a mapping the rider made
    FuellyWeb,         // fuelly.com's fuel-up export
    FuellyApp,         // the Fuelly app (formerly aCar): fill-ups and services in one file
    Fuelio,            // a Fuelio backup: ## Vehicle, ## Log, ## CostCategories, ## Costs
    Drivvo,            // ##Refuelling, ##Service, ##Expense, in English, Portuguese or Spanish
    LubeLoggerFuel,    // LubeLogger's fuel records
    LubeLoggerService, // LubeLogger's service, repair or upgrade records
    LubeLoggerTax,     // LubeLogger's tax records
    SpritmonitorFuel,  // Spritmonitor's fuelings, German or English
    SpritmonitorCosts, // Spritmonitor's costs, German or English
    RoadTrip,          // Road Trip: a preamble, then FUEL RECORDS, MAINTENANCE RECORDS, ...
    SimplyAuto,        // Simply Auto's fuel or service log, the date in Day, Month, Year columns
};

// "Fuelly web export", "LubeLogger fuel records": as the preview names the file.
std::string_view formatName(ImportFormat format);

// Which tracker wrote the text, from its header or its sections; a leading byte order mark and CR LF line ends are
// allowed. Unknown when no reader knows it and its header names no date column.
ImportFormat detectImportFormat(std::string_view text);

} // namespace moltrax
