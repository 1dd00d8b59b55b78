#include "ui/forms/Artwork.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <QtMath>

#include <utility>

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
    // Drawn for the sharpest screen, so that a picture is crisp on a scaled one too.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    const QString key = QStringLiteral("moltrax:%1:%2x%3@%4").arg(name).arg(size.width()).arg(size.height()).arg(ratio);
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    loadResources();
    QSvgRenderer renderer(QStringLiteral(":/images/") + name);
    if (!renderer.isValid())
        return {};
    const QSize logical = size.isEmpty() ? renderer.defaultSize() : size;
    // Rounded up, so that at 150% a picture never comes out a pixel short of its place.
    QImage image(QSize(qCeil(logical.width() * ratio), qCeil(logical.height() * ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    image.setDevicePixelRatio(ratio);
    // Handed over in place: an opaque picture becomes an opaque pixmap without a copy, and is drawn without blending.
    picture = QPixmap::fromImage(std::move(image));
    QPixmapCache::insert(key, picture);
    return picture;
}

} // namespace moltrax
