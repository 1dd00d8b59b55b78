#pragma once

#include <string_view>

namespace moltrax {

// Within this many miles of the bike's last reading, or days of today, an item is due soon.
inline constexpr long dueSoonMiles = 500;
inline constexpr int dueSoonDays = 30;
// A riding rate needs two readings at least this many days apart.
inline constexpr int ridingRateMinDays = 30;

// What is due of the plan's items and of the parts that wear alike.
enum class DueState { Overdue, DueSoon, Later };

// "overdue", "due soon", "later"
constexpr std::string_view dueStateName(DueState state)
{
    switch (state) {
    case DueState::Overdue:
        return "overdue";
    case DueState::DueSoon:
        return "due soon";
    case DueState::Later:
        return "later";
    }
    return {};
}

} // namespace moltrax
