#pragma once

#include <QLocale>
#include <QPageSize>

namespace moltrax {

// The paper people use where the locale is: Letter where it measures in US units, A4 elsewhere.
inline QPageSize localePageSize(const QLocale &locale = QLocale())
{
    return QPageSize(locale.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4);
}

} // namespace moltrax
