#pragma once

#include "core/model/costs/CostFile.h"
#include "core/model/costs/Money.h"
#include "core/records/FileError.h"

#include <array>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moltrax {

// What a shop visit cost, line by line, in the Moltrax folder beside the service files, one file for all of them;
// a service file's name links it to its lines, so the service files themselves never change (docs/costs.md).
inline constexpr std::string_view serviceCostsFileName = "servicecosts.csv";

enum class ServiceCostKind { Parts, Labour, Tax, Other };

// "parts", "labour", "tax", "other": as the file writes them; and back, exactly.
std::string_view kindSymbol(ServiceCostKind kind);
std::optional<ServiceCostKind> serviceCostKindFromSymbol(std::string_view symbol);
// "Parts", "Labour", "Tax", "Other"
std::string_view kindName(ServiceCostKind kind);

struct ServiceCostLine {
    std::string serviceFile; // "Shadow.mrs", as the folder names it
    ServiceCostKind kind = ServiceCostKind::Parts;
    std::string description;
    Money amount;

    bool operator==(const ServiceCostLine &) const = default;
};

struct ServiceCosts {
    std::vector<ServiceCostLine> lines; // in the order they were entered, service by service
    std::vector<UnreadCostRow> unread;

    // The lines of one service file, in their order.
    std::vector<ServiceCostLine> linesOf(std::string_view serviceFile) const;
    // Puts `lines` in place of the service file's lines (none: its costs are gone), where its first line stood.
    void replaceLinesOf(std::string_view serviceFile, const std::vector<ServiceCostLine> &lines);
};

// The total of the lines, one figure a currency, in the order the currencies first appear.
std::vector<Money> totalsByCurrency(const std::vector<ServiceCostLine> &lines);

// A missing file has no costs yet. A row that cannot be read is kept in `unread`; a file that is not a costs file is
// an error, and nothing may then be saved over it.
std::expected<ServiceCosts, FileError> readServiceCosts(const std::filesystem::path &name);
std::expected<void, FileError> writeServiceCosts(const std::filesystem::path &name, const ServiceCosts &costs);
std::string serviceCostsCsv(const ServiceCosts &costs);
// Reads the file, puts `lines` in place of the service file's (none: its costs are gone) and writes it back, under
// the file's lock from the read to the rename (FileLock); the file is left as it was when it cannot be read.
std::expected<void, FileError> saveServiceCostLines(const std::filesystem::path &name, std::string_view serviceFile,
                                                    const std::vector<ServiceCostLine> &lines);

} // namespace moltrax
