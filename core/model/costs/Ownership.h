#pragma once

#include "core/model/costs/CostFile.h"
#include "core/model/costs/Money.h"
#include "core/model/fuel/FuelLog.h"
#include "core/records/FileError.h"

#include <chrono>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moltrax {

// What each motorcycle was bought and sold for, for the cost of owning it (docs/costs.md).
inline constexpr std::string_view ownershipFileName = "ownership.csv";

struct Ownership {
    FuelBike bike;
    std::string currency; // of both prices
    std::optional<std::chrono::year_month_day> boughtOn;
    std::optional<std::int64_t> boughtFor; // minor units
    std::optional<std::chrono::year_month_day> soldOn;
    std::optional<std::int64_t> soldFor;

    bool operator==(const Ownership &) const = default;
};

// Why it cannot be kept, or nullopt: a price below 0, a sale before the purchase, a sale price without a sale date.
std::optional<std::string> ownershipFault(const Ownership &ownership);

struct OwnershipTable {
    std::vector<Ownership> bikes;
    std::vector<UnreadCostRow> unread;

    // The bike's prices, or nullptr.
    const Ownership *find(const FuelBike &bike) const;
    // Puts `ownership` in place of the bike's, or adds it.
    void set(const Ownership &ownership);
};

std::expected<OwnershipTable, FileError> readOwnership(const std::filesystem::path &name);
std::expected<void, FileError> writeOwnership(const std::filesystem::path &name, const OwnershipTable &table);
std::string ownershipCsv(const OwnershipTable &table);
// Reads the file, puts the bike's prices in place and writes it back under the file's lock (FileLock); left as
// it was when it cannot be read.
std::expected<void, FileError> saveOwnership(const std::filesystem::path &name, const Ownership &ownership);

} // namespace moltrax
