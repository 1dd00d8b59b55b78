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
    if (picture.width() > room.width() || picture.height() > room.height())
        box->setPixmap(picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        box->setPixmap(picture);
    box->resize(box->pixmap().size());
}

} // namespace moltrax
