#pragma once

#include "core/model/gas/GasCalculation.h"
#include "core/records/FileError.h"

#include <expected>
#include <filesystem>
#include <optional>

namespace moltrax {

// What the gas mileage tool keeps from its first opening until the program ends; closing the window keeps it.
// Neither Clear Fields nor Delete Report resets the last calculation.
struct GasToolState {
    std::optional<GasCalculation> lastCalculation;      // nullopt until Calculate has run once
    std::optional<std::filesystem::path> currentReport; // the report last opened, by its full path
};

// Delete Report's file step: deletes the current report's file, if there is one and it is still there, and then
// there is no current report, whatever happened. The error is for a file that exists but cannot be deleted.
std::expected<void, FileError> deleteCurrentReport(GasToolState &state);

} // namespace moltrax
