#pragma once

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTransform>
#include <QWidget>

#include <optional>
#include <vector>

namespace moltrax {

// One page of an invoice as it was read, shown upright, with the words of each field outlined; the outline of the
// field in focus stands out. A box dragged on it with the mouse is handed on, in the page's own pixels, to be
// read again. Boxes come in and go out in the pixels the reading gave; the view turns and scales them itself.
class InvoicePageView final : public QWidget {
    Q_OBJECT
public:
    struct Outline {
        QString field; // the name of the field's box in the review
        QRect box;     // in the page's own pixels
        bool doubtful = false;
    };

    explicit InvoicePageView(QWidget *parent = nullptr);

    // The page's image, the size the reading gave its boxes in (the image may be drawn at another) and the degrees
    // it was turned clockwise to read it upright.
    void setPage(const QImage &image, QSize readSize, int turned);
    void setOutlines(std::vector<Outline> outlines);
    const std::vector<Outline> &outlines() const { return shownOutlines; }
    void setHighlighted(const QString &field);
    const QString &highlighted() const { return highlightedField; }
    // Screen pixels to a pixel of the upright page as read.
    void setScale(qreal scale);
    qreal scale() const { return factor; }
    // The page upright, in the reading's pixels.
    QSize uprightSize() const;

    // Where a box of the page (its own pixels) shows in the view, and back.
    QRect shownRect(const QRect &pageBox) const;
    QRect pageRect(const QRect &shown) const;

    QSize sizeHint() const override;

signals:
    // A box the user drew, in the page's own pixels; never empty.
    void areaDrawn(const QRect &pageArea);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void scalePicture();

    QImage page;        // upright
    QSize readSize;     // the page as read, before it was turned
    QTransform upright; // the reading's pixels to the upright page's
    QPixmap picture;    // the upright page at the view's scale
    qreal factor = 1;
    std::vector<Outline> shownOutlines;
    QString highlightedField;
    std::optional<QPoint> dragFrom;
    QRect dragged;
};

} // namespace moltrax
