#pragma once

#include "core/model/common/DueState.h"
#include "core/model/costs/Expenses.h"
#include "core/model/history/ServiceHistoryGrouping.h"
#include "core/model/plan/MaintenancePlan.h"

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace moltrax {

struct OdometerReading {
    std::chrono::year_month_day date;
    long miles = 0;

    bool operator==(const OdometerReading &) const = default;
};

// What is due of one item of a motorcycle's plan.
struct DueItem {
    std::string item;
    std::string action;       // the schedule's words at the due mileage, or the rider's
    bool scheduleItem = true; // one of the schedule's 25 items, else one of the rider's own
    std::optional<OdometerReading> lastDone;
    std::optional<long> dueMiles;
    std::optional<std::chrono::year_month_day> dueDate;       // by an interval in months
    std::optional<std::chrono::year_month_day> estimatedDate; // when the riding rate reaches dueMiles
    DueState state = DueState::Later;
    // An expense that comes round (insurance, road tax), due by its date alone and renewed in the costs, not in
    // the plan.
    bool renewal = false;
    // A part that wears (a tyre, the chain), due by its life and replaced in the parts window, not in the plan.
    bool part = false;

    bool operator==(const DueItem &) const = default;
};

struct MotorcycleDue {
    std::string name; // the history's name, with the VIN after it when two motorcycles share a name
    std::string key;  // motorcycleKey of its services
    std::optional<OdometerReading> lastReading;
    std::optional<double> milesPerDay;
    // The items switched on: overdue first, then due soon, then later; within each, the earliest date first, then
    // the fewest miles, then schedule order and the rider's own items last.
    std::vector<DueItem> items;
};

struct DueList {
    std::chrono::year_month_day today;
    std::vector<MotorcycleDue> motorcycles; // in the history's order
    // Service files that count for nothing, and why: those the history could not read, then those whose date or
    // odometer cannot be read.
    std::vector<UnreadServiceFile> notCounted;
    // The plan's rows that count for nothing: those it cannot read, and marks dated after today.
    std::vector<UnreadPlanRow> planRowsLeftOut;
};

// The service files of the history that count for nothing, as DueList::notCounted lists them.
std::vector<UnreadServiceFile> serviceFilesNotCounted(const ServiceHistory &history);

// What is due for every motorcycle of the history, each on its plan (the schedule alone when the plan has none).
DueList dueList(const ServiceHistory &history, const MaintenancePlan &plan, std::chrono::year_month_day today);

// The same for one motorcycle; `plan` may be nullptr.
MotorcycleDue motorcycleDue(const MotorcycleHistory &bike, const MotorcyclePlan *plan,
                            std::chrono::year_month_day today);

// Puts a motorcycle's items in the order MotorcycleDue::items keeps, equals staying as they were.
void sortDueItems(std::vector<DueItem> &items);

// Adds the renewals of the motorcycle's expenses that come round as items due on their dates, in the order of
// urgency the other items keep: overdue once the day has passed, due soon within dueSoonDays of it.
void addRenewals(MotorcycleDue &due, std::span<const ExpenseRenewal> renewals, std::chrono::year_month_day today);
// The same for every motorcycle of the list; a renewal of a motorcycle without service files gets one of its own.
void addRenewals(DueList &list, std::span<const ExpenseRenewal> renewals);
// Reads the folder's expenses and adds their renewals; an expenses file that cannot be read is listed with the
// files that count for nothing. With `onlyVin`, the renewals of that motorcycle alone.
void addExpenseRenewals(DueList &list, const std::filesystem::path &folder,
                        const std::optional<std::string> &onlyVin = std::nullopt);

} // namespace moltrax
