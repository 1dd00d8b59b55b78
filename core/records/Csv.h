#pragma once

#include "core/records/FileError.h"

#include <cstddef>
#include <expected>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moltrax {

// RFC 4180 for the files we write for other programs: a field is quoted only when it must be, every row ends in
// CR LF, and text that is not valid UTF-8 is mended so the file stays readable.
void appendCsvField(std::string &out, std::string_view field);
void appendCsvRow(std::string &out, std::initializer_list<std::string_view> fields);
void appendCsvRow(std::string &out, const std::vector<std::string> &fields);

struct CsvRow {
    std::size_t line = 0; // where the row starts, counted from 1
    std::vector<std::string> fields;
    bool operator==(const CsvRow &) const = default;
};

struct CsvError {
    std::size_t line = 0;
    std::string reason;
    bool operator==(const CsvError &) const = default;
};

// Reads CSV as other programs write it: CR LF or LF, a UTF-8 byte order mark ignored, quoted fields over several
// lines, the separator given. Blank lines are no rows. A quote left open is an error naming the line it opened on.
std::expected<std::vector<CsvRow>, CsvError> parseCsv(std::string_view text, char separator = ',');
// "line 3: a quoted field is not closed"
std::string csvErrorText(const CsvError &error);

// A CSV file of ours that a feature starts when first used, decoded as readTextFile decodes: nullopt while it does
// not exist; a file that cannot be read, or leaves a quote open, is an error naming it (and the line).
std::expected<std::optional<std::vector<CsvRow>>, FileError> readCsvFileIfAny(const std::filesystem::path &name);

} // namespace moltrax
