/*
 * Converts between amounts counted in a currency's minor units and the text the user sees or
 * types. typedMoney strips currency signs, sets a minus aside, reduces the rest to digits with a
 * "." and lets readAmount turn that into minor units. Amounts stay whole numbers except in
 * moneyText, which divides them for display only.
 */
#include "ui/forms/MoneyText.h"

#include "core/model/costs/Money.h"
#include "ui/platform/Text.h"

#include <QLocale>
#include <QRegularExpression>

namespace moltrax {

std::string localeCurrency()
{
    const std::string code = toStd(QLocale().currencySymbol(QLocale::CurrencyIsoCode));
    return isCurrencyCode(code) ? code : "USD";
}

QString moneyText(std::int64_t minor, const std::string &currency)
{
    const QLocale locale;
    const int digits = minorDigits(currency);
    // Below the bound on costs a double holds every minor unit, and the rounding to the currency's decimals gives
    // exactly the stored digits.
    double scale = 1;
    // With two digits the scale becomes 100, and 123450 is shown as 1234.50. With none it stays 1.
    for (int i = 0; i < digits; ++i)
        scale *= 10;
    const bool ours = toStd(locale.currencySymbol(QLocale::CurrencyIsoCode)) == currency;
    return locale.toCurrencyString(static_cast<double>(minor) / scale,
                                   ours ? locale.currencySymbol(QLocale::CurrencySymbol) : toQ(currency), digits);
}

std::optional<std::int64_t> typedMoney(const QString &typed, const std::string &currency)
{
    const QLocale locale;
    QString text = typed.trimmed();
    for (const QString &sign : {locale.currencySymbol(QLocale::CurrencySymbol),
                                locale.currencySymbol(QLocale::CurrencyIsoCode), toQ(currency)})
        if (!sign.isEmpty())
            text.remove(sign);
    // The no-break and narrow no-break space, which some locales write between digit groups or
    // beside the currency sign.
    text.remove(QChar(0x00A0)).remove(QChar(0x202F));
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QString negative = locale.negativeSign();
    bool minus = false;
    // The sign is set aside because `digitsOnly` accepts none; it is put back on the final amount.
    if (text.startsWith(negative) || text.startsWith(QLatin1Char('-'))) {
        minus = true;
        text = text.mid(1).trimmed();
    }
    // The locale's way first: grouping dropped, its decimal mark made ".".
    const auto plainOf = [&](const QString &group, const QString &point) -> std::optional<QString> {
        static const QRegularExpression digitsOnly(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
        QString plain = text;
        if (!group.isEmpty() && group != point) {
            // Grouping only in threes, so that "1,5" in a "," grouping locale is no 15.
            const QStringList parts = plain.split(point).first().split(group);
            for (qsizetype i = 1; i < parts.size(); ++i)
                if (parts[i].size() != 3)
                    return std::nullopt;
            // Grouping must go before the decimal mark is changed. In Germany "1.234,50" becomes
            // "1234,50" and then "1234.50"; the other way round the new "." would be removed as
            // grouping.
            plain.remove(group);
        }
        plain.replace(point, QStringLiteral("."));
        if (!digitsOnly.match(plain).hasMatch())
            return std::nullopt;
        return plain;
    };
    auto plain = plainOf(locale.groupSeparator(), locale.decimalPoint());
    // Second reading, without grouping. "12.5" in Germany fails the first, since "5" is no group
    // of three, and is read here as 12.5.
    if (!plain)
        plain = plainOf(QString(), QStringLiteral("."));
    if (!plain)
        return std::nullopt;
    const auto amount = readAmount(toStd(*plain), currency);
    if (!amount)
        return std::nullopt;
    return minus ? -*amount : *amount;
}

QString boxMoneyText(std::int64_t minor, const std::string &currency)
{
    return toQ(amountText(minor, currency)).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

} // namespace moltrax
