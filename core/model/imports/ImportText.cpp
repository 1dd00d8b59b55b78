/*
 * Turns the text fields of tracker exports into numbers, dates and yes or no, and settles from a
 * whole file's tally how its ambiguous fields are to be read. That takes two passes: the fields
 * first feed a Tally, decideDateOrder and decideDecimalMark make one order and one mark of it, and
 * only then can readDate and readNumber be given them. dayMonthDate just splits a date, so its
 * parts can serve both passes. Nothing is kept between calls. A field that cannot be read gives
 * nullopt or, from readDate, a sentence with the reason.
 */
#include "core/model/imports/ImportText.h"

#include "core/model/common/AsciiText.h"
#include "core/model/common/CalendarDate.h"
#include "core/model/service/ServiceDate.h"
#include "core/records/PrintableText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace moltrax {

// The result is a view into the caller's text, which must outlive it.
std::string_view stripped(std::string_view text)
{
    // With a digit at both ends no edge can match, so the usual field skips the loop.
    if (!text.empty() && ascii::isDigit(text.front()) && ascii::isDigit(text.back()))
        return text;
    // "R$" stands before "$": otherwise a trailing "12 R$" would lose its "$" and keep the R.
    static constexpr std::string_view edges[] = {" ",  "\t", "\r",           "\n",      "\xC2\xA0",
                                                 "R$", "$",  "\xE2\x82\xAC", "\xC2\xA3"};
    // Taking one edge off can bare another that was already tried, so passes repeat until one
    // changes nothing. A tab, a blank and "$5" lose the tab in the first pass, the blank and "$"
    // in the second.
    for (bool changed = true; changed;) {
        changed = false;
        for (const std::string_view edge : edges) {
            while (text.starts_with(edge)) {
                text.remove_prefix(edge.size());
                changed = true;
            }
            while (text.ends_with(edge)) {
                text.remove_suffix(edge.size());
                changed = true;
            }
        }
    }
    return text;
}

