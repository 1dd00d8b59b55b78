#pragma once

#include "core/records/Csv.h"
#include "core/records/CsvColumns.h"
#include "core/records/FileError.h"
#include "core/records/OwnFile.h"
#include "core/records/RecordWriter.h"
#include "core/records/TextEncoding.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moltrax {

// A row of one of the costs files that could not be read: its fields in our column order, written back as they
// were, so a save never loses what a slip of the hand put there.
struct UnreadCostRow {
    std::size_t line = 0;
    std::string reason;
    std::vector<std::string> fields;

    bool operator==(const UnreadCostRow &) const = default;
};

// A field that is a T and nothing else: nullopt for an empty field, anything after the digits or a number beyond T.
template <class T> std::optional<T> wholeNumber(std::string_view text)
{
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Whether a row's motorcycle columns are all blank.
inline bool namesNoMotorcycle(std::string_view vin, std::string_view year, std::string_view make,
                              std::string_view model)
{
    for (std::string_view part : {vin, year, make, model})
        if (part.find_first_not_of(" \t") != std::string_view::npos)
            return false;
    return true;
}

// Reads a costs file whose header names `columns`: each row `read` turns into a T goes to `rows`, each it refuses
// to `unread` with its reason. A missing file is an empty one; a header without one of the columns is an error
// calling the file not a `kind`.
template <class T, std::size_t N, class Read>
std::expected<void, FileError> readCostFile(const std::filesystem::path &name, std::string_view kind,
                                            const std::array<std::string_view, N> &columns, Read read,
                                            std::vector<T> &rows, std::vector<UnreadCostRow> &unread)
{
    const auto parsed = readOwnFile<bool>(name, [&](std::string_view text) -> std::expected<bool, FileError> {
        CsvScanner scanner(text);
        const auto quoteLeftOpen = [&] { return std::unexpected(FileError{name, csvErrorText(*scanner.error())}); };
        if (!scanner.next()) {
            if (scanner.error())
                return quoteLeftOpen();
            return true;
        }
        std::vector<std::string> header;
        for (const std::string_view field : scanner.fields())
            header.push_back(decodeText(field));
        const auto at = findColumns(header, columns);
        if (!at) {
            const auto open = skipToCsvError(scanner);
            return std::unexpected(FileError{name, open ? csvErrorText(*open)
                                                        : "not " + std::string(kind) + ": it has no " +
                                                              std::string(at.error()) + " column"});
        }
        while (scanner.next()) {
            const auto fields = scanner.fields();
            std::array<std::string, N> row;
            for (std::size_t k = 0; k < N; ++k)
                if ((*at)[k] < fields.size())
                    row[k] = decodeText(fields[(*at)[k]]);
            // A spreadsheet's empty row, or one with nothing in our columns: nothing a save could keep.
            if (std::ranges::all_of(row, [](const std::string &field) { return field.empty(); }))
                continue;
            if (auto kept = read(row))
                rows.push_back(std::move(*kept));
            else
                unread.push_back(
                    {scanner.line(), std::move(kept.error()), std::vector<std::string>(row.begin(), row.end())});
        }
        if (scanner.error())
            return quoteLeftOpen();
        return true;
    });
    if (!parsed)
        return std::unexpected(parsed.error());
    return {};
}

// The header, the rows `write` makes, then the unread rows as they were read.
template <class T, std::size_t N, class Write>
std::string costFileCsv(const std::array<std::string_view, N> &columns, const std::vector<T> &rows,
                        const std::vector<UnreadCostRow> &unread, Write write)
{
    std::string out;
    appendCsvRow(out, std::vector<std::string>(columns.begin(), columns.end()));
    for (const T &row : rows)
        appendCsvRow(out, write(row));
    for (const UnreadCostRow &row : unread)
        appendCsvRow(out, row.fields);
    return out;
}

} // namespace moltrax
