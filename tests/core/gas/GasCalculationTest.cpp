/*
 * Feeds the texts of two odometer boxes and a gallons box to the mileage calculation and compares
 * the distance and mileage it returns, also as texts. The distance keeps its fraction and sign,
 * while the mileage is rounded down to a whole number.
 */
#include "core/model/gas/GasCalculation.h"
#include "support/files/Printers.h"

#include <gtest/gtest.h>

using namespace moltrax;

namespace {

TEST(GasCalculation, MileageIsRoundedTowardsMinusInfinity)
{
    struct Case {
        const char *first, *second, *gallons;
        const char *distance, *mileage;
    };
    // 100 / 10.38 is about 9.63 and gives 9, but -9.63 gives -10, not -9. "65,000" is read only up
    // to its comma, as 65, so the distance is 65100 - 65 = 65035.
    const Case cases[] = {
        {"65000", "65100", "10.38", "100", "9"},
        {"65100", "65000", "10.38", "-100", "-10"},
        {"65000", "65100", "-10.38", "100", "-10"},
        {"65000", "65100", "4", "100", "25"},
        {"65100", "65000", "4", "-100", "-25"}, // an exact quotient is not rounded further
        // No division for 0 gallons, however the box says it.
        {"65000", "65100", "0", "100", "0"},
        {"65000", "65100", "", "100", "0"},
        {"65000", "65100", "abc", "100", "0"},
        {"65000", "65100", "-0", "100", "0"},
        {"65,000", "65100", "10.38", "65035", "6265"},
        {"", "", "", "0", "0"},
        {"65000", "65000.5", "1", "0.5", "0"},
        {"0", "100", "1e-300", "100", "1e+302"},
        // Results beyond a double: the step fails and leaves 0.
        {"-1e308", "1e308", "1", "0", "0"},
        {"0", "1e300", "1e-300", "1e+300", "0"},
    };
    for (const Case &c : cases) {
        const auto result = calculateGasMileage(c.first, c.second, c.gallons, ".");
        EXPECT_EQ(result, (GasCalculation{c.distance, c.mileage}))
            << c.first << " to " << c.second << " on " << c.gallons << " gallons";
    }
    // The last argument is the decimal point of the results only: "65000.5" is still read with a
    // dot.
    EXPECT_EQ(calculateGasMileage("65000", "65000.5", "1", ","), (GasCalculation{"0,5", "0"}));
}

} // namespace
