#pragma once

#include <QString>

#include <optional>

namespace moltrax {

// Writes the service history of every motorcycle, or of the one with `vin`, as a PDF to `pdf` and as CSV to
// `csv` (either may be empty for not asked, "-" for standard output). The exit status.
// The PDF holds what each motorcycle cost, and with `withReceipts` its receipts after the history.
int writeHistory(const QString &pdf, const QString &csv, const std::optional<QString> &vin, bool withReceipts);

// Writes what a buyer gets with the motorcycle `vin` names, or with every one, as one zip archive to `file` ("-":
// standard output): the service history as a PDF, the services, fill-ups and costs as CSV. The exit status.
int writeHandover(const QString &file, const std::optional<QString> &vin);

} // namespace moltrax
