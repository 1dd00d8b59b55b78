#pragma once

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

namespace moltrax::testing {

// A JPEG stored 40 x 20, red on the left and blue on the right, whose EXIF orientation 6 says the camera was held
// upright: shown as it was taken, it is 20 x 40, red at the top.
inline QByteArray sidewaysJpeg()
{
    QImage stored(40, 20, QImage::Format_RGB32);
    stored.fill(Qt::blue);
    QPainter(&stored).fillRect(0, 0, 20, 20, Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    stored.save(&buffer, "JPEG", 95);
    // APP1 "Exif", a big-endian TIFF header and one IFD entry: Orientation (0x0112), SHORT, 1, value 6.
    const char exif[] = "\xFF\xE1\x00\x22"
                        "Exif\0\0"
                        "MM\x00\x2A\x00\x00\x00\x08"
                        "\x00\x01"
                        "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
                        "\x00\x00\x00\x00";
    jpeg.insert(2, QByteArray(exif, sizeof exif - 1));
    return jpeg;
}

// A PDF of A5 pages, red and blue in turn.
inline void writePdf(const QString &path, int pages)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A5));
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        painter.fillRect(painter.viewport(), page % 2 ? Qt::blue : Qt::red);
    }
}

inline void writeTwoPagePdf(const QString &path)
{
    writePdf(path, 2);
}

// Near enough to the colour for a JPEG's or a scaled page's pixels.
inline bool looksLike(QColor seen, QColor colour)
{
    return std::abs(seen.red() - colour.red()) < 60 && std::abs(seen.green() - colour.green()) < 60 &&
           std::abs(seen.blue() - colour.blue()) < 60;
}

} // namespace moltrax::testing
