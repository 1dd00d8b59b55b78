#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moltrax {

// The fixed service schedule: what to do to each of 25 service items at each of eleven mileages.
namespace ServiceSchedule {

inline constexpr std::size_t itemCount = 25;
inline constexpr std::size_t actionCount = 6;

inline constexpr std::array<int, 11> mileages{1000,  5000,  10000, 15000, 20000, 25000,
                                              30000, 35000, 40000, 45000, 50000};

// Item names in work-list order, item 1 first.
const std::array<std::string_view, itemCount> &items();
// Action phrases, action 1 first.
const std::array<std::string_view, actionCount> &actions();

// The work for one item (1 to 25) at one of the eleven mileages; nullopt for any other item or mileage.
std::optional<std::string> action(std::size_t item, int mileage);

// The 31 lines of the work list for a shop: heading, two blank lines, one line per item, two blank lines and the
// signature line. Empty for a mileage the schedule does not have.
std::vector<std::string> workList(int mileage);

} // namespace ServiceSchedule

} // namespace moltrax
