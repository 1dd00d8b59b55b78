/*
 * Reads a typed odometer text in one pass from left to right: whole digits with their commas,
 * decimals, then a unit of any letters. For "12,345.6 mi" the value grows from 12 to 12345 to
 * 12345.6, and the unit is skipped.
 */
#include "core/model/service/ServiceOdometer.h"

#include "core/model/common/AsciiText.h"

namespace moltrax {

std::optional<double> readOdometer(std::string_view typed)
{
    const std::string_view text = ascii::trimmed(typed);
    std::size_t pos = 0;
    double value = 0;
    std::size_t groupDigits = 0;
    bool grouped = false;
    while (pos < text.size() && (ascii::isDigit(text[pos]) || text[pos] == ',')) {
        if (text[pos] == ',') {
            // A comma parts thousands: it follows a digit and three digits follow it.
            if (groupDigits == 0 || (grouped && groupDigits != 3) || (!grouped && groupDigits > 3))
                return std::nullopt;
            grouped = true;
            groupDigits = 0;
        } else {
            value = value * 10 + (text[pos] - '0');
            ++groupDigits;
        }
        ++pos;
    }
    // The last group has no comma after it to check it, so it is checked here: "1,23" is refused,
    // as is a text without a leading digit, such as ".5".
    if (groupDigits == 0 || (grouped && groupDigits != 3))
        return std::nullopt;
    if (pos < text.size() && text[pos] == '.' && pos + 1 < text.size() && ascii::isDigit(text[pos + 1])) {
        double scale = 0.1;
        for (++pos; pos < text.size() && ascii::isDigit(text[pos]); ++pos, scale /= 10)
            value += (text[pos] - '0') * scale;
    }
    // A unit after the number: "mi", "miles", "km".
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    while (pos < text.size() && (ascii::isLetter(text[pos]) || text[pos] == '.'))
        ++pos;
    // Anything left unread refuses the text. A very long run of digits can take the double to
    // infinity, and the limit refuses that too.
    if (pos != text.size() || !(value < odometerLimit))
        return std::nullopt;
    return value;
}

} // namespace moltrax
