/*
 * Finds a text's separator and splits the text into tables. splitImportTables takes CsvScanner's
 * rows in turn: a section title opens a new table, the next row that is not blank becomes its
 * header, and later rows add their cells to one flat list, with starts marking where each row
 * ends. Without titles the whole text is one table.
 */
#include "core/model/imports/ImportTables.h"

#include "core/model/common/AsciiText.h"
#include "core/records/TextEncoding.h"

#include <algorithm>

namespace moltrax {

namespace {

bool blank(std::string_view field)
{
    return ascii::trimmed(field).empty();
}

// "## Log", "##Refuelling", "FUEL RECORDS": a section's title, or nullopt for an ordinary row.
std::optional<std::string_view> sectionTitle(std::span<const std::string_view> fields)
{
    std::optional<std::string_view> only;
    for (const std::string_view field : fields) {
        if (blank(field))
            continue;
        if (only)
            return std::nullopt;
        only = ascii::trimmed(field);
    }
    if (!only)
        return std::nullopt;
    if (only->starts_with("##"))
        return only;
    // A title in capitals stands on a line of its own: a row that leaves every field but one empty is a row.
    if (fields.size() != 1)
        return std::nullopt;
    // Four capitals are the least for a title, so "FUEL RECORDS" passes and "LOG" does not; a
    // digit or small letter rules it out.
    std::size_t letters = 0;
    for (const char c : *only) {
        if (c >= 'A' && c <= 'Z')
            ++letters;
        else if (c != ' ' && c != '-' && c != '_')
            return std::nullopt;
    }
    return letters >= 4 ? only : std::nullopt;
}

} // namespace

char importSeparator(std::string_view text)
{
    // The first line that is neither blank nor a section's title.
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        std::size_t commas = 0, semicolons = 0, tabs = 0;
        bool quoted = false;
        // Separators inside quotes do not count, so a comma in a quoted name cannot sway the
        // choice.
        for (const char c : line) {
            if (c == '"')
                quoted = !quoted;
            else if (!quoted)
                c == ',' ? ++commas : c == ';' ? ++semicolons : c == '\t' ? ++tabs : 0;
        }
        if (commas + semicolons + tabs == 0)
            continue;
        // A comma wins any tie it is part of, and a semicolon wins one against a tab.
        if (semicolons > commas && semicolons >= tabs)
            return ';';
        return tabs > commas ? '\t' : ',';
    }
    return ',';
}

ImportTables splitImportTables(std::string_view text, char separator)
{
    ImportTables result;
    result.separator = separator;
    CsvScanner scanner(text, separator);
    bool sectioned = false;
    ImportTable *table = nullptr;
    while (scanner.next()) {
        const auto fields = scanner.fields();
        if (std::ranges::all_of(fields, blank))
            continue;
        if (const auto title = sectionTitle(fields)) {
            // Clearing leaves table dangling, so it must be set anew right after.
            if (!sectioned) // a preamble before the first section is no table
                result.tables.clear();
            sectioned = true;
            table = &result.tables.emplace_back();
            table->section = decodeText(*title);
            continue;
        }
        if (!table)
            table = &result.tables.emplace_back();
        if (table->header.empty() && table->headerLine == 0) {
            table->headerLine = scanner.line();
            for (const std::string_view field : fields)
                table->header.push_back(std::string(ascii::trimmed(decodeText(field))));
            table->starts.push_back(0);
            continue;
        }
        table->lines.push_back(scanner.line());
        // Cells are kept untrimmed, unlike the header's names, which have to match known words.
        for (const std::string_view field : fields)
            table->cells.push_back(decodeText(field));
        table->starts.push_back(static_cast<std::uint32_t>(table->cells.size()));
    }
    result.error = scanner.error();
    // A title with nothing under it still gets its first entry, so starts is always one longer
    // than the number of rows.
    for (ImportTable &t : result.tables)
        if (t.starts.empty())
            t.starts.push_back(0);
    return result;
}

} // namespace moltrax
