#include "app/cli/FuelCommand.h"

#include "app/cli/CommandSupport.h"
#include "core/model/common/AsciiText.h"
#include "core/model/fuel/FuelExport.h"
#include "core/model/imports/FuelImport.h"
#include "core/model/fuel/FuelLog.h"
#include "core/model/fuel/FuelUnitsFile.h"
#include "core/records/FileLock.h"
#include "core/records/RecordReader.h"
#include "ui/platform/MoltraxFolder.h"
#include "ui/platform/Text.h"

#include <QLocale>

#include <cstdio>
#include <vector>

namespace moltrax {

namespace {

// Blanks inside a name count as one, and case not at all: "2004  harley-davidson Road King".
std::string nameKey(std::string_view name)
{
    std::string key;
    for (const char c : ascii::folded(name)) {
        if (c == ' ' && (key.empty() || key.back() == ' '))
            continue;
        key += c;
    }
    while (key.ends_with(' '))
        key.pop_back();
    return key;
}

// The bikes `vin` or `name` may mean. A name means the bike of that name without a VIN, as --bike is for those;
// only when there is none do bikes of that name with a VIN stand in, and then there may be several.
std::vector<FuelBike> bikesMeant(const std::vector<FuelBike> &bikes, const std::optional<QString> &vin,
                                 const std::optional<QString> &name)
{
    std::vector<FuelBike> withoutVin, withVin;
    const std::string wantedVin = vin ? ascii::folded(toStd(*vin)) : std::string();
    const std::string wantedName = name ? nameKey(toStd(*name)) : std::string();
    for (const FuelBike &bike : bikes) {
        const bool hasVin = !ascii::trimmed(bike.vin).empty();
        if (vin && hasVin && ascii::folded(bike.vin) == wantedVin)
            return {bike};
        if (name && nameKey(bike.name()) == wantedName)
            (hasVin ? withVin : withoutVin).push_back(bike);
    }
    return withoutVin.empty() ? withVin : withoutVin;
}

// The one bike meant, or nullopt after saying on standard error that there is none or more than one.
std::optional<FuelBike> findBike(const std::filesystem::path &folder, const std::vector<FuelBike> &bikes,
                                 const std::optional<QString> &vin, const std::optional<QString> &name)
{
    const std::vector<FuelBike> meant = bikesMeant(bikes, vin, name);
    if (meant.size() == 1)
        return meant.front();
    if (meant.empty()) {
        std::fprintf(stderr, "moltrax: no motorcycle in %s is %s '%s'\n", shown(folder).c_str(),
                     vin ? "the one with the VIN" : "named", shown(vin ? *vin : *name).c_str());
        return std::nullopt;
    }
    std::string vins;
    for (const FuelBike &bike : meant) {
        if (!vins.empty())
            vins += ", ";
        vins += ascii::trimmed(bike.vin);
    }
    std::fprintf(stderr, "moltrax: %zu motorcycles in %s are named '%s', with the VINs %s: give one with --vin\n",
                 meant.size(), shown(folder).c_str(), shown(*name).c_str(),
                 shown(QString::fromStdString(vins)).c_str());
    return std::nullopt;
}

struct FuelFiles {
    ServiceHistory history;
    FuelLog log;
    FuelUnitsTable units;
};

std::optional<FuelFiles> readFuelFiles(const std::filesystem::path &folder)
{
    auto history = readHistoryFor(folder, std::nullopt);
    if (!history)
        return std::nullopt;
    auto log = readFuelLog(folder / fuelLogFileName);
    if (!log) {
        std::fprintf(stderr, "moltrax: the fuel log %s could not be read: %s\n", shown(log.error().path).c_str(),
                     log.error().reason.c_str());
        return std::nullopt;
    }
    auto units = readFuelUnits(folder / fuelUnitsFileName);
    if (!units) {
        std::fprintf(stderr, "moltrax: the fuel units %s could not be read: %s\n", shown(units.error().path).c_str(),
                     units.error().reason.c_str());
        return std::nullopt;
    }
    return FuelFiles{std::move(*history), std::move(*log), std::move(*units)};
}

FuelUnits localeUnits()
{
    return defaultFuelUnits(QLocale().name().toStdString());
}

} // namespace

int exportFuel(const QString &file, const std::optional<QString> &vin)
{
    const std::filesystem::path folder = moltraxFolder();
    const auto files = readFuelFiles(folder);
    if (!files)
        return exitFailure;
    std::vector<BikeFuelLog> bikes = files->log.bikes;
    if (vin) {
        const auto bike = findBike(folder, fuelBikes(files->history, files->log), vin, std::nullopt);
        if (!bike)
            return exitFailure;
        std::erase_if(bikes, [&](const BikeFuelLog &logged) { return logged.bike.key() != bike->key(); });
    }
    return writeNamed("fuel log", file, fuelExportCsv(bikes, files->units, localeUnits())) ? exitSuccess : exitFailure;
}

int importFuel(const QString &file, const std::optional<QString> &vin, const std::optional<QString> &bikeName)
{
    const std::filesystem::path folder = moltraxFolder();
    // From the read to the rename: an import or a window writing the log meanwhile would lose one of the two.
    const auto lock = FileLock::acquire(folder / fuelLogFileName);
    if (!lock) {
        std::fprintf(stderr, "moltrax: the fuel log %s could not be changed: %s\n", shown(lock.error().path).c_str(),
                     lock.error().reason.c_str());
        return exitFailure;
    }
    auto files = readFuelFiles(folder);
    if (!files)
        return exitFailure;
    const auto bike = findBike(folder, fuelBikes(files->history, files->log), vin, bikeName);
    if (!bike)
        return exitFailure;
    const auto text = readTextFile(toPath(file));
    if (!text) {
        std::fprintf(stderr, "moltrax: %s could not be read: %s\n", shown(file).c_str(), text.error().reason.c_str());
        return exitFailure;
    }
    BikeFuelLog &log = files->log.logOf(*bike);
    const FuelUnits units = files->units.unitsOf(*bike, localeUnits());
    FuelImportOptions options = importOptionsFor(units);
    options.source = toPath(file).filename().string();
    const auto preview = importFuelCsv(*text, log.fillUps, options);
    if (!preview) {
        std::fprintf(stderr, "moltrax: %s could not be imported: %s\n", shown(file).c_str(), preview.error().c_str());
        return exitFailure;
    }
    for (const FuelImportProblem &problem : preview->unreadable)
        std::fprintf(stderr, "moltrax: %s, line %zu: %s\n", shown(file).c_str(), problem.line, problem.reason.c_str());
    if (!preview->dateNotice.empty())
        std::fprintf(stderr, "moltrax: %s\n", preview->dateNotice.c_str());
    if (!preview->toAdd.empty()) {
        mergeFillUps(log.fillUps, preview->toAdd);
        if (const auto written = writeFuelLog(folder / fuelLogFileName, files->log); !written) {
            std::fprintf(stderr, "moltrax: the fuel log %s could not be written: %s\n",
                         shown(written.error().path).c_str(), written.error().reason.c_str());
            return exitFailure;
        }
    }
    std::printf("Added to %s: %zu fill-ups. Already in the log, skipped: %zu. Rows that could not be read: %zu.\n",
                shown(QString::fromStdString(bike->name())).c_str(), preview->toAdd.size(), preview->duplicates,
                preview->unreadable.size());
    return exitSuccess;
}

} // namespace moltrax
