/*
 * Gives charts one common look through small functions that each set up one part, and empties a
 * chart so that it can be filled again.
 */
#include "ui/forms/ChartLook.h"

#include "ui/forms/Fonts.h"
#include "ui/forms/LaidOut.h"

#include <QtCharts/QLegend>

namespace moltrax {

void setUpChartView(QChartView *view)
{
    view->setRenderHint(QPainter::Antialiasing);
    // A picture to look at: the keyboard passes it by.
    view->setFocusPolicy(Qt::NoFocus);
    view->viewport()->setFocusPolicy(Qt::NoFocus);
    view->setBackgroundBrush(laidOut::black);
    QChart *chart = view->chart();
    chart->setBackgroundBrush(laidOut::black);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
}

void styleChartLegend(QChart *chart)
{
    chart->legend()->setLabelColor(Qt::white);
    chart->legend()->setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25));
    chart->legend()->setAlignment(Qt::AlignBottom);
}

void styleAxisLabels(QAbstractAxis *axis, const QFont &font)
{
    axis->setLabelsFont(font);
    axis->setLabelsColor(Qt::white);
    axis->setLinePenColor(chartLook::lightGrey);
    axis->setGridLineColor(chartLook::gridGrey);
}

// Labels and title share the one font passed in.
void styleAxis(QAbstractAxis *axis, const QFont &font)
{
    styleAxisLabels(axis, font);
    axis->setTitleFont(font);
    axis->setTitleBrush(Qt::white);
}

// Removing the series also deletes them, so pointers to old series or axes must not be used after
// this call.
void clearChart(QChart *chart)
{
    chart->removeAllSeries();
    // axes() returns a list of its own, so removing axes inside the loop does not disturb it.
    for (QAbstractAxis *axis : chart->axes()) {
        // removeAxis hands ownership back to the caller, hence the delete.
        chart->removeAxis(axis);
        delete axis;
    }
}

} // namespace moltrax
