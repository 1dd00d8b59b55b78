#pragma once

#include "core/model/common/DueState.h"

#include <algorithm>
#include <chrono>
#include <span>
#include <tuple>

namespace moltrax {

// The two readings a riding rate is worked out between: the first and the last, by day and then by distance, as
// the plan's miles and the parts' readings in either unit both count it.
template <class Reading> struct RateEnds {
    const Reading *first = nullptr;
    const Reading *last = nullptr;
    // They are ridingRateMinDays apart or more and the odometer rose between them: a shorter span says more about
    // one trip than about the bike.
    bool rate = false;
    long days = 0;
};

template <class Reading, class Distance>
RateEnds<Reading> rateEnds(std::span<const Reading> readings, Distance Reading::*distance)
{
    RateEnds<Reading> ends;
    if (readings.empty())
        return ends;
    const auto before = [distance](const Reading &a, const Reading &b) {
        return std::tie(a.date, a.*distance) < std::tie(b.date, b.*distance);
    };
    ends.first = &*std::ranges::min_element(readings, before);
    ends.last = &*std::ranges::max_element(readings, before);
    ends.days = (std::chrono::sys_days(ends.last->date) - std::chrono::sys_days(ends.first->date)).count();
    ends.rate = ends.days >= ridingRateMinDays && ends.last->*distance > ends.first->*distance;
    return ends;
}

} // namespace moltrax
