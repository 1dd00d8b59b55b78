#include "ui/costs/ReceiptThumbnails.h"

#include "core/model/costs/Receipts.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPdfDocument>

namespace moltrax {

namespace {

bool isPdf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return receiptFormat(file.read(1024).toStdString()) == ReceiptFormat::Pdf;
}

QImage firstPage(const QString &path, QSize box)
{
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None || document.pageCount() < 1)
        return {};
    const QSize size = document.pagePointSize(0).scaled(box, Qt::KeepAspectRatio).toSize().expandedTo({1, 1});
    QImage page(size, QImage::Format_ARGB32_Premultiplied);
    // A page that draws no background of its own is paper white, as a viewer shows it.
    page.fill(Qt::white);
    const QImage rendered = document.render(0, size);
    if (rendered.isNull())
        return {};
    QPainter(&page).drawImage(0, 0, rendered);
    return page;
}

} // namespace

QImage receiptThumbnail(const QString &path, QSize box)
{
    if (isPdf(path))
        return firstPage(path, box);
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // The reader scales what is stored before it turns it, so a photo held upright fits the box turned.
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    const QSize stored = reader.size();
    if (stored.isValid())
        reader.setScaledSize(stored.scaled(turned ? box.transposed() : box, Qt::KeepAspectRatio).expandedTo({1, 1}));
    QImage image = reader.read();
    if (!image.isNull() && (image.width() > box.width() || image.height() > box.height()))
        image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

ReceiptThumbnailer::ReceiptThumbnailer(QObject *parent) : QObject(parent)
{
    // Decoding photos is memory-hungry; two at a time keep the window's machine responsive.
    pool.setMaxThreadCount(2);
}

ReceiptThumbnailer::~ReceiptThumbnailer()
{
    pool.clear();
    pool.waitForDone();
}

void ReceiptThumbnailer::request(const QString &path, QSize box)
{
    if (pending.contains(path))
        return;
    pending.insert(path);
    pool.start([this, path, box] {
        const QImage thumbnail = receiptThumbnail(path, box);
        // Delivered on this object's thread; the destructor waits for this work, so `this` outlives it.
        QMetaObject::invokeMethod(
            this,
            [this, path, thumbnail] {
                pending.remove(path);
                emit ready(path, thumbnail);
            },
            Qt::QueuedConnection);
    });
}

} // namespace moltrax
