#pragma once

#include "core/model/fuel/FuelUnits.h"
#include "core/records/FileError.h"

#include <chrono>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace moltrax {

// One file of a zip archive: its name in the archive, and its bytes, or the file on disk they are read from.
struct ArchiveEntry {
    std::string name;
    std::string bytes;
    std::filesystem::path file; // when not empty, the entry's bytes are this file's
};

// The bytes of a zip archive holding the entries, as every desktop's archive tool and `unzip` read it; the
// reason in words when an entry's file cannot be read or the archive cannot be made.
std::expected<std::string, std::string> zipArchive(std::span<const ArchiveEntry> entries);

// What a buyer gets with the motorcycle whose motorcycleKey is `motorcycle` (every motorcycle when nullopt): the
// service history as a PDF with its costs, the services, fill-ups and costs as CSV, and its receipts, in one
// archive. An error names the file of the Moltrax folder that could not be read.
std::expected<std::vector<ArchiveEntry>, FileError>
handoverEntries(const std::filesystem::path &folder, const std::optional<std::string> &motorcycle,
                std::chrono::year_month_day today, const FuelUnits &localeUnits, const std::string &currency);

} // namespace moltrax
