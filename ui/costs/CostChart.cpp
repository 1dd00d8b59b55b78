#include "ui/costs/CostChart.h"

#include "core/model/costs/CostExport.h"
#include "core/model/costs/Money.h"
#include "ui/forms/ChartLook.h"
#include "ui/forms/Fonts.h"
#include "ui/platform/Text.h"

#include <QDate>
#include <QLocale>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QHorizontalBarSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>

namespace moltrax {

namespace {

const QColor orange(255, 128, 0);

// What one major unit of the currency (a dollar, a yen) is in its minor units.
double majorUnit(const std::string &currency)
{
    double scale = 1;
    for (int i = 0; i < minorDigits(currency); ++i)
        scale *= 10;
    return scale;
}

} // namespace

// The view is given its chart when it is made: a chart set later leaves the view's first one to nobody.
CostChart::CostChart(QWidget *parent) : QChartView(new QChart, parent)
{
    setUpChartView(this);
    chart()->legend()->hide();
}

void CostChart::draw(std::span<const MonthTotal> months, const std::string &currency)
{
    const double scale = majorUnit(currency);
    QStringList labels;
    QList<qreal> values;
    const QLocale locale;
    for (const MonthTotal &month : months) {
        values << static_cast<double>(month.minor) / scale;
        const QDate first(int(month.month.year()), int(unsigned(month.month.month())), 1);
        // A long period names every month by its short name and year only where the year starts.
        labels << (unsigned(month.month.month()) == 1 || labels.isEmpty()
                       ? locale.toString(first, QStringLiteral("MMM yy"))
                       : locale.toString(first, QStringLiteral("MMM")));
    }
    // Past two years the names would crowd each other out.
    drawBars(labels, values, false, months.size() <= 24);
}

void CostChart::drawCategories(std::span<const CategoryTotal> categories, const std::string &currency)
{
    const double scale = majorUnit(currency);
    QStringList labels;
    QList<qreal> values;
    // The first category at the top, as the list beside it has it.
    for (auto it = categories.rbegin(); it != categories.rend(); ++it) {
        labels << toQ(categoryTitle(it->source, it->category));
        values << static_cast<double>(it->minor) / scale;
    }
    drawBars(labels, values, true, true);
}

void CostChart::drawBars(const QStringList &labels, const QList<qreal> &values, bool across, bool labelled)
{
    QChart *chart = this->chart();
    clearChart(chart);
    auto *bars = new QBarSet(QStringLiteral("Costs"));
    bars->setColor(orange);
    bars->setBorderColor(orange);
    bars->append(values);
    const qreal highest = values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
    QAbstractBarSeries *series = across ? static_cast<QAbstractBarSeries *>(new QHorizontalBarSeries)
                                        : static_cast<QAbstractBarSeries *>(new QBarSeries);
    series->append(bars);
    series->setBarWidth(0.8);
    chart->addSeries(series);
    const QFont font = designFont(QStringLiteral("MS Sans Serif"), 8.25);
    auto *names = new QBarCategoryAxis;
    names->append(labels);
    styleAxisLabels(names, font);
    names->setLabelsVisible(labelled);
    auto *amounts = new QValueAxis;
    amounts->setRange(0, highest > 0 ? highest * 1.1 : 1);
    amounts->applyNiceNumbers();
    amounts->setLabelFormat(QStringLiteral("%.0f"));
    styleAxisLabels(amounts, font);
    chart->addAxis(names, across ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(amounts, across ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(names);
    series->attachAxis(amounts);
}

} // namespace moltrax
