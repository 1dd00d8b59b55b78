/*
 * Lays out rows of cells as aligned text in two passes: the first measures the columns, the second
 * pads and writes.
 */
#include "core/model/plan/TextTable.h"

#include <algorithm>

namespace moltrax {

std::size_t displayWidth(std::string_view text)
{
    // Skips UTF-8 continuation bytes (binary 10xxxxxx), so a two-byte "é" counts once.
    return static_cast<std::size_t>(
        std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void appendTextTable(std::string &out, const std::vector<std::vector<std::string>> &rows,
                     const std::vector<bool> &rightAligned)
{
    // Columns past the end of `rightAligned` get no width and are written unpadded.
    std::vector<std::size_t> widths(rightAligned.size(), 0);
    for (const auto &row : rows)
        for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], std::min(displayWidth(row[c]), widestTableColumn));
    for (const auto &row : rows) {
        std::string line = "  ";
        for (std::size_t c = 0; c < row.size(); ++c) {
            const std::size_t width = displayWidth(row[c]);
            const std::size_t want = c < widths.size() ? widths[c] : 0;
            // The comparison guards an unsigned subtraction: a cell of 70 against a width of 60
            // would otherwise wrap to a huge count.
            const std::string pad(width < want ? want - width : 0, ' ');
            line += c < rightAligned.size() && rightAligned[c] ? pad + row[c] : row[c] + pad;
            if (c + 1 < row.size())
                line += "  ";
        }
        while (line.ends_with(' '))
            line.pop_back();
        out += line + "\n";
    }
}

} // namespace moltrax
