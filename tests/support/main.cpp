#include "support/ExpectCritical.h"

#include <QApplication>

#include <gtest/gtest.h>

// Window tests need one application object for the whole run.
int main(int argc, char **argv)
{
    // Run by hand, a test sees the same screen as under CTest.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" MOLTRAX_DESKTOP_SCREEN);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    moltrax::testing::failTestsOnCriticalMessages();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
