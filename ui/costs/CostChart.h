#pragma once

#include "core/model/costs/CostReport.h"

#include <QtCharts/QChartView>

#include <span>

namespace moltrax {

// The costs of each month of a period as bars, in the program's colours.
class CostChart final : public QChartView {
    Q_OBJECT
public:
    explicit CostChart(QWidget *parent = nullptr);
    void draw(std::span<const MonthTotal> months, const std::string &currency);
};

} // namespace moltrax
