/*
 * Gathers a motorcycle's odometer readings from its services, plan marks, fill-ups, expenses and
 * parts, has the parts' figures worked out from them, and puts the fitted parts that have a life
 * on the due list. statusOf reads the folder's files and calls bikeParts once for each motorcycle
 * that has parts; addPartsDue then turns the result into due items and sorts them in with the
 * others. Only the parts file must be readable: a failure in another file is noted and the work
 * goes on without it. Motorcycles from the different files are brought together by key.
 */
#include "core/model/plan/PartsDue.h"

#include "core/model/fuel/FuelUnitsFile.h"
#include "core/model/history/ServiceHistoryFolder.h"
#include "core/model/service/ServiceOdometer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace moltrax {

namespace {

// A fitting, removal or tread entry may have no odometer; it then adds no reading, since a date
// alone says nothing about distance.
void addTyped(std::vector<DistanceReading> &readings, const PartOdometer &at, DistanceUnit unit)
{
    if (at.odometer)
        readings.push_back({at.date, distanceInUnit(*at.odometer, at.unit, unit)});
}

// Whole miles as the due list keeps them, never below the reading.
long wholeMiles(double miles)
{
    // Rounds up, so 12000.2 becomes 12001; the 1e-6 taken off first keeps the noise of a unit
    // conversion, such as 12000.0000001, from costing a whole mile. The clamp holds the result
    // between 0 and odometerLimit before the cast.
    return static_cast<long>(std::clamp(std::ceil(miles - 1e-6), 0.0, odometerLimit));
}

// The odometer at which the part's latest fitting began: the reading typed then, else one worked
// out for that day from the other readings and the riding rate, else nullopt. The part must have a
// fitment, since back() on an empty list is undefined.
std::optional<double> startOfStretch(const Part &part, const BikeParts &bike)
{
    const PartOdometer &on = part.fitments.back().on;
    if (on.odometer)
        return distanceInUnit(*on.odometer, on.unit, bike.unit);
    if (const auto at = odometerOn(on.date, bike.readings, bike.perDay))
        return at->odometer;
    return std::nullopt;
}

} // namespace

std::vector<DistanceReading> partsReadings(const MotorcycleHistory *services, const BikeFuelLog *fuel,
                                           std::span<const Expense> expenses, const MotorcyclePlan *plan,
                                           std::span<const Part *const> parts, DistanceUnit unit)
{
    std::vector<DistanceReading> readings;
    // A service file's odometer and a plan mark are what the odometer showed, in its own unit: the unit the bike
    // is shown in, as the costs take them. Fill-ups, expenses and parts keep the unit they were typed in.
    if (services)
        for (const HistoryService &service : services->services)
            if (service.date && service.odometer)
                readings.push_back({*service.date, *service.odometer});
    if (plan)
        for (const DoneMark &mark : plan->done)
            if (mark.reading)
                readings.push_back({mark.date, static_cast<double>(mark.miles)});
    // Converted so that all readings compare as plain numbers: 16093.44 km counts as 10000 when
    // `unit` is miles.
    if (fuel)
        for (const FillUp &fillUp : fuel->fillUps)
            readings.push_back({fillUp.date, distanceInUnit(fillUp.odometer, fillUp.distanceUnit, unit)});
    for (const Expense &expense : expenses)
        if (expense.odometer)
            readings.push_back({expense.date, distanceInUnit(*expense.odometer, expense.distanceUnit, unit)});
    for (const Part *part : parts) {
        for (const Fitment &fitment : part->fitments) {
            addTyped(readings, fitment.on, unit);
            if (fitment.off)
                addTyped(readings, *fitment.off, unit);
        }
        for (const TreadReading &reading : part->treads)
            addTyped(readings, reading.at, unit);
    }
    // By date, then by odometer within a day, so the last element is the highest reading of the
    // latest day; bikeParts takes it as lastReading.
    std::ranges::sort(readings, [](const DistanceReading &a, const DistanceReading &b) {
        return std::tie(a.date, a.odometer) < std::tie(b.date, b.odometer);
    });
    return readings;
}

