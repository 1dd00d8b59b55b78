#pragma once

#include <algorithm>
#include <string>
#include <string_view>

// What the service history reads out of typed boxes looks at ASCII alone: the core has no Unicode tables, and
// dates, odometer readings, VINs and most makes are ASCII.
namespace moltrax::ascii {

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Without blanks, tabs and line ends at either end.
inline std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Trimmed and in lower case, for comparing what two people typed.
inline std::string folded(std::string_view text)
{
    std::string result(trimmed(text));
    std::ranges::transform(result, result.begin(), lower);
    return result;
}

} // namespace moltrax::ascii
