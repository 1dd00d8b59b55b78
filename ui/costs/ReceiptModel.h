#pragma once

#include "core/model/costs/Receipts.h"
#include "ui/costs/ReceiptThumbnails.h"

#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QSize>

#include <filesystem>
#include <optional>
#include <vector>

namespace moltrax {

// One record's receipts for a list view: the name each had where it came from, and its thumbnail once made.
// Thumbnails are asked for only when the view shows a receipt, so a long list costs nothing until scrolled.
class ReceiptModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ReceiptModel(QObject *parent = nullptr);

    void setReceipts(const std::filesystem::path &moltraxFolder, std::vector<Receipt> receipts);
    const Receipt &receipt(int row) const { return receipts[static_cast<std::size_t>(row)]; }
    QString pathOf(int row) const;
    // In device pixels: the size of the icons times the screen's pixel ratio.
    void setThumbnailSize(QSize size, qreal pixelRatio);
    // The row's thumbnail once made (a null image for a file that cannot be shown), nullopt before.
    std::optional<QImage> thumbnail(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    void thumbnailReady(const QString &path, const QImage &thumbnail);

    std::filesystem::path folder;
    std::vector<Receipt> receipts;
    QSize thumbnailSize{96, 96};
    qreal pixelRatio = 1;
    QHash<QString, QImage> thumbnails; // by path; a null image for a file that cannot be read
    QHash<QString, QPixmap> icons;     // the same on a square of the icon size, so every caption stands level
    ReceiptThumbnailer *thumbnailer;
};

} // namespace moltrax
