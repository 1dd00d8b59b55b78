/*
 * Pins down the units a locale name gets by default, the symbol each unit is written as and read
 * back from, and the conversion of distances and volumes through kilometres and litres. Each test
 * walks through tables of its own and shares no state with the others.
 */
#include "core/model/fuel/FuelUnits.h"

#include <gtest/gtest.h>

using namespace moltrax;

namespace {

TEST(FuelUnits, DefaultsFollowTheLocalesCustom)
{
    using enum DistanceUnit;
    using enum VolumeUnit;
    using enum EconomyUnit;
    // The locale names come in several forms: "en_US.UTF-8" with an encoding, "en-us" with a
    // hyphen and a lower-case country, "de_DE@euro" with a modifier. "C" names no country and gets
    // kilometres, litres and L/100 km. en_GB is the mixed case: distances in miles, but volumes in
    // litres.
    const struct {
        const char *locale;
        FuelUnits units;
    } cases[] = {
        {"en_US.UTF-8", {Miles, UsGallons, UsMpg}},  {"en-us", {Miles, UsGallons, UsMpg}},
        {"en_LR", {Miles, UsGallons, UsMpg}},        {"my_MM", {Miles, UsGallons, UsMpg}},
        {"en_GB", {Miles, Litres, ImperialMpg}},     {"de_DE@euro", {Kilometres, Litres, LitresPer100Km}},
        {"ja_JP", {Kilometres, Litres, KmPerLitre}}, {"es_AR", {Kilometres, Litres, KmPerLitre}},
        {"vi_VN", {Kilometres, Litres, KmPerLitre}}, {"hi_IN", {Kilometres, Litres, KmPerLitre}},
        {"C", {Kilometres, Litres, LitresPer100Km}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(defaultFuelUnits(c.locale), c.units) << c.locale;
}

TEST(FuelUnits, EverySymbolReadsBackAsItsUnitAndNothingElseDoes)
{
    const std::pair<DistanceUnit, const char *> distances[] = {{DistanceUnit::Miles, "mi"},
                                                               {DistanceUnit::Kilometres, "km"}};
    for (const auto &[unit, symbol] : distances) {
        // Both directions are compared with the literal symbol, so a changed spelling fails even
        // if writing and reading still agree with each other.
        EXPECT_EQ(unitSymbol(unit), symbol);
        EXPECT_EQ(distanceUnitFromSymbol(symbol), unit) << symbol;
    }
    const std::pair<VolumeUnit, const char *> volumes[] = {
        {VolumeUnit::UsGallons, "US gal"}, {VolumeUnit::ImperialGallons, "imp gal"}, {VolumeUnit::Litres, "L"}};
    for (const auto &[unit, symbol] : volumes) {
        EXPECT_EQ(unitSymbol(unit), symbol);
        EXPECT_EQ(volumeUnitFromSymbol(symbol), unit) << symbol;
    }
    const std::pair<EconomyUnit, const char *> economies[] = {{EconomyUnit::UsMpg, "US mpg"},
                                                              {EconomyUnit::ImperialMpg, "imp mpg"},
                                                              {EconomyUnit::KmPerLitre, "km/L"},
                                                              {EconomyUnit::LitresPer100Km, "L/100 km"}};
    for (const auto &[unit, symbol] : economies) {
        EXPECT_EQ(unitSymbol(unit), symbol);
        EXPECT_EQ(economyUnitFromSymbol(symbol), unit) << symbol;
        // Litres per 100 km measures fuel used over a distance, so the smaller number is the
        // better one. The other three measure distance per volume.
        EXPECT_EQ(higherIsBetter(unit), unit != EconomyUnit::LitresPer100Km) << symbol;
    }
    // A symbol has to match in case and as a whole. "mpg" alone does not say which gallon is
    // meant, so it gives no unit rather than a guess.
    EXPECT_EQ(distanceUnitFromSymbol("MI"), std::nullopt);
    EXPECT_EQ(volumeUnitFromSymbol("l"), std::nullopt);
    EXPECT_EQ(economyUnitFromSymbol("mpg"), std::nullopt);
}

TEST(FuelUnits, ConvertsEachDistanceAndVolumeBothWays)
{
    // Each factor is the length of one unit in kilometres: 10 miles must give 16.09344 km, and
    // 16.09344 km must give 10 miles again.
    const std::pair<DistanceUnit, double> distances[] = {{DistanceUnit::Miles, 1.609344},
                                                         {DistanceUnit::Kilometres, 1}};
    for (const auto &[unit, km] : distances) {
        EXPECT_DOUBLE_EQ(kilometres(10, unit), 10 * km) << unitSymbol(unit);
        EXPECT_DOUBLE_EQ(fromKilometres(10 * km, unit), 10) << unitSymbol(unit);
    }
    // Here the factor is in litres, so 10 US gallons are 37.85411784 and 10 imperial gallons
    // 45.4609; mixing up the two gallons fails.
    const std::pair<VolumeUnit, double> volumes[] = {
        {VolumeUnit::UsGallons, 3.785411784}, {VolumeUnit::ImperialGallons, 4.54609}, {VolumeUnit::Litres, 1}};
    for (const auto &[unit, l] : volumes) {
        EXPECT_DOUBLE_EQ(litres(10, unit), 10 * l) << unitSymbol(unit);
        EXPECT_DOUBLE_EQ(fromLitres(10 * l, unit), 10) << unitSymbol(unit);
    }
}

} // namespace
