#pragma once

#include "core/model/costs/CostReport.h"
#include "core/model/costs/Expenses.h"
#include "core/model/fuel/FuelLog.h"
#include "core/model/fuel/FuelUnits.h"
#include "core/model/history/ServiceHistoryGrouping.h"
#include "core/model/parts/PartFigures.h"
#include "core/model/parts/Parts.h"
#include "core/model/plan/MaintenanceDue.h"
#include "core/model/plan/MaintenancePlan.h"
#include "core/records/FileError.h"

#include <chrono>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace moltrax {

// Every odometer reading of one motorcycle, in `unit`, by date and then reading: its services, fill-ups, its
// expenses with an odometer, the plan's marks read off the odometer, and its parts' fits, removals and tread
// readings. Any may be nullptr or empty. A service's odometer and a plan mark are what the odometer showed, so
// they are taken in `unit` as they stand (as the costs take them); the rest are converted from the unit typed.
std::vector<DistanceReading> partsReadings(const MotorcycleHistory *services, const BikeFuelLog *fuel,
                                           std::span<const Expense> expenses, const MotorcyclePlan *plan,
                                           std::span<const Part *const> parts, DistanceUnit unit);

// One motorcycle's parts with their figures, as the parts window, --parts and the due list show them.
struct BikeParts {
    FuelBike bike;
    std::string name; // the history's name, with the VIN after it when two motorcycles share a name
    DistanceUnit unit = DistanceUnit::Miles;
    std::optional<double> perDay; // the riding rate, in `unit`
    std::optional<DistanceReading> lastReading;
    std::vector<DistanceReading> readings; // every reading the figures went by, by date
    std::vector<Part> parts;               // in the file's order
    std::vector<PartFigures> figures;      // the same order
};

// Works out one motorcycle's parts from what the caller read already (the window, which keeps them).
BikeParts bikeParts(const PartsList &list, const FuelBike &bike, const MotorcycleHistory *services,
                    const BikeFuelLog *fuel, std::span<const Expense> expenses, const MotorcyclePlan *plan,
                    DistanceUnit unit, std::chrono::year_month_day today);

struct PartsStatus {
    std::vector<BikeParts> bikes;      // those with parts: the history's order, then those only the parts file knows
    std::vector<UnreadCostRow> unread; // the parts file's rows that count for nothing
    std::vector<UnreadServiceFile> notCounted; // files that could not be read, which the figures go without
};

// Reads the folder (services, fuel log and its units, expenses, plan, parts) and works out every motorcycle's
// parts, each in its fuel log's distance unit (else `fallbackUnit`); with `onlyVin`, that motorcycle's alone. An
// error when the parts file cannot be read; the others that cannot are listed in notCounted.
std::expected<PartsStatus, FileError> readPartsStatus(const std::filesystem::path &folder,
                                                      std::chrono::year_month_day today, DistanceUnit fallbackUnit,
                                                      const std::optional<std::string> &onlyVin = std::nullopt);
// The same with the folder's service history read already (the due list's), so that it is not read twice.
std::expected<PartsStatus, FileError> readPartsStatus(const std::filesystem::path &folder,
                                                      const ServiceHistory &history, std::chrono::year_month_day today,
                                                      DistanceUnit fallbackUnit,
                                                      const std::optional<std::string> &onlyVin = std::nullopt);

// Adds the parts on each motorcycle as items of its due list, named by their titles ("Rear tyre: Michelin Road
// 6"), with `part` set: due at the miles and date their life runs out, estimated from the riding rate, in the
// order of urgency the other items keep. A motorcycle known only to the parts gets an entry of its own. The due
// list's "miles" are the odometer's own unit, as its service readings stand: each bike's parts go by the unit its
// fuel log is kept in, miles for one without.
void addPartsDue(DueList &list, const PartsStatus &status);
// The same for one motorcycle, whose key its parts' bike must have.
void addPartsDue(MotorcycleDue &due, const BikeParts &bike);
// Reads the folder's parts and adds them; a parts file that cannot be read is listed with the files that count
// for nothing.
void addPartsDue(DueList &list, const std::filesystem::path &folder,
                 const std::optional<std::string> &onlyVin = std::nullopt);
// The same with the folder's service history the list was made from.
void addPartsDue(DueList &list, const std::filesystem::path &folder, const ServiceHistory &history,
                 const std::optional<std::string> &onlyVin = std::nullopt);

} // namespace moltrax
