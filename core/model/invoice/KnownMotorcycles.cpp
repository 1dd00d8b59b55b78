/*
 * Merges the service history and the fuel log into one list of motorcycles. Each bike of the
 * history takes in its services and then its fill-ups, and a second loop adds the fuel log's bikes
 * that matched none. The two sources are joined by the key of FuelBike. Dates and readings go
 * through takeDate and takeReading, which keep the earliest and the highest, so records may come
 * in any order.
 */
#include "core/model/invoice/KnownMotorcycles.h"

#include "core/model/common/AsciiText.h"
#include "core/model/history/ServiceHistoryFolder.h"

#include <cmath>

namespace moltrax {

namespace {

void takeDate(KnownMotorcycle &bike, std::chrono::year_month_day date)
{
    if (!bike.firstRecord || std::chrono::sys_days(date) < std::chrono::sys_days(*bike.firstRecord))
        bike.firstRecord = date;
}

void takeReading(KnownMotorcycle &bike, double reading)
{
    // Readings beyond any odometer are typing slips, not readings to hold an invoice against.
    if (!std::isfinite(reading) || reading < 0 || reading > 1e8)
        return;
    // The cast needs the range check above, as NaN or a value too large for 64 bits has no defined
    // result. A fraction is dropped: 12,345.9 counts as 12,345.
    const auto whole = static_cast<std::int64_t>(reading);
    if (!bike.lastOdometer || whole > *bike.lastOdometer)
        bike.lastOdometer = whole;
}

void takeFillUps(KnownMotorcycle &bike, const BikeFuelLog *log)
{
    if (!log)
        return;
    for (const FillUp &fillUp : log->fillUps) {
        takeDate(bike, fillUp.date);
        takeReading(bike, fillUp.odometer);
    }
}

} // namespace

std::vector<KnownMotorcycle> knownMotorcycles(const ServiceHistory &history, const FuelLog &log)
{
    std::vector<KnownMotorcycle> bikes;
    for (const MotorcycleHistory &motorcycle : history.motorcycles) {
        KnownMotorcycle bike;
        bike.year = motorcycle.year;
        bike.make = motorcycle.make;
        bike.model = motorcycle.model;
        bike.vin = motorcycle.vin;
        bike.plate = motorcycle.licencePlate;
        for (const HistoryService &service : motorcycle.services) {
            if (service.date)
                takeDate(bike, *service.date);
            if (service.odometer)
                takeReading(bike, *service.odometer);
        }
        takeFillUps(bike, log.find(FuelBike::of(motorcycle)));
        bikes.push_back(std::move(bike));
    }
    for (const BikeFuelLog &fuel : log.bikes) {
        const bool known = std::ranges::any_of(history.motorcycles, [&](const MotorcycleHistory &motorcycle) {
            return FuelBike::of(motorcycle).key() == fuel.bike.key();
        });
        if (known)
            continue;
        KnownMotorcycle bike;
        bike.year = fuel.bike.year;
        bike.make = fuel.bike.make;
        bike.model = fuel.bike.model;
        bike.vin = fuel.bike.vin;
        takeFillUps(bike, &fuel);
        bikes.push_back(std::move(bike));
    }
    return bikes;
}

std::vector<KnownMotorcycle> knownMotorcycles(const std::filesystem::path &moltraxFolder)
{
    auto history = readServiceHistory(moltraxFolder);
    auto log = readFuelLog(moltraxFolder / fuelLogFileName);
    // Each source is replaced by an empty one on its own: with an unreadable fuel log the service
    // history still yields its bikes, and the other way round.
    return knownMotorcycles(history ? *history : ServiceHistory{}, log ? *log : FuelLog{});
}

} // namespace moltrax
