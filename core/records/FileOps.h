#pragma once

#include "core/records/FileError.h"

#include <expected>
#include <filesystem>

namespace moltrax {

// True only when a regular file (or a link to one) of exactly that name exists: "*" and "?" are ordinary
// characters. A relative name resolves against the working folder.
bool fileExists(const std::filesystem::path &name);

// Removes a file. A missing file is a failure that changes nothing, and a folder is refused.
std::expected<void, FileError> deleteFile(const std::filesystem::path &name);

} // namespace moltrax
