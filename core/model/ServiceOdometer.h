#pragma once

#include <optional>
#include <string_view>

namespace moltrax {

// The odometer box as a number: digits with optional thousands commas and decimals, and optionally a unit after
// them ("12,345", "12345.6 mi", "8000 miles"). nullopt for anything else.
std::optional<double> readOdometer(std::string_view typed);

} // namespace moltrax
