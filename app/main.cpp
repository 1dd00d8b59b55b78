#include "app/Windows.h"
#include "ui/platform/Artwork.h"
#include "ui/platform/QtPlatform.h"
#include "ui/platform/WindowRegistry.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <unistd.h>

namespace {

// The web engine refuses to start as root unless its sandbox is off, and then ends the whole process. The only
// page it shows is our fixed help page, so running it unsandboxed there is acceptable; say so once.
void allowWebEngineAsRoot()
{
    if (geteuid() != 0)
        return;
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--no-sandbox")) {
        flags += flags.isEmpty() ? "--no-sandbox" : " --no-sandbox";
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
    std::fputs("moltrax: running as root, so the web view runs without its sandbox\n", stderr);
}

} // namespace

int main(int argc, char *argv[])
{
    allowWebEngineAsRoot();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Moltrax"));
    QApplication::setWindowIcon(QIcon(moltrax::artwork(QStringLiteral("moltrax.svg"), QSize(64, 64))));
    // Only the main window's own unload walk ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    moltrax::QtPlatform platform;
    moltrax::WindowRegistry registry(platform);
    moltrax::defineWindows(registry);
    registry.show(moltrax::WindowId::frmMain2);
    if (!registry.isLoaded(moltrax::WindowId::frmMain2))
        return 0;
    return app.exec();
}
