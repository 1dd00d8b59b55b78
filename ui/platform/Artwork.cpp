#include "ui/platform/Artwork.h"

#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <sys/mman.h>

#include <cstdint>
#include <utility>

// The resources live in a static library, whose initializer the linker would drop unless something calls it.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace moltrax {

namespace {

constexpr std::size_t hugePage = std::size_t(2) << 20;

void unmapPicture(void *info)
{
    auto *mapping = static_cast<std::pair<void *, std::size_t> *>(info);
    munmap(mapping->first, mapping->second);
    delete mapping;
}

// A large picture's memory in huge pages where the system offers them: touching fresh memory a small page at a
// time is a noticeable part of the start on some machines.
QImage blankPicture(QSize size)
{
    const auto bytesPerLine = static_cast<std::size_t>(size.width()) * 4;
    const std::size_t bytes = bytesPerLine * static_cast<std::size_t>(size.height());
    if (bytes >= hugePage) {
        const std::size_t length = bytes + hugePage;
        void *base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base != MAP_FAILED) {
            auto *start =
                reinterpret_cast<uchar *>((reinterpret_cast<std::uintptr_t>(base) + hugePage - 1) & ~(hugePage - 1));
            madvise(start, bytes, MADV_HUGEPAGE);
            QImage image(start, size.width(), size.height(), static_cast<qsizetype>(bytesPerLine),
                         QImage::Format_ARGB32_Premultiplied, unmapPicture,
                         new std::pair<void *, std::size_t>(base, length));
            return image; // fresh pages are zero: transparent already
        }
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Each picture is drawn once per size and kept: drawing SVG is a noticeable part of the start.
QString cacheKey(const QString &name, QSize size)
{
    return QStringLiteral("moltrax:%1:%2x%3").arg(name).arg(size.width()).arg(size.height());
}

} // namespace

void loadResources()
{
    static const bool once = (initResources(), true);
    (void)once;
}

QPixmap artwork(const QString &name, QSize size)
{
    const QString key = cacheKey(name, size);
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    loadResources();
    QSvgRenderer renderer(QStringLiteral(":/images/") + name);
    if (!renderer.isValid())
        return {};
    QImage image = blankPicture(size.isEmpty() ? renderer.defaultSize() : size);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    // Handed over in place: an opaque picture becomes an opaque pixmap without a copy, and is drawn without blending.
    picture = QPixmap::fromImage(std::move(image));
    QPixmapCache::insert(key, picture);
    return picture;
}

} // namespace moltrax
