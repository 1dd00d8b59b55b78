#pragma once

#include "core/model/costs/CostFile.h"
#include "core/model/costs/Money.h"
#include "core/model/fuel/FuelLog.h"
#include "core/model/fuel/FuelUnits.h"
#include "core/records/FileError.h"

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace moltrax {

// What a motorcycle cost away from the shop: insurance, road tax, gear, parking (docs/costs.md).
inline constexpr std::string_view expensesFileName = "expenses.csv";

// The categories every rider has, as the file writes them ("insurance") and as a window names them
// ("Insurance"); a rider's own category is written as typed.
struct ExpenseCategory {
    std::string_view symbol;
    std::string_view name;
};
inline constexpr std::array<ExpenseCategory, 9> expenseCategories = {{{"insurance", "Insurance"},
                                                                      {"registration", "Registration and road tax"},
                                                                      {"inspection", "Inspection"},
                                                                      {"parts", "Parts"},
                                                                      {"tyres", "Tyres"},
                                                                      {"gear", "Riding gear"},
                                                                      {"tolls", "Tolls"},
                                                                      {"parking", "Parking"},
                                                                      {"storage", "Storage"}}};
// The name a window shows for a category as the file holds it: the rider's own as they typed it.
std::string_view categoryName(std::string_view category);

struct Expense {
    std::uint64_t id = 0; // never reused, so receipts stay with their expense
    FuelBike bike;
    std::chrono::year_month_day date{};
    std::string category;
    std::string description;
    Money amount;
    std::optional<double> odometer;
    DistanceUnit distanceUnit = DistanceUnit::Miles;
    int repeatMonths = 0; // 0: once; 12: every year, as insurance is

    bool operator==(const Expense &) const = default;
};

// A repeating expense is renewed every this many months at most: ten years.
inline constexpr int repeatMonthsLimit = 120;

struct ExpenseList {
    std::vector<Expense> expenses; // by date, equal dates by id
    std::vector<UnreadCostRow> unread;

    // The expense with that id, or nullptr.
    Expense *find(std::uint64_t id);
    // Adds the expense with a new id, in date order; its id.
    std::uint64_t add(Expense expense);
    // Whether there was one to take away.
    bool remove(std::uint64_t id);

private:
    std::uint64_t highestId() const;
};

// Why the expense cannot be kept, or nullopt: an amount of 0 or less, a blank category, an odometer beyond any
// motorcycle's, a repeat of less than a month or more than ten years.
std::optional<std::string> expenseFault(const Expense &expense);

// The next time a repeating expense comes round: from the latest expense of each bike and category that repeats,
// its date plus its months (the month's last day where the day is missing, as on 31 January plus one month).
struct ExpenseRenewal {
    FuelBike bike;
    std::string category;
    std::string title; // "Insurance renewal"
    std::chrono::year_month_day due{};
    std::uint64_t lastExpense = 0;

    bool operator==(const ExpenseRenewal &) const = default;
};
std::vector<ExpenseRenewal> expenseRenewals(std::span<const Expense> expenses);

// A missing file has no expenses yet; a row that cannot be read is kept in `unread`, and a file that is not an
// expenses file is an error, which nothing may then be saved over.
std::expected<ExpenseList, FileError> readExpenses(const std::filesystem::path &name);
std::expected<void, FileError> writeExpenses(const std::filesystem::path &name, const ExpenseList &list);
std::string expensesCsv(const ExpenseList &list);

// Each reads the file, makes its one change and writes it back under the file's lock (FileLock), so that two
// writers at once both land; the file is left as it was when it cannot be read. The new expense's id; whether the
// expense to change or delete was there.
std::expected<std::uint64_t, FileError> addExpense(const std::filesystem::path &name, const Expense &expense);
std::expected<bool, FileError> replaceExpense(const std::filesystem::path &name, const Expense &expense);
std::expected<bool, FileError> deleteExpense(const std::filesystem::path &name, std::uint64_t id);

} // namespace moltrax
