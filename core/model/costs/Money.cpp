/*
 * Converts between the decimal text of an amount, a double and whole minor units, with minorDigits
 * deciding the scale for each of them. Reading works on the digits themselves and never passes
 * through a double, so no rounding creeps in. Both ways in refuse an amount of moneyLimitMajor or
 * more before it becomes an integer result, while amountText writes any 64-bit value.
 */
#include "core/model/costs/Money.h"

#include "core/records/PrintableText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace moltrax {

namespace {

// ISO 4217 currencies in use whose minor unit is not two digits.
constexpr std::array<std::string_view, 16> noDecimals = {"BIF", "CLP", "DJF", "GNF", "ISK", "JPY", "KMF", "KRW",
                                                         "PYG", "RWF", "UGX", "UYI", "VND", "VUV", "XAF", "XOF"};
constexpr std::array<std::string_view, 7> threeDecimals = {"BHD", "IQD", "JOD", "KWD", "LYD", "OMR", "TND"};

std::int64_t powerOfTen(int digits)
{
    std::int64_t result = 1;
    for (int i = 0; i < digits; ++i)
        result *= 10;
    return result;
}

std::string inQuotes(std::string_view text)
{
    return "\"" + printableName(text) + "\"";
}

} // namespace

// A code in neither list gets 2, even one that is no real currency; the form of the code is for
// isCurrencyCode to check.
int minorDigits(std::string_view currency)
{
    if (std::ranges::find(noDecimals, currency) != noDecimals.end())
        return 0;
    if (std::ranges::find(threeDecimals, currency) != threeDecimals.end())
        return 3;
    return 2;
}

bool isCurrencyCode(std::string_view code)
{
    return code.size() == 3 && std::ranges::all_of(code, [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Splits the text at the point and builds the amount from its two halves: "-3.05" in USD gives
// major 3 and minor 5, so 3 * 100 + 5 = 305, and then -305. Negative amounts are accepted here;
// callers that want none must refuse them themselves.
std::expected<std::int64_t, std::string> readAmount(std::string_view text, std::string_view currency)
{
    const int digits = minorDigits(currency);
    const auto refuse = [&](std::string why) { return std::unexpected("The amount " + inQuotes(text) + " " + why); };
    std::string_view rest = text;
    const bool negative = !rest.empty() && rest.front() == '-';
    if (negative)
        rest.remove_prefix(1);
    const std::size_t point = rest.find('.');
    const std::string_view whole = rest.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : rest.substr(point + 1);
    const auto allDigits = [](std::string_view part) {
        return std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; });
    };
    // Refuses "", "-", ".50" and "12.", and also "1.2.3", as the second point lands in the
    // fraction and is no digit.
    if (whole.empty() || !allDigits(whole) || !allDigits(fraction) ||
        (point != std::string_view::npos && fraction.empty()))
        return refuse("is not a number written like 12.50.");
    if (static_cast<int>(fraction.size()) > digits)
        return refuse(digits == 0 ? "has decimals, which " + std::string(currency) + " has not."
                                  : "has more than " + std::to_string(digits) + " decimals.");
    // Leading zeros say nothing; past them, more digits than the bound has are refused before any arithmetic.
    const std::string_view significant = whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
    // Ten digits fit easily in 64 bits, so the loop below cannot overflow; the exact bound is
    // tested after it. For "000" nothing significant is left and major stays 0.
    if (significant.size() > 10)
        return refuse("is too large to be a cost.");
    std::int64_t major = 0;
    for (char c : significant)
        major = major * 10 + (c - '0');
    if (major >= moneyLimitMajor)
        return refuse("is too large to be a cost.");
    std::int64_t minor = 0;
    // Missing decimals count as zeros: "12.5" in USD gives 5, then 50, and so 1250 in all.
    for (int i = 0; i < digits; ++i)
        minor = minor * 10 + (i < static_cast<int>(fraction.size()) ? fraction[static_cast<std::size_t>(i)] - '0' : 0);
    const std::int64_t amount = major * powerOfTen(digits) + minor;
    return negative ? -amount : amount;
}

std::string amountText(std::int64_t minor, std::string_view currency)
{
    const int digits = minorDigits(currency);
    const std::int64_t scale = powerOfTen(digits);
    // Written from the magnitude, as unsigned, so that the most negative value has a text too.
    const std::uint64_t magnitude =
        minor < 0 ? static_cast<std::uint64_t>(-(minor + 1)) + 1 : static_cast<std::uint64_t>(minor);
    std::string text = (minor < 0 ? "-" : "") + std::to_string(magnitude / static_cast<std::uint64_t>(scale));
    if (digits > 0) {
        std::string fraction = std::to_string(magnitude % static_cast<std::uint64_t>(scale));
        // Pads the remainder on the left to the currency's digits: 1205 in USD leaves 5, written
        // "05", for "12.05".
        text += "." + std::string(static_cast<std::size_t>(digits) - fraction.size(), '0') + fraction;
    }
    return text;
}

std::expected<std::int64_t, std::string> minorUnitsOf(double amount, std::string_view currency)
{
    // Rounding, not cutting off, matters here: 19.99 * 100 comes out just below 1999 as a double,
    // and a plain cast would lose a cent.
    const double scaled = std::round(amount * static_cast<double>(powerOfTen(minorDigits(currency))));
    // The test comes before the cast below, since casting a NaN or a value beyond 64 bits is
    // undefined.
    if (!std::isfinite(amount) || std::fabs(amount) >= static_cast<double>(moneyLimitMajor))
        return std::unexpected("The amount " + std::to_string(amount) + " is too large to be a cost.");
    return static_cast<std::int64_t>(scaled);
}

} // namespace moltrax
