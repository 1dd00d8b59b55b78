#pragma once

#include <QString>

#include <chrono>
#include <optional>

namespace moltrax {

// What the parts options ask for: the parts as text, as CSV ("-" for standard output, empty for not asked), of
// one motorcycle or all, as on `today`.
struct PartsRequest {
    bool text = false;
    QString csv;
    std::optional<QString> vin;
    std::chrono::year_month_day today;
};

// Writes the parts the options name; the exit status.
int writeParts(const PartsRequest &request);

} // namespace moltrax
