/*
 * Turns gathered costs and finished figures into what is shown or saved: the list of motorcycles,
 * category titles, a CSV table and text blocks. The sums are worked out beforehand; here they are
 * only put into words. Amounts stay whole minor units until amountText writes them, and only the
 * averages, which are doubles, are rounded on the way.
 */
#include "core/model/costs/CostExport.h"

#include "core/model/common/AsciiText.h"
#include "core/model/common/BoxNumber.h"
#include "core/model/service/ServiceDate.h"
#include "core/records/Csv.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>

namespace moltrax {

namespace {

std::string money(std::int64_t minor, std::string_view currency)
{
    return amountText(minor, currency) + " " + std::string(currency);
}

// For averages, which rarely come out whole. Halves round away from zero: 12.5 minor units become
// 13, and -12.5 become -13.
std::string moneyOf(double minor, std::string_view currency)
{
    return money(static_cast<std::int64_t>(std::llround(minor)), currency);
}

// A distance as a whole number, as an odometer shows it.
std::string distanceText(double distance, DistanceUnit unit)
{
    return formatBoxNumber(std::round(distance), ".") + " " + std::string(unitSymbol(unit));
}

// A line of a block: the title, the amount right-aligned in its column, and what the amount needs said of it.
void appendLine(std::string &out, std::string_view title, std::string_view amount, std::string_view remark = {})
{
    constexpr std::size_t titleWidth = 26;
    constexpr std::size_t amountWidth = 16;
    out += "  ";
    out += title;
    // "Total" gets 21 blanks to fill its 26, and an amount of 10 characters 6 more to fill its 16.
    // A title of 26 characters or more still gets one blank, so it never runs into the amount.
    out.append(title.size() < titleWidth ? titleWidth - title.size() : 1, ' ');
    out.append(amount.size() < amountWidth ? amountWidth - amount.size() : 0, ' ');
    out += amount;
    if (!remark.empty()) {
        out += "  ";
        out += remark;
    }
    out += '\n';
}

} // namespace

std::vector<FuelBike> costBikes(const ServiceHistory &history, const FuelLog &fuel, std::span<const CostItem> items)
{
    std::vector<FuelBike> bikes = fuelBikes(history, fuel);
    std::unordered_set<std::string> known;
    for (const FuelBike &bike : bikes)
        known.insert(bike.key());
    // The insert tells whether the key was new, so a motorcycle with several costs is added at the
    // first of them, and those already in the list keep their place.
    for (const CostItem &item : items)
        if (known.insert(item.bike.key()).second)
            bikes.push_back(item.bike);
    return bikes;
}

std::string categoryTitle(CostSource source, std::string_view category)
{
    switch (source) {
    case CostSource::Service:
        // Apart from parts bought for the rider's own work, which are an expense.
        if (const auto kind = serviceCostKindFromSymbol(category))
            return "Service " + ascii::folded(kindName(*kind));
        break;
    case CostSource::Expense:
        return std::string(categoryName(category));
    case CostSource::Fuel:
        return "Fuel";
    }
    // A service category that is no known kind ends up here and is shown as it is stored, so its
    // amount still has a title.
    return std::string(category);
}

std::string costsCsv(std::span<const CostItem> items)
{
    std::string out;
    // The nine names here and the nine fields of each row below must keep the same order. A cost
    // without an odometer reading leaves that field empty, which a reader can tell from a reading
    // of 0.
    appendCsvRow(
        out, {"motorcycle", "date", "odometer", "source", "category", "description", "amount", "currency", "record"});
    for (const CostItem &item : items)
        // Text as typed could start a spreadsheet formula; the numbers, dates and codes are ours.
        appendCsvRow(out, {spreadsheetText(item.bike.name()), isoDate(item.date),
                           item.odometer ? formatBoxNumber(*item.odometer, ".") : std::string(),
                           std::string(sourceSymbol(item.source)), spreadsheetText(item.category),
                           spreadsheetText(item.description), amountText(item.amount.minor, item.amount.currency),
                           item.amount.currency, spreadsheetText(item.record)});
    return out;
}

std::string costsText(std::span<const BikeCostFigures> bikes)
{
    std::string out;
    for (const BikeCostFigures &bike : bikes) {
        if (!out.empty())
            out += '\n';
        const CostFigures &f = bike.figures;
        out += bike.bike.name() + ", " + bike.period + "\n";
        // The block goes on after this line: amounts in other currencies and the cost of owning
        // the motorcycle can still follow.
        if (f.items == 0)
            out += "  No costs recorded.\n";
        for (const CategoryTotal &c : f.byCategory)
            appendLine(out, categoryTitle(c.source, c.category), money(c.minor, f.currency));
        if (f.items > 0)
            appendLine(out, "Total", money(f.total, f.currency));
        const std::string perUnit = f.unit == DistanceUnit::Miles ? "mile" : "km";
        // costFigures sets the distance and both averages together, so this one check covers all
        // three values read below.
        if (f.perDistance) {
            appendLine(out, "A " + perUnit, moneyOf(*f.perDistance, f.currency),
                       "over " + distanceText(*f.distance, f.unit));
            appendLine(out, "A " + perUnit + " without fuel", moneyOf(*f.perDistanceWithoutFuel, f.currency));
        }
        // These amounts are not converted, so they stand below the total, one line a currency.
        for (const Money &other : f.otherCurrencies)
            appendLine(out, "Not counted above", money(other.minor, other.currency), "recorded in another currency");
        // ownershipFigures gives nothing without a purchase price or when that price is in another
        // currency than the figures, so boughtFor is there to read and f.currency fits each amount
        // below.
        if (const auto &o = bike.ownership) {
            appendLine(out, "Bought for", money(*o->boughtFor, f.currency));
            if (o->soldFor)
                appendLine(out, "Sold for", money(*o->soldFor, f.currency));
            appendLine(out, "Cost of owning it", money(o->total, f.currency));
            // The day count is set along with this average, so it can be read here without a check
            // of its own.
            if (o->perDay)
                appendLine(out, "Owning it, a day", moneyOf(*o->perDay, f.currency),
                           "over " + std::to_string(*o->days) + (*o->days == 1 ? " day" : " days"));
            if (o->perDistance)
                appendLine(out, "Owning it, a " + perUnit, moneyOf(*o->perDistance, f.currency));
        }
    }
    return out;
}

std::string figureCurrency(std::string_view localeCurrency, const ServiceCosts &serviceCosts,
                           const ExpenseList &expenses)
{
    // A usable locale currency wins even when no cost was recorded in it; costFigures then lists
    // the recorded ones under other currencies.
    if (isCurrencyCode(localeCurrency))
        return std::string(localeCurrency);
    std::map<std::string, std::size_t> counts;
    for (const ServiceCostLine &line : serviceCosts.lines)
        ++counts[line.amount.currency];
    for (const Expense &e : expenses.expenses)
        ++counts[e.amount.currency];
    // The map is sorted by currency code and max_element gives the first of equal counts, so with
    // three costs each in EUR and USD the answer is EUR. With nothing recorded there is no entry,
    // hence the test for the end.
    const auto most = std::ranges::max_element(counts, {}, [](const auto &entry) { return entry.second; });
    return most == counts.end() ? "USD" : most->first;
}

} // namespace moltrax
