#pragma once

#include "core/model/fuel/FuelUnits.h"
#include "core/model/history/ServiceHistoryGrouping.h"
#include "core/records/FileError.h"

#include <chrono>
#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace moltrax {

// The fuel log's file in the Moltrax folder: every motorcycle's fill-ups, one row each (docs/fuel-log.md).
inline constexpr std::string_view fuelLogFileName = "fuellog.csv";

// A motorcycle as its service files name it: fill-ups belong to the same bike as the services whose
// motorcycleKey matches.
struct FuelBike {
    std::string vin;
    std::string year;
    std::string make;
    std::string model;

    // The bike the service history found, as its services spell it.
    static FuelBike of(const MotorcycleHistory &motorcycle);

    // The VIN when there is one, else year, make and model, without case and surrounding blanks.
    std::string key() const;
    // "2004 Harley-Davidson Road King", as the service history names it.
    std::string name() const;

    bool operator==(const FuelBike &) const = default;
};

struct FillUp {
    std::chrono::year_month_day date{};
    double odometer = 0;
    DistanceUnit distanceUnit = DistanceUnit::Miles; // of this odometer reading, kept as it was entered
    double quantity = 0;
    VolumeUnit volumeUnit = VolumeUnit::UsGallons;
    std::optional<double> totalCost; // what the whole fill-up cost; nullopt when not known
    bool full = true;                // the tank was filled up, rather than topped up partly
    bool missed = false;             // a fill-up before this one was not recorded
    std::string station;
    std::string notes;
    // Where the fill-up came from: empty for one entered here, else the name of the file it was imported from.
    std::string source;

    bool operator==(const FillUp &) const = default;
};

// One motorcycle's fill-ups, by date, equal dates by odometer.
struct BikeFuelLog {
    FuelBike bike;
    std::vector<FillUp> fillUps;
};

// A row of the file that could not be read, written back as it stands so a save never loses it: its text is the
// row as CSV without its line end, its fields in the log's column order, every column of the log there.
struct UnreadFuelRow {
    std::size_t line = 0;
    std::string reason;
    std::string text;

    bool operator==(const UnreadFuelRow &) const = default;
};

struct FuelLog {
    std::vector<BikeFuelLog> bikes; // by name
    std::vector<UnreadFuelRow> unread;

    // The log of the bike with that key, or nullptr.
    BikeFuelLog *find(const FuelBike &bike);
    const BikeFuelLog *find(const FuelBike &bike) const;
    // The log of the bike with that VIN (without case and surrounding blanks), or nullptr.
    const BikeFuelLog *findVin(std::string_view vin) const;
    // The bike's log, added in name order when it has none yet.
    BikeFuelLog &logOf(const FuelBike &bike);
};

// The motorcycles fuel can be kept for: those of the service files, then those only the log knows.
std::vector<FuelBike> fuelBikes(const ServiceHistory &history, const FuelLog &log);

// Reads the fuel log. A missing file is an empty log, as before the first fill-up. A row that cannot be read goes
// into `unread` with its line and reason; a row of empty fields, as spreadsheets leave them, is no row. A file that
// is not a fuel log (its header lacks a column, a quote is left open) or cannot be read (readOwnFileIfAny) is an
// error, and the window must then not save over it.
std::expected<FuelLog, FileError> readFuelLog(const std::filesystem::path &name);
// Replaces the file with the log through the atomic record writer: every bike's fill-ups, then the unread rows. A
// log too large to be read again is refused, with nothing written.
std::expected<void, FileError> writeFuelLog(const std::filesystem::path &name, const FuelLog &log);
// The file's bytes: the header row, then a row a fill-up.
std::string fuelLogCsv(const FuelLog &log);

// No fill-up comes near these, in its own units (the odometer's is the service history's odometerLimit): a larger
// number is a typing slip or a damaged file, and figures made from it would overflow.
inline constexpr double fillUpQuantityLimit = 1000;
inline constexpr double fillUpCostLimit = 1'000'000'000;

// What is wrong with the fill-up's numbers whatever the fill-ups around it: a quantity of 0 or less, a negative or
// unknown number, one at or above its limit, or a date that is no real date.
std::optional<std::string> fillUpNumberFault(const FillUp &fillUp);

// Where a new or changed fill-up belongs, or why it is refused: a fault of its numbers as above, or an odometer lower
// than the fill-up before it or higher than the one after it, naming both readings. `replacing` is the index of the
// fill-up being edited, left out of the comparison.
std::expected<std::size_t, std::string> placeFillUp(std::span<const FillUp> fillUps, const FillUp &fillUp,
                                                    std::optional<std::size_t> replacing = std::nullopt);
// Adds the fill-up where it belongs and returns its index, or refuses it as placeFillUp does.
std::expected<std::size_t, std::string> addFillUp(std::vector<FillUp> &fillUps, FillUp fillUp);
// Puts `fillUp` in place of the one at `index`, moved to where its date belongs; refused as placeFillUp does,
// leaving the log as it was.
std::expected<std::size_t, std::string> replaceFillUp(std::vector<FillUp> &fillUps, std::size_t index, FillUp fillUp);
// Adds many fill-ups at once (an import's), each already checked, and puts the log back in order.
void mergeFillUps(std::vector<FillUp> &fillUps, std::span<const FillUp> added);

// The order of a log: by date, equal dates by odometer.
bool fillUpBefore(const FillUp &a, const FillUp &b);

// "The odometer reading 900 mi is lower than 12000 mi, the reading of the fill-up before it on 2024-03-01.", or
// its mirror for the fill-up after; nullopt when the two readings are in order.
std::optional<std::string> odometerOrderFault(const FillUp &fillUp, const FillUp &neighbour, bool neighbourBefore);

// "12000 mi", "1234.5 km": a reading as messages show it.
std::string readingText(double value, DistanceUnit unit);

} // namespace moltrax
