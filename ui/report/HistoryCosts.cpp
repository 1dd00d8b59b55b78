/*
 * Works out the costs and receipts that go with a service history, for the pages HistoryDocument
 * draws and the handover archive. All costs are collected once, then shared out by motorcycle,
 * year and service file, and receipts are matched to the services and motorcycles in the given
 * history. Without readable service costs and expenses there is no result at all, while the other
 * files can be missing from it.
 */
#include "core/model/costs/CostReport.h"
#include "core/model/costs/Receipts.h"
#include "core/model/fuel/FuelUnitsFile.h"
#include "ui/platform/Text.h"
#include "ui/report/HistoryDocument.h"

#include <set>
#include <unordered_set>

namespace moltrax {

std::optional<HistoryCosts> historyCostsOf(const std::filesystem::path &folder, const ServiceHistory &history,
                                           const std::string &currency, const FuelUnits &localeUnits, bool withReceipts)
{
    const auto serviceCosts = readServiceCosts(folder / serviceCostsFileName);
    const auto expenses = readExpenses(folder / expensesFileName);
    if (!serviceCosts || !expenses)
        return std::nullopt;
    // The history is still had without the fill-ups' costs.
    const FuelLog fuel = readFuelLog(folder / fuelLogFileName).value_or(FuelLog{});
    const FuelUnitsTable units = readFuelUnits(folder / fuelUnitsFileName).value_or(FuelUnitsTable{});
    const CostItems items = collectCosts(history, *serviceCosts, *expenses, fuel, currency);

    HistoryCosts costs;
    costs.currency = currency;
    // The service files and motorcycle keys of this history, gathered in the loop and used after
    // it to pick out cost lines and receipts.
    std::unordered_set<std::string> files, bikes;
    for (const MotorcycleHistory &bike : history.motorcycles) {
        for (const HistoryService &service : bike.services)
            files.insert(service.fileName);
        const FuelBike motorcycle = FuelBike::of(bike);
        bikes.insert(motorcycle.key());
        const std::vector<CostItem> own = costsOf(items.items, motorcycle);
        const DistanceUnit unit = units.unitsOf(motorcycle, localeUnits).distance;
        HistoryBikeCosts shown;
        shown.allTime = costFigures(own, CostPeriod::allTime(), bikeReadings(&bike, fuel.find(motorcycle), own, unit),
                                    currency, unit);
        // The map puts the years in order. Amounts are in minor units: 5000 and 7000 in 2023 give
        // 12000 for that year, and an item in another currency is left out.
        std::map<int, std::int64_t> years;
        for (const CostItem &item : own)
            if (item.amount.currency == currency)
                years[int(item.date.year())] += item.amount.minor;
        shown.byYear.assign(years.begin(), years.end());
        // Added even for a motorcycle without costs, since buildDocument matches these to the
        // history's motorcycles by index.
        costs.motorcycles.push_back(std::move(shown));
    }
    for (const ServiceCostLine &line : serviceCosts->lines)
        if (files.contains(line.serviceFile))
            costs.serviceLines[line.serviceFile].push_back(line);

    if (withReceipts)
        if (const auto index = readReceiptIndex(folder / receiptsFileName)) {
            std::set<std::string> taken;
            for (const Receipt &receipt : index->receipts) {
                // A service's receipt belongs by its service file, any other by its motorcycle's
                // key.
                const bool ours = receipt.record.kind == ReceiptKind::Service
                                      ? files.contains(receipt.record.record)
                                      : bikes.contains(receipt.record.bike.key());
                // A file two records share goes in once.
                if (ours && taken.insert(receipt.file).second)
                    costs.receipts.push_back({receiptPath(folder, receipt), toQ(receipt.file)});
            }
        }
    // Costs in other currencies count here too, as the cost lines of a service are shown in their
    // own currency.
    const bool any = !items.items.empty() || !costs.receipts.empty();
    return any ? std::optional(std::move(costs)) : std::nullopt;
}

} // namespace moltrax
