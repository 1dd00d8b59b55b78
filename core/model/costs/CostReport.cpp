/*
 * Brings service cost lines, expenses and fill-ups into one list of dated costs, then works out
 * totals and averages for one motorcycle. costFigures expects the items and readings of a single
 * motorcycle, as costsOf and bikeReadings pick them out, and ownershipFigures builds on the
 * figures costFigures gives for all time. Amounts are added as whole minor units, and doubles come
 * in only for distances and averages. The functions share no state: each builds its result from
 * its arguments.
 */
#include "core/model/costs/CostReport.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace moltrax {

namespace {

using std::chrono::year_month_day;
using std::chrono::year_month_day_last;

std::int64_t sumOf(const std::vector<CategoryTotal> &totals, CostSource source)
{
    std::int64_t sum = 0;
    for (const CategoryTotal &t : totals)
        if (t.source == source)
            sum += t.minor;
    return sum;
}

} // namespace

std::string_view sourceSymbol(CostSource source)
{
    switch (source) {
    case CostSource::Service:
        return "service";
    case CostSource::Expense:
        return "expense";
    case CostSource::Fuel:
        return "fuel";
    }
    return "service";
}

CostItems collectCosts(const ServiceHistory &history, const ServiceCosts &serviceCosts, const ExpenseList &expenses,
                       const FuelLog &fuel, std::string_view fuelCurrency)
{
    CostItems found;
    // Each service file's lines, looked up once per service rather than searched for.
    std::unordered_map<std::string, std::vector<const ServiceCostLine *>> linesByFile;
    // The map points into serviceCosts.lines, which must stay unchanged while the map is in use.
    for (const ServiceCostLine &line : serviceCosts.lines)
        linesByFile[line.serviceFile].push_back(&line);
    for (const MotorcycleHistory &motorcycle : history.motorcycles) {
        const FuelBike bike = FuelBike::of(motorcycle);
        for (const HistoryService &service : motorcycle.services) {
            const auto lines = linesByFile.find(service.fileName);
            if (lines == linesByFile.end())
                continue;
            // A cost needs a date to be sorted and to fall into a period, so the lines of an
            // undated service are left out, with one note for the file rather than one a line.
            if (!service.date) {
                found.leftOut.push_back({service.fileName, "its service date cannot be read"});
            } else {
                for (const ServiceCostLine *line : lines->second)
                    found.items.push_back({bike, *service.date, service.odometer, DistanceUnit::Miles,
                                           CostSource::Service, std::string(kindSymbol(line->kind)), line->description,
                                           line->amount, service.fileName});
            }
            // Matched files leave the map. A second service with the same file name then cannot
            // count the lines again, and what remains after the loops belongs to no service that
            // was read.
            linesByFile.erase(lines);
        }
    }
    // The erase gives 0 for a file without cost lines, so an unreadable service file is mentioned
    // only when costs are lost with it.
    for (const UnreadServiceFile &unread : history.unread)
        if (linesByFile.erase(unread.fileName))
            found.leftOut.push_back({unread.fileName, "its service file cannot be read"});
    // An unordered map gives its keys in no fixed order; sorting the names keeps the notes in the
    // same order from run to run.
    std::vector<std::string> gone;
    for (const auto &[file, lines] : linesByFile)
        gone.push_back(file);
    std::ranges::sort(gone);
    for (const std::string &file : gone)
        found.leftOut.push_back({file, "no service file of that name is in the folder"});

    for (const Expense &e : expenses.expenses)
        found.items.push_back({e.bike, e.date, e.odometer, e.distanceUnit, CostSource::Expense, e.category,
                               e.description, e.amount, std::to_string(e.id)});
    // A fill-up without a total cost, or with one that minorUnitsOf gives no amount for, adds no
    // item and no note. A fill-up's cost is taken to be in fuelCurrency.
    for (const BikeFuelLog &log : fuel.bikes)
        for (const FillUp &f : log.fillUps)
            if (f.totalCost)
                if (const auto minor = minorUnitsOf(*f.totalCost, fuelCurrency))
                    found.items.push_back({log.bike,
                                           f.date,
                                           f.odometer,
                                           f.distanceUnit,
                                           CostSource::Fuel,
                                           "fuel",
                                           f.station,
                                           {*minor, std::string(fuelCurrency)},
                                           ""});

    // The sort is stable, so costs of one motorcycle on the same day stay in the order they were
    // gathered: service, then expense, then fuel.
    std::ranges::stable_sort(found.items, [](const CostItem &a, const CostItem &b) {
        const std::string ka = a.bike.key(), kb = b.bike.key();
        return ka != kb ? ka < kb : a.date < b.date;
    });
    return found;
}

