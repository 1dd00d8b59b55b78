#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace moltrax {

// A label or picture box whose click runs a handler.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            emit clicked();
        QLabel::mouseReleaseEvent(event);
    }
};

// Controls placed as the windows lay them out: a name, a place and, for captions, a font.
template <class Box> Box *makeBox(QWidget *parent, const QString &name, QRect place)
{
    auto *box = new Box(parent);
    box->setObjectName(name);
    box->setGeometry(place);
    return box;
}

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &caption, QRect place, const QFont &font,
                  const QColor &colour = {}, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption, QRect place, const QFont &font);
// The program's background, "Picture1", covering the whole window and carrying its controls.
QWidget *makeBackground(QWidget *window);

// Sets one colour of a control's palette.
void paint(QWidget *widget, QPalette::ColorRole role, const QColor &colour);

// The whole text of a single- or multi-line text box, and replacing it.
QString boxText(const QWidget *box);
void setBoxText(QWidget *box, const QString &text);

// A plain line drawn as a thin filled box, so that it shows on a printed window image too.
QWidget *makeLine(QWidget *parent, const QString &name, QRect place, const QColor &colour);

} // namespace moltrax
