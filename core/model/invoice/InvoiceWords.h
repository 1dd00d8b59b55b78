#pragma once

#include <string>
#include <vector>

namespace moltrax {

// A rectangle in the pixels of its page, the origin at the page's top left.
struct WordBox {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool operator==(const WordBox &) const = default;
};

// The smallest box holding both; an empty box (w or h 0) adds nothing.
WordBox unitedBox(const WordBox &a, const WordBox &b);

// One word as the reader gave it. `block`, `line` and `word` number it on its page: its block of text, its line
// within that block and its place within that line, each from 0; words of one line share block and line.
struct InvoiceWord {
    std::string text; // UTF-8, as read
    WordBox box;
    int confidence = 0; // 0 to 100, how sure the reader was
    int block = 0;
    int line = 0;
    int word = 0;

    bool operator==(const InvoiceWord &) const = default;
};

struct InvoicePage {
    int width = 0; // pixels, as the page was read (a PDF's text layer: at 300 dpi)
    int height = 0;
    bool fromTextLayer = false;     // the PDF's own text, not read from an image
    std::vector<InvoiceWord> words; // in reading order

    bool operator==(const InvoicePage &) const = default;
};

// Everything a reader got out of one file, page by page.
struct InvoiceWords {
    std::vector<InvoicePage> pages;

    bool operator==(const InvoiceWords &) const = default;
};

} // namespace moltrax
