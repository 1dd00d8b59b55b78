/*
 * Converts values to and from their text forms: dates, numbers and 16-bit integers. Parsing is all
 * or nothing: text left over after a match, or a value out of range, gives nullopt rather than a
 * partial result. The date parser moves one position through the text with readDigits and
 * readChar, then lets DateTime::isValid judge the calendar. displayText picks the formatter by the
 * value's kind, and toInt16 sends numbers and parsed text through the same range check.
 */
#include "core/records/Value.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace moltrax {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view trimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Reads exactly `width` digits at `pos`, moving past them.
std::optional<int> readDigits(std::string_view text, std::size_t &pos, std::size_t width)
{
    if (pos + width > text.size())
        return std::nullopt;
    int result = 0;
    for (std::size_t i = 0; i < width; ++i) {
        const char c = text[pos + i];
        if (!isDigit(c))
            return std::nullopt;
        result = result * 10 + (c - '0');
    }
    // The position moves only once every digit has matched, so a failed read leaves it where it
    // was.
    pos += width;
    return result;
}

bool readChar(std::string_view text, std::size_t &pos, char expected)
{
    if (pos >= text.size() || text[pos] != expected)
        return false;
    ++pos;
    return true;
}

// `month` must already be 1 to 12, since it indexes the table; isValid tests it earlier in its &&
// chain. By the leap rule 2000 has a 29 February and 1900 has none.
int daysInMonth(int year, int month)
{
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[static_cast<std::size_t>(month - 1)];
}

std::string formatNumber(double number)
{
    if (number == 0)
        return "0"; // never "-0"
    // At most 15 significant digits are written, which hides binary rounding: 0.1 + 0.2 comes out
    // as 0.3. Large values take an exponent, such as 1e+15, a form parseNumber reads back.
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), number, std::chars_format::general, 15);
    return std::string(buffer.data(), result.ptr);
}

std::optional<std::int16_t> wholeInt16(double number)
{
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    // The range has to be settled before the cast, because converting a double that does not fit
    // is undefined behaviour.
    if (!(number >= -32768.0 && number <= 32767.0) || std::trunc(number) != number)
        return std::nullopt;
    return static_cast<std::int16_t>(number);
}

} // namespace

bool DateTime::isValid() const
{
    return year >= 0 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month) &&
           hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

std::string formatDateTime(const DateTime &dt)
{
    // Large enough for six ints of any value (11 characters each) with five separators and the
    // terminator, so even an invalid DateTime is not cut short.
    std::array<char, 96> buffer{};
    const int length = dt.isMidnight()
                           ? std::snprintf(buffer.data(), buffer.size(), "%04d-%02d-%02d", dt.year, dt.month, dt.day)
                           : std::snprintf(buffer.data(), buffer.size(), "%04d-%02d-%02d %02d:%02d:%02d", dt.year,
                                           dt.month, dt.day, dt.hour, dt.minute, dt.second);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

std::optional<DateTime> parseDateTime(std::string_view text)
{
    text = trimBlanks(text);
    std::size_t pos = 0;
    DateTime dt;
    auto year = readDigits(text, pos, 4);
    if (!year || !readChar(text, pos, '-'))
        return std::nullopt;
    auto month = readDigits(text, pos, 2);
    if (!month || !readChar(text, pos, '-'))
        return std::nullopt;
    auto day = readDigits(text, pos, 2);
    if (!day)
        return std::nullopt;
    dt.year = *year;
    dt.month = *month;
    dt.day = *day;
    // The time is optional, but once anything follows the day it must be one space and a full
    // hh:mm:ss. "2024-03-05 10:30" is refused for its missing seconds.
    if (pos < text.size()) {
        if (!readChar(text, pos, ' '))
            return std::nullopt;
        auto hour = readDigits(text, pos, 2);
        if (!hour || !readChar(text, pos, ':'))
            return std::nullopt;
        auto minute = readDigits(text, pos, 2);
        if (!minute || !readChar(text, pos, ':'))
            return std::nullopt;
        auto second = readDigits(text, pos, 2);
        if (!second || pos != text.size())
            return std::nullopt;
        dt.hour = *hour;
        dt.minute = *minute;
        dt.second = *second;
    }
    // The steps above check only the shape: 2023-02-29 gets this far and is refused here, while
    // 2024-02-29 passes.
    if (!dt.isValid())
        return std::nullopt;
    return dt;
}

// Checks the grammar by hand first, because from_chars alone would also take "inf" and "nan".
// Blanks are not skipped, so callers trim first, as toInt16 does.
std::optional<double> parseNumber(std::string_view text)
{
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
    const std::size_t mantissaStart = pos;
    std::size_t digits = 0;
    for (; pos < text.size() && isDigit(text[pos]); ++pos)
        ++digits;
    if (pos < text.size() && text[pos] == '.')
        for (++pos; pos < text.size() && isDigit(text[pos]); ++pos)
            ++digits;
    // One digit on either side of the point is enough: "5." and ".5" pass, while "", "-" and "."
    // stop here. Past this point the text is not empty, so text[0] can be read.
    if (digits == 0)
        return std::nullopt;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            ++pos;
        const std::size_t exponentDigits = pos;
        while (pos < text.size() && isDigit(text[pos]))
            ++pos;
        if (pos == exponentDigits)
            return std::nullopt;
    }
    if (pos != text.size())
        return std::nullopt;

    // from_chars takes no '+' sign; the grammar is already checked above.
    const bool negative = text[0] == '-';
    std::string_view unsignedText = text.substr(mantissaStart);
    double result = 0;
    const auto [end, error] = std::from_chars(unsignedText.data(), unsignedText.data() + unsignedText.size(), result);
    // Well-formed text can still fail here: 1e999 is too large for a double.
    if (error != std::errc() || end != unsignedText.data() + unsignedText.size())
        return std::nullopt;
    return negative ? -result : result;
}

std::string displayText(const Value &value)
{
    switch (value.kind()) {
    case Value::Kind::None:
        return {};
    case Value::Kind::Text:
        return value.asText();
    case Value::Kind::Number:
        return formatNumber(value.asNumber());
    case Value::Kind::DateTime:
        return formatDateTime(value.asDateTime());
    }
    return {};
}

std::optional<std::int16_t> toInt16(const Value &value)
{
    if (value.isNumber())
        return wholeInt16(value.asNumber());
    // Text counts when it spells a whole number in range: " 12 " gives 12 and "1e3" gives 1000,
    // but "2.5" and "40000" give nullopt.
    if (value.isText())
        if (auto number = parseNumber(trimBlanks(value.asText())))
            return wholeInt16(*number);
    return std::nullopt;
}

} // namespace moltrax
