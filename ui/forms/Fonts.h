#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace moltrax {

// The windows name fonts that Linux rarely has; this maps each to a close face that it does have.
QFont designFont(const QString &family, double points, bool bold = false, bool underline = false);

// Colours given as red, green, blue.
inline QColor rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}

} // namespace moltrax
