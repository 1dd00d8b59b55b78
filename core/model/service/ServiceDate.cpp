/*
 * Turns a typed date into a calendar day, and a day into fixed ISO text and back. readServiceDate
 * works in two steps: dateTokens cuts the text into numbers and month names, dropping separators,
 * weekdays and any time of day, then the kind, order and digit count of the three tokens left
 * decide which is year, month and day. readIsoDate takes no part in that guessing and accepts a
 * single layout, the one isoDate writes for years of up to four digits. Both readers leave the
 * final check of the day to calendarDate.
 */
#include "core/model/service/ServiceDate.h"

#include "core/model/common/AsciiText.h"
#include "core/model/common/CalendarDate.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <vector>

namespace moltrax {

namespace {

using std::chrono::year_month_day;

// For a number, digits counts the characters as typed, leading zeros included, because value alone
// cannot tell "12" from "0012", and fullYear reads those as 2012 and 12. For a month, value is 1
// to 12 and digits stays 0.
struct DateToken {
    enum class Kind { Number, Month } kind;
    unsigned value;
    std::size_t digits = 0;
    bool ordinal = false; // "7th"
};

// 1 to 12 for a month name or its abbreviation, 0 for a weekday or a filler word that may stand in a date, and
// nullopt for any other word.
std::optional<unsigned> dateWord(const std::string &word)
{
    // The keys are lower case and the lookup is exact, so the caller must lower the word first, as
    // dateTokens does.
    static const std::map<std::string, unsigned, std::less<>> words = {
        {"january", 1},  {"jan", 1},      {"february", 2},  {"feb", 2},       {"march", 3},     {"mar", 3},
        {"april", 4},    {"apr", 4},      {"may", 5},       {"june", 6},      {"jun", 6},       {"july", 7},
        {"jul", 7},      {"august", 8},   {"aug", 8},       {"september", 9}, {"sep", 9},       {"sept", 9},
        {"october", 10}, {"oct", 10},     {"november", 11}, {"nov", 11},      {"december", 12}, {"dec", 12},
        {"monday", 0},   {"mon", 0},      {"tuesday", 0},   {"tue", 0},       {"tues", 0},      {"wednesday", 0},
        {"wed", 0},      {"thursday", 0}, {"thu", 0},       {"thur", 0},      {"thurs", 0},     {"friday", 0},
        {"fri", 0},      {"saturday", 0}, {"sat", 0},       {"sunday", 0},    {"sun", 0},       {"of", 0},
    };
    const auto found = words.find(word);
    if (found == words.end())
        return std::nullopt;
    return found->second;
}

bool isDateSeparator(char c)
{
    return c == ' ' || c == '\t' || c == ',' || c == '/' || c == '-' || c == '.';
}

// The numbers and month names of a date; a time of day ends it. nullopt when something else stands in it.
std::optional<std::vector<DateToken>> dateTokens(std::string_view text)
{
    std::vector<DateToken> tokens;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (isDateSeparator(c)) {
            ++pos;
        } else if (ascii::isDigit(c)) {
            DateToken token{DateToken::Kind::Number, 0};
            while (pos < text.size() && ascii::isDigit(text[pos])) {
                // The cap keeps value at 9999 or less, so it cannot overflow, and it refuses a
                // date run together such as "20120307".
                if (++token.digits > 4)
                    return std::nullopt;
                token.value = token.value * 10 + static_cast<unsigned>(text[pos] - '0');
                ++pos;
            }
            // "10:30" or "10:30:00 pm" after the date: the time says nothing about the day.
            if (pos < text.size() && text[pos] == ':')
                break;
            // The ISO form "2012-03-07T10:30".
            if (pos + 1 < text.size() && (text[pos] == 'T' || text[pos] == 't') && ascii::isDigit(text[pos + 1])) {
                // The T has to be stepped over here: left in place it would be read as the word
                // "t", which dateWord does not know, and the whole date would be refused. In
                // "2012-03-07T10:30" the next number is then 10, and its colon ends the loop.
                tokens.push_back(token);
                ++pos;
                continue;
            }
            // Up to three letters are gathered, one more than a suffix has, so that a longer word
            // starting with "th" does not pass for one. Letters that are no suffix stay unread for
            // the word branch, which is how "7Mar2012" gives three tokens without a separator.
            std::string suffix;
            for (std::size_t end = pos; end < text.size() && ascii::isLetter(text[end]) && suffix.size() < 3; ++end)
                suffix.push_back(ascii::lower(text[end]));
            if ((suffix == "st" || suffix == "nd" || suffix == "rd" || suffix == "th") &&
                (pos + 2 >= text.size() || !ascii::isLetter(text[pos + 2]))) {
                token.ordinal = true;
                pos += 2;
            }
            tokens.push_back(token);
        } else if (ascii::isLetter(c)) {
            std::string word;
            while (pos < text.size() && ascii::isLetter(text[pos]))
                word.push_back(ascii::lower(text[pos++]));
            const auto meaning = dateWord(word);
            if (!meaning)
                return std::nullopt;
            // Weekdays and "of" leave no token, so "Tue, 7th of March 2012" still comes to exactly
            // three.
            if (*meaning != 0)
                tokens.push_back({DateToken::Kind::Month, *meaning});
        } else {
            return std::nullopt;
        }
    }
    return tokens;
}

// The count of digits typed picks the reading: "29" is 2029, "30" is 1930, and "0029" is the year
// 29. An ordinal such as "12th" is never a year.
std::optional<int> fullYear(const DateToken &token)
{
    if (token.kind != DateToken::Kind::Number || token.ordinal)
        return std::nullopt;
    const int value = static_cast<int>(token.value);
    switch (token.digits) {
    case 1:
    case 2:
        return value < 30 ? 2000 + value : 1900 + value;
    case 4:
        return value;
    default:
        return std::nullopt; // a three-digit year has no sensible reading
    }
}

std::optional<year_month_day> makeDate(std::optional<int> year, unsigned month, unsigned day)
{
    if (!year)
        return std::nullopt;
    return calendarDate(*year, month, day);
}

} // namespace

