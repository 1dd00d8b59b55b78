/*
 * Drives ReceiptStrip as a user would, by clicks, a drop and the Delete key, and checks the
 * outcome in the strip, in the receipts folder and in the trash. ScriptedPlatform stands in for
 * the dialogs, so an answer has to be set before the click or key that asks for it. Thumbnails and
 * the viewer's pages come some time after the action, so the tests wait for them before they look
 * at pixels. Some tests skip the strip and call the thumbnail or storage functions directly.
 */
#include "ui/costs/ReceiptStrip.h"
#include "core/model/costs/Receipts.h"
#include "costs/ReceiptFixtures.h"
#include "support/Drive.h"
#include "support/ScriptedPlatform.h"
#include "support/TempHome.h"
#include "support/files/Bytes.h"
#include "ui/costs/ReceiptModel.h"
#include "ui/costs/ReceiptThumbnails.h"
#include "ui/platform/ReceiptTrash.h"
#include "ui/costs/ReceiptViewer.h"
#include "ui/platform/Text.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListView>
#include <QMimeData>

#include <gtest/gtest.h>

// Debian's Qt PDF 6.4 leaks what it made for a PDF it then fails to load; that is its code, not ours, which the
// sanitizers check for leaks everywhere else. A build without them never asks for this.
extern "C" const char *__lsan_default_suppressions()
{
    // LeakSanitizer finds this function by its name, hence the C linkage. It passes over a leak
    // when a frame of its stack matches the text after "leak:".
    return "leak:QPdfDocumentPrivate::initiateAsyncLoadWithTotalSizeKnown\n";
}

using namespace moltrax;
using namespace moltrax::testing;
using namespace std::chrono;

namespace {

// The record's date and file name make up the stored name the tests expect, "2026-03-10
// Shadow.mrs" and then the receipt's own extension.
const ReceiptRecord shadowService = ReceiptRecord::service("Shadow.mrs", 2026y / March / 10d);

// A second record of another kind, so that one file can belong to two records at once.
ReceiptRecord expense12()
{
    Expense e;
    e.id = 12;
    e.bike = {"1HD1FRW", "2004", "Harley-Davidson", "Road King"};
    e.date = 2026y / February / 1d;
    return ReceiptRecord::expense(e);
}

// A home of its own, its desktop trash in it too (its data folder not made yet, as in a new account).
class ReceiptStripTest : public ::testing::Test {
protected:
    // The old value is read in the initialiser, before the body overwrites the variable. home is
    // declared ahead of the other members, so its path is ready by then.
    ReceiptStripTest() : oldDataHome(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", toQ(home.path() / ".local/share").toUtf8());
        std::filesystem::create_directories(home.path() / "Pictures");
        platform.setNow(QDateTime(QDate(2026, 4, 2), QTime(9, 0)));
    }
    // The environment belongs to the whole process: left as it was set here, it would point later
    // tests into a home that is gone.
    ~ReceiptStripTest() override { qputenv("XDG_DATA_HOME", oldDataHome); }

    // Writes the file a user would pick, outside the receipts folder. The name need not fit the
    // bytes, which the refusal test makes use of.
    std::filesystem::path picture(const std::string &name, const QByteArray &bytes)
    {
        const auto path = home.path() / "Pictures" / name;
        writeBytes(path, bytes.toStdString());
        return path;
    }
    std::filesystem::path trash() const { return home.path() / ".local/share/Trash/files"; }
    // Needs the receipts folder to exist, as the directory iterator throws without it: call it
    // only after something has been attached.
    std::set<std::string> stored() const
    {
        // A directory is listed in no fixed order; the set sorts the names so they can be
        // compared.
        std::set<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(receiptsFolder(home.moltrax())))
            names.insert(entry.path().filename().string());
        return names;
    }

    TempHome home;
    ScriptedPlatform platform;
    QByteArray oldDataHome;
};

// Sends the drag's entry before the drop, because Qt offers a drop only to a widget that accepted
// the entry, and a drop sent directly would skip that check. A failed ASSERT here leaves this
// helper only, so the calling test runs on.
void drop(QWidget *strip, const std::vector<std::filesystem::path> &files)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const auto &file : files)
        urls << QUrl::fromLocalFile(toQ(file));
    data.setUrls(urls);
    const QPoint at = strip->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &enter);
    ASSERT_TRUE(enter.isAccepted()) << "the strip refused the drag";
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &dropped);
}

// Makes the row current, which the view and remove steps rely on to know their receipt.
void select(ReceiptStrip &strip, int row)
{
    auto *list = control<QListView>(&strip, "lstReceipts");
    list->setCurrentIndex(list->model()->index(row, 0));
}

