#pragma once

#include "core/model/history/ServiceHistoryGrouping.h"
#include "core/records/FileError.h"

#include <expected>
#include <filesystem>

namespace moltrax {

// Reads every service file (".mrs", in any case) of the folder, each once. A file that cannot be read, holds a
// damaged record or no record at all goes into `unread` with its reason; it never stops the others. Only a folder
// that cannot be listed is an error.
std::expected<ServiceHistory, FileError> readServiceHistory(const std::filesystem::path &folder);

} // namespace moltrax
