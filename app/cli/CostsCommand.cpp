/*
 * Works out what the motorcycles have cost and writes it as a CSV list, as text, or both. The
 * service history and five files of the Moltrax folder are merged into one list of cost items, the
 * bikes are narrowed to the VIN asked for, and the figures are then worked out bike by bike.
 * Output begins after every input has been read, so a broken file ends the run before anything is
 * written.
 */
#include "app/cli/CostsCommand.h"

#include "app/cli/CommandSupport.h"
#include "core/model/costs/CostExport.h"
#include "core/model/fuel/FuelUnitsFile.h"
#include "ui/platform/MoltraxFolder.h"
#include "ui/platform/Text.h"

#include <QLocale>

#include <cstdio>

namespace moltrax {

namespace {

// Reads one of the files the costs stand on, saying on standard error what could not be read.
template <class Read>
auto readOrSay(const char *what, Read read) -> std::optional<typename decltype(read())::value_type>
{
    // The result type follows from the reader: one that returns an expected holding a FuelLog
    // makes this an optional FuelLog.
    auto file = read();
    if (!file) {
        std::fprintf(stderr, "moltrax: the %s %s could not be read: %s\n", what, shown(file.error().path).c_str(),
                     file.error().reason.c_str());
        return std::nullopt;
    }
    return std::move(*file);
}

// Compares keys, the same identity the VIN filter below uses. The pointer leads into `history`,
// which must outlive it; null means the history has no such bike.
const MotorcycleHistory *servicesOf(const ServiceHistory &history, const FuelBike &bike)
{
    for (const MotorcycleHistory &motorcycle : history.motorcycles)
        if (FuelBike::of(motorcycle).key() == bike.key())
            return &motorcycle;
    return nullptr;
}

std::string periodName(const std::optional<std::chrono::year> &year)
{
    return year ? std::to_string(static_cast<int>(*year)) : "all time";
}

} // namespace

int writeCosts(const CostsRequest &request)
{
    const std::filesystem::path folder = moltraxFolder();
    const auto history = readHistoryFor(folder, std::nullopt);
    if (!history)
        return exitFailure;
    const auto fuel = readOrSay("fuel log", [&] { return readFuelLog(folder / fuelLogFileName); });
    const auto units = readOrSay("fuel units", [&] { return readFuelUnits(folder / fuelUnitsFileName); });
    const auto serviceCosts =
        readOrSay("service costs", [&] { return readServiceCosts(folder / serviceCostsFileName); });
    const auto expenses = readOrSay("expenses", [&] { return readExpenses(folder / expensesFileName); });
    const auto ownership = readOrSay("ownership file", [&] { return readOwnership(folder / ownershipFileName); });
    // Checked after all five reads, so that someone with two broken files hears of both in one
    // run.
    if (!fuel || !units || !serviceCosts || !expenses || !ownership)
        return exitFailure;

    // One currency is settled here from the locale's ISO code and the recorded costs and expenses.
    // Collecting and figuring must both use it, or the sums would not match the items.
    const QLocale locale;
    const std::string currency =
        figureCurrency(toStd(locale.currencySymbol(QLocale::CurrencyIsoCode)), *serviceCosts, *expenses);
    const CostItems costs = collectCosts(*history, *serviceCosts, *expenses, *fuel, currency);
    // A cost left out is told but leaves the exit status alone.
    for (const LeftOutCost &left : costs.leftOut)
        std::fprintf(stderr, "moltrax: left out the costs of %s: %s\n", shown(left.record).c_str(),
                     left.reason.c_str());

    std::vector<FuelBike> bikes = costBikes(*history, *fuel, costs.items);
    if (request.vin) {
        // The VIN alone makes this key, the other three parts being empty, so the filter relies on
        // a bike with a VIN being keyed by it.
        const std::string key = motorcycleKey(toStd(*request.vin), "", "", "");
        std::erase_if(bikes, [&](const FuelBike &bike) { return bike.key() != key; });
        if (bikes.empty()) {
            std::fprintf(stderr, "moltrax: no motorcycle in %s has the VIN '%s'\n", shown(folder).c_str(),
                         shown(*request.vin).c_str());
            return exitFailure;
        }
    }

    // Each call stands to the left of `&& written`, so the text is still tried after the CSV
    // failed, and its success cannot hide that failure.
    bool written = true;
    if (!request.csv.isEmpty()) {
        std::vector<CostItem> listed;
        for (const FuelBike &bike : bikes)
            for (CostItem &item : costsOf(costs.items, bike))
                listed.push_back(std::move(item));
        written = writeNamed("cost list", request.csv, costsCsv(listed)) && written;
    }
    if (request.text) {
        const FuelUnits fallback = defaultFuelUnits(locale.name().toStdString());
        const CostPeriod period = request.year ? CostPeriod::year(*request.year) : CostPeriod::allTime();
        std::vector<BikeCostFigures> figures;
        for (const FuelBike &bike : bikes) {
            const std::vector<CostItem> items = costsOf(costs.items, bike);
            const DistanceUnit unit = units->unitsOf(bike, fallback).distance;
            const auto readings = bikeReadings(servicesOf(*history, bike), fuel->find(bike), items, unit);
            // Needed even when a year is asked for: with 2023, the period figures cover 2023,
            // while the ownership figures rest on the costs of all time.
            const CostFigures allTime = costFigures(items, CostPeriod::allTime(), readings, currency, unit);
            figures.push_back({bike, periodName(request.year), costFigures(items, period, readings, currency, unit),
                               ownershipFigures(ownership->find(bike), allTime, request.today)});
        }
        written = writeNamed("costs", QStringLiteral("-"), costsText(figures)) && written;
    }
    return written ? exitSuccess : exitFailure;
}

} // namespace moltrax
