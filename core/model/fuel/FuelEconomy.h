#pragma once

#include "core/model/fuel/FuelLog.h"
#include "core/model/fuel/FuelUnits.h"

#include <chrono>
#include <optional>
#include <span>
#include <vector>

namespace moltrax {

// The distance from one full fill-up to the next, and all the fuel bought after the first up to and including the
// second (the partial fill-ups between them too).
struct FuelStretch {
    double km = 0;
    double litres = 0;
    std::optional<double> cost; // of that fuel; nullopt when a fill-up in the stretch has no cost

    bool operator==(const FuelStretch &) const = default;
};

// A gap between two fill-ups of more than this many times the bike's usual one (the lower median over its log),
// in days or in distance, is one the log cannot bridge: fill-ups went unrecorded, or another tracker's history
// was joined to this one. A gap of up to daysAlwaysBridged days never counts as one by its days alone.
inline constexpr double unbridgedGapFactor = 4;
inline constexpr double daysAlwaysBridged = 28;

// For each fill-up of a log (in the log's order), the stretch it closes. Only a full fill-up closes one, from the
// full fill-up before it: the first full fill-up has none, and a break on it or on any fill-up since the full one
// before leaves that stretch without one too, so the next full fill-up starts afresh. A fill-up breaks the chain
// when it is marked missed, when the fill-up before it came from another source, or when the gap from that one
// cannot be bridged (see unbridgedGapFactor). A stretch that covers no distance (an odometer that did not move or
// went back) has none.
std::vector<std::optional<FuelStretch>> fuelStretches(std::span<const FillUp> fillUps);

// What any motorcycle does: from 5 to 250 US mpg, both included, in `unit` (for L/100 km the larger bound is the
// thirstier one). A figure outside is a slip in the readings, marked where it is shown and left out of the
// averages and the chart.
struct EconomyRange {
    double low = 0;
    double high = 0;
};
EconomyRange plausibleEconomyRange(EconomyUnit unit);
bool plausibleEconomy(double economy, EconomyUnit unit);

struct EconomyFigure {
    double value = 0;
    bool plausible = true;

    bool operator==(const EconomyFigure &) const = default;
};

// Each fill-up's economy in `unit` and whether it is plausible, nullopt where it closes no stretch.
std::vector<std::optional<EconomyFigure>> economyFigures(std::span<const FillUp> fillUps, EconomyUnit unit);
// The plausible figures alone, as the averages and the chart take them.
std::vector<std::optional<double>> economies(std::span<const FillUp> fillUps, EconomyUnit unit);

// The figures of one period, in the bike's units; nullopt where the period has nothing to tell.
struct FuelFigures {
    // All the distance of the stretches that end in the period over all their fuel, so a long stretch weighs more
    // than a short one; stretches of an implausible economy are left out, here and in the cost per distance.
    std::optional<double> economy;
    // What the fuel of those stretches cost, per mile or per km; stretches with a fill-up of unknown cost are
    // left out.
    std::optional<double> costPerDistance;
    // What the fill-ups dated in the period cost, over the months from the period's start (or the log's first
    // fill-up, if later) to today; one month at least.
    std::optional<double> costPerMonth;

    bool operator==(const FuelFigures &) const = default;
};

// The figures of the fill-ups and stretches dated from `from` (the whole log when nullopt) to `today`, both
// included. Fill-ups dated after today count in no period.
FuelFigures fuelFigures(std::span<const FillUp> fillUps, const FuelUnits &units,
                        std::optional<std::chrono::year_month_day> from, std::chrono::year_month_day today);

struct FuelSummary {
    FuelFigures last3Months;
    FuelFigures last12Months;
    FuelFigures allTime;

    bool operator==(const FuelSummary &) const = default;
};

// The averages the fuel log window shows. "The last 3 months" of 31 May start on the last day of February.
FuelSummary fuelSummary(std::span<const FillUp> fillUps, const FuelUnits &units, std::chrono::year_month_day today);

// The same day `months` months earlier, or the last day of that month when it is shorter.
std::chrono::year_month_day monthsBefore(std::chrono::year_month_day date, int months);

} // namespace moltrax
