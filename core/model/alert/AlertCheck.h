#pragma once

#include "core/model/alert/ServiceAlert.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>

namespace moltrax {

// No typed alert comes near this size; a larger alert file is never due.
inline constexpr std::size_t largestAlertFileBytes = std::size_t(1) << 20;

// One tick of the main window's alert check, ten times a second: the existence test of the alert file in the
// Moltrax folder first, then one short read of it; nothing is kept from one tick to the next. Gives the stored
// alert when its date is today, else nullopt. A file that is missing, not a regular file, unreadable, larger than
// largestAlertFileBytes or holding a date text that is no date is simply not due: nothing is reported,
// since the check would report it again ten times a second.
//
// Cheap on purpose: a file of up to 1 KiB is read through a buffer on the stack, no exception is thrown, and
// the path is built without touching the heap.
std::optional<ServiceAlert> dueServiceAlert(const std::filesystem::path &moltraxFolder,
                                            std::chrono::year_month_day today) noexcept;

} // namespace moltrax
