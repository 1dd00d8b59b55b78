/*
 * Gives the laid-out windows their shared look: background, font, heading, captions, notices, list
 * style and the Escape key. Colours come from laidOut and fonts from designFont, so a change there
 * reaches every window built this way. Labels belong to the parent passed in, but only the heading
 * is put into a layout here; the caller places captions and notices.
 */
#include "ui/forms/LaidOut.h"

#include "ui/forms/Artwork.h"
#include "ui/forms/Controls.h"
#include "ui/forms/Fonts.h"

#include <QIcon>
#include <QKeySequence>
#include <QShortcut>

namespace moltrax {

QVBoxLayout *laidOutWindow(QWidget *window, const QString &windowTitle, const QString &icon, const QString &title)
{
    window->setWindowTitle(windowTitle);
    window->setWindowIcon(QIcon(artwork(icon, QSize(64, 64))));
    window->setAutoFillBackground(true);
    paint(window, QPalette::Window, laidOut::black);
    window->setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25));

    // Installs the layout on the window. A widget takes only one, so this runs once per window.
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(12, 8, 12, 12);
    layout->setSpacing(8);
    auto *heading = named(new QLabel(title, window), "lblTitle");
    heading->setFont(designFont(QStringLiteral("Times New Roman"), 14.25, true));
    paint(heading, QPalette::WindowText, laidOut::orange);
    layout->addWidget(heading);
    return layout;
}

void closeOnEscape(QWidget *window)
{
    // A second Escape shortcut in the same window would make the key ambiguous, and neither would
    // fire `activated`.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setObjectName(QStringLiteral("escape"));
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}

QLabel *caption(QWidget *parent, const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, parent);
    label->setFont(designFont(QStringLiteral("Times New Roman"), 9.75, true));
    paint(label, QPalette::WindowText, Qt::white);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

QLabel *notice(QWidget *parent, const char *name)
{
    QLabel *label = named(caption(parent, {}), name);
    label->setWordWrap(true);
    // Must follow caption(), which has already painted the text white.
    paint(label, QPalette::WindowText, laidOut::orange);
    return label;
}

QString listStyleSheet(const QString &view)
{
    // `view` is a widget class name used as the selector. name() gives the colour as "#rrggbb", so
    // orange (255, 128, 0) becomes "#ff8000".
    return QStringLiteral("%1 { background: %2; color: %3; gridline-color: #404040; }"
                          "%1::item:selected { background: %4; color: black; }"
                          "QHeaderView::section { background: black; color: %4; border: 0px;"
                          " border-bottom: 1px solid %4; padding: 2px 4px; font-weight: bold; }")
        .arg(view, laidOut::listBack.name(), laidOut::listText.name(), laidOut::orange.name());
}

} // namespace moltrax
