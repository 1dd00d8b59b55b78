/*
 * Checks that a list cell too narrow for its text offers the whole text as a tooltip. tipOf plays
 * the resting pointer by sending the list a help event and reading back Qt's one shared tooltip.
 * The first test does this on a bare list with chosen column widths, the second on the maintenance
 * plan window after a long text has been typed and saved.
 */
#include "ui/forms/CutTextTips.h"

#include "core/model/service/ServiceFile.h"
#include "support/Drive.h"
#include "support/WindowFixture.h"
#include "support/files/SampleRecords.h"
#include "ui/forms/LaidOut.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QTreeWidget>

using namespace moltrax;
using namespace moltrax::testing;

namespace {

// The tooltip a rider resting the pointer on the cell would see; empty for none.
QString tipOf(QTreeWidget *list, QTreeWidgetItem *item, int column)
{
    // The tooltip is shared by the whole program and may take a moment to hide; one left from an
    // earlier call would be taken for this cell's.
    QToolTip::hideText();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    // A few pixels inside the cell, in the viewport's coordinates, because the viewport receives
    // the event.
    const QPoint at = list->visualItemRect(item).topLeft() + QPoint(list->columnViewportPosition(column) + 4, 4);
    QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    // sendEvent returns after the event has been handled, so the tooltip can be read straight
    // away.
    QCoreApplication::sendEvent(list->viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST(CutTextTips, ACellCutShortShowsItsWholeText)
{
    const QString longText = QStringLiteral("Inspect the belt for cracks and fraying, and set its deflection by the "
                                            "book while the engine is cold");
    QTreeWidget list;
    list.setColumnCount(2);
    // At 120 pixels the long sentence is cut while "short" fits, giving both cases in one row.
    list.setColumnWidth(0, 120);
    list.setColumnWidth(1, 120);
    list.resize(300, 200);
    auto *cut = new QTreeWidgetItem(&list, {longText, QStringLiteral("short")});
    auto *own = new QTreeWidgetItem(&list, {longText});
    // A tooltip the item already has must win over the cut text.
    own->setToolTip(0, QStringLiteral("its own"));
    tipCutText(&list);
    tipCutText(&list); // once is enough
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));

    EXPECT_EQ(tipOf(&list, cut, 0), longText);
    EXPECT_EQ(tipOf(&list, cut, 1), QString()) << "a text that fits needs no tooltip";
    EXPECT_EQ(tipOf(&list, own, 0), "its own");

    // The extra 40 pixels leave room for the indentation and margins around the text.
    list.setColumnWidth(0, list.fontMetrics().horizontalAdvance(longText) + 40);
    EXPECT_EQ(tipOf(&list, cut, 0), QString()) << "widened, nothing is cut";
}

class CutTextTipsWindows : public WindowFixture {};

// Every window's lists do it, the plan's "What to do" among them.
TEST_F(CutTextTipsWindows, ThePlansWhatToDoShowsItsWholeText)
{
    ASSERT_TRUE(writeServiceFile(home.moltrax() / "visit.mrs", roadKingVisit("2026-01-10", "900")));
    Form *plan = open(WindowId::frmMaintenancePlan);
    ASSERT_NE(plan, nullptr);
    auto *items = control<QTreeWidget>(plan, "lstItems");
    ASSERT_GT(items->topLevelItemCount(), 0);
    items->setCurrentItem(items->topLevelItem(0));
    const QString longText = QStringLiteral("Drain it warm, change the filter and the crush washer, fill to the "
                                            "upper mark and check it again after a short ride, every time");
    type(plan, "txtAction", longText);
    click(plan, "cmdSaveItem");
    // Fetched again after the save, so that no pointer from before it is used should the list have
    // been refilled.
    QTreeWidgetItem *changed = items->currentItem();
    ASSERT_NE(changed, nullptr);
    ASSERT_EQ(changed->text(1), longText);
    EXPECT_EQ(tipOf(items, changed, 1), longText);
}

} // namespace
