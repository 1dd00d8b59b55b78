#include "ui/platform/Artwork.h"

#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

// The resources live in a static library, whose initializer the linker would drop unless something calls it.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace moltrax {

void loadResources()
{
    static const bool once = (initResources(), true);
    (void)once;
}

QPixmap artwork(const QString &name, QSize size)
{
    // Each picture is drawn once per size and kept: drawing SVG is a noticeable part of the start.
    const QString key = QStringLiteral("moltrax:%1:%2x%3").arg(name).arg(size.width()).arg(size.height());
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    loadResources();
    QSvgRenderer renderer(QStringLiteral(":/images/") + name);
    if (!renderer.isValid())
        return {};
    if (size.isEmpty())
        size = renderer.defaultSize();
    picture = QPixmap(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter);
    painter.end();
    QPixmapCache::insert(key, picture);
    return picture;
}

} // namespace moltrax
