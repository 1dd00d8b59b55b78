#pragma once

#include <QString>

#include <optional>

namespace moltrax {

// Writes the fill-ups of every motorcycle, or of the one with `vin`, as CSV to `file` ("-": standard output).
// The exit status: 0, or 1 after saying why on standard error.
int exportFuel(const QString &file, const std::optional<QString> &vin);

// Adds the fill-ups of another fuel tracker's CSV export to the log of the motorcycle `vin` names, or `bike`
// ("YEAR MAKE MODEL") for one without a VIN. Rows already in the log are skipped and rows that cannot be read
// are listed, neither stopping the rest. The exit status: 0, or 1 after saying why nothing was added.
int importFuel(const QString &file, const std::optional<QString> &vin, const std::optional<QString> &bike);

} // namespace moltrax