TEST_F(ReceiptStripTest, APhotoTakenSidewaysShowsUprightInItsThumbnailAndTheViewer)
{
    ReceiptStrip strip(platform);
    strip.setRecord(shadowService);
    strip.resize(600, 300);
    strip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    // The stored name comes from the record, with the extension in small letters, while the
    // viewer's title further down keeps the name the photo was picked under.
    platform.answerFile(toQ(picture("IMG_0042.JPG", sidewaysJpeg())));
    click(&strip, "cmdAddReceipt");
    ASSERT_EQ(strip.count(), 1);
    EXPECT_EQ(platform.dialogs.at(0).title, "Attach a Receipt");
    EXPECT_EQ(stored(), std::set<std::string>{"2026-03-10 Shadow.mrs.jpg"});

    ReceiptModel *model = strip.receiptModel();
    // Attaching returns before the thumbnail is there, so it is polled for up to five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->thumbnail(0).has_value(); }, 5000));
    const QImage thumbnail = *model->thumbnail(0);
    // Turned to 20 x 40 and enlarged 2.4 times, it is 48 x 96. Without the turn it would be 96 x
    // 48.
    EXPECT_EQ(thumbnail.size(), QSize(48, 96)) << "the 40 x 20 pixels stand upright";
    // Both samples lie 10 pixels from an end, well away from the middle, where JPEG blurs red into
    // blue.
    EXPECT_TRUE(looksLike(thumbnail.pixelColor(24, 10), Qt::red)) << "the left of the stored pixels is the top";
    EXPECT_TRUE(looksLike(thumbnail.pixelColor(24, 86), Qt::blue));

    ASSERT_TRUE(control<QPushButton>(&strip, "cmdViewReceipt")->isEnabled());
    click(&strip, "cmdViewReceipt");
    auto *viewer = strip.findChild<ReceiptViewer *>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), "IMG_0042.JPG");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer->shownPage(0).isNull(); }, 5000));
    const QImage page = viewer->shownPage(0);
    EXPECT_GT(page.height(), page.width());
    // The page's size depends on the window, so the samples are taken at an eighth and seven
    // eighths of its height.
    EXPECT_TRUE(looksLike(page.pixelColor(page.width() / 2, page.height() / 8), Qt::red));
    EXPECT_TRUE(looksLike(page.pixelColor(page.width() / 2, page.height() * 7 / 8), Qt::blue));
}

// Removing the first receipt frees its stored name, and the next one attached to the same record
// takes it. A thumbnail remembered by name alone would then show the old picture.
TEST_F(ReceiptStripTest, AStoredNameGivenToOtherContentGetsItsOwnThumbnail)
{
    ReceiptStrip strip(platform);
    strip.setRecord(shadowService);
    strip.resize(600, 300);
    strip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    ReceiptModel *model = strip.receiptModel();
    strip.attachFiles({toQ(picture("upright.jpg", sidewaysJpeg()))});
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->thumbnail(0).has_value(); }, 5000));
    select(strip, 0);
    platform.answerYes();
    click(&strip, "cmdRemoveReceipt");

    // The same 40 x 20 pixels but with no orientation to turn them, so the right thumbnail is 96 x
    // 48 and a stale one 48 x 96: the size alone tells them apart.
    QImage wide(40, 20, QImage::Format_RGB32);
    wide.fill(Qt::green);
    const auto path = home.path() / "Pictures" / "wide.jpg";
    ASSERT_TRUE(wide.save(toQ(path)));
    strip.attachFiles({toQ(path)});
    ASSERT_EQ(model->receipt(0).file, "2026-03-10 Shadow.mrs.jpg") << "the name given up is given again";
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->thumbnail(0).has_value(); }, 5000));
    EXPECT_EQ(model->thumbnail(0)->size(), QSize(96, 48));
}

TEST_F(ReceiptStripTest, APdfsThumbnailIsItsFirstPage)
{
    const auto pdf = home.path() / "Pictures" / "invoice.pdf";
    writeTwoPagePdf(toQ(pdf));
    // Called directly, without a strip or model, so the image is there on return and needs no
    // waiting.
    const QImage thumbnail = receiptThumbnail(toQ(pdf), QSize(96, 96));
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_EQ(thumbnail.height(), 96) << "an A5 page is taller than wide";
    // A5 is 148 x 210 mm, a ratio of about the square root of 2: 96 / 1.414 is 67.9, and the 1.5
    // leaves room for rounding to whole pixels.
    EXPECT_NEAR(thumbnail.width(), 96 / std::sqrt(2.0), 1.5);
    // Red is the first page; the second is blue.
    EXPECT_TRUE(looksLike(thumbnail.pixelColor(thumbnail.rect().center()), Qt::red));
    // A PDF header with no document behind it must give a null image.
    writeBytes(home.path() / "broken.pdf", "%PDF-1.4\nnothing more");
    EXPECT_TRUE(receiptThumbnail(toQ(home.path() / "broken.pdf"), QSize(96, 96)).isNull());
}

