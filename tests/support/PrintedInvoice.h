#pragma once

#include "ui/platform/InvoiceReading.h"

#include <QImage>
#include <QStringList>

#include <vector>

namespace moltrax::testing {

// A line of an invoice: its words left to right in type `height` pixels high; a word "|" moves on to the next
// column (the quantity's, then the amount's), as a bill's table sets them.
struct PrintedLine {
    QStringList words;
    int height = 24;
    int confidence = 94;
    bool startsBlock = false;
    bool bold = false;
};

// The lines drawn one below the other on a white page, and the words a reader gets off it, each box round its
// word as drawn: a window shows the page with the outlines where the words really stand.
struct PrintedInvoice {
    ReadDocument document;
    QImage page;
};

PrintedInvoice printInvoice(const std::vector<PrintedLine> &lines, QSize page = QSize(1240, 1754));

// A small shop's typed bill: its letterhead, the motorcycle, three lines, tax and total; the phone number smudged,
// read at 41% alone.
PrintedInvoice joesInvoice();

} // namespace moltrax::testing
