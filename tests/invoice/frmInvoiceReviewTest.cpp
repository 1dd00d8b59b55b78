/*
 * Drives the invoice review through the service manager and the costs window, and checks what
 * reaches their boxes, the messages and the files on disk. A test first prepares the answers of
 * the file dialog, the name prompt and the reader, then queues the rider's steps on a timer, and
 * only then triggers the menu or button. That call blocks while the review is open, so the queued
 * steps run inside it and the checks after it see the finished result. An answer or step set up
 * after the trigger would come too late.
 */
#include "core/model/costs/Receipts.h"
#include "core/model/service/ServiceFile.h"
#include "support/Drive.h"
#include "support/PrintedInvoice.h"
#include "support/WindowFixture.h"
#include "support/files/Bytes.h"
#include "ui/forms/Controls.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/invoice/InvoicePageView.h"
#include "ui/platform/Text.h"
#include "ui/state/OpenServiceFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>

using namespace moltrax;
using namespace moltrax::testing;

namespace {

// The tests compare the whole costs file byte for byte, so this row carries the exact column order
// and the CRLF ending that the rows appended to it use as well.
const std::string costsHeader = "service_file,kind,description,amount,currency\r\n";

// GoogleTest builds a new fixture for each test, so the saved picture, the clock and the locale
// are set up afresh each time and the tests can run in any order.
class frmInvoiceReviewTest : public WindowFixture {
protected:
    frmInvoiceReviewTest()
    {
        // The expected texts are in the American form, such as 3/14/2026 and $105.26, so the
        // locale is fixed here and the tests do not depend on the machine's own settings.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The clock is fixed six days after the invoice's date of 14 March, so a date taken from
        // today instead of from the invoice would show up as a wrong one.
        platform.setNow(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
        // The picture must be a real file, since saving the service file attaches it as a receipt.
        // A fatal ASSERT cannot be used in a constructor, hence EXPECT.
        EXPECT_TRUE(joes.page.save(invoice));
    }
    // The default locale belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    ~frmInvoiceReviewTest() override { QLocale::setDefault(savedLocale); }

    // Runs `review` on the review once it shows, while the window that opens it waits for it; fails the test when
    // the review never shows.
    void whenReviewShows(std::function<void(Form *)> review)
    {
        // A zero timer fires when an event loop next runs, which is the one the blocking trigger
        // starts; call this before the trigger. The callback is captured by value because this
        // method has returned by the time it runs, while the test's own locals that it refers to
        // are still alive.
        QTimer::singleShot(0, [this, review] {
            // The window is looked up again on each poll, as the registry may not hold it yet. The
            // wait handles events meanwhile, so the review can finish opening.
            const bool shown = QTest::qWaitFor([&] {
                Form *w = registry.find(WindowId::frmInvoiceReview);
                return w && w->isVisible();
            });
            EXPECT_TRUE(shown) << "the review did not show";
            if (shown) {
                Form *w = registry.find(WindowId::frmInvoiceReview);
                // Focus moves only in the active window, as the rider's clicks and keys move it.
                w->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(w));
                review(w);
            }
            // A review that a step has already closed is no longer loaded and is left alone. One
            // still open, for instance because an ASSERT left the callback early, is unloaded so
            // that the window waiting for it can go on.
            if (registry.isLoaded(WindowId::frmInvoiceReview))
                registry.unload(WindowId::frmInvoiceReview);
        });
    }

    static QString boxOf(Form *w, const char *name) { return boxText(control(w, QString::fromLatin1(name))); }
    std::string costsBytes() const { return readBytes(home.moltrax() / "servicecosts.csv"); }

