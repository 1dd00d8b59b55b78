#pragma once

#include "core/model/imports/ImportPreview.h"
#include "core/records/FileError.h"

#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace moltrax {

// What the last import added, so that undo removes exactly that (docs/import.md), in the Moltrax folder.
inline constexpr std::string_view lastImportFileName = "lastimport.csv";

struct ImportCounts {
    std::size_t fillUps = 0;
    std::size_t services = 0;
    std::size_t expenses = 0;

    bool operator==(const ImportCounts &) const = default;
};

// Writes what the preview adds into the folder: the fill-ups into the fuel log, each service as a service file
// with its cost lines in servicecosts.csv, the expenses into expenses.csv, and the record of it all in
// lastimport.csv. Every file is locked (FileLock) from the read to the rename, and what changed in the folder since
// the preview is compared again, so nothing is added twice. All or nothing: the new files are written aside first
// and put in place together, and a step that fails puts back every file as it was.
std::expected<ImportCounts, FileError> commitImport(const ImportPreview &preview, const ImportTarget &target);

struct LastImport {
    std::string source; // the file's name
    ImportCounts counts;

    bool operator==(const LastImport &) const = default;
};

// The import undo would take back, or nullopt when there is none (none yet, or undone).
std::expected<std::optional<LastImport>, FileError> readLastImport(const std::filesystem::path &folder);

// Removes exactly what the last import added, all or nothing as commitImport writes, and forgets it. Refused, with
// nothing changed, when there is none or when a record it added has since been changed or removed; the error's
// reason says which.
std::expected<ImportCounts, FileError> undoLastImport(const std::filesystem::path &folder);

} // namespace moltrax
