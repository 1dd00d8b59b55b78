#pragma once

#include "core/model/common/DueState.h"
#include "core/model/costs/CostReport.h"
#include "core/model/fuel/FuelUnits.h"
#include "core/model/parts/Parts.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace moltrax {

// What a part has done and how long it has left, worked out from the bike's odometer readings alone (services,
// fill-ups, expenses, plan marks, the parts' own events: gathered by the plan's partsReadings). Every distance here
// is in the one unit the caller asks for, readings typed in the other converted.

// The lives a kind has when the rider set none and the bike has no history of it (docs/parts.md): by distance in
// kilometres, by age in months (a tyre's from its date code when it has one), and a tyre's legal least tread.
struct DefaultLife {
    std::optional<double> km;
    std::optional<int> months;
    std::optional<double> minTreadMm;
};
DefaultLife defaultLife(PartKind kind);

// The bike's travel per day: from the first reading to the last when they are ridingRateMinDays apart or more and
// the odometer rose between them; nullopt otherwise. `readings` by date.
std::optional<double> ridingRate(std::span<const DistanceReading> readings);

// Where the odometer stood on `day`: the reading of that day (the highest of several), else a straight line between
// the readings either side, else the riding rate from the nearest reading. `estimated` unless a reading was there.
struct OdometerAt {
    double odometer = 0;
    bool estimated = false;
};
std::optional<OdometerAt> odometerOn(std::chrono::year_month_day day, std::span<const DistanceReading> readings,
                                     std::optional<double> perDay);

// The bike's travel while the part was on: the sum over its stretches of the odometer at the end less the odometer
// at the start, never the odometer now less the one at the first fit. Each end is the odometer the rider typed
// with the event, else odometerOn that day; a stretch still open ends at the bike's latest reading, or, with none
// after the fit's day, at the riding rate carried on to `today`. `estimated` when an end had to be interpolated or
// carried on at the riding rate. `known` is false when some stretch has no reading to go by at all (its distance
// then counts as nothing).
struct PartDistance {
    double distance = 0;
    bool estimated = false;
    bool known = true;
};
PartDistance partDistance(std::span<const Fitment> fitments, std::span<const DistanceReading> readings,
                          std::optional<double> perDay, DistanceUnit unit, std::chrono::year_month_day today);
// The same up to `day` (a tread reading's), with that day's odometer when it was read.
PartDistance partDistanceUntil(std::span<const Fitment> fitments, const PartOdometer &day,
                               std::span<const DistanceReading> readings, std::optional<double> perDay,
                               DistanceUnit unit);

// Which rule gave a figure of the expected life.
enum class LifeRule {
    None,        // no rule gives one: the part is never due by it
    KindDefault, // the built-in life of its kind
    RiderKind,   // the rider's for the kind on this bike
    RiderPart,   // the rider's for this part
    OwnHistory,  // what the bike's earlier parts of the kind did, removed worn
    Tread,       // the tread readings' wear rate, down to the least tread
};
// "none", "default", "rider's kind", "rider's part", "own history", "tread": as --parts-csv writes it (none as an
// empty field).
std::string_view lifeRuleSymbol(LifeRule rule);
// "the default for rear tyres", "your own for rear tyres on this motorcycle", "your own for this part", "what 3
// earlier rear tyres did", "the tread readings": what the window says. A kind of the rider's own stays as typed.
std::string lifeRuleText(LifeRule rule, std::string_view kind, std::size_t historyParts = 0);

// At least this many parts of a kind removed worn make the bike's own history.
inline constexpr std::size_t ownHistoryMinParts = 2;

// What the removed-worn parts of a kind did on this bike.
struct LifeHistory {
    std::size_t parts = 0;
    double mean = 0;
    double shortest = 0;
    double longest = 0;
};

// The wear the tread readings show: a straight line fitted to depth over distance (two readings or more, at
// different distances, the tread going down).
struct TreadWear {
    std::size_t readings = 0;
    double mmPer1000 = 0;                         // per 1000 of the unit
    double lastMm = 0;                            // the latest reading, in millimetres
    double minimumMm = 0;                         // the least tread it is worn down to
    LifeRule minimumRule = LifeRule::KindDefault; // which rule gave the least tread
    double distanceAtMinimum = 0;                 // the part's distance when the line reaches the minimum
};

struct ExpectedLife {
    std::optional<double> distance; // in the unit asked for
    LifeRule distanceRule = LifeRule::None;
    std::optional<int> months;
    LifeRule monthsRule = LifeRule::None;
    bool ageFromDateCode = false;       // a tyre with a date code ages from it, else from its first fit
    std::optional<LifeHistory> history; // shown with the mean even where another rule decided
    std::optional<TreadWear> tread;
};

// Which measure is furthest along.
enum class LifeMeasure { Distance, Age, Tread };
// "distance", "age", "tread"
std::string_view lifeMeasureSymbol(LifeMeasure measure);

struct PartFigures {
    std::uint64_t part = 0; // its id
    PartDistance distance;
    long ageDays = 0;                    // from the first fit to today (to its last removal once off)
    std::optional<long> dateCodeAgeDays; // from the date code's week to today, for a tyre that has one
    ExpectedLife life;
    // The part's distance at each of its tread readings, in the order of Part::treads: the chart's x axis.
    std::vector<PartDistance> treadDistances;
    // The share of its life used, by distance, age and tread, whichever is furthest; nullopt when no rule gives a
    // life. 1 and above is worn out.
    std::optional<double> lifeUsed;
    LifeMeasure lifeUsedBy = LifeMeasure::Distance;
    // For a part on the bike: the bike's odometer, in the unit asked for, at which its distance or tread runs out
    // (the nearer of the two), and the day its age runs out.
    std::optional<double> dueOdometer;
    std::optional<std::chrono::year_month_day> ageLimitDate;
    // When its distance or tread runs out at the bike's riding rate.
    std::optional<std::chrono::year_month_day> distanceDate;
    // When the first of its limits is reached: the distances at the bike's riding rate, the age by the calendar.
    // A day past for a part worn out already.
    std::optional<std::chrono::year_month_day> estimatedDate;
    // For a part on the bike: overdue at its life, due soon within dueSoonMiles or dueSoonDays of it, else later.
    DueState state = DueState::Later;
};

// The figures of every part of one bike, in the order of `parts`: the removed ones too (what each did), so that
// the history of each kind is worked out once. `parts` are one bike's; `lives` the rider's for its kinds.
std::vector<PartFigures> partFigures(std::span<const Part *const> parts, std::span<const KindLife> lives,
                                     std::span<const DistanceReading> readings, DistanceUnit unit,
                                     std::chrono::year_month_day today);

// The removed parts of a kind, best first: the furthest distance, then the longest age.
std::vector<const PartFigures *> removedBestFirst(std::span<const Part *const> parts,
                                                  std::span<const PartFigures> figures, std::string_view kind);

} // namespace moltrax
