#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace moltrax {

// RFC 4180 for the files we write for other programs: a field is quoted only when it must be, every row ends in
// CR LF, and text that is not valid UTF-8 is mended so the file stays readable.
void appendCsvField(std::string &out, std::string_view field);
void appendCsvRow(std::string &out, std::initializer_list<std::string_view> fields);
void appendCsvRow(std::string &out, const std::vector<std::string> &fields);

// A text field of an export that riders open in a spreadsheet: one starting with =, +, -, @, a tab or a CR would
// be run as a formula, so it gets a leading ' as OWASP advises. Only for fields that hold text, never for a
// number (a negative one stays as it is), and never for our own files, which keep text exactly as typed.
std::string spreadsheetText(std::string_view text);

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

// Goes through CSV text one row at a time, reading it exactly as parseCsv does, but without copying fields: for
// large files whose rows are looked at once.
class CsvScanner {
public:
    explicit CsvScanner(std::string_view text, char separator = ',');

    // Moves to the next row: false at the end of the text, or at a quote left open (then error() says where).
    bool next();
    std::size_t line() const { return rowLine; } // where the current row starts, counted from 1
    // The current row's fields, valid until next(): they point into the text, or for a quoted field with doubled
    // quotes or text after its closing quote, into the scanner. Their bytes are as the text has them (decodeText
    // reads them as parseCsv does).
    std::span<const std::string_view> fields() const { return views; }
    const std::optional<CsvError> &error() const { return failure; }

private:
    struct Unquoted {
        std::size_t field;
        std::size_t offset; // in `unquoted`
        std::size_t size;
    };

    void markStops(const char *p);
    const char *stop(const char *p);
    bool quotedField(const char *&p);

    const char *at;
    const char *end;
    char separator;
    std::size_t lineAt = 1;
    std::size_t rowLine = 0;
    const char *block = nullptr; // the 64 bytes from here have their field ends marked in `stops`
    std::uint64_t stops = 0;
    std::vector<std::string_view> views;
    std::string unquoted; // the current row's fields that are not a piece of the text
    std::vector<Unquoted> pieces;
    std::optional<CsvError> failure;
};

// Reads the rows the scanner has left, for the quote left open among them, if any: a file refused for its header
// says that first.
std::optional<CsvError> skipToCsvError(CsvScanner &scanner);

// Reads CSV as other programs write it: CR LF or LF, a UTF-8 byte order mark ignored, quoted fields over several
// lines, the separator given, each field decoded on its own (decodeText). Blank lines are no rows. A quote left
// open is an error naming the line it opened on.
std::expected<std::vector<CsvRow>, CsvError> parseCsv(std::string_view text, char separator = ',');
// "line 3: a quoted field is not closed"
std::string csvErrorText(const CsvError &error);

} // namespace moltrax
