#pragma once

#include <string>
#include <string_view>

namespace moltrax {

// What one Calculate of the gas mileage tool leaves behind: both numbers as the report shows them.
struct GasCalculation {
    std::string distanceText; // miles between the two fill-ups
    std::string mileageText;  // whole miles per gallon

    bool operator==(const GasCalculation &) const = default;
};

// The distance divided by the gallons, rounded towards minus infinity (100 / 10.38 gives 9, -100 / 10.38 gives
// -10). No division is made for 0 gallons, which gives 0, and a quotient too large for a double also gives 0.
double milesPerGallon(double distance, double gallons);

// Calculate from the three boxes' texts, each read by readBoxNumber: the distance is the second odometer reading
// minus the first (0 when the difference is too large for a double), and both results are written by
// formatBoxNumber with the user's decimal separator.
GasCalculation calculateGasMileage(std::string_view firstOdometer, std::string_view secondOdometer,
                                   std::string_view gallons, std::string_view decimalSeparator);

} // namespace moltrax
