#pragma once

#include <QColor>
#include <QLabel>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

namespace moltrax {

// The look the laid-out windows share (the plan, the costs): black, an orange title, white captions and dark
// lists, in the program's fonts.
namespace laidOut {
inline const QColor black(0, 0, 0);
inline const QColor orange(255, 128, 0);
inline const QColor listBack(24, 24, 24);
inline const QColor listText(224, 224, 224);
// What is due, as the maintenance plan colours it; the parts wear in the same colours.
inline const QColor overdue(255, 96, 64);
inline const QColor dueSoon(255, 200, 0);
inline const QColor later = listText;
inline const QColor off(128, 128, 128);
} // namespace laidOut

// The widget with its object name, the same as the name its window gives it.
template <class Widget> Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The window's title, icon, background and font, and its layout with the title above everything: the title label
// is "lblTitle".
QVBoxLayout *laidOutWindow(QWidget *window, const QString &windowTitle, const QString &icon, const QString &title);

// Escape closes the window, as it closes a dialog; the window's close box runs, so it unloads as it would.
void closeOnEscape(QWidget *window);

// A white caption in the program's bold face; Alt and its underlined letter go to `buddy`.
QLabel *caption(QWidget *parent, const QString &text, QWidget *buddy = nullptr);

// A caption in orange that wraps, named `name`: what a window has to warn of, below what it concerns.
QLabel *notice(QWidget *parent, const char *name);

// A dark list (QTreeWidget, QTableWidget) with an orange heading and selection.
QString listStyleSheet(const QString &view);

} // namespace moltrax
