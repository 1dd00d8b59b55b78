#include "ui/fuel/EconomyChart.h"

#include "ui/forms/ChartLook.h"
#include "ui/forms/Fonts.h"
#include "ui/platform/Text.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>
#include <QtCharts/QChart>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>

namespace moltrax {

namespace {

const QColor orange(255, 128, 0);

qreal msecsOf(std::chrono::year_month_day date)
{
    const QDate day(int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())));
    return qreal(day.startOfDay(Qt::UTC).toMSecsSinceEpoch());
}

} // namespace

// The view is given its chart when it is made: a chart set later leaves the view's first one to nobody.
EconomyChart::EconomyChart(QWidget *parent) : QChartView(new QChart, parent)
{
    setUpChartView(this);
    styleChartLegend(chart());
}

void EconomyChart::draw(std::span<const FillUp> fillUps, std::span<const std::optional<double>> economies,
                        std::optional<double> average, EconomyUnit unit)
{
    QChart *chart = this->chart();
    clearChart(chart);

    // The axes' figures and month names as the rider's locale writes them.
    chart->setLocale(QLocale());
    chart->setLocalizeNumbers(true);

    auto *line = new QLineSeries;
    line->setName(QStringLiteral("Economy"));
    QList<QPointF> points;
    points.reserve(qsizetype(fillUps.size()));
    for (std::size_t i = 0; i < fillUps.size() && i < economies.size(); ++i)
        if (economies[i])
            points.append({msecsOf(fillUps[i].date), *economies[i]});
    line->replace(points);
    line->setPen(QPen(orange, 2));
    // Markers help a short log and only blur a long one.
    line->setPointsVisible(points.size() <= 60);
    chart->addSeries(line);

    auto *x = new QDateTimeAxis;
    auto *y = new QValueAxis;
    const QFont font = designFont(QStringLiteral("MS Sans Serif"), 8.25);
    styleAxis(x, font);
    styleAxis(y, font);
    y->setTitleText(toQ(std::string(unitSymbol(unit))));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    line->attachAxis(x);
    line->attachAxis(y);

    if (points.isEmpty()) {
        chart->setTitle(QStringLiteral("No economy yet: it needs two full fill-ups"));
        chart->setTitleBrush(Qt::white);
        chart->setTitleFont(font);
        // Axes without a point to place would count from 1970.
        x->setVisible(false);
        y->setVisible(false);
        return;
    }
    chart->setTitle(QString());
    const auto [low, high] = std::ranges::minmax(points, {}, &QPointF::y);
    const qreal firstDay = points.front().x(), lastDay = points.back().x();
    // A single point still needs some time around it to be drawn.
    const qreal day = 86'400'000.0;
    x->setRange(QDateTime::fromMSecsSinceEpoch(qint64(firstDay - (firstDay == lastDay ? 15 * day : 0)), Qt::UTC),
                QDateTime::fromMSecsSinceEpoch(qint64(lastDay + (firstDay == lastDay ? 15 * day : 0)), Qt::UTC));
    // Up to five dates, a quarter of the span apart or more: no two of them may read the same.
    const qreal days = (lastDay - firstDay) / day;
    x->setFormat(days >= 4 * 366 ? QStringLiteral("yyyy")
                 : days >= 150   ? QStringLiteral("MMM yyyy")
                                 : QStringLiteral("d MMM yyyy"));
    fitDateTicks();
    const qreal span = std::max(high.y() - low.y(), std::max(1.0, high.y() * 0.05));
    y->setRange(std::max(0.0, low.y() - span * 0.15), high.y() + span * 0.15);
    y->applyNiceNumbers();
    // As many decimals as the step between two labels needs, so that no two read the same.
    const qreal step = (y->max() - y->min()) / std::max(1, y->tickCount() - 1);
    const int decimals = step >= 1 ? 0 : step >= 0.1 ? 1 : 2;
    y->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));

    if (average) {
        auto *level = new QLineSeries;
        level->setName(QStringLiteral("Average"));
        level->append(firstDay, *average);
        level->append(lastDay, *average);
        QPen pen(chartLook::lightGrey, 1.5);
        pen.setStyle(Qt::DashLine);
        level->setPen(pen);
        chart->addSeries(level);
        level->attachAxis(x);
        level->attachAxis(y);
    }
}

void EconomyChart::resizeEvent(QResizeEvent *event)
{
    QChartView::resizeEvent(event);
    fitDateTicks();
}

void EconomyChart::fitDateTicks()
{
    const QList<QAbstractAxis *> axes = chart()->axes(Qt::Horizontal);
    auto *x = axes.isEmpty() ? nullptr : qobject_cast<QDateTimeAxis *>(axes.front());
    if (!x || !x->isVisible())
        return;
    // A date of a long month name, with a gap either side; the value axis and the margins take about 70 pixels.
    const QString sample =
        chart()->locale().toString(QDateTime(QDate(2000, 9, 28), QTime(12, 0), Qt::UTC), x->format());
    const int each = QFontMetrics(x->labelsFont()).horizontalAdvance(sample) + 16;
    const int room = std::max(0, width() - 70);
    x->setTickCount(std::clamp(room / std::max(1, each) + 1, 2, 5));
}

qsizetype EconomyChart::points() const
{
    const QList<QAbstractSeries *> series = chart()->series();
    return series.isEmpty() ? 0 : static_cast<QLineSeries *>(series.front())->count();
}

} // namespace moltrax