    // Members are initialised before the constructor body runs, so this default QLocale still
    // holds the locale from before the body changes it.
    const QLocale savedLocale;
    // The picture lies outside the folder of the service files, so it does not count when a test
    // lists that folder.
    const QString invoice = toQ(home.path() / "invoice.png");
    // The page picture together with the words read from it. Its amounts add up: 12.50 + 39.96 +
    // 45.00 for the lines and 7.80 tax make the total of 105.26.
    const PrintedInvoice joes = joesInvoice();
};

// Read, checked and used: the service manager's boxes filled for a new file the rider names; its receipt and cost
// lines are stored when the rider saves it, not before.
TEST_F(frmInvoiceReviewTest, AReadInvoiceFillsANewServiceFileItsReceiptAndItsCosts)
{
    // A row of another service file is there from the start and must survive unchanged. King.mrs
    // is also the tail of RoadKing.mrs, so matching on part of a name would touch it.
    writeBytes(home.moltrax() / "servicecosts.csv", costsHeader + "King.mrs,parts,Tyre,210.00,USD\r\n");
    Form *service = open(WindowId::frmService);
    platform.reading.answerFile(invoice, joes.document, {joes.page});
    platform.answerFile(invoice);
    // No service file is open yet, so using the invoice asks for the name of a new one; this is
    // the reply.
    platform.answerInput("RoadKing");
    QStringList shown;
    whenReviewShows([&](Form *w) {
        // Each value is kept with its box's name, so one comparison after the review has closed
        // covers them all and a failure tells which box is wrong.
        for (const char *name : {"txtShop", "txtAddress", "txtFax", "txtDate", "txtVin", "txtPlate", "txtYear",
                                 "txtMake", "txtModel", "txtOdometer", "txtTax", "txtTotal"})
            shown << QString::fromLatin1(name) + "=" + boxOf(w, name);
        EXPECT_TRUE(control<QCheckBox>(w, "chkOil")->isChecked());
        EXPECT_FALSE(control<QCheckBox>(w, "chkPlugs")->isChecked());
        auto *lines = control<QTableWidget>(w, "lstLines");
        // The oil filter, the engine oil and the labour. Tax is no row here but has its own box,
        // and the sum below the table adds it: 97.46 + 7.80 = 105.26.
        EXPECT_EQ(lines->rowCount(), 3);
        EXPECT_EQ(control<QLabel>(w, "lblSum")->text(), "Lines and tax: $105.26");
        // The phone was not read clearly: left for the rider, who types it.
        EXPECT_EQ(boxOf(w, "txtPhone"), "");
        type(w, "txtPhone", "(555) 123-4567");
        click(w, "cmdUse");
    });
    trigger(service, "mnuReadInvoice");
    EXPECT_EQ(shown, QStringList({"txtShop=Joe's Cycle Works", "txtAddress=12 Main Street, Springfield, IL 62701",
                                  "txtFax=(555) 123-4568", "txtDate=3/14/2026", "txtVin=1HD1FRW19YY612345",
                                  "txtPlate=ABC123", "txtYear=2004", "txtMake=Harley-Davidson", "txtModel=Road King",
                                  "txtOdometer=31240", "txtTax=7.80", "txtTotal=105.26"}));
    EXPECT_EQ(platform.dialogs.back().title, "Read an Invoice");
    ASSERT_EQ(platform.inputsShown.size(), 1u) << "the rider names the new file as always";
    EXPECT_EQ(service->windowTitle(), "RoadKing.mrs");
    EXPECT_EQ(platform.lastMessage().text, "Your new file RoadKing.mrs was saved successfully and you can now start "
                                           "entering your information into the fields.");
    // The values are carried over by meaning, not by box name: the plate goes to txtLicence,
    // 3/14/2026 becomes 2026-03-14, the phone is the one the rider typed, and the notes hold the
    // descriptions of the lines, one to a row, without their amounts.
    const std::pair<const char *, const char *> boxes[] = {
        {"txtDealership", "Joe's Cycle Works"},
        {"txtDealerAddress", "12 Main Street, Springfield, IL 62701"},
        {"txtDealerPhone", "(555) 123-4567"},
        {"txtFax", "(555) 123-4568"},
        {"txtDate", "2026-03-14"},
        {"txtYear", "2004"},
        {"txtMake", "Harley-Davidson"},
        {"txtModel", "Road King"},
        {"txtVin", "1HD1FRW19YY612345"},
        {"txtLicence", "ABC123"},
        {"txtOdometer", "31240"},
        {"txtNotes", "Oil filter\nEngine oil 20W50 (4)\nLabour: oil change"},
    };
    for (const auto &[name, text] : boxes)
        EXPECT_EQ(boxText(control(service, name)), text) << name;
    EXPECT_TRUE(control<QCheckBox>(service, "chkOil")->isChecked());
    // The line "Oil filter" ticks the oil box but must not tick this one.
    EXPECT_FALSE(control<QCheckBox>(service, "chkFilter")->isChecked());
    // Nothing is stored until the rider saves the file.
    EXPECT_EQ(readBytes(home.moltrax() / "RoadKing.mrs"), "");
    EXPECT_EQ(costsBytes(), costsHeader + "King.mrs,parts,Tyre,210.00,USD\r\n");
    // The receipts folder is made only when a receipt is stored, so its absence shows that the
    // picture has not been attached yet.
    EXPECT_FALSE(std::filesystem::exists(home.moltrax() / "receipts"));

    trigger(service, "mnuSaveRecord");
    EXPECT_EQ(platform.lastMessage().text, "Your file RoadKing.mrs was saved sucessfully.");
    // The new rows follow the one already there, in the order of the invoice, and the tax, a
    // separate box in the review, becomes a row of its own kind at the end.
    EXPECT_EQ(costsBytes(), costsHeader + "King.mrs,parts,Tyre,210.00,USD\r\n"
                                          "RoadKing.mrs,parts,Oil filter,12.50,USD\r\n"
                                          "RoadKing.mrs,parts,Engine oil 20W50 (4),39.96,USD\r\n"
                                          "RoadKing.mrs,labour,Labour: oil change,45.00,USD\r\n"
                                          "RoadKing.mrs,tax,Tax,7.80,USD\r\n");
    const auto receipts = receiptsOf(home.moltrax(), ReceiptRecord::service("RoadKing.mrs"));
    ASSERT_TRUE(receipts);
    ASSERT_EQ(receipts->size(), 1u);
    // The stored copy is named after the invoice's date, not the day of the save, then the service
    // file, and keeps the picture's extension. The rider's own file name is kept beside it.
    EXPECT_EQ(receipts->front().file, "2026-03-14 RoadKing.mrs.png");
    EXPECT_EQ(receipts->front().originalName, "invoice.png");
    const auto record = readServiceFile(home.moltrax() / "RoadKing.mrs");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->dealership, "Joe's Cycle Works");

