#pragma once

#include <chrono>
#include <optional>

namespace moltrax {

// Whether these numbers make a real date from the year 1 to 9999, put into `date` when they do. Each number is
// checked before it becomes a std::chrono month or day, which keep one byte: month 257 would otherwise pass for
// January.
inline bool isCalendarDate(long year, unsigned long month, unsigned long day, std::chrono::year_month_day &date)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    const std::chrono::year_month_day made{std::chrono::year(static_cast<int>(year)),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    if (!made.ok())
        return false;
    date = made;
    return true;
}

// The date with these numbers when it is a real one from the year 1 to 9999.
inline std::optional<std::chrono::year_month_day> calendarDate(long year, unsigned long month, unsigned long day)
{
    std::chrono::year_month_day date;
    if (!isCalendarDate(year, month, day, date))
        return std::nullopt;
    return date;
}

} // namespace moltrax
