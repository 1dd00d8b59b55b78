/*
 * Shows the whole text of a list cell as a tooltip when its column is too narrow for it.
 * tipCutText puts an event filter on a view's viewport. On a tooltip request the filter finds the
 * cell under the mouse, asks the cell's delegate how wide it wants to be, and takes the event over
 * only when that exceeds the cell. Other events go on to the view's usual handling.
 */
#include "ui/forms/CutTextTips.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QHelpEvent>
#include <QStyleOptionViewItem>
#include <QToolTip>

namespace moltrax {

namespace {

// Watches one view's viewport, where its tooltip events arrive.
class CutTextTipFilter final : public QObject {
public:
    // The view is also the parent, so the filter is deleted with it and does not outlive the
    // pointer it keeps.
    explicit CutTextTipFilter(QAbstractItemView *view) : QObject(view), view(view) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip || watched != view->viewport())
            return false;
        const auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = view->indexAt(help->pos());
        if (!index.isValid() || index.data(Qt::ToolTipRole).isValid())
            return false;
        const QString text = index.data(Qt::DisplayRole).toString();
        const QRect cell = view->visualRect(index);
        if (text.isEmpty() || !isCut(index, cell))
            return false;
        // Given the cell's rectangle, Qt hides the tooltip once the mouse leaves that cell.
        QToolTip::showText(help->globalPos(), text, view->viewport(), cell);
        return true;
    }

private:
    // Cut when the delegate needs more width for the cell than the column gives it, its margins and icon included.
    bool isCut(const QModelIndex &index, const QRect &cell) const
    {
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.widget = view;
        option.rect = cell;
        option.font = view->font();
        option.fontMetrics = view->fontMetrics();
        option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(16, 16);
        option.textElideMode = view->textElideMode();
        QAbstractItemDelegate *delegate = view->itemDelegateForIndex(index);
        return delegate && delegate->sizeHint(option, index).width() > cell.width();
    }

    QAbstractItemView *view;
};

} // namespace

void tipCutText(QAbstractItemView *view)
{
    static const char *const tipped = "moltraxCutTextTips";
    // The property marks a view already served, so a repeated call does not stack a second filter.
    if (view->property(tipped).toBool())
        return;
    view->setProperty(tipped, true);
    view->viewport()->installEventFilter(new CutTextTipFilter(view));
}

void tipCutTextIn(QWidget *window)
{
    // Finds only the views that exist now, so the window's lists must be built first.
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>())
        tipCutText(view);
}

} // namespace moltrax
