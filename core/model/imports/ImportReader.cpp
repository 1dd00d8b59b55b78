#include "core/model/imports/ImportReader.h"

namespace moltrax {

std::expected<ImportedFile, ImportFileError> readImport(std::string_view, const ImportReadOptions &)
{
    return std::unexpected(ImportFileError{"The file has no date column.", true, {}, ','});
}

} // namespace moltrax
