/*
 * Drives the import of vehicle logs from CSV files through the program's own windows, and checks
 * both what the import window previews and what ends up on disk. The fixture puts one motorcycle's
 * service file in a data folder; a test then gives importThrough a CSV text and a callback that
 * plays the rider. Control goes from the test to the menu command, into the callback while the
 * import window is up, and back to the test once that window has closed. Disk checks compare
 * snapshots of names and bytes, so a stray or half-written file shows as a difference. The
 * scripted platform needs its file choice or its yes or no before the command that asks for it.
 */
#include "core/model/service/ServiceFile.h"
#include "support/Drive.h"
#include "support/ScriptedPlatform.h"
#include "support/WindowFixture.h"
#include "support/files/Bytes.h"
#include "support/files/FileSizeLimit.h"
#include "support/files/SampleRecords.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/platform/Text.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <map>

using namespace moltrax;
using namespace moltrax::testing;
namespace fs = std::filesystem;

namespace {

// The Fuelly app's export of two vehicles: the King's three fill-ups and a service, the Civic's one fill-up.
const std::string twoVehicles =
    "Vehicle Name,Type,Date,Odometer,Volume,Filled Up,Price Per Unit,Total Cost,Services,Place,Notes\r\n"
    "King,Fill-Up,2024-03-01,5000,4.0,Full,3.50,$14.00,,,\r\n"
    "King,Fill-Up,2024-03-10,5100,2.0,Partial,3.60,,,,\r\n"
    "King,Service,2024-03-12,5150,,,,$120.50,Oil change,Joe's Cycles,Dealer visit\r\n"
    "Civic,Fill-Up,2024-03-03,20000,10.0,Full,3.00,$30.00,,,\r\n"
    "King,Fill-Up,2024-03-20,5300,4.0,Full,3.50,$14.00,,,\r\n";

// The text the vehicle boxes offer for the motorcycle that SetUp saves. choose looks it up with
// findText, which by default wants the whole text in the same case, so the two must stay
// identical.
const std::string roadKing = "2004 Harley-Davidson Road King";

// Keeps the shared state of the tests: the data folder with one known motorcycle, and the helpers
// that open, fill in and read the windows. GoogleTest builds a new fixture for each test, so a
// test can't rely on what another one imported.
class frmImportTest : public UsWindowFixture {
protected:
    void SetUp() override
    {
        // Pins today to 15 June 2024, so that whatever depends on the current date gives the same
        // result on each run.
        platform.setNow(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
        ServiceRecord service = roadKingService("2024-01-02");
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without the
        // motorcycle that the vehicle boxes must offer.
        ASSERT_TRUE(writeServiceFile(folder() / "RoadKing.mrs", service));
    }

    fs::path folder() const { return home.moltrax(); }

    // Every file of the Moltrax folder with its bytes.
    std::map<std::string, std::string> files() const
    {
        // Directory iteration has no fixed order. The map sorts by file name, so two snapshots are
        // equal exactly when the same names hold the same bytes.
        std::map<std::string, std::string> all;
        for (const auto &entry : fs::directory_iterator(folder()))
            all[entry.path().filename().string()] = readBytes(entry.path());
        return all;
    }

    // Opens `window` and imports `csv` through its menu command; `answer` sees the import window and presses one
    // of its buttons. A window left open is cancelled, so that no test waits forever.
    QWidget *importThrough(WindowId window, const std::string &csv, const std::function<void(QWidget *)> &answer,
                           const std::string &name = "export.csv")
    {
        // A window that is already loaded is used again, so a test can import twice and the
        // pointers it holds to the first window still serve.
        QWidget *asking = registry.isLoaded(window) ? registry.find(window) : open(window);
        writeBytes(home.work() / name, csv);
        platform.answerFile(toQ(home.work() / name));
        bool seen = false;
        // Queued before the menu command because trigger does not come back while the import
        // window waits for an answer; the zero timer fires inside that window's event loop.
        // Capturing the locals by reference works because this function is still running then.
        QTimer::singleShot(0, [&] {
            QWidget *shown = nullptr;
            // The predicate fills in `shown` as a side effect. If the window does not appear
            // before the wait times out, `answer` is never called and `seen` stays false, which
            // fails the check after the trigger instead of using a null window.
            const bool up = QTest::qWaitFor([&] {
                shown = registry.find(WindowId::frmImport);
                return shown && shown->isVisible();
            });
            if (!up)
                return;
            // Set before the answer runs, so a failure inside the callback is not also reported as
            // a missing window.
            seen = true;
            answer(shown);
            // A failed ASSERT_ in the callback returns from the callback alone and may leave the
            // window open. Cancelling it here lets trigger return.
            if (registry.find(WindowId::frmImport))
                click(shown, "cmdCancel");
        });
        trigger(asking, "mnuImport");
        EXPECT_TRUE(seen) << "no import window was shown";
        settle();
        return asking;
    }

    // Reads the top-level rows in display order and joins the asked columns with " | ", so
    // comparing with an expected list checks the text, the number of rows and their order. Columns
    // {0, 3} of a fill-up give "5/1/2024 | 9,000 mi".
    static QStringList rows(QWidget *window, const char *list, std::initializer_list<int> columns)
    {
        QStringList shown;
        auto *tree = control<QTreeWidget>(window, list);
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int column : columns)
                cells << tree->topLevelItem(i)->text(column);
            shown << cells.join(" | ");
        }
        return shown;
    }

