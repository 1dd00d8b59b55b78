#pragma once

#include "core/model/history/ServiceHistoryGrouping.h"
#include "core/records/FileError.h"

#include <chrono>
#include <cstddef>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moltrax {

// The one file that holds every motorcycle's maintenance plan, in the Moltrax folder.
inline constexpr std::string_view maintenancePlanFileName = "maintenance-plan.csv";

// The limits of an interval the rider gives: beyond them a number is a typing slip.
inline constexpr long maxIntervalMiles = 1'000'000;
inline constexpr int maxIntervalMonths = 1200;

// What the rider changed about one item of a motorcycle's plan: one of the schedule's 25 items (by its name) or
// an item of their own. Without an interval of its own, a schedule item follows the schedule's mileages and an
// item of the rider's own is never due.
struct PlanItem {
    std::string name;
    bool on = true;
    std::optional<long> everyMiles; // 1 to maxIntervalMiles
    std::optional<int> everyMonths; // 1 to maxIntervalMonths
    std::string action;             // empty: the schedule's words, or none for an item of the rider's own

    bool operator==(const PlanItem &) const = default;
};

// An item the rider marked done in the plan, on that day at that odometer reading.
struct DoneMark {
    std::string item;
    std::chrono::year_month_day date;
    long miles = 0;
    // The miles were read off the odometer that day. False when they are only the last reading known then, as the
    // window offers it: the mark then says when the item was done, but is no reading of the odometer.
    bool reading = true;

    bool operator==(const DoneMark &) const = default;
};

// True for the name of one of the schedule's 25 items, compared without case and surrounding blanks.
bool isScheduleItem(std::string_view name);
// The schedule's item number (1 to 25) of that name; nullopt for an item of the rider's own.
std::optional<std::size_t> scheduleItemNumber(std::string_view name);

// One motorcycle's plan: only what differs from the built-in schedule, and the items marked done.
struct MotorcyclePlan {
    // The motorcycle as its services name it; the VIN, else year, make and model, say which it is.
    std::string vin;
    std::string year;
    std::string make;
    std::string model;
    std::vector<PlanItem> items; // in the order they were first changed or added
    std::vector<DoneMark> done;  // in the order they were marked

    // The same key as motorcycleKey gives the services of this motorcycle.
    std::string key() const;
    // The item of that name (compared without case and surrounding blanks), or nullptr.
    const PlanItem *item(std::string_view name) const;
    // Replaces the item of the same name, or adds it.
    void setItem(PlanItem item);
    // A schedule item goes back to the schedule, an item of the rider's own is gone; its done marks stay.
    // False when the plan had no such item.
    bool removeItem(std::string_view name);
    void markDone(DoneMark mark);

    bool operator==(const MotorcyclePlan &) const = default;
};

// A row of the plan file that this version cannot read, kept so that saving the plan never loses it.
struct UnreadPlanRow {
    std::size_t line = 0;
    std::string text; // the row as CSV without its line end, its fields in the plan's column order
    std::string reason;

    bool operator==(const UnreadPlanRow &) const = default;
};

struct MaintenancePlan {
    std::vector<MotorcyclePlan> motorcycles;
    std::vector<UnreadPlanRow> unread; // written back at the end, as they stand

    // The plan of that motorcycle (by its key), or nullptr while it follows the schedule.
    const MotorcyclePlan *find(const MotorcycleHistory &bike) const;
    // The plan of that motorcycle, added when missing; its names are brought up to the history's spelling.
    MotorcyclePlan &of(const MotorcycleHistory &bike);

    bool operator==(const MaintenancePlan &) const = default;
};

// The plan file's bytes: RFC 4180 with a header row, UTF-8, CR LF, ISO 8601 dates, whole miles and months.
std::string maintenancePlanCsv(const MaintenancePlan &plan);

// Reads a plan file's text, each field decoded on its own (decodeText). Columns are found by their header names,
// so a spreadsheet may reorder them; a row that cannot be read goes into `unread` with its reason, and so does a
// mark dated after `today` (a slip of the year would make it the bike's latest reading); a row of empty fields is
// no row. Text that is not a plan file (no header row with the plan's columns, a quote left open) is an error
// naming the line.
std::expected<MaintenancePlan, std::string> parseMaintenancePlan(std::string_view text,
                                                                 std::chrono::year_month_day today);

// Reads the plan file; a missing file is an empty plan, every motorcycle on the schedule alone. Refuses what
// readOwnFileIfAny refuses.
std::expected<MaintenancePlan, FileError> readMaintenancePlan(const std::filesystem::path &file,
                                                              std::chrono::year_month_day today);
// Replaces the plan file through the atomic record writer; on failure (a plan too large to be read again) the old
// file stays as it was.
std::expected<void, FileError> writeMaintenancePlan(const std::filesystem::path &file, const MaintenancePlan &plan);
// Reads the plan file as on `today`, hands it to `change` and writes what it became, holding the file's lock (FileLock)
// from the read to the rename, so that a change made elsewhere meanwhile is kept, never written over. The plan as
// written; on failure the file stays as it was.
std::expected<MaintenancePlan, FileError> changeMaintenancePlan(const std::filesystem::path &file,
                                                                std::chrono::year_month_day today,
                                                                const std::function<void(MaintenancePlan &)> &change);

} // namespace moltrax
