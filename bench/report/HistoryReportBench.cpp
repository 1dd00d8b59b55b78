#include "HistoryFolder.h"
#include "core/model/ServiceHistory.h"
#include "ui/report/HistoryDocument.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

// The whole service history report of 500 service files, as the service manager and the command line make it:
// the files read, then every page laid out and written as PDF. The goal is under a second of CPU.

namespace {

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
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        QPdfWriter writer(&pdf);
        writer.setPageSize(moltrax::localePageSize());
        writer.setResolution(300);
        benchmark::DoNotOptimize(moltrax::renderHistory(writer, *history, std::nullopt, QDate(2026, 12, 16)));
        pages = static_cast<int>(pdf.data().count("/Type /Page\n"));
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
