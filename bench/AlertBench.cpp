#include "core/model/alert/AlertCheck.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// One tick of the alert check set beside the bare system calls it cannot do without, in the same run: the goal
// is a tick of at most twice those calls.

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::year_month_day alertDay{std::chrono::year(2013), std::chrono::March, 15d};
constexpr std::chrono::year_month_day otherDay{std::chrono::year(2013), std::chrono::March, 16d};

class AlertFolder {
public:
    explicit AlertFolder(bool withAlert)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "moltrax-alert-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        folder = pattern;
        file = folder / "nextservice.pjm";
        if (!withAlert)
            return;
        std::FILE *out = std::fopen(file.c_str(), "wb");
        if (out == nullptr)
            return;
        ready = std::fputs("\"03/15/2013\",\"Change oil\"\r\n", out) >= 0;
        ready = std::fclose(out) == 0 && ready;
    }
    ~AlertFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
    std::filesystem::path file;
    bool ready = false;
};

void tick(benchmark::State &state, bool withAlert, std::chrono::year_month_day today)
{
    AlertFolder alert(withAlert);
    if (withAlert && !alert.ready) {
        state.SkipWithError("cannot create the alert file");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(moltrax::dueServiceAlert(alert.folder, today));
}

void BM_AlertTickPresentNotDue(benchmark::State &state)
{
    tick(state, true, otherDay);
}
BENCHMARK(BM_AlertTickPresentNotDue);

// The stored day: the tick also hands the alert back.
void BM_AlertTickPresentDue(benchmark::State &state)
{
    tick(state, true, alertDay);
}
BENCHMARK(BM_AlertTickPresentDue);

void BM_AlertTickAbsent(benchmark::State &state)
{
    tick(state, false, alertDay);
}
BENCHMARK(BM_AlertTickAbsent);

// stat, open, read, close of the same one-line file: the least any tick with an alert file must do.
void BM_BareCallsPresent(benchmark::State &state)
{
    AlertFolder alert(true);
    if (!alert.ready) {
        state.SkipWithError("cannot create the alert file");
        return;
    }
    const char *path = alert.file.c_str();
    char buffer[1024];
    for (auto _ : state) {
        struct stat info {};
        benchmark::DoNotOptimize(::stat(path, &info));
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        benchmark::DoNotOptimize(::read(fd, buffer, sizeof buffer));
        ::close(fd);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareCallsPresent);

// The stat of a missing file: the least any tick without an alert file must do.
void BM_BareCallsAbsent(benchmark::State &state)
{
    AlertFolder alert(false);
    const char *path = alert.file.c_str();
    for (auto _ : state) {
        struct stat info {};
        benchmark::DoNotOptimize(::stat(path, &info));
    }
}
BENCHMARK(BM_BareCallsAbsent);

} // namespace
