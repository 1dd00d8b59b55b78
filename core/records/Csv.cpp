#include "core/records/Csv.h"

#include "core/records/RecordReader.h"
#include "core/records/TextEncoding.h"

#include <algorithm>
#include <array>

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
    // The characters that end a run of plain ones outside quotes. Runs are appended whole: a fuel log of ten
    // thousand fill-ups reads as fast as the record reader reads its files.
    std::array<bool, 256> special{};
    for (const char c : {separator, '"', '\r', '\n'})
        special[static_cast<unsigned char>(c)] = true;
    std::vector<CsvRow> rows;
    rows.reserve(static_cast<std::size_t>(std::ranges::count(text, '\n')) + 1);
    CsvRow row;
    std::string field;
    std::size_t line = 1;
    row.line = line;
    bool quoted = false;     // inside a quoted field
    bool rowStarted = false; // anything but a line end seen since the row began
    std::size_t quoteLine = 0;
    std::size_t fieldsPerRow = 0;

    const auto endRow = [&] {
        if (rowStarted) {
            row.fields.push_back(std::move(field));
            fieldsPerRow = row.fields.size();
            rows.push_back(std::move(row));
        }
        row = CsvRow{};
        row.fields.reserve(fieldsPerRow);
        field.clear();
        rowStarted = false;
    };

    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        if (quoted) {
            const std::size_t quote = std::min(text.find('"', i), size);
            const std::string_view run = text.substr(i, quote - i);
            field += run;
            line += static_cast<std::size_t>(std::ranges::count(run, '\n'));
            i = quote;
            if (i == size)
                break;
            if (i + 1 < size && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        std::size_t end = i;
        while (end < size && !special[static_cast<unsigned char>(text[end])])
            ++end;
        if (end > i) {
            field.append(text.data() + i, end - i);
            rowStarted = true;
            i = end;
            if (i == size)
                break;
        }
        const char c = text[i];
        if (c == '\r' && i + 1 < size && text[i + 1] == '\n')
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

std::string csvErrorText(const CsvError &error)
{
    return "line " + std::to_string(error.line) + ": " + error.reason;
}

std::expected<std::optional<std::vector<CsvRow>>, FileError> readCsvFileIfAny(const std::filesystem::path &name)
{
    const auto text = readTextFileIfAny(name);
    if (!text)
        return std::unexpected(text.error());
    if (!*text)
        return std::nullopt;
    auto rows = parseCsv(**text);
    if (!rows)
        return std::unexpected(FileError{name, csvErrorText(rows.error())});
    return std::move(*rows);
}

} // namespace moltrax
