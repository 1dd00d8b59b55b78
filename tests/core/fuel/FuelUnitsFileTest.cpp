/*
 * Writes a table of fuel units per motorcycle as CSV, checks the exact bytes, then reads the file
 * back and looks bikes up in it. The whole test works on one file in one temporary folder. Its
 * second half overwrites that file with hand-written rows, so the steps depend on their order.
 */
#include "core/model/fuel/FuelUnitsFile.h"
#include "support/files/Bytes.h"
#include "support/files/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace moltrax;

namespace {

TEST(FuelUnitsFile, KeepsEachBikesUnitsAndFallsBackToTheLocales)
{
    const FuelBike roadKing{"1HD1FRW", "2004", "Harley-Davidson", "Road King"};
    const FuelBike bonneville{"", "2019", "Triumph", "Bonneville"};
    TempFolder folder;
    FuelUnitsTable units;
    units.set(roadKing, {DistanceUnit::Kilometres, VolumeUnit::Litres, EconomyUnit::KmPerLitre});
    units.set(bonneville, {DistanceUnit::Miles, VolumeUnit::Litres, EconomyUnit::ImperialMpg});
    ASSERT_TRUE(writeFuelUnits(folder / fuelUnitsFileName, units));
    EXPECT_EQ(readBytes(folder / fuelUnitsFileName), "vin,year,make,model,distance_unit,quantity_unit,economy_unit\r\n"
                                                     "1HD1FRW,2004,Harley-Davidson,Road King,km,L,km/L\r\n"
                                                     ",2019,Triumph,Bonneville,mi,L,imp mpg\r\n");
    const auto read = readFuelUnits(folder / fuelUnitsFileName);
    ASSERT_TRUE(read);
    EXPECT_TRUE(std::ranges::equal(read->bikes(), units.bikes()));
    const FuelUnits fallback = defaultFuelUnits("en_US");
    // The make is in lower case here and still finds the Triumph row. Imperial mpg can only come
    // from that row, since the en_US fallback has US mpg.
    EXPECT_EQ(read->unitsOf({"", "2019", "triumph", "Bonneville"}, fallback).economy, EconomyUnit::ImperialMpg);
    // One different year, 2020 for 2019, is enough to miss the row and get the fallback unchanged.
    EXPECT_EQ(read->unitsOf({"", "2020", "Triumph", "Bonneville"}, fallback), fallback);

    // A later row of the same bike, however spelt, changes its units in its place.
    writeBytes(folder / fuelUnitsFileName, "vin,year,make,model,distance_unit,quantity_unit,economy_unit\r\n"
                                           "1HD1FRW,2004,Harley-Davidson,Road King,km,L,km/L\r\n"
                                           ",2019,Triumph,Bonneville,mi,L,imp mpg\r\n"
                                           " 1hd1frw ,,,,mi,US gal,US mpg\r\n");
    const auto twice = readFuelUnits(folder / fuelUnitsFileName);
    ASSERT_TRUE(twice);
    // Three rows give two bikes: the last row has only a VIN, in lower case between spaces, yet it
    // counts as 1HD1FRW.
    ASSERT_EQ(twice->bikes().size(), 2u);
    EXPECT_EQ(twice->bikes()[0].bike, roadKing);
    EXPECT_EQ(twice->unitsOf(roadKing, fallback), defaultFuelUnits("en_US"));
    EXPECT_EQ(twice->bikes()[1].bike, bonneville);

    // A file that does not exist reads as an empty table, not as an error.
    const auto missing = readFuelUnits(folder / "none.csv");
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->bikes().empty());
}

} // namespace
