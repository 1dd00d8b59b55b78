/*
 * Takes a typed month/day/year text apart from left to right and compares it with today. The
 * helpers share one position, each moving it past what it accepted, so they must be called in the
 * order of the text.
 */
#include "core/model/alert/AlertDate.h"

#include "core/model/common/CalendarDate.h"

#include <cstddef>

namespace moltrax {

namespace {

// Reads `minDigits` to `maxDigits` digits at `pos`, moving past them.
std::optional<unsigned> readNumber(std::string_view text, std::size_t &pos, std::size_t minDigits,
                                   std::size_t maxDigits)
{
    unsigned value = 0;
    std::size_t digits = 0;
    // Stops at maxDigits even if more digits follow: "123/" gives 12, and readSlash then fails on
    // the 3.
    while (pos < text.size() && digits < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + static_cast<unsigned>(text[pos] - '0');
        ++pos;
        ++digits;
    }
    if (digits < minDigits)
        return std::nullopt;
    return value;
}

bool readSlash(std::string_view text, std::size_t &pos)
{
    if (pos >= text.size() || text[pos] != '/')
        return false;
    ++pos;
    return true;
}

} // namespace

std::optional<std::chrono::year_month_day> readAlertDate(std::string_view text)
{
    std::size_t pos = 0;
    const auto month = readNumber(text, pos, 1, 2);
    if (!month || !readSlash(text, pos))
        return std::nullopt;
    const auto day = readNumber(text, pos, 1, 2);
    if (!day || !readSlash(text, pos))
        return std::nullopt;
    const auto year = readNumber(text, pos, 4, 4);
    // Text left over refuses the date: "3/10/20261" reads 2026 and leaves a 1.
    if (!year || pos != text.size())
        return std::nullopt;
    // Digits alone allow 2/30, which calendarDate turns into nullopt.
    return calendarDate(*year, *month, *day);
}

bool isAlertDue(std::string_view storedDateText, std::chrono::year_month_day today)
{
    const auto date = readAlertDate(storedDateText);
    return date && *date == today;
}

} // namespace moltrax