std::vector<CostItem> costsOf(std::span<const CostItem> items, const FuelBike &bike)
{
    // Motorcycles are matched by key, the same text collectCosts sorts by, so the items found keep
    // their order by date.
    const std::string key = bike.key();
    std::vector<CostItem> found;
    for (const CostItem &item : items)
        if (item.bike.key() == key)
            found.push_back(item);
    return found;
}

bool CostPeriod::contains(year_month_day day) const
{
    // Both ends belong to the period, and a missing end leaves that side open: a period with
    // neither holds every day.
    return (!first || *first <= day) && (!last || day <= *last);
}

CostPeriod CostPeriod::year(std::chrono::year year)
{
    return {year_month_day(year, std::chrono::January, std::chrono::day(1)),
            year_month_day(year, std::chrono::December, std::chrono::day(31))};
}

CostPeriod CostPeriod::lastTwelveMonths(year_month_day today)
{
    // A year before 29 February is 28 February, so that year starts on 1 March.
    const std::chrono::year before = today.year() - std::chrono::years(1);
    const year_month_day_last monthEnd(before, std::chrono::month_day_last(today.month()));
    // A month other than February has the same length each year, so the smaller day differs from
    // today's only on 29 February.
    const year_month_day sameDay(before, today.month(), std::min(today.day(), monthEnd.day()));
    // Both ends count, so the period starts a day after the same date last year: on 15 March 2024
    // it runs from 16 March 2023. Adding the day through sys_days carries it over a month's end,
    // from 31 January to 1 February.
    return {year_month_day(std::chrono::sys_days(sameDay) + std::chrono::days(1)), today};
}

std::vector<DistanceReading> bikeReadings(const MotorcycleHistory *services, const BikeFuelLog *fuel,
                                          std::span<const CostItem> bikeItems, DistanceUnit unit)
{
    std::vector<DistanceReading> readings;
    // Either pointer may be null, for a motorcycle known only from the other source or from its
    // costs. Services and fill-ups count here whether or not they cost anything.
    if (services)
        for (const HistoryService &s : services->services)
            if (s.date && s.odometer)
                readings.push_back({*s.date, *s.odometer});
    if (fuel)
        for (const FillUp &f : fuel->fillUps)
            readings.push_back({f.date, distanceInUnit(f.odometer, f.distanceUnit, unit)});
    // Only expenses are taken from the items: those of services and fill-ups repeat readings
    // already added above.
    for (const CostItem &item : bikeItems)
        if (item.source == CostSource::Expense && item.odometer)
            readings.push_back({item.date, distanceInUnit(*item.odometer, item.distanceUnit, unit)});
    std::ranges::stable_sort(readings, {}, &DistanceReading::date);
    return readings;
}

