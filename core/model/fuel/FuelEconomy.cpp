#include "core/model/fuel/FuelEconomy.h"

#include <algorithm>

namespace moltrax {

std::vector<std::optional<FuelStretch>> fuelStretches(std::span<const FillUp> fillUps)
{
    std::vector<std::optional<FuelStretch>> result(fillUps.size());
    const FillUp *lastFull = nullptr;
    FuelStretch since{0, 0, 0.0}; // fuel bought since lastFull
    bool broken = false;
    for (std::size_t i = 0; i < fillUps.size(); ++i) {
        const FillUp &f = fillUps[i];
        since.litres += litres(f.quantity, f.volumeUnit);
        since.cost = since.cost && f.totalCost ? std::optional(*since.cost + *f.totalCost) : std::nullopt;
        broken = broken || f.missed;
        if (!f.full)
            continue;
        if (lastFull && !broken) {
            since.km = kilometres(f.odometer, f.distanceUnit) - kilometres(lastFull->odometer, lastFull->distanceUnit);
            if (since.km > 0 && since.litres > 0)
                result[i] = since;
        }
        lastFull = &f;
        since = FuelStretch{0, 0, 0.0};
        broken = false;
    }
    return result;
}

std::vector<std::optional<double>> economies(std::span<const FillUp> fillUps, EconomyUnit unit)
{
    std::vector<std::optional<double>> result;
    result.reserve(fillUps.size());
    for (const auto &stretch : fuelStretches(fillUps))
        result.push_back(stretch ? std::optional(economyIn(stretch->km, stretch->litres, unit)) : std::nullopt);
    return result;
}

std::chrono::year_month_day monthsBefore(std::chrono::year_month_day date, int months)
{
    std::chrono::year_month_day earlier = date - std::chrono::months(months);
    if (!earlier.ok())
        earlier = std::chrono::year_month_day_last(earlier.year(), std::chrono::month_day_last(earlier.month()));
    return earlier;
}

FuelFigures fuelFigures(std::span<const FillUp> fillUps, const FuelUnits &units,
                        std::optional<std::chrono::year_month_day> from, std::chrono::year_month_day today)
{
    const auto inPeriod = [&](const FillUp &f) { return (!from || f.date >= *from) && f.date <= today; };
    const auto stretches = fuelStretches(fillUps);
    double km = 0, l = 0, costedKm = 0, stretchCost = 0, spent = 0;
    bool anySpent = false;
    for (std::size_t i = 0; i < fillUps.size(); ++i) {
        if (!inPeriod(fillUps[i]))
            continue;
        if (fillUps[i].totalCost) {
            spent += *fillUps[i].totalCost;
            anySpent = true;
        }
        if (const auto &s = stretches[i]) {
            km += s->km;
            l += s->litres;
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
    if (anySpent) {
        const std::chrono::sys_days first = fillUps.front().date;
        const std::chrono::sys_days start = from ? std::max(std::chrono::sys_days(*from), first) : first;
        constexpr double daysPerMonth = 365.2425 / 12;
        const double months = static_cast<double>((std::chrono::sys_days(today) - start).count()) / daysPerMonth;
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
