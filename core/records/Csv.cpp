#include "core/records/Csv.h"

#include "core/records/TextEncoding.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

std::string spreadsheetText(std::string_view text)
{
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        return "'" + std::string(text);
    return std::string(text);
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

CsvScanner::CsvScanner(std::string_view text, char separator)
    : at(text.data()), end(text.data() + text.size()), separator(separator)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        at += 3;
}

// Marks the bytes of the 64 from `p` that end a field: separators, LF and CR before LF. Past `end` nothing is.
void CsvScanner::markStops(const char *p)
{
    block = p;
    const auto size = static_cast<std::size_t>(std::min<std::ptrdiff_t>(end - p, 64));
    char padded[64];
    if (size < 64) {
        std::memset(padded, 0, sizeof padded);
        std::memcpy(padded, p, size);
        p = padded;
    }
    std::uint64_t seps = 0, lfs = 0, crs = 0;
#if defined(__SSE2__)
    const __m128i sep = _mm_set1_epi8(separator), lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    const auto bitsOf = [](__m128i hits, int i) {
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hits))) << (16 * i);
    };
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * i));
        seps |= bitsOf(_mm_cmpeq_epi8(v, sep), i);
        lfs |= bitsOf(_mm_cmpeq_epi8(v, lf), i);
        crs |= bitsOf(_mm_cmpeq_epi8(v, cr), i);
    }
#else
    for (std::size_t i = 0; i < 64; ++i) {
        seps |= static_cast<std::uint64_t>(p[i] == separator) << i;
        lfs |= static_cast<std::uint64_t>(p[i] == '\n') << i;
        crs |= static_cast<std::uint64_t>(p[i] == '\r') << i;
    }
#endif
    // A CR alone belongs to the field; the byte after the last of the 64 is the first of the next.
    const bool lfNext = size == 64 && end - block > 64 && block[64] == '\n';
    const std::uint64_t crlfs = crs & ((lfs >> 1) | (static_cast<std::uint64_t>(lfNext) << 63));
    const std::uint64_t bits = seps | lfs | crlfs;
    stops = size < 64 ? bits & ((std::uint64_t{1} << size) - 1) : bits;
}

// Where the text of a field that is not quoted, or of what follows a quoted field's closing quote, stops: at the
// end, a separator or a line end. Quotes inside and a CR alone belong to the field.
const char *CsvScanner::stop(const char *p)
{
    // By a mask of 64 bytes at a time: fields are short, and a branch per byte mispredicts at the end of each.
    for (;;) {
        if (p == end)
            return p;
        if (block == nullptr || p < block || p - block >= 64)
            markStops(p);
        const std::uint64_t ahead = stops >> static_cast<unsigned>(p - block);
        if (ahead != 0)
            return p + std::countr_zero(ahead);
        p = block + std::min<std::ptrdiff_t>(end - block, 64);
    }
}

bool CsvScanner::quotedField(const char *&p)
{
    const std::size_t openLine = lineAt;
    const std::size_t offset = unquoted.size();
    bool doubled = false;
    for (const char *from = p + 1;;) {
        const auto *quote = static_cast<const char *>(std::memchr(from, '"', static_cast<std::size_t>(end - from)));
        if (quote == nullptr) {
            failure = CsvError{openLine, "a quoted field is not closed"};
            at = end;
            return false;
        }
        lineAt += static_cast<std::size_t>(std::count(from, quote, '\n'));
        if (quote + 1 != end && quote[1] == '"') {
            unquoted.append(from, quote + 1);
            doubled = true;
            from = quote + 2;
            continue;
        }
        p = stop(quote + 1);
        if (!doubled && p == quote + 1) {
            views.emplace_back(from, quote);
            return true;
        }
        unquoted.append(from, quote);
        unquoted.append(quote + 1, p);
        pieces.push_back({views.size(), offset, unquoted.size() - offset});
        views.emplace_back();
        return true;
    }
}

bool CsvScanner::next()
{
    views.clear();
    pieces.clear();
    unquoted.clear();
    const char *p = at;
    // Blank lines are no rows.
    while (p != end && (*p == '\n' || (*p == '\r' && p + 1 != end && p[1] == '\n'))) {
        p += *p == '\r' ? 2 : 1;
        ++lineAt;
    }
    if (p == end) {
        at = p;
        return false;
    }
    rowLine = lineAt;
    for (;;) {
        if (p != end && *p == '"' && separator != '"') {
            if (!quotedField(p))
                return false;
        } else {
            const char *start = p;
            p = stop(p);
            views.emplace_back(start, p);
        }
        if (p == end)
            break;
        if (*p == '\r' && p + 1 != end && p[1] == '\n') {
            p += 2;
            ++lineAt;
            break;
        }
        if (*p == '\n') {
            ++p;
            ++lineAt;
            break;
        }
        ++p; // the separator
    }
    at = p;
    for (const Unquoted &piece : pieces)
        views[piece.field] = std::string_view(unquoted).substr(piece.offset, piece.size);
    return true;
}

std::optional<CsvError> skipToCsvError(CsvScanner &scanner)
{
    while (scanner.next()) {
    }
    return scanner.error();
}

std::expected<std::vector<CsvRow>, CsvError> parseCsv(std::string_view text, char separator)
{
    CsvScanner scanner(text, separator);
    // Grown as rows are found: a row reserved for every line would take far more than blank lines do.
    std::vector<CsvRow> rows;
    while (scanner.next()) {
        const auto fields = scanner.fields();
        CsvRow &row = rows.emplace_back();
        row.line = scanner.line();
        row.fields.reserve(fields.size());
        for (const std::string_view field : fields)
            row.fields.push_back(decodeText(field));
    }
    if (scanner.error())
        return std::unexpected(*scanner.error());
    return rows;
}

std::string csvErrorText(const CsvError &error)
{
    return "line " + std::to_string(error.line) + ": " + error.reason;
}

} // namespace moltrax
