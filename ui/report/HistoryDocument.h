#pragma once

#include "core/model/costs/CostReport.h"
#include "core/model/history/ServiceHistory.h"
#include "core/model/plan/PartsDue.h"
#include "core/records/FileError.h"
#include "ui/platform/LocalePage.h"

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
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

// What the report tells of the costs, when there are any: each service's lines, and for each motorcycle of the
// history (in its order) its costs by year and by category and a mile, in one currency.
struct HistoryBikeCosts {
    std::vector<std::pair<int, std::int64_t>> byYear; // year and total, oldest first
    CostFigures allTime;
};
struct HistoryCosts {
    std::string currency;
    std::map<std::string, std::vector<ServiceCostLine>> serviceLines; // by service file name
    std::vector<HistoryBikeCosts> motorcycles;
    // Photos, scans and PDFs put after the history, a page each (a PDF's every page), with the name they are
    // shown under.
    std::vector<std::pair<std::filesystem::path, QString>> receipts;
};

// The costs of the history's motorcycles from the costs files of the folder, in `currency`; with `withReceipts`,
// their receipts too. nullopt when no costs are recorded, or their files cannot be read.
std::optional<HistoryCosts> historyCostsOf(const std::filesystem::path &folder, const ServiceHistory &history,
                                           const std::string &currency, const FuelUnits &localeUnits,
                                           bool withReceipts);

// What the report tells of the tyres and other parts that wear, when any motorcycle has them: for each motorcycle
// of the history (in its order) those fitted now and what each taken off did; nullopt for one without parts.
struct HistoryParts {
    std::vector<std::optional<BikeParts>> motorcycles;
};

// The parts of the history's motorcycles from the parts file of the folder, each in its fuel log's distance unit
// (else `fallbackUnit`), as on `today`. nullopt when none has a part, or the file cannot be read.
std::optional<HistoryParts> historyPartsOf(const std::filesystem::path &folder, const ServiceHistory &history,
                                           std::chrono::year_month_day today, DistanceUnit fallbackUnit);

// Every function takes the day the report is made on, which its first page names: the caller asks the clock.

// The report as text that Qt lays out: a summary per motorcycle, every service as a table whose heading row
// repeats where the service breaks across pages, and the files that could not be read.
void buildHistoryDocument(QTextDocument &document, const ServiceHistory &history, const HistoryCovers &covers,
                          const QDate &madeOn, const HistoryCosts *costs = nullptr,
                          const HistoryParts *parts = nullptr);

// Lays the report out on the pages of a printer or a PDF writer, its page numbers at the foot of each page.
// False when nothing could be drawn, or when `cancelled` was set: it is looked at between pages, so the report
// may run on another thread.
bool renderHistory(QPagedPaintDevice &device, const ServiceHistory &history, const HistoryCovers &covers,
                   const QDate &madeOn, const std::atomic<bool> *cancelled = nullptr,
                   const HistoryCosts *costs = nullptr, const HistoryParts *parts = nullptr);

// The report as a PDF with selectable text, on pages of the locale's size; nullopt when it could not be drawn or
// was cancelled.
std::optional<QByteArray> historyPdf(const ServiceHistory &history, const HistoryCovers &covers, const QDate &madeOn,
                                     const std::atomic<bool> *cancelled = nullptr, const HistoryCosts *costs = nullptr,
                                     const HistoryParts *parts = nullptr);

// Writes the report as a PDF. A file is replaced only when the whole report was written; otherwise it stays as
// it was and the error says why; a cancel before the last page writes nothing. A device or a named pipe is
// written to in place.
std::expected<void, FileError> writeHistoryPdf(const std::filesystem::path &path, const ServiceHistory &history,
                                               const HistoryCovers &covers, const QDate &madeOn,
                                               const std::atomic<bool> *cancelled = nullptr,
                                               const HistoryCosts *costs = nullptr,
                                               const HistoryParts *parts = nullptr);

// Writes the services as CSV, replaced the same way.
std::expected<void, FileError> writeHistoryCsv(const std::filesystem::path &path, const ServiceHistory &history);

// "Service history Harley-Davidson Road King.pdf" for one motorcycle, "Service history.pdf" for several; no
// character that a file name cannot hold.
QString historyFileName(const ServiceHistory &history);

} // namespace moltrax
