// Makes the README's pictures: the program's own windows with a small sample project, driven through their
// controls as a user would, each saved as a PNG. Run by scripts/screenshots.sh on a display.
#include "app/Windows.h"
#include "support/Drive.h"
#include "support/ScriptedPlatform.h"
#include "support/TempHome.h"
#include "ui/forms/Artwork.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/platform/Text.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>

#include <cstdio>

using namespace moltrax;
using namespace moltrax::testing;

namespace {

QString outputFolder;
int failures = 0;

void save(QWidget *window, const QString &name)
{
    settle(200);
    const QString path = QDir(outputFolder).filePath(name + QStringLiteral(".png"));
    if (!window || !window->grab().save(path)) {
        std::fprintf(stderr, "screenshots: %s could not be made\n", qPrintable(path));
        ++failures;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    outputFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs");
    QDir().mkpath(outputFolder);

    TempHome home;
    ScriptedPlatform platform;
    platform.setNow(QDateTime(QDate(2026, 5, 2), QTime(10, 30)));
    WindowRegistry registry(platform);
    defineWindows(registry);

    // A sample project: a 2004 Road King and its picture, drawn from our own artwork.
    const QString picture = toQ(home.path() / "road-king.png");
    artwork(QStringLiteral("motorcycle.svg"), QSize(600, 380)).save(picture);
    registry.show(WindowId::frmMain2);
    QWidget *main = registry.find(WindowId::frmMain2);
    type(main, QStringLiteral("txtYear"), QStringLiteral("2004"));
    type(main, QStringLiteral("txtMake"), QStringLiteral("Harley-Davidson"));
    type(main, QStringLiteral("txtModel"), QStringLiteral("Road King"));
    type(main, QStringLiteral("txtBought"), QStringLiteral("04/12/2009"));
    click(main, QStringLiteral("chkAddPicture"));
    platform.answerFile(toQ(home.path() / "road-king.mtx"));
    platform.answerFile(picture);
    click(main, QStringLiteral("cmdSave"));
    control<QTabWidget>(main, QStringLiteral("SSTab1"))->setCurrentIndex(0);
    save(main, QStringLiteral("main-window"));

    registry.show(WindowId::frmService);
    QWidget *service = registry.find(WindowId::frmService);
    platform.answerInput(QStringLiteral("Road King"));
    trigger(service, QStringLiteral("mnuCreateServiceFileFirst"));
    const std::pair<const char *, const char *> record[] = {
        {"txtDealership", "Thunder Road Cycles"},
        {"txtDealerAddress", "1420 Harbor Blvd\nSpringfield"},
        {"txtDate", "05/02/2026"},
        {"txtFax", "555-0148"},
        {"txtDealerPhone", "555-0147"},
        {"txtYear", "2004"},
        {"txtMake", "Harley-Davidson"},
        {"txtModel", "Road King"},
        {"txtVin", "1HD1FRW164Y000000"},
        {"txtLicence", "MTX 2004"},
        {"txtOdometer", "10021"},
        {"txtNotes", "10,000 mile service.\nEngine oil and filter, primary and transmission oil changed.\n"
                     "Spark plugs gapped to 0.038 in. Rear belt tension checked."},
    };
    for (const auto &[box, text] : record)
        type(service, QString::fromLatin1(box), QString::fromLatin1(text));
    for (const char *box : {"chkOil", "chkPlugs", "chkTransmission", "chkService"})
        click(service, QString::fromLatin1(box));
    trigger(service, QStringLiteral("mnuSaveRecord"));
    save(service, QStringLiteral("service-manager"));

    registry.show(WindowId::frmServiceCalculator);
    QWidget *schedule = registry.find(WindowId::frmServiceCalculator);
    click(schedule, QStringLiteral("opt10000"));
    save(schedule, QStringLiteral("service-schedule"));

    click(main, QStringLiteral("chkEngine"));
    save(registry.find(WindowId::frmEngine), QStringLiteral("engine-guide"));

    registry.endProgram();
    return failures == 0 ? 0 : 1;
}
