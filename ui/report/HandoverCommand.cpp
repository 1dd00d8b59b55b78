/*
 * Takes the user from choosing a motorcycle to a saved zip file. The questions come first, then
 * handoverEntries, zipArchive and replaceFileBytes run in turn behind the progress dialog. Two
 * results come out of that work: whether it ran to its end, and whether it succeeded, so that a
 * cancelled run ends silently and a failed one is explained.
 */
#include "ui/report/HandoverCommand.h"

#include "core/model/fuel/FuelLog.h"
#include "core/model/history/ServiceHistoryFolder.h"
#include "core/records/RecordWriter.h"
#include "ui/forms/FileErrorText.h"
#include "ui/forms/MoneyText.h"
#include "ui/platform/Text.h"
#include "ui/report/HandoverArchive.h"

#include <QLocale>

namespace moltrax {

namespace {

const QString commandTitle = QStringLiteral("Handover Archive");

} // namespace

void runHandoverArchive(Platform &platform, HandoverState &state, const std::filesystem::path &serviceFolder,
                        QWidget *parent)
{
    const auto history = readServiceHistory(serviceFolder);
    if (!history) {
        platform.message(fileErrorText(QStringLiteral("read"), history.error()), MessageStyle::Ok, commandTitle);
        return;
    }
    if (history->motorcycles.empty()) {
        platform.message(QStringLiteral("There are no saved services in the Moltrax folder yet, so there is nothing "
                                        "to hand over."),
                         MessageStyle::Ok, commandTitle);
        return;
    }
    // Points into history, which therefore has to outlive it. A single motorcycle is taken without
    // asking.
    const MotorcycleHistory *bike = &history->motorcycles.front();
    if (history->motorcycles.size() > 1) {
        QStringList items;
        for (const MotorcycleHistory &each : history->motorcycles)
            items << toQ(each.name()) + (each.vin.empty() ? QString() : QStringLiteral(" (VIN %1)").arg(toQ(each.vin)));
        const auto picked = platform.choose(QStringLiteral("Which motorcycle is handed over?"), commandTitle, items);
        if (!picked)
            return;
        // The items were listed in the order of the motorcycles, so the picked index serves for
        // both; sorting or skipping items would break this.
        bike = &history->motorcycles[static_cast<std::size_t>(*picked)];
    }
    // The same key handoverEntries compares with, made the same way through FuelBike::of.
    const std::string motorcycle = FuelBike::of(*bike).key();
    const QString name = toQ(bike->name());

    FileDialog &dialog = state.dialog;
    dialog.title = QStringLiteral("Save Handover Archive As");
    dialog.filter = QStringLiteral("Zip Archives (*.zip)|*.zip|");
    dialog.defaultSuffix = QStringLiteral("zip");
    dialog.initDir = toQ(serviceFolder);
    // A slash in the name would read as a folder: "AC/DC" is proposed as "Handover AC-DC.zip".
    dialog.proposedName = QStringLiteral("Handover %1.zip").arg(name).replace(QLatin1Char('/'), QLatin1Char('-'));
    dialog.askBeforeReplacing = true;
    if (!platform.showSave(dialog, parent))
        return;
    const QString path = dialog.fileName;

    // Day, currency and units are settled before the work starts, so the work only reads finished
    // values.
    const std::chrono::year_month_day today = toCalendarDay(platform.today());
    const std::string currency = localeCurrency();
    const FuelUnits units = defaultFuelUnits(toStd(QLocale().name()));
    // Starts out as success; the work below replaces it with an error or with the outcome of the
    // write.
    std::expected<void, FileError> written;
    const bool finished = platform.runWithProgress(
        QStringLiteral("Writing the handover archive..."), commandTitle,
        [&](const std::atomic<bool> &cancelled) {
            const auto entries = handoverEntries(serviceFolder, motorcycle, today, units, currency);
            if (!entries) {
                // Returns true although it failed: false is kept for cancelling, and would end the
                // command without showing this error.
                written = std::unexpected(entries.error());
                return true;
            }
            if (cancelled)
                return false;
            const auto archive = zipArchive(*entries);
            if (!archive) {
                written = std::unexpected(FileError{toPath(path), archive.error()});
                return true;
            }
            // The last look at the flag before the chosen file is touched: cancelling up to here
            // leaves it as it was, and later cancelling is not looked at.
            if (cancelled)
                return false;
            written = replaceFileBytes(toPath(path), *archive);
            return true;
        },
        parent);
    if (!finished)
        return;
    if (!written) {
        platform.message(fileErrorText(QStringLiteral("saved"), written.error()), MessageStyle::Ok, commandTitle);
        return;
    }
    platform.message(QStringLiteral("The handover archive was saved as:\n%1").arg(path), MessageStyle::Ok,
                     commandTitle);
}

} // namespace moltrax
