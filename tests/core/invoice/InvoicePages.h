#pragma once

#include "core/model/invoice/InvoiceFields.h"

#include <string>
#include <vector>

namespace moltrax::test {

// A line of an invoice as text: words apart by one blank, columns by three or more. `size` scales the type.
// A word may end in "{40}" to be read with that confidence.
struct PrintedLine {
    std::string text;
    int size = 1;
};

// The words a reader would give for these lines on one page: 20 pixels a character, 30 a line's height at size 1,
// 50 from one line to the next; each column its own block, as a reader returns a table. `tilt` turns the page: a
// word's top goes down by that many pixels for each pixel it stands to the right.
inline InvoiceWords invoiceOf(const std::vector<PrintedLine> &lines, int confidence = 90, double tilt = 0)
{
    InvoicePage page;
    page.width = 2550;
    page.height = 3300;
    int y = 40;
    int block = 0;
    for (const PrintedLine &line : lines) {
        const int size = line.size;
        int column = 0;
        int wordInLine = 0;
        int blanks = 0;
        std::size_t i = 0;
        ++block;
        while (i <= line.text.size()) {
            if (i == line.text.size() || line.text[i] == ' ') {
                ++blanks;
                ++i;
                continue;
            }
            if (blanks >= 3) {
                ++block;
                wordInLine = 0;
            }
            blanks = 0;
            const std::size_t end = std::min(line.text.find(' ', i), line.text.size());
            std::string text = line.text.substr(i, end - i);
            int wordConfidence = confidence;
            if (const auto brace = text.find('{'); brace != std::string::npos && text.back() == '}') {
                wordConfidence = std::stoi(text.substr(brace + 1));
                text = text.substr(0, brace);
            }
            column = static_cast<int>(i);
            const int w = static_cast<int>(text.size()) * 20 * size;
            const int x = 100 + column * 20 * size;
            page.words.push_back(
                {text, {x, y + static_cast<int>(x * tilt), w, 30 * size}, wordConfidence, block, 0, wordInLine++});
            i = end;
        }
        y += 50 * size;
    }
    InvoiceWords words;
    words.pages.push_back(page);
    return words;
}

inline InvoiceContext contextOn(std::chrono::year_month_day today, DayOrder order = DayOrder::MonthFirst)
{
    InvoiceContext context;
    context.today = today;
    context.dayOrder = order;
    return context;
}

} // namespace moltrax::test
