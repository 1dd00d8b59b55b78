#pragma once

#include "core/model/costs/CostReport.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace moltrax {

// The motorcycles costs can be kept for: those of the service files and the fuel log, then those only the costs
// know, each once.
std::vector<FuelBike> costBikes(const ServiceHistory &history, const FuelLog &fuel, std::span<const CostItem> items);

// Every cost as CSV for spreadsheets (RFC 4180, UTF-8, CR LF), one row a cost, by motorcycle and date:
// motorcycle,date,odometer,source,category,description,amount,currency,record (docs/costs.md).
std::string costsCsv(std::span<const CostItem> items);

// What the costs text shows of one motorcycle.
struct BikeCostFigures {
    FuelBike bike;
    std::string period; // "2026", "all time"
    CostFigures figures;
    std::optional<OwnershipFigures> ownership;
};

// The totals as text for a terminal: a block a motorcycle, its categories, total, cost per distance and the cost
// of owning it.
std::string costsText(std::span<const BikeCostFigures> bikes);

// The currency the figures are in: the locale's when it has one, else the one most service lines and expenses
// were recorded in, else US dollars.
std::string figureCurrency(std::string_view localeCurrency, const ServiceCosts &serviceCosts,
                           const ExpenseList &expenses);

// "Parts", "Labour", "Insurance", "Fuel": a category as the totals name it.
std::string categoryTitle(CostSource source, std::string_view category);

} // namespace moltrax
