/*
 * Feeds a list view with receipts and keeps two caches keyed by file path: the thumbnail as it was
 * made, and the same image centred on a square icon. When the view asks for a decoration that is
 * not cached, data() requests it and returns a blank sheet; thumbnailReady() later fills both
 * caches and signals the row, which makes the view ask again. Both caches are filled, pruned and
 * cleared together, so a path found in one is also in the other.
 */
#include "ui/costs/ReceiptModel.h"

#include "ui/platform/Text.h"

#include <QIcon>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QSet>

namespace moltrax {

namespace {

// A blank sheet while the thumbnail is being made, and for a file that cannot be shown.
QPixmap sheet(QSize size, qreal ratio, bool broken)
{
    // The pixmap is sized in device pixels but painted in logical ones: 96x96 at ratio 2 gives
    // 192x192 pixels, with the page still drawn from x 19.2 at 57.6 wide.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF page(size.width() * 0.2, size.height() * 0.1, size.width() * 0.6, size.height() * 0.8);
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    painter.setBrush(QColor(48, 48, 48));
    painter.drawRect(page);
    if (broken) {
        painter.setPen(QPen(QColor(255, 96, 64), 2));
        painter.drawLine(page.topLeft(), page.bottomRight());
        painter.drawLine(page.topRight(), page.bottomLeft());
    }
    return pixmap;
}

} // namespace

ReceiptModel::ReceiptModel(QObject *parent) : QAbstractListModel(parent), thumbnailer(new ReceiptThumbnailer(this))
{
    connect(thumbnailer, &ReceiptThumbnailer::ready, this, &ReceiptModel::thumbnailReady);
}

void ReceiptModel::setReceipts(const std::filesystem::path &moltraxFolder, std::vector<Receipt> list)
{
    beginResetModel();
    folder = moltraxFolder;
    receipts = std::move(list);
    // A name given up may later be given to other content: only the receipts still listed keep their thumbnails.
    QSet<QString> listed;
    // pathOf() reads the folder and the list, so both must already be the new ones here.
    for (int row = 0; row < rowCount(); ++row)
        listed.insert(pathOf(row));
    thumbnails.removeIf([&](const auto &made) { return !listed.contains(made.key()); });
    icons.removeIf([&](const auto &made) { return !listed.contains(made.key()); });
    endResetModel();
}

// This path is the key of both caches and of the thumbnailer's answers.
QString ReceiptModel::pathOf(int row) const
{
    return toQ(receiptPath(folder, receipt(row)));
}

void ReceiptModel::setThumbnailSize(QSize size, qreal ratio)
{
    // An unchanged size must not reset the model, which would drop the view's selection and every
    // thumbnail made.
    if (size == thumbnailSize && ratio == pixelRatio)
        return;
    beginResetModel();
    thumbnailSize = size;
    pixelRatio = ratio;
    thumbnails.clear();
    icons.clear();
    endResetModel();
}

std::optional<QImage> ReceiptModel::thumbnail(int row) const
{
    const auto made = thumbnails.constFind(pathOf(row));
    return made == thumbnails.constEnd() ? std::nullopt : std::optional<QImage>(*made);
}

int ReceiptModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(receipts.size());
}

QVariant ReceiptModel::data(const QModelIndex &index, int role) const
{
    // receipt() does not check its row, so the bounds are checked here first.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Receipt &r = receipt(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return toQ(r.originalName.empty() ? r.file : r.originalName);
    case Qt::ToolTipRole:
        return QStringLiteral("%1\nAdded %2")
            .arg(toQ(r.file), QLocale().toString(
                                  QDate(int(r.addedOn.year()), unsigned(r.addedOn.month()), unsigned(r.addedOn.day())),
                                  QLocale::ShortFormat));
    case Qt::DecorationRole: {
        const QString path = pathOf(index.row());
        const auto made = thumbnails.constFind(path);
        if (made == thumbnails.constEnd()) {
            thumbnailer->request(path, thumbnailSize * pixelRatio);
            return sheet(thumbnailSize, pixelRatio, false);
        }
        // A null image means the file was tried and failed: it gets the crossed sheet and is not
        // requested again.
        if (made->isNull())
            return sheet(thumbnailSize, pixelRatio, true);
        return icons.value(path);
    }
    default:
        return {};
    }
}

void ReceiptModel::thumbnailReady(const QString &path, const QImage &thumbnail)
{
    thumbnails.insert(path, thumbnail);
    QPixmap icon(thumbnailSize * pixelRatio);
    icon.setDevicePixelRatio(pixelRatio);
    icon.fill(Qt::transparent);
    if (!thumbnail.isNull()) {
        // Fits the image into the icon without enlarging it. On a 192x192 icon a 400x200 thumbnail
        // becomes 192x96 at (0, 48), while one of 100x50 keeps its size at (46, 71).
        const QSize size = thumbnail.size().scaled(icon.size(), Qt::KeepAspectRatio).boundedTo(thumbnail.size());
        const QRect place((icon.width() - size.width()) / 2, (icon.height() - size.height()) / 2, size.width(),
                          size.height());
        QPainter painter(&icon);
        // Device pixels: the thumbnail was made for them.
        painter.scale(1 / pixelRatio, 1 / pixelRatio);
        painter.drawImage(place, thumbnail);
    }
    icons.insert(path, icon);
    // The rows may have changed since the request, so they are looked up by path.
    for (int row = 0; row < rowCount(); ++row)
        if (pathOf(row) == path)
            emit dataChanged(index(row), index(row), {Qt::DecorationRole});
}

} // namespace moltrax
