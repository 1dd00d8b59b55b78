#pragma once

#include "core/model/fuel/FuelLog.h"

#include <QString>

#include <filesystem>
#include <vector>

#include <optional>

namespace moltrax {

// The one bike `vin` or `name` ("YEAR MAKE MODEL", for a bike without a VIN) means among `bikes`, or nullopt after
// saying on standard error that there is none or more than one.
std::optional<FuelBike> findBike(const std::filesystem::path &folder, const std::vector<FuelBike> &bikes,
                                 const std::optional<QString> &vin, const std::optional<QString> &name);

// Writes the fill-ups of every motorcycle, or of the one with `vin`, as CSV to `file` ("-": standard output).
// The exit status: 0, or 1 after saying why on standard error.
int exportFuel(const QString &file, const std::optional<QString> &vin);

} // namespace moltrax
