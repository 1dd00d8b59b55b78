#pragma once

#include "core/model/invoice/InvoiceFields.h"

#include <QDate>
#include <QString>

#include <vector>

namespace moltrax::invoiceset {

enum class Layout { DealerTable, TypedBill, ReceiptSlip };

struct MadeLine {
    QString partNumber; // dealers print it in a column of its own
    QString description;
    QString quantity; // as printed, "" where none is
    std::int64_t unitCents = 0;
    std::int64_t cents = 0;
    ServiceCostKind kind = ServiceCostKind::Parts;
};

// One invoice of the set: what is printed on it, from which its true fields follow.
struct MadeInvoice {
    QString name; // "invoice-07-slip"
    Layout layout = Layout::DealerTable;
    QString font;     // the family of its body text
    double size = 10; // the body text's points
    bool british = false;

    QString shop, tagline, street, town, phone, fax;
    QString customer, customerStreet, customerTown;
    QString invoiceNumber;
    QDate date;
    QString dateText; // as printed
    QString year, make, model, vin, plate;
    int odometerIn = 0;
    int odometerOut = 0; // 0: not printed
    std::vector<MadeLine> lines;
    std::int64_t subtotal = 0;
    QString taxLabel; // "Sales Tax (7.25%)"; empty where no tax is charged
    std::int64_t tax = 0;
    std::int64_t total = 0;
    QString totalLabel;
    QString currencySign; // "$", "£", or "" on a receipt
    std::vector<ServiceWork> jobs;
};

// The set: the same every run.
std::vector<MadeInvoice> madeInvoices();

// "1,234.56" as the invoice prints amounts.
QString money(std::int64_t cents, bool grouped = true);

} // namespace moltrax::invoiceset
