/*
 * Draws tread readings as one orange line over distance, with a dashed level line where a least
 * depth is given. Each draw clears the chart and builds its series and axes anew, so no reading is
 * carried over from the call before. The readings' line goes in ahead of the level line, and
 * points() counts on that order.
 */
#include "ui/parts/TreadChart.h"

#include "ui/forms/ChartLook.h"
#include "ui/forms/Fonts.h"
#include "ui/forms/LaidOut.h"

#include <QLocale>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>

namespace moltrax {

// The view is given its chart when it is made: a chart set later leaves the view's first one to nobody.
TreadChart::TreadChart(QWidget *parent) : QChartView(new QChart, parent)
{
    setUpChartView(this);
    styleChartLegend(chart());
    setMinimumSize(240, 150);
}

void TreadChart::draw(std::span<const QPointF> readings, std::optional<double> minimum, const QString &depthUnit,
                      const QString &distanceUnit, const QString &empty)
{
    QChart *chart = this->chart();
    clearChart(chart);
    chart->setLocale(QLocale());
    chart->setLocalizeNumbers(true);
    const QFont font = designFont(QStringLiteral("MS Sans Serif"), 8.25);

    auto *line = new QLineSeries;
    line->setName(QStringLiteral("Tread"));
    QList<QPointF> points(readings.begin(), readings.end());
    // Readings may come in any order; front() and back() below give the shortest and longest
    // distance only once they are sorted by x.
    std::ranges::sort(points, {}, &QPointF::x);
    line->replace(points);
    line->setPen(QPen(laidOut::orange, 2));
    line->setPointsVisible(true);
    chart->addSeries(line);

    auto *x = new QValueAxis;
    auto *y = new QValueAxis;
    styleAxis(x, font);
    styleAxis(y, font);
    x->setTitleText(distanceUnit);
    y->setTitleText(depthUnit);
    x->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // attachAxis works only for a series and an axis that are both in the chart already, so it
    // follows addSeries and addAxis.
    line->attachAxis(x);
    line->attachAxis(y);

    if (points.isEmpty()) {
        chart->setTitle(empty);
        chart->setTitleBrush(Qt::white);
        chart->setTitleFont(font);
        x->setVisible(false);
        y->setVisible(false);
        chart->legend()->setVisible(false);
        return;
    }
    chart->setTitle(QString());
    chart->legend()->setVisible(true);
    // Readings from 1000 to 5000 get 200 on each side, so 800 to 5200; a single one at 500 gets
    // 100, so 400 to 600.
    const qreal first = points.front().x(), last = points.back().x();
    // A single reading still needs some distance around it to be drawn.
    const qreal around = first == last ? std::max(100.0, first * 0.1) : (last - first) * 0.05;
    x->setRange(std::max(0.0, first - around), last + around);
    x->applyNiceNumbers();
    const auto [low, high] = std::ranges::minmax(points, {}, &QPointF::y);
    const qreal bottom = std::min(low.y(), minimum.value_or(low.y()));
    y->setRange(0, std::max(high.y(), bottom) * 1.15);
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("%.1f"));

    // Added after applyNiceNumbers has settled the distance range, so that the level runs from
    // edge to edge.
    if (minimum) {
        auto *level = new QLineSeries;
        level->setName(QStringLiteral("Least tread"));
        level->append(x->min(), *minimum);
        level->append(x->max(), *minimum);
        QPen pen(laidOut::overdue, 1.5);
        pen.setStyle(Qt::DashLine);
        level->setPen(pen);
        chart->addSeries(level);
        level->attachAxis(x);
        level->attachAxis(y);
    }
}

qsizetype TreadChart::points() const
{
    // Before the first draw there is no series, which counts as 0.
    const QList<QAbstractSeries *> series = chart()->series();
    return series.isEmpty() ? 0 : static_cast<QLineSeries *>(series.front())->count();
}

} // namespace moltrax
