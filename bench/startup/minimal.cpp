// The yardstick for start-up and idle cost: the smallest Qt Widgets program that shows a window with a label.
//   startup_minimal [WIDTHxHEIGHT] [--tick]
// The size defaults to 400x200; --tick adds a 100 ms timer that does nothing, the idle floor of a program that
// must wake ten times a second.
#include "app/FirstPaintStamp.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QSize size(400, 200);
    QTimer tick;
    tick.setInterval(100);
    for (const QString &argument : QApplication::arguments().mid(1)) {
        if (argument == QLatin1String("--tick"))
            tick.start();
        else if (const QStringList parts = argument.split(QLatin1Char('x')); parts.size() == 2)
            size = QSize(parts[0].toInt(), parts[1].toInt());
    }
    QLabel window(QStringLiteral("A minimal Qt window"));
    window.resize(size);
    moltrax::FirstPaintStamp::watch(&window);
    window.show();
    return app.exec();
}