    // A second save stores them no second time.
    trigger(service, "mnuSaveRecord");
    EXPECT_EQ(receiptsOf(home.moltrax(), ReceiptRecord::service("RoadKing.mrs"))->size(), 1u);
    const std::string costs = costsBytes();
    // Six line ends: the header, the King.mrs row and the four rows of RoadKing.mrs. A second
    // storing would make it ten.
    EXPECT_EQ(std::count(costs.begin(), costs.end(), '\n'), 6);
}

// The costs of the new file, opened before it is saved, show the invoice's lines to be saved there: cancelled,
// the file's save stores them; saved there as the rider changed them, the file's save leaves them so.
TEST_F(frmInvoiceReviewTest, TheNewFilesCostsShowTheInvoicesLinesBeforeTheFileIsSaved)
{
    Form *service = open(WindowId::frmService);
    platform.reading.answerFile(invoice, joes.document, {joes.page});
    platform.answerFile(invoice);
    platform.answerInput("RoadKing");
    whenReviewShows([](Form *w) { click(w, "cmdUse"); });
    trigger(service, "mnuReadInvoice");
    // The first pass cancels and the second saves. Both change the first amount, so the second
    // pass finding $105.26 again also proves that the cancelled 13.50 was dropped.
    for (const bool save : {false, true}) {
        // Capturing the loop variable by reference is fine because the trigger below does not
        // return until this window is closed, still within the same pass.
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(QTest::qWaitFor([&] {
                return registry.find(WindowId::frmServiceCosts) &&
                       registry.find(WindowId::frmServiceCosts)->isVisible();
            }));
            Form *costs = registry.find(WindowId::frmServiceCosts);
            auto *lines = control<QTableWidget>(costs, "lstLines");
            // One row more than in the review, as the tax is an ordinary row in this table.
            EXPECT_EQ(lines->rowCount(), 4);
            EXPECT_EQ(control<QLabel>(costs, "lblTotal")->text(), "Total: $105.26");
            // Column 2 holds the amount; the change ends up in the amount column of the file.
            lines->item(0, 2)->setText("13.50");
            click(costs, save ? "cmdSave" : "cmdCancel");
        });
        trigger(service, "mnuServiceCosts");
        if (!save) {
            EXPECT_FALSE(std::filesystem::exists(home.moltrax() / "servicecosts.csv")) << "a cancel stores nothing";
        }
    }
    trigger(service, "mnuSaveRecord");
    // The changed 13.50 stands, and the four rows are there once: the save of the service file
    // neither puts 12.50 back nor adds the invoice's lines again. The receipt is still stored by
    // that save.
    EXPECT_EQ(costsBytes(), costsHeader + "RoadKing.mrs,parts,Oil filter,13.50,USD\r\n"
                                          "RoadKing.mrs,parts,Engine oil 20W50 (4),39.96,USD\r\n"
                                          "RoadKing.mrs,labour,Labour: oil change,45.00,USD\r\n"
                                          "RoadKing.mrs,tax,Tax,7.80,USD\r\n");
    EXPECT_EQ(receiptsOf(home.moltrax(), ReceiptRecord::service("RoadKing.mrs"))->size(), 1u);
}