BikeParts bikeParts(const PartsList &list, const FuelBike &bike, const MotorcycleHistory *services,
                    const BikeFuelLog *fuel, std::span<const Expense> expenses, const MotorcyclePlan *plan,
                    DistanceUnit unit, std::chrono::year_month_day today)
{
    BikeParts result;
    result.bike = bike;
    result.name = services ? services->name() : bike.name();
    result.unit = unit;
    const std::string key = bike.key();
    std::vector<const Part *> parts = list.of(bike);
    // Copied in the same order as `parts` is handed to partFigures, because addPartsDue pairs
    // parts and figures by index.
    for (const Part *part : parts)
        result.parts.push_back(*part);
    // The expenses passed in may belong to several motorcycles, and partsReadings takes what it is
    // given without looking at the bike, so they are narrowed down here first.
    std::vector<Expense> own;
    for (const Expense &expense : expenses)
        if (expense.bike.key() == key)
            own.push_back(expense);
    result.readings = partsReadings(services, fuel, own, plan, parts, unit);
    result.perDay = ridingRate(result.readings);
    if (!result.readings.empty())
        result.lastReading = result.readings.back();
    std::vector<KindLife> lives;
    for (const KindLife &life : list.lives)
        if (life.bike.key() == key)
            lives.push_back(life);
    result.figures = partFigures(parts, lives, result.readings, unit, today);
    return result;
}

namespace {

// `read` is a history the caller already has, or nullptr to have it read here. Only a parts list
// that cannot be read returns an error.
std::expected<PartsStatus, FileError> statusOf(const std::filesystem::path &folder, const ServiceHistory *read,
                                               std::chrono::year_month_day today, DistanceUnit fallbackUnit,
                                               const std::optional<std::string> &onlyVin)
{
    auto list = readPartsList(folder / partsFileName);
    if (!list)
        return std::unexpected(list.error());
    PartsStatus status;
    status.unread = list->unread;
    const auto leftOut = [&status](std::string_view file, const FileError &error) {
        status.notCounted.push_back({std::string(file), error.reason});
    };
    // Each of the others only adds readings: without it the figures go by fewer of them.
    ServiceHistory own;
    // When the history cannot be read, `own` stays empty and the motorcycles come from the parts
    // list alone. It is declared outside this block because `history` and the pointers given to
    // `add` refer into it later.
    if (!read) {
        if (auto again = readServiceHistory(folder))
            own = std::move(*again);
        else
            leftOut("the service files", again.error());
    }
    const ServiceHistory &history = read ? *read : own;
    for (UnreadServiceFile &file : serviceFilesNotCounted(history))
        status.notCounted.push_back(std::move(file));
    FuelLog fuel;
    if (auto read = readFuelLog(folder / fuelLogFileName))
        fuel = std::move(*read);
    else
        leftOut(fuelLogFileName, read.error());
    FuelUnitsTable units;
    if (auto read = readFuelUnits(folder / fuelUnitsFileName))
        units = std::move(*read);
    else
        leftOut(fuelUnitsFileName, read.error());
    ExpenseList expenses;
    if (auto read = readExpenses(folder / expensesFileName))
        expenses = std::move(*read);
    else
        leftOut(expensesFileName, read.error());
    MaintenancePlan plan;
    if (auto read = readMaintenancePlan(folder / maintenancePlanFileName, today))
        plan = std::move(*read);
    else
        leftOut(maintenancePlanFileName, read.error());

    const std::optional<std::string> onlyKey =
        onlyVin ? std::optional(motorcycleKey(*onlyVin, "", "", "")) : std::nullopt;
    std::unordered_set<std::string> withParts;
    for (const Part &part : list->parts)
        withParts.insert(part.bike.key());
    const FuelUnits fallback{fallbackUnit, VolumeUnit::Litres, EconomyUnit::LitresPer100Km};
    std::unordered_set<std::string> done;
    std::map<std::string, int> names;
    const auto add = [&](const FuelBike &bike, const MotorcycleHistory *services) {
        // insert reports false for a key already there, so a motorcycle with three parts is added
        // at the first and passed over at the other two.
        const std::string key = bike.key();
        if (!withParts.contains(key) || (onlyKey && *onlyKey != key) || !done.insert(key).second)
            return;
        const DistanceUnit unit = units.unitsOf(bike, fallback).distance;
        status.bikes.push_back(bikeParts(*list, bike, services, fuel.find(bike), expenses.expenses,
                                         services ? plan.find(*services) : nullptr, unit, today));
        // Counted under the plain name, before any VIN is appended, so that both of two equal
        // names get theirs in the last loop.
        ++names[status.bikes.back().name];
    };
    // The history goes first, so that a motorcycle with service files is added along with them;
    // the pass over the parts then adds only those the history does not have, without services or
    // plan.
    for (const MotorcycleHistory &bike : history.motorcycles)
        add(FuelBike::of(bike), &bike);
    for (const Part &part : list->parts)
        add(part.bike, nullptr);
    // Two motorcycles of the same year, make and model are told apart by their VINs.
    for (BikeParts &bike : status.bikes)
        if (names[bike.name] > 1 && !bike.bike.vin.empty())
            bike.name += " (VIN " + bike.bike.vin + ")";
    return status;
}

} // namespace

