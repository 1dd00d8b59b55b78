#include "ui/platform/Controls.h"

namespace moltrax {

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &caption, QRect place, const QFont &font,
                  const QColor &colour, Qt::Alignment align)
{
    auto *label = makeBox<QLabel>(parent, name, place);
    label->setText(caption);
    label->setFont(font);
    label->setAlignment(align);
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
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colour);
    line->setPalette(palette);
    return line;
}

} // namespace moltrax
