/*
 * Words the figures of a part for display: why it was removed, its distance, its age and how much
 * of its life is used. Numbers go through wholeText, so they are rounded and grouped the locale's
 * way, while the words around them are fixed English.
 */
#include "ui/forms/PartText.h"

#include "ui/forms/LocaleText.h"
#include "ui/platform/Text.h"

#include <algorithm>
#include <cmath>

namespace moltrax {

namespace {

QString counted(long long n, const char *one, const char *many)
{
    return wholeText(n) + QLatin1Char(' ') + QString::fromLatin1(n == 1 ? one : many);
}

} // namespace

QString removalReasonText(RemovalReason reason)
{
    switch (reason) {
    case RemovalReason::Worn:
        return QStringLiteral("worn out");
    case RemovalReason::Damaged:
        return QStringLiteral("damaged");
    case RemovalReason::Swapped:
        return QStringLiteral("swapped");
    case RemovalReason::Sold:
        return QStringLiteral("sold");
    }
    return {};
}

QString distanceText(double distance, DistanceUnit unit)
{
    return wholeText(distance) + QLatin1Char(' ') + toQ(std::string(unitSymbol(unit)));
}

QString partDistanceText(const PartDistance &distance, DistanceUnit unit)
{
    if (!distance.known)
        return QStringLiteral("not known");
    const QString text = distanceText(distance.distance, unit);
    return distance.estimated ? QStringLiteral("about ") + text : text;
}

QString ageText(long days)
{
    // A negative age is shown as "0 days".
    if (days < 60)
        return counted(std::max(0L, days), "day", "days");
    // Counts full months of an average year: 400 days give 13.14, so "13 months", and 800 give
    // 26.28, so "2 years 2 months".
    const long months = long(std::floor(double(days) * 12 / 365.25));
    if (months < 24)
        return counted(months, "month", "months");
    const QString years = counted(months / 12, "year", "years");
    return months % 12 == 0 ? years : years + QLatin1Char(' ') + counted(months % 12, "month", "months");
}

QString monthsText(int months)
{
    // Only full years are told as years: 24 gives "2 years", 18 gives "18 months".
    return months % 12 == 0 ? counted(months / 12, "year", "years") : counted(months, "month", "months");
}

QString lifeUsedText(const PartFigures &figures)
{
    if (!figures.lifeUsed)
        return QStringLiteral("—");
    // `lifeUsed` is a fraction and is not capped: 0.456 shows as 46%, 1.2 as 120%.
    return QStringLiteral("%1% by %2")
        .arg(wholeText(std::llround(*figures.lifeUsed * 100)), toQ(std::string(lifeMeasureSymbol(figures.lifeUsedBy))));
}

} // namespace moltrax
