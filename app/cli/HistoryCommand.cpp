/*
 * Writes the service history as PDF and CSV, and the handover to a buyer as one zip archive.
 * writeHistory reads the history once, works out costs and parts if a PDF is wanted, and tries
 * each output, gathering failures in one status. writeHandover makes the whole archive in memory
 * before it writes, so a failure on the way leaves the named file as it was.
 */
#include "app/cli/HistoryCommand.h"

#include "app/cli/CommandSupport.h"
#include "core/model/history/ServiceHistory.h"
#include "core/records/FileError.h"
#include "ui/forms/MoneyText.h"
#include "ui/platform/MoltraxFolder.h"
#include "ui/platform/Platform.h"
#include "ui/platform/Text.h"
#include "ui/report/HandoverArchive.h"
#include "ui/report/HistoryDocument.h"

#include <QLocale>

#include <cstdio>

namespace moltrax {

int writeHistory(const QString &pdf, const QString &csv, const std::optional<QString> &vin, bool withReceipts)
{
    const auto history = readHistoryFor(moltraxFolder(), vin);
    if (!history)
        return exitFailure;
    // Costs and parts go into the PDF alone, so a run for the CSV skips reading them.
    const std::optional<HistoryCosts> costs =
        pdf.isEmpty() ? std::nullopt
                      : historyCostsOf(moltraxFolder(), *history, localeCurrency(),
                                       defaultFuelUnits(toStd(QLocale().name())), withReceipts);
    // Points into the optional above, which must live until the PDF is written; null tells the PDF
    // writers that there are no costs.
    const HistoryCosts *shownCosts = costs ? &*costs : nullptr;
    const std::optional<HistoryParts> parts =
        pdf.isEmpty() ? std::nullopt
                      : historyPartsOf(moltraxFolder(), *history, toCalendarDay(systemNow().date()),
                                       defaultFuelUnits(toStd(QLocale().name())).distance);
    const HistoryParts *shownParts = parts ? &*parts : nullptr;
    // The report lists them too; a script should hear of them all the same.
    for (const UnreadServiceFile &file : history->unread)
        std::fprintf(stderr, "moltrax: left out %s: %s\n", shown(file.fileName).c_str(), file.reason.c_str());

    // It starts as success and `complain` can only turn it to failure. A CSV written after a
    // failed PDF therefore leaves the status at 1.
    int status = exitSuccess;
    // The file as the user named it, relative or not.
    const auto complain = [&status](const char *what, const QString &name, const FileError &error) {
        std::fprintf(stderr, "moltrax: the %s could not be written to %s: %s\n", what,
                     isStandardOutput(name) ? "standard output" : shown(name).c_str(), error.reason.c_str());
        status = exitFailure;
    };
    // For standard output the PDF is drawn in memory and sent as bytes; for a file,
    // writeHistoryPdf takes the path. `bytes` stays in scope in the else branch, where it is known
    // to hold a value.
    if (isStandardOutput(pdf)) {
        // The "-" in this FileError is not shown: `complain` uses the reason and the name as the
        // user typed it.
        if (const auto bytes = historyPdf(*history, {}, systemNow().date(), nullptr, shownCosts, shownParts); !bytes)
            complain("service history", pdf, {"-", "the pages could not be drawn"});
        else if (const auto written =
                     writeStandardOutput({bytes->constData(), static_cast<std::size_t>(bytes->size())});
                 !written)
            complain("service history", pdf, written.error());
    } else if (!pdf.isEmpty()) {
        if (const auto written =
                writeHistoryPdf(toPath(pdf), *history, {}, systemNow().date(), nullptr, shownCosts, shownParts);
            !written)
            complain("service history", pdf, written.error());
    }
    if (isStandardOutput(csv)) {
        if (const auto written = writeStandardOutput(serviceHistoryCsv(*history)); !written)
            complain("service list", csv, written.error());
    } else if (!csv.isEmpty()) {
        if (const auto written = writeHistoryCsv(toPath(csv), *history); !written)
            complain("service list", csv, written.error());
    }
    return status;
}

int writeHandover(const QString &file, const std::optional<QString> &vin)
{
    const QLocale locale;
    // The VIN is turned into a motorcycle key with its other parts empty; no VIN gives nullopt,
    // which stands for every motorcycle.
    const auto entries =
        handoverEntries(moltraxFolder(), vin ? std::optional(motorcycleKey(toStd(*vin), "", "", "")) : std::nullopt,
                        toCalendarDay(systemNow().date()), defaultFuelUnits(toStd(locale.name())), localeCurrency());
    if (!entries) {
        std::fprintf(stderr, "moltrax: the handover archive could not be made: %s: %s\n",
                     shown(entries.error().path).c_str(), entries.error().reason.c_str());
        return exitFailure;
    }
    // This failure is a plain text without a path, unlike the one above, because the entries are
    // already in memory.
    const auto archive = zipArchive(*entries);
    if (!archive) {
        std::fprintf(stderr, "moltrax: the handover archive could not be made: %s\n", archive.error().c_str());
        return exitFailure;
    }
    return writeNamed("handover archive", file, *archive) ? exitSuccess : exitFailure;
}

} // namespace moltrax
