#pragma once

#include <QLabel>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace moltrax {

// The picture in the file, turned upright as a camera recorded it; a null picture when the file is no picture.
QPixmap loadPicture(const QString &path);

// Shows the picture at its own size in a box that takes that size, scaled down (its shape kept) when it is larger
// than the room the box has, so a photo never spills off its window.
void showFitted(QLabel *box, const QPixmap &picture, QSize room);

} // namespace moltrax
