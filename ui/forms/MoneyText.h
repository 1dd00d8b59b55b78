#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace moltrax {

// The currency a new cost is recorded in: the locale's (QLocale's default), US dollars where it names none.
std::string localeCurrency();

// An amount in minor units as the locale shows money: its currency sign and grouping ("$1,234.50", "1.234,50 €").
// A currency other than the locale's is shown with its code ("EUR 12.00"), so that it is never taken for the
// locale's.
QString moneyText(std::int64_t minor, const std::string &currency);

// An amount typed into a box, in minor units of `currency`: as the locale writes numbers, grouping allowed
// ("1,234.50" in the United States, "1.234,50" in Germany), or with "." as the decimal mark; the currency's
// sign or code may stand before or after it. nullopt for anything else, more decimals than the currency has,
// or an amount too large to be a cost.
std::optional<std::int64_t> typedMoney(const QString &typed, const std::string &currency);

// The amount as a box shows it for changing: the locale's decimal mark, no grouping, no sign ("1234.50").
QString boxMoneyText(std::int64_t minor, const std::string &currency);

} // namespace moltrax
