/*
 * Works the fuel log window by its boxes, rows and buttons and checks both what it shows and the
 * bytes of fuellog.csv and fuelunits.csv. The fixture sets the clock, stores one Road King service
 * file and opens the window. A test that needs a filled log writes the CSV and calls reopen, so
 * that a new window reads it. enter types and saves a fill-up, choose clicks a row to bring it
 * into the boxes, and rows gives the list back as text. Later tests change or lock the files while
 * the window is open.
 */
#include "core/model/service/ServiceFile.h"
#include "core/records/FileLock.h"
#include "support/Drive.h"
#include "support/ScriptedPlatform.h"
#include "support/WindowFixture.h"
#include "support/files/Bytes.h"
#include "support/files/FileSizeLimit.h"
#include "support/files/SampleRecords.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/fuel/EconomyChart.h"
#include "ui/platform/Text.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <unistd.h>

using namespace moltrax;
using namespace moltrax::testing;
namespace fs = std::filesystem;

namespace {

// The column order of the rows below. Days are kept as ISO dates and numbers with a decimal point,
// whatever the locale of the window.
const std::string header =
    "vin,year,make,model,date,odometer,distance_unit,quantity,quantity_unit,total_cost,full,missed,station,notes\r\n";
// Once fill-ups were imported, each keeps the file it came from.
const std::string sourcedHeader = "vin,year,make,model,date,odometer,distance_unit,quantity,quantity_unit,total_cost,"
                                  "full,missed,station,notes,source\r\n";
// The columns that say which motorcycle a row belongs to. It ends in a comma so that a row goes on
// with its date.
const std::string roadKing = "1HD1FRW,2004,Harley-Davidson,Road King,";

// Three fill-ups of the Road King: the second full one is 150 miles on 3 gallons, 50 mpg.
const std::string threeFillUps = header + roadKing + "2024-06-01,12000,mi,3.5,US gal,14,yes,no,,\r\n" + roadKing +
                                 "2024-06-05,12060,mi,1,US gal,4,no,no,,\r\n" + roadKing +
                                 "2024-06-08,12150,mi,2,US gal,8.2,yes,no,Joe's,\r\n";

class frmFuelLogTest : public UsWindowFixture {
protected:
    void SetUp() override
    {
        // The clock must be set before the window opens: 15 June 2024 is the date offered for a
        // new fill-up and the day from which the averages count back.
        platform.setNow(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
        ServiceRecord service = roadKingService();
        // With no fuel log yet, this service file is where the motorcycle offered by the window
        // comes from.
        ASSERT_TRUE(writeServiceFile(folder() / "RoadKing.mrs", service));
        // An ASSERT inside reopen leaves just that function; this wrapper stops SetUp as well when
        // the window is missing.
        ASSERT_NO_FATAL_FAILURE(reopen());
    }

    void reopen()
    {
        // A window that stayed loaded would go on showing the old log, so it is dropped and its
        // pending events are run before a new one is opened. w points to the new window
        // afterwards, and pointers to controls of the old one must not be used again.
        registry.unload(WindowId::frmFuelLog);
        settle();
        w = open(WindowId::frmFuelLog);
        ASSERT_NE(w, nullptr);
    }

    fs::path folder() const { return home.moltrax(); }
    std::string logBytes() const { return readBytes(folder() / "fuellog.csv"); }
    QTreeWidget *list() const { return control<QTreeWidget>(w, "lstFillUps"); }
    QString text(const char *name) const { return control<QLabel>(w, name)->text(); }
    QString box(const char *name) const { return control<QLineEdit>(w, name)->text(); }

    // Each row of the list as "date | odometer | fuel | economy".
    QStringList rows() const
    {
        QStringList shown;
        for (int i = 0; i < list()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = list()->topLevelItem(i);
            // Column 6 holds the economy; it is empty for a fill-up from which none can be worked
            // out.
            shown << QStringList{row->text(0), row->text(1), row->text(2), row->text(6)}.join(" | ");
        }
        return shown;
    }

    // Fills four boxes and saves. Leaving out the cost types an empty text, which clears that box,
    // while station, notes and the check boxes keep what they had. What is typed is added as new,
    // unless a row is chosen, which is then changed.
    void enter(const QString &date, const QString &odometer, const QString &quantity, const QString &cost = {})
    {
        type(w, "txtDate", date);
        type(w, "txtOdometer", odometer);
        type(w, "txtQuantity", quantity);
        type(w, "txtCost", cost);
        click(w, "cmdSave");
    }

    // Clicks the list's row as the user would.
    void choose(int row)
    {
        QTreeWidgetItem *item = list()->topLevelItem(row);
        ASSERT_NE(item, nullptr);
        // A real mouse event on the viewport, so the choice takes the same path as a user's. Row 0
        // is the newest fill-up, not the first in the file.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(item).center());
    }

    QWidget *w = nullptr;
};

TEST_F(frmFuelLogTest, AddedFillUpsAreWrittenAtOnceAndListedNewestFirstWithTheirEconomy)
{
    EXPECT_EQ(control<QComboBox>(w, "cboBike")->currentText(), "2004 Harley-Davidson Road King");
    EXPECT_EQ(box("txtDate"), "6/15/2024") << "a new fill-up is today's, in the locale's short date";
    enter("2024-06-01", "12000", "3.5", "14");
    EXPECT_EQ(logBytes(), header + roadKing + "2024-06-01,12000,mi,3.5,US gal,14,yes,no,,\r\n");
    EXPECT_EQ(box("txtOdometer"), "") << "the boxes are ready for the next one";
    type(w, "txtDate", "6/5/2024");
    type(w, "txtOdometer", "12060");
    type(w, "txtQuantity", "1");
    // Marks the fill-up as partial, which is filed as "no" in the full column.
    click(w, "chkPartial");
    click(w, "cmdSave");
    enter("2024-06-08", "12,150", "2", "8.20");

    // Economy is measured from one full tank to the next: 12,150 - 12,000 is 150 miles on 1 + 2
    // gallons, so 50.00. The partial fill-up gets no figure of its own, but its gallon counts in
    // the next one. The first has no earlier reading to measure from.
    EXPECT_EQ(rows(), QStringList({"6/8/2024 | 12,150 mi | 2 US gal | 50.00", "6/5/2024 | 12,060 mi | 1 US gal | ",
                                   "6/1/2024 | 12,000 mi | 3.5 US gal | "}));
    EXPECT_EQ(list()->headerItem()->text(6), "Economy (US mpg)");
    // The grouped "12,150" and the cost "8.20" are filed as 12150 and 8.2. A cost that was not
    // typed stays an empty field and does not become 0.
    EXPECT_EQ(logBytes(), header + roadKing + "2024-06-01,12000,mi,3.5,US gal,14,yes,no,,\r\n" + roadKing +
                              "2024-06-05,12060,mi,1,US gal,,no,no,,\r\n" + roadKing +
                              "2024-06-08,12150,mi,2,US gal,8.2,yes,no,,\r\n");
    // One economy figure exists, so the chart has one point, not one for each fill-up.
    EXPECT_EQ(control<EconomyChart>(w, "chtEconomy")->points(), 1);
    EXPECT_TRUE(platform.messages.empty());
}

// Typed as the locale writes them or as the file keeps them, days and numbers are kept as ISO dates and "." decimals.
TEST_F(frmFuelLogTest, DaysAndNumbersAreTypedTheLocalesWayOrTheFilesAndKeptTheFilesWay)
{
    enter("6/1/2024", "12,000", "3.5", "14.00");
    // The ISO day and the ungrouped reading are the file's own way of writing. Both fill-ups are
    // full, so 60.5 miles on 1 gallon give 60.50.
    enter("2024-06-05", "12060.5", "1", "4");
    EXPECT_TRUE(platform.messages.empty()) << platform.messageTexts().join(" / ").toStdString();
    EXPECT_EQ(logBytes(), header + roadKing + "2024-06-01,12000,mi,3.5,US gal,14,yes,no,,\r\n" + roadKing +
                              "2024-06-05,12060.5,mi,1,US gal,4,yes,no,,\r\n");
    EXPECT_EQ(rows(),
              QStringList({"6/5/2024 | 12,060.5 mi | 1 US gal | 60.50", "6/1/2024 | 12,000 mi | 3.5 US gal | "}));
    choose(0);
    EXPECT_EQ(box("txtDate"), "6/5/2024");
    EXPECT_EQ(box("txtOdometer"), "12060.5") << "a box holds the number as it is typed back";
}

// A rider in Germany: day first, a decimal comma, a point between thousands, kilometres and litres.
TEST_F(frmFuelLogTest, InGermanyDaysAndNumbersAreShownAndTypedAsGermanyWritesThem)
{
    // SetUp opened the window under the United States locale, so it is opened again once the
    // default has changed.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_NO_FATAL_FAILURE(reopen());
    EXPECT_EQ(box("txtDate"), "15.06.2024") << "today";
    // The point in "12.000" groups thousands, but in "12.4" below it cannot and is taken as the
    // decimal mark.
    enter("1.6.2024", "12.000", "10,5", "18,90");
    enter("2024-06-08", "12400", "12.4");
    EXPECT_TRUE(platform.messages.empty()) << platform.messageTexts().join(" / ").toStdString();
    const std::string kept = header + roadKing + "2024-06-01,12000,km,10.5,L,18.9,yes,no,,\r\n" + roadKing +
                             "2024-06-08,12400,km,12.4,L,,yes,no,,\r\n";
    EXPECT_EQ(logBytes(), kept);
    // Germany counts litres per 100 km: 12.4 L over 400 km is 3.10, and a lower figure means less
    // fuel used.
    EXPECT_EQ(rows(), QStringList({"08.06.2024 | 12.400 km | 12,4 L | 3,10", "01.06.2024 | 12.000 km | 10,5 L | "}));
    EXPECT_EQ(list()->topLevelItem(1)->text(3), "18,90");
    EXPECT_EQ(text("lblEconomyAll"), "3,10");

    choose(1);
    EXPECT_EQ(box("txtDate"), "01.06.2024");
    EXPECT_EQ(box("txtOdometer"), "12000");
    EXPECT_EQ(box("txtQuantity"), "10,5");
    // The box leaves out the trailing zero that the list shows as "18,90"; both stand for the 18.9
    // in the file.
    EXPECT_EQ(box("txtCost"), "18,9");
    click(w, "cmdSave");
    EXPECT_EQ(logBytes(), kept) << "saved as shown, the fill-up is unchanged";

    // Lets go of the chosen fill-up. Otherwise the next save would try to change it and not add
    // one.
    click(w, "cmdNew");
    enter("6/15/2024", "12800", "12");
    EXPECT_EQ(platform.messageTexts(),
              QStringList({"The date \"6/15/2024\" cannot be read. Type it as 15.06.2024 or 2024-06-15."}))
        << "the United States' order is not Germany's";
    EXPECT_EQ(logBytes(), kept);
}

TEST_F(frmFuelLogTest, RefusesWhatItCannotTakeAndWritesNothing)
{
    writeBytes(folder() / "fuellog.csv", threeFillUps);
    reopen();
    // A reading is checked against its neighbours by date. 2024-06-10 follows the fill-up at
    // 12150, so 12100 is too low; 2024-06-02 lies between 12000 and 12060, so 12070 is too high.
    // "1e20" does read as a number and is stopped by the upper bound, whereas "12k" is not a
    // number at all. An empty quantity is refused, but an empty cost is allowed.
    const struct {
        const char *name;
        QString date, odometer, quantity, cost, message;
    } cases[] = {
        {"lower odometer", "2024-06-10", "12100", "2", "",
         "The odometer reading 12100 mi is lower than 12150 mi, the reading of the fill-up before it on 2024-06-08."},
        {"higher than the one after", "2024-06-02", "12070", "2", "",
         "The odometer reading 12070 mi is higher than 12060 mi, the reading of the fill-up after it on 2024-06-05."},
        {"date", "yesterday", "12200", "2", "",
         "The date \"yesterday\" cannot be read. Type it as 6/15/2024 or 2024-06-15."},
        {"odometer", "2024-06-10", "12k", "2", "", "The odometer reading \"12k\" is not a number."},
        {"quantity", "2024-06-10", "12200", "", "", "The quantity \"\" is not a number."},
        {"odometer beyond its bound", "2024-06-10", "1e20", "2", "",
         "The odometer reading must be a number of 0 or more and below 10000000."},
        {"quantity beyond its bound", "2024-06-10", "12200", "1000", "",
         "The quantity must be more than 0 and below 1000."},
        {"cost", "2024-06-10", "12200", "2", "$9",
         "The cost \"$9\" is not a number; leave it empty when it is not known."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the single message counted below belongs to it.
        platform.messages.clear();
        enter(c.date, c.odometer, c.quantity, c.cost);
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.lastMessage().text, c.message);
        EXPECT_EQ(platform.lastMessage().style, MessageStyle::Ok);
        EXPECT_EQ(logBytes(), threeFillUps);
        EXPECT_EQ(box("txtOdometer"), c.odometer) << "what was typed stays";
        EXPECT_EQ(list()->topLevelItemCount(), 3);
    }
}

TEST_F(frmFuelLogTest, AChosenFillUpIsChangedAndDeleted)
{
    writeBytes(folder() / "fuellog.csv", threeFillUps);
    reopen();
    EXPECT_FALSE(control<QPushButton>(w, "cmdDelete")->isEnabled()) << "nothing chosen yet";
    choose(0); // the newest, 2024-06-08
    EXPECT_EQ(box("txtOdometer"), "12150");
    EXPECT_EQ(box("txtStation"), "Joe's");
    EXPECT_EQ(control<QPushButton>(w, "cmdSave")->text(), "Sa&ve Changes");
    // The new reading makes it 210 miles on 3 gallons, which gives the 70.00 checked below.
    type(w, "txtOdometer", "12210");
    click(w, "cmdSave");
    const std::string changed = header + roadKing + "2024-06-01,12000,mi,3.5,US gal,14,yes,no,,\r\n" + roadKing +
                                "2024-06-05,12060,mi,1,US gal,4,no,no,,\r\n" + roadKing +
                                "2024-06-08,12210,mi,2,US gal,8.2,yes,no,Joe's,\r\n";
    EXPECT_EQ(logBytes(), changed);
    EXPECT_EQ(rows().front(), "6/8/2024 | 12,210 mi | 2 US gal | 70.00");
    EXPECT_EQ(list()->topLevelItemCount(), 3) << "a change adds nothing";

    choose(1); // 2024-06-05
    // The reply is set before the click that asks the question. No must leave the file as it was;
    // the same click is then repeated with Yes.
    platform.answerNo();
    click(w, "cmdDelete");
    EXPECT_EQ(platform.lastMessage().text, "Delete the fill-up of 6/5/2024 at 12,060 mi?");
    EXPECT_EQ(platform.lastMessage().style, MessageStyle::YesNoQuestion);
    EXPECT_EQ(logBytes(), changed);
    platform.answerYes();
    click(w, "cmdDelete");
    EXPECT_EQ(logBytes(), header + roadKing + "2024-06-01,12000,mi,3.5,US gal,14,yes,no,,\r\n" + roadKing +
                              "2024-06-08,12210,mi,2,US gal,8.2,yes,no,Joe's,\r\n");
    // The gallon of the deleted partial fill-up is gone too, so 210 miles now fall on 2 gallons:
    // 105.00.
    EXPECT_EQ(rows(),
              QStringList({"6/8/2024 | 12,210 mi | 2 US gal | 105.00", "6/1/2024 | 12,000 mi | 3.5 US gal | "}));
    // Deleting also ends the choice, so the button adds again.
    EXPECT_EQ(control<QPushButton>(w, "cmdSave")->text(), "&Add Fill-Up");
}

TEST_F(frmFuelLogTest, ShowsTheAveragesOfThreeAndTwelveMonthsAndAllTime)
{
    // Economy and cost per mile leave out the first fill-up, whose fuel has no distance before it:
    // over all time 400 miles on 10 gallons give 40.00, and 44 spent over 400 miles gives 0.110.
    // Cost per month does count it, with 56 in 522 days. The twelve months hold two fill-ups, 300
    // miles on 8 gallons, and their first stretch counts in full although it began before the
    // period.
    writeBytes(folder() / "fuellog.csv", header + roadKing + "2023-01-10,10000,mi,3,US gal,12,yes,no,,\r\n" + roadKing +
                                             "2023-02-10,10100,mi,2,US gal,8,yes,no,,\r\n" + roadKing +
                                             "2024-01-10,10200,mi,4,US gal,20,yes,no,,\r\n" + roadKing +
                                             "2024-05-10,10400,mi,4,US gal,16,yes,no,,\r\n");
    reopen();
    const QStringList shown = {text("lblEconomy3"),   text("lblCostPerDistance3"),   text("lblCostPerMonth3"),
                               text("lblEconomy12"),  text("lblCostPerDistance12"),  text("lblCostPerMonth12"),
                               text("lblEconomyAll"), text("lblCostPerDistanceAll"), text("lblCostPerMonthAll")};
    // 16 spent in the 92 days from 15 March, 36 in the 366 from 15 June 2023, 56 in the 522 from the first fill-up.
    EXPECT_EQ(shown, QStringList({"50.00", "0.080", "5.29", "37.50", "0.120", "2.99", "40.00", "0.110", "3.27"}));
    EXPECT_EQ(text("lblEconomyHead"), "ECONOMY\nUS mpg");
    EXPECT_EQ(text("lblCostPerDistanceHead"), "COST\nPER MI");
}

TEST_F(frmFuelLogTest, AnImportedFillUpChangedKeepsTheFileItCameFrom)
{
    writeBytes(folder() / "fuellog.csv",
               sourcedHeader + roadKing + "2024-06-01,12000,mi,3.5,US gal,,yes,no,,,a.csv\r\n");
    reopen();
    choose(0);
    type(w, "txtStation", "Joe's");
    click(w, "cmdSave");
    EXPECT_EQ(logBytes(), sourcedHeader + roadKing + "2024-06-01,12000,mi,3.5,US gal,,yes,no,Joe's,,a.csv\r\n");
}

TEST_F(frmFuelLogTest, AFigureNoMotorcycleGivesIsMarkedAndLeftOutOfTheAverages)
{
    // Half a gallon for 150 miles: a quantity typed without its first digit.
    writeBytes(folder() / "fuellog.csv", header + roadKing + "2024-06-01,12000,mi,3.5,US gal,,yes,no,,\r\n" + roadKing +
                                             "2024-06-05,12150,mi,0.5,US gal,,yes,no,,\r\n" + roadKing +
                                             "2024-06-08,12300,mi,3,US gal,,yes,no,,\r\n");
    reopen();
    // 150 miles on 0.5 gallons is 300, which is shown but marked. The next figure is unaffected,
    // being measured from the marked fill-up's reading.
    EXPECT_EQ(rows(), QStringList({"6/8/2024 | 12,300 mi | 3 US gal | 50.00",
                                   "6/5/2024 | 12,150 mi | 0.5 US gal | 300.00 (implausible)",
                                   "6/1/2024 | 12,000 mi | 3.5 US gal | "}));
    // Both the miles and the fuel of the marked stretch are left out; with them the average would
    // be 300 / 3.5, about 85.71.
    EXPECT_EQ(text("lblEconomyAll"), "50.00");
}

TEST_F(frmFuelLogTest, UnitsChosenForABikeAreKeptAndShowTheEconomyInThem)
{
    writeBytes(folder() / "fuellog.csv", threeFillUps);
    reopen();
    auto *economy = control<QComboBox>(w, "cboEconomy");
    EXPECT_EQ(economy->currentText(), "US mpg") << "the locale's custom";
    // The arrow keys reach the combo box once it has the focus, and each press moves the choice by
    // one entry.
    economy->setFocus();
    QTest::keyClick(economy, Qt::Key_Down);
    QTest::keyClick(economy, Qt::Key_Down); // km/L
    // Written as soon as the choice changes, without a save button. Two presses still leave a
    // single row for the motorcycle.
    EXPECT_EQ(readBytes(folder() / "fuelunits.csv"),
              "vin,year,make,model,distance_unit,quantity_unit,economy_unit\r\n" + roadKing + "mi,US gal,km/L\r\n");
    // 50 miles per US gallon is about 21.26 km/L.
    EXPECT_EQ(rows().front(), "6/8/2024 | 12,150 mi | 2 US gal | 21.26");
    EXPECT_EQ(text("lblEconomyHead"), "ECONOMY\nkm/L");
    // A new window has to find the choice in the file, as the old one's controls are gone.
    reopen();
    EXPECT_EQ(control<QComboBox>(w, "cboEconomy")->currentText(), "km/L");
}

TEST_F(frmFuelLogTest, AFailedWriteSaysSoAndKeepsWhatWasTyped)
{
    {
        // Held just for this block, so the limit is lifted before the checks below run.
        const FileSizeLimit full(16);
        enter("2024-06-01", "12000", "3.5", "14");
    }
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_TRUE(
        platform.lastMessage().text.startsWith("The file could not be saved:\n" + toQ(folder() / "fuellog.csv")))
        << platform.lastMessage().text.toStdString();
    EXPECT_EQ(box("txtOdometer"), "12000");
    EXPECT_EQ(box("txtCost"), "14");
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    // The failed write must not leave a shortened log behind, which would be read as the real one
    // at the next opening.
    EXPECT_FALSE(fs::exists(folder() / "fuellog.csv"));
}

// A change made elsewhere while the window is open (an import from the command line) is never written over.
TEST_F(frmFuelLogTest, AChangeMadeElsewhereIsShownAndNeverWrittenOver)
{
    writeBytes(folder() / "fuellog.csv", threeFillUps);
    reopen();
    choose(0);
    // Typed but not yet saved when the file changes below, so the window holds both an edit and an
    // outdated view of the log.
    type(w, "txtCost", "8.40");
    const std::string elsewhere = threeFillUps + roadKing + "2024-06-12,12300,mi,3,US gal,12,yes,no,,\r\n";
    writeBytes(folder() / "fuellog.csv", elsewhere);
    // The save finds the log different from what the window last read. It shows the four fill-ups
    // now in the file and writes nothing.
    click(w, "cmdSave");
    EXPECT_EQ(platform.messageTexts(),
              QStringList({"The fuel log was changed outside this window. It is shown again as it is now, and nothing "
                           "was saved: make the change once more."}));
    EXPECT_EQ(logBytes(), elsewhere);
    EXPECT_EQ(list()->topLevelItemCount(), 4);
    EXPECT_EQ(box("txtCost"), "8.40") << "what was typed stays";

    // The second click works on the log as just read again. The added fill-up is newer and has
    // moved the chosen one down a row, so it must be found by what it is and not by its place in
    // the list.
    click(w, "cmdSave");
    EXPECT_EQ(logBytes(), header + roadKing + "2024-06-01,12000,mi,3.5,US gal,14,yes,no,,\r\n" + roadKing +
                              "2024-06-05,12060,mi,1,US gal,4,no,no,,\r\n" + roadKing +
                              "2024-06-08,12150,mi,2,US gal,8.4,yes,no,Joe's,\r\n" + roadKing +
                              "2024-06-12,12300,mi,3,US gal,12,yes,no,,\r\n")
        << "the same fill-up is changed, next to the one added elsewhere";
}

// While another program writes the log (an import holding its lock), the window waits its time, then names the
// holder, writes nothing and keeps what was typed; once the other has finished, the same click saves.
TEST_F(frmFuelLogTest, WhileAnotherWriterHoldsTheLogNothingIsWrittenAndTheHolderIsNamed)
{
    writeBytes(folder() / "fuellog.csv", threeFillUps);
    reopen();
    {
        // The lock lives as long as held does, so it is in force during the save in this block and
        // released at its end.
        const auto held = FileLock::acquire(folder() / "fuellog.csv");
        ASSERT_TRUE(held);
        enter("2024-06-12", "12300", "3", "12");
    }
    ASSERT_EQ(platform.messages.size(), 1u);
    const QString said = platform.lastMessage().text;
    // The test takes the lock itself, which is why the holder named in the message is this very
    // process, with its own pid.
    EXPECT_TRUE(said.startsWith("The file could not be saved:\n" + toQ(folder() / "fuellog.csv") +
                                "\nIt is being changed by test_fuel (pid " + QString::number(::getpid())))
        << said.toStdString();
    EXPECT_TRUE(said.endsWith("; try again when it has finished.")) << said.toStdString();
    EXPECT_EQ(logBytes(), threeFillUps);
    EXPECT_EQ(box("txtOdometer"), "12300") << "what was typed stays";

    // Nothing is typed again: the boxes still hold the fill-up, and the same click now succeeds.
    click(w, "cmdSave");
    EXPECT_EQ(logBytes(), threeFillUps + roadKing + "2024-06-12,12300,mi,3,US gal,12,yes,no,,\r\n");
}

// Units chosen here are set on the units file as it is now: those chosen for another bike meanwhile stay.
TEST_F(frmFuelLogTest, UnitsChosenHereKeepThoseChosenElsewhereMeanwhile)
{
    const std::string unitsHeader = "vin,year,make,model,distance_unit,quantity_unit,economy_unit\r\n";
    const std::string shadow = ",1999,Honda,Shadow,km,L,L/100 km\r\n";
    // Written after the window opened and without reopen, so the window has not seen this row when
    // the units are chosen. Saving from memory alone would lose it.
    writeBytes(folder() / "fuelunits.csv", unitsHeader + shadow);
    auto *economy = control<QComboBox>(w, "cboEconomy");
    economy->setFocus();
    QTest::keyClick(economy, Qt::Key_Down);
    QTest::keyClick(economy, Qt::Key_Down); // km/L
    EXPECT_EQ(readBytes(folder() / "fuelunits.csv"), unitsHeader + shadow + roadKing + "mi,US gal,km/L\r\n");
}

// Only the list and the chart take the room of a larger window; the boxes keep their height.
TEST_F(frmFuelLogTest, TheListAndTheChartGrowWithTheWindowWhichCanBeMaximised)
{
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QWidget *chart = control(w, "chtEconomy");
    QWidget *notes = control(w, "txtNotes");
    // Measured before the window grows, as the comparisons below need the earlier sizes.
    const QSize listBefore = list()->size(), chartBefore = chart->size(), notesBefore = notes->size();
    const int boxHeight = control(w, "txtDate")->height();
    w->showMaximized();
    // The window system may resize the window some time after the call, so the new geometry is
    // waited for; settle then lets the layout follow.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->frameGeometry() == w->screen()->availableGeometry(); }))
        << w->frameGeometry().width() << "x" << w->frameGeometry().height();
    settle();
    EXPECT_GT(list()->width(), listBefore.width());
    EXPECT_GT(list()->height(), listBefore.height());
    EXPECT_GT(chart->width(), chartBefore.width());
    EXPECT_GT(chart->height(), chartBefore.height());
    EXPECT_EQ(notes->height(), notesBefore.height());
    EXPECT_EQ(control(w, "txtDate")->height(), boxHeight);
    // The button's rectangle is translated into the window's coordinates, to see that the larger
    // layout has not pushed it over the edge.
    EXPECT_TRUE(
        w->rect().contains(QRect(control(w, "cmdDelete")->mapTo(w, QPoint(0, 0)), control(w, "cmdDelete")->size())));
}

TEST_F(frmFuelLogTest, KeyboardFirstInTheProgramsColours)
{
    // The order in which Tab should visit the controls: the choices at the top, the list, the
    // boxes of a fill-up, then the buttons.
    const QStringList tabbed = {"cboBike",   "cboDistance", "cboQuantity", "cboEconomy", "lstFillUps",
                                "txtDate",   "txtOdometer", "txtQuantity", "txtCost",    "chkPartial",
                                "chkMissed", "txtStation",  "txtNotes",    "cmdSave",    "cmdNew"};
    QWidget *first = control(w, "cboBike");
    EXPECT_EQ(w->focusWidget(), first);
    QStringList order;
    QWidget *next = first;
    // The focus chain is a ring that also runs through labels and inner widgets, so just the
    // listed names are kept and the walk ends when it is back at the start. Testing at the end of
    // the loop lets the first control be recorded.
    do {
        if (tabbed.contains(next->objectName()))
            order << next->objectName();
        next = next->nextInFocusChain();
    } while (next != first);
    EXPECT_EQ(order, tabbed);

    type(w, "txtOdometer", "12000");
    type(w, "txtQuantity", "3.5");
    // Enter in a box does what the Add button does. The date was not typed, so the row carries the
    // clock's day, 2024-06-15.
    QTest::keyClick(control(w, "txtQuantity"), Qt::Key_Return);
    EXPECT_EQ(logBytes(), header + roadKing + "2024-06-15,12000,mi,3.5,US gal,,yes,no,,\r\n") << "Enter adds";

    EXPECT_EQ(control<QLabel>(w, "lblOdometer")->buddy(), control(w, "txtOdometer"));
    EXPECT_EQ(control<QLabel>(w, "lblOdometer")->text(), "&ODOMETER");
    // A point three pixels in from the bottom right corner, where the window's black background is
    // expected to show.
    EXPECT_EQ(w->grab().toImage().pixelColor(w->width() - 3, w->height() - 3), QColor(0, 0, 0));
}

} // namespace
