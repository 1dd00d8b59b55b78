#include "core/model/imports/FillUpMerge.h"

#include <algorithm>
#include <cmath>

namespace moltrax {

namespace {

// Same date, same reading to ten metres.
std::pair<long, long long> duplicateKey(const FillUp &f)
{
    return {std::chrono::sys_days(f.date).time_since_epoch().count(),
            std::llround(kilometres(f.odometer, f.distanceUnit) * 100)};
}

// Of the rows read (`rows`, from `lines` of the file), keeps the most whose readings never go down in date order
// and fit between the fill-ups already in the log around them, and returns their indices in date order; every
// other row is listed with the reason naming the reading it disagrees with.
std::vector<std::size_t> keepReadingsInOrder(std::span<const FillUp> rows, std::span<const std::size_t> lines,
                                             std::span<const std::size_t> candidates, std::span<const FillUp> existing,
                                             std::vector<ImportProblem> &problems)
{
    // Candidates by date; exports are mostly in order already.
    std::vector<std::size_t> order(candidates.begin(), candidates.end());
    const auto fillUpOf = [&](std::size_t row) -> const FillUp & { return rows[row]; };
    if (!std::ranges::is_sorted(order, fillUpBefore, fillUpOf))
        std::ranges::stable_sort(order, fillUpBefore, fillUpOf);
    const auto km = [&](std::size_t k) { return kilometres(rows[order[k]].odometer, rows[order[k]].distanceUnit); };
    const auto slot = [&](std::size_t k) {
        return std::ranges::upper_bound(existing, rows[order[k]], fillUpBefore) - existing.begin();
    };
    std::vector<bool> kept(order.size(), false);
    std::vector<std::optional<std::string>> refused; // made when a row is first refused
    std::vector<std::size_t> fits, tails, previous(order.size(), order.size());
    for (std::size_t i = 0; i < order.size();) {
        const auto at = slot(i);
        std::size_t j = i + 1;
        while (j < order.size() && slot(j) == at)
            ++j;
        const FillUp *before = at > 0 ? &existing[static_cast<std::size_t>(at - 1)] : nullptr;
        const FillUp *after =
            static_cast<std::size_t>(at) < existing.size() ? &existing[static_cast<std::size_t>(at)] : nullptr;
        // Readings that fit between the log's fill-ups around them.
        fits.clear();
        for (std::size_t k = i; k < j; ++k) {
            const FillUp &f = rows[order[k]];
            if ((!before || !odometerOrderFault(f, *before, true)) && (!after || !odometerOrderFault(f, *after, false)))
                fits.push_back(k);
        }
        // The longest run of them that never goes down, by patience sorting.
        tails.clear();
        for (const std::size_t k : fits) {
            // Readings mostly go up: then k only lengthens the run.
            if (!tails.empty() && km(tails.back()) <= km(k)) {
                previous[k] = tails.back();
                tails.push_back(k);
                continue;
            }
            const auto it = std::ranges::upper_bound(tails, km(k), {}, km);
            if (it != tails.begin())
                previous[k] = *(it - 1);
            if (it == tails.end())
                tails.push_back(k);
            else
                *it = k;
        }
        for (std::size_t k = tails.empty() ? order.size() : tails.back(); k < order.size(); k = previous[k])
            kept[k] = true;
        if (tails.size() == j - i) {
            i = j;
            continue;
        }
        if (refused.empty())
            refused.resize(order.size());
        // Every other row is out of order with the nearest reading kept on one side of it.
        const FillUp *last = before;
        for (std::size_t k = i; k < j; ++k) {
            if (kept[k])
                last = &rows[order[k]];
            else if (last)
                refused[k] = odometerOrderFault(rows[order[k]], *last, true);
        }
        const FillUp *next = after;
        for (std::size_t k = j; k-- > i;) {
            if (kept[k])
                next = &rows[order[k]];
            else if (!refused[k] && next)
                refused[k] = odometerOrderFault(rows[order[k]], *next, false);
        }
        i = j;
    }
    std::vector<std::size_t> result;
    result.reserve(order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (kept[k])
            result.push_back(order[k]);
        else
            problems.push_back(
                {lines[order[k]], ImportKind::FillUp, refused[k].value_or("The odometer reading is out of order.")});
    }
    return result;
}

// The rows (by index) that are neither in the log already nor the same as a row before them in the file.
std::vector<std::size_t> withoutDuplicates(std::span<const FillUp> rows, std::span<const FillUp> existing,
                                           std::size_t &duplicates)
{
    // Logs and most exports are in order already: then nothing is sorted and the two are walked side by side.
    std::vector<std::pair<long, long long>> logged;
    logged.reserve(existing.size());
    for (const FillUp &f : existing)
        logged.push_back(duplicateKey(f));
    if (!std::ranges::is_sorted(logged))
        std::ranges::sort(logged);
    std::vector<std::pair<std::pair<long, long long>, std::size_t>> keys;
    keys.reserve(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        keys.push_back({duplicateKey(rows[r]), r});
    const bool inOrder = std::ranges::is_sorted(keys);
    if (!inOrder)
        std::ranges::sort(keys);
    std::vector<std::size_t> unique;
    unique.reserve(rows.size());
    auto log = logged.begin();
    for (std::size_t k = 0; k < keys.size(); ++k) {
        while (log != logged.end() && *log < keys[k].first)
            ++log;
        if ((k > 0 && keys[k - 1].first == keys[k].first) || (log != logged.end() && *log == keys[k].first))
            ++duplicates;
        else
            unique.push_back(keys[k].second);
    }
    if (!inOrder)
        std::ranges::sort(unique);
    return unique;
}

} // namespace

std::vector<std::size_t> fillUpsToAdd(std::span<const FillUp> rows, std::span<const std::size_t> lines,
                                      std::span<const FillUp> existing, std::size_t &duplicates,
                                      std::vector<ImportProblem> &problems)
{
    const auto unique = withoutDuplicates(rows, existing, duplicates);
    return keepReadingsInOrder(rows, lines, unique, existing, problems);
}

} // namespace moltrax
