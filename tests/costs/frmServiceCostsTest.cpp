/*
 * Drives the service costs window through its controls and compares servicecosts.csv byte for byte
 * with what was typed. The first tests write raw CSV, name a service file in the registry's shared
 * state, open the window on it, then type into table cells and read labels, messages and the saved
 * file. The last two go through the service manager's menu instead. Their steps inside the costs
 * window are queued on a timer before the menu is triggered, because the checks after the trigger
 * count on those steps having run.
 */
#include "core/model/costs/Receipts.h"
#include "core/model/costs/ServiceCosts.h"
#include "core/model/service/ServiceFile.h"
#include "support/Drive.h"
#include "support/WindowFixture.h"
#include "support/files/Bytes.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/platform/Text.h"
#include "ui/state/OpenServiceFile.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace moltrax;
using namespace moltrax::testing;

namespace {

// Expected files are built by appending rows to this header, so a changed column order or line
// ending shows up in the byte comparisons. Each row carries the name of its service file, which is
// how one CSV holds the costs of many.
const std::string costsHeader = "service_file,kind,description,amount,currency\r\n";

class frmServiceCostsTest : public WindowFixture {
protected:
    // savedLocale is initialised before this body runs, so it holds the earlier default, which the
    // destructor puts back. The tests need United States English for amounts such as "$1,045.50"
    // to be read and shown that way.
    frmServiceCostsTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~frmServiceCostsTest() override { QLocale::setDefault(savedLocale); }

    // The window as the service manager opens it for "Shadow.mrs".
    void openFor(const QString &fileName)
    {
        // The order matters: an already loaded window is dropped, the state is set, and then a new
        // window is opened that takes its title and lines from that state. Without the unload, a
        // second openFor in one test would not prove that the lines came back from disk.
        registry.unload(WindowId::frmServiceCosts);
        // The folder and the file name are filled in; the other five members stay empty.
        registry.state<OpenServiceFile>() = {toQ(home.moltrax()), fileName, {}, {}, {}, {}, {}};
        w = open(WindowId::frmServiceCosts);
    }

    QTableWidget *lines() const { return control<QTableWidget>(w, "lstLines"); }
    void typeLine(int row, ServiceCostKind kind, const QString &description, const QString &amount)
    {
        // The kind is a combo box set into the cell, while description and amount are ordinary
        // table items, so the two are reached differently. The row must already exist, since
        // nothing here checks for null.
        auto *kindBox = qobject_cast<QComboBox *>(lines()->cellWidget(row, 0));
        // Looked up by the enum's number and not by caption, so the helper does not depend on the
        // wording shown. A kind missing from the box would give -1 and clear the selection.
        kindBox->setCurrentIndex(kindBox->findData(int(kind)));
        lines()->item(row, 1)->setText(description);
        lines()->item(row, 2)->setText(amount);
    }
    std::string costsBytes() const { return readBytes(home.moltrax() / "servicecosts.csv"); }

