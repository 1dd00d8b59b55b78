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

QScrollArea *makeScroller()
{
    auto *scroller = new QScrollArea;
    scroller->setObjectName(QStringLiteral("formScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(false);
    return scroller;
}

// Moves what the window shows into a form that scrolls. A window laid out with a menu bar keeps the menu bar
// above and scrolls what is below it; a window whose controls sit on it directly gets them on a form of its size.
void scrollForm(QWidget *window)
{
    if (QLayout *layout = window->layout()) {
        QLayoutItem *item = layout->count() > 0 ? layout->itemAt(0) : nullptr;
        QWidget *client = item ? item->widget() : nullptr;
        if (!client)
            return;
        client->resize(client->minimumSize().expandedTo(client->size()));
        QScrollArea *scroller = makeScroller();
        delete layout->replaceWidget(client, scroller);
        scroller->setWidget(client);
        client->show();
        return;
    }
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("form"));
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
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    QScrollArea *scroller = makeScroller();
    scroller->setWidget(form);
    layout->addWidget(scroller);
}

} // namespace

void fitToScreen(QWidget *window)
{
    const QScreen *screen = screenOf(window);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameOf(window);
    const QSize room = area.size().shrunkBy(frame);
    const QSize wanted = window->size();
    if (wanted.width() > room.width() || wanted.height() > room.height()) {
        // The scroll bars take room of their own in the direction that does not scroll.
        const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const QSize full(wanted.width() + bar, wanted.height() + bar);
        const QSize shown = full.boundedTo(room);
        scrollForm(window);
        window->setMinimumSize(QSize(200, 150).boundedTo(shown));
        window->setMaximumSize(full);
        window->resize(shown);
    }
    const QSize outer = window->size().grownBy(frame);
    const int left = std::clamp(window->x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width()));
    const int top = std::clamp(window->y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()));
    window->move(left, top);
}

} // namespace moltrax
