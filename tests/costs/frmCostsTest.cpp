/*
 * Opens the costs window on a small set of files and compares the text of its lists and labels,
 * and the bytes of the files it saves. SetUp writes the service files, their costs and the fuel
 * log first and then calls reopen(), so the window starts from them. The editing tests go the
 * other way, typing into boxes, clicking Save or Delete and reading the CSV back. The clock stands
 * at 15 June 2026, which decides what "This year" covers and how long the bike has been owned.
 */
#include "core/model/service/ServiceFile.h"
#include "support/Drive.h"
#include "support/WindowFixture.h"
#include "support/files/Bytes.h"
#include "support/files/SampleRecords.h"
#include "ui/forms/WindowRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QtCharts/QBarSet>
#include <QtCharts/QChartView>
#include <QtCharts/QHorizontalBarSeries>

using namespace moltrax;
using namespace moltrax::testing;

namespace {

// Whole files are compared, so the column order and the CRLF line ends count too.
const std::string expensesHeader =
    "id,vin,year,make,model,date,category,description,amount,currency,odometer,distance_unit,repeat_months\r\n";

class frmCostsTest : public UsWindowFixture {
protected:
    void SetUp() override
    {
        platform.setNow(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
        // One record is written twice, the second time with a later date and reading, so the year
        // holds two services 1,000 miles apart.
        ServiceRecord service = roadKingService("3/10/2026", "12,000");
        ASSERT_TRUE(writeServiceFile(home.moltrax() / "King.mrs", service));
        service.date = "5/10/2026";
        service.odometer = "13,000";
        ASSERT_TRUE(writeServiceFile(home.moltrax() / "King later.mrs", service));
        writeBytes(home.moltrax() / "servicecosts.csv", "service_file,kind,description,amount,currency\r\n"
                                                        "King.mrs,parts,Oil,45.99,USD\r\n"
                                                        "King.mrs,labour,,90.00,USD\r\n"
                                                        "King later.mrs,parts,Tyre,210.00,USD\r\n");
        // The first fill-up falls in 2025 and costs a cent more than the second, so a total shows
        // which of the two it took in.
        writeBytes(home.moltrax() / "fuellog.csv",
                   "vin,year,make,model,date,odometer,distance_unit,quantity,quantity_unit,total_cost,full,missed,"
                   "station,notes\r\n"
                   "1HD1FRW,2004,Harley-Davidson,Road King,2025-12-01,11000,mi,4,US gal,14.01,yes,no,,\r\n"
                   "1HD1FRW,2004,Harley-Davidson,Road King,2026-04-01,12500,mi,4,US gal,14,yes,no,,\r\n");
        reopen();
    }

    // Drops the open window before asking for it again, so that the new one starts from the files
    // as they are now. Controls fetched from the earlier window must not be used afterwards.
    void reopen()
    {
        registry.unload(WindowId::frmCosts);
        settle();
        w = open(WindowId::frmCosts);
    }

    // One string for each row in the order shown. An empty cell keeps its place, as in "Fuel |
    // Fuel |  | $14.00 | ".
    QStringList rows(const char *list) const
    {
        QStringList shown;
        auto *tree = control<QTreeWidget>(w, list);
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < tree->columnCount(); ++c)
                cells << tree->topLevelItem(i)->text(c);
            shown << cells.join(" | ");
        }
        return shown;
    }
    QString text(const char *label) const { return control<QLabel>(w, label)->text(); }
    // The name must match an entry exactly: findText gives -1 for an unknown one, and that would
    // leave the box with no choice.
    void choosePeriod(const QString &name)
    {
        auto *period = control<QComboBox>(w, "cboPeriod");
        period->setCurrentIndex(period->findText(name));
    }

    Form *w = nullptr;
};

TEST_F(frmCostsTest, ShowsThePeriodsTotalsByCategoryAndEveryCostNewestFirst)
{
    EXPECT_EQ(control<QComboBox>(w, "cboMotorcycle")->currentText(), "2004 Harley-Davidson Road King");
    EXPECT_EQ(control<QComboBox>(w, "cboPeriod")->currentText(), "This year");
    // Parts are 45.99 + 210.00 = 255.99, from two services.
    EXPECT_EQ(rows("lstCategories"),
              QStringList({"Service parts | $255.99", "Service labour | $90.00", "Fuel | $14.00"}));
    // 255.99 + 90.00 + 14.00. Over 1,000 miles that is the $0.36 a mile checked below, and the
    // 345.99 without fuel gives $0.35.
    EXPECT_EQ(text("lblTotal"), "Total: $359.99");
    // The categories drawn as the list has them, the first at the top.
    const QList<QAbstractSeries *> drawn = control<QChartView>(w, "chtCategories")->chart()->series();
    ASSERT_EQ(drawn.size(), 1);
    const auto *bars = qobject_cast<QHorizontalBarSeries *>(drawn.front());
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->barSets().front()->count(), 3);
    // A horizontal bar chart counts its categories from the bottom up, so index 0 is the list's
    // last row, Fuel, and index 2 its first.
    EXPECT_DOUBLE_EQ(bars->barSets().front()->at(0), 14.00);
    EXPECT_DOUBLE_EQ(bars->barSets().front()->at(2), 255.99);
    // From 12,000 in March to 13,000 in May: the fill-up of December lies before the year.
    EXPECT_EQ(text("lblPerDistance"), "A mile: $0.36, without fuel $0.35, over 1,000 mi");
    EXPECT_EQ(rows("lstCosts"), QStringList({"5/10/2026 | Service | Service parts | Tyre | $210.00 | King later.mrs",
                                             "4/1/2026 | Fuel | Fuel |  | $14.00 | ",
                                             "3/10/2026 | Service | Service parts | Oil | $45.99 | King.mrs",
                                             "3/10/2026 | Service | Service labour |  | $90.00 | King.mrs"}));
    // Adds December's 14.01 to the year's 359.99.
    choosePeriod("All time");
    EXPECT_EQ(text("lblTotal"), "Total: $374.00");
    // Only the December fill-up lies in 2025, and a single reading gives no distance to divide by.
    choosePeriod("2025");
    EXPECT_EQ(text("lblTotal"), "Total: $14.01");
    EXPECT_EQ(text("lblPerDistance"), "A mile: needs two odometer readings in the period.");
}

