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

// Whether Qt reads HEIC photos on this machine (through a plugin that not every machine has).
bool heifReadable();

// A file dialog's filter for receipts and invoices: the photos, scans and PDFs this machine can show ("HEIC" only
// where Qt reads it).
QString receiptDialogFilter();

} // namespace moltrax