TEST_F(ReceiptStripTest, TheSameFileOnTwoRecordsIsStoredOnceAndGoesToTheTrashWithTheLast)
{
    ReceiptStrip service(platform);
    service.setRecord(shadowService);
    ReceiptStrip expense(platform);
    expense.setRecord(expense12());
    // Listens to the first strip alone: the count of 1 below means that its own attaching is told
    // once and the drop on the other strip adds nothing.
    QSignalSpy changed(&service, &ReceiptStrip::receiptsChanged);
    const auto photo = picture("pump.jpg", sidewaysJpeg());

    platform.answerFile(toQ(photo));
    click(&service, "cmdAddReceipt");
    drop(&expense, {photo});
    EXPECT_EQ(service.count(), 1);
    EXPECT_EQ(expense.count(), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(stored(), std::set<std::string>{"2026-03-10 Shadow.mrs.jpg"});
    // Two entries in the index share the one file, which is named after the record that had it
    // first.
    EXPECT_EQ(readReceiptIndex(home.moltrax() / receiptsFileName)->receipts.size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(photo)) << "attaching copies";

    // Asked first; No keeps it.
    select(service, 0);
    platform.answerNo();
    click(&service, "cmdRemoveReceipt");
    EXPECT_EQ(platform.lastMessage().text, "Take the receipt \"pump.jpg\" off this record?");
    EXPECT_EQ(platform.lastMessage().style, MessageStyle::YesNoQuestion);
    EXPECT_EQ(platform.lastMessage().title, "Remove Receipt");
    EXPECT_EQ(service.count(), 1);

    // From one of its two records: the file stays for the other.
    platform.answerYes();
    // The trash folder is made when something first goes into it, so its absence below shows that
    // nothing was thrown away.
    click(&service, "cmdRemoveReceipt");
    EXPECT_EQ(service.count(), 0);
    EXPECT_EQ(stored(), std::set<std::string>{"2026-03-10 Shadow.mrs.jpg"});
    EXPECT_FALSE(std::filesystem::exists(trash()));

    // From its last, by the Delete key: to the desktop's trash, never deleted.
    select(expense, 0);
    platform.answerYes();
    QTest::keyClick(control<QListView>(&expense, "lstReceipts"), Qt::Key_Delete);
    EXPECT_EQ(expense.count(), 0);
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(readBytes(trash() / "2026-03-10 Shadow.mrs.jpg"), sidewaysJpeg().toStdString());
    // One question answered No and two answered Yes; attaching and dropping raised no message.
    EXPECT_EQ(platform.messages.size(), 3u)
        << "the three questions only: " << platform.messageTexts().join("\n").toStdString();
}

TEST_F(ReceiptStripTest, DeletingARecordTakesOffAllItsReceiptsAndTrashesThoseNoOtherHas)
{
    const auto shared = picture("shared.jpg", sidewaysJpeg());
    writeTwoPagePdf(toQ(home.path() / "Pictures" / "invoice.pdf"));
    const auto today = 2026y / April / 2d;
    // The photo goes to this record first and so bears its name, even after only the expense still
    // has it.
    ASSERT_TRUE(attachReceipt(home.moltrax(), shared, shadowService, today));
    ASSERT_TRUE(attachReceipt(home.moltrax(), shared, expense12(), today));
    ASSERT_TRUE(attachReceipt(home.moltrax(), home.path() / "Pictures" / "invoice.pdf", shadowService, today));

    // The PDF belonged to this record alone and goes to the trash; the photo stays for the
    // expense.
    ASSERT_TRUE(takeOffAllReceipts(home.moltrax(), shadowService));
    EXPECT_EQ(stored(), std::set<std::string>{"2026-03-10 Shadow.mrs.jpg"});
    EXPECT_TRUE(std::filesystem::exists(trash() / "2026-03-10 Shadow.mrs.pdf"));
    EXPECT_TRUE(receiptsOf(home.moltrax(), shadowService)->empty());
    EXPECT_EQ(receiptsOf(home.moltrax(), expense12())->size(), 1u);
}

TEST_F(ReceiptStripTest, SaysWhyAFileCouldNotBeAttachedAndTakesNothingWithoutARecord)
{
    ReceiptStrip strip(platform);
    EXPECT_FALSE(strip.isEnabled()) << "a record not saved yet has nowhere to keep receipts";
    strip.setRecord(shadowService);
    EXPECT_TRUE(strip.isEnabled());
    EXPECT_FALSE(control<QPushButton>(&strip, "cmdRemoveReceipt")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(&strip, "cmdViewReceipt")->isEnabled());

    // The extension says JPEG but the content is plain text, so the refusal must come from looking
    // into the file.
    const auto notes = picture("notes.jpg", "Invoice 42, total 12.50");
    platform.answerFile(toQ(notes));
    click(&strip, "cmdAddReceipt");
    EXPECT_EQ(platform.lastMessage().text,
              "The file could not be attached:\n" + toQ(notes) + "\nit is not a photo, a scan or a PDF.");
    EXPECT_EQ(strip.count(), 0);
    // Cancelling the file dialog is no failure: the message count stays at the 1 from the refusal
    // before.
    platform.answerCancel();
    click(&strip, "cmdAddReceipt");
    EXPECT_EQ(platform.messages.size(), 1u);
    // Neither the refusal nor the cancelling may leave an index behind.
    EXPECT_FALSE(std::filesystem::exists(home.moltrax() / receiptsFileName));
}

} // namespace
