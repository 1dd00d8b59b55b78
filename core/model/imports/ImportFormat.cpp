/*
 * Gives each import format the phrase that previewText prints after "Format: ".
 */
#include "core/model/imports/ImportFormat.h"

namespace moltrax {

std::string_view formatName(ImportFormat format)
{
    switch (format) {
    case ImportFormat::Unknown:
        return "a file of unknown columns";
    case ImportFormat::Columns:
        return "a CSV file of named columns";
    case ImportFormat::Mapped:
        return "a CSV file read by your mapping";
    case ImportFormat::FuellyWeb:
        return "Fuelly web export";
    case ImportFormat::FuellyApp:
        return "Fuelly app (aCar) export";
    case ImportFormat::Fuelio:
        return "Fuelio backup";
    case ImportFormat::Drivvo:
        return "Drivvo export";
    case ImportFormat::LubeLoggerFuel:
        return "LubeLogger fuel records";
    case ImportFormat::LubeLoggerService:
        return "LubeLogger service records";
    case ImportFormat::LubeLoggerTax:
        return "LubeLogger tax records";
    case ImportFormat::SpritmonitorFuel:
        return "Spritmonitor fuelings";
    case ImportFormat::SpritmonitorCosts:
        return "Spritmonitor costs";
    case ImportFormat::RoadTrip:
        return "Road Trip export";
    case ImportFormat::SimplyAuto:
        return "Simply Auto export";
    }
    // The switch has no default, so a compiler that warns about unhandled enumerators can point at
    // a format added without a name. With the present cases this line is reached just by a value
    // that is no enumerator, and it keeps the function from running off its end.
    return "a CSV file";
}

} // namespace moltrax
