#pragma once

#include "core/model/fuel/FuelLog.h"
#include "core/model/imports/ImportedHistory.h"

#include <cstddef>
#include <span>
#include <vector>

namespace moltrax {

// Of the fill-ups read (`rows`, from `lines` of the file), the indices of those to add, in date order: a row with
// the date and odometer (to ten metres) of a fill-up in `existing` (by date, as a log keeps them) or earlier in
// the file is counted in `duplicates`; of the rest, the most whose readings never go down in date order and fit
// between the log's fill-ups around them are kept, and every other one goes to `problems` naming the reading it
// disagrees with.
std::vector<std::size_t> fillUpsToAdd(std::span<const FillUp> rows, std::span<const std::size_t> lines,
                                      std::span<const FillUp> existing, std::size_t &duplicates,
                                      std::vector<ImportProblem> &problems);

} // namespace moltrax
