#include "HistoryFolder.h"
#include "core/model/history/ServiceHistory.h"
#include "ui/report/HistoryDocument.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

// The whole service history report of 500 service files, as the service manager and the command line make it:
// the files read, then every page laid out and written as PDF. The goal is under a second of CPU.

namespace {

// The whole report written as PDF into memory; its page count.
int renderPages(const moltrax::ServiceHistory &history)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    writer.setPageSize(moltrax::localePageSize());
    writer.setResolution(300);
    benchmark::DoNotOptimize(moltrax::renderHistory(writer, history, {}, QDate(2026, 12, 16)));
    return static_cast<int>(pdf.data().count("/Type /Page\n"));
}

// Notes of `kilobytes` KB, typed as short lines, in one service or spread over 100: the time
// should follow the amount printed, not the length of one field.
void historyWithNotes(benchmark::State &state, int services)
{
    const auto kilobytes = static_cast<std::size_t>(state.range(0));
    std::string notes;
    for (int line = 0; notes.size() < kilobytes * 1000 / static_cast<std::size_t>(services); ++line)
        notes += "Line " + std::to_string(line) + "\r\n";
    std::vector<moltrax::NamedService> named;
    for (int i = 0; i < services; ++i) {
        moltrax::ServiceRecord r;
        r.year = "2004";
        r.make = "Harley-Davidson";
        r.model = "Road King";
        r.date = "3/" + std::to_string(i % 28 + 1) + "/2012";
        r.odometer = std::to_string(1000 + i * 100);
        r.notes = notes;
        named.push_back({"service" + std::to_string(i) + ".mrs", r});
    }
    const moltrax::ServiceHistory history = moltrax::buildServiceHistory(std::move(named));
    int pages = 0;
    for (auto _ : state)
        pages = renderPages(history);
    state.counters["pages"] = pages;
}

void BM_NotesInOneService(benchmark::State &state)
{
    historyWithNotes(state, 1);
}
BENCHMARK(BM_NotesInOneService)
    ->Arg(125)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(1);

void BM_NotesOver100Services(benchmark::State &state)
{
    historyWithNotes(state, 100);
}
BENCHMARK(BM_NotesOver100Services)
    ->Arg(125)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(1);

void BM_HistoryReportOf500Files(benchmark::State &state)
{
    moltrax::bench::HistoryFolder files(500);
    if (!files.ready) {
        state.SkipWithError("cannot write the service files");
        return;
    }
    int pages = 0;
    for (auto _ : state) {
        const auto history = moltrax::readServiceHistory(files.folder);
        pages = renderPages(*history);
    }
    state.counters["pages"] = pages;
}
// Qt may work on threads of its own: the goal counts the CPU of the whole process.
BENCHMARK(BM_HistoryReportOf500Files)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char **argv)
{
    // Fonts need a GUI application; the report needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
