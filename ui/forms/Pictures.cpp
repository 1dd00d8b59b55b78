#include "ui/forms/Pictures.h"

#include <QImageReader>

namespace moltrax {

QPixmap loadPicture(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return QPixmap::fromImage(reader.read());
}

void showFitted(QLabel *box, const QPixmap &picture, QSize room)
{
    // Scaled for the screen's pixels, not the window's units, so that it stays sharp on a scaled screen.
    const qreal ratio = box->devicePixelRatioF();
    if (picture.width() > room.width() || picture.height() > room.height()) {
        QPixmap fitted = picture.scaled(room * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        fitted.setDevicePixelRatio(ratio);
        box->setPixmap(fitted);
    } else {
        box->setPixmap(picture);
    }
    box->resize(box->pixmap().deviceIndependentSize().toSize());
}

} // namespace moltrax
