#include "app/cli/CommandLine.h"
#include "app/DueWatch.h"
#include "app/FirstPaintStamp.h"
#include "app/Windows.h"
#include "ui/forms/Artwork.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/plan/frmMaintenancePlan.h"
#include "ui/platform/QtPlatform.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    if (const auto status = moltrax::handleCommandLine(argc, argv))
        return *status;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Moltrax"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.moltrax.Moltrax"));
    QApplication::setWindowIcon(QIcon(moltrax::artwork(QStringLiteral("moltrax.svg"), QSize(64, 64))));
    // Only the main window's own unload walk ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    moltrax::QtPlatform platform;
    moltrax::WindowRegistry registry(platform);
    moltrax::defineWindows(registry);
    // The main window's Load refuses a second instance by unloading itself.
    QWidget *mainWindow = registry.load(moltrax::WindowId::frmMain2);
    if (!registry.isLoaded(moltrax::WindowId::frmMain2))
        return 0;
    moltrax::FirstPaintStamp::watch(mainWindow);
    registry.show(moltrax::WindowId::frmMain2);
    moltrax::DueWatch reminders(platform, [&registry](const std::string &motorcycle) {
        registry.show(moltrax::WindowId::frmMaintenancePlan);
        if (auto *plan = registry.find<moltrax::frmMaintenancePlan>(moltrax::WindowId::frmMaintenancePlan))
            plan->chooseMotorcycle(motorcycle);
    });
    return app.exec();
}
