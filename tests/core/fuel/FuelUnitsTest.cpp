#include "core/model/fuel/FuelUnits.h"

#include <gtest/gtest.h>

using namespace moltrax;

namespace {

TEST(FuelUnits, DefaultsFollowTheLocalesCustom)
{
    using enum DistanceUnit;
    using enum VolumeUnit;
    using enum EconomyUnit;
    const struct {
        const char *locale;
        FuelUnits units;
    } cases[] = {
        {"en_US.UTF-8", {Miles, UsGallons, UsMpg}},  {"en-us", {Miles, UsGallons, UsMpg}},
        {"en_GB", {Miles, Litres, ImperialMpg}},     {"de_DE@euro", {Kilometres, Litres, LitresPer100Km}},
        {"ja_JP", {Kilometres, Litres, KmPerLitre}}, {"C", {Kilometres, Litres, LitresPer100Km}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(defaultFuelUnits(c.locale), c.units) << c.locale;
}

} // namespace
