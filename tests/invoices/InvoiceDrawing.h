#pragma once

#include "tests/invoices/MadeInvoice.h"

#include <QPainter>
#include <QRect>

#include <map>

namespace moltrax::invoiceset {

// What was drawn: every word with its box, as a PDF's text layer gives them, and where each field's value stands.
struct Drawing {
    int height = 0; // how far down the page the drawing went
    InvoicePage words;
    std::map<std::string, WordBox> boxes; // by the field's JSON key, "lines.2" for a line
};

// The page's size in pixels at 300 dpi: a letter page, or a receipt 80 mm wide.
QSize pageSize(const MadeInvoice &invoice);

// Draws the invoice on a painter whose device has 300 dpi, from its top left.
Drawing drawInvoice(QPainter &painter, const MadeInvoice &invoice);

// What the invoice really says, the boxes as drawn.
InvoiceFields trueFields(const MadeInvoice &invoice, const Drawing &drawing);

} // namespace moltrax::invoiceset
