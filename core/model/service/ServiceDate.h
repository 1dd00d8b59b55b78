#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace moltrax {

// The date box holds whatever the user typed, so it is read the ways people write dates: month/day/year with parts
// of 1 to 4 digits joined by "/", "-", "." or blanks ("3/7/2012", "03-07-12"); year first ("2012-03-07",
// "2012/3/7", with or without a time after it); or with an English month name ("March 7, 2012", "7 Mar 2012",
// "Tue, Mar 7th 2012", "07-Mar-2012"). A year of one or two digits is 2000 to 2029 or 1930 to 1999. Anything
// else, a day the month does not have, or the year 0000, is nullopt.
std::optional<std::chrono::year_month_day> readServiceDate(std::string_view typed);

// "2012-03-07"
std::string isoDate(std::chrono::year_month_day date);
// Exactly "YYYY-MM-DD", as our own files write a day, and a real day of the years 1 to 9999; nullopt otherwise.
std::optional<std::chrono::year_month_day> readIsoDate(std::string_view text);

} // namespace moltrax
