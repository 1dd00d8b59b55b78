/*
 * Converts distances, volumes and fuel economies between units, gives units their symbols and
 * picks default units from a locale name. Kilometres and litres are the common ground: a value
 * goes into them with kilometres() or litres() and out again with fromKilometres() or
 * fromLitres(). Reading a symbol searches the same unitSymbol() texts that writing uses, so the
 * two directions agree.
 */
#include "core/model/fuel/FuelUnits.h"

#include "core/model/common/AsciiText.h"

#include <algorithm>
#include <array>
#include <string>

namespace moltrax {

namespace {

// These three factors are exact by definition, so converting there and back loses no more than
// floating-point rounding.
constexpr double kmPerMile = 1.609344;
constexpr double litresPerUsGallon = 3.785411784;
constexpr double litresPerImperialGallon = 4.54609;

// Where people reckon fuel in kilometres per litre rather than litres per 100 km.
constexpr std::array kmPerLitreCountries = {"ar", "bd", "bo", "br", "cl", "co", "cr", "do", "ec", "gt",
                                            "hn", "id", "in", "jp", "kr", "mx", "ni", "np", "pa", "pe",
                                            "ph", "pk", "py", "sv", "th", "uy", "ve", "vn"};

// "en_US.UTF-8@euro" and "en-us" both give "us"; "C" and "POSIX" give nothing.
std::string countryOf(std::string_view localeName)
{
    // The encoding is cut off first, because its own hyphen would pass for the separator:
    // "C.UTF-8" uncut would give the country "8", while "C" gives none.
    localeName = localeName.substr(0, localeName.find_first_of(".@"));
    const auto separator = localeName.find_first_of("_-");
    if (separator == std::string_view::npos)
        return {};
    // For "en_" this is an empty text, as substr accepts a start equal to the length; it then
    // matches no country.
    return ascii::folded(localeName.substr(separator + 1, 2));
}

} // namespace

FuelUnits defaultFuelUnits(std::string_view localeName)
{
    const std::string country = countryOf(localeName);
    // Liberia and Myanmar sell fuel by the US gallon as the United States does.
    if (country == "us" || country == "lr" || country == "mm")
        return {DistanceUnit::Miles, VolumeUnit::UsGallons, EconomyUnit::UsMpg};
    // British pumps sell litres, yet riders and road tests still quote imperial mpg.
    if (country == "gb")
        return {DistanceUnit::Miles, VolumeUnit::Litres, EconomyUnit::ImperialMpg};
    // The array holds C strings, but comparing them with a std::string compares the text, not the
    // pointers.
    if (std::ranges::find(kmPerLitreCountries, country) != kmPerLitreCountries.end())
        return {DistanceUnit::Kilometres, VolumeUnit::Litres, EconomyUnit::KmPerLitre};
    return {DistanceUnit::Kilometres, VolumeUnit::Litres, EconomyUnit::LitresPer100Km};
}

std::string_view unitSymbol(DistanceUnit unit)
{
    return unit == DistanceUnit::Miles ? "mi" : "km";
}

std::string_view unitSymbol(VolumeUnit unit)
{
    switch (unit) {
    case VolumeUnit::UsGallons:
        return "US gal";
    case VolumeUnit::ImperialGallons:
        return "imp gal";
    case VolumeUnit::Litres:
        return "L";
    }
    return "L";
}

std::string_view unitSymbol(EconomyUnit unit)
{
    switch (unit) {
    case EconomyUnit::UsMpg:
        return "US mpg";
    case EconomyUnit::ImperialMpg:
        return "imp mpg";
    case EconomyUnit::KmPerLitre:
        return "km/L";
    case EconomyUnit::LitresPer100Km:
        return "L/100 km";
    }
    return "L/100 km";
}

namespace {

// The type of the units picks the unitSymbol overload. A unit left out of a caller's list would
// still be written but could not be read back, so a new enumerator belongs there too.
template <typename Unit, std::size_t N>
std::optional<Unit> fromSymbol(std::string_view symbol, const std::array<Unit, N> &units)
{
    for (const Unit unit : units)
        if (unitSymbol(unit) == symbol)
            return unit;
    return std::nullopt;
}

} // namespace

std::optional<DistanceUnit> distanceUnitFromSymbol(std::string_view symbol)
{
    return fromSymbol(symbol, std::array{DistanceUnit::Miles, DistanceUnit::Kilometres});
}

std::optional<VolumeUnit> volumeUnitFromSymbol(std::string_view symbol)
{
    return fromSymbol(symbol, std::array{VolumeUnit::UsGallons, VolumeUnit::ImperialGallons, VolumeUnit::Litres});
}

std::optional<EconomyUnit> economyUnitFromSymbol(std::string_view symbol)
{
    return fromSymbol(symbol, std::array{EconomyUnit::UsMpg, EconomyUnit::ImperialMpg, EconomyUnit::KmPerLitre,
                                         EconomyUnit::LitresPer100Km});
}

double kilometres(double distance, DistanceUnit unit)
{
    return unit == DistanceUnit::Miles ? distance * kmPerMile : distance;
}

double fromKilometres(double km, DistanceUnit unit)
{
    return unit == DistanceUnit::Miles ? km / kmPerMile : km;
}

double distanceInUnit(double distance, DistanceUnit from, DistanceUnit to)
{
    return from == to ? distance : fromKilometres(kilometres(distance, from), to);
}

double litres(double quantity, VolumeUnit unit)
{
    switch (unit) {
    case VolumeUnit::UsGallons:
        return quantity * litresPerUsGallon;
    case VolumeUnit::ImperialGallons:
        return quantity * litresPerImperialGallon;
    case VolumeUnit::Litres:
        return quantity;
    }
    return quantity;
}

double fromLitres(double l, VolumeUnit unit)
{
    // Dividing by the litres in one unit undoes litres() with the same factors: 37.85411784 L in
    // US gallons is 37.85411784 / 3.785411784 = 10.
    return l / litres(1.0, unit);
}

double economyIn(double km, double l, EconomyUnit unit)
{
    switch (unit) {
    case EconomyUnit::UsMpg:
        // Both amounts are converted before dividing: 160.9344 km on 7.570823568 L is 100 miles on
        // 2 US gallons, so 50 mpg.
        return (km / kmPerMile) / (l / litresPerUsGallon);
    case EconomyUnit::ImperialMpg:
        return (km / kmPerMile) / (l / litresPerImperialGallon);
    case EconomyUnit::KmPerLitre:
        return km / l;
    case EconomyUnit::LitresPer100Km:
        // The ratio is turned over here: 5 L on 80 km gives 100 * 5 / 80 = 6.25, where km/L gives
        // 16.
        return 100.0 * l / km;
    }
    return km / l;
}

bool higherIsBetter(EconomyUnit unit)
{
    return unit != EconomyUnit::LitresPer100Km;
}

} // namespace moltrax
