// The yardstick for start-up: the smallest Qt Widgets program that shows a window with a label.
#include "ui/platform/FirstPaintStamp.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("A minimal Qt window"));
    window.resize(400, 200);
    moltrax::FirstPaintStamp::watch(&window);
    window.show();
    return app.exec();
}
