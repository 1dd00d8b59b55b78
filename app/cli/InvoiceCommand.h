#pragma once

#include <QString>

#include <chrono>

namespace moltrax {

// What --read-invoice asks for: the file, and the day its date is checked against.
struct InvoiceRequest {
    QString file;
    std::chrono::year_month_day today;
};

// Reads the invoice and prints its fields as one JSON object on standard output; the exit status.
int readInvoice(const InvoiceRequest &request);

} // namespace moltrax
