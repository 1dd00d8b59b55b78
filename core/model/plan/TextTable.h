#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace moltrax {

// A column is padded to its widest cell up to this; a longer cell is written whole and pushes the rest of its row
// along, so that one long text cannot pad every other row with blanks.
inline constexpr std::size_t widestTableColumn = 60;

// Characters, not bytes: enough to line up the Latin, Greek and Cyrillic names people type.
std::size_t displayWidth(std::string_view text);

// The rows as aligned text for a terminal, each line indented by two blanks and without trailing blanks; the first
// row is the heading. `rightAligned` says which columns are numbers.
void appendTextTable(std::string &out, const std::vector<std::vector<std::string>> &rows,
                     const std::vector<bool> &rightAligned);

} // namespace moltrax
