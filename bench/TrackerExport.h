#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace moltrax::bench {

inline constexpr int fillUpCount = 10'000;

// Ten thousand fill-ups, one every three days from 1990, as another tracker exports them: every seventh partial,
// every fiftieth after a missed one, a note on some with a comma in it.
inline std::string trackerExport()
{
    using namespace std::chrono_literals;
    std::string csv = "Date,Odometer,Gallons,Total Cost,Partial_Fuelup,MissedFuelup,Notes\r\n";
    std::chrono::sys_days day = std::chrono::sys_days(1990y / 1 / 1);
    char row[160];
    for (int i = 0; i < fillUpCount; ++i, day += std::chrono::days(3)) {
        const std::chrono::year_month_day date(day);
        std::snprintf(row, sizeof row, "%u/%u/%d,%.1f,%.3f,%.2f,%d,%d,%s\r\n", unsigned(date.month()),
                      unsigned(date.day()), int(date.year()), 1000 + i * 142.7, 3.1 + (i % 13) * 0.07,
                      11.9 + (i % 17) * 0.31, i % 7 == 3, i % 50 == 49, i % 5 == 0 ? "\"Shell, Main St\"" : "");
        csv += row;
    }
    return csv;
}

} // namespace moltrax::bench
