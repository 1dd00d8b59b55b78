#include "app/DueWatch.h"
#include "app/FirstPaintStamp.h"
#include "app/Windows.h"
#include "app/cli/CommandLine.h"
#include "ui/forms/Artwork.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/plan/frmMaintenancePlan.h"
#include "ui/platform/QtPlatform.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QString window;
    if (const auto status = moltrax::handleCommandLine(argc, argv, window))
        return *status;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Moltrax"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.moltrax.Moltrax"));
    QApplication::setWindowIcon(QIcon(moltrax::artwork(QStringLiteral("moltrax.svg"), QSize(64, 64))));
    // Only the main window's own unload walk ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    moltrax::QtPlatform platform;
    // The Moltrax that runs already opens the window asked for, and this start ends without a word.
    if (!window.isEmpty() && platform.anotherInstanceRunning()) {
        platform.tellRunningInstance(window);
        return 0;
    }
    moltrax::WindowRegistry registry(platform);
    moltrax::defineWindows(registry);
    // The main window's Load refuses a second instance by unloading itself.
    QWidget *mainWindow = registry.load(moltrax::WindowId::frmMain2);
    if (!registry.isLoaded(moltrax::WindowId::frmMain2))
        return 0;
    moltrax::FirstPaintStamp::watch(mainWindow);
    registry.show(moltrax::WindowId::frmMain2);
    if (const auto asked = moltrax::startWindowNamed(window))
        registry.show(*asked);
    moltrax::DueWatch reminders(platform, [&registry](const std::string &motorcycle) {
        registry.show(moltrax::WindowId::frmMaintenancePlan);
        if (auto *plan = registry.find<moltrax::frmMaintenancePlan>(moltrax::WindowId::frmMaintenancePlan))
            plan->chooseMotorcycle(motorcycle);
    });
    return app.exec();
}