    static QString text(QWidget *window, const char *label) { return control<QLabel>(window, label)->text(); }

    // Picks the item with the keyboard, as a rider would: from the first item down.
    static void choose(QWidget *window, const char *box, const QString &item)
    {
        auto *combo = control<QComboBox>(window, box);
        // Names the missing item at once instead of stepping through the box in vain. ASSERT_ ends
        // this helper only; the calling test goes on.
        ASSERT_GE(combo->findText(item), 0) << box << " has no " << item.toStdString();
        combo->setFocus();
        // Down only moves forward, and the box may already stand past the wanted item, so the
        // search starts from the first one. Real key presses also raise the signals Qt keeps for a
        // user's choice, which setting the index from code would not.
        QTest::keyClick(combo, Qt::Key_Home);
        // Bounded by the number of items, so an item the keys can't reach ends in the failed check
        // below and not in an endless loop.
        for (int step = 0; combo->currentText() != item && step < combo->count(); ++step)
            QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentText(), item);
    }
};

TEST_F(frmImportTest, ATwoVehicleFileMappedOneToABikeAndOneSkippedAddsOnlyTheFirstsRows)
{
    const auto before = files();
    importThrough(WindowId::frmFuelLog, twoVehicles, [&](QWidget *w) {
        EXPECT_EQ(text(w, "lblFile"), "export.csv: Fuelly app (aCar) export, 2 vehicles.");
        EXPECT_EQ(text(w, "lblVehicle0"), "King (3 fill-ups and 1 service)");
        EXPECT_EQ(text(w, "lblVehicle1"), "Civic (1 fill-up)");
        // Neither name is a motorcycle's, so both start skipped and nothing would be added.
        for (const char *box : {"cboVehicle0", "cboVehicle1"})
            EXPECT_EQ(control<QComboBox>(w, box)->currentText(), "Skip it: none of its rows is added");
        // Either a disabled button or an empty preview satisfies this, since the condition denies
        // only that both are ready together.
        EXPECT_FALSE(control(w, "cmdOK")->isEnabled() && control<QTreeWidget>(w, "lstAdd")->topLevelItemCount());

        choose(w, "cboVehicle0", QString::fromStdString(roadKing));
        // The last four columns are counts: rows to add, rows already there, rows skipped, and one
        // that stays 0 here. The King's three fill-ups count as added and the Civic's one as
        // skipped. The Civic has no services, so it has no line for them.
        EXPECT_EQ(rows(w, "lstSummary", {0, 1, 2, 3, 4, 5, 6}),
                  QStringList({"King | " + QString::fromStdString(roadKing) + " | Fill-ups | 3 | 0 | 0 | 0",
                               "King | " + QString::fromStdString(roadKing) + " | Services | 1 | 0 | 0 | 0",
                               "Civic | skipped | Fill-ups | 0 | 0 | 1 | 0"}));
        // Fill-ups and services share one list: the service of 12 March stands between the
        // fill-ups of 10 and 20 March. The skipped Civic's fill-up of 3 March is left out.
        EXPECT_EQ(rows(w, "lstAdd", {0, 1, 3}),
                  QStringList({"3/1/2024 | Fill-up | 5,000 mi", "3/10/2024 | Fill-up | 5,100 mi",
                               "2024-03-12 | Service | 5150", "3/20/2024 | Fill-up | 5,300 mi"}));
        EXPECT_EQ(text(w, "lblSummary"),
                  "3 fill-ups and 1 service will be added to " + QString::fromStdString(roadKing) + ".");
        EXPECT_EQ(files(), before) << "nothing is written before Import";
        // Tab goes down the window as it reads, from the vehicles to the buttons.
        QStringList tabbed;
        // Qt's focus chain is a ring, so walking from the first vehicle box until it comes round
        // again visits each widget once.
        QWidget *next = control(w, "cboVehicle0");
        do {
            // The chain also holds widgets that Tab passes over. Kept are those not hidden within
            // the window, which leaves out the tab pages in the background, that accept Tab and do
            // not hand their focus to another widget.
            if (next->isVisibleTo(w) && next->focusPolicy() & Qt::TabFocus && !next->focusProxy())
                tabbed << next->objectName();
            next = next->nextInFocusChain();
        } while (next != control(w, "cboVehicle0"));
        EXPECT_EQ(tabbed, QStringList({"cboVehicle0", "cboVehicle1", "qt_tabwidget_tabbar", "lstSummary", "cmdOK",
                                       "cmdCancel"}));
        click(w, "cmdOK");
    });
    EXPECT_FALSE(registry.isLoaded(WindowId::frmImport));
    // The commas on both sides of each reading make it match a whole field, so 5000 is not found
    // inside 15000.
    const std::string log = readBytes(folder() / "fuellog.csv");
    for (const char *reading : {",5000,", ",5100,", ",5300,"})
        EXPECT_NE(log.find(reading), std::string::npos) << reading;
    EXPECT_EQ(log.find(",20000,"), std::string::npos) << "the skipped Civic's fill-up";
    EXPECT_EQ(files().size(), before.size() + 4) << "the log, a service file, its cost and the import's record";
    QWidget *fuel = registry.find(WindowId::frmFuelLog);
    EXPECT_EQ(control<QTreeWidget>(fuel, "lstFillUps")->topLevelItemCount(), 3) << "the window shows them at once";

    // The same file again adds nothing: all of it is there already.
    const auto imported = files();
    // The same counts now stand in the column for rows already there: 0 to add and 3 known
    // fill-ups, 0 and 1 for the service. The last line is the Civic, whose fill-up counts as
    // skipped in a column not read here.
    importThrough(WindowId::frmFuelLog, twoVehicles, [&](QWidget *w) {
        choose(w, "cboVehicle0", QString::fromStdString(roadKing));
        EXPECT_EQ(rows(w, "lstSummary", {2, 3, 4}),
                  QStringList({"Fill-ups | 0 | 3", "Services | 0 | 1", "Fill-ups | 0 | 0"}));
        click(w, "cmdOK");
    });
    // Comparing all the bytes also covers the import's record. An empty import must not replace
    // it, or the undo below would have nothing to take back.
    EXPECT_EQ(files(), imported);

    // Undo in the fuel log takes back the import that added something, not the one that added nothing.
    platform.answerYes();
    // The question is asked and answered inside this call, which is why the Yes is set beforehand.
    trigger(fuel, "mnuUndoImport");
    EXPECT_EQ(platform.lastMessage().text,
              "Undo the import of export.csv? Its 3 fill-ups and 1 service will be removed.");
    EXPECT_EQ(control<QTreeWidget>(fuel, "lstFillUps")->topLevelItemCount(), 0);
    EXPECT_FALSE(fs::exists(folder() / "Road King 2024-03-12.mrs"));
}

