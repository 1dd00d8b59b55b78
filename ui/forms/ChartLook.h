#pragma once

#include <QColor>
#include <QFont>
#include <QtCharts/QAbstractAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>

namespace moltrax {

// The charts' look: white on black, with a grey axis line and a dim grid.
namespace chartLook {
inline const QColor lightGrey(200, 200, 200);
inline const QColor gridGrey(60, 60, 60);
} // namespace chartLook

// The view and its chart on black, edge to edge; neither the view nor its viewport takes the keyboard's focus.
void setUpChartView(QChartView *view);

// A white legend below the chart, in the program's face.
void styleChartLegend(QChart *chart);

// An axis's labels in white on a grey line, over a dim grid.
void styleAxisLabels(QAbstractAxis *axis, const QFont &font);

// The same, and its title in white.
void styleAxis(QAbstractAxis *axis, const QFont &font);

// The chart with no series and no axes, ready to draw again.
void clearChart(QChart *chart);

} // namespace moltrax
