/*
 * Draws one page image with outlines over it and turns mouse drags into boxes on that page. Two
 * mappings hold it together: `upright` takes the reading's pixels to those of the upright page,
 * and `factor` scales these to the view. shownRect applies both to place an outline; pageRect
 * undoes them in reverse order for a drawn box. setPage and setScale end in scalePicture, which
 * rebuilds the cached picture and the widget's fixed size, so that paintEvent only copies the
 * picture and draws the outlines and the drag over it.
 */
#include "ui/invoice/InvoicePageView.h"

#include "ui/forms/LaidOut.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>

namespace moltrax {

namespace {

// A drag shorter than this is a click, not a box.
constexpr int leastDrawn = 4;

QRect scaled(const QRectF &box, qreal by)
{
    // toAlignedRect rounds outwards, so a scaled outline does not cut into its words: x 3 and
    // width 5 at 1.25 span 3.75 to 10 and become x 3, width 7.
    return QRectF(box.x() * by, box.y() * by, box.width() * by, box.height() * by).toAlignedRect();
}

} // namespace

InvoicePageView::InvoicePageView(QWidget *parent) : QWidget(parent)
{
    // The field being corrected keeps the focus while the user draws round its text.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void InvoicePageView::setPage(const QImage &image, QSize size, int turned)
{
    readSize = size.isEmpty() ? image.size() : size;
    QTransform turn;
    // Brings the angle into 0 to 359, so that -90 becomes 270.
    turn.rotate(((turned % 360) + 360) % 360);
    const QRectF turnedPage = turn.mapRect(QRectF(QPointF(0, 0), QSizeF(readSize)));
    // Turning about the origin leaves the page at negative coordinates, so it is moved back: 600
    // by 800 turned by 90 spans x -800 to 0 and is shifted 800 to the right.
    upright = turn * QTransform::fromTranslate(-turnedPage.x(), -turnedPage.y());
    page = image.isNull() ? QImage() : image.transformed(turn);
    // A drag begun on the former page would give a box on the wrong one.
    dragFrom.reset();
    dragged = {};
    scalePicture();
}

void InvoicePageView::setOutlines(std::vector<Outline> outlines)
{
    shownOutlines = std::move(outlines);
    update();
}

void InvoicePageView::setHighlighted(const QString &field)
{
    if (field == highlightedField)
        return;
    highlightedField = field;
    update();
}

void InvoicePageView::setScale(qreal scale)
{
    // pageRect divides by the factor, so it must stay above zero.
    if (scale <= 0 || scale == factor)
        return;
    factor = scale;
    scalePicture();
}

QSize InvoicePageView::uprightSize() const
{
    return upright.mapRect(QRect(QPoint(0, 0), readSize)).size();
}

QRect InvoicePageView::shownRect(const QRect &pageBox) const
{
    return scaled(upright.mapRect(QRectF(pageBox)), factor);
}

QRect InvoicePageView::pageRect(const QRect &shown) const
{
    const QRectF unscaled(shown.x() / factor, shown.y() / factor, shown.width() / factor, shown.height() / factor);
    // Cut to the page as read: rounding outwards can reach past its edge.
    return upright.inverted().mapRect(unscaled).toAlignedRect() & QRect(QPoint(0, 0), readSize);
}

QSize InvoicePageView::sizeHint() const
{
    return scaled(QRectF(QPointF(0, 0), QSizeF(uprightSize())), factor).size().expandedTo(QSize(1, 1));
}

void InvoicePageView::scalePicture()
{
    const QSize size = sizeHint();
    if (page.isNull()) {
        picture = QPixmap();
    } else {
        // Drawn once for the scale in the screen's own pixels, so that zooming stays sharp and painting is cheap.
        const qreal ratio = devicePixelRatioF();
        picture = QPixmap::fromImage(page.scaled(size * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        picture.setDevicePixelRatio(ratio);
    }
    setFixedSize(size);
    update();
}

void InvoicePageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!picture.isNull())
        painter.drawPixmap(0, 0, picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor faint = laidOut::orange;
    faint.setAlpha(150);
    // Every field's words faintly, the field in focus over them, filled so it shows on a busy page.
    for (const Outline &outline : shownOutlines) {
        if (outline.field == highlightedField)
            continue;
        QPen pen(faint, 1.5, outline.doubtful ? Qt::DashLine : Qt::SolidLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(shownRect(outline.box).adjusted(-2, -2, 2, 2));
    }
    // A second pass, so that no other outline is drawn over the highlighted one.
    for (const Outline &outline : shownOutlines) {
        if (outline.field != highlightedField)
            continue;
        QColor fill = laidOut::orange;
        fill.setAlpha(60);
        painter.setPen(QPen(laidOut::orange, 3));
        painter.setBrush(fill);
        painter.drawRect(shownRect(outline.box).adjusted(-3, -3, 3, 3));
    }
    if (!dragged.isEmpty()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawRect(dragged);
    }
}

void InvoicePageView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    dragFrom = event->position().toPoint();
    dragged = {};
    event->accept();
}

void InvoicePageView::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragFrom) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // The view keeps getting moves while the button is down, even from outside it, so the box is
    // cut to the view.
    dragged = QRectF(QPointF(*dragFrom), event->position()).normalized().toRect() & rect();
    update();
}

void InvoicePageView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !dragFrom) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QRect drawn = QRectF(QPointF(*dragFrom), event->position()).normalized().toRect() & rect();
    dragFrom.reset();
    dragged = {};
    update();
    if (drawn.width() < leastDrawn || drawn.height() < leastDrawn)
        return;
    const QRect area = pageRect(drawn);
    if (!area.isEmpty())
        emit areaDrawn(area);
}

} // namespace moltrax
