#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

// Texts in failure reports as text rather than bytes.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace moltrax::testing {

// Finds a control of a window by its name; fails the test when it is missing.
template <class T = QWidget> T *control(QWidget *window, const QString &name)
{
    T *found = window->findChild<T *>(name);
    EXPECT_NE(found, nullptr) << "no control " << name.toStdString();
    return found;
}

// Clicks a button as the user would; a disabled button ignores it.
inline void click(QWidget *window, const QString &name)
{
    if (auto *button = control<QAbstractButton>(window, name)) {
        // Check boxes take clicks on their box and caption only, which start at the left.
        const bool box = button->inherits("QCheckBox") || button->inherits("QRadioButton");
        const QPoint at = box ? QPoint(8, button->height() / 2) : button->rect().center();
        QTest::mouseClick(button, Qt::LeftButton, {}, at);
    }
}

// Runs a menu command as the user would; a disabled command ignores it.
inline void trigger(QWidget *window, const QString &name)
{
    if (auto *action = control<QAction>(window, name))
        if (action->isEnabled())
            action->trigger();
}

// Types into a text box, replacing what it held.
inline void type(QWidget *window, const QString &name, const QString &text)
{
    QWidget *box = control(window, name);
    if (auto *line = qobject_cast<QLineEdit *>(box)) {
        line->clear();
        QTest::keyClicks(line, text);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(box)) {
        plain->clear();
        plain->insertPlainText(text);
    }
}

// Waits until the window's timer has ticked once more, its handler included.
inline bool nextTick(QWidget *window, const QString &timerName)
{
    auto *timer = window->findChild<QTimer *>(timerName);
    EXPECT_NE(timer, nullptr) << "no timer " << timerName.toStdString();
    if (!timer)
        return false;
    QSignalSpy ticked(timer, &QTimer::timeout);
    return ticked.wait(5000);
}

// Lets timers and deferred deletions run for a while.
inline void settle(int milliseconds = 0)
{
    QTest::qWait(milliseconds);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace moltrax::testing
