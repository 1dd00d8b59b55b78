#include "app/cli/InvoiceCommand.h"

#include "app/cli/CommandSupport.h"
#include "core/model/invoice/InvoiceFields.h"
#include "core/model/invoice/KnownMotorcycles.h"
#include "ui/platform/InvoiceReading.h"
#include "ui/platform/MoltraxFolder.h"

#include <QLocale>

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

} // namespace

int readInvoice(const InvoiceRequest &request)
{
    const std::atomic<bool> cancelled = false;
    const auto read = invoiceReading().readFile(request.file, {}, cancelled);
    if (!read) {
        std::fprintf(stderr, "moltrax: %s\n", shown(read.error().message).c_str());
        return exitFailure;
    }
    const InvoiceContext context{request.today, localeDayOrder(), knownMotorcycles(moltraxFolder())};
    const InvoiceFields fields = readInvoiceFields(invoiceWordsOf(*read), context);
    if (!writeStandardOutput(invoiceFieldsJson(fields) + "\n")) {
        std::fputs("moltrax: the invoice's fields could not be written to standard output\n", stderr);
        return exitFailure;
    }
    return exitSuccess;
}

} // namespace moltrax