// Costs that cannot be stored are said, and no success claimed, until a save stores them; an invoice gone from its
// folder before the save is said and let go, the service file saved all the same.
TEST_F(frmInvoiceReviewTest, WhatCannotBeStoredAtTheSaveIsSaid)
{
    // A costs file whose first row is not the expected header. It must come through the failed
    // save byte for byte, since it may hold something the rider can still rescue.
    const std::string damaged = "not,a,costs,file\r\n";
    writeBytes(home.moltrax() / "servicecosts.csv", damaged);
    Form *service = open(WindowId::frmService);
    platform.reading.answerFile(invoice, joes.document, {joes.page});
    platform.answerFile(invoice);
    platform.answerInput("RoadKing");
    whenReviewShows([](Form *w) { click(w, "cmdUse"); });
    trigger(service, "mnuReadInvoice");
    trigger(service, "mnuSaveRecord");
    EXPECT_TRUE(platform.lastMessage().text.contains("could not be saved"))
        << platform.lastMessage().text.toStdString();
    EXPECT_EQ(costsBytes(), damaged);

    // Now the obstacle is turned round: without the damaged file the costs can be stored, but the
    // picture to attach is gone.
    std::filesystem::remove(home.moltrax() / "servicecosts.csv");
    std::filesystem::remove(toPath(invoice));
    const std::size_t before = platform.messages.size();
    trigger(service, "mnuSaveRecord");
    // Two messages in this order: the receipt that could not be attached, then the usual success.
    // That the receipt is tried at all shows it was still waiting after the first save failed.
    ASSERT_EQ(platform.messages.size(), before + 2);
    EXPECT_TRUE(platform.messages[before].text.contains("could not be attached"))
        << platform.messages[before].text.toStdString();
    EXPECT_EQ(platform.lastMessage().text, "Your file RoadKing.mrs was saved sucessfully.");
    // The lines kept from the failed save are stored now, although their receipt is lost.
    EXPECT_EQ(costsBytes(), costsHeader + "RoadKing.mrs,parts,Oil filter,12.50,USD\r\n"
                                          "RoadKing.mrs,parts,Engine oil 20W50 (4),39.96,USD\r\n"
                                          "RoadKing.mrs,labour,Labour: oil change,45.00,USD\r\n"
                                          "RoadKing.mrs,tax,Tax,7.80,USD\r\n");
}

