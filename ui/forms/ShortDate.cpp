/*
 * Formats a date by the default locale's short pattern, with a two-digit year widened to four.
 */
#include "ui/forms/ShortDate.h"

#include <QLocale>
#include <QRegularExpression>

namespace moltrax {

QString shortDate(const QDate &date)
{
    const QLocale locale;
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // Matches exactly two y's: "M/d/yy" becomes "M/d/yyyy", while "yyyy" is left alone.
    static const QRegularExpression shortYear(QStringLiteral("(?<!y)yy(?!y)"));
    format.replace(shortYear, QStringLiteral("yyyy"));
    return locale.toString(date, format);
}

} // namespace moltrax
