#pragma once

#include "core/model/fuel/FuelUnits.h"
#include "core/model/imports/ColumnMapping.h"
#include "core/model/imports/ImportedHistory.h"

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moltrax {

struct ImportReadOptions {
    // Read the file by this mapping rather than by its format (the mapping step, or one remembered).
    std::optional<ColumnMapping> mapping;
    // How day and month stand in dates that do not say; nullopt lets the file as a whole decide.
    std::optional<DateOrder> dateOrder;
    // The units of a file that does not state them: the motorcycle's.
    DistanceUnit distance = DistanceUnit::Miles;
    VolumeUnit volume = VolumeUnit::UsGallons;
    // Kept as each fill-up's source: the name of the file.
    std::string source;
};

// Why a file cannot be read at all. `canMap` is set when the mapping step could read it (the file has rows, but
// no reader knows its header), with its header as the separator splits it.
struct ImportFileError {
    std::string reason; // "The file has no date column."
    bool canMap = false;
    std::vector<std::string> header;
    char separator = ',';
};

// Reads the text (BOM, CR LF, trailing empty lines allowed) by the reader its format wants, or by the mapping.
// Rows that cannot be read are listed with line and reason and never stop the rest; only a text no reader and no
// mapping can read, or with a quote left open, is refused whole.
std::expected<ImportedFile, ImportFileError> readImport(std::string_view text, const ImportReadOptions &options);

} // namespace moltrax
