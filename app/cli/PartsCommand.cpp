/*
 * Reads the parts status from the Moltrax folder, names on standard error what was left out of it,
 * and writes it as CSV, as text or as both. A status that cannot be read, or a VIN that matches
 * nothing, ends the run before any output. Rows and files left out are only warned about and do
 * not change the exit status.
 */
#include "app/cli/PartsCommand.h"

#include "app/cli/CommandSupport.h"
#include "core/model/history/ServiceHistoryFolder.h"
#include "core/model/parts/Parts.h"
#include "core/model/plan/PartsDue.h"
#include "core/model/plan/PartsExport.h"
#include "ui/platform/MoltraxFolder.h"
#include "ui/platform/Text.h"

#include <QLocale>

#include <cstdio>

namespace moltrax {

int writeParts(const PartsRequest &request)
{
    const std::filesystem::path folder = moltraxFolder();
    // The default locale's name, such as en_US, picks the distance unit handed on as the fallback.
    const DistanceUnit fallback = defaultFuelUnits(QLocale().name().toStdString()).distance;
    const auto status = readPartsStatus(folder, request.today, fallback,
                                        request.vin ? std::optional(toStd(*request.vin)) : std::nullopt);
    if (!status) {
        std::fprintf(stderr, "moltrax: the parts file %s could not be read: %s\n", shown(status.error().path).c_str(),
                     status.error().reason.c_str());
        return exitFailure;
    }
    // A row or a file that counts for nothing would otherwise change a figure without a word.
    for (const UnreadCostRow &row : status->unread)
        std::fprintf(stderr, "moltrax: left out of the parts: %s line %zu: %s\n", std::string(partsFileName).c_str(),
                     row.line, shown(QString::fromStdString(row.reason)).c_str());
    for (const UnreadServiceFile &file : status->notCounted)
        std::fprintf(stderr, "moltrax: the parts' figures go without %s: %s\n", shown(file.fileName).c_str(),
                     shown(QString::fromStdString(file.reason)).c_str());
    // A VIN no file knows is a slip of the hand; a motorcycle without parts yet has none to show.
    if (request.vin && status->bikes.empty()) {
        // Reached only when the VIN gave no motorcycles, so other runs skip this read.
        const auto history = readServiceHistory(folder);
        if (!history || !historyForVin(*history, toStd(*request.vin))) {
            std::fprintf(stderr, "moltrax: no motorcycle in %s has the VIN '%s'\n", shown(folder).c_str(),
                         shown(*request.vin).c_str());
            return exitFailure;
        }
    }
    // Each write stands left of the &&, so a CSV that fails does not keep the text from being
    // written, yet either failure makes the exit status a failure.
    bool written = true;
    if (!request.csv.isEmpty())
        written = writeNamed("parts list", request.csv, partsStatusCsv(*status)) && written;
    if (request.text)
        written = writeNamed("parts", QStringLiteral("-"), partsStatusText(*status)) && written;
    return written ? exitSuccess : exitFailure;
}

} // namespace moltrax
