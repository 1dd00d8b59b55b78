#include "ui/forms/ScreenFit.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWindow>

#include <algorithm>

namespace moltrax {

namespace {

// The frame the desktop will put around the window. Before the first show nobody knows it; a title bar as the
// style draws one and thin borders are close to what desktops use.
QMargins frameOf(const QWidget *window)
{
    if (const QWindow *handle = window->windowHandle(); handle && !handle->frameMargins().isNull())
        return handle->frameMargins();
    const int border = 4;
    return {border, window->style()->pixelMetric(QStyle::PM_TitleBarHeight) + border, border, border};
}

QScreen *screenOf(const QWidget *window)
{
    if (QScreen *screen = QGuiApplication::screenAt(window->geometry().center()))
        return screen;
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

// The widget under the window's menu bar that carries its controls, for a window laid out with one.
QWidget *clientOf(const QWidget *window)
{
    const QLayout *layout = window->layout();
    if (!layout || !layout->menuBar() || layout->count() == 0)
        return nullptr;
    return layout->itemAt(0)->widget();
}

// A window whose controls Qt layouts place, rather than places fixed in twips: its layout reaches them all, or its
// menu bar's client has a layout of its own.
bool laidOut(const QWidget *window)
{
    const QLayout *layout = window->layout();
    if (!layout)
        return false;
    if (!layout->menuBar())
        return true;
    const QWidget *client = clientOf(window);
    return client && client->layout();
}

QScrollArea *makeScroller(bool grows)
{
    auto *scroller = new QScrollArea;
    scroller->setObjectName(QStringLiteral("formScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(grows);
    // Tab goes from control to control; the scroller follows the focus, and would only hide it if it took it.
    scroller->setFocusPolicy(Qt::NoFocus);
    return scroller;
}

// Moves what the window shows into a form that scrolls. A window laid out with a menu bar keeps the menu bar
// above and scrolls what is below it; a window laid out without one scrolls its whole layout; a window whose
// controls sit on it directly gets them on a form of its size. A form laid out with Qt layouts grows with the
// window beyond its smallest size.
void scrollForm(QWidget *window)
{
    const bool grows = laidOut(window);
    if (QLayout *layout = window->layout(); layout && layout->menuBar()) {
        QWidget *client = clientOf(window);
        if (!client)
            return;
        client->resize(client->minimumSize().expandedTo(client->size()));
        QScrollArea *scroller = makeScroller(grows);
        delete layout->replaceWidget(client, scroller);
        scroller->setWidget(client);
        client->show();
        return;
    }
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("form"));
    if (QLayout *layout = window->layout()) {
        // Taken off the window with every control it places.
        form->setLayout(layout);
    } else {
        form->resize(window->size());
        const QList<QWidget *> controls = window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (QWidget *control : controls) {
            if (control->isWindow())
                continue;
            const bool hidden = control->isHidden();
            const QRect place = control->geometry();
            control->setParent(form);
            control->setGeometry(place);
            control->setVisible(!hidden);
        }
    }
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    QScrollArea *scroller = makeScroller(grows);
    scroller->setWidget(form);
    layout->addWidget(scroller);
}

QSize roomFor(const QWidget *window, const QScreen *screen)
{
    return screen->availableGeometry().size().shrunkBy(frameOf(window));
}

} // namespace

bool fitSizeToScreen(QWidget *window, const QScreen *screen)
{
    if (!screen || !window->layout())
        return false;
    const QSize room = roomFor(window, screen);
    const QSize smallest = window->minimumSizeHint().expandedTo(window->minimumSize());
    if (smallest.width() > room.width() || smallest.height() > room.height())
        return false;
    window->resize(window->size().boundedTo(room));
    return true;
}

void fitToScreen(QWidget *window)
{
    const QScreen *screen = screenOf(window);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameOf(window);
    const QSize room = roomFor(window, screen);
    const QSize wanted = window->size();
    if ((wanted.width() > room.width() || wanted.height() > room.height()) &&
        !(laidOut(window) && fitSizeToScreen(window, screen))) {
        // The scroll bars take room of their own in the direction that does not scroll.
        const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const QSize full(wanted.width() + bar, wanted.height() + bar);
        const QSize shown = full.boundedTo(room);
        const bool grows = laidOut(window);
        scrollForm(window);
        window->setMinimumSize(QSize(200, 150).boundedTo(shown));
        if (!grows)
            window->setMaximumSize(full);
        window->resize(shown);
    }
    const QSize outer = window->size().grownBy(frame);
    const int left = std::clamp(window->x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width()));
    const int top = std::clamp(window->y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()));
    window->move(left, top);
}

} // namespace moltrax
