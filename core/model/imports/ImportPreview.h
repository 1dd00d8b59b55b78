#pragma once

#include "core/model/costs/Expenses.h"
#include "core/model/costs/ServiceCosts.h"
#include "core/model/fuel/FuelLog.h"
#include "core/model/fuel/FuelUnits.h"
#include "core/model/imports/ImportedHistory.h"
#include "core/model/service/ServiceFile.h"
#include "core/records/FileError.h"

#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace moltrax {

// Where one of the file's vehicles goes: one of Moltrax's motorcycles, or nowhere (skipped: none of its rows is
// ever added).
struct VehicleChoice {
    std::string fileVehicle; // ImportedVehicle::name
    std::optional<FuelBike> bike;

    bool operator==(const VehicleChoice &) const = default;
};

// A first choice for each of the file's vehicles: a file of one vehicle goes to `only` when given; a vehicle
// whose name is a motorcycle's name, model or VIN goes to it; every other one is skipped.
std::vector<VehicleChoice> suggestedChoices(const ImportedFile &file, std::span<const FuelBike> bikes,
                                            const std::optional<FuelBike> &only);

// Where the import writes and what it assumes where the file does not say.
struct ImportTarget {
    std::filesystem::path folder; // the Moltrax folder
    FuelUnits fallbackUnits;      // of a motorcycle that has none set in fuelunits.csv: the locale's
    std::string currency;         // ISO 4217, of amounts whose file names no currency: the locale's
    std::string source;           // the file's name, kept with the fill-ups and in the last import's record
};

// A service as it will be written: its file name in the Moltrax folder, its record, its cost lines.
struct ServiceToAdd {
    std::size_t line = 0;
    std::string fileName; // "Road King 2024-03-01.mrs": the model and the date, never an existing file's name
    ServiceRecord record;
    std::vector<ServiceCostLine> costs;

    bool operator==(const ServiceToAdd &) const = default;
};

// What the import does for one of the file's vehicles, kind by kind.
struct VehiclePreview {
    std::string fileVehicle;
    std::optional<FuelBike> bike; // nullopt: skipped, and every list below is empty but the counts
    std::size_t fillUpRows = 0, serviceRows = 0, expenseRows = 0; // the file's rows of each kind

    std::vector<FillUp> fillUps; // to add, in the motorcycle's units, by date
    std::vector<ServiceToAdd> services;
    std::vector<Expense> expenses;                                      // ids left 0: given on commit
    std::size_t fillUpsThere = 0, servicesThere = 0, expensesThere = 0; // already in the folder, or twice in the file
    std::vector<ImportProblem> unreadable; // by line: rows that cannot be read or do not fit the log
};

// Everything the rider confirms. Nothing is written to make it.
struct ImportPreview {
    ImportedFile file;
    std::vector<VehicleChoice> choices;
    std::vector<VehiclePreview> vehicles; // in the file's order
    std::string source;

    std::size_t toAdd() const;
};

// Compares the file's rows of every chosen vehicle with the Moltrax folder's fuel log, service files, service costs
// and expenses. A folder file that cannot be read is the error, and nothing may then be committed.
std::expected<ImportPreview, FileError> previewImport(const ImportedFile &file, std::span<const VehicleChoice> choices,
                                                      const ImportTarget &target);

// The preview as the command line's dry run prints it: the format and what the file says of itself, then per
// vehicle and kind what is added, what is there already, and each unreadable row with its line and reason.
std::string previewText(const ImportPreview &preview);

} // namespace moltrax
