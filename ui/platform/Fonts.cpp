#include "ui/platform/Fonts.h"

#include <QFontDatabase>

namespace moltrax {

namespace {

QString pick(std::initializer_list<const char *> candidates)
{
    const QStringList available = QFontDatabase::families();
    for (const char *name : candidates)
        if (available.contains(QString::fromLatin1(name), Qt::CaseInsensitive))
            return QString::fromLatin1(name);
    return QString::fromLatin1(*candidates.begin());
}

QString substitute(const QString &family)
{
    if (QFontDatabase::families().contains(family, Qt::CaseInsensitive))
        return family;
    if (family == "Times New Roman" || family == "MS Serif")
        return pick({"Liberation Serif", "DejaVu Serif", "Serif"});
    // "Nina" is a narrow face: a plain sans face would not fit the labels drawn for it.
    if (family == "Nina")
        return pick(
            {"Liberation Sans Narrow", "DejaVu Sans Condensed", "Liberation Sans", "DejaVu Sans", "Sans Serif"});
    // "MS Sans Serif" and anything else: a plain sans face.
    return pick({"Liberation Sans", "DejaVu Sans", "Sans Serif"});
}

} // namespace

QFont designFont(const QString &family, double points, bool bold, bool underline)
{
    QFont font(substitute(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

} // namespace moltrax
