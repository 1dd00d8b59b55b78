// Makes the README's pictures: the program's own windows with a small sample project, driven through their
// controls as a user would, each saved as a PNG. Run by scripts/screenshots.sh on a display.
#include "app/Windows.h"
#include "core/model/service/ServiceFile.h"
#include "support/Drive.h"
#include "support/PrintedInvoice.h"
#include "support/ScriptedPlatform.h"
#include "support/TempHome.h"
#include "support/files/SampleRecords.h"
#include "ui/forms/Artwork.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/platform/Text.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLocale>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <tuple>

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

// A year of the Road King's fill-ups and services as the Fuelly app exports them, beside a car of the same
// rider's: a partial fill-up now and then, an oil change and an air filter twice a year.
std::string trackerExport()
{
    std::string csv =
        "Vehicle Name,Type,Date,Odometer,Volume,Filled Up,Price Per Unit,Total Cost,Services,Place,Notes\r\n";
    QDate day(2025, 3, 2);
    double odometer = 8120;
    char row[200];
    for (int i = 0; i < 42; ++i) {
        const bool partial = i % 7 == 4;
        // Summer rides go further on a tank; winter ones are short and thirstier.
        const double season = std::cos((day.dayOfYear() - 200) / 365.0 * 2 * M_PI);
        const double miles = (partial ? 70 : 150) + 35 * season + (i * 37 % 23);
        const double gallons = miles / (41 + 5 * season + (i * 13 % 7) - (i % 5 == 2 ? 4 : 0));
        odometer += miles;
        const double price = 3.49 + (i % 9) * 0.04;
        std::snprintf(row, sizeof row, "Road King,Fill-Up,%s,%.0f,%.2f,%s,%.3f,$%.2f,,,%s\r\n",
                      qPrintable(day.toString(Qt::ISODate)), odometer, gallons, partial ? "Partial" : "Full", price,
                      gallons * price, i == 30 ? "\"Long ride, two up\"" : "");
        csv += row;
        if (i == 8 || i == 34) {
            std::snprintf(row, sizeof row,
                          "Road King,Service,%s,%.0f,,,,$%s,\"Oil change, air filter\",Thunder Road Cycles,\r\n",
                          qPrintable(day.addDays(2).toString(Qt::ISODate)), odometer + 40, i == 8 ? "96.40" : "112.80");
            csv += row;
        }
        if (i % 3 == 0) {
            std::snprintf(row, sizeof row, "Civic,Fill-Up,%s,%d,%.1f,Full,%.3f,,,,\r\n",
                          qPrintable(day.addDays(1).toString(Qt::ISODate)), 40200 + 310 * i, 9.5 + i % 4, price);
            csv += row;
        }
        day = day.addDays(season > 0 ? 8 + i % 3 : 12 + i % 4);
    }
    return csv;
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

    // The fuel log, its year of fill-ups and services brought in from another tracker through the import window:
    // the Road King goes to the motorcycle of that name, the car is skipped.
    const std::filesystem::path exported = home.path() / "fuelly-export.csv";
    std::ofstream(exported, std::ios::binary) << trackerExport();
    // A rider in the United States: miles, US gallons and mpg.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    registry.show(WindowId::frmFuelLog);
    QWidget *fuel = registry.find(WindowId::frmFuelLog);
    platform.answerFile(toQ(exported));
    QTimer::singleShot(0, [] {
        if (!QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }))
            return;
        QWidget *preview = QApplication::activeModalWidget();
        save(preview, QStringLiteral("fuel-import-preview"));
        click(preview, QStringLiteral("cmdOK"));
    });
    trigger(fuel, QStringLiteral("mnuImport"));
    save(fuel, QStringLiteral("fuel-log-window"));

    // The maintenance plan of the Road King, with a regular service of the year before the one saved above, so
    // that it can tell how far the bike goes in a day.
    ServiceRecord lastYear = serviceFor("1HD1FRW164Y000000", "2004", "Harley-Davidson", "Road King");
    lastYear.dealership = "Thunder Road Cycles";
    lastYear.date = "06/02/2025";
    lastYear.odometer = "4950";
    lastYear.regularService = 1;
    lastYear.oilChange = 1;
    if (!writeServiceFile(home.moltrax() / "road-king-2025.mrs", lastYear)) {
        std::fprintf(stderr, "screenshots: the sample service file could not be written\n");
        ++failures;
    }
    registry.show(WindowId::frmMaintenancePlan);
    save(registry.find(WindowId::frmMaintenancePlan), QStringLiteral("maintenance-plan-window"));

    // What the Road King's service cost, typed into the service manager's Costs and Receipts.
    QTimer::singleShot(0, [&registry] {
        if (!QTest::qWaitFor([&] {
                const QWidget *costs = registry.find(WindowId::frmServiceCosts);
                return costs && costs->isVisible();
            }))
            return;
        QWidget *costs = registry.find(WindowId::frmServiceCosts);
        auto *lines = costs->findChild<QTableWidget *>(QStringLiteral("lstLines"));
        const struct {
            int kind;
            const char *description;
            const char *amount;
        } typed[] = {{0, "Engine oil, filter, primary and transmission oil", "96.40"},
                     {0, "Spark plugs (2)", "18.90"},
                     {1, "10,000 mile service, 2.5 h", "237.50"},
                     {2, "Sales tax", "9.20"}};
        for (const auto &line : typed) {
            const int row = lines->rowCount() - 1;
            qobject_cast<QComboBox *>(lines->cellWidget(row, 0))->setCurrentIndex(line.kind);
            lines->item(row, 1)->setText(QString::fromLatin1(line.description));
            lines->item(row, 2)->setText(QString::fromLatin1(line.amount));
            click(costs, QStringLiteral("cmdAddLine"));
        }
        lines->setCurrentCell(0, 1);
        save(costs, QStringLiteral("service-costs"));
        click(costs, QStringLiteral("cmdSave"));
    });
    trigger(service, QStringLiteral("mnuServiceCosts"));

    // A year of expenses away from the shop, and what the bike was bought for.
    registry.show(WindowId::frmCosts);
    QWidget *costs = registry.find(WindowId::frmCosts);
    const struct {
        const char *date;
        const char *category;
        const char *description;
        const char *amount;
        const char *repeat;
    } expenses[] = {{"3/1/2026", "Insurance", "Full cover", "480.00", "12"},
                    {"3/15/2026", "Registration and road tax", "", "96.00", "12"},
                    {"4/18/2026", "Riding gear", "Rain suit", "139.95", ""},
                    {"4/26/2026", "Parking", "Harbor garage", "24.00", ""}};
    for (const auto &expense : expenses) {
        click(costs, QStringLiteral("cmdNewExpense"));
        type(costs, QStringLiteral("txtDate"), QString::fromLatin1(expense.date));
        costs->findChild<QComboBox *>(QStringLiteral("cboCategory"))
            ->setEditText(QString::fromLatin1(expense.category));
        type(costs, QStringLiteral("txtDescription"), QString::fromLatin1(expense.description));
        type(costs, QStringLiteral("txtAmount"), QString::fromLatin1(expense.amount));
        type(costs, QStringLiteral("txtRepeat"), QString::fromLatin1(expense.repeat));
        click(costs, QStringLiteral("cmdSaveExpense"));
    }
    type(costs, QStringLiteral("txtBoughtOn"), QStringLiteral("4/12/2009"));
    type(costs, QStringLiteral("txtBoughtFor"), QStringLiteral("14,500"));
    click(costs, QStringLiteral("cmdSaveOwnership"));
    save(costs, QStringLiteral("costs-window"));

    // A file no tracker writes, brought in from the Costs window: its columns named on the Columns tab, then
    // cancelled, so nothing is added.
    const std::filesystem::path own = home.path() / "my-spreadsheet.csv";
    std::ofstream(own, std::ios::binary) << "Day;Reading;Fuel;Paid;Where;Remarks\r\n"
                                            "6.6.2026;14950;14,2;27,40;Shell;\r\n"
                                            "20.6.2026;15200;13,1;25,90;Aral;two up\r\n"
                                            "4.7.2026;15470;14,6;28,10;Shell;\r\n";
    platform.answerFile(toQ(own));
    QTimer::singleShot(0, [&registry] {
        if (!QTest::qWaitFor([&] {
                const QWidget *import = registry.find(WindowId::frmImport);
                return import && import->isVisible();
            }))
            return;
        QWidget *import = registry.find(WindowId::frmImport);
        const std::pair<const char *, int> named[] = {{"cboColumn0", 1}, {"cboColumn1", 2}, {"cboColumn2", 3},
                                                      {"cboColumn3", 4}, {"cboColumn4", 9}, {"cboColumn5", 10}};
        for (const auto &[box, column] : named)
            import->findChild<QComboBox *>(QString::fromLatin1(box))->setCurrentIndex(column);
        click(import, QStringLiteral("optDayFirst"));
        save(import, QStringLiteral("import-columns"));
        click(import, QStringLiteral("cmdCancel"));
    });
    trigger(costs, QStringLiteral("mnuImport"));

    // The Road King's tyres and pads since the fill-ups began: a rear tyre worn out in the autumn, the one after it
    // read for tread over the winter.
    registry.show(WindowId::frmParts);
    QWidget *parts = registry.find(WindowId::frmParts);
    const struct {
        const char *kind;
        const char *name;
        const char *date;
        const char *odometer;
        const char *price;
    } fitted[] = {{"Rear tyre", "Metzeler ME888", "3/2/2025", "8,120", "189.00"},
                  {"Front tyre", "Dunlop Elite 3", "3/2/2025", "8,120", "162.00"},
                  {"Front brake pads", "EBC FA409HH", "3/2/2025", "8,120", "42.50"},
                  {"Battery", "Yuasa YTX20HL", "3/2/2025", "8,120", "139.00"},
                  {"Rear tyre", "Dunlop Elite 3", "9/14/2025", "10,900", "178.00"}};
    for (const auto &part : fitted) {
        // The rear tyre that comes off is worn out.
        if (&part == &fitted[std::size(fitted) - 1])
            platform.answerChoice(0);
        parts->findChild<QComboBox *>(QStringLiteral("cboKind"))->setEditText(QString::fromLatin1(part.kind));
        type(parts, QStringLiteral("txtName"), QString::fromLatin1(part.name));
        type(parts, QStringLiteral("txtFitDate"), QString::fromLatin1(part.date));
        type(parts, QStringLiteral("txtFitOdometer"), QString::fromLatin1(part.odometer));
        type(parts, QStringLiteral("txtPrice"), QString::fromLatin1(part.price));
        // The week and year the tyre was made, from its sidewall.
        type(parts, QStringLiteral("txtDateCode"), std::string_view(part.kind).ends_with("tyre") ? "3524" : "");
        click(parts, QStringLiteral("cmdFit"));
    }
    parts->findChild<QTabWidget *>(QStringLiteral("tabChanges"))->setCurrentIndex(2);
    const std::tuple<const char *, const char *, const char *> treads[] = {{"9/14/2025", "10,900", "9.5"},
                                                                           {"12/1/2025", "11,700", "8.0"},
                                                                           {"3/1/2026", "12,500", "6.6"},
                                                                           {"4/30/2026", "13,400", "5.1"}};
    for (const auto &[date, odometer, depth] : treads) {
        type(parts, QStringLiteral("txtTreadDate"), QString::fromLatin1(date));
        type(parts, QStringLiteral("txtTreadOdometer"), QString::fromLatin1(odometer));
        type(parts, QStringLiteral("txtTread"), QString::fromLatin1(depth));
        click(parts, QStringLiteral("cmdAddReading"));
    }
    save(parts, QStringLiteral("parts-window"));
    // A shop's invoice read into a new service file: its fields beside the page, the smudged phone number marked,
    // the field in focus outlined on the page.
    const PrintedInvoice bill = joesInvoice();
    const QString invoice = toQ(home.path() / "joes-invoice.png");
    bill.page.save(invoice);
    platform.reading.answerFile(invoice, bill.document, {bill.page});
    platform.answerFile(invoice);
    QTimer::singleShot(0, [&registry] {
        if (!QTest::qWaitFor([&] {
                const QWidget *review = registry.find(WindowId::frmInvoiceReview);
                return review && review->isVisible();
            }))
            return;
        QWidget *review = registry.find(WindowId::frmInvoiceReview);
        review->findChild<QWidget *>(QStringLiteral("txtDate"))->setFocus();
        save(review, QStringLiteral("invoice-review"));
        click(review, QStringLiteral("cmdCancel"));
    });
    trigger(service, QStringLiteral("mnuReadInvoice"));

    registry.endProgram();
    return failures == 0 ? 0 : 1;
}
