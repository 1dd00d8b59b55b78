/*
 * Turns a clean page image into a likeness of a phone photo. The page is mapped onto a slightly
 * turned, narrowed quadrilateral on a plain background, then light and shadow are multiplied over
 * the frame, the whole is blurred, and grain is added last so that the blur does not smooth it
 * away. One random state, started from the seed, feeds all the steps in turn.
 */
#include "tests/invoices/PhotoLook.h"

#include <QPainter>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>

namespace moltrax::invoiceset {

QImage photoOf(const QImage &page, unsigned seed)
{
    std::uint64_t state = seed * 2862933555777941757ULL + 3037000493ULL;
    const auto next = [&] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits are as many as a double holds exactly, so the result can be 0 but never
        // reaches 1.
        return static_cast<double>(state >> 11) / static_cast<double>(1ULL << 53); // 0 to 1
    };
    const bool slip = page.width() * 2 < page.height();
    const QSize size = slip ? QSize(2268, 4032) : QSize(3024, 4032);
    QImage photo(size, QImage::Format_RGB32);
    photo.fill(QColor(118, 96, 74)); // a wooden table

    // Where the page lands: most of the frame, turned 1.5 to 4 degrees either way, its far edge narrower.
    const double scale = std::min(size.width() * 0.86 / page.width(), size.height() * 0.86 / page.height());
    const QPointF centre(size.width() / 2.0 + (next() - 0.5) * 80, size.height() / 2.0 + (next() - 0.5) * 80);
    const double w = page.width() * scale / 2;
    const double h = page.height() * scale / 2;
    const double angle = (1.5 + next() * 2.5) * (next() < 0.5 ? -1 : 1) * M_PI / 180;
    // Each upper corner moves inwards by 1.5 to 4.5 percent of half the page's width.
    const double narrow = w * (0.015 + next() * 0.03);
    QPolygonF corners;
    corners << QPointF(-w + narrow, -h) << QPointF(w - narrow, -h) << QPointF(w, h) << QPointF(-w, h);
    QPolygonF placed;
    for (const QPointF &corner : corners)
        placed << centre + QPointF(corner.x() * std::cos(angle) - corner.y() * std::sin(angle),
                                   corner.x() * std::sin(angle) + corner.y() * std::cos(angle));
    QTransform transform;
    QPolygonF flat;
    // Listed in the same order as the placed corners, clockwise from the top left; another order
    // would twist or mirror the page.
    flat << QPointF(0, 0) << QPointF(page.width(), 0) << QPointF(page.width(), page.height())
         << QPointF(0, page.height());
    // Without a mapping between the two shapes the result is a null image.
    if (!QTransform::quadToQuad(flat, placed, transform))
        return {};
    {
        // The block ends the painter before the photo it paints on is replaced below.
        QPainter painter(&photo);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(transform);
        painter.drawImage(0, 0, page);
        painter.resetTransform();
        // Light from one side, a shadow across a corner.
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        QRadialGradient light(QPointF(size.width() * (0.3 + next() * 0.4), size.height() * (0.25 + next() * 0.3)),
                              size.height() * 0.9);
        light.setColorAt(0, QColor(255, 253, 248));
        light.setColorAt(1, QColor(160, 150, 138));
        painter.fillRect(photo.rect(), light);
        QLinearGradient shadow(QPointF(0, size.height()), QPointF(size.width() * 0.5, size.height() * 0.6));
        shadow.setColorAt(0, QColor(150, 150, 155));
        shadow.setColorAt(1, Qt::white);
        painter.fillRect(photo.rect(), shadow);
    }
    // Out of focus a little: down and up again.
    const double blur = 0.62 + next() * 0.1;
    // The format is set again because the grain loop reads each row as 32-bit pixels.
    photo = photo.scaled(photo.size() * blur, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB32);
    // The sensor's grain.
    for (int y = 0; y < photo.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            // One value from -8 to 8 serves all three channels, so the grain changes brightness
            // rather than hue, except where a channel is clamped.
            const int grain = static_cast<int>((state >> 40) % 17) - 8;
            const auto channel = [&](int value) { return std::clamp(value + grain, 0, 255); };
            line[x] = qRgb(channel(qRed(line[x])), channel(qGreen(line[x])), channel(qBlue(line[x])));
        }
    }
    return photo;
}

} // namespace moltrax::invoiceset
