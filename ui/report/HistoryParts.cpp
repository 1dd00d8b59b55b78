/*
 * Matches the parts read from the folder to the history's motorcycles by their key, and gives a
 * result only when at least one motorcycle has a part.
 */
#include "core/model/plan/PartsDue.h"
#include "ui/report/HistoryDocument.h"

#include <algorithm>

namespace moltrax {

std::optional<HistoryParts> historyPartsOf(const std::filesystem::path &folder, const ServiceHistory &history,
                                           std::chrono::year_month_day today, DistanceUnit fallbackUnit)
{
    auto status = readPartsStatus(folder, today, fallbackUnit);
    if (!status)
        return std::nullopt;
    HistoryParts parts;
    bool any = false;
    for (const MotorcycleHistory &bike : history.motorcycles) {
        const std::string key = FuelBike::of(bike).key();
        const auto found = std::find_if(status->bikes.begin(), status->bikes.end(),
                                        [&](const BikeParts &b) { return b.bike.key() == key && !b.parts.empty(); });
        if (found == status->bikes.end()) {
            // An empty entry keeps both lists in step: when only the second of two motorcycles has
            // parts, the result holds nullopt first and the parts at index 1.
            parts.motorcycles.emplace_back();
            continue;
        }
        parts.motorcycles.emplace_back(std::move(*found));
        any = true;
    }
    return any ? std::optional(std::move(parts)) : std::nullopt;
}

} // namespace moltrax
