#pragma once

#include <optional>
#include <string_view>

namespace moltrax {

// No motorcycle comes near ten million miles; a longer reading is a typing slip, never a distance.
inline constexpr double odometerLimit = 10'000'000;

// The odometer box as a number: digits with optional thousands commas and decimals, and optionally a unit after
// them ("12,345", "12345.6 mi", "8000 miles"). nullopt for anything else, and for a reading of odometerLimit or
// more, so that every reading is a finite number that any integer type holds.
std::optional<double> readOdometer(std::string_view typed);

} // namespace moltrax
