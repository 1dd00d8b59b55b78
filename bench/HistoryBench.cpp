#include "HistoryFolder.h"
#include "core/model/history/ServiceHistory.h"

#include <benchmark/benchmark.h>

// The service history of 500 service files without its page layout: every file read and checked, the services
// grouped, ordered and summed up, and the CSV made. The goal for the whole report is under a second of CPU.

namespace {

void BM_HistoryOf500Files(benchmark::State &state)
{
    moltrax::bench::HistoryFolder files(500);
    if (!files.ready) {
        state.SkipWithError("cannot write the service files");
        return;
    }
    for (auto _ : state) {
        auto history = moltrax::readServiceHistory(files.folder);
        benchmark::DoNotOptimize(moltrax::serviceHistoryCsv(*history));
    }
}
BENCHMARK(BM_HistoryOf500Files)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