std::optional<year_month_day> readServiceDate(std::string_view typed)
{
    const auto tokens = dateTokens(ascii::trimmed(typed));
    // A date needs all three parts: "March 2012" gives two tokens and is refused, and so is a text
    // with a fourth number.
    if (!tokens || tokens->size() != 3)
        return std::nullopt;
    const DateToken &a = (*tokens)[0], &b = (*tokens)[1], &c = (*tokens)[2];
    using Kind = DateToken::Kind;
    // An ordinal can only be a day, so plain guards the places of a month or a leading year, while
    // day lets "7th" through but not a four-digit number.
    const auto plain = [](const DateToken &t) { return t.kind == Kind::Number && !t.ordinal; };
    const auto day = [](const DateToken &t) { return t.kind == Kind::Number && t.digits <= 2; };
    if (a.kind == Kind::Number && b.kind == Kind::Number && c.kind == Kind::Number) {
        if (a.digits == 4 && plain(b) && c.digits <= 2) // 2012-03-07
            return makeDate(fullYear(a), b.value, c.value);
        // There is no second try with the day first: "3/7/2012" is March 7, and "13/7/2012" asks
        // for month 13 instead of becoming July 13.
        if (plain(a) && !b.ordinal) // 03/07/2012: month first
            return makeDate(fullYear(c), a.value, b.value);
        return std::nullopt;
    }
    if (a.kind == Kind::Month && day(b) && c.kind == Kind::Number) // March 7, 2012
        return makeDate(fullYear(c), a.value, b.value);
    if (a.kind == Kind::Number && b.kind == Kind::Month && c.kind == Kind::Number) {
        // Only four digits make the first number a year. "12 Mar 07" therefore goes to the next
        // test and is March 12, 2007.
        if (a.digits == 4 && !a.ordinal && day(c)) // 2012-Mar-07
            return makeDate(fullYear(a), b.value, c.value);
        if (day(a)) // 7 March 2012
            return makeDate(fullYear(c), b.value, a.value);
    }
    return std::nullopt;
}

std::string isoDate(year_month_day date)
{
    // The longest text, a minus sign with five year digits and three digits each for month and
    // day, takes 14 characters and the closing zero, so it fits.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::optional<year_month_day> readIsoDate(std::string_view text)
{
    // The length is tested first, so the fixed positions read here and in part lie inside the
    // text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const auto part = [&](std::size_t from, std::size_t size) -> std::optional<unsigned long> {
        unsigned long value = 0;
        const char *first = text.data() + from;
        const auto [end, error] = std::from_chars(first, first + size, value);
        // from_chars stops quietly at the first character that is no digit, so the end is compared
        // too: "1a" would otherwise pass as 1. For an unsigned value it takes no sign and no
        // leading blank either.
        if (error != std::errc() || end != first + size)
            return std::nullopt;
        return value;
    };
    const auto year = part(0, 4), month = part(5, 2), day = part(8, 2);
    if (!year || !month || !day)
        return std::nullopt;
    return calendarDate(static_cast<long>(*year), *month, *day);
}

} // namespace moltrax
