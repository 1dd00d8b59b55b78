#include "ui/forms/Fonts.h"

#include <QFontDatabase>

namespace moltrax {

namespace {

// The installed families, read once: listing them is a noticeable part of building a window.
const QStringList &installedFamilies()
{
    static const QStringList families = QFontDatabase::families();
    return families;
}

QString pick(std::initializer_list<const char *> candidates)
{
    for (const char *name : candidates)
        if (installedFamilies().contains(QString::fromLatin1(name), Qt::CaseInsensitive))
            return QString::fromLatin1(name);
    return QString::fromLatin1(*candidates.begin());
}

QString substitute(const QString &family)
{
    if (installedFamilies().contains(family, Qt::CaseInsensitive))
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
