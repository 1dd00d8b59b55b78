#include "ui/costs/CostChart.h"

#include "core/model/costs/Money.h"
#include "ui/forms/Fonts.h"

#include <QDate>
#include <QLocale>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QValueAxis>

#include <algorithm>

namespace moltrax {

namespace {

const QColor black(0, 0, 0);
const QColor orange(255, 128, 0);
const QColor lightGrey(200, 200, 200);
const QColor gridGrey(60, 60, 60);

void styleAxis(QAbstractAxis *axis, const QFont &font)
{
    axis->setLabelsFont(font);
    axis->setLabelsColor(Qt::white);
    axis->setLinePenColor(lightGrey);
    axis->setGridLineColor(gridGrey);
}

} // namespace

// The view is given its chart when it is made: a chart set later leaves the view's first one to nobody.
CostChart::CostChart(QWidget *parent) : QChartView(new QChart, parent)
{
    setRenderHint(QPainter::Antialiasing);
    setFocusPolicy(Qt::NoFocus);
    setBackgroundBrush(black);
    chart()->setBackgroundBrush(black);
    chart()->setBackgroundRoundness(0);
    chart()->setMargins(QMargins(4, 4, 4, 4));
    chart()->legend()->hide();
}

void CostChart::draw(std::span<const MonthTotal> months, const std::string &currency)
{
    QChart *chart = this->chart();
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    double scale = 1;
    for (int i = 0; i < minorDigits(currency); ++i)
        scale *= 10;
    auto *bars = new QBarSet(QStringLiteral("Costs"));
    bars->setColor(orange);
    bars->setBorderColor(orange);
    QStringList labels;
    double highest = 0;
    const QLocale locale;
    for (const MonthTotal &month : months) {
        const double value = static_cast<double>(month.minor) / scale;
        bars->append(value);
        highest = std::max(highest, value);
        const QDate first(int(month.month.year()), int(unsigned(month.month.month())), 1);
        // A long period names every month by its short name and year only where the year starts.
        labels << (unsigned(month.month.month()) == 1 || labels.isEmpty()
                       ? locale.toString(first, QStringLiteral("MMM yy"))
                       : locale.toString(first, QStringLiteral("MMM")));
    }
    auto *series = new QBarSeries;
    series->append(bars);
    series->setBarWidth(0.8);
    chart->addSeries(series);
    const QFont font = designFont(QStringLiteral("MS Sans Serif"), 8.25);
    auto *x = new QBarCategoryAxis;
    x->append(labels);
    styleAxis(x, font);
    // Past two years the names would crowd each other out.
    x->setLabelsVisible(months.size() <= 24);
    auto *y = new QValueAxis;
    y->setRange(0, highest > 0 ? highest * 1.1 : 1);
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("%.0f"));
    styleAxis(y, font);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
}

} // namespace moltrax