    const QLocale savedLocale;
    Form *w = nullptr;
};

TEST_F(frmServiceCostsTest, LinesTypedAsTheLocaleWritesMoneyAreSavedBesideTheServiceFilesAndShownAgain)
{
    // The King.mrs row belongs to another service; it has to come through each save below
    // unchanged and in its place.
    writeBytes(home.moltrax() / "servicecosts.csv", costsHeader + "King.mrs,parts,Tyre,210.00,USD\r\n");
    openFor("Shadow.mrs");
    EXPECT_EQ(control<QLabel>(w, "lblTitle")->text(), "What Shadow.mrs cost");
    // A service without costs starts with an empty line to type into.
    ASSERT_EQ(lines()->rowCount(), 1);
    // The comma and the quotes force CSV quoting: the field is wrapped in quotes and each inner
    // quote is doubled. The amount is typed with a currency sign and a thousands comma but filed
    // as 1045.50.
    typeLine(0, ServiceCostKind::Parts, "Oil, \"20W50\"", "$1,045.50");
    click(w, "cmdAddLine");
    typeLine(1, ServiceCostKind::Tax, "", "14.5");
    // This leaves a third, empty line, which adds nothing to the total (1,045.50 + 14.50 =
    // 1,060.00) and must not become a row in the file.
    click(w, "cmdAddLine");
    EXPECT_EQ(control<QLabel>(w, "lblTotal")->text(), "Total: $1,060.00");
    click(w, "cmdSave");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(costsBytes(), costsHeader + "King.mrs,parts,Tyre,210.00,USD\r\n"
                                          "Shadow.mrs,parts,\"Oil, \"\"20W50\"\"\",1045.50,USD\r\n"
                                          "Shadow.mrs,tax,,14.50,USD\r\n");

    // Opened again, the window has just the two saved lines, as the empty starting line is for a
    // service without costs. The amount comes back as plain 1045.50, without sign or grouping.
    openFor("Shadow.mrs");
    ASSERT_EQ(lines()->rowCount(), 2);
    EXPECT_EQ(lines()->item(0, 1)->text(), "Oil, \"20W50\"");
    EXPECT_EQ(lines()->item(0, 2)->text(), "1045.50");
    EXPECT_EQ(qobject_cast<QComboBox *>(lines()->cellWidget(1, 0))->currentText(), "Tax");
    // Remove Line acts on the current row, so one is made current first. Taking away 1,045.50
    // leaves 14.50.
    lines()->setCurrentCell(0, 1);
    click(w, "cmdRemoveLine");
    EXPECT_EQ(control<QLabel>(w, "lblTotal")->text(), "Total: $14.50");
    click(w, "cmdSave");
    EXPECT_EQ(costsBytes(), costsHeader + "King.mrs,parts,Tyre,210.00,USD\r\nShadow.mrs,tax,,14.50,USD\r\n");
}

TEST_F(frmServiceCostsTest, AnAmountThatIsNoMoneyIsRefusedAndNothingIsWritten)
{
    openFor("Shadow.mrs");
    // Three decimals are finer than a cent, so 12.345 is refused and not rounded. The total shows
    // "?" while a line cannot be read, and the message counts lines from 1 though the table's row
    // is 0.
    typeLine(0, ServiceCostKind::Labour, "1.5 h", "12.345");
    EXPECT_EQ(control<QLabel>(w, "lblTotal")->text(), "Total: ?");
    click(w, "cmdSave");
    EXPECT_EQ(platform.lastMessage().text, "The amount \"12.345\" of line 1 is not an amount of money.");
    EXPECT_TRUE(w->isVisible());
    // No costs file was written beforehand, so its absence shows that the refused save did not
    // even create one.
    EXPECT_FALSE(std::filesystem::exists(home.moltrax() / "servicecosts.csv"));
    click(w, "cmdCancel");
    EXPECT_FALSE(w->isVisible());
}

TEST_F(frmServiceCostsTest, AFileThatCannotBeReadIsNeverSavedOver)
{
    const std::string damaged = "not,a,costs,file\r\n";
    writeBytes(home.moltrax() / "servicecosts.csv", damaged);
    openFor("Shadow.mrs");
    EXPECT_TRUE(platform.lastMessage().text.contains("not a file of service costs: it has no service_file column"))
        << platform.lastMessage().text.toStdString();
    // With both buttons disabled there is no way from typing to saving, which keeps the unreadable
    // file's bytes as they were.
    EXPECT_FALSE(control<QPushButton>(w, "cmdSave")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(w, "cmdAddLine")->isEnabled());
    EXPECT_EQ(costsBytes(), damaged);
}

// From the service manager to the Costs window and back: lines and a receipt typed for the open file, seen in the
// Costs window, and gone with the file (the receipt to the desktop's trash).
TEST_F(frmServiceCostsTest, TheServiceManagerOpensItForItsFileAndDeletingTheFileDeletesItsCostsAndReceipts)
{
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::red);
    const QString invoice = toQ(home.path() / "invoice.png");
    ASSERT_TRUE(photo.save(invoice));
    writeBytes(home.moltrax() / "servicecosts.csv", costsHeader + "King.mrs,parts,Tyre,210.00,USD\r\n");
    Form *service = open(WindowId::frmService);
    // Costs belong to a service file, so the menu entry stays disabled until one has been created.
    EXPECT_FALSE(control<QAction>(service, "mnuServiceCosts")->isEnabled());
    platform.answerInput(QStringLiteral("Shadow"));
    trigger(service, "mnuCreateServiceFileFirst");
    ASSERT_TRUE(control<QAction>(service, "mnuServiceCosts")->isEnabled());
    type(service, "txtYear", "1999");
    type(service, "txtMake", "Honda");
    type(service, "txtModel", "Shadow");
    type(service, "txtDate", "3/1/2026");
    trigger(service, "mnuSaveRecord");
    QString title;
    // Queued before the menu is triggered and run from the event loop, where it waits for the
    // window to appear. An ASSERT that fails in here leaves just the lambda; title then stays
    // empty and the check after the trigger fails too.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return registry.find(WindowId::frmServiceCosts) && registry.find(WindowId::frmServiceCosts)->isVisible();
        }));
        Form *costs = registry.find(WindowId::frmServiceCosts);
        title = control<QLabel>(costs, "lblTitle")->text();
        auto *table = control<QTableWidget>(costs, "lstLines");
        // The kind is left as the line starts out, which is why the saved row says parts.
        table->item(0, 1)->setText("Oil");
        table->item(0, 2)->setText("45.99");
        // The answer to the file dialog has to be in place before the click that asks for it.
        platform.answerFile(invoice);
        click(costs, "cmdAddReceipt");
        click(costs, "cmdSave");
    });
    trigger(service, "mnuServiceCosts");
    EXPECT_EQ(title, "What Shadow.mrs cost");
    EXPECT_EQ(costsBytes(), costsHeader + "King.mrs,parts,Tyre,210.00,USD\r\nShadow.mrs,parts,Oil,45.99,USD\r\n");
    const auto stored = receiptsOf(home.moltrax(), ReceiptRecord::service("Shadow.mrs"));
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 1u);
    // The stored name is read from the record, so the test does not assume the receipt keeps the
    // name invoice.png.
    const std::filesystem::path receipt = home.moltrax() / "receipts" / stored->front().file;
    EXPECT_TRUE(std::filesystem::exists(receipt));

    trigger(service, "mnuCosts");
    Form *costs = registry.find(WindowId::frmCosts);
    ASSERT_NE(costs, nullptr);
    auto *period = control<QComboBox>(costs, "cboPeriod");
    // "All time" keeps the result independent of how far the service date of 3/1/2026 is from
    // today. One line is listed although the CSV also has a row for King.mrs, for which no service
    // file was made here.
    period->setCurrentIndex(period->findText("All time"));
    auto *list = control<QTreeWidget>(costs, "lstCosts");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(3), "Oil");
    EXPECT_EQ(list->topLevelItem(0)->text(4), "$45.99");
    registry.unload(WindowId::frmCosts);

    platform.answerYes();
    trigger(service, "mnuDeleteRecord");
    EXPECT_EQ(costsBytes(), costsHeader + "King.mrs,parts,Tyre,210.00,USD\r\n");
    EXPECT_FALSE(std::filesystem::exists(receipt));
    // The desktop's trash keeps deleted files under Trash/files; the receipt is expected there
    // under its stored name.
    EXPECT_TRUE(std::filesystem::exists(home.path() / ".local/share/Trash/files" / stored->front().file));
    EXPECT_TRUE(receiptsOf(home.moltrax(), ReceiptRecord::service("Shadow.mrs"))->empty());
}

