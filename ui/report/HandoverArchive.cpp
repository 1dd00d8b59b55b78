/*
 * Gathers what is handed over with a motorcycle and packs it into a zip held in memory.
 * handoverEntries reads the folder's records, narrows them to the motorcycle asked for and makes
 * the PDF and CSV entries, while receipts are given as paths only. zipArchive then turns the
 * entries into the archive's bytes through libzip, which reads the receipt files on the way. The
 * entries must stay alive and unchanged until zipArchive returns.
 */
#include "ui/report/HandoverArchive.h"

#include "core/model/costs/CostExport.h"
#include "core/model/fuel/FuelExport.h"
#include "core/model/fuel/FuelUnitsFile.h"
#include "core/model/history/ServiceHistoryCsv.h"
#include "core/model/history/ServiceHistoryFolder.h"
#include "ui/report/HistoryDocument.h"

#include <QDate>

#include <zip.h>

#include <memory>

namespace moltrax {

namespace {

// The text belongs to the error and goes with zip_error_fini, so it is copied into a string that
// callers take before that call.
std::string zipErrorText(zip_error_t *error)
{
    return zip_error_strerror(error);
}

} // namespace

std::expected<std::string, std::string> zipArchive(std::span<const ArchiveEntry> entries)
{
    zip_error_t error;
    zip_error_init(&error);
    // The archive is made in memory, so the caller publishes it whole or not at all.
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) {
        std::string reason = zipErrorText(&error);
        zip_error_fini(&error);
        return std::unexpected(reason);
    }
    // Gives back this function's own reference on every way out. If the open below fails, the
    // archive has not taken the buffer, and this is what frees it.
    const std::unique_ptr<zip_source_t, decltype(&zip_source_free)> keep(buffer, zip_source_free);
    zip_t *archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) {
        std::string reason = zipErrorText(&error);
        zip_error_fini(&error);
        return std::unexpected(reason);
    }
    zip_error_fini(&error);
    // The archive frees the buffer on closing unless it is kept; it is read back after.
    zip_source_keep(buffer);
    // The text is copied before zip_discard, since it belongs to the archive. Use this only while
    // the archive is open: after a zip_close that succeeds, the pointer is dead.
    const auto fail = [&](const std::string &what) {
        std::string reason = what + ": " + zip_strerror(archive);
        zip_discard(archive);
        return std::unexpected(reason);
    };
    for (const ArchiveEntry &entry : entries) {
        // The last argument 0 leaves the bytes with the entry: libzip neither copies nor frees
        // them, and reads them only in zip_close. For a file, 0 and -1 mean from its start to its
        // end.
        zip_source_t *source = entry.file.empty()
                                   ? zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0)
                                   : zip_source_file(archive, entry.file.c_str(), 0, -1);
        if (!source)
            return fail(entry.file.empty() ? entry.name : entry.file.string());
        // The archive owns the source only once this succeeds, so a failure must free it here. A
        // name already in the archive is a failure too, as ZIP_FL_OVERWRITE is not given.
        if (zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            return fail(entry.name);
        }
    }
    // The entries are read and compressed here, not when they are added. A failed close leaves the
    // archive open, so fail still has to discard it.
    if (zip_close(archive) < 0)
        return fail("the archive");

    if (zip_source_open(buffer) < 0)
        return std::unexpected(std::string("the archive could not be read back"));
    zip_source_seek(buffer, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    // A failed tell gives a negative size, which must not reach the cast; the string stays empty
    // and the check after the read reports it.
    std::string bytes(static_cast<std::size_t>(size < 0 ? 0 : size), '\0');
    const zip_int64_t read = zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
    if (size < 0 || read != size)
        return std::unexpected(std::string("the archive could not be read back"));
    return bytes;
}

