#pragma once

#include "core/model/common/AsciiText.h"
#include "core/model/imports/ImportedHistory.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How other trackers write numbers, dates and yes or no, and the decision on date order and decimal mark that
// the whole of a file makes: shared by every reader.
namespace moltrax {

// Blanks and the currency signs that some trackers write into their cost columns.
std::string_view stripped(std::string_view text);

// One pass over a number field, stripped: the decimal mark it shows, and its value where it has the usual form of
// digits with at most one mark and a sign before them.
struct NumberShape {
    std::string_view text; // stripped
    std::size_t commas = 0, points = 0, firstMark = 0;
    char lastMark = 0;
    bool plain = true;                   // only digits, a sign first and marks
    std::size_t whole = 0, fraction = 0; // digits before and after the mark
    std::uint64_t digits = 0;

    explicit NumberShape(std::string_view field) : text(stripped(field))
    {
        std::size_t count = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (const auto digit = static_cast<unsigned char>(c - '0'); digit < 10) {
                digits = digits * 10 + digit;
                ++count;
            } else if (c == ',' || c == '.') {
                if (commas + points == 0)
                    firstMark = i;
                ++(c == ',' ? commas : points);
                lastMark = c;
            } else if (i != 0 || (c != '-' && c != '+')) {
                plain = false;
            }
        }
        // In the usual form every byte after the one mark is a digit.
        fraction = plain && commas + points == 1 ? text.size() - firstMark - 1 : 0;
        whole = count - fraction;
    }

    // Which decimal mark the number shows, if it shows one: the later of "." and "," when it has both, a mark that
    // appears more than once is a thousands separator, and one mark followed by three digits could be either.
    std::optional<char> markShown() const
    {
        if (commas > 0 && points > 0)
            return lastMark;
        if (commas > 1)
            return '.';
        if (points > 1)
            return ',';
        if (commas + points == 0 || text.size() - firstMark - 1 == 3)
            return std::nullopt;
        return text[firstMark];
    }

    // Into `value` as readNumber reads it; false where it takes readNumber to tell.
    bool quickly(char mark, double &value) const
    {
        if (!plain || commas + points > 1 || whole == 0 || whole + fraction > 15)
            return false;
        // Up to 15 digits and 3 after the mark: both the digits and the power of ten are exact doubles, and a
        // division of two rounds correctly, as from_chars does.
        static constexpr double powers[] = {1, 10, 100, 1000};
        if (commas + points == 0 || (lastMark != mark && whole <= 3 && fraction == 3)) // 12 or 1,234 by points
            value = static_cast<double>(digits);
        else if (lastMark == mark && fraction > 0 && fraction < std::size(powers))
            value = static_cast<double>(digits) / powers[fraction];
        else
            return false;
        if (text.front() == '-')
            value = -value;
        return true;
    }
};

// A number written with `mark` as its decimal mark and, between groups of three digits, the other mark, a blank
// or an apostrophe.
std::optional<double> readNumber(std::string_view field, char mark);

// The parts of 3/7/2024, 03.07.2024, 3-7-2024 or 1/29/24, a time after it allowed; a two-digit year is already
// made whole.
struct DayMonthDate {
    unsigned first = 0;
    unsigned second = 0;
    long year = 0;
    char separator = '/';
};

std::optional<DayMonthDate> dayMonthDate(std::string_view text);

// "month/day/year", "day/month/year"
std::string_view orderName(DateOrder order);
// The field in quotes, as messages show it.
std::string inQuotes(std::string_view field);

// Decides how day and month stand from every date of the file that does not say.
struct DateDecision {
    DateOrder order = DateOrder::MonthFirst;
    std::string notice;
};

// What the dates and numbers of a whole file show, for deciding how to read them.
struct Tally {
    std::size_t dayFirst = 0, monthFirst = 0, slashes = 0, others = 0; // of the dates that leave out which is which
    std::size_t commas = 0, points = 0;                                // of the numbers that show a decimal mark

    void date(const std::optional<DayMonthDate> &date)
    {
        if (!date)
            return;
        ++(date->separator == '/' ? slashes : others);
        if (date->first > 12 && date->second <= 12)
            ++dayFirst;
        if (date->second > 12 && date->first <= 12)
            ++monthFirst;
    }

    void number(const NumberShape &number)
    {
        if (const auto mark = number.markShown())
            ++(*mark == ',' ? commas : points);
    }
};

DateDecision decideDateOrder(const Tally &tally, std::optional<DateOrder> chosen);

// The date into `date`, or the reason there is none; `parts` is what dayMonthDate made of the field.
std::optional<std::string> readDate(std::string_view field, const std::optional<DayMonthDate> &parts, DateOrder order,
                                    std::chrono::year_month_day &date);

std::optional<bool> readYesNo(std::string_view field);

// The mark most numbers of the file show; by custom "," after ";".
char decideDecimalMark(const Tally &tally, char separator);

} // namespace moltrax
