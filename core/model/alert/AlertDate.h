#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace moltrax {

// Reads an alert date text: month, day and year joined by "/", month first ("03/15/2013"). Month and day take one
// or two digits ("3/5/2013" is the 5th of March), the year exactly four; nothing else may stand in the text, not
// even a blank. A day the month does not have ("02/30/2013"), the year 0000, or a box still showing "Month",
// "Day" or "Year", is no date. Set's validity test and the alert check both read a stored text through this one
// function.
std::optional<std::chrono::year_month_day> readAlertDate(std::string_view text);

// The alert is due when its stored date text reads as today's date; a text that is no date is never due.
bool isAlertDue(std::string_view storedDateText, std::chrono::year_month_day today);

} // namespace moltrax