// Each opening from the service manager is for the file open then: a second file's costs are never shown, or
// saved, under the first one's name.
TEST_F(frmServiceCostsTest, EachOpeningIsForTheFileOpenThen)
{
    // The same service manager stays open for both files, so anything the costs window kept from
    // Shadow would show up in King's round.
    Form *service = open(WindowId::frmService);
    QStringList titles;
    for (const char *name : {"Shadow", "King"}) {
        platform.answerInput(QString::fromLatin1(name));
        trigger(service, "mnuCreateServiceFileFirst");
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(QTest::qWaitFor([&] {
                return registry.find(WindowId::frmServiceCosts) &&
                       registry.find(WindowId::frmServiceCosts)->isVisible();
            }));
            Form *costs = registry.find(WindowId::frmServiceCosts);
            titles << control<QLabel>(costs, "lblTitle")->text();
            auto *table = control<QTableWidget>(costs, "lstLines");
            // The last row is the empty one to type into, whether or not lines stand above it.
            table->item(table->rowCount() - 1, 1)->setText(QString::fromLatin1(name) + " oil");
            table->item(table->rowCount() - 1, 2)->setText("10.00");
            click(costs, "cmdSave");
        });
        trigger(service, "mnuServiceCosts");
    }
    EXPECT_EQ(titles, QStringList({"What Shadow.mrs cost", "What King.mrs cost"}));
    EXPECT_EQ(costsBytes(),
              costsHeader + "Shadow.mrs,parts,Shadow oil,10.00,USD\r\nKing.mrs,parts,King oil,10.00,USD\r\n");
}

} // namespace
