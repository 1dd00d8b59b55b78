/*
 * Writes dates and numbers as the default locale shows them and reads typed ones back. Both
 * readers trim the text, try more than one notation in a fixed order and return nullopt when none
 * fits. The locale is fetched on each call, so a changed default counts from the next call on; the
 * static expressions hold only patterns that do not depend on it.
 */
#include "ui/forms/LocaleText.h"

#include "core/model/common/BoxNumber.h"
#include "core/model/common/CalendarDate.h"
#include "ui/platform/Text.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace moltrax {

namespace {

QDate qDate(std::chrono::year_month_day day)
{
    return {static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
            static_cast<int>(static_cast<unsigned>(day.day()))};
}

// The locale's short date format with its year, however many letters the locale gives it, as `year`.
QString shortFormatWithYear(const QLocale &locale, const QString &year)
{
    // A whole run of "y" is replaced at once: "M/d/yy" becomes "M/d/yyyy", not one year for each
    // letter.
    static const QRegularExpression years(QStringLiteral("y+"));
    return locale.dateFormat(QLocale::ShortFormat).replace(years, year);
}

// -0.004 shown with two decimals would read "-0.00".
double withoutNegativeZero(double value, int places)
{
    // The bound is half a unit of the last place shown. With two places it is 0.005, so -0.004
    // becomes 0 while -0.006 stays and reads "-0.01".
    return std::abs(value) < 0.5 * std::pow(10.0, -places) ? 0.0 : value;
}

} // namespace

QString dayText(const QDate &day)
{
    const QLocale locale;
    return locale.toString(day, shortFormatWithYear(locale, QStringLiteral("yyyy")));
}

QString dayText(std::chrono::year_month_day day)
{
    return dayText(qDate(day));
}

bool dayBeforeMonth()
{
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    const qsizetype day = format.indexOf(QLatin1Char('d'));
    const qsizetype month = format.indexOf(QLatin1Char('M'));
    // indexOf gives -1 for a missing letter, hence the range checks. "dd.MM.yyyy" gives 0 and 3,
    // so true; "M/d/yy" gives 2 and 0, so false.
    return day >= 0 && month >= 0 && day < month;
}

QString longDayText(const QDate &day)
{
    return QLocale().toString(day, QLocale::LongFormat);
}

QString isoDayText(std::chrono::year_month_day day)
{
    return qDate(day).toString(Qt::ISODate);
}

std::optional<std::chrono::year_month_day> typedDay(const QString &typed)
{
    const QString text = typed.trimmed();
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    // A text of this shape is decided here and does not go on to the locale's formats, even when
    // it names no real day.
    if (const QRegularExpressionMatch match = iso.match(text); match.hasMatch())
        return calendarDate(match.captured(1).toLong(), match.captured(2).toULong(), match.captured(3).toULong());

    const QLocale locale;
    // Days and months are read with or without their leading zero: "d" takes "5" and "05" alike.
    static const QRegularExpression twoDigitDay(QStringLiteral("(?<!d)dd(?!d)"));
    // The look-around matches exactly two letters, so a month name format such as "MMM" is left
    // alone.
    static const QRegularExpression twoDigitMonth(QStringLiteral("(?<!M)MM(?!M)"));
    auto relaxed = [](QString format) {
        return format.replace(twoDigitDay, QStringLiteral("d")).replace(twoDigitMonth, QStringLiteral("M"));
    };
    const QDate full = locale.toDate(text, relaxed(shortFormatWithYear(locale, QStringLiteral("yyyy"))));
    if (full.isValid())
        return calendarDate(full.year(), static_cast<unsigned long>(full.month()),
                            static_cast<unsigned long>(full.day()));
    // Qt reads two year digits as 1900 to 1999.
    const QDate shortYear = locale.toDate(text, relaxed(shortFormatWithYear(locale, QStringLiteral("yy"))));
    if (!shortYear.isValid())
        return std::nullopt;
    // Drops the century Qt chose and sets it anew: 1924 gives 24 and then 2024, 1985 gives 85 and
    // stays 1985. The turn lies between 29 (2029) and 30 (1930).
    const int twoDigits = shortYear.year() % 100;
    return calendarDate(twoDigits < 30 ? 2000 + twoDigits : 1900 + twoDigits,
                        static_cast<unsigned long>(shortYear.month()), static_cast<unsigned long>(shortYear.day()));
}

QString wholeText(double value)
{
    // llround takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return wholeText(static_cast<long long>(std::llround(value)));
}

QString wholeText(long long value)
{
    return QLocale().toString(value);
}

QString decimalText(double value, int places)
{
    return QLocale().toString(withoutNegativeZero(value, places), 'f', places);
}

QString numberText(double value, int maxPlaces)
{
    // The decimals it needs are counted in the C locale, whose digits and decimal mark are known.
    const QString plain = QLocale::c().toString(withoutNegativeZero(value, maxPlaces), 'f', maxPlaces);
    int places = maxPlaces;
    // Walks back from the last digit while it is zero. 3.5 with six places is "3.500000", and
    // `places` falls from 6 to 1. Stopping at 0 keeps the walk off the decimal mark and the whole
    // digits, so 100 does not lose its zeros.
    while (places > 0 && plain.at(plain.size() - 1 - (maxPlaces - places)) == QLatin1Char('0'))
        --places;
    return decimalText(value, places);
}

QString boxNumberText(double value)
{
    return toQ(formatBoxNumber(value, toStd(QLocale().decimalPoint())));
}

std::optional<double> typedNumber(const QString &typed)
{
    const QString text = typed.trimmed();
    bool ok = false;
    double value = QLocale().toDouble(text, &ok);
    if (!ok)
        value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace moltrax