// A file of one vehicle goes to the motorcycle in hand; Cancel, Escape and the close box write nothing.
TEST_F(frmImportTest, CancelledInAnyWayItWritesNothing)
{
    // There is no vehicle column, so the whole file counts as one vehicle and the motorcycle is
    // chosen already, unlike in the file of two vehicles.
    const std::string oneVehicle = "Date,Odometer,Gallons,Total Cost,Partial_Fuelup,MissedFuelup,Notes\r\n"
                                   "2024-05-01,9000,3,12,0,0,first\r\n";
    const auto before = files();
    const std::pair<const char *, std::function<void(QWidget *)>> ways[] = {
        {"Cancel", [](QWidget *w) { click(w, "cmdCancel"); }},
        {"Escape",
         [](QWidget *w) {
             // Without an active window QApplication has no focus widget, and the key press would
             // have nowhere to go.
             w->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(w));
             ASSERT_EQ(QApplication::focusWidget(), control(w, "cboVehicle0")) << "the keyboard starts at the vehicle";
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
         }},
        {"close box", [](QWidget *w) { w->close(); }},
    };
    for (const auto &[way, press] : ways) {
        SCOPED_TRACE(way);
        importThrough(WindowId::frmFuelLog, oneVehicle, [&](QWidget *w) {
            EXPECT_EQ(control<QComboBox>(w, "cboVehicle0")->currentText(), QString::fromStdString(roadKing));
            EXPECT_EQ(rows(w, "lstAdd", {0, 3}), QStringList({"5/1/2024 | 9,000 mi"}));
            press(w);
            // Checked inside the callback, before importThrough presses Cancel on a window left
            // open, so it proves that this way of leaving closed the window by itself.
            EXPECT_FALSE(w->isVisible());
        });
        EXPECT_EQ(files(), before);
    }
}

