#pragma once

#include <QString>

#include <optional>

namespace moltrax {

// Adds another tracker's whole history (fill-ups, services, expenses) to the motorcycle `vin` names, or `bike`
// ("YEAR MAKE MODEL") for one without a VIN; of a file of several vehicles, the one named `fromVehicle` only. A
// dry run prints the preview and writes nothing. The exit status: 0, or 1 after saying why nothing was added.
int importHistory(const QString &file, const std::optional<QString> &vin, const std::optional<QString> &bike,
                  const std::optional<QString> &fromVehicle, bool dryRun);

// Takes back exactly what the last import added: 0, or 1 after saying why nothing was undone.
int undoImport();

} // namespace moltrax
