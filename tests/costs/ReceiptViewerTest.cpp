/*
 * Opens ReceiptViewer on PDFs and a picture made in a temporary home, then checks its page labels,
 * zoom and drawn images. Drawing goes on after the window is shown, so each test waits for the
 * window and then polls shownPage(), where a null image means a page not drawn or let go. The
 * fixture's PDF pages are red at even indexes and blue at odd ones, which tells whether the right
 * page was drawn.
 */
#include "ui/costs/ReceiptViewer.h"
#include "costs/ReceiptFixtures.h"
#include "support/Drive.h"
#include "support/TempHome.h"
#include "ui/platform/Text.h"

#include <QScrollBar>

#include <gtest/gtest.h>

using namespace moltrax;
using namespace moltrax::testing;

namespace {

// True once every page has an image and, if a size is given, has it at that size. The default
// QSize is invalid and so skips the size check. Sizes are compared in device-independent pixels:
// 800 x 1000 pixels at a ratio of 2 count as 400 x 500. With no pages it is true at once, so check
// pageCount() where that matters.
bool drawn(const ReceiptViewer &viewer, QSize size = {})
{
    for (int page = 0; page < viewer.pageCount(); ++page) {
        const QImage image = viewer.shownPage(page);
        if (image.isNull() || (size.isValid() && image.deviceIndependentSize().toSize() != size))
            return false;
    }
    return true;
}

TEST(ReceiptViewer, ShowsAPdfsPagesOneBelowTheOtherAndZooms)
{
    TempHome home;
    const QString pdf = toQ(home.path() / "invoice.pdf");
    writeTwoPagePdf(pdf);
    ReceiptViewer viewer(pdf, QStringLiteral("invoice.pdf"));
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    ASSERT_EQ(viewer.pageCount(), 2);
    auto *page1 = control(&viewer, "lblPage1");
    auto *page2 = control(&viewer, "lblPage2");
    auto *pages = control<QScrollArea>(&viewer, "scrPages");
    // Fitted to the window's width, less its scroll bar, once the window has its size.
    const auto fitted = [&] {
        // In a viewport 400 wide, the page must be wider than 300 and at most 400.
        return page1->width() <= pages->viewport()->width() && page1->width() > pages->viewport()->width() * 3 / 4;
    };
    // One size serves for both pages, since both are A5.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fitted() && drawn(viewer, page1->size()); }, 5000));

    const QImage first = viewer.shownPage(0);
    const QImage second = viewer.shownPage(1);
    EXPECT_TRUE(looksLike(first.pixelColor(first.rect().center()), Qt::red));
    EXPECT_TRUE(looksLike(second.pixelColor(second.rect().center()), Qt::blue));
    EXPECT_GE(page2->y(), page1->y() + page1->height()) << "the second page is below the first";
    const QSize fittedSize = page1->size();
    QTest::keyClick(&viewer, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(viewer.zoom(), 1.25);
    // page1->size() is read anew at each poll, so an image left from the old zoom does not pass.
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawn(viewer, page1->size()); }, 5000));
    EXPECT_GT(page1->width(), fittedSize.width());
    QTest::keyClick(&viewer, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(&viewer, Qt::Key_Minus, Qt::ControlModifier);
    // Two steps down from 1.25 go through 1 to 0.8.
    EXPECT_DOUBLE_EQ(viewer.zoom(), 1 / 1.25);
    // An angle of 120 is one notch of a wheel, turned away from the user; with Ctrl held it zooms
    // in one step, from 0.8 back to 1. It goes to the viewport, where a scroll area gets its wheel
    // events.
    QWheelEvent wheel(QPointF(20, 20), pages->viewport()->mapToGlobal(QPointF(20, 20)), {}, QPoint(0, 120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(pages->viewport(), &wheel);
    EXPECT_DOUBLE_EQ(viewer.zoom(), 1);
    // Zooms in first, so that Ctrl+0 has something to undo.
    QTest::keyClick(&viewer, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(&viewer, Qt::Key_0, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(viewer.zoom(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawn(viewer, fittedSize); }, 5000));

    QTest::keyClick(&viewer, Qt::Key_Escape);
    EXPECT_FALSE(viewer.isVisible());
}

TEST(ReceiptViewer, DrawsALongPdfsPagesAsTheyComeInSight)
{
    TempHome home;
    const QString pdf = toQ(home.path() / "statement.pdf");
    writePdf(pdf, 12);
    ReceiptViewer viewer(pdf, QStringLiteral("statement.pdf"));
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    ASSERT_EQ(viewer.pageCount(), 12);
    // Waits until drawing has stopped as well; otherwise the last page could be null merely
    // because its turn had not come.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer.shownPage(0).isNull() && !viewer.isDrawing(); }, 5000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(viewer.shownPage(1).isNull()) << "the page below is drawn before it is scrolled to";
    EXPECT_TRUE(viewer.shownPage(11).isNull()) << "the last page is far out of sight";

    auto *bar = control<QScrollArea>(&viewer, "scrPages")->verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer.shownPage(11).isNull(); }, 5000));
    // Index 11 is odd, hence blue.
    EXPECT_TRUE(looksLike(viewer.shownPage(11).pixelColor(viewer.shownPage(11).rect().center()), Qt::blue));
    EXPECT_TRUE(viewer.shownPage(0).isNull()) << "a page far out of sight is let go";
}

TEST(ReceiptViewer, FitsAPhotoWholeOnTheScreen)
{
    TempHome home;
    const QString photo = toQ(home.path() / "tall.png");
    // Ten times as tall as wide: fitted to the width alone, it would run far below the window.
    QImage tall(300, 3000, QImage::Format_RGB32);
    tall.fill(Qt::green);
    tall.save(photo);
    ReceiptViewer viewer(photo, QStringLiteral("tall.png"));
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawn(viewer); }, 5000));
    // The room left beside panels and docks; the window's frame is measured against it, title bar
    // included.
    const QSize room = viewer.screen()->availableGeometry().size();
    EXPECT_LE(viewer.frameGeometry().width(), room.width());
    EXPECT_LE(viewer.frameGeometry().height(), room.height());
    auto *pages = control<QScrollArea>(&viewer, "scrPages");
    auto *page = control(&viewer, "lblPage1");
    EXPECT_LE(page->height(), pages->viewport()->height()) << "the whole photo in sight";
    EXPECT_EQ(control<QWidget>(&viewer, "lblProblem")->isVisible(), false);
}

} // namespace
