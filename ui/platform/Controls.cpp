/*
 * Builds the simple widgets that windows are laid out from, and recolours them or reads and writes
 * their text later. The make functions start from makeBox with parent, name and place, then add
 * what their kind needs. Colours are set by copying the widget's palette, changing one role and
 * setting the copy back, so its other colours stay.
 */
#include "ui/platform/Controls.h"

#include "ui/platform/Artwork.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace moltrax {

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &caption, QRect place, const QFont &font,
                  const QColor &colour, Qt::Alignment align)
{
    auto *label = makeBox<QLabel>(parent, name, place);
    label->setText(caption);
    label->setFont(font);
    label->setAlignment(align);
    // An invalid colour, such as a default QColor, leaves the label's palette alone.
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
    // A plain child widget does not fill itself with its Window colour; without this the line
    // would not show.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colour);
    line->setPalette(palette);
    return line;
}

QLabel *makeBackground(QWidget *window)
{
    auto *picture = makeBox<QLabel>(window, QStringLiteral("Picture1"), window->rect());
    picture->setAccessibleName(QStringLiteral("Moltrax"));
    picture->setScaledContents(true);
    // Drawn for the window's size at this moment; a label resized later stretches the same
    // picture.
    picture->setPixmap(artwork(QStringLiteral("background.svg"), window->size()));
    return picture;
}

void paint(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

QString boxText(const QWidget *box)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(box))
        return line->text();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(box))
        return plain->toPlainText();
    // Null and other kinds of widget read as empty text, and setBoxText leaves them untouched.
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
