#include "ui/forms/LaidOut.h"

#include "support/Drive.h"
#include "support/WindowFixture.h"

#include <QApplication>

using namespace moltrax;
using namespace moltrax::testing;

namespace {

class LaidOutTest : public WindowFixture {};

// The windows beyond the original program's close on Escape as a dialog does, from whichever box has the focus.
TEST_F(LaidOutTest, EscapeClosesTheWindow)
{
    for (WindowId id : {WindowId::frmMaintenancePlan, WindowId::frmFuelLog, WindowId::frmCosts, WindowId::frmParts}) {
        SCOPED_TRACE(windowName(id).toStdString());
        Form *window = open(id);
        ASSERT_NE(window, nullptr);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        ASSERT_EQ(focused->window(), window);
        QTest::keyClick(focused, Qt::Key_Escape);
        settle();
        EXPECT_FALSE(registry.isLoaded(id));
    }
}

} // namespace
