/*
 * Checks the CSV export of fuel logs, where each fill-up becomes a row with its bike's name and
 * the economy worked out for it. The readings and quantities stay in the units they were entered
 * in, while the economy is given in the unit chosen for the bike, or in the defaults when none was
 * set.
 */
#include "core/model/fuel/FuelExport.h"
#include "FuelFillUps.h"

#include <gtest/gtest.h>
#include <string>

using namespace moltrax;

namespace {

TEST(FuelExport, OneRowAFillUpWithItsEconomyInItsBikesUnit)
{
    FuelLog log;
    log.logOf({"", "2019", "Triumph", "Bonneville T120, \"Black\""}).fillUps = {
        fillUp("2024-04-01", 8000, 12, DistanceUnit::Kilometres, VolumeUnit::Litres),
        missed(fillUp("2024-04-09", 8300.5, 14, DistanceUnit::Kilometres, VolumeUnit::Litres)),
        fillUp("2024-04-16", 8600.5, 15, DistanceUnit::Kilometres, VolumeUnit::Litres),
    };
    log.logOf({"1HD1FRW", "2004", "Harley-Davidson", "Road King"}).fillUps = {
        costing(14, fillUp("2024-03-07", 12000, 3.5)),
        costing(5.1, partial(fillUp("2024-03-09", 12100, 1.25))),
        costing(12.6, fillUp("2024-03-14", 12250, 3)),
    };
    // Half a gallon for 150 miles: a quantity typed without its first digit.
    log.logOf({"", "1999", "Honda", "Shadow"}).fillUps = {fillUp("2024-05-01", 500, 3), fillUp("2024-05-08", 650, 0.5)};
    FuelUnitsTable units;
    // The log keeps its bikes by name, so index 2 is the Triumph although it was added first. The
    // other two fall back to the en_US defaults.
    units.set(log.bikes[2].bike, {DistanceUnit::Kilometres, VolumeUnit::Litres, EconomyUnit::LitresPer100Km});

    // The figures are 150 / 0.5 = 300.00, marked implausible but still written; 250 / (1.25 + 3) =
    // 58.82, with the partial's fuel counted in; and 300 km on 15 L = 5.00. A row without a figure
    // still names its unit.
    EXPECT_EQ(fuelExportCsv(log.bikes, units, defaultFuelUnits("en_US")),
              "motorcycle,date,odometer,distance_unit,quantity,quantity_unit,total_cost,full,missed,economy,"
              "economy_unit,implausible\r\n"
              "1999 Honda Shadow,2024-05-01,500,mi,3,US gal,,yes,no,,US mpg,no\r\n"
              "1999 Honda Shadow,2024-05-08,650,mi,0.5,US gal,,yes,no,300.00,US mpg,yes\r\n"
              "2004 Harley-Davidson Road King,2024-03-07,12000,mi,3.5,US gal,14,yes,no,,US mpg,no\r\n"
              "2004 Harley-Davidson Road King,2024-03-09,12100,mi,1.25,US gal,5.1,no,no,,US mpg,no\r\n"
              "2004 Harley-Davidson Road King,2024-03-14,12250,mi,3,US gal,12.6,yes,no,58.82,US mpg,no\r\n"
              "\"2019 Triumph Bonneville T120, \"\"Black\"\"\",2024-04-01,8000,km,12,L,,yes,no,,L/100 km,no\r\n"
              "\"2019 Triumph Bonneville T120, \"\"Black\"\"\",2024-04-09,8300.5,km,14,L,,yes,yes,,L/100 km,no\r\n"
              "\"2019 Triumph Bonneville T120, \"\"Black\"\"\",2024-04-16,8600.5,km,15,L,,yes,no,5.00,L/100 km,no\r\n");
    // Without bikes the header is still written.
    EXPECT_EQ(fuelExportCsv({}, units, defaultFuelUnits("en_US")),
              "motorcycle,date,odometer,distance_unit,quantity,quantity_unit,total_cost,full,missed,economy,"
              "economy_unit,implausible\r\n");
}

} // namespace
