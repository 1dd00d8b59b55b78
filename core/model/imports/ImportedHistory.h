#pragma once

#include "core/model/fuel/FuelLog.h"
#include "core/model/fuel/FuelUnits.h"
#include "core/model/imports/ImportFormat.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace moltrax {

// How dates such as 3/7/2024 or 3.7.2024 are read: March 7 or 3 July.
enum class DateOrder { MonthFirst, DayFirst };

enum class ImportKind { FillUp, Service, Expense };

// "fill-ups", "services", "expenses"
std::string_view kindName(ImportKind kind);

// A row that cannot be read, or cannot be added, and why.
struct ImportProblem {
    std::size_t line = 0; // where the row starts in the file, counted from 1
    ImportKind kind = ImportKind::FillUp;
    std::string reason; // a sentence: "The quantity "abc" is not a number."

    bool operator==(const ImportProblem &) const = default;
};

// A fill-up as the file has it, in the units it states (FillUp keeps units per reading); its total cost is the
// unit price times the quantity where the file gives a price per unit.
struct ImportedFillUp {
    std::size_t line = 0;
    FillUp fillUp;

    bool operator==(const ImportedFillUp &) const = default;
};

struct ImportedService {
    std::size_t line = 0;
    std::chrono::year_month_day date{};
    std::optional<double> odometer;
    DistanceUnit distanceUnit = DistanceUnit::Miles;
    std::string shop;        // the shop or place, where the file names one
    std::string description; // what was done, in the tracker's words ("Oil change, chain adjusted")
    std::string notes;
    std::optional<double> cost; // the whole visit, in the file's currency

    bool operator==(const ImportedService &) const = default;
};

struct ImportedExpense {
    std::size_t line = 0;
    std::chrono::year_month_day date{};
    std::string category; // one of expenseCategories' symbols, else "other"
    std::string description;
    double amount = 0; // in the file's currency
    std::optional<double> odometer;
    DistanceUnit distanceUnit = DistanceUnit::Miles;

    bool operator==(const ImportedExpense &) const = default;
};

// One vehicle of the file with its rows, in file order.
struct ImportedVehicle {
    std::string name; // as the file names it; empty for a file of one vehicle that does not name it
    std::vector<ImportedFillUp> fillUps;
    std::vector<ImportedService> services;
    std::vector<ImportedExpense> expenses;
    std::vector<ImportProblem> unreadable; // by line

    std::size_t rows() const { return fillUps.size() + services.size() + expenses.size() + unreadable.size(); }
};

// Everything a file holds, read but not yet compared with the Moltrax folder, and what it says of itself.
struct ImportedFile {
    ImportFormat format = ImportFormat::Unknown;
    char separator = ',';
    char decimalMark = '.';
    DateOrder dateOrder = DateOrder::MonthFirst;
    // Set when the file cannot tell days from months, saying how its dates were read; the window may then read it
    // again with the other DateOrder.
    std::string dateNotice;
    // The units the file states (a column name, a vehicle section); nullopt where it does not say and the
    // fallback of ImportReadOptions was taken.
    std::optional<DistanceUnit> statedDistance;
    std::optional<VolumeUnit> statedVolume;
    std::string currency;                  // ISO 4217 where its signs or its vehicle section say, else empty
    std::vector<ImportedVehicle> vehicles; // in the order the file first names them
    std::vector<ImportProblem> unreadable; // rows that belong to no vehicle (a section nobody reads is no row)

    const ImportedVehicle *find(std::string_view vehicle) const;
};

} // namespace moltrax
