#include "ui/platform/Artwork.h"

#include <QPainter>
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
    loadResources();
    QSvgRenderer renderer(QStringLiteral(":/images/") + name);
    if (!renderer.isValid())
        return {};
    if (size.isEmpty())
        size = renderer.defaultSize();
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter);
    return picture;
}

} // namespace moltrax
