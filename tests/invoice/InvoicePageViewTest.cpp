#include "ui/invoice/InvoicePageView.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace moltrax;

namespace {

// A page read on its side shows upright, and its boxes with it: a box at the top left of a page 100 x 200 as read
// lands where the turn takes that corner, and a box drawn on the view goes back to the page's own pixels.
TEST(InvoicePageView, BoxesTurnAndScaleWithThePageAndComeBackInItsOwnPixels)
{
    const struct {
        int turned;
        QSize upright;
        QRect shown; // of the box (0, 0, 10, 20) at scale 1
    } cases[] = {
        {0, {100, 200}, {0, 0, 10, 20}},
        {90, {200, 100}, {180, 0, 20, 10}},
        {180, {100, 200}, {90, 180, 10, 20}},
        {270, {200, 100}, {0, 90, 20, 10}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.turned);
        InvoicePageView view;
        QImage page(100, 200, QImage::Format_RGB32);
        page.fill(Qt::white);
        view.setPage(page, page.size(), c.turned);
        EXPECT_EQ(view.uprightSize(), c.upright);
        EXPECT_EQ(view.size(), c.upright);
        EXPECT_EQ(view.shownRect(QRect(0, 0, 10, 20)), c.shown);
        EXPECT_EQ(view.pageRect(c.shown), QRect(0, 0, 10, 20));

        view.setScale(0.5);
        EXPECT_EQ(view.size(), c.upright / 2);
        EXPECT_EQ(view.shownRect(QRect(0, 0, 10, 20)),
                  QRect(c.shown.x() / 2, c.shown.y() / 2, c.shown.width() / 2, c.shown.height() / 2));
        EXPECT_EQ(view.pageRect(view.shownRect(QRect(40, 60, 20, 30))), QRect(40, 60, 20, 30));
    }
}

// A drag draws a box; a click or a drag of a few pixels is no box.
TEST(InvoicePageView, ADragGivesTheBoxAndAClickGivesNone)
{
    InvoicePageView view;
    QImage page(400, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    view.setPage(page, page.size(), 0);
    view.setScale(2);
    view.show();
    QSignalSpy drawn(&view, &InvoicePageView::areaDrawn);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(52, 80));
    EXPECT_EQ(drawn.count(), 0);
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mouseMove(&view, QPoint(200, 150));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(100, 40));
    ASSERT_EQ(drawn.count(), 1);
    EXPECT_EQ(drawn.front().front().toRect(), QRect(50, 20, 100, 80)) << "drawn from the bottom right, at scale 2";
}

} // namespace
