// The field rules over the words of an invoice: a one-page bill, and a long dealer's invoice of many pages, as a
// PDF's text gives them. Reading a PDF with text has 0.3 s in all; the rules should take a small part of it.
#include "core/model/invoice/InvoiceFields.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace moltrax;

namespace {

void addLine(InvoicePage &page, int &y, int &block, const std::string &text)
{
    int x = 150;
    int word = 0;
    ++block;
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t to = std::min(text.find(' ', from), text.size());
        if (to > from) {
            const int width = static_cast<int>(to - from) * 24;
            page.words.push_back({text.substr(from, to - from), {x, y, width, 40}, 93, block, 0, word++});
            x += width + 20;
        } else {
            x += 80; // a wider gap: the next column
        }
        from = to + 1;
    }
    y += 60;
}

// An invoice with `lines` lines, fifty to a page, its letterhead, motorcycle and totals round them.
InvoiceWords invoiceWith(int lines)
{
    InvoiceWords words;
    int y = 0;
    int block = 0;
    const auto page = [&]() -> InvoicePage & {
        if (words.pages.empty() || y > 3000) {
            words.pages.push_back({2550, 3300, true, {}});
            y = 150;
        }
        return words.pages.back();
    };
    addLine(page(), y, block, "Riverside Motorcycles   INVOICE");
    addLine(page(), y, block, "4120 Industrial Pkwy");
    addLine(page(), y, block, "Columbus, OH 43219");
    addLine(page(), y, block, "Phone: (614) 555-0142   Fax: (614) 555-0143");
    addLine(page(), y, block, "Invoice No: 10234   Date: 03/14/2026");
    addLine(page(), y, block, "Year   Make   Model   VIN   Plate   Mileage In   Mileage Out");
    addLine(page(), y, block, "2019   Honda   CB500X   1HGCM82633A004352   7ABC123   12,345   12,350");
    addLine(page(), y, block, "Part No   Description   Qty   Unit Price   Amount");
    for (int i = 0; i < lines; ++i)
        addLine(page(), y, block, "15410-MFJ-D01   Oil filter and drain plug washer   2   12.95   25.90");
    addLine(page(), y, block, "Subtotal   " + std::to_string(lines * 25) + ".90");
    addLine(page(), y, block, "Sales Tax (7.25%)   4.60");
    addLine(page(), y, block, "Total Due   $62.10");
    return words;
}

void InvoiceFieldsFromWords(benchmark::State &state)
{
    const InvoiceWords words = invoiceWith(static_cast<int>(state.range(0)));
    InvoiceContext context;
    context.today = std::chrono::year_month_day{std::chrono::year(2026), std::chrono::month(6), std::chrono::day(15)};
    std::size_t count = 0;
    for (const InvoicePage &page : words.pages)
        count += page.words.size();
    for (auto _ : state)
        benchmark::DoNotOptimize(readInvoiceFields(words, context));
    state.counters["words"] = static_cast<double>(count);
}
BENCHMARK(InvoiceFieldsFromWords)->Arg(8)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
