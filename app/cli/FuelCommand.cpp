/*
 * Finds the one motorcycle that a VIN or a name means, and exports fill-ups as CSV. The lookup
 * forgives case, and in names extra blanks, but does not choose among several bikes of one name;
 * it lists their VINs instead. The export reads the history, the log and the units before it
 * writes, and gives up if one of them cannot be read.
 */
#include "app/cli/FuelCommand.h"

#include "app/cli/CommandSupport.h"
#include "core/model/common/AsciiText.h"
#include "core/model/fuel/FuelExport.h"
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
    // A blank is dropped at the start and after another blank, which leaves at most one at the end
    // for the last loop to remove. Case aside, "  2004  Road King " becomes "2004 Road King".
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
    // An option not given leaves an empty text here, so the loop asks for `vin` and `name`
    // themselves first; otherwise an absent name would match a bike whose name is empty.
    const std::string wantedVin = vin ? ascii::folded(toStd(*vin)) : std::string();
    const std::string wantedName = name ? nameKey(toStd(*name)) : std::string();
    for (const FuelBike &bike : bikes) {
        // A VIN of blanks alone counts as none, which puts the bike among those a name means
        // first.
        const bool hasVin = !ascii::trimmed(bike.vin).empty();
        // The first bike with the VIN settles the search, whatever the name has gathered so far.
        if (vin && hasVin && ascii::folded(bike.vin) == wantedVin)
            return {bike};
        if (name && nameKey(bike.name()) == wantedName)
            (hasVin ? withVin : withoutVin).push_back(bike);
    }
    return withoutVin.empty() ? withVin : withoutVin;
}

// Filled when all three files could be read, so its holder need not check them one by one.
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

// Passed to the export beside the units file, as the fallback the locale gives.
FuelUnits localeUnits()
{
    return defaultFuelUnits(QLocale().name().toStdString());
}

} // namespace

// The one bike meant, or nullopt after saying on standard error that there is none or more than one.
std::optional<FuelBike> findBike(const std::filesystem::path &folder, const std::vector<FuelBike> &bikes,
                                 const std::optional<QString> &vin, const std::optional<QString> &name)
{
    // The caller must give `vin` or `name`: without a VIN, the messages below read the name
    // unchecked.
    const std::vector<FuelBike> meant = bikesMeant(bikes, vin, name);
    if (meant.size() == 1)
        return meant.front();
    if (meant.empty()) {
        std::fprintf(stderr, "moltrax: no motorcycle in %s is %s '%s'\n", shown(folder).c_str(),
                     vin ? "the one with the VIN" : "named", shown(vin ? *vin : *name).c_str());
        return std::nullopt;
    }
    // A VIN yields at most one bike, so several can come from a name alone, and `name` is set
    // here.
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

int exportFuel(const QString &file, const std::optional<QString> &vin)
{
    const std::filesystem::path folder = moltraxFolder();
    const auto files = readFuelFiles(folder);
    if (!files)
        return exitFailure;
    // A copy, because the lookup below still needs the whole log.
    std::vector<BikeFuelLog> bikes = files->log.bikes;
    if (vin) {
        // Looks among the bikes of the history and the log together. If the bike found has no
        // entry in the log, the list ends up empty and an export is written all the same.
        const auto bike = findBike(folder, fuelBikes(files->history, files->log), vin, std::nullopt);
        if (!bike)
            return exitFailure;
        std::erase_if(bikes, [&](const BikeFuelLog &logged) { return logged.bike.key() != bike->key(); });
    }
    return writeNamed("fuel log", file, fuelExportCsv(bikes, files->units, localeUnits())) ? exitSuccess : exitFailure;
}

} // namespace moltrax
