/*
 * Loads pictures from files, fits them into labels and builds the file filter for receipts. The
 * HEIC answer comes from Qt's image plugins at run time, and the filter offers those extensions
 * only when it is yes.
 */
#include "ui/forms/Pictures.h"

#include <QImageReader>
#include <QStringList>

namespace moltrax {

QPixmap loadPicture(const QString &path)
{
    QImageReader reader(path);
    // Must come before read(), as the reader leaves a recorded rotation unapplied by default.
    reader.setAutoTransform(true);
    return QPixmap::fromImage(reader.read());
}

void showFitted(QLabel *box, const QPixmap &picture, QSize room)
{
    // Scaled for the screen's pixels, not the window's units, so that it stays sharp on a scaled screen.
    const qreal ratio = box->devicePixelRatioF();
    if (picture.width() > room.width() || picture.height() > room.height()) {
        // At ratio 2, a 1600 by 1200 picture in a room of 400 by 300 is scaled to 800 by 600
        // pixels; marked with that ratio, it then takes 400 by 300 units.
        QPixmap fitted = picture.scaled(room * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        fitted.setDevicePixelRatio(ratio);
        box->setPixmap(fitted);
    } else {
        box->setPixmap(picture);
    }
    box->resize(box->pixmap().deviceIndependentSize().toSize());
}

bool heifReadable()
{
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    return formats.contains("heic") || formats.contains("heif");
}

QString receiptDialogFilter()
{
    QStringList extensions = {QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"),
                              QStringLiteral("webp"), QStringLiteral("tif"),  QStringLiteral("tiff"),
                              QStringLiteral("pdf")};
    if (heifReadable())
        extensions << QStringLiteral("heic") << QStringLiteral("heif");
    QStringList patterns;
    // Cameras and scanners write capitals as often as not.
    for (const QString &extension : extensions)
        patterns << QStringLiteral("*.") + extension << QStringLiteral("*.") + extension.toUpper();
    // Bars part each caption from its patterns, which semicolons join: "*.jpg;*.JPG;*.jpeg;*.JPEG"
    // and so on.
    return QStringLiteral("Photos, scans and PDFs|%1|All files (*)|*|").arg(patterns.join(QLatin1Char(';')));
}

} // namespace moltrax
