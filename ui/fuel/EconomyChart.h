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
    // The size it has in the fuel log window at the window's first size; it grows and shrinks with the window.
    static constexpr QSize windowSize{392, 446};

    explicit EconomyChart(QWidget *parent = nullptr);

    // `economies` stands beside `fillUps`, as economies() gives it.
    void draw(std::span<const FillUp> fillUps, std::span<const std::optional<double>> economies,
              std::optional<double> average, EconomyUnit unit);
    // How many fill-ups the economy line runs through.
    qsizetype points() const;

    QSize sizeHint() const override { return windowSize; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // As many dates under the chart as fit beside each other, up to five.
    void fitDateTicks();
};

} // namespace moltrax
