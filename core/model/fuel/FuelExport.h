#pragma once

#include "core/model/fuel/FuelLog.h"
#include "core/model/fuel/FuelUnits.h"
#include "core/model/fuel/FuelUnitsFile.h"

#include <span>
#include <string>

namespace moltrax {

// The fill-ups of these bikes as CSV (RFC 4180) for spreadsheets and other programs: valid UTF-8, every row
// ended by CR LF, the header row
//   motorcycle,date,odometer,distance_unit,quantity,quantity_unit,total_cost,full,missed,economy,economy_unit,
//   implausible
// then a row a fill-up, bike by bike and each by date. Readings and quantities stand as they were entered, in
// their own units; full and missed are yes or no; the economy is that fill-up's, in its bike's economy unit
// (from `units`, else `defaults`) with 2 decimals, empty where it has none; implausible is yes where that figure
// is one no motorcycle gives (plausibleEconomy), which the window's averages leave out, else no.
std::string fuelExportCsv(std::span<const BikeFuelLog> bikes, const FuelUnitsTable &units, const FuelUnits &defaults);

} // namespace moltrax
