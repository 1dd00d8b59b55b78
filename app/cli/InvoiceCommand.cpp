/*
 * Turns one invoice file into words, the words into fields and the fields into one line of JSON on
 * standard output. The messages written here go to standard error, apart from the JSON.
 */
#include "app/cli/InvoiceCommand.h"

#include "app/cli/CommandSupport.h"
#include "core/model/invoice/InvoiceFields.h"
#include "core/model/invoice/KnownMotorcycles.h"
#include "ui/forms/LocaleText.h"
#include "ui/platform/InvoiceReading.h"
#include "ui/platform/MoltraxFolder.h"

#include <cstdio>

namespace moltrax {

int readInvoice(const InvoiceRequest &request)
{
    // Being const, the flag stays false, so the read is never cancelled from here.
    const std::atomic<bool> cancelled = false;
    const auto read = invoiceReading().readFile(request.file, {}, cancelled);
    if (!read) {
        std::fprintf(stderr, "moltrax: %s\n", shown(read.error().message).c_str());
        return exitFailure;
    }
    // The day order settles a date such as 03/04: 3 April day first, March 4 month first.
    const InvoiceContext context{request.today, dayBeforeMonth() ? DayOrder::DayFirst : DayOrder::MonthFirst,
                                 knownMotorcycles(moltraxFolder())};
    const InvoiceFields fields = readInvoiceFields(invoiceWordsOf(*read), context);
    if (!writeStandardOutput(invoiceFieldsJson(fields) + "\n")) {
        std::fputs("moltrax: the invoice's fields could not be written to standard output\n", stderr);
        return exitFailure;
    }
    return exitSuccess;
}

} // namespace moltrax