// Cancel, Escape and the close box hand nothing back: no name is asked, no file made, the boxes keep what they had.
TEST_F(frmInvoiceReviewTest, CancellingTheReviewChangesNothing)
{
    // Escape is sent to a text box, where the focus normally is, so the key has to find its way
    // from there to the window.
    const std::function<void(Form *)> ways[] = {
        [](Form *w) { click(w, "cmdCancel"); },
        [](Form *w) { QTest::keyClick(control(w, "txtShop"), Qt::Key_Escape); },
        [](Form *w) { w->close(); },
    };
    Form *service = open(WindowId::frmService);
    // A file is opened and typed into first, so there is something a cancelled review could
    // overwrite. This is the one name prompt counted at the end.
    platform.answerInput("Shadow");
    trigger(service, "mnuCreateServiceFileFirst");
    type(service, "txtDealership", "Typed by hand");
    // Counted after the file was made, so its own message is left out and any message from a
    // cancelled review would show.
    const std::size_t messages = platform.messages.size();
    for (const auto &cancel : ways) {
        platform.reading.answerFile(invoice, joes.document, {joes.page});
        platform.answerFile(invoice);
        whenReviewShows([&](Form *w) {
            // The review holds an unsaved change when it is cancelled, and still it asks no
            // question and hands nothing back.
            type(w, "txtShop", "Changed in the review");
            cancel(w);
        });
        trigger(service, "mnuReadInvoice");
        EXPECT_FALSE(registry.isLoaded(WindowId::frmInvoiceReview));
    }
    EXPECT_EQ(platform.inputsShown.size(), 1u);
    EXPECT_EQ(platform.messages.size(), messages);
    EXPECT_EQ(service->windowTitle(), "Shadow.mrs");
    EXPECT_EQ(boxText(control(service, "txtDealership")), "Typed by hand");
    // Making the file already puts it on disk, so one entry means Shadow.mrs alone: no costs file
    // and no receipts folder beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.moltrax()), {}), 1) << "only Shadow.mrs";

    // A cancelled file dialog does not open the review at all.
    platform.answerCancel();
    trigger(service, "mnuReadInvoice");
    EXPECT_FALSE(registry.isLoaded(WindowId::frmInvoiceReview));
    EXPECT_EQ(platform.messages.size(), messages);
}

// A doubtful field is empty and marked, with what was read as a hint; a box drawn round its text reads it again,
// in the page's own pixels, and the outline of the field in focus is the one that stands out.
TEST_F(frmInvoiceReviewTest, ADoubtfulFieldIsLeftEmptyAndMarkedAndABoxDrawnRoundItReadsItAgain)
{
    platform.reading.answerFile(invoice, joes.document, {joes.page});
    platform.answerFile(invoice);
    open(WindowId::frmService);
    // Filled inside the callback and compared after it, once the review is closed.
    QRect asked;
    whenReviewShows([&](Form *w) {
        auto *phone = control<QLineEdit>(w, "txtPhone");
        EXPECT_EQ(phone->text(), "");
        EXPECT_EQ(phone->placeholderText(), "Read as \"(555) 123-4567\"");
        EXPECT_TRUE(control<QLabel>(w, "lblDoubtPhone")->isVisible());
        EXPECT_FALSE(control<QLabel>(w, "lblDoubtFax")->isVisible());
        EXPECT_EQ(control<QLabel>(w, "lblDoubts")->text(),
                  "One field was not read clearly or failed a check: it is marked \"check\" and left for you to fill "
                  "in.");

        auto *page = control<InvoicePageView>(w, "pagInvoice");
        EXPECT_EQ(page->highlighted(), "txtShop") << "the field in focus at the start";
        phone->setFocus();
        EXPECT_EQ(page->highlighted(), "txtPhone");
        // The outline carries the name of its field, which is how the review ties a place on the
        // page to a box.
        const auto outline = std::find_if(page->outlines().begin(), page->outlines().end(),
                                          [](const auto &o) { return o.field == "txtPhone"; });
        ASSERT_NE(outline, page->outlines().end());
        EXPECT_TRUE(outline->doubtful);

        // Round the number's words, a little wider, as a hand draws it.
        const QRect words = page->shownRect(outline->box).adjusted(-6, -4, 6, 4);
        // Prepared before the drag, because letting go of the button starts the reading. The two
        // words come back separately and the box joins them with a space.
        platform.reading.answerArea(invoice, {{"(555)", QRect(160, 140, 60, 24), 96, true, true},
                                              {"123-4567", QRect(232, 140, 100, 24), 97, false, false}});
        QTest::mousePress(page, Qt::LeftButton, {}, words.topLeft());
        QTest::mouseMove(page, words.center());
        QTest::mouseRelease(page, Qt::LeftButton, {}, words.bottomRight());
        // One drag asks for one reading, and its answer is in the box as soon as the release
        // returns, so no waiting is needed.
        ASSERT_EQ(platform.reading.areasAsked.size(), 1u);
        asked = platform.reading.areasAsked.front().area;
        EXPECT_EQ(phone->text(), "(555) 123-4567");
        // The phone was the only doubtful field, so both its own mark and the summary line go
        // away.
        EXPECT_FALSE(control<QLabel>(w, "lblDoubtPhone")->isVisible());
        EXPECT_FALSE(control<QLabel>(w, "lblDoubts")->isVisible());
        EXPECT_TRUE(phone->hasFocus()) << "drawing keeps the field in focus";
        click(w, "cmdCancel");
    });
    trigger(registry.find(WindowId::frmService), "mnuReadInvoice");
    // The drawn box, back in the page's own pixels, holds the phone number's words and little more.
    const std::vector<ReadWord> &words = joes.document.pages[0].words;
    QRect number;
    for (std::size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i].text == "Phone:")
            number = words[i + 1].box.united(words[i + 2].box);
    EXPECT_TRUE(asked.contains(number)) << asked.x() << "," << asked.y() << " " << asked.width() << "x"
                                        << asked.height();
    // The drag was 12 wider and 8 higher than the outline in the view's pixels, which the scale
    // turns into page pixels: at a scale of 0.5 that is 24 and 16, within the 40 and 30 allowed.
    EXPECT_LT(asked.width(), number.width() + 40);
    EXPECT_LT(asked.height(), number.height() + 30);
}