std::expected<std::vector<ArchiveEntry>, FileError>
handoverEntries(const std::filesystem::path &folder, const std::optional<std::string> &motorcycle,
                std::chrono::year_month_day today, const FuelUnits &localeUnits, const std::string &currency)
{
    // Any of these five files failing to read ends the handover, unlike in historyCostsOf, which
    // does without the fuel log and units.
    auto history = readServiceHistory(folder);
    if (!history)
        return std::unexpected(history.error());
    auto fuel = readFuelLog(folder / fuelLogFileName);
    if (!fuel)
        return std::unexpected(fuel.error());
    auto units = readFuelUnits(folder / fuelUnitsFileName);
    if (!units)
        return std::unexpected(units.error());
    auto serviceCosts = readServiceCosts(folder / serviceCostsFileName);
    if (!serviceCosts)
        return std::unexpected(serviceCosts.error());
    auto expenses = readExpenses(folder / expensesFileName);
    if (!expenses)
        return std::unexpected(expenses.error());

    // Collected from the whole history, before it is narrowed; costsOf picks each motorcycle's own
    // items further down.
    const CostItems costs = collectCosts(*history, *serviceCosts, *expenses, *fuel, currency);
    std::vector<FuelBike> bikes = costBikes(*history, *fuel, costs.items);
    ServiceHistory services = *history;
    if (motorcycle) {
        std::erase_if(bikes, [&](const FuelBike &bike) { return bike.key() != *motorcycle; });
        if (bikes.empty())
            return std::unexpected(FileError{folder, "no motorcycle of its files is the one asked for"});
        // No motorcycle yet, but the unread files are kept. It stays so when the key belongs to a
        // motorcycle found only through its fuel or costs: the CSV files still get those.
        services = ServiceHistory{{}, history->unread};
        for (std::size_t i = 0; i < history->motorcycles.size(); ++i)
            if (FuelBike::of(history->motorcycles[i]).key() == *motorcycle)
                services = historyOf(*history, i);
    }
    std::vector<BikeFuelLog> logs;
    std::vector<CostItem> listed;
    for (const FuelBike &bike : bikes) {
        if (const BikeFuelLog *log = fuel->find(bike))
            logs.push_back(*log);
        for (CostItem &item : costsOf(costs.items, bike))
            listed.push_back(std::move(item));
    }

    // The costs go in the history; the receipts in the archive as they are.
    std::optional<HistoryCosts> historyCosts = historyCostsOf(folder, services, currency, localeUnits, true);
    std::vector<std::pair<std::filesystem::path, QString>> receipts;
    if (historyCosts) {
        receipts = historyCosts->receipts;
        // renderHistory adds pages for each receipt still listed here, so the list is emptied once
        // copied, or the PDF would hold them as well.
        historyCosts->receipts.clear();
    }
    const std::optional<HistoryParts> parts = historyPartsOf(folder, services, today, localeUnits.distance);
    std::vector<ArchiveEntry> entries;
    // The nullptr is the cancel flag: the drawing cannot be stopped part way, and
    // runHandoverArchive looks at its own flag after all entries are made.
    const auto pdf =
        historyPdf(services, {}, QDate(int(today.year()), int(unsigned(today.month())), int(unsigned(today.day()))),
                   nullptr, historyCosts ? &*historyCosts : nullptr, parts ? &*parts : nullptr);
    if (!pdf)
        return std::unexpected(FileError{folder, "the service history's pages could not be drawn"});
    entries.push_back({"service-history.pdf", pdf->toStdString(), {}});
    entries.push_back({"services.csv", serviceHistoryCsv(services), {}});
    entries.push_back({"fuel.csv", fuelExportCsv(logs, *units, localeUnits), {}});
    entries.push_back({"costs.csv", costsCsv(listed), {}});
    // Only the last part of the path goes into the name: a file ending in scans/invoice.pdf
    // becomes receipts/invoice.pdf. The bytes stay empty because zipArchive goes by the path.
    for (const auto &[file, name] : receipts)
        entries.push_back({"receipts/" + file.filename().string(), {}, file});
    return entries;
}

} // namespace moltrax
