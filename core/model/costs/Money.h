#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace moltrax {

// An amount in the minor units of its currency (cents for USD, yen for JPY, fils for KWD): money is added as
// whole numbers, never as doubles, so a thousand lines of 0.10 make exactly 100.00.
struct Money {
    std::int64_t minor = 0;
    std::string currency; // ISO 4217, "USD"

    bool operator==(const Money &) const = default;
};

// No single cost a rider records comes near a thousand million; a longer figure is a typing slip, and the bound
// keeps the sum of millions of records far inside 64 bits.
inline constexpr std::int64_t moneyLimitMajor = 1'000'000'000;

// How many digits the currency has after its decimal point: 0 for JPY, KRW and the like, 3 for KWD, BHD and the
// like, 2 for every other code.
int minorDigits(std::string_view currency);

// Whether `code` is three ASCII capital letters, the form of an ISO 4217 code.
bool isCurrencyCode(std::string_view code);

// An amount as our files write it and a script would type it: an optional "-", digits, and at most the
// currency's number of decimals after a ".". No grouping, no exponent, no sign of the currency: those are the
// window's to read. The reason in words otherwise, naming the text.
std::expected<std::int64_t, std::string> readAmount(std::string_view text, std::string_view currency);

// The amount as our files write it: "12.50", "-3.05", "1200" for a currency without decimals.
std::string amountText(std::int64_t minor, std::string_view currency);

// A price the fuel log keeps as a double, in minor units, rounded half away from zero; nullopt beyond the bound.
std::expected<std::int64_t, std::string> minorUnitsOf(double amount, std::string_view currency);

} // namespace moltrax
