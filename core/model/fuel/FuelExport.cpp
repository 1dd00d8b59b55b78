/*
 * Writes the fuel logs of several bikes as one CSV text, a header and then a row for each fill-up.
 * Each bike's economy unit is looked up once, and economyFigures() then gives a list as long as
 * its log, so one index serves both. With no bikes the result is the header alone.
 */
#include "core/model/fuel/FuelExport.h"

#include "core/model/common/BoxNumber.h"
#include "core/model/fuel/FuelEconomy.h"
#include "core/model/service/ServiceDate.h"
#include "core/records/Csv.h"

#include <charconv>

namespace moltrax {

namespace {

// to_chars ignores the locale, so the decimal mark is a point everywhere. A value too long for the
// buffer gives an empty field.
std::string twoDecimals(double value)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

} // namespace

std::string fuelExportCsv(std::span<const BikeFuelLog> bikes, const FuelUnitsTable &units, const FuelUnits &defaults)
{
    std::string out;
    appendCsvRow(out, {"motorcycle", "date", "odometer", "distance_unit", "quantity", "quantity_unit", "total_cost",
                       "full", "missed", "economy", "economy_unit", "implausible"});
    for (const BikeFuelLog &bike : bikes) {
        const std::string name = spreadsheetText(bike.bike.name());
        const EconomyUnit economyUnit = units.unitsOf(bike.bike, defaults).economy;
        const auto economy = economyFigures(bike.fillUps, economyUnit);
        for (std::size_t i = 0; i < bike.fillUps.size(); ++i) {
            const FillUp &f = bike.fillUps[i];
            // The values must stay in the order of the header row above. An unknown cost is left
            // empty, not 0, and a fill-up without an economy says "no" under implausible.
            appendCsvRow(out, {name, isoDate(f.date), formatBoxNumber(f.odometer, "."), unitSymbol(f.distanceUnit),
                               formatBoxNumber(f.quantity, "."), unitSymbol(f.volumeUnit),
                               f.totalCost ? formatBoxNumber(*f.totalCost, ".") : std::string(), f.full ? "yes" : "no",
                               f.missed ? "yes" : "no", economy[i] ? twoDecimals(economy[i]->value) : std::string(),
                               unitSymbol(economyUnit), economy[i] && !economy[i]->plausible ? "yes" : "no"});
        }
    }
    return out;
}

} // namespace moltrax