// A field on the second page turns the review to it as it takes the focus; the keys turn the pages too.
TEST_F(frmInvoiceReviewTest, TheFieldInFocusTurnsToItsPage)
{
    PrintedInvoice first = printInvoice({{{"Joe's", "Cycle", "Works"}, 48, 95, true, true},
                                         {{"Date:", "03/14/2026"}},
                                         {{"Oil", "filter", "|", "1", "|", "12.50"}, 24, 94, true}});
    const PrintedInvoice second =
        printInvoice({{{"Tax", "|", "|", "1.00"}, 24, 94, true}, {{"Total", "|", "|", "13.50"}}});
    // The second print's page is appended to the first document, making one invoice of two pages.
    // The pictures are handed over in the same order, so each page keeps its own.
    first.document.pages.push_back(second.document.pages.front());
    platform.reading.answerFile(invoice, first.document, {first.page, second.page});
    platform.answerFile(invoice);
    Form *service = open(WindowId::frmService);
    whenReviewShows([&](Form *w) {
        auto *page = control<QLabel>(w, "lblPage");
        EXPECT_EQ(page->text(), "Page 1 of 2");
        EXPECT_FALSE(control<QWidget>(w, "cmdPreviousPage")->isEnabled());
        // The total is on the third tab. That tab must be shown first, as a box on a hidden tab
        // cannot take the focus, and it is the focus that turns the page.
        control<QTabWidget>(w, "tabFields")->setCurrentIndex(2);
        control(w, "txtTotal")->setFocus();
        EXPECT_EQ(boxOf(w, "txtTotal"), "13.50");
        EXPECT_EQ(page->text(), "Page 2 of 2");
        EXPECT_EQ(control<InvoicePageView>(w, "pagInvoice")->highlighted(), "txtTotal");
        // The key goes to the text box that has the focus, so turning pages must work without
        // leaving the field.
        QTest::keyClick(control(w, "txtTotal"), Qt::Key_PageUp, Qt::ControlModifier);
        EXPECT_EQ(page->text(), "Page 1 of 2");
        click(w, "cmdNextPage");
        EXPECT_EQ(page->text(), "Page 2 of 2");
        EXPECT_FALSE(control<QWidget>(w, "cmdNextPage")->isEnabled());
        click(w, "cmdCancel");
    });
    trigger(service, "mnuReadInvoice");
}

