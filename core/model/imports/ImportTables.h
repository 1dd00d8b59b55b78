#pragma once

#include "core/records/Csv.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace moltrax {

// One table of a file: a plain export is one, a file of sections (Fuelio's "## Log", Road Trip's "FUEL RECORDS")
// is one a section, each with its own header.
struct ImportTable {
    std::string section;             // the section's title as the file writes it, empty for a plain file
    std::vector<std::string> header; // decoded, blanks around each name trimmed
    std::size_t headerLine = 0;
    std::vector<std::size_t> lines;    // of each row
    std::vector<std::string> cells;    // every row's fields, decoded, one after the other
    std::vector<std::uint32_t> starts; // row r is cells[starts[r]] up to cells[starts[r + 1]]

    std::size_t rows() const { return lines.size(); }
    std::span<const std::string> row(std::size_t r) const
    {
        return std::span(cells).subspan(starts[r], starts[r + 1] - starts[r]);
    }
};

struct ImportTables {
    char separator = ',';
    std::vector<ImportTable> tables;
    std::optional<CsvError> error; // a quote left open
};

// The separator a file's first header shows: ";" or a tab where it has more of them than of ",".
char importSeparator(std::string_view text);

// Splits the text (its byte order mark already taken off) into its tables. A row holding one field alone that
// starts with "##", or that is a title in capitals, starts a section; what comes before the first section of a
// file that has them (Road Trip's preamble) is no table. Rows of blanks only are no rows.
ImportTables splitImportTables(std::string_view text, char separator);

} // namespace moltrax
