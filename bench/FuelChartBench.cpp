/*
 * Times the drawing of the economy chart for a large tracker export, once with the import done
 * beforehand and once with reading and merging inside the timed loop. Both go through drawChart,
 * which works out the figures and paints the chart into an image in memory. The file has its own
 * main, which hands over to runWindowBenchmarks.
 */
#include "TrackerExport.h"
#include "WindowBench.h"
#include "core/model/fuel/FuelEconomy.h"
#include "core/model/fuel/FuelLog.h"
#include "core/model/imports/FuelImport.h"
#include "ui/fuel/EconomyChart.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using namespace moltrax;
using namespace moltrax::bench;
using namespace std::chrono_literals;

const FuelUnits units = defaultFuelUnits("en_US");
// A fixed day instead of the clock, so the summary covers the same periods in every run.
constexpr auto today = 2072y / 1 / 1;

// Draws the chart as the window shows it, into an image of the window's chart size.
void drawChart(EconomyChart &chart, std::span<const FillUp> fillUps)
{
    // Worked out anew on each call, so the figures count towards both timings.
    const auto economy = economies(fillUps, units.economy);
    chart.draw(fillUps, economy, fuelSummary(fillUps, units, today).allTime.economy, units.economy);
    QImage image(EconomyChart::windowSize, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    chart.render(&painter);
    benchmark::DoNotOptimize(image.constBits());
}

void BM_DrawTheChartOfTenThousandFillUps(benchmark::State &state)
{
    // Imported once, ahead of the loop, so this benchmark leaves the import out.
    const auto log = importFuelCsv(trackerExport(), {}, {})->toAdd;
    EconomyChart chart;
    chart.resize(EconomyChart::windowSize);
    for (auto _ : state)
        drawChart(chart, log);
}
BENCHMARK(BM_DrawTheChartOfTenThousandFillUps)->Unit(benchmark::kMillisecond);

// What the window does on OK: the file read, the fill-ups merged into the log, and their chart drawn.
void BM_ImportTenThousandFillUpsAndDrawTheirChart(benchmark::State &state)
{
    const std::string csv = trackerExport();
    EconomyChart chart;
    chart.resize(EconomyChart::windowSize);
    for (auto _ : state) {
        auto preview = importFuelCsv(csv, {}, {});
        // A partial import would time less work, so it ends the benchmark with an error.
        if (!preview || preview->toAdd.size() != fillUpCount) {
            state.SkipWithError("the export did not import whole");
            break;
        }
        // Starts empty on each pass; a log kept between passes would already hold these fill-ups
        // when they are merged.
        std::vector<FillUp> log;
        mergeFillUps(log, preview->toAdd);
        drawChart(chart, log);
    }
}
BENCHMARK(BM_ImportTenThousandFillUpsAndDrawTheirChart)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return moltrax::bench::runWindowBenchmarks(argc, argv);
}
