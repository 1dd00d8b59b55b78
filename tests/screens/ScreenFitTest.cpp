#include "support/WindowFixture.h"
#include "ui/forms/Artwork.h"
#include "ui/forms/Twips.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

using namespace moltrax;
using namespace moltrax::testing;

namespace {

// Run once a screen (tests/CMakeLists.txt): 1600 x 1000 pixels at scale 1, at 150% and at 200%.
class ScreenFitTest : public WindowFixture {
protected:
    static bool scaled() { return QGuiApplication::primaryScreen()->devicePixelRatio() != 1; }

    // Every control of a form that scrolls can be brought into view by its scroll bars, as much of it as the form
    // itself shows (a guide's text runs past its window's edge by design).
    static void expectReachable(QScrollArea *scroller)
    {
        QWidget *form = scroller->widget();
        const QRect view = scroller->viewport()->rect();
        for (QWidget *control : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const QRect shown = control->geometry() & form->rect();
            if (control->isHidden() || shown.isEmpty())
                continue;
            // Scrolled as far as the bars let it go towards the control's top left corner; a control larger than
            // the view can be seen from that corner on.
            scroller->horizontalScrollBar()->setValue(shown.left());
            scroller->verticalScrollBar()->setValue(shown.top());
            const bool fits = shown.width() <= view.width() && shown.height() <= view.height();
            const QRect seen(form->mapTo(scroller->viewport(), shown.topLeft()), fits ? shown.size() : QSize(1, 1));
            EXPECT_TRUE(view.contains(seen)) << control->objectName().toStdString() << " cannot be reached";
        }
    }
};

TEST_F(ScreenFitTest, EveryWindowOpensInsideTheScreenAndEveryControlCanBeReached)
{
    const WindowId windows[] = {WindowId::frmMain2,
                                WindowId::frmService,
                                WindowId::frmServiceCalculator,
                                WindowId::frmServiceDate,
                                WindowId::frmTrip,
                                WindowId::frmCustom,
                                WindowId::frmBeforeAfter,
                                WindowId::frmEngine,
                                WindowId::frmBrakes,
                                WindowId::frmTransmission,
                                WindowId::frmElectrical,
                                WindowId::frmChassis,
                                WindowId::frmLubrication,
                                WindowId::frmMaintenancePlan,
                                WindowId::frmFuelLog};
    for (const WindowId id : windows) {
        SCOPED_TRACE(windowName(id).toStdString());
        Form *window = open(id);
        ASSERT_NE(window, nullptr);
        const QRect area = window->screen()->availableGeometry();
        EXPECT_TRUE(area.contains(window->frameGeometry()))
            << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
            << window->frameGeometry().width() << "x" << window->frameGeometry().height();
        auto *scroller = window->findChild<QScrollArea *>(QStringLiteral("formScroller"));
        if (!scaled()) {
            EXPECT_EQ(scroller, nullptr) << "a window that fits does not scroll";
        } else if (id == WindowId::frmMain2) {
            EXPECT_NE(scroller, nullptr) << "the main window is larger than the scaled screen";
        }
        if (scroller)
            expectReachable(scroller);
        registry.unload(id);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ScreenFitTest, ArtworkIsDrawnForTheScreensPixels)
{
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    const QPixmap wrench = artwork("wrench.svg", QSize(34, 34));
    EXPECT_EQ(wrench.devicePixelRatio(), ratio);
    EXPECT_EQ(wrench.deviceIndependentSize(), QSizeF(34, 34));
}

// At 100% only (tests/CMakeLists.txt): on the scaled screens these windows are larger than the screen.
TEST_F(ScreenFitTest, AWindowThatFitsKeepsItsSize)
{
    const struct {
        WindowId id;
        QSize twipsSize;
    } cases[] = {
        {WindowId::frmMain2, {15435, 9690}},
        {WindowId::frmCustom, {18840, 9540}},
        {WindowId::frmBeforeAfter, {14865, 7155}},
    };
    for (const auto &c : cases) {
        Form *window = open(c.id);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->size(), QSize(twips(c.twipsSize.width()), twips(c.twipsSize.height())))
            << windowName(c.id).toStdString();
        registry.unload(c.id);
    }
}

} // namespace