// One scan copies the number in the form from_chars takes and sums its digits beside it. With "."
// as the mark, "1,234.5" leaves the copy "1234.5" and the sum 12345 with one fraction digit, so
// the value is 12345 / 10.
std::optional<double> readNumber(std::string_view field, char mark)
{
    field = stripped(field);
    // What from_chars reads: the digits, a "-" and a "." for the mark.
    char small[40];
    std::string large;
    char *number = small;
    if (field.size() > sizeof small) {
        // At most one byte is written for each byte read, so the field's own size is room enough.
        large.resize(field.size());
        number = large.data();
    }
    std::size_t size = 0;
    std::uint64_t mantissa = 0;     // of every digit, while they fit a double exactly
    std::size_t wholeDigits = 0;    // before the mark
    std::size_t fractionDigits = 0; // after it
    std::size_t digits = 0;         // in the current group
    bool grouped = false;           // a thousands separator seen
    bool fraction = false;
    const auto groupEnds = [&] { return !grouped || digits == 3; };
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (ascii::isDigit(c)) {
            number[size++] = c;
            // A long run of digits may wrap here, which is defined for unsigned values; the sum is
            // used only up to 15 digits.
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            ++(fraction ? fractionDigits : wholeDigits);
            ++digits;
        } else if ((c == '-' || c == '+') && i == 0) {
            if (c == '-')
                number[size++] = c;
        } else if (c == mark && !fraction) {
            // The group before the mark must be complete: "1,23.5" ends here with two digits in
            // its last group.
            if (!groupEnds())
                return std::nullopt;
            number[size++] = '.';
            fraction = true;
            digits = 0;
        } else if (!fraction && (c == (mark == ',' ? '.' : ',') || c == ' ' || c == '\'' ||
                                 field.substr(i).starts_with("\xC2\xA0"))) {
            // The first separator needs one to three digits before it, later ones exactly three:
            // with "." as the mark, "1234,567" and "1,23,456" are both refused.
            if (digits == 0 || (grouped && digits != 3) || (!grouped && digits > 3))
                return std::nullopt;
            grouped = true;
            digits = 0;
            // The no-break space is two bytes long, and the second must not be read as a character
            // of its own.
            if (c == '\xC2')
                ++i;
        } else {
            return std::nullopt;
        }
    }
    // Without a mark the last group ends with the field, so "1,23" is refused here.
    if (!fraction && !groupEnds())
        return std::nullopt;
    // Up to 15 digits with up to 22 after the mark: both the digits and the power of ten are exact doubles, and a
    // division of two rounds correctly, as from_chars does.
    static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (wholeDigits > 0 && (!fraction || fractionDigits > 0) && wholeDigits + fractionDigits <= 15 &&
        fractionDigits < std::size(powers)) {
        const double value = static_cast<double>(mantissa) / powers[fractionDigits];
        // The digit sum carries no sign, so it is taken from the copy.
        return number[0] == '-' ? -value : value;
    }
    // Nothing was copied: the field was blank or a "+" alone.
    if (size == 0)
        return std::nullopt;
    double value = 0;
    // Left for from_chars are long numbers and forms such as ".5" or "5.". It must use up the
    // whole copy, so a "-" alone fails, as does a value too large for a double.
    const auto [end, error] = std::from_chars(number, number + size, value);
    if (error != std::errc() || end != number + size || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Splits without checking ranges: 45/99/2024 passes, and whether the parts make a date is left to
// readDate.
std::optional<DayMonthDate> dayMonthDate(std::string_view text)
{
    text = ascii::trimmed(text);
    DayMonthDate date;
    const char *p = text.data();
    const char *end = p + text.size();
    const auto part = [&](auto &value, std::size_t minDigits, std::size_t maxDigits) {
        std::size_t count = 0;
        value = 0;
        // Digits past the most a part may have are only counted: a long run of them must not overflow the value.
        for (; p != end && ascii::isDigit(*p); ++p, ++count)
            if (count < maxDigits)
                value = value * 10 + static_cast<std::remove_reference_t<decltype(value)>>(*p - '0');
        return count >= minDigits && count <= maxDigits;
    };
    if (!part(date.first, 1, 2) || p == end || (*p != '/' && *p != '.' && *p != '-'))
        return std::nullopt;
    date.separator = *p++;
    // The same separator must stand in both places, so "3/7-2024" is no date.
    if (!part(date.second, 1, 2) || p == end || *p != date.separator)
        return std::nullopt;
    ++p;
    const char *yearStart = p;
    // The year has two or four digits, and only the end, a blank, "T" or "," may follow it.
    // "1/29/24 10:15" gives 1, 29 and 24, with the time left unread.
    if (!part(date.year, 2, 4) || p - yearStart == 3 || (p != end && *p != ' ' && *p != 'T' && *p != ','))
        return std::nullopt;
    // Two digits, as Fuelly writes 1/29/24: 2000 to 2029 or 1930 to 1999, as the service manager reads them.
    if (p - yearStart == 2)
        date.year += date.year < 30 ? 2000 : 1900;
    return date;
}

std::string_view orderName(DateOrder order)
{
    return order == DateOrder::MonthFirst ? "month/day/year" : "day/month/year";
}

std::string inQuotes(std::string_view field)
{
    return "\"" + printableName(field) + "\"";
}

// The user's choice wins without a notice. Otherwise dates that can be read one way only decide,
// then custom; a notice is given where the dates contradict each other or show nothing.
DateDecision decideDateOrder(const Tally &tally, std::optional<DateOrder> chosen)
{
    if (chosen)
        return {*chosen, {}};
    const std::size_t dayFirst = tally.dayFirst, monthFirst = tally.monthFirst;
    const std::size_t slashes = tally.slashes, others = tally.others;
    // By custom, 3/7/2024 is March 7 and 3.7.2024 is 3 July.
    const DateOrder custom = slashes >= others ? DateOrder::MonthFirst : DateOrder::DayFirst;
    if (dayFirst > 0 && monthFirst == 0)
        return {DateOrder::DayFirst, {}};
    if (monthFirst > 0 && dayFirst == 0)
        return {DateOrder::MonthFirst, {}};
    if (slashes + others == 0)
        return {custom, {}};
    // Both counts are zero here, since a single zero has already returned above.
    if (dayFirst == 0)
        return {custom, "Nothing in this file tells its days from its months: its dates were read as " +
                            std::string(orderName(custom)) + "."};
    // Five dates with the day first against two with the month first give DayFirst; only a tie
    // falls back on custom.
    const DateOrder order = dayFirst > monthFirst   ? DateOrder::DayFirst
                            : monthFirst > dayFirst ? DateOrder::MonthFirst
                                                    : custom;
    return {order, "Some dates in this file put the day first and some the month: they were read as " +
                       std::string(orderName(order)) + ", and the dates that cannot be read so are listed."};
}

// An empty result means success, with `date` set; a string is the reason for failure.
std::optional<std::string> readDate(std::string_view field, const std::optional<DayMonthDate> &parts, DateOrder order,
                                    std::chrono::year_month_day &date)
{
    if (ascii::trimmed(field).empty())
        return "The row has no date.";
    if (parts) {
        const bool monthFirst = order == DateOrder::MonthFirst;
        if (isCalendarDate(parts->year, monthFirst ? parts->first : parts->second,
                           monthFirst ? parts->second : parts->first, date))
            return std::nullopt;
        // Tries the parts the other way round only to word the message: 3/25/2024 read day first
        // has no month 25, yet is a date month first.
        if (calendarDate(parts->year, monthFirst ? parts->second : parts->first,
                         monthFirst ? parts->first : parts->second))
            return "The date " + inQuotes(field) + " is not a date when read as " + std::string(orderName(order)) +
                   ", as the rest of the file is.";
        return "The date " + inQuotes(field) + " is not a date.";
    }
    // Year first, or a month by name: both say which part is which.
    const std::string_view trimmed = ascii::trimmed(field);
    const bool yearFirst = trimmed.size() > 4 && std::all_of(trimmed.begin(), trimmed.begin() + 4, ascii::isDigit);
    // A field with neither sign, such as "12.5", is refused without asking readServiceDate.
    if (yearFirst || std::ranges::any_of(trimmed, ascii::isLetter))
        if (const auto read = readServiceDate(trimmed)) {
            date = *read;
            return std::nullopt;
        }
    return "The date " + inQuotes(field) + " is not a date.";
}

std::optional<bool> readYesNo(std::string_view field)
{
    const std::string_view value = ascii::trimmed(field);
    if (value.size() == 1) {
        switch (ascii::lower(value.front())) {
        case '1':
        case 'y':
        case 't':
        case 'x':
            return true;
        case '0':
        case 'n':
        case 'f':
            return false;
        default:
            return std::nullopt;
        }
    }
    // Only the field's side is lowered, so the words in the lists must be in lower case.
    const auto is = [&](std::string_view word) {
        return std::ranges::equal(value, word, [](char a, char b) { return ascii::lower(a) == b; });
    };
    // The trackers write them in their languages too: Portuguese, Spanish, German.
    for (const std::string_view yes : {"1", "-1", "yes", "y", "true", "t", "x", "sim", "si", "s\xC3\xAD", "ja"})
        if (is(yes))
            return true;
    for (const std::string_view no : {"0", "no", "n", "false", "f", "n\xC3\xA3o", "nao", "nein"})
        if (is(no))
            return false;
    return std::nullopt;
}

// A tie, including a file whose numbers show no mark at all, is settled by the separator.
char decideDecimalMark(const Tally &tally, char separator)
{
    if (tally.commas != tally.points)
        return tally.commas > tally.points ? ',' : '.';
    return separator == ';' ? ',' : '.';
}

} // namespace moltrax
