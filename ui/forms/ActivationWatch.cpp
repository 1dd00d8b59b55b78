#include "ui/forms/ActivationWatch.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace moltrax {

namespace {

// The program window a top-level widget belongs to: a dialog or message box counts as the window it was opened
// over, so closing it is no coming back from elsewhere.
QWidget *ownerOf(QWidget *window)
{
    while (window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

// Which program window was active before the one being activated now, over all the program's windows. Another
// program in front leaves no trace here, so coming back from it finds the window that was active before it.
class ActiveWindowHistory final : public QObject {
public:
    static ActiveWindowHistory &instance()
    {
        static QPointer<ActiveWindowHistory> history;
        if (!history)
            history = new ActiveWindowHistory;
        return *history;
    }

    QWidget *previous() const { return before; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Application filters see the event before the window's own filters do.
        if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow()) {
                before = current;
                current = ownerOf(widget);
            }
        }
        return false;
    }

private:
    ActiveWindowHistory() : QObject(QCoreApplication::instance())
    {
        if (QWidget *active = QApplication::activeWindow())
            current = ownerOf(active);
        QCoreApplication::instance()->installEventFilter(this);
    }

    QPointer<QWidget> current;
    QPointer<QWidget> before;
};

} // namespace

ActivationWatch::ActivationWatch(QWidget *window) : QObject(window), window(window)
{
    ActiveWindowHistory::instance();
    window->installEventFilter(this);
}

bool ActivationWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != window)
        return false;
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        shown = true;
    } else if (event->type() == QEvent::WindowActivate) {
        const bool fromAnotherWindow = ActiveWindowHistory::instance().previous() != window;
        if (shown || fromAnotherWindow) {
            shown = false;
            emit activated();
        }
    }
    return false;
}

} // namespace moltrax
