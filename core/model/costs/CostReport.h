#pragma once

#include "core/model/costs/Expenses.h"
#include "core/model/costs/Money.h"
#include "core/model/costs/Ownership.h"
#include "core/model/costs/ServiceCosts.h"
#include "core/model/fuel/FuelLog.h"
#include "core/model/fuel/FuelUnits.h"
#include "core/model/history/ServiceHistoryGrouping.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace moltrax {

enum class CostSource { Service, Expense, Fuel };
// "service", "expense", "fuel"
std::string_view sourceSymbol(CostSource source);

// One cost of a motorcycle, wherever it was recorded.
struct CostItem {
    FuelBike bike;
    std::chrono::year_month_day date{};
    std::optional<double> odometer;
    DistanceUnit distanceUnit = DistanceUnit::Miles;
    CostSource source = CostSource::Service;
    std::string category; // a service line's kind, an expense's category, "fuel"
    std::string description;
    Money amount;
    std::string record; // the service file's name, the expense's id; empty for a fill-up

    bool operator==(const CostItem &) const = default;
};

// A cost that no figure can hold, and why: the lines of a service whose date cannot be read, or whose service
// file is gone.
struct LeftOutCost {
    std::string record;
    std::string reason;

    bool operator==(const LeftOutCost &) const = default;
};

struct CostItems {
    std::vector<CostItem> items; // by motorcycle, then by date
    std::vector<LeftOutCost> leftOut;
};

// Every cost the files know: service lines dated by their service, expenses, fill-ups with a cost (in
// `fuelCurrency`, which the fuel log does not keep).
CostItems collectCosts(const ServiceHistory &history, const ServiceCosts &serviceCosts, const ExpenseList &expenses,
                       const FuelLog &fuel, std::string_view fuelCurrency);
// The items of one motorcycle, in their order.
std::vector<CostItem> costsOf(std::span<const CostItem> items, const FuelBike &bike);

// The days a figure covers, both ends included; an open end reaches as far as the records do.
struct CostPeriod {
    std::optional<std::chrono::year_month_day> first;
    std::optional<std::chrono::year_month_day> last;

    bool contains(std::chrono::year_month_day day) const;
    static CostPeriod allTime() { return {}; }
    static CostPeriod year(std::chrono::year year);
    // The twelve months up to and with `today`: from the day after the same day a year before.
    static CostPeriod lastTwelveMonths(std::chrono::year_month_day today);
};

// An odometer reading of the bike, in the unit its figures are shown in.
struct DistanceReading {
    std::chrono::year_month_day date{};
    double odometer = 0;
};
// The readings of its services, fill-ups and expenses, by date.
std::vector<DistanceReading> bikeReadings(const MotorcycleHistory *services, const BikeFuelLog *fuel,
                                          std::span<const CostItem> bikeItems, DistanceUnit unit);

struct CategoryTotal {
    CostSource source = CostSource::Service;
    std::string category;
    std::int64_t minor = 0;

    bool operator==(const CategoryTotal &) const = default;
};

struct MonthTotal {
    std::chrono::year_month month;
    std::int64_t minor = 0;

    bool operator==(const MonthTotal &) const = default;
};

struct CostFigures {
    std::string currency;
    std::size_t items = 0;
    std::int64_t total = 0;
    std::int64_t fuel = 0;
    std::vector<CategoryTotal> byCategory; // service lines, then expenses, then fuel; each by category
    std::vector<MonthTotal> byMonth;       // every month from the first cost's to the last's, those without any too
    // The distance the period's readings show, in `unit`: the highest reading less the lowest; nullopt with fewer
    // than two readings, and then no figure per distance either.
    DistanceUnit unit = DistanceUnit::Miles;
    std::optional<double> distance;
    std::optional<double> perDistance; // minor units a mile or km
    std::optional<double> perDistanceWithoutFuel;
    std::vector<Money> otherCurrencies; // costs recorded in another currency, which these figures leave out
};

// The running costs of one bike's items within the period, in `currency`.
CostFigures costFigures(std::span<const CostItem> bikeItems, const CostPeriod &period,
                        std::span<const DistanceReading> readings, std::string_view currency, DistanceUnit unit);

// What owning the bike has cost: what it was bought for, less what it was sold for, plus every running cost; kept
// apart from the running costs, as a buyer's price is no running cost.
struct OwnershipFigures {
    std::optional<std::int64_t> boughtFor;
    std::optional<std::int64_t> soldFor;
    std::int64_t running = 0;
    std::int64_t total = 0;
    std::optional<long> days; // from the purchase to the sale, or to today while owned
    std::optional<double> perDay;
    std::optional<double> perDistance;
};
// nullopt when the bike's purchase price is unknown, or recorded in another currency than `allTime`'s.
std::optional<OwnershipFigures> ownershipFigures(const Ownership *ownership, const CostFigures &allTime,
                                                 std::chrono::year_month_day today);

} // namespace moltrax
