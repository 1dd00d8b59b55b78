#pragma once

#include "core/model/fuel/FuelLog.h"
#include "core/model/fuel/FuelUnits.h"

#include <QSize>
#include <QtCharts/QChartView>

#include <optional>
#include <span>
#include <vector>

namespace moltrax {

// The economy of every fill-up that has one, over time, with the average as a level line: black and orange as the
// service manager is.
class EconomyChart final : public QChartView {
    Q_OBJECT
public:
    // The size the fuel log window gives it.
    static constexpr QSize windowSize{392, 446};

    explicit EconomyChart(QWidget *parent = nullptr);

    // `economies` stands beside `fillUps`, as economies() gives it.
    void draw(std::span<const FillUp> fillUps, std::span<const std::optional<double>> economies,
              std::optional<double> average, EconomyUnit unit);
    // How many fill-ups the economy line runs through.
    qsizetype points() const;
};

} // namespace moltrax