std::expected<PartsStatus, FileError> readPartsStatus(const std::filesystem::path &folder,
                                                      std::chrono::year_month_day today, DistanceUnit fallbackUnit,
                                                      const std::optional<std::string> &onlyVin)
{
    return statusOf(folder, nullptr, today, fallbackUnit, onlyVin);
}

std::expected<PartsStatus, FileError> readPartsStatus(const std::filesystem::path &folder,
                                                      const ServiceHistory &history, std::chrono::year_month_day today,
                                                      DistanceUnit fallbackUnit,
                                                      const std::optional<std::string> &onlyVin)
{
    return statusOf(folder, &history, today, fallbackUnit, onlyVin);
}

void addPartsDue(MotorcycleDue &due, const BikeParts &bike)
{
    for (std::size_t i = 0; i < bike.parts.size() && i < bike.figures.size(); ++i) {
        const Part &part = bike.parts[i];
        const PartFigures &figures = bike.figures[i];
        // A part no rule gives a life is never due: the rider's own kind without a life of its own.
        if (!part.fitted() || !figures.lifeUsed)
            continue;
        // The values go by position in DueItem: ageLimitDate becomes dueDate, distanceDate becomes
        // estimatedDate, and the last two say that this is a part and no renewal. A field added in
        // the middle of DueItem would shift them.
        DueItem item{part.title(),         "Replace",     false, {},  {}, figures.ageLimitDate,
                     figures.distanceDate, figures.state, false, true};
        if (const auto start = startOfStretch(part, bike))
            item.lastDone = OdometerReading{part.fitments.back().on.date, std::lround(*start)};
        if (figures.dueOdometer)
            item.dueMiles = wholeMiles(*figures.dueOdometer);
        due.items.push_back(std::move(item));
    }
    // Sorted again over all the items, so that parts stand among the plan's items by urgency and
    // not after them.
    sortDueItems(due.items);
}

void addPartsDue(DueList &list, const PartsStatus &status)
{
    // Holds indexes, since push_back below may move the motorcycles and leave pointers dangling.
    std::unordered_map<std::string, std::size_t> byKey;
    for (std::size_t i = 0; i < list.motorcycles.size(); ++i)
        byKey.try_emplace(list.motorcycles[i].key, i);
    for (const BikeParts &bike : status.bikes) {
        const std::string key = bike.bike.key();
        auto found = byKey.find(key);
        if (found == byKey.end()) {
            // A motorcycle known only to its parts: its readings are theirs.
            MotorcycleDue due{bike.name, key, {}, {}, {}};
            if (bike.lastReading)
                due.lastReading = OdometerReading{bike.lastReading->date, std::lround(bike.lastReading->odometer)};
            due.milesPerDay = bike.perDay;
            list.motorcycles.push_back(std::move(due));
            found = byKey.emplace(key, list.motorcycles.size() - 1).first;
        }
        addPartsDue(list.motorcycles[found->second], bike);
    }
    // The parts file's rows that count for nothing are said with the rest.
    for (const UnreadCostRow &row : status.unread)
        list.notCounted.push_back({std::string(partsFileName) + " line " + std::to_string(row.line), row.reason});
}

namespace {

// A parts file that cannot be read becomes one entry of notCounted, and the items already on the
// list stay as they are.
void addReadParts(DueList &list, const std::expected<PartsStatus, FileError> &status)
{
    if (!status) {
        list.notCounted.push_back({std::string(partsFileName), status.error().reason});
        return;
    }
    addPartsDue(list, *status);
}

} // namespace

// The due list counts in miles, its service readings as they stand: a bike's parts then go by the same.
void addPartsDue(DueList &list, const std::filesystem::path &folder, const std::optional<std::string> &onlyVin)
{
    addReadParts(list, readPartsStatus(folder, list.today, DistanceUnit::Miles, onlyVin));
}

// Works from the history passed in, which saves reading the service files again. The day is the
// list's own, so parts are judged on the same day as the other items.
void addPartsDue(DueList &list, const std::filesystem::path &folder, const ServiceHistory &history,
                 const std::optional<std::string> &onlyVin)
{
    addReadParts(list, readPartsStatus(folder, history, list.today, DistanceUnit::Miles, onlyVin));
}

} // namespace moltrax