// A file no reader and no mapping can read is refused whole with the reason, and no window opens.
TEST_F(frmImportTest, AFileThatCannotBeReadIsRefusedWithItsReason)
{
    // Works the menu directly, since importThrough would report a failure when no import window
    // appears.
    QWidget *fuel = open(WindowId::frmFuelLog);
    // The quote before the 3 is never closed, so the last field has no end.
    writeBytes(home.work() / "broken.csv", "Date,Odometer,Gallons\r\n2024-05-01,9000,\"3\r\n");
    platform.answerFile(toQ(home.work() / "broken.csv"));
    trigger(fuel, "mnuImport");
    EXPECT_TRUE(platform.lastMessage().text.startsWith("broken.csv cannot be imported: "))
        << platform.lastMessage().text.toStdString();
    EXPECT_FALSE(registry.isLoaded(WindowId::frmImport));
    EXPECT_FALSE(fs::exists(folder() / "fuellog.csv"));
}

// A file nobody knows: the rider names its columns, sees its rows as read, and the next file with that header is
// read the same way at once.
TEST_F(frmImportTest, AnUnknownFilesColumnsAreNamedThenRememberedForTheSameHeader)
{
    // The Road King is kept in kilometres and litres, as the file is, so its readings show as the file has them.
    QWidget *fuel = open(WindowId::frmFuelLog);
    choose(fuel, "cboDistance", "km");
    choose(fuel, "cboQuantity", "L");
    // Semicolons part the columns because the numbers use the comma as decimal mark: 12,5 is one
    // quantity.
    const std::string header = "Tag;Stand;Menge;Betrag;Kommentar\r\n";
    importThrough(WindowId::frmFuelLog, header + "2.3.2024;1000;12,5;21,30;\r\n" + "9.3.2024;1250;11,0;19,80;Pass\r\n",
                  [&](QWidget *w) {
                      auto *tabs = control<QTabWidget>(w, "tabPreview");
                      EXPECT_EQ(tabs->currentWidget(), control(w, "pagColumns"));
                      EXPECT_EQ(control<QLabel>(w, "lblColumn1")->text(), "Stand");
                      EXPECT_EQ(control<QLabel>(w, "lblValues1")->text(), "1000  ·  1250") << "its first values";
                      // Another separator splits the columns again, and back.
                      choose(w, "cboSeparator", "Comma ,");
                      // The header holds no comma, so splitting at commas leaves it whole as a
                      // single column, and the box for a second column must be gone.
                      EXPECT_EQ(control<QLabel>(w, "lblColumn0")->text(), "Tag;Stand;Menge;Betrag;Kommentar");
                      EXPECT_EQ(w->findChild<QWidget *>("cboColumn1"), nullptr);
                      choose(w, "cboSeparator", "Semicolon ;");
                      EXPECT_EQ(control<QLabel>(w, "lblColumn4")->text(), "Kommentar");
                      EXPECT_FALSE(control(w, "cmdOK")->isEnabled()) << "nothing can be read before a date is named";
                      EXPECT_FALSE(text(w, "lblMappingProblem").isEmpty());
                      choose(w, "cboColumn0", "Date");
                      choose(w, "cboColumn1", "Odometer");
                      choose(w, "cboColumn2", "Quantity");
                      choose(w, "cboColumn3", "Total cost");
                      choose(w, "cboColumn4", "Notes");
                      choose(w, "cboDecimalMark", "Comma: 3,5");
                      choose(w, "cboDistance", "km");
                      choose(w, "cboVolume", "L");
                      click(w, "optDayFirst");
                      EXPECT_TRUE(text(w, "lblMappingProblem").isEmpty());
                      // Day first turns 2.3.2024 into 2 March, shown as 3/2/2024, and the decimal
                      // comma turns 12,5 into 12.5. No column says whether the tank was filled,
                      // and the rows are read as full.
                      EXPECT_EQ(rows(w, "lstAdd", {0, 3, 4, 5}),
                                QStringList({"3/2/2024 | 1,000 km | 12.5 L, full | 21.30",
                                             "3/9/2024 | 1,250 km | 11 L, full | 19.80"}));
                      EXPECT_TRUE(control(w, "cmdOK")->isEnabled());
                      click(w, "cmdOK");
                  });
    const std::string log = readBytes(folder() / "fuellog.csv");
    // The log does not keep the file's notation: the date is stored as year-month-day, 11,0 as 11
    // and 19,80 as 19.8.
    EXPECT_NE(log.find("2024-03-09,1250,km,11,L,19.8,"), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(folder() / "importmappings.csv"));

    // Only the header is the same; the data is new. Nothing is chosen this time, so a right date
    // and 10,0 read as 10 show that the date order and the decimal mark were remembered along with
    // the columns.
    importThrough(WindowId::frmFuelLog, header + "16.3.2024;1500;10,0;18,00;\r\n", [&](QWidget *w) {
        EXPECT_EQ(control<QComboBox>(w, "cboColumn1")->currentText(), "Odometer");
        EXPECT_TRUE(control<QRadioButton>(w, "optDayFirst")->isChecked());
        EXPECT_EQ(rows(w, "lstAdd", {0, 3, 4}), QStringList({"3/16/2024 | 1,500 km | 10 L, full"}));
        click(w, "cmdOK");
    });
    EXPECT_NE(readBytes(folder() / "fuellog.csv").find("2024-03-16,1500,km,10,L,18,"), std::string::npos);
}