TEST_F(frmCostsTest, AnExpenseIsAddedChangedAndDeletedThroughItsBoxes)
{
    // Typed the American way; the file below has the date as 2026-02-01, and the amount and
    // odometer without their thousands commas.
    type(w, "txtDate", "2/1/2026");
    control<QComboBox>(w, "cboCategory")->setEditText("Insurance");
    type(w, "txtDescription", "Full cover");
    type(w, "txtAmount", "1,480.00");
    type(w, "txtOdometer", "11,900");
    type(w, "txtRepeat", "12");
    click(w, "cmdSaveExpense");
    EXPECT_EQ(platform.messageTexts(), QStringList());
    // "Insurance" is stored in small letters, while "Club dues" further down is stored just as
    // typed.
    EXPECT_EQ(readBytes(home.moltrax() / "expenses.csv"),
              expensesHeader + "1,1HD1FRW,2004,Harley-Davidson,Road King,2026-02-01,insurance,Full cover,1480.00,USD,"
                               "11900,mi,12\r\n");
    // 359.99 + 1,480.00: the expense comes round again after 12 months, in February 2027, so this
    // year counts it once.
    EXPECT_EQ(text("lblTotal"), "Total: $1,839.99");
    ASSERT_EQ(rows("lstCosts").last(), "2/1/2026 | Expense | Insurance | Full cover | $1,480.00 | ");

    auto *list = control<QTreeWidget>(w, "lstCosts");
    // Choosing the row fills the boxes and makes the next save a change to that expense: the file
    // still has one row, with id 1.
    list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() - 1));
    EXPECT_EQ(control<QLineEdit>(w, "txtAmount")->text(), "1480.00");
    control<QComboBox>(w, "cboCategory")->setEditText("Club dues");
    type(w, "txtAmount", "80");
    click(w, "cmdSaveExpense");
    EXPECT_EQ(readBytes(home.moltrax() / "expenses.csv"),
              expensesHeader + "1,1HD1FRW,2004,Harley-Davidson,Road King,2026-02-01,Club dues,Full cover,80.00,USD,"
                               "11900,mi,12\r\n");

    // The row is looked up again because the save may have built the list anew. February is the
    // earliest cost shown, so the expense is still last.
    list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() - 1));
    platform.answerYes();
    click(w, "cmdDeleteExpense");
    // Deleting the last expense leaves the file with its header alone.
    EXPECT_EQ(readBytes(home.moltrax() / "expenses.csv"), expensesHeader);
    EXPECT_EQ(text("lblTotal"), "Total: $359.99");
}

TEST_F(frmCostsTest, AnExpenseThatCannotBeKeptIsRefusedWithTheReason)
{
    // Each case has one wrong box and the others valid, so the message can only be about that one.
    // 121 is the first number past the limit of 120.
    const struct {
        const char *date;
        const char *amount;
        const char *repeat;
        const char *message;
    } cases[] = {
        {"2/30/2026", "10", "", "\"2/30/2026\" is not a date."},
        {"2/1/2026", "ten", "", "\"ten\" is not an amount of money."},
        {"2/1/2026", "0", "", "An expense costs more than 0.00."},
        {"2/1/2026", "10", "121", "An expense repeats every 1 to 120 months, not every 121."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        type(w, "txtDate", c.date);
        type(w, "txtAmount", c.amount);
        type(w, "txtRepeat", c.repeat);
        click(w, "cmdSaveExpense");
        EXPECT_EQ(platform.lastMessage().text, c.message);
    }
    // A refused expense must not even create the file.
    EXPECT_FALSE(std::filesystem::exists(home.moltrax() / "expenses.csv"));
}

TEST_F(frmCostsTest, WhatTheBikeWasBoughtForGivesTheCostOfOwningIt)
{
    // A date typed in ISO form is taken too, and is shown again in the American form after the
    // save.
    type(w, "txtBoughtOn", "2026-06-06");
    type(w, "txtBoughtFor", "14,000");
    click(w, "cmdSaveOwnership");
    EXPECT_EQ(readBytes(home.moltrax() / "ownership.csv"),
              "vin,year,make,model,bought_on,bought_for,sold_on,sold_for,currency\r\n"
              "1HD1FRW,2004,Harley-Davidson,Road King,2026-06-06,14000.00,,,USD\r\n");
    EXPECT_EQ(control<QLineEdit>(w, "txtBoughtOn")->text(), "6/6/2026");
    // Ten days owned to the 15th, and 2,000 miles from the first reading to the last.
    EXPECT_EQ(text("lblOwnership"), "Owning it has cost $14,374.00: $14,000.00 bought, and $374.00 running costs. "
                                    "A day: $1,437.40. A mile: $7.19.");
    // The purchase stays in its boxes from the save before, so this date alone puts the sale five
    // days too early.
    type(w, "txtSoldOn", "2026-06-01");
    click(w, "cmdSaveOwnership");
    EXPECT_EQ(platform.lastMessage().text,
              "The motorcycle was sold on 2026-06-01, before it was bought on 2026-06-06.");
}

} // namespace
