/*
 * Turns box text into a double and back without asking the system's locale. Reading first copies
 * the characters that form a number into a string of their own, then lets std::from_chars convert
 * it; writing goes through std::to_chars and swaps in the caller's separator.
 */
#include "core/model/common/BoxNumber.h"

#include <array>
#include <charconv>
#include <system_error>

namespace moltrax {

namespace {

// A carriage return is not among them, so it ends a number, although ascii::isBlank counts it as a
// blank.
bool isIgnored(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Walks the text's characters with the ignored ones left out.
class Characters {
public:
    explicit Characters(std::string_view text) : text(text) { skipIgnored(); }

    bool atEnd() const { return position >= text.size(); }
    // Needs atEnd() to be false; the position is not checked here.
    char peek() const { return text[position]; }
    void next()
    {
        ++position;
        skipIgnored();
    }

private:
    // Runs after construction and after each step, so the position is on a character that counts
    // or at the end.
    void skipIgnored()
    {
        while (position < text.size() && isIgnored(text[position]))
            ++position;
    }

    std::string_view text;
    std::size_t position = 0;
};

} // namespace

double readBoxNumber(std::string_view text)
{
    // The characters of the number with the ignored ones left out, sign apart: from_chars takes no "+".
    std::string number;
    Characters in(text);
    bool negative = false;
    if (!in.atEnd() && (in.peek() == '+' || in.peek() == '-')) {
        negative = in.peek() == '-';
        in.next();
    }
    // Set by a digit on either side of the point: "5." reads as 5 and ".5" as 0.5, while "." or
    // "-" alone reads as 0.
    bool digits = false;
    for (; !in.atEnd() && isDigit(in.peek()); in.next()) {
        number.push_back(in.peek());
        digits = true;
    }
    if (!in.atEnd() && in.peek() == '.') {
        number.push_back('.');
        for (in.next(); !in.atEnd() && isDigit(in.peek()); in.next()) {
            number.push_back(in.peek());
            digits = true;
        }
    }
    if (!digits)
        return 0;
    if (!in.atEnd() && (in.peek() == 'e' || in.peek() == 'E')) {
        // An exponent without digits is no exponent: the number ends before the "e".
        std::string exponent = "e";
        // Blanks are skipped here too: "1 0.5 e -2" is gathered as "10.5e-2" and reads as 0.105.
        in.next();
        if (!in.atEnd() && (in.peek() == '+' || in.peek() == '-')) {
            exponent.push_back(in.peek());
            in.next();
        }
        bool exponentDigits = false;
        for (; !in.atEnd() && isDigit(in.peek()); in.next()) {
            exponent.push_back(in.peek());
            exponentDigits = true;
        }
        if (exponentDigits)
            number += exponent;
    }

    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size())
        return 0; // too large (or too small) for a double
    return negative ? -value : value;
}

std::string formatBoxNumber(double number, std::string_view decimalSeparator)
{
    if (number == 0)
        return "0";
    // Fifteen digits hide binary rounding, so 0.1 + 0.2 is written "0.3". With a sign, a point and
    // an exponent they stay far below 64 characters, so the result needs no check for a full
    // buffer.
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), number, std::chars_format::general, 15);
    std::string text;
    for (const char *c = buffer.data(); c != result.ptr; ++c) {
        if (*c == '.')
            text += decimalSeparator;
        else
            text.push_back(*c);
    }
    return text;
}

} // namespace moltrax
