/*
 * Makes the labels, buttons, lines and backdrop that windows are put together from, and reads and
 * sets their colours and texts. The make functions go through makeBox, which creates the control
 * under its parent, names it and places it; caption, font and colour follow, and the parent owns
 * what comes back. Colours are changed by copying a control's palette, replacing one role and
 * setting the copy, so the other roles keep their values.
 */
#include "ui/forms/Controls.h"

#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRadialGradient>

namespace moltrax {

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &caption, QRect place, const QFont &font,
                  const QColor &colour, Qt::Alignment align)
{
    auto *label = makeBox<QLabel>(parent, name, place);
    label->setText(caption);
    label->setFont(font);
    label->setAlignment(align);
    // An invalid colour, which is what the default argument gives, leaves the label with the text
    // colour it already has.
    if (colour.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
    return label;
}

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption, QRect place, const QFont &font)
{
    auto *button = makeBox<QPushButton>(parent, name, place);
    button->setText(caption);
    button->setFont(font);
    return button;
}

QWidget *makeLine(QWidget *parent, const QString &name, QRect place, const QColor &colour)
{
    auto *line = makeBox<QWidget>(parent, name, place);
    // A plain QWidget does not fill itself with its Window colour unless this is on; without it
    // the line would not show.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colour);
    line->setPalette(palette);
    return line;
}

namespace {

// The background is a few gradients and faint strokes, painted straight onto the window: cheaper than drawing a
// window-sized picture once and copying it at every paint, and it needs no memory of its own.
class Backdrop final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QColor orange(255, 128, 0);
        QPainter painter(this);
        // Laid out on a 1029 by 646 design, stretched to the window.
        painter.scale(width() / 1029.0, height() / 646.0);
        // Everything below is in design units: in a window 2058 wide, x 880 lands on pixel 1760.
        // Unequal stretching turns the circles into ellipses.
        const QRectF design(0, 0, 1029, 646);

        QLinearGradient sky(0, 0, 0, 1);
        // In this mode coordinates are fractions of the filled shape, so the gradient runs from
        // its top edge (0) to its bottom edge (1).
        sky.setCoordinateMode(QGradient::ObjectBoundingMode);
        sky.setColorAt(0, QColor(0x1a, 0x0d, 0x04));
        sky.setColorAt(0.55, QColor(0x3a, 0x1a, 0x06));
        sky.setColorAt(1, QColor(0x0c, 0x06, 0x03));
        painter.fillRect(design, sky);

        // Centred halfway across and nine tenths down. It fades to the same orange at zero alpha,
        // so it has to be painted after the sky, which shows through it.
        QRadialGradient glow(0.5, 0.9, 0.7);
        glow.setCoordinateMode(QGradient::ObjectBoundingMode);
        glow.setColorAt(0, withAlpha(orange, 0.45));
        glow.setColorAt(1, withAlpha(orange, 0));
        painter.fillRect(design, glow);

        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(withAlpha(orange, 0.18), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(wave({0, 600}, {260, 520}, {514, 580}, {1029, 560}));
        painter.drawPath(wave({0, 620}, {300, 560}, {560, 610}, {1029, 600}));
        painter.drawPath(wave({0, 580}, {220, 480}, {470, 545}, {1029, 520}));
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(orange, 0.07));
        painter.drawEllipse(QPointF(880, 120), 70, 70);
        painter.drawEllipse(QPointF(120, 520), 120, 120);
    }

private:
    static QColor withAlpha(QColor colour, double alpha)
    {
        colour.setAlphaF(static_cast<float>(alpha));
        return colour;
    }

    // Two quadratic curves, the second mirroring the first one's control point about their meeting point.
    static QPainterPath wave(QPointF start, QPointF control, QPointF middle, QPointF end)
    {
        QPainterPath path(start);
        path.quadTo(control, middle);
        // For the first stroke, control (260, 520) and middle (514, 580) give (768, 640). Both
        // control points lie on one line through the middle, so the curves join without a corner.
        path.quadTo(2 * middle - control, end);
        return path;
    }
};

} // namespace

QWidget *makeBackground(QWidget *window)
{
    // The size is read once, here, so the window needs its final size before this call.
    auto *background = makeBox<Backdrop>(window, QStringLiteral("Picture1"), window->rect());
    background->setAccessibleName(QStringLiteral("Moltrax"));
    return background;
}

void paint(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// A null pointer or a control of another kind fails both casts and gives an empty text; setBoxText
// does nothing in the same cases.
QString boxText(const QWidget *box)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(box))
        return line->text();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(box))
        return plain->toPlainText();
    return {};
}

void setBoxText(QWidget *box, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(box))
        line->setText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        plain->setPlainText(text);
}

} // namespace moltrax
