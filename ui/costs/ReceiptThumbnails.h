#pragma once

#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QThreadPool>

namespace moltrax {

// A picture of a stored receipt that fits `box` (in device pixels): a photo turned as the camera says it was held,
// a PDF's first page; a null image when the file cannot be read. Safe on any thread.
QImage receiptThumbnail(const QString &path, QSize box);

// Makes thumbnails off the window thread, each once, and delivers them on the thread it lives in, so a window of
// many receipts opens at once and fills in as they come.
class ReceiptThumbnailer final : public QObject {
    Q_OBJECT
public:
    explicit ReceiptThumbnailer(QObject *parent = nullptr);
    // Waits for the thumbnail being made, dropping the rest, so no work outlives the window.
    ~ReceiptThumbnailer() override;

    // A thumbnail for the file that fits `box`; asking again while it is being made changes nothing.
    void request(const QString &path, QSize box);

signals:
    // A null image for a file that cannot be read.
    void ready(const QString &path, const QImage &thumbnail);

private:
    QThreadPool pool;
    QSet<QString> pending;
};

} // namespace moltrax
