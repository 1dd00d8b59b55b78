#pragma once

#include <QString>

#include <chrono>
#include <optional>

namespace moltrax {

// What the costs options ask for: the totals as text, the list as CSV ("-" for standard output, empty for not
// asked), of one motorcycle or all, within one year or all time.
struct CostsRequest {
    bool text = false;
    QString csv;
    std::optional<QString> vin;
    std::optional<std::chrono::year> year;
    std::chrono::year_month_day today;
};

// Writes the costs the options name; the exit status.
int writeCosts(const CostsRequest &request);

} // namespace moltrax