// Another invoice dropped on the review is read in its place; a file that cannot be read leaves the review as it
// was.
TEST_F(frmInvoiceReviewTest, AnInvoiceDroppedOnTheReviewIsReadInstead)
{
    // This invoice has no VIN, so an emptied VIN box later proves that nothing of the first
    // invoice is left over.
    const PrintedInvoice other =
        printInvoice({{{"Valley", "Moto"}, 48, 95, true, true}, {{"Total", "|", "|", "20.00"}}});
    const QString second = toQ(home.path() / "second.png");
    ASSERT_TRUE(other.page.save(second));
    const QString broken = toQ(home.path() / "broken.png");
    platform.reading.answerFile(invoice, joes.document, {joes.page});
    platform.reading.answerFile(second, other.document, {other.page});
    platform.reading.answerFailure(broken, {ReadFailure::Kind::Unreadable, "broken.png is damaged."});
    platform.answerFile(invoice);
    Form *service = open(WindowId::frmService);
    auto drop = [](Form *w, const QString &file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // sendEvent returns once the event is handled, so the local mime data outlives its use and
        // the file has been read by the time the helper returns. The drag has to be accepted on
        // entering before a drop would follow.
        QApplication::sendEvent(w, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &dropped);
    };
    whenReviewShows([&](Form *w) {
        EXPECT_EQ(boxOf(w, "txtShop"), "Joe's Cycle Works");
        drop(w, broken);
        EXPECT_EQ(platform.lastMessage().text, "broken.png is damaged.");
        EXPECT_EQ(boxOf(w, "txtShop"), "Joe's Cycle Works");
        drop(w, second);
        EXPECT_EQ(boxOf(w, "txtShop"), "Valley Moto");
        EXPECT_EQ(boxOf(w, "txtVin"), "");
        EXPECT_EQ(boxOf(w, "txtTotal"), "20.00");
        click(w, "cmdCancel");
    });
    trigger(service, "mnuReadInvoice");
    // The damaged file was really tried, in its turn, and not refused before reading.
    EXPECT_EQ(platform.reading.filesRead, QStringList({invoice, broken, second}));
}

// The costs of an open service: the invoice's lines join the table to be saved, and it is the receipt at once.
TEST_F(frmInvoiceReviewTest, TheCostsOfAServiceTakeTheLinesAndTheReceipt)
{
    // The state that an open service file would leave is set by hand, so the costs window can be
    // shown without the service manager.
    registry.state<OpenServiceFile>() = {toQ(home.moltrax()), "Shadow.mrs", {}, "1999", "Honda", "Shadow", "3/1/2026"};
    platform.reading.answerFile(invoice, joes.document, {joes.page});
    platform.answerFile(invoice);
    QString title;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return registry.find(WindowId::frmServiceCosts) && registry.find(WindowId::frmServiceCosts)->isVisible();
        }));
        Form *costs = registry.find(WindowId::frmServiceCosts);
        // Two waits are nested here: this callback runs inside the costs window's loop and queues
        // another for the review, before the click that opens it. The click returns when the
        // review is closed, so the table can be checked right after it.
        whenReviewShows([&](Form *w) {
            title = control<QLabel>(w, "lblTitle")->text();
            EXPECT_EQ(control<QTabWidget>(w, "tabFields")->currentIndex(), 2) << "it opens on the lines";
            EXPECT_EQ(control<InvoicePageView>(w, "pagInvoice")->highlighted(), "lstLines:0");
            click(w, "cmdUse");
        });
        click(costs, "cmdReadInvoice");
        auto *lines = control<QTableWidget>(costs, "lstLines");
        // The three lines and the tax; the blank row the table started with would have made it
        // five.
        EXPECT_EQ(lines->rowCount(), 4) << "the empty line gave its place";
        EXPECT_EQ(control<QLabel>(costs, "lblTotal")->text(), "Total: $105.26");
        click(costs, "cmdSave");
    });
    registry.showModal(WindowId::frmServiceCosts);
    EXPECT_EQ(title, "What the invoice says Shadow.mrs cost");
    // Saving in the costs window writes the rows and the receipt directly, with no save of the
    // service file after it.
    EXPECT_EQ(costsBytes(), costsHeader + "Shadow.mrs,parts,Oil filter,12.50,USD\r\n"
                                          "Shadow.mrs,parts,Engine oil 20W50 (4),39.96,USD\r\n"
                                          "Shadow.mrs,labour,Labour: oil change,45.00,USD\r\n"
                                          "Shadow.mrs,tax,Tax,7.80,USD\r\n");
    const auto receipts = receiptsOf(home.moltrax(), ReceiptRecord::service("Shadow.mrs"));
    ASSERT_TRUE(receipts);
    EXPECT_EQ(receipts->size(), 1u);
}

