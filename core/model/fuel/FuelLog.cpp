/*
 * Keeps fuel fill-ups grouped by motorcycle and carries them to and from a CSV file. Reading sorts
 * rows into one log per bike and sets aside those it can't accept, with the reason and text, so
 * that writing puts them back. Additions and replacements pass through placeFillUp, which checks
 * the numbers, finds the position and compares the odometer with both neighbours. That search
 * relies on fill-ups standing in fillUpBefore order, and logOf relies on bikes standing by folded
 * name, then key. Reading sets up both orders, and the editing functions keep them.
 */
#include "core/model/fuel/FuelLog.h"

#include "core/model/common/AsciiText.h"
#include "core/model/common/BoxNumber.h"
#include "core/model/common/CalendarDate.h"
#include "core/model/history/ServiceHistoryGrouping.h"
#include "core/model/service/ServiceDate.h"
#include "core/model/service/ServiceOdometer.h"
#include "core/records/Csv.h"
#include "core/records/OwnFile.h"
#include "core/records/PrintableText.h"
#include "core/records/TextEncoding.h"
#include "core/records/WorkingFolder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_set>

namespace moltrax {

namespace {

// The values index columnNames and the row arrays. Source must stay last: as a number it is also
// the count of columns written when no fill-up has a source.
enum Column : std::size_t {
    Vin,
    Year,
    Make,
    Model,
    Date,
    Odometer,
    DistanceUnitColumn,
    Quantity,
    QuantityUnit,
    TotalCost,
    Full,
    Missed,
    Station,
    Notes,
    Source,
    ColumnCount
};

// Same order as Column. Files are matched by these exact names, so changing one makes existing
// logs fail as lacking that column.
constexpr std::array<std::string_view, ColumnCount> columnNames = {
    "vin",           "year",       "make", "model",  "date",    "odometer", "distance_unit", "quantity",
    "quantity_unit", "total_cost", "full", "missed", "station", "notes",    "source"};

// Logs written before fill-ups kept their source lack its column: theirs are read as entered here.
constexpr bool optionalColumn(std::size_t column)
{
    return column == Source;
}

// An unread row's text holds every column, the source last: a field that is empty leaves the comma before it last.
bool hasSource(const UnreadFuelRow &row)
{
    return !row.text.ends_with(',');
}

// The point is passed explicitly because readNumber accepts no other decimal sign.
std::string number(double value)
{
    return formatBoxNumber(value, ".");
}

// The whole text must be one finite number. "12.5 L" and "1,5" fail because characters are left
// over; "inf" and "nan" parse, so finiteness is tested separately.
std::optional<double> readNumber(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Exact match: "Yes", "1" and an empty field give no value, which makes the row unread.
std::optional<bool> readYesNo(std::string_view text)
{
    if (text == "yes")
        return true;
    if (text == "no")
        return false;
    return std::nullopt;
}

std::string inQuotes(std::string_view field)
{
    return "\"" + printableName(field) + "\"";
}

// The fill-up of one row, or why it cannot be read.
std::expected<FillUp, std::string> fillUpFrom(const std::array<std::string, ColumnCount> &row)
{
    // Fields are checked one after another and the first bad one gives the message. Ranges are not
    // checked here: a negative quantity passes until fillUpNumberFault sees it.
    FillUp f;
    const auto date = readIsoDate(row[Date]);
    if (!date)
        return std::unexpected("The date " + inQuotes(row[Date]) + " is not a date written YYYY-MM-DD.");
    f.date = *date;
    const auto odometer = readNumber(row[Odometer]);
    if (!odometer)
        return std::unexpected("The odometer reading " + inQuotes(row[Odometer]) + " is not a number.");
    f.odometer = *odometer;
    const auto distanceUnit = distanceUnitFromSymbol(row[DistanceUnitColumn]);
    if (!distanceUnit)
        return std::unexpected("The distance unit " + inQuotes(row[DistanceUnitColumn]) + " is neither mi nor km.");
    f.distanceUnit = *distanceUnit;
    const auto quantity = readNumber(row[Quantity]);
    if (!quantity)
        return std::unexpected("The quantity " + inQuotes(row[Quantity]) + " is not a number.");
    f.quantity = *quantity;
    const auto volumeUnit = volumeUnitFromSymbol(row[QuantityUnit]);
    if (!volumeUnit)
        return std::unexpected("The quantity unit " + inQuotes(row[QuantityUnit]) + " is not US gal, imp gal or L.");
    f.volumeUnit = *volumeUnit;
    // An empty cost means none was recorded and is no fault; "0" is a recorded cost of zero.
    if (!row[TotalCost].empty()) {
        f.totalCost = readNumber(row[TotalCost]);
        if (!f.totalCost)
            return std::unexpected("The total cost " + inQuotes(row[TotalCost]) + " is not a number.");
    }
    const auto full = readYesNo(row[Full]);
    const auto missed = readYesNo(row[Missed]);
    if (!full || !missed)
        return std::unexpected("Full and missed must each be yes or no.");
    f.full = *full;
    f.missed = *missed;
    f.station = row[Station];
    f.notes = row[Notes];
    f.source = row[Source];
    return f;
}

// For comparing only. The fill-up keeps the reading and unit it was entered with, so saving brings
// no conversion rounding.
double odometerKm(const FillUp &f)
{
    return kilometres(f.odometer, f.distanceUnit);
}

std::string foldedName(const FuelBike &bike)
{
    return ascii::folded(bike.name());
}

} // namespace

FuelBike FuelBike::of(const MotorcycleHistory &motorcycle)
{
    return {motorcycle.vin, motorcycle.year, motorcycle.make, motorcycle.model};
}

// Bikes are the same when their keys match; find, fuelBikes and readFuelLog all go by it.
std::string FuelBike::key() const
{
    return motorcycleKey(vin, year, make, model);
}

// Borrows the naming of the service history through a temporary, so both show a bike alike. The
// trimming touches copies; the stored fields keep their spaces.
std::string FuelBike::name() const
{
    MotorcycleHistory history;
    history.vin = ascii::trimmed(vin);
    history.year = ascii::trimmed(year);
    history.make = ascii::trimmed(make);
    history.model = ascii::trimmed(model);
    return history.name();
}

// Null when the bike has no log. The pointer goes into bikes, so a later logOf that inserts a bike
// can invalidate it.
BikeFuelLog *FuelLog::find(const FuelBike &bike)
{
    const std::string key = bike.key();
    const auto it = std::ranges::find_if(bikes, [&](const BikeFuelLog &log) { return log.bike.key() == key; });
    return it == bikes.end() ? nullptr : &*it;
}

const BikeFuelLog *FuelLog::find(const FuelBike &bike) const
{
    // Shares the search above; this holds as long as that find changes nothing.
    return const_cast<FuelLog *>(this)->find(bike);
}

const BikeFuelLog *FuelLog::findVin(std::string_view vin) const
{
    const std::string wanted = ascii::folded(vin);
    // Without this, an empty VIN would match the first bike that has none.
    if (wanted.empty())
        return nullptr;
    const auto it =
        std::ranges::find_if(bikes, [&](const BikeFuelLog &log) { return ascii::folded(log.bike.vin) == wanted; });
    return it == bikes.end() ? nullptr : &*it;
}

// Finds the bike's log or inserts an empty one at its sorted place. The returned reference lasts
// until bikes next changes.
BikeFuelLog &FuelLog::logOf(const FuelBike &bike)
{
    if (BikeFuelLog *log = find(bike))
        return *log;
    // The key settles the order of bikes that share a name.
    const auto order = [](const FuelBike &b) { return std::tuple(foldedName(b), b.key()); };
    const auto at =
        std::ranges::upper_bound(bikes, order(bike), {}, [&](const BikeFuelLog &log) { return order(log.bike); });
    return *bikes.insert(at, BikeFuelLog{bike, {}});
}

// Below the limit as the file keeps the number, to 15 significant digits: what is taken must still be once written.
bool belowLimit(double value, double limit)
{
    // Values clearly below skip the formatting. With a limit of 1000, 998 returns here, while
    // 999.9999999999999 goes on, is written as 1000 and is refused.
    if (value < limit * 0.999)
        return true;
    // Text that can't be read back counts as reaching the limit.
    return value < limit && readNumber(number(value)).value_or(limit) < limit;
}

// Returns the first fault, or nothing when all is well. Zero is allowed for odometer and cost but
// not for quantity, and the limits themselves are excluded. Reading and editing share these rules,
// so what is accepted here can be loaded again.
std::optional<std::string> fillUpNumberFault(const FillUp &f)
{
    if (!std::isfinite(f.odometer) || f.odometer < 0 || !belowLimit(f.odometer, odometerLimit))
        return "The odometer reading must be a number of 0 or more and below " + number(odometerLimit) + ".";
    if (!std::isfinite(f.quantity) || f.quantity <= 0 || !belowLimit(f.quantity, fillUpQuantityLimit))
        return "The quantity must be more than 0 and below " + number(fillUpQuantityLimit) + ".";
    if (f.totalCost && (!std::isfinite(*f.totalCost) || *f.totalCost < 0 || !belowLimit(*f.totalCost, fillUpCostLimit)))
        return "The total cost must be a number of 0 or more and below " + number(fillUpCostLimit) + ".";
    if (!f.date.ok())
        return "The date is not a real date.";
    return std::nullopt;
}

// By date, then by distance in kilometres, so on one day 100 mi (about 161 km) comes after 150 km.
// Fill-ups equal in both have no order between them, and the stable sorts keep them as they stood.
bool fillUpBefore(const FillUp &a, const FillUp &b)
{
    if (a.date != b.date)
        return a.date < b.date;
    return odometerKm(a) < odometerKm(b);
}

std::vector<FuelBike> fuelBikes(const ServiceHistory &history, const FuelLog &log)
{
    std::vector<FuelBike> bikes;
    std::unordered_set<std::string> keys;
    for (const MotorcycleHistory &motorcycle : history.motorcycles) {
        bikes.push_back(FuelBike::of(motorcycle));
        keys.insert(bikes.back().key());
    }
    // Bikes from the history come first, in its order; then those known from the log alone. A
    // failed insert means the bike is already listed.
    for (const BikeFuelLog &logged : log.bikes)
        if (keys.insert(logged.bike.key()).second)
            bikes.push_back(logged.bike);
    return bikes;
}

std::string readingText(double value, DistanceUnit unit)
{
    return number(value) + " " + std::string(unitSymbol(unit));
}

std::optional<std::string> odometerOrderFault(const FillUp &fillUp, const FillUp &neighbour, bool neighbourBefore)
{
    const double km = odometerKm(fillUp), neighbourKm = odometerKm(neighbour);
    // Equal readings pass in both directions. The comparison is in kilometres, while the message
    // shows each reading in its own unit.
    if (neighbourBefore ? neighbourKm <= km : km <= neighbourKm)
        return std::nullopt;
    return "The odometer reading " + readingText(fillUp.odometer, fillUp.distanceUnit) + " is " +
           (neighbourBefore ? "lower" : "higher") + " than " + readingText(neighbour.odometer, neighbour.distanceUnit) +
           ", the reading of the fill-up " + (neighbourBefore ? "before" : "after") + " it on " +
           isoDate(neighbour.date) + ".";
}

// Gives the index where the fill-up belongs, or why it can't be taken. fillUps must already be
// sorted, and nothing is changed here. With replacing set, the index counts positions after that
// fill-up has been removed.
std::expected<std::size_t, std::string> placeFillUp(std::span<const FillUp> fillUps, const FillUp &fillUp,
                                                    std::optional<std::size_t> replacing)
{
    if (auto fault = fillUpNumberFault(fillUp))
        return std::unexpected(*fault);
    std::optional<std::size_t> before, after;
    for (std::size_t i = 0; i < fillUps.size(); ++i) {
        // The fill-up being replaced must not count as a neighbour, or its old reading could block
        // the correction.
        if (i == replacing)
            continue;
        // An equal fill-up isn't passed over as later, so the new one lands after it.
        if (fillUpBefore(fillUp, fillUps[i])) {
            after = i;
            break;
        }
        before = i;
    }
    // Checking the nearest neighbours is enough in a sorted list. On the same date the order
    // already agrees with the readings, so a fault arises between different dates.
    if (before)
        if (auto fault = odometerOrderFault(fillUp, fillUps[*before], true))
            return std::unexpected(*fault);
    if (after)
        if (auto fault = odometerOrderFault(fillUp, fillUps[*after], false))
            return std::unexpected(*fault);
    std::size_t index = after ? *after : fillUps.size();
    // Replacing the first of three with one later than all: index is 3, but two remain after the
    // removal, so it becomes 2.
    if (replacing && *replacing < index)
        --index;
    return index;
}

// Returns the new position; on a fault the list is left as it was.
std::expected<std::size_t, std::string> addFillUp(std::vector<FillUp> &fillUps, FillUp fillUp)
{
    const auto index = placeFillUp(fillUps, fillUp);
    if (index)
        fillUps.insert(fillUps.begin() + static_cast<std::ptrdiff_t>(*index), std::move(fillUp));
    return index;
}

std::expected<std::size_t, std::string> replaceFillUp(std::vector<FillUp> &fillUps, std::size_t index, FillUp fillUp)
{
    // The list may have changed since the caller took the index.
    if (index >= fillUps.size())
        return std::unexpected(std::string("That fill-up is no longer in the log."));
    const auto placed = placeFillUp(fillUps, fillUp, index);
    if (placed) {
        // Erase before inserting: the placed index assumes the old fill-up is gone.
        fillUps.erase(fillUps.begin() + static_cast<std::ptrdiff_t>(index));
        fillUps.insert(fillUps.begin() + static_cast<std::ptrdiff_t>(*placed), std::move(fillUp));
    }
    return placed;
}

// Takes added in any order, but fillUps must be sorted and added must not view it. Nothing is
// validated: duplicates and falling odometer readings are kept.
void mergeFillUps(std::vector<FillUp> &fillUps, std::span<const FillUp> added)
{
    // An offset rather than an iterator, since the insert may reallocate.
    const auto middle = static_cast<std::ptrdiff_t>(fillUps.size());
    fillUps.insert(fillUps.end(), added.begin(), added.end());
    std::stable_sort(fillUps.begin() + middle, fillUps.end(), fillUpBefore);
    // The merge is stable: among equals, existing fill-ups stay ahead of added ones.
    std::inplace_merge(fillUps.begin(), fillUps.begin() + middle, fillUps.end(), fillUpBefore);
}

std::string fuelLogCsv(const FuelLog &log)
{
    // A log of fill-ups entered here alone is written as before sources were kept.
    const bool sourced = std::ranges::any_of(log.bikes,
                                             [](const BikeFuelLog &bike) {
                                                 return std::ranges::any_of(
                                                     bike.fillUps, [](const FillUp &f) { return !f.source.empty(); });
                                             }) ||
                         std::ranges::any_of(log.unread, [](const UnreadFuelRow &row) { return hasSource(row); });
    const std::size_t columns = sourced ? ColumnCount : Source;
    std::string out;
    appendCsvRow(out, std::vector<std::string>(columnNames.begin(), columnNames.begin() + columns));
    for (const BikeFuelLog &bike : log.bikes) {
        const FuelBike &b = bike.bike;
        // A bike without fill-ups writes no row, so it is gone from the log when the file is next
        // read.
        for (const FillUp &f : bike.fillUps) {
            const std::string date = isoDate(f.date), odometer = number(f.odometer), quantity = number(f.quantity),
                              cost = f.totalCost ? number(*f.totalCost) : std::string();
            const std::string_view full = f.full ? "yes" : "no", missed = f.missed ? "yes" : "no";
            if (sourced)
                appendCsvRow(out, {b.vin, b.year, b.make, b.model, date, odometer, unitSymbol(f.distanceUnit), quantity,
                                   unitSymbol(f.volumeUnit), cost, full, missed, f.station, f.notes, f.source});
            else
                appendCsvRow(out, {b.vin, b.year, b.make, b.model, date, odometer, unitSymbol(f.distanceUnit), quantity,
                                   unitSymbol(f.volumeUnit), cost, full, missed, f.station, f.notes});
        }
    }
    // Unread rows go back at the end, so saving doesn't lose what couldn't be understood.
    for (const UnreadFuelRow &row : log.unread) {
        // Its source, the last field, is empty here: the comma before it goes with it.
        out.append(row.text, 0, sourced ? row.text.size() : row.text.size() - 1);
        out.append("\r\n");
    }
    return out;
}

std::expected<void, FileError> writeFuelLog(const std::filesystem::path &name, const FuelLog &log)
{
    return replaceOwnFile(name, fuelLogCsv(log));
}

std::expected<FuelLog, FileError> readFuelLog(const std::filesystem::path &name)
{
    return readOwnFile<FuelLog>(name, [&](std::string_view text) -> std::expected<FuelLog, FileError> {
        FuelLog log;
        CsvScanner scanner(text);
        const auto quoteLeftOpen = [&] { return std::unexpected(FileError{name, csvErrorText(*scanner.error())}); };
        // A file without any row is an empty log, not an error.
        if (!scanner.next()) {
            if (scanner.error())
                return quoteLeftOpen();
            return log;
        }
        const auto notAFuelLog = [&](std::string reason) {
            // An open quote further on replaces the missing column as the reason, since it can be
            // what garbled the header.
            if (const auto open = skipToCsvError(scanner))
                reason = csvErrorText(*open);
            return std::unexpected(FileError{name, std::move(reason)});
        };
        std::array<std::optional<std::size_t>, ColumnCount> at;
        const auto header = scanner.fields();
        // Columns may stand in any order. The first of a repeated name counts, and unknown names
        // are ignored, so their content isn't kept on saving.
        for (std::size_t c = 0; c < header.size(); ++c)
            for (std::size_t k = 0; k < ColumnCount; ++k)
                if (!at[k] && header[c] == columnNames[k])
                    at[k] = c;
        for (std::size_t k = 0; k < ColumnCount; ++k)
            if (!at[k] && !optionalColumn(k))
                return notAFuelLog("not a fuel log: it has no " + std::string(columnNames[k]) + " column");

        // Rows of one bike stand together in the files we write: its key is worked out once for all of them.
        std::map<std::string, BikeFuelLog> bikes;
        // Points into the map, whose entries don't move when others are added.
        BikeFuelLog *last = nullptr;
        std::array<std::string, ColumnCount> row;
        while (scanner.next()) {
            const auto fields = scanner.fields();
            // A short row or an absent source column gives empty fields.
            for (std::size_t k = 0; k < ColumnCount; ++k)
                row[k] = at[k] && *at[k] < fields.size() ? decodeText(fields[*at[k]]) : std::string();
            // An empty row, as spreadsheets leave them, or one with nothing in our columns: nothing to keep.
            if (std::ranges::all_of(row, [](const std::string &field) { return field.empty(); }))
                continue;
            auto fillUp = fillUpFrom(row);
            if (fillUp) {
                // Numbers out of range take the same path as unreadable ones: the row is kept as
                // unread.
                if (auto fault = fillUpNumberFault(*fillUp))
                    fillUp = std::unexpected(*fault);
            }
            if (!fillUp) {
                // One string a row, in our column order, however many fields the row has.
                std::string rowText;
                appendCsvRow(rowText, std::vector<std::string>(row.begin(), row.end()));
                rowText.resize(rowText.size() - 2); // the line end
                log.unread.push_back({scanner.line(), std::move(fillUp.error()), std::move(rowText)});
                continue;
            }
            const FuelBike bike{row[Vin], row[Year], row[Make], row[Model]};
            // Rows whose fields differ but give the same key share one log, which keeps the fields
            // of the first.
            if (last == nullptr || last->bike != bike)
                last = &bikes.try_emplace(bike.key(), BikeFuelLog{bike, {}}).first->second;
            last->fillUps.push_back(std::move(*fillUp));
        }
        if (scanner.error())
            return quoteLeftOpen();
        // In the order logOf keeps, sorted once rather than inserted one by one.
        std::vector<std::tuple<std::string, std::string_view, BikeFuelLog *>> named;
        named.reserve(bikes.size());
        for (auto &[key, bike] : bikes) {
            // Rows may come in any order, and equal ones keep the file's. Odometer readings that
            // fall from one date to the next are accepted here, unlike in placeFillUp.
            if (!std::ranges::is_sorted(bike.fillUps, fillUpBefore))
                std::ranges::stable_sort(bike.fillUps, fillUpBefore);
            // The key is a view into the map, so the map must outlive named.
            named.emplace_back(foldedName(bike.bike), key, &bike);
        }
        // Keys are unique, so the comparison is settled before it reaches the pointers.
        std::ranges::sort(named);
        log.bikes.reserve(named.size());
        for (auto &[folded, key, bike] : named)
            log.bikes.push_back(std::move(*bike));
        return log;
    });
}

} // namespace moltrax
