#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace moltrax {

// A calendar date with a time of day on a 24-hour clock. Fields are public so that the windows can format
// dates with the user's locale; displayText() is the plain, locale-free form.
struct DateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    auto operator<=>(const DateTime &) const = default;

    bool isMidnight() const { return hour == 0 && minute == 0 && second == 0; }
    // A real calendar date (leap years included) with a time from 00:00:00 to 23:59:59 and a four-digit year.
    bool isValid() const;
};

// "2012-08-11", or "2012-08-11 14:03:27" when the time is not midnight.
std::string formatDateTime(const DateTime &dateTime);
// Reads "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS"; anything else, or a date that does not exist, is nullopt.
std::optional<DateTime> parseDateTime(std::string_view text);

// Reads an optional sign, digits with an optional decimal point, and an optional exponent; the whole text must
// match, and at least one digit must stand before the exponent. A number too large for a double is nullopt.
std::optional<double> parseNumber(std::string_view text);

// One field of a record line: never set, a UTF-8 text, a number, or a date and time.
class Value {
public:
    enum class Kind { None, Text, Number, DateTime };

    Value() = default;

    static Value text(std::string text) { return Value(std::in_place_index<1>, std::move(text)); }
    static Value number(double number) { return Value(std::in_place_index<2>, number); }
    // Whole numbers, e.g. check-box states; an int16_t argument promotes to this overload.
    static Value number(int number) { return Value(std::in_place_index<2>, static_cast<double>(number)); }
    static Value dateTime(const DateTime &dateTime) { return Value(std::in_place_index<3>, dateTime); }

    Kind kind() const { return static_cast<Kind>(data.index()); }
    bool isNone() const { return kind() == Kind::None; }
    bool isText() const { return kind() == Kind::Text; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isDateTime() const { return kind() == Kind::DateTime; }

    // Each accessor requires the matching kind.
    const std::string &asText() const { return std::get<1>(data); }
    double asNumber() const { return std::get<2>(data); }
    const DateTime &asDateTime() const { return std::get<3>(data); }

    bool operator==(const Value &) const = default;

private:
    using Data = std::variant<std::monostate, std::string, double, DateTime>;
    // Built in place: moving a whole variant here made GCC 12 warn, wrongly, under the sanitizers.
    template <std::size_t Index, class T>
    Value(std::in_place_index_t<Index> index, T &&value) : data(index, std::forward<T>(value))
    {
    }

    Data data;
};

// Numbers in their shortest decimal form (up to 15 significant digits: 1, -3, 99.5), dates by formatDateTime,
// no value as the empty text.
std::string displayText(const Value &value);

// A whole number from -32768 to 32767, given as a number or as a text that reads as one; else nullopt, so that a
// field that does not convert can leave its control as it was.
std::optional<std::int16_t> toInt16(const Value &value);

} // namespace moltrax
