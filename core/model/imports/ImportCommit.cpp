#include "core/model/imports/ImportCommit.h"

namespace moltrax {

std::expected<ImportCounts, FileError> commitImport(const ImportPreview &, const ImportTarget &target)
{
    return std::unexpected(FileError{target.folder, "importing is not ready yet"});
}

std::expected<std::optional<LastImport>, FileError> readLastImport(const std::filesystem::path &)
{
    return std::nullopt;
}

std::expected<ImportCounts, FileError> undoLastImport(const std::filesystem::path &folder)
{
    return std::unexpected(FileError{folder, "there is no import to undo"});
}

} // namespace moltrax