CostFigures costFigures(std::span<const CostItem> bikeItems, const CostPeriod &period,
                        std::span<const DistanceReading> readings, std::string_view currency, DistanceUnit unit)
{
    CostFigures figures;
    figures.currency = std::string(currency);
    figures.unit = unit;
    // The map sorts by source and then by category text, an order the stable sort further down
    // keeps for categories of equal rank.
    std::map<std::pair<CostSource, std::string>, std::int64_t> byCategory;
    std::map<std::chrono::year_month, std::int64_t> byMonth;
    for (const CostItem &item : bikeItems) {
        if (!period.contains(item.date))
            continue;
        // Without an exchange rate, amounts in different currencies cannot be added. Such a cost
        // goes to its own currency's sum and stays out of the item count, the total, the
        // categories and the months.
        if (item.amount.currency != currency) {
            auto it = std::ranges::find(figures.otherCurrencies, item.amount.currency, &Money::currency);
            if (it == figures.otherCurrencies.end())
                it = figures.otherCurrencies.insert(figures.otherCurrencies.end(), {0, item.amount.currency});
            it->minor += item.amount.minor;
            continue;
        }
        ++figures.items;
        figures.total += item.amount.minor;
        byCategory[{item.source, item.category}] += item.amount.minor;
        byMonth[{item.date.year(), item.date.month()}] += item.amount.minor;
    }
    for (const auto &[key, minor] : byCategory)
        figures.byCategory.push_back({key.first, key.second, minor});
    // A service's lines in the order an invoice has them: parts, labour, tax, other.
    const auto rank = [](const CategoryTotal &t) {
        // The number of the kind serves as its rank, so the order of the enum's values decides the
        // order shown. A category that is no known service kind gets 99 and comes after those that
        // are.
        const auto kind = t.source == CostSource::Service ? serviceCostKindFromSymbol(t.category) : std::nullopt;
        return kind ? static_cast<int>(*kind) : 99;
    };
    std::ranges::stable_sort(figures.byCategory, [&](const CategoryTotal &x, const CategoryTotal &y) {
        return x.source != y.source ? x.source < y.source : rank(x) < rank(y);
    });
    figures.fuel = sumOf(figures.byCategory, CostSource::Fuel);
    // Months between the first and the last cost are filled in: costs in January and March give
    // three entries, with 0 for February. Without any cost there is no first month to start from,
    // so the list stays empty.
    if (!byMonth.empty())
        for (std::chrono::year_month m = byMonth.begin()->first; m <= byMonth.rbegin()->first;
             m += std::chrono::months(1))
            figures.byMonth.push_back({m, byMonth.contains(m) ? byMonth.at(m) : 0});

    std::optional<double> low, high;
    std::size_t counted = 0;
    for (const DistanceReading &r : readings) {
        if (!period.contains(r.date))
            continue;
        ++counted;
        // The first reading in the period stands in for both bounds, and later ones widen them.
        low = std::min(low.value_or(r.odometer), r.odometer);
        high = std::max(high.value_or(r.odometer), r.odometer);
    }
    // The distance is the span between the lowest and the highest reading, whatever their order.
    // With 12,000 and 15,000 and a total of 60,000 minor units, each unit of distance costs 20. A
    // single reading, or readings that are all equal, give no distance, which also keeps 0 out of
    // the division.
    if (counted >= 2 && *high > *low) {
        figures.distance = *high - *low;
        figures.perDistance = static_cast<double>(figures.total) / *figures.distance;
        figures.perDistanceWithoutFuel = static_cast<double>(figures.total - figures.fuel) / *figures.distance;
    }
    return figures;
}

// Expects the figures of the whole time: their total is added to the price and their distance
// divides the result, so those of a single year would leave out the other years' costs.
std::optional<OwnershipFigures> ownershipFigures(const Ownership *ownership, const CostFigures &allTime,
                                                 year_month_day today)
{
    // The price, the sale and the running costs are added without conversion, so they must share
    // one currency.
    if (!ownership || !ownership->boughtFor || ownership->currency != allTime.currency)
        return std::nullopt;
    OwnershipFigures figures;
    figures.boughtFor = ownership->boughtFor;
    figures.soldFor = ownership->soldFor;
    figures.running = allTime.total;
    // Bought for 500,000, sold for 350,000 and run for 40,000 minor units makes 190,000. An unsold
    // motorcycle counts with its full price, and a good sale can bring the total below zero.
    figures.total = *ownership->boughtFor - ownership->soldFor.value_or(0) + allTime.total;
    if (ownership->boughtOn) {
        // While there is no sale date, the days run up to today, so the cost a day changes as time
        // passes.
        const year_month_day end = ownership->soldOn ? *ownership->soldOn : today;
        // Both the first and the last day count: 1 March to 31 March is a difference of 30 and
        // makes 31 days. An end before the purchase counts as one day, so the division below never
        // meets 0.
        const long days = (std::chrono::sys_days(end) - std::chrono::sys_days(*ownership->boughtOn)).count();
        // A bike bought and sold on one day was owned for that day.
        figures.days = std::max(days, 0L) + 1;
        figures.perDay = static_cast<double>(figures.total) / static_cast<double>(*figures.days);
    }
    // costFigures sets a distance only when it is above zero, so its presence is enough to divide
    // by it.
    if (allTime.distance)
        figures.perDistance = static_cast<double>(figures.total) / *allTime.distance;
    return figures;
}

} // namespace moltrax
