/*
 * Runs the invoice reader over a directory of made invoices, each a "-words.tsv" table of words
 * beside a JSON file with the expected fields. The table becomes InvoiceWords, readInvoiceFields
 * turns those into fields, and invoiceFieldsJson writes them out. Both that JSON and the expected
 * one go through valuesOf, so confidence and boxes do not count in the comparison.
 */
#include "core/model/invoice/InvoiceFields.h"

#include "support/files/Bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace moltrax;

namespace {

// The words of a made invoice as its maker drew them: what a PDF's text layer gives.
InvoiceWords wordsOf(const std::string &tsv)
{
    InvoiceWords words;
    words.pages.resize(1);
    InvoicePage &page = words.pages[0];
    page.fromTextLayer = true;
    std::istringstream lines(tsv);
    std::string line;
    // The first row is dropped unparsed, as column headings.
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string cell;
        std::vector<std::string> cells;
        // The size is tested before getline, so that the read after the loop gets the rest of the
        // row whole, as the word's text, even if it holds a tab.
        while (cells.size() < 11 && std::getline(fields, cell, '\t'))
            cells.push_back(cell);
        std::string text;
        std::getline(fields, text);
        if (cells.size() < 11)
            continue;
        // Every row repeats the page size; the last one stands.
        page.width = std::stoi(cells[1]);
        page.height = std::stoi(cells[2]);
        page.words.push_back({text,
                              {std::stoi(cells[6]), std::stoi(cells[7]), std::stoi(cells[8]), std::stoi(cells[9])},
                              std::stoi(cells[10]),
                              std::stoi(cells[3]),
                              std::stoi(cells[4]),
                              std::stoi(cells[5])});
    }
    return words;
}

// The JSON with the values alone, one field a line, so a difference names its field.
std::string valuesOf(const std::string &json)
{
    std::string values = json;
    // Cuts through the box's closing bracket: {"value": 12345, "confidence": 70, "box": [5, 6, 7,
    // 8]} becomes {"value": 12345}.
    for (std::size_t at; (at = values.find(", \"confidence\": ")) != std::string::npos;)
        values.erase(at, values.find(']', at) + 1 - at);
    std::string lines;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // A new line before each key of the object: ', "' followed by letters and '": '.
        if (values.compare(i, 3, ", \"") == 0) {
            const std::size_t close = values.find('"', i + 3);
            // A string in an array, such as the second job, has no colon after its closing quote
            // and stays on its line.
            if (close != std::string::npos && values.compare(close, 3, "\": ") == 0) {
                lines += ",\n";
                ++i;
                continue;
            }
        }
        lines += values[i];
    }
    return lines;
}

TEST(InvoiceSet, EveryFieldOfEveryMadeInvoiceIsReadFromItsText)
{
    const std::filesystem::path set = MOLTRAX_INVOICE_SET;
    InvoiceContext context;
    // A fixed day keeps the result the same whenever the test runs.
    context.today = std::chrono::year_month_day{std::chrono::year(2026), std::chrono::month(6), std::chrono::day(15)};
    context.dayOrder = DayOrder::MonthFirst;
    int invoices = 0;
    for (const auto &entry : std::filesystem::directory_iterator(set)) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with("-words.tsv"))
            continue;
        SCOPED_TRACE(name);
        ++invoices;
        const std::string base = name.substr(0, name.size() - std::string("-words.tsv").size());
        const InvoiceFields fields = readInvoiceFields(wordsOf(readBytes(entry.path())), context);
        std::string truth = readBytes(set / (base + ".json"));
        while (!truth.empty() && truth.back() == '\n')
            truth.pop_back();
        EXPECT_EQ(valuesOf(invoiceFieldsJson(fields)), valuesOf(truth));
    }
    // Without this count, an empty directory would pass.
    EXPECT_EQ(invoices, 30);
}

} // namespace
