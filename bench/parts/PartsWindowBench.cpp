/*
 * Times opening the parts window on data read from disk. A home folder is filled once, with the
 * environment pointed into a temporary directory before the Moltrax folder is asked for. Each
 * iteration then shows the window through a registry, looks up its list of fitted parts, and
 * checks and closes it with the clock stopped. A failure to write the data or an unexpected list
 * ends the run with an error instead of a figure.
 */
#include "WindowBench.h"
#include "core/model/fuel/FuelLog.h"
#include "core/model/parts/Parts.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/parts/frmParts.h"
#include "ui/platform/MoltraxFolder.h"
#include "ui/platform/Platform.h"
#include "ui/platform/Text.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <chrono>

// Twenty years of one motorcycle in its Moltrax folder: 2000 fill-ups, and 104 parts (13 of each of the eight
// kinds, each fitted and taken off in turn, the last of each on now) with 3 tread readings a tyre. The parts window
// opened on it: the files read, the figures worked out, both lists filled and the chosen part's chart drawn.

namespace {

using namespace moltrax;
using namespace moltrax::bench;
using namespace std::chrono;

const FuelBike bike{"1HD1", "2004", "Harley-Davidson", "Road King"};
constexpr year_month_day first = 2006y / 1 / 1d;
constexpr int span = 20 * 365;

year_month_day dayAfter(int days)
{
    return year_month_day(sys_days(first) + std::chrono::days(days));
}

class TwentyYearsHome {
public:
    TwentyYearsHome()
    {
        qputenv("HOME", dir.path().toUtf8());
        qputenv("XDG_DOCUMENTS_DIR", (dir.path() + "/Documents").toUtf8());
        FuelLog log;
        BikeFuelLog &fuel = log.logOf(bike);
        for (int i = 0; i < 2000; ++i) {
            FillUp fillUp;
            // Multiplying before dividing spreads the fill-ups evenly in whole days: i = 1 gives
            // 7300 / 2000 = day 3, i = 1999 gives day 7296.
            fillUp.date = dayAfter(i * span / 2000);
            fillUp.odometer = 1000 + i * 75.0;
            fillUp.quantity = 4;
            fuel.fillUps.push_back(fillUp);
        }
        PartsList parts;
        constexpr int count = 13;
        for (const PartKindInfo &kind : partKinds)
            for (int n = 0; n < count; ++n) {
                // Part 0 runs from day 0 to 560 and part 1 from day 561 to 1122. Here `off` only
                // spaces the tread readings.
                const int on = n * span / count, off = (n + 1) * span / count - 1;
                Part part;
                part.bike = bike;
                part.kind = std::string(kind.symbol);
                part.name = std::string(kind.name) + " " + std::to_string(n);
                // Nothing here takes a part off by a call of its own, yet the check after opening
                // expects one row per kind.
                const auto id = fitNewPart(parts, part, {dayAfter(on), 1000 + on * 20.0, DistanceUnit::Miles});
                ok = ok && id;
                if (id && kind.tyre)
                    for (int r = 0; r < 3; ++r)
                        ok = ok &&
                             addTreadReading(parts, *id,
                                             {{dayAfter(on + (off - on) * r / 3), std::nullopt, DistanceUnit::Miles},
                                              8.0 - 2 * r,
                                              TreadUnit::Millimetres});
            }
        ok = ok && writeFuelLog(moltraxFolder() / fuelLogFileName, log) &&
             writePartsList(moltraxFolder() / partsFileName, parts);
    }
    bool ok = true;

private:
    QTemporaryDir dir;
};

void BM_OpenThePartsWindowOnTwentyYears(benchmark::State &state)
{
    // Static, because the library may call this function several times to settle its iteration
    // count; the files are written once and stay until the program ends.
    static TwentyYearsHome home;
    if (!home.ok) {
        state.SkipWithError("the twenty years could not be written");
        return;
    }
    QuietPlatform platform;
    WindowRegistry registry(platform);
    registry.define<frmParts>(WindowId::frmParts);
    for (auto _ : state) {
        registry.show(WindowId::frmParts);
        const auto *fitted = registry.find(WindowId::frmParts)->findChild<QTreeWidget *>(QStringLiteral("lstFitted"));
        state.PauseTiming();
        if (!fitted || fitted->topLevelItemCount() != int(partKinds.size())) {
            state.SkipWithError("the window does not list a part of each kind");
            break;
        }
        registry.unload(WindowId::frmParts);
        // No event loop runs here, so deletions left to deleteLater are carried out now, off the
        // clock, and closed windows do not pile up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenThePartsWindowOnTwentyYears)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return moltrax::bench::runWindowBenchmarks(argc, argv);
}
