// Any bytes at all, read as CSV and imported as another tracker's fuel export. The CSV reader, which skips through
// its text many bytes at a time, must read exactly what a plain reader going one byte at a time reads; the import
// must never crash or hang, and a preview keeps its fill-ups in date order and its problems in line order.
#include "FuzzCheck.h"
#include "core/model/imports/FuelImport.h"
#include "core/records/Csv.h"
#include "core/records/TextEncoding.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace moltrax;

// The reading rules, one byte at a time, each field decoded once it is whole.
std::expected<std::vector<CsvRow>, CsvError> plainCsv(std::string_view text, char separator)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<CsvRow> rows;
    CsvRow row{1, {}};
    std::string field;
    std::size_t line = 1;
    std::size_t quoteLine = 0;
    bool quoted = false;
    bool started = false; // anything but a line end since the row began
    const auto endRow = [&] {
        if (started) {
            row.fields.push_back(decodeText(field));
            rows.push_back(row);
        }
        row = CsvRow{line, {}};
        field.clear();
        started = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool next = i + 1 < text.size();
        if (quoted) {
            if (c == '"' && next && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
                line += c == '\n';
            }
        } else if (c == '\r' && next && text[i + 1] == '\n') {
            continue;
        } else if (c == '\n') {
            ++line;
            endRow();
        } else {
            started = true;
            if (c == separator) {
                row.fields.push_back(decodeText(field));
                field.clear();
            } else if (c == '"' && field.empty()) {
                quoted = true;
                quoteLine = line;
            } else {
                field += c;
            }
        }
    }
    if (quoted)
        return std::unexpected(CsvError{quoteLine, "a quoted field is not closed"});
    endRow();
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    for (const char separator : {',', ';'})
        if (parseCsv(text, separator) != plainCsv(text, separator))
            wrong("the CSV reader and the plain reader disagree");

    FuelImportOptions options;
    for (const std::optional<DateOrder> order : {std::optional<DateOrder>(), std::optional(DateOrder::DayFirst)}) {
        options.dateOrder = order;
        const auto preview = importFuelCsv(text, {}, options);
        if (!preview)
            continue;
        if (!std::ranges::is_sorted(preview->toAdd, {}, [](const FillUp &f) { return std::chrono::sys_days(f.date); }))
            wrong("fill-ups to add out of date order");
        if (!std::ranges::is_sorted(preview->unreadable, {}, &FuelImportProblem::line))
            wrong("problems out of line order");
    }
    return 0;
}
