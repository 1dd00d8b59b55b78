#pragma once

#include "core/model/history/ServiceHistory.h"
#include "core/records/FileError.h"
#include "ui/platform/LocalePage.h"

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>

#include <atomic>
#include <expected>
#include <filesystem>
#include <optional>
#include <vector>

class QPagedPaintDevice;
class QTextDocument;

namespace moltrax {

// A motorcycle's project, shown under its name where its pages begin.
struct HistoryCover {
    QStringList description; // one line each: the motorcycle first
    QImage picture;          // may be null
};

// One for each motorcycle of the history, in its order; nullopt, or none at all past the end, for a motorcycle
// without a project.
using HistoryCovers = std::vector<std::optional<HistoryCover>>;

// Every function takes the day the report is made on, which its first page names: the caller asks the clock.

// The report as text that Qt lays out: a summary per motorcycle, every service as a table whose heading row
// repeats where the service breaks across pages, and the files that could not be read.
void buildHistoryDocument(QTextDocument &document, const ServiceHistory &history, const HistoryCovers &covers,
                          const QDate &madeOn);

// Lays the report out on the pages of a printer or a PDF writer, its page numbers at the foot of each page.
// False when nothing could be drawn, or when `cancelled` was set: it is looked at between pages, so the report
// may run on another thread.
bool renderHistory(QPagedPaintDevice &device, const ServiceHistory &history, const HistoryCovers &covers,
                   const QDate &madeOn, const std::atomic<bool> *cancelled = nullptr);

// The report as a PDF with selectable text, on pages of the locale's size; nullopt when it could not be drawn or
// was cancelled.
std::optional<QByteArray> historyPdf(const ServiceHistory &history, const HistoryCovers &covers, const QDate &madeOn,
                                     const std::atomic<bool> *cancelled = nullptr);

// Writes the report as a PDF. A file is replaced only when the whole report was written; otherwise it stays as
// it was and the error says why; a cancel before the last page writes nothing. A device or a named pipe is
// written to in place.
std::expected<void, FileError> writeHistoryPdf(const std::filesystem::path &path, const ServiceHistory &history,
                                               const HistoryCovers &covers, const QDate &madeOn,
                                               const std::atomic<bool> *cancelled = nullptr);

// Writes the services as CSV, replaced the same way.
std::expected<void, FileError> writeHistoryCsv(const std::filesystem::path &path, const ServiceHistory &history);

// "Service history Harley-Davidson Road King.pdf" for one motorcycle, "Service history.pdf" for several; no
// character that a file name cannot hold.
QString historyFileName(const ServiceHistory &history);

} // namespace moltrax
