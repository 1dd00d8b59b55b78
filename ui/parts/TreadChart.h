#pragma once

#include <QPointF>
#include <QString>
#include <QtCharts/QChartView>

#include <optional>
#include <span>

namespace moltrax {

// A tyre's tread depth over the distance it has done, with the least tread it may wear down to as a level line:
// black and orange as the other charts of the program are.
class TreadChart final : public QChartView {
    Q_OBJECT
public:
    explicit TreadChart(QWidget *parent = nullptr);

    // Each reading as (distance, depth); `depthUnit` and `distanceUnit` name the axes ("mm", "mi"). `empty` is
    // what the chart says when there is nothing to draw.
    void draw(std::span<const QPointF> readings, std::optional<double> minimum, const QString &depthUnit,
              const QString &distanceUnit, const QString &empty);
    // How many readings the line runs through.
    qsizetype points() const;
};

} // namespace moltrax
