/*
 * Rescales and prints an invoice's exact decimals in integer arithmetic alone, and names service
 * jobs for the JSON.
 */
#include "core/model/invoice/InvoiceFields.h"

namespace moltrax {

namespace {

// 10 to the power `digits`; zero or less gives 1, and 18 is the most that fits.
std::int64_t powerOfTen(int digits)
{
    std::int64_t result = 1;
    for (int i = 0; i < digits; ++i)
        result *= 10;
    return result;
}

} // namespace

std::string decimalText(const InvoiceDecimal &number)
{
    // Adding 1 before negating keeps the lowest 64-bit value from overflowing.
    const std::uint64_t magnitude = number.units < 0 ? static_cast<std::uint64_t>(-(number.units + 1)) + 1
                                                     : static_cast<std::uint64_t>(number.units);
    const auto scale = static_cast<std::uint64_t>(powerOfTen(number.decimals));
    // The sign is written apart, so {-50, 2} keeps it: "-0.50".
    std::string text = (number.units < 0 ? "-" : "") + std::to_string(magnitude / scale);
    if (number.decimals > 0) {
        const std::string fraction = std::to_string(magnitude % scale);
        // Zeros lost by the remainder are put back: {1205, 2} leaves 5, padded to "05" for
        // "12.05".
        text += "." + std::string(static_cast<std::size_t>(number.decimals) - fraction.size(), '0') + fraction;
    }
    return text;
}

InvoiceDecimal withDecimals(const InvoiceDecimal &number, int digits)
{
    if (digits >= number.decimals)
        return {number.units * powerOfTen(digits - number.decimals), digits};
    const std::int64_t scale = powerOfTen(number.decimals - digits);
    const std::int64_t half = scale / 2;
    // Division truncates toward zero, so negatives round by magnitude: {-1255, 2} to one decimal
    // is -(1260 / 10), or -12.6.
    const std::int64_t units = number.units < 0 ? -((-number.units + half) / scale) : (number.units + half) / scale;
    return {units, digits};
}

std::string_view jobSymbol(ServiceWork work)
{
    switch (work) {
    case ServiceWork::OilChange:
        return "oil change";
    case ServiceWork::AirFilter:
        return "air filter";
    case ServiceWork::SparkPlugs:
        return "spark plugs";
    case ServiceWork::Transmission:
        return "transmission";
    case ServiceWork::RegularService:
        return "regular service";
    }
    // A value no case names gives empty text.
    return {};
}

} // namespace moltrax
