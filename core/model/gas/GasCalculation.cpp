#include "core/model/gas/GasCalculation.h"

#include "core/model/common/BoxNumber.h"

#include <cmath>

namespace moltrax {

namespace {

// A step whose result does not fit a double fails and leaves its fresh value, 0.
double orZero(double value)
{
    return std::isfinite(value) ? value : 0;
}

} // namespace

double milesPerGallon(double distance, double gallons)
{
    if (gallons == 0)
        return 0;
    return orZero(std::floor(distance / gallons));
}

GasCalculation calculateGasMileage(std::string_view firstOdometer, std::string_view secondOdometer,
                                   std::string_view gallons, std::string_view decimalSeparator)
{
    const double gallonsValue = readBoxNumber(gallons);
    const double distance = orZero(readBoxNumber(secondOdometer) - readBoxNumber(firstOdometer));
    const double mileage = milesPerGallon(distance, gallonsValue);
    return {formatBoxNumber(distance, decimalSeparator), formatBoxNumber(mileage, decimalSeparator)};
}

} // namespace moltrax
