#pragma once

#include "core/model/costs/CostReport.h"

#include <QtCharts/QChartView>

#include <span>

namespace moltrax {

// The costs of a period as bars, in the program's colours: each month's, or each category's.
class CostChart final : public QChartView {
    Q_OBJECT
public:
    explicit CostChart(QWidget *parent = nullptr);
    void draw(std::span<const MonthTotal> months, const std::string &currency);
    void drawCategories(std::span<const CategoryTotal> categories, const std::string &currency);

private:
    void drawBars(const QStringList &labels, const QList<qreal> &values, bool across, bool labelled);
};

} // namespace moltrax
