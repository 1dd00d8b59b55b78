#pragma once

#include "core/model/invoice/InvoiceLayout.h"

#include <optional>
#include <string>
#include <vector>

namespace moltrax {

// What a label on an invoice announces.
enum class InvoiceLabel {
    Date,
    DueDate,
    Phone,
    Fax,
    Vin,
    Plate,
    Year,
    Make,
    Model,
    Vehicle, // "Vehicle:", "Year/Make/Model": the whole bike on one line
    OdometerIn,
    OdometerOut,
    Subtotal,
    Tax,
    Total,
    TotalDue, // "amount due", "balance due", "grand total": the total even where a plain "total" is also printed
    Balance,
    SectionTotal, // "parts total", "total labor": neither a line nor the total
    Paid,         // "paid", "cash", "change", "deposit": what came after the total
    Customer,
    Invoice,
    Contact, // "email", "web"
    Other,   // labels of no field ("terms", "page", "technician"), which end the value before them
};

struct FoundLabel {
    InvoiceLabel label;
    std::size_t from = 0; // its words in the row
    std::size_t to = 0;
};

// The labels of a row, left to right; where several words could start one, the longest label wins ("sub total"
// is a subtotal, not a "total").
std::vector<FoundLabel> labelsOf(const InvoiceRow &row);

bool isTotalLabel(InvoiceLabel label);

} // namespace moltrax
