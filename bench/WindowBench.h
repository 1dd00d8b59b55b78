#pragma once

#include "ui/platform/Platform.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <atomic>
#include <functional>
#include <optional>

// What the benchmarks of a window or a control share: a platform that is asked nothing, and a main that runs
// them off any screen.
namespace moltrax::bench {

// The window or control asks nothing of the platform while it opens and draws: every question has its plainest
// answer, and work with a progress dialog runs at once.
class QuietPlatform final : public Platform {
public:
    Answer message(const QString &, MessageStyle, const QString &) override { return Answer::Ok; }
    QString input(const QString &, const QString &) override { return {}; }
    bool printWindow(QWidget *, const QString &, PageOrientation) override { return false; }
    bool printPages(const QString &, const std::function<bool(QPagedPaintDevice &)> &, QWidget *) override
    {
        return false;
    }
    bool runWithProgress(const QString &, const QString &, const std::function<bool(const std::atomic<bool> &)> &work,
                         QWidget *) override
    {
        std::atomic<bool> cancelled = false;
        return work(cancelled);
    }
    std::optional<int> choose(const QString &, const QString &, const QStringList &) override { return {}; }
    void openWithDesktop(const QString &, const std::function<void()> &) override {}
    WebView *createWebView(QWidget *) override { return nullptr; }
    void notify(const QString &, const QString &, const std::function<void(bool)> &sent,
                const std::function<void()> &) override
    {
        sent(false);
    }
    bool anotherInstanceRunning() override { return false; }
    void whenStartedAgain(QObject *, const std::function<void(const QString &)> &) override {}
    void tellRunningInstance(const QString &) override {}
    void endProgram() override {}

protected:
    QString runFileDialog(DialogKind, const FileDialog &, QWidget *) override { return {}; }
};

// Drawn off any screen unless told otherwise, as a machine without a display runs it.
inline int runWindowBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace moltrax::bench
