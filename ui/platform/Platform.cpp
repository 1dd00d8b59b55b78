/*
 * Holds the parts of the platform that need no particular toolkit dialog. Both file dialogs go
 * through one routine, which leaves the asking to the virtual runFileDialog and then records the
 * choice and moves the working folder. The day watch runs two timers into one look, which compares
 * today with the last day seen.
 */
#include "ui/platform/Platform.h"

#include "core/records/WorkingFolder.h"
#include "ui/platform/InvoiceReading.h"
#include "ui/platform/Text.h"

#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace moltrax {

InvoiceReading &Platform::invoiceReader()
{
    return invoiceReading();
}

void Platform::watchDay(QObject *context, const std::function<void()> &check)
{
    auto *midnight = new QTimer(context);
    midnight->setSingleShot(true);
    auto *minute = new QTimer(context);
    minute->setTimerType(Qt::VeryCoarseTimer);
    minute->setInterval(60 * 1000);
    // Shared because each connection keeps its own copy of the lambda: a day seen by one timer
    // must count as seen for the other.
    auto seen = std::make_shared<QDate>(today());
    const auto arm = [this, midnight] {
        const QDateTime at = now();
        const qint64 untilMidnight = at.msecsTo(QDateTime(at.date().addDays(1), QTime(0, 0)));
        // A second past it, so that the clock surely reads the new day.
        midnight->start(static_cast<int>(std::clamp<qint64>(untilMidnight + 1000, 1000, 25 * 3600 * 1000)));
    };
    // Captures this, so the platform must outlive the context.
    const auto look = [this, seen, check, arm] {
        if (const QDate day = today(); day != *seen) {
            *seen = day;
            // The new day is stored first, so a check that runs an event loop is not called again
            // for the same day.
            check();
        }
        // Each look measures the wait afresh, so a clock set meanwhile cannot leave the midnight
        // timer wrong for long.
        arm();
    };
    QObject::connect(midnight, &QTimer::timeout, context, look);
    QObject::connect(minute, &QTimer::timeout, context, look);
    arm();
    minute->start();
}

bool Platform::showOpen(FileDialog &dialog, QWidget *parent)
{
    return showFileDialog(DialogKind::Open, dialog, parent);
}

bool Platform::showSave(FileDialog &dialog, QWidget *parent)
{
    return showFileDialog(DialogKind::Save, dialog, parent);
}

bool Platform::showFileDialog(DialogKind kind, FileDialog &dialog, QWidget *parent)
{
    dialog.fileName.clear();
    dialog.fileTitle.clear();
    // A dialog given no folder starts where bare names resolve, so a name typed there lands where it was shown.
    FileDialog shown = dialog;
    // Only the copy gets the default, so the next use follows the working folder again.
    if (shown.initDir.isEmpty())
        shown.initDir = toQ(workingFolder());
    const QString chosen = runFileDialog(kind, shown, parent);
    if (chosen.isEmpty())
        return false;
    const QFileInfo info(chosen);
    dialog.fileName = info.absoluteFilePath();
    dialog.fileTitle = info.fileName();
    setWorkingFolder(toPath(info.absolutePath()));
    return true;
}

QStringList qtNameFilters(const QString &filter)
{
    QStringList result;
    const QStringList items = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    // "Scans|*.png;*.jpg|" gives "Scans (*.png *.jpg)"; a last item without a partner is dropped.
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        const QString &description = items[i];
        const QString pattern = QString(items[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the parentheses; keep the description as the user sees it.
        if (description.contains(QLatin1Char('(') + pattern + QLatin1Char(')')))
            result << description;
        else
            result << description + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return result;
}

} // namespace moltrax