TEST_F(frmImportTest, AFileThatCannotTellDayFromMonthAsksAndTakesTheAnswer)
{
    // No number in these dates is above 12, so both orders give real dates: 3/7 is 7 March or 3
    // July. A single day above 12 would settle the question.
    const std::string csv = "Date,Odometer,Gallons,Total Cost\r\n3/7/2024,9000,3,12\r\n4/8/2024,9100,2,8\r\n";
    importThrough(WindowId::frmFuelLog, csv, [&](QWidget *w) {
        EXPECT_EQ(rows(w, "lstAdd", {0}), QStringList({"3/7/2024", "4/8/2024"}));
        EXPECT_FALSE(text(w, "lblDateNotice").isEmpty());
        EXPECT_TRUE(control<QRadioButton>(w, "optMonthFirst")->isChecked());
        click(w, "optDayFirst");
        // The preview still shows the month first, so 3/7 read as 3 July appears as 7/3.
        EXPECT_EQ(rows(w, "lstAdd", {0}), QStringList({"7/3/2024", "8/4/2024"}));
        EXPECT_TRUE(control(w, "optMonthFirst")->isVisible()) << "the rider can change back";
        click(w, "cmdOK");
    });
    const std::string log = readBytes(folder() / "fuellog.csv");
    // Both days lie after the pinned 15 June 2024 and are imported all the same.
    EXPECT_NE(log.find(",2024-07-03,9000,"), std::string::npos) << log;
    EXPECT_NE(log.find(",2024-08-04,9100,"), std::string::npos) << log;
}

