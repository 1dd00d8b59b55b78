#include "core/records/Csv.h"

#include "core/records/TextEncoding.h"

namespace moltrax {

void appendCsvField(std::string &out, std::string_view typed)
{
    const std::string valid = toValidUtf8(typed);
    const std::string_view field = valid;
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

namespace {

template <typename Fields> void appendRow(std::string &out, const Fields &fields)
{
    bool first = true;
    for (const auto &field : fields) {
        if (!first)
            out += ',';
        first = false;
        appendCsvField(out, field);
    }
    out += "\r\n";
}

} // namespace

void appendCsvRow(std::string &out, std::initializer_list<std::string_view> fields)
{
    appendRow(out, fields);
}

void appendCsvRow(std::string &out, const std::vector<std::string> &fields)
{
    appendRow(out, fields);
}

std::expected<std::vector<CsvRow>, CsvError> parseCsv(std::string_view text, char separator)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<CsvRow> rows;
    CsvRow row;
    std::string field;
    std::size_t line = 1;
    row.line = line;
    bool quoted = false;     // inside a quoted field
    bool rowStarted = false; // anything but a line end seen since the row began
    std::size_t quoteLine = 0;

    const auto endRow = [&] {
        if (rowStarted) {
            row.fields.push_back(std::move(field));
            rows.push_back(std::move(row));
        }
        row = CsvRow{};
        field.clear();
        rowStarted = false;
    };

    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
                continue;
            }
            if (c == '\n')
                ++line;
            field += c;
            continue;
        }
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (c == '\n') {
            endRow();
            ++line;
            row.line = line;
            continue;
        }
        rowStarted = true;
        if (c == separator) {
            row.fields.push_back(std::move(field));
            field.clear();
        } else if (c == '"' && field.empty()) {
            quoted = true;
            quoteLine = line;
        } else {
            field += c;
        }
    }
    if (quoted)
        return std::unexpected(CsvError{quoteLine, "a quoted field is not closed"});
    endRow();
    return rows;
}

} // namespace moltrax