// The machine's own reading of a dealer's bill from the invoice set, as the rider would get it: the fields in the
// review, then in the new service file.
TEST_F(frmInvoiceReviewTest, TheMachinesReadingFillsTheReviewFromARealPicture)
{
    const auto real = invoiceReadingFrom(QStringLiteral(MOLTRAX_READING_PLUGIN));
    ASSERT_NE(real, nullptr);
    // The platform gets a plain pointer while this test keeps the ownership. It is taken back
    // below, since the platform belongs to the fixture and outlives the local object.
    platform.useReading(real.get());
    // The day the set was made for.
    platform.setNow(QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
    const QString bill = QStringLiteral(MOLTRAX_INVOICE_SET "/invoice-02-bill.png");
    ASSERT_TRUE(QFileInfo::exists(bill));
    platform.answerFile(bill);
    platform.answerInput("MT07");
    Form *service = open(WindowId::frmService);
    // What was read, in the box or, where Tesseract was less than sure, as the marked box's hint.
    auto read = [](Form *w, const char *name) {
        const auto *box = control<QLineEdit>(w, QString::fromLatin1(name));
        // A copy, because remove changes the string in place: the hint Read as "244.99" is cut
        // down to 244.99.
        QString hint = box->placeholderText();
        return !box->text().isEmpty() ? box->text() : hint.remove(QStringLiteral("Read as ")).remove(u'"');
    };
    QString shop;
    whenReviewShows([&](Form *w) {
        EXPECT_EQ(read(w, "txtShop"), "Great Lakes Cycle");
        EXPECT_EQ(read(w, "txtVin"), "JYARM33E2MK115838");
        EXPECT_EQ(read(w, "txtDate"), "3/15/2024");
        EXPECT_EQ(read(w, "txtTotal"), "244.99");
        // Taken from the box itself, not from its hint. If the name was doubtful the box is empty,
        // and the service file must then get an empty one too.
        shop = boxOf(w, "txtShop");
        EXPECT_EQ(control<QTableWidget>(w, "lstLines")->rowCount(), 5);
        // The VIN typed away and read again from a box drawn round it.
        auto *page = control<InvoicePageView>(w, "pagInvoice");
        auto *vin = control<QLineEdit>(w, "txtVin");
        // The VIN's tab is brought to the front so that the box can take the focus; the box in
        // focus is the one a drawn area is read into.
        control<QTabWidget>(w, "tabFields")->setCurrentIndex(1);
        vin->setFocus();
        // Emptied first, so that the number found afterwards can only come from the second
        // reading.
        vin->clear();
        const auto outline = std::find_if(page->outlines().begin(), page->outlines().end(),
                                          [](const auto &o) { return o.field == "txtVin"; });
        ASSERT_NE(outline, page->outlines().end());
        const QRect around = page->shownRect(outline->box).adjusted(-5, -5, 5, 5);
        // Press and release are enough for a box; the move between them is not needed.
        QTest::mousePress(page, Qt::LeftButton, {}, around.topLeft());
        QTest::mouseRelease(page, Qt::LeftButton, {}, around.bottomRight());
        EXPECT_EQ(vin->text(), "JYARM33E2MK115838");
        click(w, "cmdUse");
    });
    trigger(service, "mnuReadInvoice");
    platform.useReading(nullptr);
    EXPECT_EQ(boxText(control(service, "txtDealership")), shop);
    EXPECT_EQ(boxText(control(service, "txtVin")), "JYARM33E2MK115838");
}

// A file the reader cannot read says why and opens no review.
TEST_F(frmInvoiceReviewTest, AFileThatCannotBeReadSaysWhyAndOpensNothing)
{
    // No steps are queued for this run, as no review should open for them to work on.
    platform.reading.answerFailure(invoice, {ReadFailure::Kind::Unreadable, "invoice.png is not a picture or a PDF."});
    platform.answerFile(invoice);
    Form *service = open(WindowId::frmService);
    trigger(service, "mnuReadInvoice");
    EXPECT_FALSE(registry.isLoaded(WindowId::frmInvoiceReview));
    EXPECT_EQ(platform.lastMessage().text, "invoice.png is not a picture or a PDF.");
    EXPECT_TRUE(platform.inputsShown.empty());

    // Cancelled behind the progress dialog: nothing is said.
    platform.reading.answerFile(invoice, joes.document, {joes.page});
    platform.answerFile(invoice);
    platform.cancelNextProgress();
    const std::size_t messages = platform.messages.size();
    trigger(service, "mnuReadInvoice");
    EXPECT_FALSE(registry.isLoaded(WindowId::frmInvoiceReview));
    EXPECT_EQ(platform.messages.size(), messages);
}

} // namespace
