#pragma once

#include <optional>
#include <string_view>

namespace moltrax {

enum class DistanceUnit { Miles, Kilometres };
enum class VolumeUnit { UsGallons, ImperialGallons, Litres };
enum class EconomyUnit { UsMpg, ImperialMpg, KmPerLitre, LitresPer100Km };

// The units one motorcycle's fuel log is kept and shown in.
struct FuelUnits {
    DistanceUnit distance = DistanceUnit::Miles;
    VolumeUnit volume = VolumeUnit::UsGallons;
    EconomyUnit economy = EconomyUnit::UsMpg;

    bool operator==(const FuelUnits &) const = default;
};

// The units a rider in that locale ("en_US", "de_DE.UTF-8", "en-GB") expects: miles, US gallons and mpg in the
// United States; miles, litres and imperial mpg in the United Kingdom; km/L where that is the custom; kilometres,
// litres and L/100 km everywhere else, and for a locale without a country ("C").
FuelUnits defaultFuelUnits(std::string_view localeName);

// The symbols the files and the window show: "mi", "km"; "US gal", "imp gal", "L"; "US mpg", "imp mpg", "km/L",
// "L/100 km". Reading them back is exact (case and all), as the files are ours.
std::string_view unitSymbol(DistanceUnit unit);
std::string_view unitSymbol(VolumeUnit unit);
std::string_view unitSymbol(EconomyUnit unit);
std::optional<DistanceUnit> distanceUnitFromSymbol(std::string_view symbol);
std::optional<VolumeUnit> volumeUnitFromSymbol(std::string_view symbol);
std::optional<EconomyUnit> economyUnitFromSymbol(std::string_view symbol);

double kilometres(double distance, DistanceUnit unit);
double fromKilometres(double km, DistanceUnit unit);
// The distance in unit `to`; as it stands where the units are the same, so a reading keeps its exact figure.
double distanceInUnit(double distance, DistanceUnit from, DistanceUnit to);
double litres(double quantity, VolumeUnit unit);
double fromLitres(double l, VolumeUnit unit);
// The economy of `km` driven on `l` litres in `unit`; both must be above 0.
double economyIn(double km, double l, EconomyUnit unit);

// True for units where a higher figure means less fuel burnt (mpg, km/L); false for L/100 km.
bool higherIsBetter(EconomyUnit unit);

} // namespace moltrax
