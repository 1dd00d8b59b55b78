/*
 * Turns a log of fill-ups into fuel economy and cost figures. fuelStretches() walks the log once,
 * in its order, and gives one optional stretch a fill-up; economyFigures() and fuelFigures() both
 * build on that list and match it to the log by index. Distances and fuel are summed in km and
 * litres and converted to the wanted units at the end, so a log may mix units. Nothing is kept
 * between calls.
 */
#include "core/model/fuel/FuelEconomy.h"

#include <algorithm>

namespace moltrax {

namespace {

double odometerKm(const FillUp &f)
{
    return kilometres(f.odometer, f.distanceUnit);
}

double daysBetween(const FillUp &a, const FillUp &b)
{
    return static_cast<double>((std::chrono::sys_days(b.date) - std::chrono::sys_days(a.date)).count());
}

struct Gap {
    double days = 0;
    double km = 0;
};

// Needs at least one value and reorders the caller's vector. An even count takes the lower of the
// middle two: 3, 5, 7, 60 gives 5, so one huge gap does not shift what is usual.
double lowerMedian(std::vector<double> &values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>((values.size() - 1) / 2);
    std::ranges::nth_element(values, middle);
    return *middle;
}

// The bike's usual gap from one fill-up to the next.
Gap usualGap(std::span<const FillUp> fillUps)
{
    if (fillUps.size() < 2)
        return {};
    std::vector<double> days, km;
    days.reserve(fillUps.size() - 1);
    km.reserve(fillUps.size() - 1);
    for (std::size_t i = 1; i < fillUps.size(); ++i) {
        // Days and distance get their medians separately, so the two may come from different gaps.
        days.push_back(daysBetween(fillUps[i - 1], fillUps[i]));
        km.push_back(odometerKm(fillUps[i]) - odometerKm(fillUps[i - 1]));
    }
    return {lowerMedian(days), lowerMedian(km)};
}

// With a usual gap of 10 days the limit is 40; with 5 days it would be 20, so the 28-day floor
// applies. Distance has no such floor: a usual 200 km allows up to 800 km.
bool bridged(const FillUp &before, const FillUp &f, const Gap &usual)
{
    if (before.source != f.source)
        return false;
    if (daysBetween(before, f) > std::max(unbridgedGapFactor * usual.days, daysAlwaysBridged))
        return false;
    // A log whose readings mostly stand still tells nothing of the bike's riding.
    return usual.km <= 0 || odometerKm(f) - odometerKm(before) <= unbridgedGapFactor * usual.km;
}

} // namespace

// A full fill-up at 1000 km, a partial one of 5 l at 1100 and a full one of 10 l at 1300 give the
// last a stretch of 300 km and 15 l; the other two stay nullopt.
std::vector<std::optional<FuelStretch>> fuelStretches(std::span<const FillUp> fillUps)
{
    std::vector<std::optional<FuelStretch>> result(fillUps.size());
    const Gap usual = usualGap(fillUps);
    const FillUp *lastFull = nullptr;
    // The cost starts at 0.0, not nullopt, because one unknown cost makes the sum nullopt until
    // the next reset.
    FuelStretch since{0, 0, 0.0}; // fuel bought since lastFull
    bool broken = false;
    for (std::size_t i = 0; i < fillUps.size(); ++i) {
        const FillUp &f = fillUps[i];
        since.litres += litres(f.quantity, f.volumeUnit);
        since.cost = since.cost && f.totalCost ? std::optional(*since.cost + *f.totalCost) : std::nullopt;
        // Tested on partial fill-ups too, before they are skipped, and remembered until the next
        // full one.
        broken = broken || f.missed || (i > 0 && !bridged(fillUps[i - 1], f, usual));
        if (!f.full)
            continue;
        if (lastFull && !broken) {
            since.km = odometerKm(f) - odometerKm(*lastFull);
            if (since.km > 0 && since.litres > 0)
                result[i] = since;
        }
        // Done even when no stretch was closed: a full tank is a good starting point whatever came
        // before it.
        lastFull = &f;
        since = FuelStretch{0, 0, 0.0};
        broken = false;
    }
    return result;
}

EconomyRange plausibleEconomyRange(EconomyUnit unit)
{
    constexpr EconomyRange usMpg{5, 250};
    const double gallon = litres(1, VolumeUnit::UsGallons);
    const double a = economyIn(kilometres(usMpg.low, DistanceUnit::Miles), gallon, unit);
    // L/100 km falls as mpg rises, so the bounds swap: 5 mpg is about 47 l/100 km and 250 mpg
    // about 0.94. Hence the min and max.
    const double b = economyIn(kilometres(usMpg.high, DistanceUnit::Miles), gallon, unit);
    return {std::min(a, b), std::max(a, b)};
}

bool plausibleEconomy(double economy, EconomyUnit unit)
{
    const EconomyRange range = plausibleEconomyRange(unit);
    return economy >= range.low && economy <= range.high;
}

std::vector<std::optional<EconomyFigure>> economyFigures(std::span<const FillUp> fillUps, EconomyUnit unit)
{
    std::vector<std::optional<EconomyFigure>> result;
    result.reserve(fillUps.size());
    for (const auto &stretch : fuelStretches(fillUps)) {
        if (!stretch) {
            result.emplace_back();
            continue;
        }
        const double value = economyIn(stretch->km, stretch->litres, unit);
        result.push_back(EconomyFigure{value, plausibleEconomy(value, unit)});
    }
    return result;
}

std::vector<std::optional<double>> economies(std::span<const FillUp> fillUps, EconomyUnit unit)
{
    std::vector<std::optional<double>> result;
    result.reserve(fillUps.size());
    for (const auto &figure : economyFigures(fillUps, unit))
        result.push_back(figure && figure->plausible ? std::optional(figure->value) : std::nullopt);
    return result;
}

std::chrono::year_month_day monthsBefore(std::chrono::year_month_day date, int months)
{
    // Month arithmetic keeps the day number, so 31 May less 3 months is first 31 February, which
    // ok() rejects.
    std::chrono::year_month_day earlier = date - std::chrono::months(months);
    if (!earlier.ok())
        earlier = std::chrono::year_month_day_last(earlier.year(), std::chrono::month_day_last(earlier.month()));
    return earlier;
}

FuelFigures fuelFigures(std::span<const FillUp> fillUps, const FuelUnits &units,
                        std::optional<std::chrono::year_month_day> from, std::chrono::year_month_day today)
{
    const auto inPeriod = [&](const FillUp &f) { return (!from || f.date >= *from) && f.date <= today; };
    // Worked out over the whole log before the period is applied, so a stretch that began before
    // `from` counts in full when it ends inside.
    const auto stretches = fuelStretches(fillUps);
    double km = 0, l = 0, costedKm = 0, stretchCost = 0, spent = 0;
    bool anySpent = false;
    for (std::size_t i = 0; i < fillUps.size(); ++i) {
        if (!inPeriod(fillUps[i]))
            continue;
        // Spending counts each fill-up in the period, also partial ones and those whose stretch is
        // missing or implausible.
        if (fillUps[i].totalCost) {
            spent += *fillUps[i].totalCost;
            anySpent = true;
        }
        if (const auto &s = stretches[i];
            s && plausibleEconomy(economyIn(s->km, s->litres, units.economy), units.economy)) {
            km += s->km;
            l += s->litres;
            // Distance with a known cost is summed apart from `km`; dividing by all of it would
            // make riding look cheaper.
            if (s->cost) {
                costedKm += s->km;
                stretchCost += *s->cost;
            }
        }
    }
    FuelFigures figures;
    if (km > 0)
        figures.economy = economyIn(km, l, units.economy);
    if (costedKm > 0)
        figures.costPerDistance = stretchCost / fromKilometres(costedKm, units.distance);
    // A cost was found, so the log is not empty and front() is valid; it is the earliest fill-up
    // because the log is in date order.
    if (anySpent) {
        const std::chrono::sys_days first = fillUps.front().date;
        const std::chrono::sys_days start = from ? std::max(std::chrono::sys_days(*from), first) : first;
        constexpr double daysPerMonth = 365.2425 / 12;
        const double months = static_cast<double>((std::chrono::sys_days(today) - start).count()) / daysPerMonth;
        // Without the floor, 40 spent in a log 10 days old would show as about 122 a month instead
        // of 40.
        figures.costPerMonth = spent / std::max(months, 1.0);
    }
    return figures;
}

FuelSummary fuelSummary(std::span<const FillUp> fillUps, const FuelUnits &units, std::chrono::year_month_day today)
{
    return {fuelFigures(fillUps, units, monthsBefore(today, 3), today),
            fuelFigures(fillUps, units, monthsBefore(today, 12), today),
            fuelFigures(fillUps, units, std::nullopt, today)};
}

} // namespace moltrax
