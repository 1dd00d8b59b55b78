#pragma once

#include <chrono>
#include <optional>

namespace moltrax {

// The date with these numbers when it is a real one from the year 1 to 9999. Each number is checked before it
// becomes a std::chrono month or day, which keep one byte: month 257 would otherwise pass for January.
inline std::optional<std::chrono::year_month_day> calendarDate(long year, unsigned long month, unsigned long day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(year)),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    if (!date.ok())
        return std::nullopt;
    return date;
}

} // namespace moltrax
