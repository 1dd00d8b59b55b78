#include "WindowBench.h"
#include "core/model/costs/Receipts.h"
#include "ui/costs/ReceiptModel.h"
#include "ui/costs/ReceiptStrip.h"
#include "ui/platform/MoltraxFolder.h"
#include "ui/platform/Platform.h"
#include "ui/platform/Text.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using namespace moltrax;
using namespace moltrax::bench;
using namespace std::chrono;

constexpr int receiptCount = 200;
const ReceiptRecord service = ReceiptRecord::service("Shadow.mrs", 2026y / March / 10d);

// A home of its own whose Moltrax folder holds 200 receipts of one service: photos of 4000 x 3000 pixels, as a
// phone takes them.
class ReceiptHome {
public:
    ReceiptHome()
    {
        qputenv("HOME", dir.path().toUtf8());
        qputenv("XDG_DOCUMENTS_DIR", (dir.path() + "/Documents").toUtf8());
        const std::filesystem::path photos = toPath(dir.path()) / "photos";
        std::filesystem::create_directories(photos);
        QImage photo(4000, 3000, QImage::Format_RGB32);
        for (int i = 0; i < receiptCount; ++i) {
            photo.fill(QColor::fromHsv(i * 7 % 360, 160, 230));
            QPainter painter(&photo);
            painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 200));
            painter.drawText(photo.rect(), Qt::AlignCenter, QStringLiteral("Receipt %1").arg(i));
            painter.end();
            const std::filesystem::path name = photos / ("IMG_" + std::to_string(1000 + i) + ".jpg");
            photo.save(toQ(name), "JPEG", 85);
            if (!attachReceipt(moltraxFolder(), name, service, 2026y / April / 2d))
                ok = false;
        }
    }
    bool ok = true;

private:
    QTemporaryDir dir;
};

// The window's part that opens with the service: built, given its record, shown and painted. Thumbnails are made
// off the window thread for the receipts in sight only, so this stays well under 300 ms however many there are.
void BM_OpenAStripOf200Receipts(benchmark::State &state)
{
    static ReceiptHome home;
    if (!home.ok) {
        state.SkipWithError("the receipts could not be attached");
        return;
    }
    QuietPlatform platform;
    std::int64_t madeBeforePainted = 0;
    for (auto _ : state) {
        auto strip = std::make_unique<ReceiptStrip>(platform);
        strip->setRecord(service);
        strip->resize(800, 600);
        strip->show();
        const QImage painted = strip->grab().toImage();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(painted.constBits());
        state.PauseTiming();
        if (strip->count() != receiptCount) {
            state.SkipWithError("the strip does not list every receipt");
            break;
        }
        for (int row = 0; row < strip->count(); ++row)
            madeBeforePainted += strip->receiptModel()->thumbnail(row).has_value();
        strip.reset();
        state.ResumeTiming();
    }
    state.counters["thumbnails_made_while_opening"] =
        benchmark::Counter(double(madeBeforePainted), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenAStripOf200Receipts)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return moltrax::bench::runWindowBenchmarks(argc, argv);
}
