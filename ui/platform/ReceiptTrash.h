#pragma once

#include "core/model/costs/Receipts.h"
#include "core/records/FileError.h"

#include <expected>
#include <filesystem>
#include <span>

namespace moltrax {

// The desktop's trash, for the windows of every room that delete a record with receipts (a service file, an
// expense). Moves stored receipts that no record has any longer to the desktop's trash, never deleting them outright, so a
// receipt taken off by mistake can be had back. The first that could not be moved, after trying them all.
std::expected<void, FileError> moveReceiptsToTrash(std::span<const std::filesystem::path> files);

// For a record being deleted (a service file, an expense, a fill-up): takes all its receipts off it and moves to the
// trash those no other record has.
std::expected<void, FileError> takeOffAllReceipts(const std::filesystem::path &moltraxFolder,
                                                  const ReceiptRecord &record);

} // namespace moltrax
