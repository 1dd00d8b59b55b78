#include "app/cli/InvoiceCommand.h"

#include "app/cli/CommandSupport.h"
#include "core/model/history/ServiceHistory.h"
#include "core/model/invoice/InvoiceFields.h"
#include "ui/platform/InvoiceReading.h"
#include "ui/platform/MoltraxFolder.h"

#include <QLocale>

#include <algorithm>
#include <cstdio>

namespace moltrax {

namespace {

// 03/04/2026 is read as the rider's own dates are written.
DayOrder localeDayOrder()
{
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    const qsizetype day = format.indexOf(u'd');
    const qsizetype month = format.indexOf(u'M');
    return day >= 0 && month >= 0 && day < month ? DayOrder::DayFirst : DayOrder::MonthFirst;
}

// The motorcycles of the service folder, to check the invoice's date and odometer against. A folder that cannot
// be read leaves the invoice unchecked rather than unread.
std::vector<KnownMotorcycle> knownMotorcycles()
{
    std::vector<KnownMotorcycle> known;
    const auto history = readServiceHistory(moltraxFolder());
    if (!history)
        return known;
    for (const MotorcycleHistory &bike : history->motorcycles) {
        KnownMotorcycle motorcycle{
            bike.year, bike.make, bike.model, bike.vin, bike.licencePlate, bike.summary.firstDate, std::nullopt};
        for (const HistoryService &service : bike.services)
            if (service.odometer)
                motorcycle.lastOdometer =
                    std::max(motorcycle.lastOdometer.value_or(0), static_cast<std::int64_t>(*service.odometer));
        known.push_back(std::move(motorcycle));
    }
    return known;
}

} // namespace

int readInvoice(const InvoiceRequest &request)
{
    const std::atomic<bool> cancelled = false;
    const auto read = invoiceReading().readFile(request.file, {}, cancelled);
    if (!read) {
        std::fprintf(stderr, "moltrax: %s\n", shown(read.error().message).c_str());
        return exitFailure;
    }
    const InvoiceContext context{request.today, localeDayOrder(), knownMotorcycles()};
    const InvoiceFields fields = readInvoiceFields(invoiceWordsOf(*read), context);
    if (!writeStandardOutput(invoiceFieldsJson(fields) + "\n")) {
        std::fputs("moltrax: the invoice's fields could not be written to standard output\n", stderr);
        return exitFailure;
    }
    return exitSuccess;
}

} // namespace moltrax