// Import from the Costs window, then Undo Last Import from its menu: says what it removes, asks, and takes back
// exactly the import; with none left it is disabled.
TEST_F(frmImportTest, UndoFromTheMenuRemovesExactlyTheImport)
{
    // Each "##" line starts a section with a header of its own, so one file yields two kinds of
    // record: the refuelling becomes a fill-up, the parking an expense.
    const std::string drivvo = "##Refuelling\r\n"
                               "Odometer,Date,Fuel,Price,Total cost,Volume,Full tank?,Missed previous refuelling?,"
                               "Gas station,Notes\r\n"
                               "15000,2024-05-01 08:30,Gasoline,1.899,28.49,15.00,Yes,No,Shell,\r\n"
                               "##Expense\r\n"
                               "Odometer,Date,Total cost,Expense type,Place,Notes\r\n"
                               "15450,2024-05-16 12:00,12.50,Parking,City centre,\r\n";
    QWidget *costs = open(WindowId::frmCosts);
    EXPECT_FALSE(control<QAction>(costs, "mnuUndoImport")->isEnabled()) << "no import yet";
    // Taken after the Costs window has opened, so anything that opening it may write does not
    // count as the import's doing.
    const auto before = files();
    importThrough(WindowId::frmCosts, drivvo, [&](QWidget *w) {
        EXPECT_EQ(text(w, "lblSummary"),
                  "1 fill-up and 1 expense will be added to " + QString::fromStdString(roadKing) + ".");
        // Enter imports, wherever the keyboard is.
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    auto *list = control<QTreeWidget>(costs, "lstCosts");
    control<QComboBox>(costs, "cboPeriod")->setCurrentIndex(2);
    QStringList listed;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        listed << list->topLevelItem(i)->text(1) + " " + list->topLevelItem(i)->text(4);
    // The later entry stands first: the parking of 16 May above the refuelling of 1 May.
    EXPECT_EQ(listed, QStringList({"Expense $12.50", "Fuel $28.49"}));
    ASSERT_TRUE(control<QAction>(costs, "mnuUndoImport")->isEnabled());

    // No comes first: it must keep both the rows and the record of the import, or the second undo
    // below would have nothing to ask about.
    platform.answerNo();
    trigger(costs, "mnuUndoImport");
    EXPECT_EQ(platform.lastMessage().text,
              "Undo the import of export.csv? Its 1 fill-up and 1 expense will be removed.");
    EXPECT_NE(files(), before) << "No keeps the import";

    platform.answerYes();
    trigger(costs, "mnuUndoImport");
    // The same list is read again without opening the window anew, so the undo has to refresh it.
    EXPECT_EQ(list->topLevelItemCount(), 0);
    // The service file as it was, the log and the expenses without a row, and no import left to undo.
    EXPECT_EQ(files(),
              (std::map<std::string, std::string>{
                  {"RoadKing.mrs", before.at("RoadKing.mrs")},
                  {"expenses.csv", "id,vin,year,make,model,date,category,description,amount,currency,odometer,"
                                   "distance_unit,repeat_months\r\n"},
                  {"fuellog.csv", "vin,year,make,model,date,odometer,distance_unit,quantity,quantity_unit,total_cost,"
                                  "full,missed,station,notes\r\n"},
                  {"lastimport.csv", "source,kind,record,detail\r\n"}}));
    EXPECT_FALSE(control<QAction>(costs, "mnuUndoImport")->isEnabled());

    // The fuel log's command says so when there is nothing to undo.
    QWidget *fuel = open(WindowId::frmFuelLog);
    EXPECT_FALSE(control<QAction>(fuel, "mnuUndoImport")->isEnabled());
}

// A commit that fails says why, keeps the window open and leaves every file as it was.
TEST_F(frmImportTest, AFailedImportSaysWhyAndChangesNothing)
{
    const auto before = files();
    importThrough(WindowId::frmFuelLog, twoVehicles, [&](QWidget *w) {
        choose(w, "cboVehicle0", QString::fromStdString(roadKing));
        {
            // The braces end the limit's life right after the click, so it covers the commit and
            // not the checks or the Cancel that follow.
            const FileSizeLimit full(64);
            click(w, "cmdOK");
        }
        EXPECT_TRUE(platform.lastMessage().text.startsWith("Nothing was imported, and every file is as it was."))
            << platform.lastMessage().text.toStdString();
        EXPECT_TRUE(w->isVisible());
        click(w, "cmdCancel");
    });
    // A successful import of this file adds four files, so a commit that stopped halfway without
    // taking back its first writes would show up here.
    EXPECT_EQ(files(), before);
}

} // namespace
