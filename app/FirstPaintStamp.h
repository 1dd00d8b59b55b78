#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QWidget>

#include <ctime>

namespace moltrax {

// For the start-up benchmark: when MOLTRAX_FIRST_PAINT_STAMP names a file, the moment (CLOCK_MONOTONIC, in
// nanoseconds) of the window's first paint is written there. Header only, so that the benchmark's minimal
// program measures itself the same way without linking anything of ours.
class FirstPaintStamp final : public QObject {
public:
    static void watch(QWidget *window)
    {
        const QString path = qEnvironmentVariable("MOLTRAX_FIRST_PAINT_STAMP");
        if (path.isEmpty() || !window)
            return;
        QCoreApplication::instance()->installEventFilter(new FirstPaintStamp(window, path));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == window) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            QFile stamp(path);
            if (stamp.open(QIODevice::WriteOnly))
                stamp.write(QByteArray::number(qint64(now.tv_sec) * 1000000000 + now.tv_nsec));
            QCoreApplication::instance()->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    FirstPaintStamp(QWidget *window, QString path) : window(window), path(std::move(path)) {}
    QWidget *window;
    QString path;
};

} // namespace moltrax
