#pragma once

#include "core/model/costs/Expenses.h"
#include "core/model/costs/ServiceCosts.h"
#include "core/model/fuel/FuelLog.h"
#include "core/model/fuel/FuelUnitsFile.h"
#include "core/model/history/ServiceHistoryGrouping.h"
#include "core/model/imports/ImportPreview.h"
#include "core/records/FileError.h"

#include <expected>
#include <filesystem>

namespace moltrax {

// The files of the Moltrax folder an import compares with and writes into.
struct ImportFolder {
    FuelLog fuel;
    FuelUnitsTable units;
    ServiceHistory history;
    ServiceCosts costs;
    ExpenseList expenses;
};

std::expected<ImportFolder, FileError> readImportFolder(const std::filesystem::path &folder);

// As previewImport, against files already read (the commit reads them under their locks).
std::expected<ImportPreview, FileError> previewImport(const ImportedFile &file, std::span<const VehicleChoice> choices,
                                                      const ImportTarget &target, const ImportFolder &folder);

} // namespace moltrax
